#pragma once

class CDriveData;
class IItem;

// What the items ask of the plug-in's windows, so that no item includes a
// dialog or a view: the views implement it, and the factory hands it over.
class IDriveViews
{
public:
    virtual ~IDriveViews() = default;

    // The item's values changed elsewhere: an open view shows them again.
    virtual void ValuesChanged(const IItem *item) = 0;
    // The item is being deleted: its view closes at once.
    virtual void ItemGone(const IItem *item) = 0;
    // The values of both items side by side, each copied to the other.
    virtual void ShowCompareDetails(IItem &left, const IItem &right) = 0;
    // The drive's connection settings, edited by the user.
    // True when the user chose OK and the settings were stored.
    virtual bool EditConnection(CDriveData &drive) = 0;
    // Scans a line for drives and adds those the user picks below the project.
    virtual void FindDrives(IItem &project) = 0;
    // Reads every drive of the project that has connection settings into the project, as one step.
    virtual void ReadLine(IItem &project) = 0;
    // Compares them with the project and shows what drifted.
    virtual void CompareLine(IItem &project) = 0;
    // Writes the project's values into them after one confirmation.
    virtual void WriteLine(IItem &project) = 0;
};
