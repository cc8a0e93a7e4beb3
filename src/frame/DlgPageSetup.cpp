/*
 * Edits a private copy of a page layout. The constructor has makeForm fill the inputs from that
 * copy, and OnOK builds a new layout from them for the caller to fetch with layout(). Until then
 * the inputs change nothing, so a cancelled dialog still returns the layout it was given.
 */
#include "frame/DlgPageSetup.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Also the order of the list on screen; the first entry is the fallback for a paper that is not
// listed.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter,
                                         QPageSize::Legal};
constexpr double kLargestMargin = 50.0; // mm
} // namespace

CDlgPageSetup::CDlgPageSetup(const QPageLayout &layout, QWidget *parent)
    : CDialogBase(IDD_PAGE_SETUP, parent),
      m_layout(layout),
      m_pPaper(new QComboBox(this)),
      m_pOrientation(new QButtonGroup(this)),
      m_pMargin(new QDoubleSpinBox(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_PAGE_SETUP_CAPTION));
    auto *column = new QVBoxLayout(this);
    column->addWidget(makeForm());
    column->addWidget(makeButtons());
}

QWidget *CDlgPageSetup::makeForm()
{
    auto *form = new QWidget(this);
    auto *rows = new QFormLayout(form);
    for (const QPageSize::PageSizeId paper : kPapers)
        m_pPaper->addItem(QPageSize::name(paper), int(paper));
    // findData gives -1 for a paper outside kPapers, such as B5; the maximum with 0 then selects
    // A4 instead of leaving the box empty.
    m_pPaper->setCurrentIndex(std::max(0, m_pPaper->findData(int(m_layout.pageSize().id()))));
    rows->addRow(Utils::LoadStringW(IDS_PAGE_SETUP_PAPER), m_pPaper);

    auto *orientations = new QWidget(form);
    auto *buttons = new QHBoxLayout(orientations);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (const auto &[text, orientation] : {std::pair{IDS_PAGE_SETUP_PORTRAIT, QPageLayout::Portrait},
                                            std::pair{IDS_PAGE_SETUP_LANDSCAPE, QPageLayout::Landscape}}) {
        auto *button = new QRadioButton(Utils::LoadStringW(text), orientations);
        button->setChecked(m_layout.orientation() == orientation);
        // The enum value serves as button id, so OnOK can convert checkedId() straight back to an
        // orientation.
        m_pOrientation->addButton(button, int(orientation));
        buttons->addWidget(button);
    }
    rows->addRow(Utils::LoadStringW(IDS_PAGE_SETUP_ORIENTATION), orientations);

    // One margin for all four sides: a report needs no more.
    m_pMargin->setRange(0.0, kLargestMargin);
    m_pMargin->setDecimals(1);
    // The left margin stands for all four: a layout with 10 mm left and 20 mm right shows 10. The
    // box also clamps and rounds, so 60 becomes 50.0 and 12.34 becomes 12.3.
    m_pMargin->setValue(m_layout.margins(QPageLayout::Millimeter).left());
    rows->addRow(Utils::LoadStringW(IDS_PAGE_SETUP_MARGINS), m_pMargin);
    return form;
}

QWidget *CDlgPageSetup::makeButtons()
{
    auto *box = new QDialogButtonBox(this);
    box->addButton(Utils::LoadStringW(IDS_PAGE_SETUP_OK), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(Utils::LoadStringW(IDS_PAGE_SETUP_CANCEL), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &CDlgPageSetup::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgPageSetup::reject);
    return box;
}

void CDlgPageSetup::OnOK()
{
    const double margin = m_pMargin->value();
    // Built anew from the inputs, with the margin in millimetres as makeForm showed it. Nothing
    // else of the old layout, such as its minimum margins, is carried over.
    m_layout = QPageLayout(QPageSize(QPageSize::PageSizeId(m_pPaper->currentData().toInt())),
                           QPageLayout::Orientation(m_pOrientation->checkedId()),
                           QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    // The base class runs last, so m_layout already holds the choice when it takes over.
    CDialogBase::OnOK();
}
