#pragma once

#include "framework/CommandTarget.h"

class QAction;

// Applies a command-state update to the action of the command.
class CActionCmdUI : public CCmdUI
{
public:
    CActionCmdUI(unsigned id, QAction *action) : CCmdUI(id), m_pAction(action) {}

    void Enable(bool enable = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const QString &text) override;

private:
    QAction *m_pAction; // not owned
};
