/*
 * Offers a command to the links in the order they were added and stops at the first target that
 * takes it; without a taker the result is false, so routers can be nested as targets.
 */
#include "framework/CommandRouter.h"

void CCommandRouter::addTarget(CCmdTarget *target)
{
    m_links.push_back([target] { return target; });
}

void CCommandRouter::addTarget(Link link)
{
    m_links.push_back(std::move(link));
}

bool CCommandRouter::OnCommand(unsigned id)
{
    for (const Link &link : m_links) {
        if (CCmdTarget *target = link(); target && target->OnCommand(id))
            return true;
    }
    return false;
}

bool CCommandRouter::OnUpdateCommand(CCmdUI &ui)
{
    for (const Link &link : m_links) {
        CCmdTarget *target = link();
        if (!target)
            continue;
        // Cleared per target, because Enable(), SetCheck() or SetText() count as an answer even
        // when the target returns false.
        ui.m_bHandled = false;
        if (target->OnUpdateCommand(ui) || ui.m_bHandled)
            return true;
    }
    return false;
}

bool CCommandRouter::HandlesCommand(unsigned id) const
{
    for (const Link &link : m_links) {
        if (CCmdTarget *target = link(); target && target->HandlesCommand(id))
            return true;
    }
    return false;
}
