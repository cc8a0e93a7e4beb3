#pragma once

#include "host/Contract.h"

#include <QString>

class IItem;

// The texts from which a project is created.
struct TORVANE_CONTRACT ProjectCreateInfo
{
    QString strName;
    QString strPath; // full path of the project file; may be empty
    QString strDriveName;
    QString strModel;
    QString strVersion;
};

// Makes the items of a project tree. Every result is owned by the caller.
class TORVANE_CONTRACT IItemCreator
{
public:
    virtual ~IItemCreator() = default;
    // A new, empty container root.
    virtual IItem *CreateRoot(const QString &name) = 0;
    // A project item without drives, or null.
    virtual IItem *CreateProject(const ProjectCreateInfo &info) = 0;
    // A drive with the model's defaults, or null for an unknown model or
    // version. With name, model and version all empty: a drive of no model,
    // whose connection settings serve to detect a connected drive.
    virtual IItem *CreateDrive(const QString &name, const QString &model, const QString &version) = 0;
    // A drive read from a ".dmp" file, or null.
    virtual IItem *CreateDriveFromDump(const QString &path) = 0;
    // Why the last CreateDriveFromDump gave null, in words for the user;
    // empty after one that succeeded.
    virtual QString GetDumpError() const = 0;
};
