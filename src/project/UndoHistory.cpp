#include "project/UndoHistory.h"

#include <memory>

namespace {
// Wraps a pushed step so that the history knows when it is replayed, however
// the stack is moved (its actions, the history pane, a test).
class CReplayedStep : public QUndoCommand
{
public:
    CReplayedStep(QUndoCommand *step, int &replaying)
        : QUndoCommand(step->text() + u'\n' + step->actionText()), m_pStep(step), m_nReplaying(replaying)
    {
    }

    void redo() override
    {
        const Replay replay(m_nReplaying);
        m_pStep->redo();
        setObsolete(m_pStep->isObsolete());
    }
    void undo() override
    {
        const Replay replay(m_nReplaying);
        m_pStep->undo();
    }

private:
    struct Replay
    {
        explicit Replay(int &count) : m_count(count) { ++m_count; }
        ~Replay() { --m_count; }
        Replay(const Replay &) = delete;
        Replay &operator=(const Replay &) = delete;
        int &m_count;
    };

    std::unique_ptr<QUndoCommand> m_pStep;
    int &m_nReplaying; // the history's, which outlives its steps
};
} // namespace

CUndoHistory::CUndoHistory()
{
    QObject::connect(&m_stack, &QUndoStack::indexChanged, [this] { onIndexChanged(); });
}

CUndoHistory::~CUndoHistory()
{
    // The stack's own destructor clears it too, and would tell the listener
    // after it is gone.
    m_bClearing = true;
    m_stack.clear();
}

void CUndoHistory::Push(QUndoCommand *step)
{
    if (!step)
        return;
    ++m_nPushed;
    m_stack.push(new CReplayedStep(step, m_nReplaying));
}

void CUndoHistory::clear()
{
    m_bClearing = true;
    m_stack.clear();
    m_bClearing = false;
}

void CUndoHistory::onIndexChanged()
{
    if (!m_bClearing && m_listener)
        m_listener(m_stack.isClean());
}
