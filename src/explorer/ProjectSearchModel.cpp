/*
 * Serves search results as a table whose cell texts are looked up on demand. SetMatches stores the
 * match records together with the index they refer to, and data() finds the record of a row with
 * MatchAt and lets text() fetch its strings from that index. The kind of a match decides how many
 * columns it fills: a drive the first, a group the first two, any other kind all five.
 */
#include "explorer/ProjectSearchModel.h"

#include "pellux/Utils.h"
#include "resource.h"

namespace {
// In the order of the Column enum, because headerData picks the id by section number.
const unsigned kHeaders[ProjectSearchModel::kColumnCount] = {IDS_SEARCH_COLUMN_DRIVE, IDS_SEARCH_COLUMN_GROUP,
                                                             IDS_SEARCH_COLUMN_CODE, IDS_SEARCH_COLUMN_NAME,
                                                             IDS_SEARCH_COLUMN_VALUE};

// Falls back to English when the Korean text is empty. The result refers to one of the arguments,
// so it must be copied while they live.
const QString &local(bool korean, const QString &english, const QString &koreanText)
{
    return korean && !koreanText.isEmpty() ? koreanText : english;
}
} // namespace

ProjectSearchModel::ProjectSearchModel(QObject *parent) : QAbstractTableModel(parent) {}

void ProjectSearchModel::SetMatches(const ProjectSearchIndex *index, std::vector<ProjectSearchIndex::Match> matches)
{
    // Index and matches are swapped within one reset, since a match holds numbers that only its
    // own index can resolve.
    beginResetModel();
    m_pIndex = index;
    m_matches = std::move(matches);
    endResetModel();
}

const ProjectSearchIndex::Match *ProjectSearchModel::MatchAt(int row) const
{
    // The row of an invalid QModelIndex is -1 and gives null here.
    return row >= 0 && size_t(row) < m_matches.size() ? &m_matches[size_t(row)] : nullptr;
}

int ProjectSearchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_matches.size());
}

int ProjectSearchModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ProjectSearchModel::data(const QModelIndex &index, int role) const
{
    const ProjectSearchIndex::Match *match = MatchAt(index.row());
    if (!match || !m_pIndex || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return text(*match, index.column());
}

QString ProjectSearchModel::text(const ProjectSearchIndex::Match &match, int column) const
{
    if (column == kDrive)
        return m_pIndex->DriveName(match.drive);
    // Leaves before the entry lookup, so a drive match needs no usable entry number.
    if (match.kind == ProjectSearchIndex::Kind::Drive)
        return {};
    const SearchEntry entry = m_pIndex->Entry(match.drive, match.entry);
    if (column == kGroup)
        return local(m_bKorean, entry.groupEnglish, entry.groupKorean);
    if (match.kind == ProjectSearchIndex::Kind::Group)
        return {};
    switch (column) {
    case kCode:
        return entry.code;
    case kName:
        return local(m_bKorean, entry.nameEnglish, entry.nameKorean);
    case kValue:
        return entry.value;
    default:
        return {};
    }
}

QVariant ProjectSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return Utils::LoadStringW(kHeaders[section]);
}
