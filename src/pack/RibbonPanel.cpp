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
    QGridLayout *grid = m_pGrid;
    grid->setSpacing(1);
    outer->addLayout(grid, 1);
    int column = 0;
    int row = 0;
    for (const RibbonItemDef &item : definition.items) {
        // A separator or a large button ends a column of small buttons.
        if (row > 0 && (item.kind == RibbonItemDef::Separator || item.large)) {
            ++column;
            row = 0;
        }
        if (item.kind == RibbonItemDef::Separator)
            continue;
        QToolButton *button = makeButton(commands.action(item.id), item.large, this);
        if (item.large) {
            grid->addWidget(button, 0, column++, kSmallRows, 1, Qt::AlignTop);
            continue;
        }
        grid->addWidget(button, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        if (++row == kSmallRows) {
            ++column;
            row = 0;
        }
    }
    auto *caption = new QLabel(m_caption, this);
    caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setEnabled(false); // drawn in the muted text colour
    outer->addWidget(caption);
}

bool RibbonPanel::expandPlaceholder(unsigned placeholderId, const QList<QAction *> &actions)
{
    const auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [placeholderId](const QToolButton *button) {
        const auto *command = dynamic_cast<const CCommandAction *>(button->defaultAction());
        return command && command->commandId() == placeholderId;
    });
    if (it == m_buttons.end() || actions.isEmpty())
        return false;
    QToolButton *placeholder = *it;
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_pGrid->getItemPosition(m_pGrid->indexOf(placeholder), &row, &column, &rowSpan, &columnSpan);
    const bool large = placeholder->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
    auto *group = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(group);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(m_pGrid->spacing());
    m_buttons.erase(it);
    delete placeholder;
    for (QAction *action : actions)
        buttonRow->addWidget(makeButton(action, large, group));
    m_pGrid->addWidget(group, row, column, rowSpan, columnSpan,
                       large ? Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    return true;
}

QToolButton *RibbonPanel::makeButton(QAction *action, bool large, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    const int icon = large ? kLargeIcon : kSmallIcon;
    button->setIconSize(QSize(icon, icon));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (large)
        button->setMinimumWidth(56);
    m_buttons.append(button);
    return button;
}
