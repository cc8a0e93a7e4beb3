#pragma once

#include <QString>

// Command-state update of one command: what the user interface shows for it.
class CCmdUI
{
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool enable = true) { m_bEnabled = enable; m_bHandled = true; }
    virtual void SetCheck(int check = 1) { m_nCheck = check; m_bHandled = true; }
    virtual void SetText(const QString &text) { m_strText = text; m_bHandled = true; }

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
    virtual bool OnCommand(unsigned id) { (void)id; return false; }
    // True when this target decides the state of the command.
    virtual bool OnUpdateCommand(CCmdUI &ui) { (void)ui; return false; }
};
