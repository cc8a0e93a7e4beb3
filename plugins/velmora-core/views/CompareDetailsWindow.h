#pragma once

#include "model/DriveValues.h"

#include "pellux/ValueDifference.h"

#include <QDialog>
#include <QList>

#include <optional>
#include <vector>

class IItem;
class QLabel;
class QPushButton;
class QTableWidget;
struct DriveContext;

// The detailed comparison of two drives or two groups: every value that
// differs, with code, name, both values, unit and default, one-sided values
// included. Chosen values can be copied from the right side into the left
// one when the left side is the main window's project.
class CCompareDetailsWindow : public QDialog
{
    Q_OBJECT

public:
    enum Column { kGroup, kCode, kName, kLeft, kRight, kUnit, kDefault, kColumnCount };

    CCompareDetailsWindow(IItem &left, const IItem &right, DriveContext &context, QWidget *parent = nullptr);

    // Runs the window modally over the active window.
    static void Show(IItem &left, const IItem &right, DriveContext &context);

    // False when the left side is not the main window's project.
    bool IsLeftEditable() const { return m_bEditable; }
    const QList<ValueDifference> &GetDifferences() const { return m_differences; }
    QTableWidget *GetTable() const { return m_pTable; }
    // Copies the right values of the selected rows into the left drive, as
    // one step of the project's history; the number of values copied.
    int CopySelectedToLeft();

private:
    void fill();
    void updateCopyButton();
    // None when the right side lacks the value, the left holds it already or
    // it is read-only.
    std::optional<ValueChange> copyOf(const ValueDifference &difference) const;
    bool isReadOnly(const QString &group, const QString &code) const;
    QString copyText(const IItem &drive, const std::vector<ValueChange> &changes) const;

    IItem &m_left;           // not owned: the compare dialog's left tree
    const IItem &m_right;    // not owned
    DriveContext &m_context; // not owned: the factory's
    bool m_bEditable;
    QList<ValueDifference> m_differences;
    QTableWidget *m_pTable;
    QLabel *m_pNote;
    QPushButton *m_pCopy;
};
