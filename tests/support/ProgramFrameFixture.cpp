/*
 * Builds the program's main frame on the loaded core plug-in for tests, and takes it down again.
 * Setup clears the stored state and loads the plug-in; makeFrame then builds a model on the
 * plug-in manager and a frame on the model. Teardown runs the other way, as each layer refers to
 * the one below. The derived fixture shows the frame at once and can store project files for it to
 * open.
 */
#include "support/ProgramFrameFixture.h"

#include "app/ProjectDialogs.h"
#include "host/AppImpl.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/PluginFileWriter.h"
#include "support/TestEnvironment.h"

#include <QSettings>

void ProgramFrameFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    QSettings().clear();
    CAppOptions::GetInstance().Clear();
    Prompt::install(&m_prompts);
    m_plugins.GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
    m_plugins.LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    ASSERT_NE(m_plugins.GetDriveFactory(), nullptr) << "the core plug-in did not load";
}

void ProgramFrameFixture::TearDown()
{
    // The frame holds links into the model and the plug-in's factory, so it goes first and the
    // plug-in is unloaded only after both.
    m_frame.reset();
    m_model.reset();
    Prompt::install(nullptr);
    m_plugins.UnloadAll();
    QSettings().clear();
    CAppOptions::GetInstance().Clear();
}

void ProgramFrameFixture::makeFrame(IProjectUI &dialogs, const QString &section, COCXManager *controls)
{
    // Assigning a new model directly would build it while the old one lived, then destroy the old
    // one under a frame still linked to it.
    m_frame.reset();
    m_model.reset();
    m_model = std::make_unique<CProgramModel>(m_plugins);
    m_model->project().attach(&dialogs);
    m_frame = std::make_unique<CMainFrame>(CMainFrame::AppLinks{m_model->project(), m_model->treeManipulator(),
                                                                m_model->services(), m_plugins.GetUIProviders(),
                                                                m_plugins.GetDriveFactory()->GetCommandHandler(),
                                                                &m_appCommands, &m_recent, section, controls});
    ASSERT_TRUE(m_frame->LoadFrame());
}

void ProgramFrameFixture::showFrameWith(CProjectDialogs &dialogs)
{
    makeFrame(dialogs);
    // Possible only now: the project takes the dialogs before the frame exists.
    dialogs.setParentWindow(m_frame.get());
    m_frame->resize(1000, 700);
    m_frame->show();
}

void ShownFrameFixture::SetUp()
{
    ProgramFrameFixture::SetUp();
    // A failed ASSERT leaves only the base SetUp; going on without a plug-in would dereference a
    // null drive factory.
    if (!HasFatalFailure())
        showFrameWith(m_dialogs);
}

// Works on a project of its own, leaving the frame's alone. The list must hold at least one drive,
// because Create takes the first.
QString ShownFrameFixture::storeProject(const QString &fileName, const QList<StoredDrive> &drives)
{
    const QString file = m_folder.filePath(fileName);
    CINV_Project stored(ProjectLinks::FromFactory(m_plugins.GetDriveFactory(), {}));
    const StoredDrive &first = drives.first();
    EXPECT_EQ(stored.Create({QStringLiteral("Plant"), file, first.name, first.model, first.version}), 1);
    for (qsizetype i = 1; i < drives.size(); ++i) {
        stored.GetProjectItem()->AddChild(
            stored.GetItemCreator()->CreateDrive(drives[i].name, drives[i].model, drives[i].version));
    }
    // Relies on children standing in list order: for A and B, Create makes child 0 and the loop
    // above adds child 1.
    for (qsizetype i = 0; i < drives.size(); ++i) {
        IDriveData *data = stored.GetProjectItem()->GetChildren().at(i)->GetDriveData();
        for (const StoredValue &value : drives[i].values)
            data->GetPropertyGroup(value.group)->SetInt(value.code, value.value);
    }
    EXPECT_EQ(stored.Save(), 1);
    return file;
}

void ShownFrameFixture::openInFrame(const QString &file)
{
    ASSERT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(file)), 1);
}
