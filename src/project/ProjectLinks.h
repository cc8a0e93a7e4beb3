#pragma once

#include <QList>

class IAppFactory;
class IAppImpl;
class IItemCreator;
class IModelCatalog;
class IUIProvider;

// What the project uses of the plug-in host; nothing owned. A null member
// leaves the project without that service.
struct ProjectLinks
{
    IItemCreator *creator = nullptr;  // makes the roots, projects and drives
    IModelCatalog *catalog = nullptr; // the models the new-project dialog offers
    IAppImpl *events = nullptr;       // the event channel the plug-in listens on
    QList<IUIProvider *> uiProviders; // their option pages join the options sheet

    // The links of the "Drive" factory (null: none) and the UI providers of
    // every factory, in name order.
    static ProjectLinks FromFactory(IAppFactory *driveFactory, QList<IUIProvider *> uiProviders);
};
