#include "views/LineCommands.h"

#include "items/DriveContext.h"
#include "items/DriveItem.h"
#include "items/LineWork.h"
#include "views/LineProgressDialog.h"

#include "pellux/IItem.h"

#include <QApplication>

namespace {
// The drives whose part did not end well, a line each with the reason.
QStringList failedLines(const DriveContext &context, const CLineRun &run)
{
    QStringList lines;
    const std::vector<LineDriveResult> &results = run.GetResults();
    for (size_t at = 0; at < results.size(); ++at) {
        const LineDriveResult &result = results[at];
        if (result.read)
            continue;
        QString why = CLineProgressDialog::StateText(context, result.state);
        if (result.state == LineDriveState::Failed)
            why = LineWork::FaultText(context, result.fault, result.exception);
        lines.append(context.Text(IDS_VELMORA_LINE_DRIVE_LINE).arg(run.GetDrives()[at].name, why));
    }
    return lines;
}
} // namespace

void CLineCommands::ReadAll(IItem &project)
{
    const std::vector<CDriveItem *> drives = LineWork::DrivesOf(project);
    CLineRun run(CLineRun::Kind::Read, LineWork::ToLineDrives(drives), LineWork::ParallelDrives());
    CLineProgressDialog(m_context, m_context.Text(IDS_VELMORA_LINE_READ_TITLE), run, QApplication::activeWindow())
        .Run();
    const int read = LineWork::ApplyRead(m_context, project, drives, run.GetResults());
    const QStringList failed = failedLines(m_context, run);
    if (failed.isEmpty())
        return;
    m_context.ShowMessage(
        m_context.Text(IDS_VELMORA_LINE_READ_PARTLY).arg(read).arg(drives.size()).arg(failed.join(u'\n')),
        IPromptService::Warning);
}
