#pragma once

#include "host/Contract.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a move of a drive to another version of its model does to one
// parameter. Values are as shown (with their decimal point, without unit).
struct VersionChangeStep
{
    enum Kind { Kept, Dropped, Added, Clamped };

    Kind kind = Kept;
    QString group; // the item name of the parameter's group
    QString code;
    QString before; // empty for an added parameter
    QString after;  // empty for a dropped parameter
};

// A drive that can move to another version of its model in the catalogue;
// the drive items of the core plug-in are one.
class TORVANE_CONTRACT IVersionChange
{
public:
    virtual ~IVersionChange() = default;
    // The versions of the drive's model in the catalogue, oldest first.
    virtual QStringList GetModelVersions() const = 0;
    // Every parameter of the move to the version, kept ones too; false when
    // the catalogue has no such version of the drive's model.
    virtual bool PlanVersionChange(const QString &version, QList<VersionChangeStep> &steps) const = 0;
    // Carries the move out at once, as planned; false as above.
    virtual bool ChangeVersion(const QString &version) = 0;
};
