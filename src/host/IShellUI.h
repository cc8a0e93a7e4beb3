#pragma once

#include "host/Contract.h"

#include <QString>

namespace NSShell {

class TORVANE_CONTRACT IStatusBar
{
public:
    virtual ~IStatusBar() = default;
    // Indexes count the bar's elements; one out of range does nothing.
    virtual void SetPaneText(int index, const QString &text) = 0;
    virtual QString GetPaneText(int index) const = 0;
    virtual int GetPaneCount() const = 0;
};

class TORVANE_CONTRACT IShellUI
{
public:
    virtual ~IShellUI() = default;
    virtual IStatusBar *GetStatusBar() = 0;
};

} // namespace NSShell
