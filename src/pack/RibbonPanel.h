#pragma once

#include "pack/RibbonDefinition.h"

#include <QFrame>

class CCommandManager;
class QAction;
class QGridLayout;
class QToolButton;

// One panel of a ribbon category: large buttons (icon above the text) take a
// column each, small buttons (icon beside the text) stack three to a column;
// the panel's caption sits below.
class RibbonPanel : public QFrame
{
public:
    static constexpr int kSmallRows = 3;
    static constexpr int kLargeIcon = 32;
    static constexpr int kSmallIcon = 16;

    RibbonPanel(const RibbonPanelDef &definition, CCommandManager &commands, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    QList<QToolButton *> buttons() const { return m_buttons; }

    // Puts one button per action, of the placeholder's size, where the
    // placeholder command's button stands; false when the panel has none or
    // there are no actions.
    bool expandPlaceholder(unsigned placeholderId, const QList<QAction *> &actions);

private:
    QToolButton *makeButton(QAction *action, bool large, QWidget *parent);

    QString m_caption;
    QGridLayout *m_pGrid;
    QList<QToolButton *> m_buttons;
};
