/*
 * Lets the keyboard reach the ribbon through an event filter on the whole application. Pressing
 * Alt shows a label at the application button and at each visible tab that has a key; Alt with a
 * key then opens the menu or a category, and releasing Alt with no other key pressed opens the
 * menu. Labels and key lookup both use categoryKeys(), so they agree.
 */
#include "pack/RibbonKeyTips.h"

#include "pack/RibbonBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
const QChar kApplicationKey = u'F';
} // namespace

RibbonKeyTips::RibbonKeyTips(RibbonBar &ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    qApp->installEventFilter(this);
}

RibbonKeyTips::~RibbonKeyTips()
{
    qApp->removeEventFilter(this);
}

// Gives one entry per category, so a position is also a category index; hidden ones get a null
// key. The first free ASCII letter of the name wins: "Home" takes H, then "Help" takes E. Names
// without one get the digits 1 to 9, and after that none.
QList<QChar> RibbonKeyTips::categoryKeys() const
{
    QList<QChar> keys;
    QList<QChar> taken = {kApplicationKey};
    int digit = 1;
    for (int index = 0; index < m_ribbon.categoryCount(); ++index) {
        QChar key;
        if (m_ribbon.isCategoryVisible(index)) {
            for (const QChar c : m_ribbon.categoryName(index).toUpper()) {
                if (c.isLetter() && c.unicode() < 128 && !taken.contains(c)) {
                    key = c;
                    break;
                }
            }
            if (key.isNull() && digit <= 9)
                key = QChar(u'0' + digit++);
            taken.append(key);
        }
        keys.append(key);
    }
    return keys;
}

bool RibbonKeyTips::ribbonIsActive() const
{
    return m_ribbon.isVisible() && m_ribbon.window()->isActiveWindow() && !QApplication::activeModalWidget()
           && !QApplication::activePopupWidget();
}

// Returning true keeps the key from the widget. Only widgets are looked at, since Qt also sends
// key events to the window object.
bool RibbonKeyTips::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() || !ribbonIsActive())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress)
        return onKeyPress(key->key(), key->modifiers());
    if (key->key() == Qt::Key_Alt)
        onAltReleased();
    return QObject::eventFilter(watched, event);
}

bool RibbonKeyTips::onKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Alt) {
        m_bAltAlone = true;
        showTips();
        return false;
    }
    m_bAltAlone = false;
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        hideTips();
        m_ribbon.applicationButton()->showMenu();
        return true;
    }
    // Only Alt by itself counts, so Ctrl+Alt combinations pass through. Key codes from 0 to Z
    // equal their characters, which allows the conversion below.
    if (modifiers != Qt::AltModifier || key < Qt::Key_0 || key > Qt::Key_Z) {
        hideTips();
        return false;
    }
    hideTips();
    const QChar letter(key);
    if (letter == kApplicationKey) {
        m_ribbon.applicationButton()->showMenu();
        return true;
    }
    return activateCategory(letter);
}

void RibbonKeyTips::onAltReleased()
{
    hideTips();
    if (!m_bAltAlone)
        return;
    // Cleared before showMenu(), which returns only once the menu has closed.
    m_bAltAlone = false;
    m_ribbon.applicationButton()->showMenu();
}

bool RibbonKeyTips::activateCategory(QChar letter)
{
    const qsizetype index = categoryKeys().indexOf(letter);
    if (index < 0)
        return false;
    m_ribbon.setActiveCategory(int(index));
    return true;
}

void RibbonKeyTips::showTips()
{
    // A key press that no widget accepts goes on to the parent widgets and meets the filter again;
    // old labels must go first, or they would pile up.
    hideTips();
    const QToolButton *app = m_ribbon.applicationButton();
    m_tips.append(makeTip(QString(kApplicationKey), app->geometry().bottomLeft()));
    const QList<QChar> keys = categoryKeys();
    for (int index = 0; index < keys.size(); ++index) {
        if (!keys[index].isNull())
            m_tips.append(makeTip(QString(keys[index]), m_ribbon.categoryTabRect(index).bottomLeft()));
    }
}

void RibbonKeyTips::hideTips()
{
    qDeleteAll(m_tips);
    m_tips.clear();
}

QLabel *RibbonKeyTips::makeTip(const QString &text, const QPoint &below)
{
    auto *tip = new QLabel(text, &m_ribbon);
    tip->setObjectName(QStringLiteral("RibbonKeyTip"));
    // The tool tip colours of the palette, which every theme keeps readable.
    tip->setAutoFillBackground(true);
    tip->setBackgroundRole(QPalette::ToolTipBase);
    tip->setForegroundRole(QPalette::ToolTipText);
    tip->setFrameShape(QFrame::Box);
    tip->setMargin(1);
    tip->adjustSize();
    // Needs the size from adjustSize(). A label 16 high at a corner (10, 20) goes to (16, 12),
    // across the lower edge.
    tip->move(below + QPoint(6, -tip->height() / 2));
    tip->show();
    tip->raise();
    return tip;
}
