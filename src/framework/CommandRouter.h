#pragma once

#include "framework/CommandTarget.h"

#include <functional>
#include <vector>

// A chain of command targets asked in order; the first that carries out a
// command, or decides its state, ends the routing. A link is a function, so a
// target that changes (the current drive, the active document) is asked anew
// every time; a link that gives null is skipped.
class CCommandRouter : public CCmdTarget
{
public:
    using Link = std::function<CCmdTarget *()>;

    // The target is not owned and must outlive the router or be removed by clear().
    void addTarget(CCmdTarget *target);
    void addTarget(Link link);
    void clear() { m_links.clear(); }

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override;

private:
    std::vector<Link> m_links;
};
