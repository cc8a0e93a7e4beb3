#pragma once

#include <QString>

class CLineRun;
class IItem;
struct DriveContext;
struct LineDriveResult;

// The commands on every drive of a project at once: each runs over the
// line with a progress dialog, then puts the outcome into the project or
// shows it.
class CLineCommands
{
public:
    explicit CLineCommands(DriveContext &context) : m_context(context) {}

    // Reads every drive into the project as one step.
    void ReadAll(IItem &project);
    // Compares every drive with the project and shows what drifted.
    void CompareAll(IItem &project);
    // Reads every drive, asks once with every value that will change, then
    // writes, reads back and tells per drive what came of it.
    void WriteAll(IItem &project);

private:
    QString writeOutcome(const CLineRun &compare, const CLineRun &write) const;
    QString notReachedLine(const QString &drive, const LineDriveResult &result) const;

    DriveContext &m_context; // not owned: the factory's
};
