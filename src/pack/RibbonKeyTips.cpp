#include "pack/RibbonKeyTips.h"

#include "pack/RibbonBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {
const QChar kApplicationKey = u'F';

// Keys for names without a free ASCII letter (Korean ones): the digits
// first, then whatever letters are left.
const QString kSpareKeys = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// For each name the first ASCII letter not taken yet, else the first spare
// key not taken; a null character for a name passed over, or when every key
// is taken.
QList<QChar> keysFor(const QStringList &names, QList<QChar> taken)
{
    QList<QChar> keys;
    for (const QString &name : names) {
        QChar key;
        if (!name.isNull()) {
            for (const QChar c : name.toUpper()) {
                if (c.isLetter() && c.unicode() < 128 && !taken.contains(c)) {
                    key = c;
                    break;
                }
            }
            for (qsizetype i = 0; key.isNull() && i < kSpareKeys.size(); ++i) {
                if (!taken.contains(kSpareKeys[i]))
                    key = kSpareKeys[i];
            }
            taken.append(key);
        }
        keys.append(key);
    }
    return keys;
}

// A key event goes on to the parents of a widget that leaves it alone:
// only its first receiver, the focus widget or else the window, counts.
bool isFirstReceiver(const QObject *watched)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? watched == focus : static_cast<const QWidget *>(watched)->isWindow();
}

bool isLetterOrDigit(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}
} // namespace

RibbonKeyTips::RibbonKeyTips(RibbonBar &ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    qApp->installEventFilter(this);
}

RibbonKeyTips::~RibbonKeyTips()
{
    qApp->removeEventFilter(this);
}

QList<QChar> RibbonKeyTips::categoryKeys() const
{
    QStringList names;
    for (int index = 0; index < m_ribbon.categoryCount(); ++index)
        names.append(m_ribbon.isCategoryVisible(index) ? m_ribbon.categoryName(index) : QString());
    return keysFor(names, {kApplicationKey});
}

QList<QChar> RibbonKeyTips::commandKeys() const
{
    QStringList names;
    // A button without text still gets a digit.
    for (const QToolButton *button : m_ribbon.activeButtons())
        names.append(button->text().isNull() ? QStringLiteral("") : button->text());
    return keysFor(names, {});
}

bool RibbonKeyTips::ribbonIsActive() const
{
    return m_ribbon.isVisible() && m_ribbon.window()->isActiveWindow() && !QApplication::activeModalWidget()
           && !QApplication::activePopupWidget();
}

bool RibbonKeyTips::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress)
        hideTips();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType()
        || !isFirstReceiver(watched) || !ribbonIsActive())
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
        showCategoryTips();
        return false;
    }
    m_bAltAlone = false;
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        if (m_level == Level::None)
            showCategoryTips();
        else
            hideTips();
        return true;
    }
    if (m_level != Level::None && (modifiers & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0)
        return onTipKey(key);
    if (modifiers == Qt::AltModifier && isLetterOrDigit(key)) {
        showCategoryTips();
        return onTipKey(key);
    }
    if (modifiers == Qt::NoModifier && onArrowKey(key))
        return true;
    hideTips();
    return false;
}

// A key while the tips show: a letter picks a tip, Escape goes back a step;
// anything else leaves the tips and does what it always does.
bool RibbonKeyTips::onTipKey(int key)
{
    if (key == Qt::Key_Escape) {
        if (m_level == Level::Commands)
            showCategoryTips();
        else
            hideTips();
        return true;
    }
    if (!isLetterOrDigit(key)) {
        hideTips();
        return false;
    }
    const QChar letter(key);
    if (m_level == Level::Commands)
        return runCommand(letter);
    if (letter == kApplicationKey) {
        openApplicationMenu();
        return true;
    }
    return activateCategory(letter);
}

bool RibbonKeyTips::onArrowKey(int key)
{
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!forward && key != Qt::Key_Left && key != Qt::Key_Up)
        return false;
    const QList<QToolButton *> buttons = m_ribbon.activeButtons();
    const qsizetype at = buttons.indexOf(qobject_cast<QToolButton *>(QApplication::focusWidget()));
    if (at < 0 || buttons.size() < 2)
        return false;
    const qsizetype count = buttons.size();
    for (qsizetype step = 1; step < count; ++step) {
        QToolButton *next = buttons[(at + (forward ? step : count - step)) % count];
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return true;
}

void RibbonKeyTips::onAltReleased()
{
    // Alt let go alone keeps the tips up for a letter without Alt.
    if (!m_bAltAlone && m_level == Level::Categories)
        hideTips();
    m_bAltAlone = false;
}

bool RibbonKeyTips::activateCategory(QChar letter)
{
    const qsizetype index = categoryKeys().indexOf(letter);
    if (index < 0)
        return true; // a letter without a tip is swallowed, as the tips still show
    m_ribbon.setActiveCategory(int(index));
    showCommandTips();
    return true;
}

bool RibbonKeyTips::runCommand(QChar letter)
{
    const qsizetype index = commandKeys().indexOf(letter);
    if (index < 0)
        return true;
    QToolButton *button = m_ribbon.activeButtons().at(index);
    hideTips();
    // The focus stays where the user works, as with the command's own key.
    if (button->isEnabled())
        button->click();
    return true;
}

void RibbonKeyTips::openApplicationMenu()
{
    hideTips();
    m_ribbon.applicationButton()->showMenu();
}

void RibbonKeyTips::showCategoryTips()
{
    hideTips();
    m_level = Level::Categories;
    const QToolButton *app = m_ribbon.applicationButton();
    m_tips.append(makeTip(QString(kApplicationKey), app->geometry().bottomLeft()));
    const QList<QChar> keys = categoryKeys();
    for (int index = 0; index < keys.size(); ++index) {
        if (!keys[index].isNull())
            m_tips.append(makeTip(QString(keys[index]), m_ribbon.categoryTabRect(index).bottomLeft()));
    }
}

void RibbonKeyTips::showCommandTips()
{
    hideTips();
    m_level = Level::Commands;
    const QList<QToolButton *> buttons = m_ribbon.activeButtons();
    const QList<QChar> keys = commandKeys();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (!keys[i].isNull() && buttons[i]->isVisible())
            m_tips.append(makeTip(QString(keys[i]), buttons[i]->mapTo(&m_ribbon, buttons[i]->rect().bottomLeft())));
    }
}

void RibbonKeyTips::hideTips()
{
    qDeleteAll(m_tips);
    m_tips.clear();
    m_level = Level::None;
}

QLabel *RibbonKeyTips::makeTip(const QString &text, const QPoint &at)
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
    tip->move(at + QPoint(6, -tip->height() / 2));
    tip->show();
    tip->raise();
    return tip;
}
