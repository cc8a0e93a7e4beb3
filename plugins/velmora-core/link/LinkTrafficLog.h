#pragma once

#include "link/LinkTraffic.h"

#include <QAbstractTableModel>

#include <array>
#include <deque>

class IPluginText;

// The link's recent traffic as a table: at most kCapacity records, the
// oldest dropped first, of which the rows are those the filter matches.
// The counters cover everything heard since the last Clear.
class CLinkTrafficLog : public QAbstractTableModel, public ILinkTrafficObserver
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 5000;
    enum Column { Time, Direction, Unit, Function, Address, Count, Result, Bytes, kColumns };

    explicit CLinkTrafficLog(const IPluginText &text, int capacity = kCapacity);

    // Any thread may tell: a record heard on another thread (a line run's
    // links) joins the list on the log's own thread, in order.
    void OnTraffic(const TrafficRecord &record) override;
    void Clear();
    // Rows whose text holds filter in any column, ignoring case; empty shows all.
    void SetFilter(const QString &filter);
    int GetRecordCount() const { return int(m_records.size()); }
    // The counters as one line of text.
    QString CountersText() const;
    // The rows shown, a header line first, tab between columns.
    QString TextForm() const;
    // The exception's meaning in the interface language.
    static QString ExceptionName(const IPluginText &text, int exception);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void CountersChanged();

private:
    QString cell(const TrafficRecord &record, int column) const;
    QString resultText(const TrafficRecord &record) const;
    bool matches(const TrafficRecord &record) const;

    const IPluginText &m_text;
    const int m_nCapacity;
    std::deque<TrafficRecord> m_records;
    std::deque<const TrafficRecord *> m_shown; // into m_records, which keeps them in place
    QString m_strFilter;
    std::array<int, int(TrafficRecord::Result::Garbled) + 1> m_counts{};
};
