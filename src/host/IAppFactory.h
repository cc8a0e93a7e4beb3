#pragma once

#include "host/Contract.h"

#include <QString>

class IAppImpl;
class ICommandHandler;
class IItemCreator;
class IModelCatalog;
class IUIProvider;

// The core plug-in's factory, returned by its export "gFnGetAppFactory".
class TORVANE_CONTRACT IAppFactory
{
public:
    virtual QString GetName() const = 0;
    virtual IAppImpl *GetAppImpl() const = 0;
    // Reserved; the host never calls it.
    virtual void Reserved1() = 0;
    // Called once, before anything else; the factory keeps the pointer.
    virtual void SetAppImpl(IAppImpl *appImpl) = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual IModelCatalog *GetModelCatalog() = 0;
    virtual IItemCreator *GetItemCreator() = 0;
    // Null when the plug-in adds no panes and no option pages.
    virtual IUIProvider *GetUIProvider() = 0;
    // Never null.
    virtual ICommandHandler *GetCommandHandler() = 0;

protected:
    // Deleted only as the concrete class; see CDriveAppFactory.
    ~IAppFactory() = default;
};

// The core plug-in's concrete factory class. The host deletes a factory at
// unload only when it is one of these.
class TORVANE_CONTRACT CDriveAppFactory : public IAppFactory
{
public:
    virtual ~CDriveAppFactory() = default;
};

// The export of the core plug-in library.
using GetAppFactoryFn = IAppFactory *(*)();
inline constexpr char kGetAppFactoryExport[] = "gFnGetAppFactory";
