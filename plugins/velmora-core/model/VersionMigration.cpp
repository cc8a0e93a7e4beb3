/*
 * Works out what becomes of a drive's stored values when it moves to another version of its model,
 * and finds the versions to choose from. The fate of each parameter value is decided in movesOf
 * alone: Plan turns its moves into texts and Apply turns them into a new state, so what is shown
 * matches what is done. The source state is only read. The moves point to parameters owned by the
 * models and are used up within the call.
 */
#include "model/VersionMigration.h"

#include "model/DriveModel.h"
#include "model/ModelCatalog.h"

#include <QSet>
#include <QVersionNumber>

#include <algorithm>
#include <optional>

namespace {
using Entries = std::vector<CPropertyGroup::Entry>;

// One parameter of the move, before its values are formatted.
struct Move
{
    VersionChangeStep::Kind kind;
    QString group;
    QString code;
    const ParameterInfo *parameter; // not owned: a model's; null for a dropped value of a model the catalogue lacks
    // Empty when the drive had no value for the parameter, which makes the move Added.
    std::optional<int> before;
    // Empty for a dropped value; Apply leaves out a move without it.
    std::optional<int> after;
};

// Keeps the catalogue's order, which Nearest relies on. The cast below requires each entry of the
// catalogue to be a CDriveModel.
std::vector<const CDriveModel *> versionsOf(const CModelCatalog &catalog, const QString &model)
{
    std::vector<const CDriveModel *> versions;
    for (int i = 0; i < catalog.GetCount(); ++i) {
        const auto *entry = static_cast<const CDriveModel *>(catalog.GetAt(i));
        if (entry->GetModel() == model)
            versions.push_back(entry);
    }
    return versions;
}

// Collected over all versions, not just the target: a group that only an older version has is then
// still known as a parameter group, and its values are dropped instead of being copied like
// connection settings.
QSet<QString> parameterGroups(const CModelCatalog &catalog, const QString &model)
{
    QSet<QString> names;
    for (const CDriveModel *version : versionsOf(catalog, model)) {
        for (const ParameterGroupInfo &group : version->GetGroups())
            names.insert(group.name.en);
    }
    return names;
}

std::optional<int> storedValue(const DriveState &state, const QString &group, const QString &code)
{
    const auto values = state.groups.find(group);
    if (values == state.groups.end())
        return std::nullopt;
    const auto at = std::find_if(values->second.begin(), values->second.end(),
                                 [&](const CPropertyGroup::Entry &entry) { return entry.name == code; });
    return at == values->second.end() ? std::nullopt : std::optional<int>(at->value);
}

// For a range of 0 to 100, a stored 80 is Kept and a stored 120 becomes 100 and is Clamped. A
// missing value takes the default as Added, even if other values of its group are stored. The
// clamp needs minimum not to exceed maximum.
Move moveOf(const DriveState &from, const ParameterGroupInfo &group, const ParameterInfo &parameter)
{
    const std::optional<int> before = storedValue(from, group.name.en, parameter.code);
    if (!before)
        return {VersionChangeStep::Added, group.name.en, parameter.code, &parameter, before, parameter.defaultValue};
    const int after = std::clamp(*before, parameter.minimum, parameter.maximum);
    const auto kind = after == *before ? VersionChangeStep::Kept : VersionChangeStep::Clamped;
    return {kind, group.name.en, parameter.code, &parameter, before, after};
}

// Looks in the model the drive comes from, since the target no longer describes a dropped value.
const ParameterInfo *droppedInfo(const DriveState &from, const QString &group, const QString &code)
{
    const ParameterGroupInfo *info = from.pModel ? from.pModel->FindGroup(group) : nullptr;
    return info ? info->FindParameter(code) : nullptr;
}

std::vector<Move> movesOf(const DriveState &from, const CDriveModel &to, const CModelCatalog &catalog)
{
    std::vector<Move> moves;
    for (const ParameterGroupInfo &group : to.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters)
            moves.push_back(moveOf(from, group, parameter));
    }
    const QSet<QString> groups = parameterGroups(catalog, to.GetModel());
    for (const auto &[name, entries] : from.groups) {
        // Groups outside the set make no move at all; Apply copies them by itself, using the same
        // set.
        if (!groups.contains(name))
            continue;
        const ParameterGroupInfo *target = to.FindGroup(name);
        for (const CPropertyGroup::Entry &entry : entries) {
            // Without a target the new version lacks the whole group, so each of its entries is
            // dropped.
            if (!target || !target->FindParameter(entry.name))
                moves.push_back({VersionChangeStep::Dropped, name, entry.name, droppedInfo(from, name, entry.name),
                                 entry.value, std::nullopt});
        }
    }
    return moves;
}

// An absent value gives an empty text, so an added parameter shows nothing before and a dropped
// one nothing after.
QString shown(const ParameterInfo *parameter, const std::optional<int> &value)
{
    if (!value)
        return {};
    return parameter ? parameter->Format(*value) : QString::number(*value);
}
} // namespace

namespace VersionMigration {

QStringList Versions(const CModelCatalog &catalog, const QString &model)
{
    QStringList names;
    for (const CDriveModel *version : versionsOf(catalog, model))
        names.append(version->GetVersion());
    return names;
}

const CDriveModel *Nearest(const CModelCatalog &catalog, const QString &model, const QString &version)
{
    const std::vector<const CDriveModel *> versions = versionsOf(catalog, model);
    if (versions.empty())
        return nullptr;
    // Compared as numbers part by part, so 1.10 is newer than 1.9, which a text comparison would
    // turn round.
    const QVersionNumber wanted = QVersionNumber::fromString(version);
    // The catalogue holds them oldest first.
    const auto newer = std::find_if(versions.begin(), versions.end(), [&](const CDriveModel *entry) {
        return QVersionNumber::fromString(entry->GetVersion()) > wanted;
    });
    // With versions 1.0, 1.2 and 2.0, asking for 1.5 stops at 2.0 and steps back to 1.2. Asking
    // for 0.9 stops at the first, which has nothing before it, so that one is returned. When none
    // is newer, the step back from the end gives the last.
    return newer == versions.begin() ? versions.front() : *std::prev(newer);
}

QList<VersionChangeStep> Plan(const DriveState &from, const CDriveModel &to, const CModelCatalog &catalog)
{
    QList<VersionChangeStep> steps;
    for (const Move &move : movesOf(from, to, catalog))
        steps.append(
            {move.kind, move.group, move.code, shown(move.parameter, move.before), shown(move.parameter, move.after)});
    return steps;
}

DriveState Apply(const DriveState &from, const CDriveModel &to, const CModelCatalog &catalog)
{
    // The new state keeps a pointer to the target model, which must outlive it.
    DriveState moved{&to, to.GetModel(), to.GetVersion(), {}};
    const QSet<QString> groups = parameterGroups(catalog, to.GetModel());
    for (const auto &[name, entries] : from.groups) {
        if (!groups.contains(name))
            moved.groups[name] = entries;
    }
    // The moves with a value come in the new model's order, so the rebuilt groups hold their
    // entries in that order, whatever the old one was.
    for (const Move &move : movesOf(from, to, catalog)) {
        if (move.after)
            moved.groups[move.group].push_back({move.code, *move.after});
    }
    return moved;
}

} // namespace VersionMigration
