/*
 * Checks which entry the selection dialog returns for a given list and initial text. The inputs
 * are set before show(), which fills the list, and the result is read after accept() or reject().
 */
#include "compare/DlgSelectItem.h"
#include "support/QtPrinters.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

struct SelectCase
{
    QStringList items;
    QString initial;
    QString selected;
};

TEST(DlgSelectItemTest, OkGivesThePreselectedOrFirstEntry)
{
    // The initial text is matched without regard to case and the first match wins: "AB" picks "Ab"
    // although "AB3" has the same capitals. No match falls back to the first entry, an empty list
    // to an empty text.
    const SelectCase cases[] = {
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QString(), QStringLiteral("A")},
        {{QStringLiteral("A"), QStringLiteral("Bx"), QStringLiteral("C")}, QStringLiteral("b"), QStringLiteral("Bx")},
        {{QStringLiteral("Ab"), QStringLiteral("aB2"), QStringLiteral("AB3")},
         QStringLiteral("AB"),
         QStringLiteral("Ab")},
        {{QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("z"), QStringLiteral("A")},
        {{}, QStringLiteral("A"), QString()},
    };
    for (const SelectCase &c : cases) {
        CDlgSelectItem dialog;
        dialog.m_lstItems = c.items;
        dialog.m_strInitial = c.initial;
        dialog.show();
        EXPECT_EQ(dialog.GetList()->count(), c.items.size());
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetSelectedText(), c.selected) << qPrintable(c.initial);
    }
}

TEST(DlgSelectItemTest, TheUsersChoiceIsGivenAndCancelGivesNothing)
{
    CDlgSelectItem dialog;
    dialog.m_lstItems = {QStringLiteral("A"), QStringLiteral("B")};
    dialog.show();
    dialog.GetList()->setCurrentRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.GetSelectedText(), QStringLiteral("B"));

    CDlgSelectItem cancelled;
    cancelled.m_lstItems = {QStringLiteral("A")};
    cancelled.show();
    // Row A would be the preselection, but a cancelled dialog must not hand it out.
    cancelled.reject();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.GetSelectedText(), QString());
}

} // namespace
