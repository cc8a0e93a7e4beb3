#pragma once

#include "host/IVersionChange.h"

#include <QList>
#include <QString>

class CDriveModel;
class IPluginText;
struct DriveState;

// The texts of a planned move to another version, in the interface
// language: the dialog's rows and the question asked when a project opens.
class CMigrationReport
{
public:
    CMigrationReport(const IPluginText &texts, const DriveState &from, const CDriveModel &to,
                     const QList<VersionChangeStep> &steps);

    const QList<VersionChangeStep> &GetSteps() const { return m_steps; }
    QString KindText(const VersionChangeStep &step) const;
    QString GroupText(const VersionChangeStep &step) const;
    // Empty for a dropped parameter of a model the catalogue lacks.
    QString NameText(const VersionChangeStep &step) const;
    // The number of steps of each kind.
    QString Summary() const;
    // One line per dropped, added or clamped parameter, at most maxLines,
    // then the number of lines left out.
    QString ChangeLines(int maxLines) const;

private:
    const IPluginText &m_texts; // not owned: the caller's
    const CDriveModel *m_pFrom; // not owned: the catalogue's; null for a model it lacks
    const CDriveModel &m_to;    // not owned: the catalogue's
    QList<VersionChangeStep> m_steps;
};
