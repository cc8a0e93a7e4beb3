/*
 * Rebuilds a toolbar from its resource minus a list of hidden command IDs. The path runs from the
 * stored list through a full refill to a filter and a separator cleanup. Since each refill starts
 * from the resource, a command dropped from the list returns to its old place.
 */
#include "frame/ToolbarButtons.h"

#include "frame/UI_ClassicLayout.h"
#include "frame/WorkspaceState.h"
#include "framework/CommandAction.h"
#include "pack/ToolBarResource.h"

#include <QToolBar>

namespace {
void clearBar(QToolBar &bar)
{
    // Separators belong to the bar; the command actions are shared.
    const QList<QAction *> actions = bar.actions();
    // The list has to be copied before this call, because clearing empties the bar but leaves the
    // separators it owns alive.
    bar.clear();
    for (QAction *action : actions) {
        if (action->isSeparator() && action->parent() == &bar)
            delete action;
    }
}

void removeStraySeparators(QToolBar &bar)
{
    // Traced for "| A | | B |": the first separator goes as leading, the fourth item as a repeat,
    // and the last after the loop, leaving "A | B".
    bool previousWasSeparator = true; // a separator may not lead
    QAction *lastSeparator = nullptr;
    for (QAction *action : bar.actions()) {
        if (!action->isSeparator()) {
            previousWasSeparator = false;
            lastSeparator = nullptr;
            continue;
        }
        if (previousWasSeparator) {
            bar.removeAction(action);
            delete action;
            continue;
        }
        previousWasSeparator = true;
        lastSeparator = action;
    }
    if (lastSeparator) {
        bar.removeAction(lastSeparator);
        delete lastSeparator;
    }
}
} // namespace

namespace ToolbarButtons {

QList<unsigned> resourceButtons(unsigned toolBarId, CCommandManager &commands)
{
    QToolBar scratch;
    ToolBarResource::load(&scratch, toolBarId, commands);
    QList<unsigned> ids;
    for (QAction *action : scratch.actions()) {
        if (auto *command = dynamic_cast<CCommandAction *>(action))
            ids.append(command->commandId());
    }
    return ids;
}

void apply(QToolBar &bar, unsigned toolBarId, CCommandManager &commands, const QList<unsigned> &hidden)
{
    clearBar(bar);
    ToolBarResource::load(&bar, toolBarId, commands);
    for (QAction *action : bar.actions()) {
        auto *command = dynamic_cast<CCommandAction *>(action);
        if (command && hidden.contains(command->commandId()))
            bar.removeAction(action);
    }
    // Must follow the filter: hiding B in "A | B | C" leaves two separators side by side.
    removeStraySeparators(bar);
}

void applyStored(const CUI_ClassicLayout &classic, CCommandManager &commands, const CWorkspaceState &state)
{
    for (unsigned id : CUI_ClassicLayout::kToolBars) {
        QToolBar *bar = classic.toolBar(id);
        const QList<unsigned> hidden = state.HiddenButtons(id);
        // A bar with nothing hidden is left as it stands, not refilled.
        if (bar && !hidden.isEmpty())
            apply(*bar, id, commands, hidden);
    }
}

} // namespace ToolbarButtons
