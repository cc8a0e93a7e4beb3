/*
 * Gives each history test a newly created project with one drive, and a recorder in place of the
 * dialogs. SetUp creates the project first and then attaches the recorder; TearDown takes it off
 * before the base fixture ends. Tests change drive values and journal data directly through the
 * helpers, and read from the recorder which projects a comparison was given.
 */
#pragma once

#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/IProjectUI.h"
#include "project/ProjectHistory.h"
#include "project/StoredHistory.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"

#include <memory>

// Stands in for the dialogs: keeps the project that a comparison was asked with.
class CompareRecorder : public IProjectUI
{
public:
    int RunNewProject(IModelCatalog *, ProjectCreateInfo &) override { return 0; }
    int RunOptions(const QList<OptionPageFactory> &) override { return 0; }
    void RunCompare(CINV_Project *) override {}
    void RunCompareWith(CINV_Project *left, std::unique_ptr<CINV_Project> right) override
    {
        compared = left;
        // Takes ownership; a later comparison destroys the project kept here.
        against = std::move(right);
    }
    void CloseAllDocuments() override {}

    CINV_Project *compared = nullptr;
    std::unique_ptr<CINV_Project> against;
};

// A saved project "Plant" with the drive "Pump" (K240 1.6), on the real plug-in.
class HistoryFixture : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        ASSERT_NE(project.GetItemCreator(), nullptr) << "the core plug-in did not load";
        ASSERT_EQ(project.Create({QStringLiteral("Plant"), path(QStringLiteral("plant.vmproj")), QStringLiteral("Pump"),
                                  QStringLiteral("K240"), QStringLiteral("1.6")}),
                  1);
        project.attach(&ui);
    }
    void TearDown() override
    {
        project.attach(static_cast<IProjectUI *>(nullptr));
        PromptFixture::TearDown();
    }

    // An index without a drive gives null, which valueOf and setValue would dereference.
    IItem *drive(int index = 0) const { return project.GetProjectItem()->GetChildren().value(index); }
    static int valueOf(const IItem *item, const QString &code)
    {
        return item->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->GetInt(code, -1);
    }
    void setValue(const QString &code, int value, int index = 0) const
    {
        // The value is the raw integer: 2000 in P0.01 is shown as 20.00 Hz.
        drive(index)->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->SetInt(code, value);
    }
    CProjectHistory &history() const { return project.storedHistory().history(); }

    CompareRecorder ui;
    // Declared after ui, so it is destroyed first and the recorder outlives the project that
    // points to it.
    CINV_Project project{LoadedPlugin::projectLinks()};
};
