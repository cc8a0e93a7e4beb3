#include "views/LineCommands.h"

#include "items/DriveContext.h"
#include "items/DriveItem.h"
#include "items/LineWork.h"
#include "link/LineProject.h"
#include "model/ParameterInfo.h"
#include "views/DriftReportWindow.h"
#include "views/LineProgressDialog.h"

#include "pellux/AppOptions.h"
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
    CLineRun run(CLineRun::Kind::Read, LineWork::ToLineDrives(drives),
                 CLineRun::ParallelSetting(CAppOptions::GetInstance()));
    CLineProgressDialog(m_context, m_context.Text(IDS_VELMORA_LINE_READ_TITLE), run, QApplication::activeWindow())
        .Run();
    // The record holds the project's values from before the read.
    LineWork::KeepRecord(m_context, LineProject::RecordOf(run));
    const int read = LineWork::ApplyRead(m_context, project, drives, run.GetResults());
    const QStringList failed = failedLines(m_context, run);
    if (failed.isEmpty())
        return;
    m_context.ShowMessage(
        m_context.Text(IDS_VELMORA_LINE_READ_PARTLY).arg(read).arg(drives.size()).arg(failed.join(u'\n')),
        IPromptService::Warning);
}

void CLineCommands::CompareAll(IItem &project)
{
    const std::vector<CDriveItem *> drives = LineWork::DrivesOf(project);
    CLineRun run(CLineRun::Kind::Compare, LineWork::ToLineDrives(drives),
                 CLineRun::ParallelSetting(CAppOptions::GetInstance()));
    QWidget *parent = QApplication::activeWindow();
    CLineProgressDialog(m_context, m_context.Text(IDS_VELMORA_DRIFT_TITLE), run, parent).Run();
    CDriftReportWindow(m_context, run, drives, CDriftReportWindow::Purpose::Report, parent).exec();
}

void CLineCommands::WriteAll(IItem &project)
{
    const std::vector<CDriveItem *> drives = LineWork::DrivesOf(project);
    const QString title = m_context.Text(IDS_VELMORA_WRITE_ALL_TITLE);
    QWidget *parent = QApplication::activeWindow();
    CLineRun compare(CLineRun::Kind::Compare, LineWork::ToLineDrives(drives),
                     CLineRun::ParallelSetting(CAppOptions::GetInstance()));
    CLineProgressDialog(m_context, title, compare, parent).Run();
    if (compare.IsCancelled())
        return;
    std::vector<CDriveItem *> changing;
    for (size_t at = 0; at < drives.size(); ++at) {
        const LineDriveResult &result = compare.GetResults()[at];
        if (result.state == LineDriveState::Done && !result.differences.empty())
            changing.push_back(drives[at]);
    }
    if (changing.empty()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_WRITE_ALL_NOTHING), IPromptService::Information);
        return;
    }
    if (CDriftReportWindow(m_context, compare, drives, CDriftReportWindow::Purpose::ConfirmWrite, parent).exec()
        != QDialog::Accepted)
        return;
    CLineRun write(CLineRun::Kind::Write, LineWork::ToLineDrives(changing),
                   CLineRun::ParallelSetting(CAppOptions::GetInstance()));
    CLineProgressDialog(m_context, title, write, parent).Run();
    CommissioningRecord record = LineProject::RecordOf(write);
    // The drives the write never reached belong to its record too.
    for (CommissioningDrive &drive : LineProject::RecordOf(compare).drives) {
        if (drive.outcome != CommissioningDrive::done)
            record.drives.push_back(std::move(drive));
    }
    LineWork::KeepRecord(m_context, record);
    bool reached = true;
    for (const LineDriveResult &result : compare.GetResults())
        reached = reached && result.state == LineDriveState::Done;
    const bool good = write.AllGood() && reached;
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_WRITE_ALL_RESULT).arg(writeOutcome(compare, write)),
                          good ? IPromptService::Information : IPromptService::Warning);
}

QString CLineCommands::notReachedLine(const QString &drive, const LineDriveResult &result) const
{
    const QString why = result.state == LineDriveState::Failed
                            ? LineWork::FaultText(m_context, result.fault, result.exception)
                            : CLineProgressDialog::StateText(m_context, result.state);
    return m_context.Text(IDS_VELMORA_WRITE_ALL_NOT_REACHED).arg(drive, why);
}

// A line per drive: not reached by the compare, or what its write came to.
QString CLineCommands::writeOutcome(const CLineRun &compare, const CLineRun &write) const
{
    QStringList lines;
    for (size_t at = 0; at < compare.GetResults().size(); ++at) {
        const LineDriveResult &result = compare.GetResults()[at];
        if (result.state != LineDriveState::Done)
            lines.append(notReachedLine(compare.GetDrives()[at].name, result));
    }
    for (size_t at = 0; at < write.GetResults().size(); ++at) {
        const LineDriveResult &result = write.GetResults()[at];
        const QString &drive = write.GetDrives()[at].name;
        if (!result.unfit.empty()) {
            lines.append(m_context.Text(IDS_VELMORA_WRITE_ALL_UNFIT).arg(drive).arg(result.unfit.size()));
            continue;
        }
        QStringList refused;
        int confirmed = 0;
        for (const LineWrittenValue &value : result.written) {
            if (value.result == LineWrittenValue::Result::Confirmed) {
                ++confirmed;
                continue;
            }
            const QString why = value.result == LineWrittenValue::Result::NotSent
                                    ? m_context.Text(IDS_VELMORA_WRITE_ALL_NOT_SENT)
                                : value.fault == LinkFault::None
                                    ? m_context.Text(IDS_VELMORA_WRITE_ALL_READ_BACK_OTHER)
                                    : LineWork::FaultText(m_context, value.fault, value.exception);
            refused.append(m_context.Text(IDS_VELMORA_WRITE_ALL_REFUSAL)
                               .arg(value.parameter->code, value.parameter->Format(value.value), why));
        }
        if (result.state != LineDriveState::Done && result.written.empty())
            lines.append(notReachedLine(drive, result));
        else if (refused.isEmpty())
            lines.append(
                m_context.Text(confirmed == 1 ? IDS_VELMORA_WRITE_ALL_CONFIRMED_ONE : IDS_VELMORA_WRITE_ALL_CONFIRMED)
                    .arg(drive)
                    .arg(confirmed));
        else
            lines.append(m_context.Text(IDS_VELMORA_WRITE_ALL_REFUSED).arg(drive, refused.join(QStringLiteral(", "))));
    }
    return lines.join(u'\n');
}
