#pragma once

#include "host/ApplicationManager.h"
#include "project/ProjectLinks.h"

// The core plug-in beside the benchmark program, loaded as the program loads it.
inline CApplicationManager &benchPlugins()
{
    static CApplicationManager manager;
    return manager;
}

// The links of a project on the plug-in's factory "Drive".
inline ProjectLinks benchLinks()
{
    return ProjectLinks::FromFactory(benchPlugins().GetDriveFactory(), {});
}
