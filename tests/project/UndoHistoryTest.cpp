/*
 * Checks how CUndoHistory runs steps and reports the saved state. Steps write to log as they run,
 * and the listener appends to states. Both are compared as whole sequences, so an additional or
 * missing call fails a test.
 */
#include "project/UndoHistory.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// A step that records whether the history said it was replaying while it ran.
class RecordingStep : public QUndoCommand
{
public:
    RecordingStep(const QString &text, const CUndoHistory &history, QStringList &log)
        : QUndoCommand(text), m_history(history), m_log(log)
    {
    }
    void redo() override { m_log.append(u"redo " + text() + replaying()); }
    void undo() override { m_log.append(u"undo " + text() + replaying()); }

private:
    // Asked while the step runs, since the state is false again once the call has returned.
    QString replaying() const { return m_history.IsReplaying() ? QStringLiteral(" replaying") : QString(); }

    const CUndoHistory &m_history;
    QStringList &m_log;
};

class UndoHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        history.setStateListener([this](bool saved) { states.append(saved); });
    }
    // Push runs the step's redo at once, so the log grows here already.
    void push(const QString &text) { history.Push(new RecordingStep(text, history, log)); }

    CUndoHistory history;
    QStringList log;
    QList<bool> states; // what the listener heard, in order
};
} // namespace

TEST_F(UndoHistoryTest, AStepRunsAsReplayWhenPushedUndoneAndRedone)
{
    EXPECT_FALSE(history.IsReplaying());
    push(QStringLiteral("A"));
    history.stack().undo();
    history.stack().redo();
    EXPECT_EQ(log, (QStringList{QStringLiteral("redo A replaying"), QStringLiteral("undo A replaying"),
                                QStringLiteral("redo A replaying")}));
    EXPECT_FALSE(history.IsReplaying());
    EXPECT_EQ(history.stack().undoText(), QStringLiteral("A"));
    // Undo and redo do not count as pushes.
    EXPECT_EQ(history.pushCount(), 1);
}

TEST_F(UndoHistoryTest, TheListenerHearsWhetherTheSavedStateIsReached)
{
    push(QStringLiteral("A"));
    history.markSaved();
    push(QStringLiteral("B"));
    history.stack().undo(); // back at the save
    history.stack().undo(); // before the save
    history.stack().redo();
    // In order: push A, push B, undo to the save, undo past it, redo to it. markSaved itself tells
    // the listener nothing, or there would be six values.
    EXPECT_EQ(states, (QList<bool>{false, false, true, false, true}));
}

TEST_F(UndoHistoryTest, AChangeOutsideTheHistoryLeavesTheSavedStateOutOfReach)
{
    push(QStringLiteral("A"));
    history.forgetSavedState();
    history.stack().undo();
    history.stack().redo();
    // Without forgetSavedState, undoing A would reach the clean starting state and report true.
    EXPECT_EQ(states, (QList<bool>{false, false, false}));
    EXPECT_FALSE(history.stack().isClean());
}

TEST_F(UndoHistoryTest, ClearingForgetsTheStepsSilentlyAndCountsAsSaved)
{
    push(QStringLiteral("A"));
    push(QStringLiteral("B"));
    history.forgetSavedState();
    // Removes what the pushes reported, so that anything in the list afterwards comes from
    // clear().
    states.clear();
    history.clear();
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(history.stack().count(), 0);
    EXPECT_FALSE(history.stack().canUndo());
    // The stack counts as clean again although forgetSavedState had put the saved state out of
    // reach.
    EXPECT_TRUE(history.stack().isClean());
}

TEST_F(UndoHistoryTest, AStepThatFoundNothingToDoIsNotKept)
{
    push(QStringLiteral("A"));
    // Declared before the step is created because the lambda captures the variable by reference.
    // It reads the pointer when Push runs the step, and by then it is set.
    CUndoStep *step = nullptr;
    step = new CUndoStep(
        QStringLiteral("nothing to do"), [&step] { step->setObsolete(true); }, [] {});
    history.Push(step);
    // The stack discards a command that is obsolete after its redo, so just A remains and step
    // must not be used again.
    EXPECT_EQ(history.stack().count(), 1);
    EXPECT_EQ(history.stack().undoText(), QStringLiteral("A"));
}
