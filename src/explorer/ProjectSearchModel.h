#pragma once

#include "explorer/ProjectSearchIndex.h"

#include <QAbstractTableModel>

#include <vector>

// The matches of a project search as rows of drive, group, code, name and
// value; names in the interface language. Rows are made from the index when
// they are drawn, so a search with many matches costs no more texts than
// the list shows.
class ProjectSearchModel : public QAbstractTableModel
{
public:
    enum Column { kDrive, kGroup, kCode, kName, kValue, kColumnCount };

    explicit ProjectSearchModel(QObject *parent = nullptr);

    // The index must outlive the matches; a new index comes with new matches.
    void SetMatches(const ProjectSearchIndex *index, std::vector<ProjectSearchIndex::Match> matches);
    void SetKorean(bool korean) { m_bKorean = korean; }
    // Null for a row outside the matches.
    const ProjectSearchIndex::Match *MatchAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const ProjectSearchIndex::Match &match, int column) const;

    const ProjectSearchIndex *m_pIndex = nullptr; // not owned: the search panel's
    std::vector<ProjectSearchIndex::Match> m_matches;
    bool m_bKorean = false;
};
