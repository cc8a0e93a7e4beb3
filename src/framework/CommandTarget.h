#pragma once

#include <QString>

class CCmdTarget;

// Command-state update of one command: what the user interface shows for it.
// A subclass applies the state to the menu entries and buttons of the command.
class CCmdUI
{
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool enable = true)
    {
        m_bEnabled = enable;
        m_bHandled = true;
    }
    // 0: unchecked, 1: checked.
    virtual void SetCheck(int check = 1)
    {
        m_nCheck = check;
        m_bHandled = true;
    }
    virtual void SetText(const QString &text)
    {
        m_strText = text;
        m_bHandled = true;
    }

    // Asks the target for the state. When no target answers and
    // disableIfNoHandler is set, the command is enabled only while some target
    // would carry it out, as the framework does for commands without an update rule.
    inline void DoUpdate(CCmdTarget &target, bool disableIfNoHandler);

    unsigned m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    QString m_strText;
    bool m_bHandled = false; // some target answered the update
};

// Something that can carry out commands and tell their state, keyed by the
// numeric command ID. Header-only: items in the plug-in are command targets too.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // True when the command was carried out.
    virtual bool OnCommand(unsigned id)
    {
        (void)id;
        return false;
    }
    // True when this target decides the state of the command. A target that
    // returns true without touching the state leaves it as it is.
    virtual bool OnUpdateCommand(CCmdUI &ui)
    {
        (void)ui;
        return false;
    }
    // True when OnCommand would carry the command out.
    virtual bool HandlesCommand(unsigned id) const
    {
        (void)id;
        return false;
    }
};

void CCmdUI::DoUpdate(CCmdTarget &target, bool disableIfNoHandler)
{
    m_bHandled = false;
    const bool answered = target.OnUpdateCommand(*this) || m_bHandled;
    m_bHandled = answered;
    if (!answered && disableIfNoHandler)
        Enable(target.HandlesCommand(m_nID));
}
