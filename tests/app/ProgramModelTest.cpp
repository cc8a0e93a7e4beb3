/*
 * Checks that a CProgramModel registers its project and tree with the plug-in's host services when
 * it is built and withdraws them when it is destroyed. The fixture loads the real core plug-in,
 * and the model lives in an inner scope so that both states can be seen.
 */
#include "app/ProgramModel.h"

#include "explorer/INV_TreeManipulator.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class ProgramModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_plugins.LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
        // A fatal failure in SetUp makes gtest skip the test body, so the body can rely on a
        // loaded plug-in.
        ASSERT_NE(m_plugins.GetDriveFactory(), nullptr) << "the core plug-in did not load";
    }
    CAppImpl &services() { return *m_plugins.GetAppImpl(); }

    CApplicationManager m_plugins;
};

// The plug-in reaches the project and the tree through the host services
// before any pane exists, and not after the model is gone.
TEST_F(ProgramModelTest, JoinsTheProjectAndTheTreeToTheHostServicesForItsLife)
{
    {
        // The model uses m_plugins, which belongs to the fixture and so outlives it.
        CProgramModel model(m_plugins);
        EXPECT_EQ(services().GetProjectOperation(), &model.treeManipulator());
        EXPECT_EQ(services().GetAppNotify(), &model.treeManipulator());
        EXPECT_NE(model.project().GetItemCreator(), nullptr);
        EXPECT_NE(model.project().GetModelCatalog(), nullptr);

        const ProjectCreateInfo info{QStringLiteral("P"), QString(), QStringLiteral("D"), QStringLiteral("K240"),
                                     QStringLiteral("1.6")};
        ASSERT_EQ(model.project().Create(info), 1);
        // Clears the modified mark first, so that the 1 seen below can come only from the call
        // through the host services.
        model.project().GetProjectItem()->MarkSaved();
        services().SetProjectModified();
        EXPECT_EQ(model.project().GetProjectItem()->IsModified(), 1);
    }
    EXPECT_EQ(services().GetProjectOperation(), nullptr);
    EXPECT_EQ(services().GetAppNotify(), nullptr);
}

} // namespace
