#pragma once

#include <QChar>
#include <QList>
#include <QObject>

class QLabel;
class RibbonBar;

// The ribbon by keyboard: F10, or Alt pressed and let go alone, opens the
// application menu; while Alt is held every category shows its key tip,
// and Alt with that letter makes the category the active one.
class RibbonKeyTips : public QObject
{
public:
    explicit RibbonKeyTips(RibbonBar &ribbon);
    ~RibbonKeyTips() override;

    // The letter of each category, in category order (a null character for a
    // hidden one): the first ASCII letter of its name that is still free, or
    // a digit where the name has none. F belongs to the application menu.
    QList<QChar> categoryKeys() const;
    bool tipsShown() const { return !m_tips.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ribbonIsActive() const;
    bool onKeyPress(int key, Qt::KeyboardModifiers modifiers);
    void onAltReleased();
    bool activateCategory(QChar letter);
    void showTips();
    void hideTips();
    QLabel *makeTip(const QString &text, const QPoint &below);

    RibbonBar &m_ribbon;
    QList<QLabel *> m_tips; // children of the ribbon while shown
    bool m_bAltAlone = false;
};
