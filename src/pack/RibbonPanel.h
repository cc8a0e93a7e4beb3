#pragma once

#include "pack/RibbonDefinition.h"

#include <QFrame>

#include <vector>

class CCommandManager;
class QAction;
class QGridLayout;
class QToolButton;

// One panel of a ribbon category: large buttons (icon above the text) take a
// column each, small buttons (icon beside the text) stack three to a column;
// the panel's caption sits below. When the bar is too narrow the panel shows
// every button small with its text, and at last as an icon only.
class RibbonPanel : public QFrame
{
public:
    static constexpr int kSmallRows = 3;
    static constexpr int kLargeIcon = 32;
    static constexpr int kSmallIcon = 16;

    // From the widest to the narrowest.
    enum class Size { Large, Small, IconOnly };

    RibbonPanel(const RibbonPanelDef &definition, CCommandManager &commands, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    QList<QToolButton *> buttons() const { return m_buttons; }
    Size size() const { return m_size; }
    void setSize(Size size);

    // Puts one button per action, of the placeholder's size, where the
    // placeholder command's button stands; false when the panel has none or
    // there are no actions.
    bool expandPlaceholder(unsigned placeholderId, const QList<QAction *> &actions);

private:
    // A place in the grid: a button, or the row of buttons a placeholder became.
    struct Cell
    {
        QWidget *widget;
        bool large;        // as the definition asks, at Size::Large
        bool breaksColumn; // a separator stands before it
        QList<QToolButton *> buttons;
    };

    void styleButton(QToolButton &button, bool large) const;
    void placeCells();
    void keepTallestHeight();

    QString m_caption;
    QGridLayout *m_pGrid;
    QList<QToolButton *> m_buttons;
    std::vector<Cell> m_cells;
    Size m_size = Size::Large;
};
