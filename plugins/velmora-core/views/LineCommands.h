#pragma once

class IItem;
struct DriveContext;

// The commands on every drive of a project at once: each runs over the
// line with a progress dialog, then puts the outcome into the project or
// shows it.
class CLineCommands
{
public:
    explicit CLineCommands(DriveContext &context) : m_context(context) {}

    // Reads every drive into the project as one step.
    void ReadAll(IItem &project);

private:
    DriveContext &m_context; // not owned: the factory's
};
