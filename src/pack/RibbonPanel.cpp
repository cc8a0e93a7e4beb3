#include "pack/RibbonPanel.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pellux/Utils.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RibbonPanel::RibbonPanel(const RibbonPanelDef &definition, CCommandManager &commands, QWidget *parent)
    : QFrame(parent), m_caption(Utils::LoadStringW(definition.text))
{
    setObjectName(QStringLiteral("RibbonPanel"));
    setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    auto *grid = new QGridLayout;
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
        QToolButton *button = makeButton(item.id, item.large, commands);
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

QToolButton *RibbonPanel::makeButton(unsigned id, bool large, CCommandManager &commands)
{
    auto *button = new QToolButton(this);
    button->setDefaultAction(commands.action(id));
    button->setAutoRaise(true);
    const int icon = large ? kLargeIcon : kSmallIcon;
    button->setIconSize(QSize(icon, icon));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (large)
        button->setMinimumWidth(56);
    m_buttons.append(button);
    return button;
}
