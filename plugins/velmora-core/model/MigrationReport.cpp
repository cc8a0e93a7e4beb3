/*
 * Turns the steps of a version change into translated text. KindText, GroupText and NameText each
 * give one cell of a step, looking names up in the model that has the parameter. ChangeLines joins
 * these cells into one line per change and ends with Summary, which counts the steps by kind.
 */
#include "model/MigrationReport.h"

#include "model/DriveModel.h"
#include "model/DriveState.h"
#include "model/PluginText.h"

#include <algorithm>

// Only the model pointer is taken from the state and the steps are copied, but the texts and both
// models must outlive the report.
CMigrationReport::CMigrationReport(const IPluginText &texts, const DriveState &from, const CDriveModel &to,
                                   const QList<VersionChangeStep> &steps)
    : m_texts(texts), m_pFrom(from.pModel), m_to(to), m_steps(steps)
{
}

QString CMigrationReport::KindText(const VersionChangeStep &step) const
{
    switch (step.kind) {
    case VersionChangeStep::Dropped:
        return m_texts.Text(IDS_VELMORA_MIGRATE_DROPPED);
    case VersionChangeStep::Added:
        return m_texts.Text(IDS_VELMORA_MIGRATE_ADDED);
    case VersionChangeStep::Clamped:
        return m_texts.Text(IDS_VELMORA_MIGRATE_CLAMPED);
    default:
        return m_texts.Text(IDS_VELMORA_MIGRATE_KEPT);
    }
}

namespace {
// The model that describes the step: the old one for a dropped parameter.
const ParameterGroupInfo *groupOf(const CDriveModel *from, const CDriveModel &to, const VersionChangeStep &step)
{
    // A dropped parameter is looked up in the old model, as the new one need not have it; the
    // other kinds use the new model.
    const CDriveModel *model = step.kind == VersionChangeStep::Dropped ? from : &to;
    return model ? model->FindGroup(step.group) : nullptr;
}
} // namespace

QString CMigrationReport::GroupText(const VersionChangeStep &step) const
{
    const ParameterGroupInfo *group = groupOf(m_pFrom, m_to, step);
    // Without a model or a matching group, the identifier from the step stands in for the name.
    return group ? m_texts.Text(group->name) : step.group;
}

QString CMigrationReport::NameText(const VersionChangeStep &step) const
{
    const ParameterGroupInfo *group = groupOf(m_pFrom, m_to, step);
    const ParameterInfo *parameter = group ? group->FindParameter(step.code) : nullptr;
    return parameter ? m_texts.Text(parameter->name) : QString();
}

QString CMigrationReport::Summary() const
{
    const auto count = [&](VersionChangeStep::Kind kind) {
        return QString::number(std::count_if(m_steps.begin(), m_steps.end(),
                                             [kind](const VersionChangeStep &step) { return step.kind == kind; }));
    };
    // The order of the counts must match the placeholders %1 to %4 of the translated text.
    return m_texts.Text(IDS_VELMORA_MIGRATE_SUMMARY)
        .arg(count(VersionChangeStep::Kept), count(VersionChangeStep::Dropped), count(VersionChangeStep::Added),
             count(VersionChangeStep::Clamped));
}

QString CMigrationReport::ChangeLines(int maxLines) const
{
    QStringList lines;
    int left = 0;
    for (const VersionChangeStep &step : m_steps) {
        if (step.kind == VersionChangeStep::Kept)
            continue;
        // Changes over the limit are only counted: five changes with maxLines 3 give three lines,
        // a line for the other two, and the summary.
        if (lines.size() == maxLines) {
            ++left;
            continue;
        }
        const QString values = step.kind == VersionChangeStep::Clamped
                                   ? m_texts.Text(IDS_VELMORA_MIGRATE_CLAMP_VALUES).arg(step.before, step.after)
                                   : step.before + step.after; // one of them is empty
        // One arg call with all the values fills the placeholders in a single pass, so a percent
        // sign and digit inside a name is not replaced in turn.
        lines.append(m_texts.Text(IDS_VELMORA_MIGRATE_LINE)
                         .arg(KindText(step), step.code, NameText(step), GroupText(step), values));
    }
    if (left > 0)
        lines.append(m_texts.Text(IDS_VELMORA_MIGRATE_MORE_LINES).arg(left));
    lines.append(Summary());
    return lines.join(u'\n');
}
