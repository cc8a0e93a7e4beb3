#pragma once

#include "app/ProgramModel.h"
#include "app/ProjectDialogs.h"
#include "frame/MainFrame.h"
#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QList>

#include <memory>

class COCXManager;
class IProjectUI;

// The main frame as the program builds it, on the real core plug-in: the
// loader, the program model and the frame, with scripted prompts, a recent
// list of four and a clean profile; torn down in the program's order.
class ProgramFrameFixture : public ::testing::Test
{
protected:
    static inline const QString kWorkspaceSection = QStringLiteral("DriveWorkspace");

    void SetUp() override;
    void TearDown() override;

    // (Re)makes the model and the frame; the project runs the given dialogs.
    void makeFrame(IProjectUI &dialogs, const QString &section = kWorkspaceSection, COCXManager *controls = nullptr);
    // The frame with the program's own project dialogs over it, shown.
    void showFrameWith(CProjectDialogs &dialogs);
    CINV_Project &project() const { return *m_frame->project(); }

    QTemporaryDir m_folder;
    CScriptedPromptService m_prompts;
    CApplicationManager m_plugins;
    std::unique_ptr<CProgramModel> m_model;
    CCmdTarget m_appCommands;
    CRecentFileList m_recent{0, QStringLiteral("Recent Project List"), QStringLiteral("Project%d"), 4};
    std::unique_ptr<CMainFrame> m_frame;
};

// The frame shown with the program's own project dialogs, and projects
// stored for it to open.
class ShownFrameFixture : public ProgramFrameFixture
{
protected:
    struct StoredValue
    {
        QString group;
        QString code;
        int value; // as stored
    };
    struct StoredDrive
    {
        QString name;
        QString model = QStringLiteral("K240");
        QString version = QStringLiteral("1.6");
        QList<StoredValue> values = {};
    };

    void SetUp() override;
    // The project "Plant" with the drives in their order, stored under the
    // file name in the test's folder; gives its path.
    QString storeProject(const QString &fileName, const QList<StoredDrive> &drives);
    // Opens the file as the frame's Open command does.
    void openInFrame(const QString &file);

    CProjectDialogs m_dialogs;
};
