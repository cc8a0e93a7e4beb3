#include "support/ProgramFrameFixture.h"

#include "explorer/ProjectDialogs.h"
#include "host/IAppFactory.h"
#include "pellux/AppOptions.h"
#include "project/INV_Project.h"
#include "support/TestEnvironment.h"

#include <QSettings>

void ProgramFrameFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    QSettings().clear();
    CAppOptions::GetInstance().Clear();
    Prompt::install(&m_prompts);
    m_plugins.LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    ASSERT_NE(m_plugins.GetDriveFactory(), nullptr) << "the core plug-in did not load";
}

void ProgramFrameFixture::TearDown()
{
    m_frame.reset();
    m_model.reset();
    Prompt::install(nullptr);
    m_plugins.UnloadAll();
    QSettings().clear();
    CAppOptions::GetInstance().Clear();
}

void ProgramFrameFixture::makeFrame(IProjectUI &dialogs, const QString &section, COCXManager *controls)
{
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
    dialogs.setParentWindow(m_frame.get());
    m_frame->resize(1000, 700);
    m_frame->show();
}
