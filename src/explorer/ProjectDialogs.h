#pragma once

#include "project/IProjectUI.h"

#include <functional>
#include <utility>

class QWidget;

// The program's dialogs for the project. The options sheet comes with its
// own window; until then it is not offered.
class CProjectDialogs : public IProjectUI
{
public:
    explicit CProjectDialogs(QWidget *parent = nullptr) : m_pParent(parent) {}

    // The window that owns the dialogs; null for none.
    void setParentWindow(QWidget *parent) { m_pParent = parent; }
    // What closes the document windows; set by the main frame.
    void setCloseAllDocuments(std::function<void()> closeAll) { m_closeAllDocuments = std::move(closeAll); }

    int RunNewProject(IModelCatalog *catalog, ProjectCreateInfo &info) override;
    int RunOptions(const QList<OptionPageFactory> &) override { return 0; }
    void RunCompare(CINV_Project *left) override;
    void RunDirectCompare(CINV_Project *project, IItem *first, IItem *second) override;
    void CloseAllDocuments() override;

private:
    QWidget *m_pParent; // not owned
    std::function<void()> m_closeAllDocuments;
};
