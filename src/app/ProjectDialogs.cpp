/*
 * Runs each project dialog modally over the shared parent window, as a local object that is gone
 * when the call returns. The compare calls differ only in what they preset on the dialog before
 * DoModal, which its start-up code then reads.
 */
#include "app/ProjectDialogs.h"

#include "compare/DlgCompareProject.h"
#include "explorer/DlgProjectNew.h"
#include "options/OptionsPropSheet.h"
#include "project/INV_Project.h"

int CProjectDialogs::RunNewProject(IModelCatalog *catalog, ProjectCreateInfo &info)
{
    CDlgProjectNew dialog(m_pParent);
    dialog.m_pModelCatalog = catalog;
    // A cancelled dialog leaves info untouched, and 0 tells the caller so.
    if (dialog.DoModal() != QDialog::Accepted)
        return 0;
    info.strName = dialog.GetProjectName();
    info.strPath = dialog.GetProjectFilePath();
    info.strDriveName = dialog.GetDriveName();
    info.strModel = dialog.GetSelectedModel();
    info.strVersion = dialog.GetSelectedVersion();
    return 1;
}

int CProjectDialogs::RunOptions(const QList<OptionPageFactory> &pluginPages)
{
    return RunOptionsSheet(m_pParent, m_strProgramFolder, pluginPages);
}

void CProjectDialogs::RunCompare(CINV_Project *left)
{
    CDlgCompareProject dialog(m_pParent);
    dialog.m_pLeftProject = left;
    dialog.DoModal();
}

void CProjectDialogs::RunDirectCompare(CINV_Project *project, IItem *first, IItem *second)
{
    CDlgCompareProject dialog(m_pParent);
    dialog.m_pLeftProject = project;
    dialog.m_pDirectLeft = first;
    // Makes the dialog show just this pair; a null second item is replaced there by a drive with
    // default values.
    dialog.m_bDirect = 1;
    dialog.m_pDirectRight = second;
    dialog.DoModal();
}

void CProjectDialogs::RunCompareWith(CINV_Project *left, std::unique_ptr<CINV_Project> right)
{
    CDlgCompareProject dialog(m_pParent);
    dialog.m_pLeftProject = left;
    dialog.SetRightProject(std::move(right));
    dialog.DoModal();
}

void CProjectDialogs::CloseAllDocuments()
{
    // Empty until a handler is set, and calling an empty std::function would throw.
    if (m_closeAllDocuments)
        m_closeAllDocuments();
}
