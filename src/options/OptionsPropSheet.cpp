/*
 * Runs the options dialog and decides which pages get to apply. A page has one index that is
 * shared by the page list, the stack and the navigation list, and the set of shown pages uses it
 * too. Choosing a row leads to SetActivePage(), which brings the page forward and, once the sheet
 * is visible, marks it as shown. accept() walks the marked pages and closes the dialog only if
 * none refuses.
 */
#include "options/OptionsPropSheet.h"

#include "options/GeneralOptionPage.h"
#include "options/ProjectOptionPage.h"
#include "pack/DialogButtons.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kNavigationWidth = 150;
constexpr int kMinimumHeaderHeight = 60;
} // namespace

COptionsPropSheet::COptionsPropSheet(QWidget *parent, int firstPage)
    : QDialog(parent),
      m_firstPage(firstPage),
      m_pHeader(new QWidget(this)),
      m_pNavigation(new QListWidget(this)),
      m_pPages(new QStackedWidget(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_OPTIONS_CAPTION));
    m_pHeader->setObjectName(QStringLiteral("header"));
    // At least 60 pixels, more for a large font: a font height of 16 gives 48 and so 60, one of 24
    // gives 72.
    m_pHeader->setFixedHeight(std::max(kMinimumHeaderHeight, 3 * fontMetrics().height()));
    m_pNavigation->setObjectName(QStringLiteral("pages"));
    m_pNavigation->setAccessibleName(Utils::LoadStringW(IDS_A11Y_OPTION_PAGES));
    m_pNavigation->setFixedWidth(kNavigationWidth);
    auto *right = new QVBoxLayout;
    right->addWidget(m_pHeader);
    right->addWidget(m_pPages, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_pNavigation);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(DialogButtons::MakeOkCancel(this));
    connect(m_pNavigation, &QListWidget::currentRowChanged, this, &COptionsPropSheet::SetActivePage);
}

void COptionsPropSheet::AddPage(IOptionPage *page)
{
    // A page that is left out must be left out of all three containers, or the indexes of the
    // later pages would no longer agree.
    if (!page || !page->GetWidget())
        return;
    QWidget *widget = page->GetWidget();
    m_pages.append(page);
    m_pPages->addWidget(widget);
    m_pNavigation->addItem(widget->windowTitle());
}

int COptionsPropSheet::GetActiveIndex() const
{
    return m_pPages->currentIndex();
}

void COptionsPropSheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pPages->setCurrentIndex(index);
    // This signals currentRowChanged when the row differs, which calls this method again with the
    // same index; the row is then already current, so the recursion ends there.
    m_pNavigation->setCurrentRow(index);
    if (isVisible())
        markShown(index);
}

void COptionsPropSheet::markShown(int index)
{
    m_shown.insert(index);
}

void COptionsPropSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown.isEmpty()) {
        // With two pages a first page of 5 becomes 1. The inner max keeps the upper bound at 0 for
        // a sheet without pages, since std::clamp needs bounds in order.
        SetActivePage(std::clamp(m_firstPage, 0, std::max(0, GetPageCount() - 1)));
        markShown(GetActiveIndex());
    }
}

void COptionsPropSheet::accept()
{
    // Each page is in front while it applies, so that a refusal's message
    // and focus land on the page it is about.
    for (int index = 0; index < GetPageCount(); ++index) {
        if (!m_shown.contains(index))
            continue;
        SetActivePage(index);
        // Pages before the one that refuses have applied already; they do so again at the next OK.
        if (!m_pages.at(index)->OnApply())
            return;
    }
    QDialog::accept();
}

int RunOptionsSheet(QWidget *parent, const QString &programFolder, const QList<OptionPageFactory> &pluginPages)
{
    COptionsPropSheet sheet(parent);
    sheet.AddPage(new CGeneralOptionPage(programFolder, &sheet));
    sheet.AddPage(new CProjectOptionPage(&sheet));
    // An empty factory yields null, which AddPage() skips. Pages are made with the sheet as
    // parent, so they go when it leaves scope.
    for (const OptionPageFactory &makePage : pluginPages)
        sheet.AddPage(makePage ? makePage(&sheet) : nullptr);
    return sheet.exec() == QDialog::Accepted ? 1 : 0;
}
