#pragma once

#include "host/Contract.h"

#include <QString>
#include <QStringList>

class IItem;
class ICommObject;
class IModelDescription;

// A named group of named integer settings.
class TORVANE_CONTRACT IPropertyGroup
{
public:
    virtual ~IPropertyGroup() = default;
    virtual QStringList GetNames() const = 0;
    virtual int GetInt(const QString &name, int defaultValue) const = 0;
    // Creates the setting when absent.
    virtual void SetInt(const QString &name, int value) = 0;
};

// The data of one drive item.
class TORVANE_CONTRACT IDriveData
{
public:
    virtual ~IDriveData() = default;
    virtual IItem *GetOwnerItem() const = 0;
    virtual const IModelDescription *GetModelInfo() const = 0;
    virtual ICommObject *GetComm() const = 0;
    // Made on first use; owned by the drive data.
    virtual IPropertyGroup *GetPropertyGroup(const QString &name) = 0;
    // The results below are nonzero on success.
    virtual int ReadAll(int flags) = 0;
    virtual int CopyValuesTo(IDriveData *other) const = 0;
    virtual int Connect(int mode) = 0;
    virtual int DetectDrive(QString &model, QString &version) = 0;
    // Asks where the drive is reached, its present settings proposed, and
    // keeps the answer; zero when the user cancelled. Marks nothing changed.
    virtual int EditConnection() = 0;
    virtual int Disconnect() = 0;
    // A stored value of a parameter (the group by its item name, the
    // parameter by its code) as the views show it, with its unit; empty when
    // the drive's model has no such parameter or the text is no number.
    virtual QString ShownValue(const QString &group, const QString &code, const QString &stored) const
    {
        static_cast<void>(group);
        static_cast<void>(code);
        static_cast<void>(stored);
        return {};
    }
};
