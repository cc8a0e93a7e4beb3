#pragma once

#include "host/IItemCreator.h"

struct DriveContext;

class CItemCreator : public IItemCreator
{
public:
    explicit CItemCreator(DriveContext &context) : m_context(context) {}

    IItem *CreateRoot(const QString &name) override;
    // Names are trimmed; a name is usable when it then passes the rule for
    // names brought in (ItemNames::Check in pellux/NameHelper.h).
    // Null when the name is not usable.
    IItem *CreateProject(const ProjectCreateInfo &info) override;
    // Null for a name that is not usable or an unknown model or version.
    IItem *CreateDrive(const QString &name, const QString &model, const QString &version) override;
    // Null, with the reason in the log, for a file that is missing, damaged,
    // foreign or of a later format, whose drive name is not usable, or whose
    // model is not installed.
    IItem *CreateDriveFromDump(const QString &path) override;
    QString GetDumpError() const override { return m_strDumpError; }

private:
    IItem *refuseDump(const QString &path, const QString &reason);

    DriveContext &m_context; // not owned: the factory's
    QString m_strDumpError;
};
