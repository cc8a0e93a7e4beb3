#pragma once

#include "host/ApplicationManager.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/ProjectLinks.h"

#include <cstdio>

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

// The project "Bench" of K240 1.6 drives "Drive 1" to "Drive <drives>" at
// path (empty: no file yet); false, said on standard error, when the core
// plug-in is not beside the program.
inline bool createBenchProject(CINV_Project &project, const QString &path, int drives)
{
    const ProjectCreateInfo info{QStringLiteral("Bench"), path, QStringLiteral("Drive 1"), QStringLiteral("K240"),
                                 QStringLiteral("1.6")};
    if (!project.Create(info)) {
        std::fprintf(stderr, "cannot create the project: is libVelmoraCore.so beside the program?\n");
        return false;
    }
    IItemCreator *creator = project.GetItemCreator();
    for (int i = 2; i <= drives; ++i) {
        project.GetProjectItem()->AddChild(
            creator->CreateDrive(QStringLiteral("Drive %1").arg(i), QStringLiteral("K240"), QStringLiteral("1.6")));
    }
    return true;
}
