/*
 * Drives the main frame's PDF export, print, page setup and preview commands and checks what comes
 * out. The fixture stores and opens a project; exports take their target from the scripted
 * prompts, while the print, setup and preview dialogs are handled by callbacks registered before
 * the command runs. Written reports are turned back into text by an external tool, so the checks
 * look for words and not for layout. Error handling is checked through the messages the prompts
 * recorded and through what is left on disk.
 */
#include "app/ProgramModel.h"
#include "app/ProjectDialogs.h"
#include "frame/DlgPageSetup.h"
#include "frame/MainFrame.h"
#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/FileBytes.h"
#include "support/ModalDialog.h"
#include "support/ProgramFrameFixture.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kAcceleration = QStringLiteral("Acceleration/Deceleration");

// Returns the text of the PDF as pdftotext writes it to standard output, which the final "-" asks
// for. The program must be on the path; if it cannot start, the expectation fails and the result
// is empty.
QString pdfText(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(-1));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The main frame on the real core plug-in with a project of two drives, the
// pump's acceleration time changed from its default.
class PrintFromFrameTest : public ShownFrameFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion in the base set-up returns from that function alone, so the failure
        // is checked again before the frame is used.
        ShownFrameFixture::SetUp();
        if (HasFatalFailure())
            return;
        // P2.00 has one decimal, so the stored 125 is printed as 12.5, the text the first test
        // looks for.
        openInFrame(storeProject(QStringLiteral("plant.vmproj"),
                                 {{QStringLiteral("Pump"),
                                   QStringLiteral("K240"),
                                   QStringLiteral("1.6"),
                                   {{kAcceleration, QStringLiteral("P2.00"), 125}}},
                                  {QStringLiteral("Fan"), QStringLiteral("K280"), QStringLiteral("2.0")}}));
    }

    // Opens the parameter view of the pump's acceleration group.
    void openAccelerationView()
    {
        IItem *pump = m_model->project().GetProjectItem()->GetChildren().first();
        for (IItem *group : pump->GetChildren()) {
            // The handler may be null for the other groups; it is checked only for the group that
            // is opened.
            IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey());
            if (group->GetName() == kAcceleration) {
                ASSERT_NE(handler, nullptr);
                ASSERT_EQ(handler->OpenView(group), 1);
            }
        }
        // Also catches the case that no group had the name, where the loop opens nothing.
        ASSERT_NE(m_frame->documentArea()->currentSubWindow(), nullptr);
    }

    // The path is queued first because the command asks for it while it runs. The name is taken
    // relative to the test's folder, and the full path is returned even if nothing was written.
    QString exportPdf(const QString &name)
    {
        const QString file = m_folder.filePath(name);
        m_prompts.queuePath(file);
        EXPECT_TRUE(m_frame->OnCommand(ID_FILE_EXPORT_PDF));
        return file;
    }
};

TEST_F(PrintFromFrameTest, ExportToPdfTakesTheActiveParameterViewOrElseTheWholeProject)
{
    // No parameter view is open yet, so this export covers both drives. Opening the view before it
    // would change what is exported.
    const QString project = pdfText(exportPdf(QStringLiteral("project.pdf")));
    for (const QString &text : {QStringLiteral("Pump (K240 1.6)"), QStringLiteral("Fan (K280 2.0)"),
                                QStringLiteral("Control mode"), QStringLiteral("12.5")})
        EXPECT_TRUE(project.contains(text)) << qPrintable(text);

    openAccelerationView();
    const QString view = pdfText(exportPdf(QStringLiteral("view.pdf")));
    EXPECT_TRUE(view.contains(QStringLiteral("Pump (K240 1.6)")));
    EXPECT_TRUE(view.contains(QStringLiteral("Acceleration time")));
    EXPECT_FALSE(view.contains(QStringLiteral("Fan")));
    EXPECT_FALSE(view.contains(QStringLiteral("Control mode")));
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
}

TEST_F(PrintFromFrameTest, AViewShowingOnlyChangedValuesPrintsOnlyThose)
{
    openAccelerationView();
    auto *changedOnly = m_frame->documentArea()->currentSubWindow()->findChild<QCheckBox *>();
    ASSERT_NE(changedOnly, nullptr);
    // Both states run on the same open view. Deceleration time still has its default, so it must
    // vanish with the box checked and return with it cleared.
    for (const bool only : {true, false}) {
        SCOPED_TRACE(only);
        changedOnly->setChecked(only);
        const QString view = pdfText(exportPdf(QStringLiteral("view%1.pdf").arg(int(only))));
        EXPECT_TRUE(view.contains(QStringLiteral("Acceleration time")));
        EXPECT_EQ(view.contains(QStringLiteral("Deceleration time")), !only);
    }
}

TEST_F(PrintFromFrameTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    // The folder is never created, so the file cannot be opened for writing.
    const QString file = exportPdf(QStringLiteral("missing-folder/plant.pdf"));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(m_prompts.messageTexts().size(), 1);
    EXPECT_TRUE(m_prompts.messageTexts().first().startsWith(file));
}

TEST_F(PrintFromFrameTest, PrintToThePdfPrinterWritesTheReport)
{
    const QString file = m_folder.filePath(QStringLiteral("printed.pdf"));
    // The callback has to be in place before the command, which does not return until the modal
    // dialog is closed. An assertion in it leaves the callback and not the test.
    onModal<QPrintDialog>([file](QPrintDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        dialog->accept();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_FILE_PRINT));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Parameters of Plant")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fan (K280 2.0)")));
}

TEST_F(PrintFromFrameTest, PageSetupOfThePdfPrinterShapesThePreview)
{
    onModal<CDlgPageSetup>([](CDlgPageSetup *dialog) {
        auto *paper = dialog->findChild<QComboBox *>();
        ASSERT_NE(paper, nullptr);
        paper->setCurrentIndex(paper->findData(int(QPageSize::A5)));
        for (QRadioButton *button : dialog->findChildren<QRadioButton *>()) {
            if (button->text().contains(QStringLiteral("Landscape")))
                button->setChecked(true);
        }
        dialog->findChild<QDoubleSpinBox *>()->setValue(10);
        dialog->accept();
    });
    // The setup must come before the preview: the test is that the layout chosen here reaches the
    // printer of the later dialog.
    ASSERT_TRUE(m_frame->OnCommand(ID_FILE_PRINT_SETUP));

    // Filled from inside the callback, since the dialog and its printer are there to be asked only
    // while the command runs.
    QPageLayout seen;
    int pages = 0;
    onModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *dialog) {
        seen = dialog->printer()->pageLayout();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
        dialog->reject();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(seen.orientation(), QPageLayout::Landscape);
    EXPECT_DOUBLE_EQ(seen.margins(QPageLayout::Millimeter).top(), 10.0);
    // The report of two drives does not fit on one small page.
    EXPECT_GT(pages, 1);
}

} // namespace

// The PDF is written as a project is saved: what it must not replace stays.
TEST_F(PrintFromFrameTest, ExportToPdfRefusesWhatItMustNotReplace)
{
    // Each case puts something at the target path that the export must refuse; make returns
    // whether that worked.
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"a FIFO", [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"a read-only file",
         [](const QString &at) {
             FileBytes::write(at, "old");
             return QFile::setPermissions(at, QFile::ReadOwner);
         }},
        {"a dangling link", [](const QString &at) { return QFile::link(at + QStringLiteral(".none"), at); }},
    };
    for (const auto &c : cases) {
        // The description serves as the file name, with spaces replaced: "a FIFO" becomes a_FIFO.
        const QString file = m_folder.filePath(QString::fromUtf8(c.what).replace(u' ', u'_'));
        ASSERT_TRUE(c.make(file)) << c.what;
        const QFileInfo before(file);
        // Drops the messages of the previous case, so that the count of one below belongs to this
        // export.
        m_prompts.clear();
        exportPdf(QFileInfo(file).fileName());
        ASSERT_EQ(m_prompts.messageTexts().size(), 1) << c.what;
        EXPECT_TRUE(m_prompts.messageTexts().first().startsWith(file)) << c.what;
        const QFileInfo after(file);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
        EXPECT_EQ(after.isFile(), before.isFile()) << c.what;
        // Opening a FIFO for reading can block without a writer, and a dangling link has no
        // content, so contents are compared for the regular file alone.
        if (before.isFile()) {
            EXPECT_EQ(FileBytes::read(file), QByteArray("old")) << c.what;
        }
        // An export that followed the dangling link would have created its target here.
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".none"))) << c.what;
    }
}
