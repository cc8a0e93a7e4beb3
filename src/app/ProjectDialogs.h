#pragma once

#include "project/IProjectUI.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// The program's dialogs for the project: new project, options and compare.
class CProjectDialogs : public IProjectUI
{
public:
    explicit CProjectDialogs(QWidget *parent = nullptr) : m_pParent(parent) {}

    // The window that owns the dialogs; null for none.
    void setParentWindow(QWidget *parent) { m_pParent = parent; }
    // The folder whose bundles give the languages that the options offer.
    void setProgramFolder(const QString &folder) { m_strProgramFolder = folder; }
    // What closes the document windows; set by the main frame.
    void setCloseAllDocuments(std::function<void()> closeAll) { m_closeAllDocuments = std::move(closeAll); }

    int RunNewProject(IModelCatalog *catalog, ProjectCreateInfo &info) override;
    int RunOptions(const QList<OptionPageFactory> &pluginPages) override;
    void RunCompare(CINV_Project *left) override;
    void RunDirectCompare(CINV_Project *project, IItem *first, IItem *second) override;
    void RunCompareWith(CINV_Project *left, std::unique_ptr<CINV_Project> right) override;
    void CloseAllDocuments() override;

private:
    QWidget *m_pParent; // not owned
    QString m_strProgramFolder;
    std::function<void()> m_closeAllDocuments;
};
