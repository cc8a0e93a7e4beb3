#pragma once

#include <QChar>
#include <QList>
#include <QObject>

class QLabel;
class QToolButton;
class RibbonBar;

// The ribbon by keyboard, as ribbons do it. While Alt is held, and after
// Alt let go alone or F10, every category shows its key tip (F for the
// application menu); its letter, with Alt or without, makes the category
// the active one and shows a key tip on each of its commands, whose letter
// then runs the command. Escape goes back a step, any other key leaves the
// tips. The arrow keys move the focus between the commands of the active
// category.
class RibbonKeyTips : public QObject
{
public:
    enum class Level { None, Categories, Commands };

    explicit RibbonKeyTips(RibbonBar &ribbon);
    ~RibbonKeyTips() override;

    // The letter of each category, in category order (a null character for a
    // hidden one): the first ASCII letter of its name that is still free, or
    // a digit, then a letter left over, where the name has none (as Korean
    // names have none). F belongs to the application menu.
    QList<QChar> categoryKeys() const;
    // The letter of each command of the active category, in the order of
    // RibbonBar::activeButtons(), chosen the same way from the buttons' texts.
    QList<QChar> commandKeys() const;
    bool tipsShown() const { return !m_tips.isEmpty(); }
    Level level() const { return m_level; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ribbonIsActive() const;
    bool onKeyPress(int key, Qt::KeyboardModifiers modifiers);
    bool onTipKey(int key);
    bool onArrowKey(int key);
    void onAltReleased();
    bool activateCategory(QChar letter);
    bool runCommand(QChar letter);
    void openApplicationMenu();
    void showCategoryTips();
    void showCommandTips();
    void hideTips();
    QLabel *makeTip(const QString &text, const QPoint &at);

    RibbonBar &m_ribbon;
    QList<QLabel *> m_tips; // children of the ribbon while shown
    Level m_level = Level::None;
    bool m_bAltAlone = false;
};
