/*
 * Keeps a bounded history of link traffic and serves the part that passes a text filter as a table
 * model. OnTraffic appends to m_records, and m_shown points at the matching records in the same
 * order, so a table row is an index into m_shown. The filter, the table and TextForm all take
 * their text from cell(), so a filter matches what the user reads. No lock guards these members,
 * so apart from OnTraffic the methods belong on the log's own thread.
 */
#include "link/LinkTrafficLog.h"

#include "model/PluginText.h"

#include <QHash>
#include <QThread>

#include <algorithm>

namespace {
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

// A capacity of at least 1 keeps OnTraffic from popping the front of an empty list.
CLinkTrafficLog::CLinkTrafficLog(const IPluginText &text, int capacity)
    : m_text(text), m_nCapacity(std::max(capacity, 1))
{
}

QString CLinkTrafficLog::ExceptionName(const IPluginText &text, int exception)
{
    static const QHash<int, PluginStringId> kNames{
        {0x01, IDS_VELMORA_LINK_EXCEPTION_FUNCTION}, {0x02, IDS_VELMORA_LINK_EXCEPTION_ADDRESS},
        {0x03, IDS_VELMORA_LINK_EXCEPTION_VALUE},    {0x04, IDS_VELMORA_LINK_EXCEPTION_FAILURE},
        {0x06, IDS_VELMORA_LINK_EXCEPTION_BUSY},     {0x0A, IDS_VELMORA_LINK_EXCEPTION_PATH},
        {0x0B, IDS_VELMORA_LINK_EXCEPTION_TARGET},
    };
    // A code without an entry, such as 0x05, gets the general text.
    return text.Text(kNames.value(exception, IDS_VELMORA_LINK_EXCEPTION_OTHER));
}

void CLinkTrafficLog::OnTraffic(const TrafficRecord &record)
{
    if (QThread::currentThread() != thread()) {
        // The lambda holds its own copy of the record, because the caller's may be gone when the
        // queued call runs.
        QMetaObject::invokeMethod(
            this, [this, record] { OnTraffic(record); }, Qt::QueuedConnection);
        return;
    }
    // Counted apart from the list, so a record dropped for capacity or hidden by the filter still
    // counts.
    ++m_counts[size_t(record.result)];
    if (int(m_records.size()) == m_nCapacity) {
        // Both lists run oldest first, so only the front of m_shown can point at the record about
        // to go. When the filter hides that record, no row disappears and the views need no
        // notice.
        if (!m_shown.empty() && m_shown.front() == &m_records.front()) {
            beginRemoveRows({}, 0, 0);
            m_shown.pop_front();
            m_records.pop_front();
            endRemoveRows();
        } else {
            m_records.pop_front();
        }
    }
    // A deque leaves its other elements in place when one is added or removed at an end, which
    // keeps the pointers in m_shown valid.
    m_records.push_back(record);
    if (matches(m_records.back())) {
        const int row = int(m_shown.size());
        beginInsertRows({}, row, row);
        m_shown.push_back(&m_records.back());
        endInsertRows();
    }
    Q_EMIT CountersChanged();
}

void CLinkTrafficLog::Clear()
{
    beginResetModel();
    m_shown.clear();
    m_records.clear();
    m_counts.fill(0);
    endResetModel();
    Q_EMIT CountersChanged();
}

void CLinkTrafficLog::SetFilter(const QString &filter)
{
    beginResetModel();
    m_strFilter = filter.trimmed();
    // Rebuilt from all records kept, so rows that an earlier filter hid come back.
    m_shown.clear();
    for (const TrafficRecord &record : m_records) {
        if (matches(record))
            m_shown.push_back(&record);
    }
    endResetModel();
}

bool CLinkTrafficLog::matches(const TrafficRecord &record) const
{
    if (m_strFilter.isEmpty())
        return true;
    for (int column = 0; column < kColumns; ++column) {
        if (cell(record, column).contains(m_strFilter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString CLinkTrafficLog::CountersText() const
{
    using R = TrafficRecord::Result;
    const auto count = [this](R result) { return QString::number(m_counts[size_t(result)]); };
    return m_text.Text(IDS_VELMORA_TRAFFIC_COUNTERS)
        .arg(count(R::Sent), count(R::Ok), count(R::Exception), count(R::TimeOut), count(R::CrcError),
             count(R::Garbled));
}

QString CLinkTrafficLog::TextForm() const
{
    QStringList lines;
    QStringList header;
    for (int column = 0; column < kColumns; ++column)
        header.append(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    lines.append(header.join(u'\t'));
    for (const TrafficRecord *record : m_shown) {
        QStringList cells;
        for (int column = 0; column < kColumns; ++column)
            cells.append(cell(*record, column));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n') + u'\n';
}

int CLinkTrafficLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int CLinkTrafficLog::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CLinkTrafficLog::data(const QModelIndex &index, int role) const
{
    // The column needs no check here, since cell() gives an empty text for one it does not know.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    return cell(*m_shown[size_t(index.row())], index.column());
}

QVariant CLinkTrafficLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    // The title's id is the first column's plus the section, so the string ids must be consecutive
    // and in the order of Column.
    return m_text.Text(PluginStringId(IDS_VELMORA_TRAFFIC_COLUMN_TIME + section));
}

QString CLinkTrafficLog::cell(const TrafficRecord &record, int column) const
{
    // A negative address or count, such as the default -1, shows as an empty cell.
    const auto orEmpty = [](int value) { return value < 0 ? QString() : QString::number(value); };
    switch (column) {
    case Time:
        return record.time.toLocalTime().time().toString(QStringLiteral("HH:mm:ss.zzz"));
    case Direction:
        return m_text.Text(record.direction == TrafficRecord::Direction::Request ? IDS_VELMORA_TRAFFIC_REQUEST
                                                                                 : IDS_VELMORA_TRAFFIC_REPLY);
    case Unit:
        return QString::number(record.unit);
    case Function:
        return hexByte(record.function);
    case Address:
        return orEmpty(record.address);
    case Count:
        return orEmpty(record.count);
    case Result:
        return resultText(record);
    case Bytes:
        return QString::fromLatin1(record.bytes.toHex(' ').toUpper());
    default:
        return {};
    }
}

QString CLinkTrafficLog::resultText(const TrafficRecord &record) const
{
    switch (record.result) {
    // A request has no outcome of its own; its reply or time-out arrives as a separate record.
    case TrafficRecord::Result::Sent:
        return {};
    case TrafficRecord::Result::Ok:
        return m_text.Text(IDS_VELMORA_TRAFFIC_OK);
    case TrafficRecord::Result::Exception:
        return m_text.Text(IDS_VELMORA_TRAFFIC_EXCEPTION)
            .arg(hexByte(record.exception), ExceptionName(m_text, record.exception));
    case TrafficRecord::Result::TimeOut:
        return m_text.Text(IDS_VELMORA_TRAFFIC_TIMEOUT);
    case TrafficRecord::Result::CrcError:
        return m_text.Text(IDS_VELMORA_TRAFFIC_CRC_ERROR);
    case TrafficRecord::Result::Garbled:
        break;
    }
    return m_text.Text(IDS_VELMORA_TRAFFIC_GARBLED);
}
