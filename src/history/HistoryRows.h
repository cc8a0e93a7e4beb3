#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CINV_Project;
class QWidget;

// What a row's commands work on: the open project, and the window their
// dialogs belong to.
struct HistoryContext
{
    CINV_Project &project;
    QWidget *parent;
};

// One record of the History pane. Each kind of record (a snapshot, a save,
// ...) is a row type of its own: its texts and the commands it offers.
class CHistoryRow
{
public:
    struct Command
    {
        unsigned textId;
        std::function<void(HistoryContext &)> run;
    };

    virtual ~CHistoryRow() = default;
    virtual QDateTime Time() const = 0;
    virtual QString Title() const = 0;
    virtual QString User() const = 0;
    // The lines shown below the list while the row is selected.
    virtual QStringList Details() const = 0;
    virtual std::vector<Command> Commands() const = 0;
};

using HistoryRows = std::vector<std::unique_ptr<CHistoryRow>>;
// The rows of one kind for a drive (empty: for the whole project).
using HistoryRowSource = std::function<HistoryRows(const CINV_Project &project, const QString &drive)>;

namespace HistoryRowSources {
// Snapshots of the drive; for the whole project, every snapshot.
HistoryRows Snapshots(const CINV_Project &project, const QString &drive);
// The saves that changed the drive; for the whole project, every save.
HistoryRows Saves(const CINV_Project &project, const QString &drive);
// The commissioning records that hold the drive, showing only its part; for
// the whole project, every record.
HistoryRows Records(const CINV_Project &project, const QString &drive);
} // namespace HistoryRowSources
