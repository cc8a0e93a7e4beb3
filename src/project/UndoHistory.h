#pragma once

#include "host/IUndoHistory.h"

#include <QUndoStack>

#include <functional>

// The project's steps on a QUndoStack. The stack's clean state stands for
// the project as last saved (or opened), so the changed mark can follow it.
class CUndoHistory : public IUndoHistory
{
public:
    // Told after every step taken, undone or redone; saved is true when the
    // project is back at its saved state.
    using StateListener = std::function<void(bool saved)>;

    CUndoHistory();
    ~CUndoHistory() override;
    CUndoHistory(const CUndoHistory &) = delete;
    CUndoHistory &operator=(const CUndoHistory &) = delete;

    void Push(QUndoCommand *step) override;
    bool IsReplaying() const override { return m_nReplaying > 0; }

    QUndoStack &stack() { return m_stack; }
    // How many steps were pushed so far, so a caller can tell whether a
    // request it made became a step.
    int pushCount() const { return m_nPushed; }
    void setStateListener(StateListener listener) { m_listener = std::move(listener); }
    // Forgets every step: they name items of a tree that goes away. The
    // present state counts as saved.
    void clear();
    void markSaved() { m_stack.setClean(); }
    // After a change that is no step: neither undo nor redo leads back to the
    // saved state any more.
    void forgetSavedState() { m_stack.resetClean(); }

private:
    void onIndexChanged();

    QUndoStack m_stack;
    StateListener m_listener;
    int m_nReplaying = 0; // steps being undone or redone, one inside another
    int m_nPushed = 0;
    bool m_bClearing = false;
};

// A step whose work lies with the code that made it.
class CUndoStep : public QUndoCommand
{
public:
    CUndoStep(const QString &text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), m_redo(std::move(redo)), m_undo(std::move(undo))
    {
    }

    void redo() override { m_redo(); }
    void undo() override { m_undo(); }

private:
    std::function<void()> m_redo;
    std::function<void()> m_undo;
};
