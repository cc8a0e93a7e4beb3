#pragma once

#include "link/DriveScan.h"

#include <QStringList>

#include <functional>
#include <vector>

class IItem;
struct DriveContext;

namespace FoundDrives {
struct Outcome
{
    int added = 0;
    QStringList unread;  // added with the model's defaults: their values could not be read
    QStringList unknown; // "MODEL VERSION" of drives the catalogue has no model for; not added
};

// Adds a drive below the project for each one found, named after its model
// and unit, with the connection settings that reached it (the option page's
// time-out and retries) and the values read from it, all as one step of
// the project's history. progress hears each drive read.
Outcome Add(DriveContext &context, IItem &project, const std::vector<FoundDrive> &found,
            const std::function<void(int done)> &progress);
} // namespace FoundDrives
