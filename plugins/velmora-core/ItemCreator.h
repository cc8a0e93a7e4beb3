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
    // Drive dump files are not read yet: always null.
    IItem *CreateDriveFromDump(const QString &path) override;

private:
    DriveContext &m_context; // not owned: the factory's
};
