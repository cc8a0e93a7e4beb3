/*
 * Drives the zoom dialog with key presses, clicks and focus changes, then checks the field's text,
 * the checked preset and the zoom that comes back. The fixture's dialog is shown without a modal
 * loop, and a scripted prompt service takes the messages, so a refusal is read from
 * messageTexts(). The opener's zoom goes in through m_nZoom before the dialog is shown, and the
 * result is read from the same member. The modal test instead types from a timer, because DoModal
 * does not return until the dialog closes.
 */
#include "frame/ZoomDialog.h"

#include "framework/ScriptedPromptService.h"
#include "pack/SpinButton.h"
#include "resource.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
const QString kInvalid = QStringLiteral("Invalid value has been...");
const QString kRange = QStringLiteral("Zoom Range: 10% ~ 200%");

// The controls carry their resource id in decimal as object name, which lets findChild reach them:
// an id of 1001 is looked up as "1001".
QString name(int id)
{
    return QString::number(id);
}

class ZoomDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { Prompt::install(&m_prompts); }
    // The installed service is a member of the fixture, so it must be taken out before the fixture
    // is destroyed.
    void TearDown() override { Prompt::install(nullptr); }

    // Shows the dialog as the opener would set it up, with the focus in it.
    void open(int zoom)
    {
        m_dialog.m_nZoom = zoom;
        m_dialog.show();
        m_dialog.activateWindow();
        // Focus checks need an active window, since hasFocus() is false without one. A failure
        // here ends open() alone; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    QLineEdit *field() { return m_dialog.findChild<QLineEdit *>(name(IDC_ZOOM_VALUE)); }
    SpinButton *spin() { return m_dialog.findChild<SpinButton *>(name(IDC_ZOOM_SPIN)); }
    QRadioButton *radio(int id) { return m_dialog.findChild<QRadioButton *>(name(id)); }
    QPushButton *okButton()
    {
        auto *box = m_dialog.findChild<QDialogButtonBox *>();
        // Relies on OK being the first button of the box; ShowsItsTextsAndTheSpinRange checks its
        // text.
        return qobject_cast<QPushButton *>(box->buttons().value(0));
    }
    // Gives the checked button's place in the order 200, 100, 75, 50, which is also how m_nPreset
    // counts, or -1 when none is checked. 75% is thus 2.
    int checkedPreset()
    {
        const int ids[] = {IDC_ZOOM_PRESET_200, IDC_ZOOM_PRESET_100, IDC_ZOOM_PRESET_75, IDC_ZOOM_PRESET_50};
        for (int i = 0; i < 4; ++i) {
            if (radio(ids[i])->isChecked())
                return i;
        }
        return -1;
    }
    // Sends single keys so that the field's own filter applies, which setText would pass by. The
    // field is cleared first, so an empty text leaves it empty.
    void type(const QString &text)
    {
        field()->setFocus();
        field()->clear();
        QTest::keyClicks(field(), text);
    }

    CScriptedPromptService m_prompts;
    CZoomDialog m_dialog;
};

TEST_F(ZoomDialogTest, StartsFromTheOpenersZoom)
{
    struct Case
    {
        int zoom;
        const char16_t *shown;
        int preset;
    };
    const Case cases[] = {{75, u"75%", 2}, {80, u"80%", -1}, {200, u"200%", 0}, {50, u"50%", 3}};
    for (const Case &c : cases) {
        // Each case needs a dialog that has not been shown yet, so the fixture's own is not used.
        CZoomDialog dialog;
        dialog.m_nZoom = c.zoom;
        dialog.show();
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(dialog.findChild<QLineEdit *>(name(IDC_ZOOM_VALUE))->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(dialog.m_nPreset, c.preset);
        const QAbstractButton *checked = nullptr;
        for (QRadioButton *r : dialog.findChildren<QRadioButton *>()) {
            if (r->isChecked())
                checked = r;
        }
        // A preset's label equals the field's text, "75%" for example, so one expected string
        // serves both. 80 is no preset and leaves all buttons unchecked.
        if (c.preset < 0)
            EXPECT_EQ(checked, nullptr);
        else
            EXPECT_EQ(checked ? checked->text() : QString(), QString::fromUtf16(c.shown));
    }
}

TEST_F(ZoomDialogTest, ShowsItsTextsAndTheSpinRange)
{
    open(100);
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Zoom"));
    EXPECT_EQ(m_dialog.GetTemplateId(), unsigned(IDD_ZOOM));
    EXPECT_EQ(spin()->lowest(), 10);
    EXPECT_EQ(spin()->highest(), 200);
    EXPECT_EQ(okButton()->text(), QStringLiteral("OK"));
    // The range beside the field, before any entry.
    const auto *range = m_dialog.findChild<QLabel *>(QStringLiteral("zoomRange"));
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->isVisible());
    EXPECT_EQ(range->text(), QStringLiteral("10% to 200%"));
}

TEST_F(ZoomDialogTest, TheArrowsAreNamedAndAClickHandsTheFocusToTheFieldWithoutSharingIt)
{
    open(100);
    // Takes the focus off the field first, so that the click below has to bring it there.
    okButton()->setFocus();
    for (QToolButton *arrow : {spin()->upButton(), spin()->downButton()}) {
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(arrow);
        EXPECT_EQ(spoken->text(QAccessible::Name), arrow->toolTip());
        // Two empty strings would pass the comparison above, so the tooltip must also hold text.
        EXPECT_FALSE(arrow->toolTip().isEmpty());
        EXPECT_FALSE(spoken->state().focused);
    }
    QTest::mouseClick(spin()->upButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), field());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(spin()->upButton())->state().focused)
        << "the field alone has the focus";
}

// The field takes digits and one percent sign after them; other keys do
// nothing, so the typed texts below reach the checks without them.
// How the user ends the input: Return in the field, leaving the field with
// Tab and then Return, or a mouse click on OK (which takes the focus first).
enum class Finish { EnterInField, TabThenEnter, ClickOk };

struct OkCase
{
    const char *label;
    const char16_t *typed;
    Finish finish;
    const QString *message; // null: accepted
    int zoom;               // after OK; not looked at when refused
    const char16_t *field;  // the field's text at the end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of OkCase.
// Failures then show the label in place of the struct's bytes.
void PrintTo(const OkCase &c, std::ostream *os)
{
    *os << c.label;
}

class ZoomOkTest : public ZoomDialogTest, public ::testing::WithParamInterface<OkCase>
{
};

TEST_P(ZoomOkTest, ChecksTheValueAtOk)
{
    const OkCase &c = GetParam();
    open(100);
    type(QString::fromUtf16(c.typed));
    switch (c.finish) {
    case Finish::EnterInField:
        // The field still has the focus here, so its text is judged as typed: 007 is refused as
        // invalid. After Tab the same entry has become 7% and is refused for its range instead.
        QTest::keyClick(field(), Qt::Key_Return);
        break;
    case Finish::TabThenEnter:
        QTest::keyClick(field(), Qt::Key_Tab);
        // Return must go to another control; if the field kept the focus, this case would only
        // repeat EnterInField.
        ASSERT_FALSE(field()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Finish::ClickOk:
        QTest::mouseClick(okButton(), Qt::LeftButton);
        break;
    }
    if (c.message) {
        // Comparing the whole list also catches a second message for the same entry, such as one
        // on leaving the field and another at OK.
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{*c.message});
        EXPECT_TRUE(m_dialog.isVisible());
        EXPECT_NE(m_dialog.result(), QDialog::Accepted);
        // A refusal puts the user back in the field, even when Tab had moved the focus away.
        EXPECT_TRUE(field()->hasFocus());
    } else {
        EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
        EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_dialog.m_nZoom, c.zoom);
    }
    EXPECT_EQ(field()->text(), QString::fromUtf16(c.field));
}

// The labels become test names, so they must be unique and hold only letters, digits or
// underscores. The key filter shapes several results: -5 arrives as 5 and 99999999999 as 999, both
// out of range, while abc leaves the field empty and counts as invalid. 9 and 201% lie just
// outside the limits of 10 and 200.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ZoomOkTest,
    ::testing::Values(OkCase{"TrailingPercentSigns", u"150%%%", Finish::EnterInField, nullptr, 150, u"150%"},
                      OkCase{"Blanks", u"  120%  ", Finish::EnterInField, nullptr, 120, u"120%"},
                      OkCase{"Lowest", u"10", Finish::EnterInField, nullptr, 10, u"10"},
                      OkCase{"Highest", u"200%", Finish::EnterInField, nullptr, 200, u"200%"},
                      OkCase{"LeadingZerosInField", u"007", Finish::EnterInField, &kInvalid, 0, u"007"},
                      OkCase{"LeadingZerosLeftField", u"007", Finish::TabThenEnter, &kRange, 7, u"7%"},
                      OkCase{"BlankBeforePercentInField", u"100 %", Finish::EnterInField, nullptr, 100, u"100%"},
                      OkCase{"BlankBeforePercentClickOk", u"100 %", Finish::ClickOk, nullptr, 100, u"100%"},
                      OkCase{"PlusSign", u"+150", Finish::EnterInField, nullptr, 150, u"150"},
                      OkCase{"Empty", u"", Finish::EnterInField, &kInvalid, 0, u""},
                      OkCase{"Letters", u"abc", Finish::EnterInField, &kInvalid, 0, u""},
                      OkCase{"TooLongANumber", u"99999999999", Finish::EnterInField, &kRange, 0, u"999"},
                      OkCase{"BelowLowest", u"9", Finish::EnterInField, &kRange, 0, u"9"},
                      OkCase{"AboveHighest", u"201%", Finish::EnterInField, &kRange, 0, u"201%"},
                      OkCase{"Negative", u"-5", Finish::EnterInField, &kRange, 0, u"5"}),
    [](const ::testing::TestParamInfo<OkCase> &info) { return std::string(info.param.label); });

TEST_F(ZoomDialogTest, SpinStepsFromTheFieldAndStaysInRange)
{
    struct Case
    {
        const char16_t *field;
        bool up;
        const char16_t *shown;
        int preset;
    };
    // A step is one percent, held between 10 and 200: 99 goes up to 100, and 200% stays.
    // 2147483647 is the largest 32-bit int, so adding one before limiting it would overflow; the
    // result must be 200. Text without a number gives the lowest value, 10. Landing on a preset
    // checks its button.
    const Case cases[] = {
        {u"200%", true, u"200%", 0},  {u"10%", false, u"10%", -1}, {u"abc", true, u"10%", -1},
        {u"99", true, u"100%", 1},    {u"76%%", false, u"75%", 2}, {u"2147483647", true, u"200%", 0},
        {u" 51 %", false, u"50%", 3},
    };
    open(100);
    // The arrow keys in the field step as the buttons do.
    for (const bool byKey : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + (byKey ? " by key" : " by button"));
            // Unlike typed keys, setText gets past the filter, so texts such as "abc" and "76%%"
            // reach the stepping code.
            field()->setText(QString::fromUtf16(c.field));
            if (byKey)
                QTest::keyClick(field(), c.up ? Qt::Key_Up : Qt::Key_Down);
            else
                QTest::mouseClick(c.up ? spin()->upButton() : spin()->downButton(), Qt::LeftButton);
            EXPECT_EQ(field()->text(), QString::fromUtf16(c.shown));
            EXPECT_EQ(m_dialog.m_nPreset, c.preset);
            EXPECT_EQ(checkedPreset(), c.preset);
        }
    }
}

TEST_F(ZoomDialogTest, LeavingTheFieldReadsItWithoutLimits)
{
    open(100);
    // The filter lets only 80 through; leaving the field then adds the percent sign.
    type(QStringLiteral("80 percent"));
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(field()->text(), QStringLiteral("80%"));
    EXPECT_EQ(m_dialog.m_nZoom, 80);
    EXPECT_EQ(checkedPreset(), -1);
    // 500 lies beyond the highest zoom, yet leaving the field keeps it. The range is judged at OK,
    // not here.
    type(QStringLiteral("500"));
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(field()->text(), QStringLiteral("500%"));
    type(QStringLiteral("75"));
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_EQ(checkedPreset(), 2);
}

TEST_F(ZoomDialogTest, PresetThenOkReturnsThePresetsZoom)
{
    // 80 matches no preset, so the click below has to change both the checked button and the text.
    open(80);
    QRadioButton *preset = radio(IDC_ZOOM_PRESET_75);
    // On the button's indicator: the middle of a wide row may lie past its label.
    QTest::mouseClick(preset, Qt::LeftButton, {}, QPoint(6, preset->height() / 2));
    EXPECT_EQ(field()->text(), QStringLiteral("75%"));
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.m_nZoom, 75);
    EXPECT_EQ(m_dialog.m_nPreset, 2);
}

TEST_F(ZoomDialogTest, CancelLeavesWithoutChecking)
{
    open(100);
    // The letters are dropped and leave an empty field, which OK would refuse. No message after
    // Escape therefore shows that the check was skipped.
    type(QStringLiteral("abc"));
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
}

// Runs the dialog modally, as the status bar does, and types into it from the
// event loop: first a refused value, then a good one.
TEST_F(ZoomDialogTest, ModalRunReturnsTheTypedZoom)
{
    CZoomDialog dialog;
    dialog.m_nZoom = 80;
    // 007 is refused and the dialog stays open, so the next tick can type 120%, which ends the
    // run.
    QStringList steps{QStringLiteral("007"), QStringLiteral("120%")};
    // Declared after the dialog and the steps, so it is destroyed before the objects its lambda
    // refers to.
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A tick that finds another modal window, or none, uses up no step.
        if (modal != &dialog || steps.isEmpty())
            return;
        auto *edit = dialog.findChild<QLineEdit *>(name(IDC_ZOOM_VALUE));
        edit->setFocus();
        edit->clear();
        // The step leaves the list before Return is sent, so a tick during the handling of Return
        // cannot type it again.
        QTest::keyClicks(edit, steps.takeFirst());
        QTest::keyClick(edit, Qt::Key_Return);
    });
    driver.start();
    // With the dialog as context object, the pending call is dropped once the dialog is destroyed.
    QTimer::singleShot(5000, &dialog, &QDialog::reject); // never hang the run
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nZoom, 120);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kInvalid});
}
} // namespace
