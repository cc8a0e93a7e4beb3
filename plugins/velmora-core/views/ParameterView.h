#pragma once

#include "host/IZoomView.h"

#include <QFont>
#include <QWidget>

class CParameterGroupItem;
class QCheckBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
struct DriveContext;
struct ParameterInfo;

// The document window of one parameter group: its parameters in a table
// (code, name, value, unit, default, range) whose value column is edited in
// place. An edit outside the parameter's range is refused with a message
// below the table and the value stays as it was. The table follows the
// zoom: its font and row height scale with it. A value that differs from
// the model's default is bold, with the default in its tooltip; a check box
// (Ctrl+Shift+D) shows only those rows, and new views start with its last
// state. A value with a choice list shows its choice's text and is edited
// with a drop-down; a number that no choice has is kept and marked. A
// read-only value shows greyed and is not edited.
class CParameterView : public QWidget, public IZoomView
{
    Q_OBJECT

public:
    enum Column { kCode, kName, kValue, kUnit, kDefault, kRange, kColumnCount };

    CParameterView(CParameterGroupItem &group, DriveContext &context, QWidget *parent = nullptr);

    // The item is going away: nothing may reach it from here any more.
    void Detach();
    // Shows the stored values again.
    void Refresh();
    // Makes the parameter's row the current one and scrolls it into view;
    // false when the group has no such parameter.
    bool SelectParameter(const QString &code);

    int GetZoom() const override { return m_nZoom; }
    // Clamped to the zoom's range; new views start at the last zoom set.
    void SetZoom(int percent);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();
    void showProblem(const QString &text);
    // Every column as wide as its contents, the last one stretched to the edge.
    void fitColumns();
    // A long name gives way, so that code and value always show.
    void keepValueInView();
    void addRow(int row, const ParameterInfo &parameter);
    // Null past the model's rows or once detached.
    const ParameterInfo *parameterAt(int row) const;
    void onCellChanged(QTableWidgetItem *cell);
    // One step of the project's history: the value set, the project changed.
    void applyEdit(const ParameterInfo &parameter, int value);
    // Shows the value as stored, without counting it as an edit.
    void showValue(QTableWidgetItem *cell, const ParameterInfo &parameter);
    int currentValue(const ParameterInfo &parameter) const;
    QString notANumberText(const ParameterInfo &parameter, const QString &typed, const QString &current) const;
    QCheckBox *makeChangedOnlyBox();
    // Marks the value cell when the stored value differs from the default.
    void markChange(QTableWidgetItem *cell, const ParameterInfo &parameter);
    // Hides the unchanged rows while the filter is on.
    void applyFilter();

    CParameterGroupItem *m_pGroup; // not owned: the project tree's; null once detached
    DriveContext &m_context;       // not owned: the factory's
    QCheckBox *m_pChangedOnly;
    QTableWidget *m_pTable;
    QLabel *m_pNoneChanged; // shown while the filter leaves no row
    QLabel *m_pMessage;
    QFont m_baseFont;     // the table's font at 100 %
    int m_nBaseRowHeight; // the table's row height at 100 %
    int m_nZoom = 100;
};
