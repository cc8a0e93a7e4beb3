#pragma once

#include "CommandHandler.h"
#include "ItemTypeRegistration.h"
#include "items/DriveContext.h"
#include "items/DriveObjectHandler.h"
#include "items/ItemCreator.h"
#include "link/LinkTrafficLog.h"
#include "model/ModelCatalog.h"
#include "views/UIProvider.h"
#include "views/ViewRegistry.h"

#include "host/IAppFactory.h"

// The core plug-in's factory, registered with the host as "Drive". The host
// deletes it right before it releases the library.
class CVelmoraAppFactory final : public CDriveAppFactory
{
public:
    // Reads the model files from their folders; the texts come from the
    // string tables in the string folder, through the host services.
    CVelmoraAppFactory(std::vector<ModelFolder> modelFolders, const QString &stringFolder);
    // Takes back everything it registered with Pellux (members, in reverse order).
    ~CVelmoraAppFactory() override;

    CVelmoraAppFactory(const CVelmoraAppFactory &) = delete;
    CVelmoraAppFactory &operator=(const CVelmoraAppFactory &) = delete;

    QString GetName() const override;
    IAppImpl *GetAppImpl() const override { return m_context.pAppImpl; }
    void Reserved1() override {}
    void SetAppImpl(IAppImpl *appImpl) override { m_context.pAppImpl = appImpl; }
    void Reserved2() override {}
    void Reserved3() override {}
    IModelCatalog *GetModelCatalog() override { return &m_catalog; }
    IItemCreator *GetItemCreator() override { return &m_creator; }
    IUIProvider *GetUIProvider() override { return &m_ui; }
    ICommandHandler *GetCommandHandler() override { return &m_commands; }

private:
    CModelCatalog m_catalog;
    DriveContext m_context;
    // Hears the links of the items, which go before the factory.
    CLinkTrafficLog m_traffic;
    // Right after the context, so the views close before anything they show goes away.
    CViewRegistry m_views;
    CItemCreator m_creator;
    CCommandHandler m_commands;
    CItemTypeRegistration m_registration;
    CDriveObjectHandler m_objects;
    CUIProvider m_ui;
};
