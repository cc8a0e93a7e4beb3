/*
 * Runs the new-project dialog through CProjectDialogs and checks the record it fills, then checks
 * the callback behind CloseAllDocuments. RunNewProject blocks in a modal loop, so a test first
 * arms a polling timer with whenShown. The timer fires inside that loop, works the widgets and
 * clicks a button, and RunNewProject then returns 1 for OK or 0 for Cancel.
 */
#include "app/ProjectDialogs.h"

#include "explorer/DlgProjectNew.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/AppOptions.h"
#include "resource.h"
#include "support/PromptFixture.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
QString name(int id)
{
    // The dialog's controls have their numeric id as object name, so findChild can look them up by
    // it.
    return QString::number(id);
}

class ProjectDialogsTest : public PromptFixture
{
protected:
    // Works the modal dialog once it shows, as a user would.
    void whenShown(const std::function<void(CDlgProjectNew &)> &work)
    {
        auto *timer = new QTimer(&m_timerOwner);
        timer->setInterval(10);
        // The lambda copies work, because the caller's temporary function is gone by the time the
        // timer fires.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
            if (auto *dialog = qobject_cast<CDlgProjectNew *>(QApplication::activeModalWidget())) {
                // Stopped before the work runs, so an event loop inside the work cannot start it a
                // second time.
                timer->stop();
                work(*dialog);
            }
        });
        timer->start();
    }

    QObject m_timerOwner;
};

TEST_F(ProjectDialogsTest, NewProjectFillsTheRecordFromTheDialogClosedWithOk)
{
    // The slash belongs to the directory text; the expected path is this folder directly followed
    // by "Alpha.vmproj".
    const QString folder = m_folder.path() + u'/';
    whenShown([&](CDlgProjectNew &dialog) {
        dialog.findChild<QLineEdit *>(name(IDC_PROJECT_NEW_NAME))->setText(QStringLiteral("Alpha"));
        dialog.findChild<QLineEdit *>(name(IDC_PROJECT_NEW_DRIVE_NAME))->setText(QStringLiteral("Pump"));
        dialog.findChild<QLineEdit *>(name(IDC_PROJECT_NEW_DIRECTORY))->setText(folder);
        QTest::mouseClick(dialog.findChild<QPushButton *>(name(1)), Qt::LeftButton);
    });
    CProjectDialogs dialogs;
    ProjectCreateInfo info;
    // Without a catalogue there is no model and the version shows "--".
    ASSERT_EQ(dialogs.RunNewProject(nullptr, info), 1);
    EXPECT_EQ(info.strName, QStringLiteral("Alpha"));
    EXPECT_EQ(info.strPath, folder + QStringLiteral("Alpha.vmproj"));
    EXPECT_EQ(info.strDriveName, QStringLiteral("Pump"));
    EXPECT_EQ(info.strModel, QString());
    EXPECT_EQ(info.strVersion, QStringLiteral("--"));
}

TEST_F(ProjectDialogsTest, NewProjectCancelledLeavesTheRecordAlone)
{
    whenShown(
        [](CDlgProjectNew &dialog) { QTest::mouseClick(dialog.findChild<QPushButton *>(name(2)), Qt::LeftButton); });
    CProjectDialogs dialogs;
    ProjectCreateInfo info;
    // Filled beforehand, so that a write on Cancel would show.
    info.strName = QStringLiteral("kept");
    EXPECT_EQ(dialogs.RunNewProject(nullptr, info), 0);
    EXPECT_EQ(info.strName, QStringLiteral("kept"));
}

TEST_F(ProjectDialogsTest, CloseAllDocumentsCallsWhatTheFrameSet)
{
    CProjectDialogs dialogs;
    dialogs.CloseAllDocuments(); // nothing set yet: nothing happens
    int calls = 0;
    dialogs.setCloseAllDocuments([&calls] { ++calls; });
    dialogs.CloseAllDocuments();
    EXPECT_EQ(calls, 1);
}
} // namespace
