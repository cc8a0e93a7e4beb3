#include "project/INV_Project.h"

#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"

CINV_Project::CINV_Project(IModelCatalog *catalog) : m_pModelCatalog(catalog) {}

CINV_Project::~CINV_Project()
{
    delete m_pRoot;
}

void CINV_Project::SetProjectItem(IItem *item)
{
    m_pProject = nullptr;
    m_pCurrentDrive = nullptr;
    delete m_pRoot;
    m_pRoot = nullptr;
    if (!item)
        return;
    IItemCreator *creator = GetItemCreator();
    m_pRoot = creator ? creator->CreateRoot(item->GetName()) : nullptr;
    if (!m_pRoot) {
        // Without the plug-in there is no root to hold the item.
        delete item;
        return;
    }
    item->SetParent(m_pRoot);
    m_pRoot->AddChild(item);
    m_pProject = item;
}

QString CINV_Project::GetProjectName() const
{
    return m_pProject ? m_pProject->GetName() : QString();
}

QString CINV_Project::GetProjectPath() const
{
    return m_pProject ? m_pProject->GetPath() : QString();
}

IItem *CINV_Project::GetCurrentDrive()
{
    if (!m_pCurrentDrive && m_pProject && !m_pProject->GetChildren().isEmpty())
        m_pCurrentDrive = m_pProject->GetChildren().first();
    return m_pCurrentDrive;
}

IItemCreator *CINV_Project::GetItemCreator()
{
    IAppFactory *factory = CApplicationManager::GetInstance().FindFactory(QString::fromUtf16(kDriveFactoryName));
    return factory ? factory->GetItemCreator() : nullptr;
}
