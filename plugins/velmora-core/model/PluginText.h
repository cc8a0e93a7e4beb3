#pragma once

#include "model/PluginStrings.h"

#include <QString>

struct LocalText;

// The plug-in's texts in the interface language, for code below the items
// that has no host services of its own.
class IPluginText
{
public:
    virtual ~IPluginText() = default;

    // Empty before the host services are known.
    virtual QString Text(PluginStringId id) const = 0;
    // Model data in the interface language.
    virtual QString Text(const LocalText &text) const = 0;
};
