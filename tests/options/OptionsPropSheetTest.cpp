/*
 * Runs the options sheet with recording pages and with the real ones, checking which pages apply
 * and how the sheet closes. Two tests call RunOptionsSheet, which returns only after its modal
 * sheet closes, so a timer armed beforehand has to find that sheet and end it. The others add
 * pages to the fixture's non-modal sheet, visit some with SetActivePage and press OK. Page 0 is
 * active as soon as the sheet opens, so it counts as shown without a visit.
 */
#include "options/OptionsPropSheet.h"

#include "OptionsTestSupport.h"
#include "framework/AppOptionKeys.h"
#include "options/GeneralOptionPage.h"
#include "options/ProjectOptionPage.h"
#include "resource.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
class OptionsPropSheetTest : public OptionsFixture
{
};

// A sheet without the list widget gives an empty result, so the caller's comparison fails instead
// of the test crashing.
QStringList pageList(const QDialog &sheet)
{
    QStringList titles;
    const auto *list = sheet.findChild<QListWidget *>(QStringLiteral("pages"));
    for (int row = 0; list && row < list->count(); ++row)
        titles.append(list->item(row)->text());
    return titles;
}

TEST_F(OptionsPropSheetTest, RunShowsOurPagesThenThePluginsUnderTheCaptionAndAnEmptyHeader)
{
    QStringList seen;
    QString caption;
    int headerHeight = 0;
    // Starts at -1 because 0 is the expected result: a header that was never read must not pass.
    int headerChildren = -1;
    int navigationWidth = 0;
    QTimer timer;
    timer.setInterval(10);
    // Ticks that come before the sheet is the active modal widget return early and leave the timer
    // running for another try.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *sheet = qobject_cast<COptionsPropSheet *>(QApplication::activeModalWidget());
        if (!sheet)
            return;
        timer.stop();
        seen = pageList(*sheet);
        caption = sheet->windowTitle();
        headerHeight = sheet->GetHeader()->height();
        headerChildren = int(sheet->GetHeader()->children().size());
        navigationWidth = sheet->findChild<QListWidget *>(QStringLiteral("pages"))->width();
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        sheet->reject();
    });
    timer.start();
    const QList<OptionPageFactory> plugins{[](QWidget *parent) {
                                               return new RecordingPage(QStringLiteral("Plug-in A"), parent);
                                           },
                                           [](QWidget *parent) {
                                               return new RecordingPage(QStringLiteral("Plug-in B"), parent);
                                           }};
    EXPECT_EQ(RunOptionsSheet(nullptr, TestEnvironment::binDir(), plugins), 0) << "cancelled";
    EXPECT_EQ(seen, (QStringList{QStringLiteral("General"), QStringLiteral("Project"), QStringLiteral("Plug-in A"),
                                 QStringLiteral("Plug-in B")}));
    EXPECT_EQ(caption, QStringLiteral("Options"));
    EXPECT_GE(headerHeight, 60);
    EXPECT_EQ(headerChildren, 0);
    EXPECT_EQ(navigationWidth, 150);
}

TEST_F(OptionsPropSheetTest, RunGivesOneWhenClosedWithOk)
{
    CAppOptions::GetInstance().Set(Opt::kDirectory, m_folder.path());
    // Queued until the modal loop inside RunOptionsSheet runs. It fires once, with no retry, so
    // the sheet must be the active modal widget by then. The OK button is found by its object
    // name, 1.
    QTimer::singleShot(0, [] {
        if (auto *sheet = qobject_cast<COptionsPropSheet *>(QApplication::activeModalWidget()))
            QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    EXPECT_EQ(RunOptionsSheet(nullptr, TestEnvironment::binDir(), {}), 1);
}

TEST_F(OptionsPropSheetTest, OnlyPagesThatWereShownApplyInPageOrder)
{
    auto *first = addPage<RecordingPage>(QStringLiteral("First"));
    auto *second = addPage<RecordingPage>(QStringLiteral("Second"));
    auto *third = addPage<RecordingPage>(QStringLiteral("Third"));
    open();
    // Jumps from page 0 to page 2, so the middle page is never active and its count stays 0.
    sheet().SetActivePage(2);
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(second->applied, 0) << "never shown";
    EXPECT_EQ(third->applied, 1);
}

TEST_F(OptionsPropSheetTest, ARefusingPageKeepsTheSheetOpenOnItself)
{
    auto *first = addPage<RecordingPage>(QStringLiteral("First"));
    auto *refusing = addPage<RecordingPage>(QStringLiteral("Refusing"));
    auto *last = addPage<RecordingPage>(QStringLiteral("Last"));
    refusing->accepts = false;
    open();
    // Visits both remaining pages, so the last one is later skipped because of the refusal and not
    // because it was never shown.
    sheet().SetActivePage(1);
    sheet().SetActivePage(2);
    EXPECT_FALSE(pressOk());
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_EQ(sheet().GetActiveIndex(), 1);
    EXPECT_EQ(sheet().findChild<QStackedWidget *>()->currentWidget(), refusing);
    // The counter includes refused attempts. Applying stops at the refusal, which gives 1, 1, 0.
    EXPECT_EQ(std::make_tuple(first->applied, refusing->applied, last->applied), std::make_tuple(1, 1, 0));

    refusing->accepts = true;
    EXPECT_TRUE(pressOk());
    // The second OK starts again from the first page, so the counts grow from 1, 1, 0 to 2, 2, 1.
    EXPECT_EQ(std::make_tuple(first->applied, refusing->applied, last->applied), std::make_tuple(2, 2, 1));
}

TEST_F(OptionsPropSheetTest, APageNeverShownWritesNothing)
{
    CAppOptions &options = CAppOptions::GetInstance();
    // A folder the project page would refuse, and values it would rewrite.
    options.Set(Opt::kDirectory, QStringLiteral("relative"));
    options.Set(Opt::kMru, 7);
    addPage<CGeneralOptionPage>(TestEnvironment::binDir());
    addPage<CProjectOptionPage>();
    // The sheet opens on the general page and the project page is never active. Had it applied,
    // its relative folder would have kept the sheet open.
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(options.Get(Opt::kDirectory), QStringLiteral("relative"));
    EXPECT_EQ(options.Get(Opt::kMru), 7u);
    EXPECT_EQ(options.GetOptStr(Opt::kOpenRecent.name, QStringLiteral("absent")), QStringLiteral("absent"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(OptionsPropSheetTest, AProjectPageThatRefusesItsFolderKeepsTheSheetOnItsField)
{
    addPage<CGeneralOptionPage>(TestEnvironment::binDir());
    auto *project = addPage<CProjectOptionPage>();
    open();
    sheet().SetActivePage(1);
    auto *folder = project->findChild<QLineEdit *>(QString::number(IDC_OPTIONS_DIRECTORY));
    folder->setText(QStringLiteral("Project"));
    // Leaves the page before OK, so index 1 below shows that the refusal brought it back.
    sheet().SetActivePage(0);
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(sheet().GetActiveIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), folder);
    EXPECT_EQ(folder->selectedText(), QStringLiteral("Project"));
}
} // namespace
