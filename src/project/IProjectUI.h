#pragma once

#include "host/IItemCreator.h"
#include "host/IUIProvider.h"

#include <QList>

#include <memory>

class CINV_Project;
class IItem;
class IModelCatalog;

// What the project needs of the user interface: its three dialogs and the
// document windows. The application attaches one to the project, so the
// project includes no dialog and tests can stand in for them.
class IProjectUI
{
public:
    virtual ~IProjectUI() = default;
    // The new-project dialog; 1 when closed with OK and the record filled.
    virtual int RunNewProject(IModelCatalog *catalog, ProjectCreateInfo &info) = 0;
    // The options sheet with the general and project pages, then the given
    // plug-in pages; 1 when closed with OK.
    virtual int RunOptions(const QList<OptionPageFactory> &pluginPages) = 0;
    // The compare dialog with the project on the left.
    virtual void RunCompare(CINV_Project *left) = 0;
    // The compare dialog with the two items; without a second item the right
    // side gets the first item's default values. Without dialogs nothing.
    virtual void RunDirectCompare(CINV_Project *project, IItem *first, IItem *second)
    {
        (void)project, (void)first, (void)second;
    }
    // The compare dialog with the project on the left and right, made for it
    // (a snapshot, an earlier save), on the right. Without dialogs nothing.
    virtual void RunCompareWith(CINV_Project *left, std::unique_ptr<CINV_Project> right) { (void)left, (void)right; }
    // Closes every document window (an ordinary close).
    virtual void CloseAllDocuments() = 0;
};
