#pragma once

#include <QString>
#include <QStringList>
#include <QTreeView>

class QStandardItem;
class QStandardItemModel;

// The report list of the add-object dialog: four columns (a marker, the
// object, its category and its handler; the last two hidden), rows grouped
// under a header per category, and a preview line below each row with its
// description. A double click on an object row tells the owner which row to
// accept (the private message 1324 of the shell, here a signal).
class CReportGridCtrl : public QTreeView
{
    Q_OBJECT

public:
    enum Column { MarkerColumn, ObjectColumn, CategoryColumn, HandlerColumn, ColumnCount };

    explicit CReportGridCtrl(QWidget *parent = nullptr);
    // Saves the grid's state in the profile under "ReportGrid".
    ~CReportGridCtrl() override;

    CReportGridCtrl(const CReportGridCtrl &) = delete;
    CReportGridCtrl &operator=(const CReportGridCtrl &) = delete;

    // Adds a row below the header of its category (column 2), after the rows
    // that are there; values beyond the column count are ignored.
    void AddRow(const QStringList &values, const QString &description);
    // Selects the row at the index, counting group headers and rows as they
    // are shown (preview lines aside); false when there is none.
    bool SelectRow(int index);

    // The selected row when it is an object row; invalid otherwise.
    QModelIndex GetCurrentRow() const;
    // The text of a column of an object row.
    QString GetRowText(const QModelIndex &row, int column) const;
    // Above 0 for every object row; 0 for headers, preview lines and nothing.
    int GetRowKey(const QModelIndex &row) const;
    // The group headers' texts, in order.
    QStringList GetGroupTexts() const;

    static QString StateKey();

Q_SIGNALS:
    // Sent, before the call returns, for a double click on an object row.
    void RowDoubleClicked(int key);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setUpColumns();
    QStandardItem *groupFor(const QString &category);
    // The object row that the index is part of (its preview line counts).
    QModelIndex objectRowOf(const QModelIndex &index) const;
    QList<QModelIndex> shownRows() const;

    QStandardItemModel *m_pModel;
    int m_nextKey = 1;
};
