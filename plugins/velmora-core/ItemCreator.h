#pragma once

#include "host/IItemCreator.h"

struct DriveContext;

class CItemCreator : public IItemCreator
{
public:
    explicit CItemCreator(DriveContext &context) : m_context(context) {}

    IItem *CreateRoot(const QString &name) override;
    // Null when the name is empty.
    IItem *CreateProject(const ProjectCreateInfo &info) override;
    // Null for an empty name or an unknown model or version.
    IItem *CreateDrive(const QString &name, const QString &model, const QString &version) override;
    // Null, with the reason in the log, for a file that is missing, damaged,
    // foreign or of a later format, or whose model is not installed.
    IItem *CreateDriveFromDump(const QString &path) override;

private:
    DriveContext &m_context; // not owned: the factory's
};
