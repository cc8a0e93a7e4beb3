#pragma once

#include "host/IOptionPage.h"
#include "options/OptionsPropSheet.h"
#include "support/PromptFixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <utility>

// An option page that records its apply steps and answers from a flag.
class RecordingPage : public QWidget, public IOptionPage
{
public:
    RecordingPage(const QString &title, QWidget *parent) : QWidget(parent) { setWindowTitle(title); }
    QWidget *GetWidget() override { return this; }
    bool OnApply() override
    {
        ++applied;
        return accepts;
    }

    bool accepts = true;
    int applied = 0;
};

// A sheet over the program's pages, shown (not modal) as the opener runs it,
// with the options empty and every prompt scripted.
class OptionsFixture : public PromptFixture
{
protected:
    void TearDown() override
    {
        m_sheet.reset();
        PromptFixture::TearDown();
    }
    template<typename Page, typename... Args> Page *addPage(Args &&...args)
    {
        if (!m_sheet)
            m_sheet = std::make_unique<COptionsPropSheet>(nullptr);
        auto *page = new Page(std::forward<Args>(args)..., m_sheet.get());
        m_sheet->AddPage(page);
        return page;
    }
    COptionsPropSheet &sheet()
    {
        if (!m_sheet)
            m_sheet = std::make_unique<COptionsPropSheet>(nullptr);
        return *m_sheet;
    }
    // Shows the sheet as the opener runs it, with the focus in it.
    void open()
    {
        sheet().show();
        sheet().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet()));
    }
    // Shows the sheet and presses OK; true when it closed.
    bool pressOk()
    {
        if (!sheet().isVisible())
            open();
        sheet().accept();
        return !sheet().isVisible() && sheet().result() == QDialog::Accepted;
    }

    std::unique_ptr<COptionsPropSheet> m_sheet;
};
