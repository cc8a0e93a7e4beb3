#pragma once

#include <QString>

class IItem;
class IItemCreator;
class IModelCatalog;

// The project: owns the item tree of one project (an invisible container
// root whose first child is the project item; the drives below that).
class CINV_Project
{
public:
    explicit CINV_Project(IModelCatalog *catalog);
    virtual ~CINV_Project();

    CINV_Project(const CINV_Project &) = delete;
    CINV_Project &operator=(const CINV_Project &) = delete;

    // Installs a project item under a new root, or empties the project (null).
    void SetProjectItem(IItem *item);

    IItem *GetRoot() const { return m_pRoot; }
    IItem *GetProjectItem() const { return m_pProject; }
    int HasProject() const { return m_pProject ? 1 : 0; }
    QString GetProjectName() const;
    QString GetProjectPath() const;
    // The drive the user works on; the first drive until one is chosen.
    IItem *GetCurrentDrive();
    IModelCatalog *GetModelCatalog() const { return m_pModelCatalog; }

    // The item creator of the factory "Drive", or null.
    static IItemCreator *GetItemCreator();

    int m_bNew = 0;
    int m_bNeedSaveAs = 0;

private:
    IItem *m_pRoot = nullptr;          // owned
    IItem *m_pProject = nullptr;       // not owned: the root owns it
    IItem *m_pCurrentDrive = nullptr;  // not owned
    IModelCatalog *m_pModelCatalog;    // not owned: the plug-in's
};
