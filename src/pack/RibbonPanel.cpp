/*
 * Builds one ribbon panel from its definition and arranges its buttons anew for each of three
 * sizes. The constructor turns the items into buttons and cells, and placeCells puts the cells
 * into the grid according to m_size. m_buttons is the flat list in panel order and m_cells holds
 * the units of layout, so a change to one must be matched in the other. Code that changes the set
 * of buttons ends with keepTallestHeight, which both places the new buttons and measures the sizes
 * again.
 */
#include "pack/RibbonPanel.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/PackAccessible.h"
#include "pellux/Utils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A large button is at least this wide, so that a row of them reads evenly;
// its text is never cut, since the layout may not make it narrower than its hint.
class RibbonButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override
    {
        QSize hint = QToolButton::sizeHint();
        // Only the large style has its text under the icon, so small buttons keep their own width:
        // a large hint of 40 becomes 56, one of 70 stays 70.
        if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            hint.setWidth(std::max(hint.width(), kLargeMinimumWidth));
        return hint;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static constexpr int kLargeMinimumWidth = 56;
};

QToolButton *makeButton(QAction *action, QWidget *parent)
{
    auto *button = new RibbonButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return button;
}
} // namespace

RibbonPanel::RibbonPanel(const RibbonPanelDef &definition, CCommandManager &commands, QWidget *parent)
    : QFrame(parent), m_caption(Utils::LoadStringW(definition.text)), m_pGrid(new QGridLayout)
{
    setObjectName(QStringLiteral("RibbonPanel"));
    PackAccessible::install();
    setAccessibleName(m_caption);
    setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    m_pGrid->setSpacing(1);
    // The grid has no parent until this call hands it to the outer layout; the stretch of 1 gives
    // it the spare height and keeps the caption at the bottom.
    outer->addLayout(m_pGrid, 1);
    bool afterSeparator = false;
    for (const RibbonItemDef &item : definition.items) {
        if (item.kind == RibbonItemDef::Separator) {
            // A separator makes no widget but marks the next button, so two in a row count as one
            // and a trailing one has no effect.
            afterSeparator = true;
            continue;
        }
        QToolButton *button = makeButton(commands.action(item.id), this);
        m_buttons.append(button);
        m_cells.push_back(Cell{button, item.large, afterSeparator, {button}});
        afterSeparator = false;
    }
    auto *caption = new QLabel(m_caption, this);
    caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setEnabled(false); // drawn in the muted text colour
    outer->addWidget(caption);
    keepTallestHeight();
}

// The panel is as tall at every size, so that the window below the ribbon
// does not move when the ribbon's width changes its panels.
void RibbonPanel::keepTallestHeight()
{
    // placeCells and styleButton read m_size, so it is borrowed for the measuring and put back
    // afterwards.
    const Size shown = m_size;
    int tallest = 0;
    for (Size size : {Size::Large, Size::Small, Size::IconOnly}) {
        m_size = size;
        placeCells();
        tallest = std::max(tallest, minimumSizeHint().height());
    }
    m_size = shown;
    placeCells();
    setMinimumHeight(tallest);
}

void RibbonPanel::setSize(Size size)
{
    if (size == m_size)
        return;
    m_size = size;
    placeCells();
}

// Large cells take a column each; the others stack kSmallRows to a column,
// and a separator or a large cell starts a new column.
void RibbonPanel::placeCells()
{
    for (const Cell &cell : m_cells)
        m_pGrid->removeWidget(cell.widget);
    int column = 0;
    int row = 0;
    for (const Cell &cell : m_cells) {
        const bool large = cell.large && m_size == Size::Large;
        for (QToolButton *button : cell.buttons)
            styleButton(*button, large);
        // An empty column needs no break; without the row test a separator after a full column
        // would leave a gap. At Size::Large, the cells small, small, large, small land in columns
        // 0, 0, 1 and 2.
        if (row > 0 && (cell.breaksColumn || large)) {
            ++column;
            row = 0;
        }
        if (large) {
            m_pGrid->addWidget(cell.widget, 0, column++, kSmallRows, 1, Qt::AlignTop);
            continue;
        }
        m_pGrid->addWidget(cell.widget, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        if (++row == kSmallRows) {
            ++column;
            row = 0;
        }
    }
    // Cached size hints are dropped here, because keepTallestHeight reads minimumSizeHint straight
    // after this call.
    m_pGrid->invalidate();
    layout()->invalidate();
    updateGeometry();
}

bool RibbonPanel::expandPlaceholder(unsigned placeholderId, const QList<QAction *> &actions)
{
    const auto it = std::find_if(m_cells.begin(), m_cells.end(), [placeholderId](const Cell &cell) {
        const auto *command = dynamic_cast<const CCommandAction *>(cell.buttons.front()->defaultAction());
        return cell.buttons.size() == 1 && command && command->commandId() == placeholderId;
    });
    if (it == m_cells.end() || actions.isEmpty())
        return false;
    QToolButton *placeholder = it->buttons.front();
    auto *group = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(group);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(m_pGrid->spacing());
    // The index is taken before the removal so that the new buttons fill the same place: A, P, B
    // with actions X and Y becomes A, X, Y, B.
    qsizetype at = m_buttons.indexOf(placeholder);
    m_buttons.removeAt(at);
    m_pGrid->removeWidget(placeholder);
    delete placeholder;
    QList<QToolButton *> groupButtons;
    for (QAction *action : actions) {
        QToolButton *button = makeButton(action, group);
        m_buttons.insert(at++, button); // in the panel's order
        groupButtons.append(button);
        buttonRow->addWidget(button);
    }
    // The cell keeps its large and breaksColumn flags, so the group follows the placeholder's size
    // and column rules.
    it->widget = group;
    it->buttons = groupButtons;
    keepTallestHeight();
    return true;
}

void RibbonPanel::styleButton(QToolButton &button, bool large) const
{
    const int icon = large ? kLargeIcon : kSmallIcon;
    button.setIconSize(QSize(icon, icon));
    if (large)
        button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else
        button.setToolButtonStyle(m_size == Size::IconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}
