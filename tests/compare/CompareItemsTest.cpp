/*
 * Checks that a comparison started from the project tree reaches the compare dialog with the right
 * items. The call goes through IProjectOperation to the tree manipulator and on to the dialogs
 * attached to the project. RecordingDialogs notes the request and then runs the real modal dialog,
 * which a handler armed beforehand reads and closes.
 */
#include "CompareTestItems.h"

#include "app/ProjectDialogs.h"
#include "compare/DlgCompareProject.h"
#include "explorer/INV_TreeManipulator.h"
#include "host/AppImpl.h"
#include "project/INV_Project.h"
#include "project/IProjectUI.h"
#include "support/ModalDialog.h"

#include <gtest/gtest.h>

using namespace CompareTest;

namespace {

// Records the direct comparisons asked for, and lets the real dialogs run them.
class RecordingDialogs : public CProjectDialogs
{
public:
    void RunDirectCompare(CINV_Project *project, IItem *first, IItem *second) override
    {
        // Recorded before the call below, which blocks until the dialog is closed.
        asked.append({project, first, second});
        CProjectDialogs::RunDirectCompare(project, first, second);
    }
    struct Asked
    {
        CINV_Project *project;
        IItem *first;
        IItem *second;
    };
    QList<Asked> asked;
};

struct DialogSeen
{
    int direct = 0;
    IItem *left = nullptr;
    IItem *right = nullptr;
    const CINV_Project *leftProject = nullptr;
    QString title;
};

// Reads the compare dialog that the next modal loop shows, then closes it.
void readDialogWhenShown(DialogSeen &seen)
{
    // Serves one modal loop, so it has to be armed again before each comparison. It writes through
    // the reference, so seen must outlive that loop.
    onModal<CDlgCompareProject>([&seen](CDlgCompareProject *dialog) {
        seen = {dialog->m_bDirect, dialog->m_pDirectLeft, dialog->m_pDirectRight, dialog->m_pLeftProject,
                dialog->windowTitle()};
        dialog->reject();
    });
}

TEST(CompareItemsTest, TheTreeOperationOpensADirectComparisonOnTheProject)
{
    TestCreator creator;
    ProjectLinks links;
    links.creator = &creator;
    CINV_Project project(links);
    // The tree is released because the project takes it over as its root.
    project.SetProjectItem(makeTree(u"P[A=1,B=2]"_qs).release());
    RecordingDialogs dialogs;
    // Attached before the comparison, because the request reaches the dialogs through the project.
    project.attach(&dialogs);
    CAppImpl services;
    CINV_TreeManipulator manipulator(project, services);
    IProjectOperation &operation = manipulator;
    IItem *first = project.GetProjectItem()->GetChildren().at(0);
    IItem *second = project.GetProjectItem()->GetChildren().at(1);

    DialogSeen seen;
    readDialogWhenShown(seen);
    operation.CompareItems(first, second);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].project, &project);
    EXPECT_EQ(dialogs.asked[0].first, first);
    EXPECT_EQ(dialogs.asked[0].second, second);
    EXPECT_EQ(seen.direct, 1);
    EXPECT_EQ(seen.left, first);
    EXPECT_EQ(seen.right, second);
    EXPECT_EQ(seen.leftProject, &project);
    EXPECT_EQ(seen.title, first->GetDisplayName());

    readDialogWhenShown(seen);
    operation.CompareItems(first, nullptr);
    ASSERT_EQ(dialogs.asked.size(), 2);
    // The null is passed on unchanged; finding a default item is left to the dialog.
    EXPECT_EQ(dialogs.asked[1].second, nullptr);
    EXPECT_EQ(seen.right, nullptr); // the test drive has no model: no default item
}

} // namespace
