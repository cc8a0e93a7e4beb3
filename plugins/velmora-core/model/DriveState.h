#pragma once

#include "model/PropertyGroup.h"

#include <QString>

#include <map>
#include <vector>

class CDriveModel;

// Everything a drive holds apart from its link: its model and version and
// every value in its order, so that a change can be taken back exactly.
struct DriveState
{
    const CDriveModel *pModel = nullptr; // not owned: the catalogue's; null for a model it lacks
    QString modelName;
    QString versionName;
    std::map<QString, std::vector<CPropertyGroup::Entry>> groups;
};
