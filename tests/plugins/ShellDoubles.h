#pragma once

#include "VelmoraCoreFixture.h"

#include "host/AppImpl.h"
#include "host/IAppNotify.h"
#include "project/INV_Project.h"
#include "project/UndoHistory.h"
#include "support/ShellStandIns.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CountingNotify : public IAppNotify
{
public:
    void OnModified() override { ++count; }
    int count = 0;
};

// The host services completed as the main frame completes them: a project
// (empty: SetProjectModified reaches the notify receiver), the tree's
// interfaces and a project item with drives of the test's making.
class ShellTest : public VelmoraCoreTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    IItem *addDrive(const QString &name, const QString &model = QStringLiteral("K240"),
                    const QString &version = QStringLiteral("1.6"));
    int doProcess(const QString &request, IItem *target, const QString &text = {}, int number = 0);
    // A main window with a document area, given to the plug-in's CreatePanes;
    // its panes are registered with the host services as the frame does.
    QMainWindow *makeFrame();
    // A copy of the item as the explorer's clipboard gives it back.
    std::unique_ptr<IItem> clipboardCopy(const IItem *item);

    CAppImpl *services = nullptr;
    // The shell's project: empty, but its record of the current drive is the
    // one the plug-in asks for, and a change of it is broadcast.
    std::unique_ptr<CINV_Project> shellProject;
    TreeStandIn tree;
    CountingNotify notify;
    IItem *project = nullptr;
    std::unique_ptr<QMainWindow> frame;
};

// As above, with the main window's project: a real one, whose undo history
// takes the plug-in's steps; its first drive is "Pump", a K240 1.6.
class MainProjectTest : public ShellTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    IItem *mine() const;
    QUndoStack &history() const { return mainProject->undoHistory().stack(); }

    std::unique_ptr<CINV_Project> mainProject;
};
