/*
 * Checks a window for keyboard and screen reader use, returning lists of offenders that are empty
 * when nothing is wrong. For Tab, it walks the focus chain into a set, then looks up the window's
 * input widgets in that set, directly or through their focus proxies. For names, it descends the
 * accessible tree instead, which also holds elements that are not widgets. The Escape check sends
 * a real key event and therefore changes the dialog it is given.
 */
#include "support/KeyboardReach.h"

#include "pack/SpinButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace {
bool takesInput(const QWidget &widget)
{
    return qobject_cast<const QAbstractButton *>(&widget) || qobject_cast<const QLineEdit *>(&widget)
           || qobject_cast<const QAbstractSpinBox *>(&widget) || qobject_cast<const QComboBox *>(&widget)
           || qobject_cast<const QAbstractItemView *>(&widget) || qobject_cast<const QSlider *>(&widget)
           || qobject_cast<const QTextEdit *>(&widget) || qobject_cast<const QPlainTextEdit *>(&widget)
           || qobject_cast<const QTabBar *>(&widget);
}

// Parts of a composite input widget (a spin box's line edit, a combo box's
// list, an up-down control's arrows, which its field's Up and Down keys
// work) are reached through the widget itself.
bool insideAnotherInput(const QWidget &widget, const QWidget &window)
{
    // The walk stops below the window, so a window that is itself an input widget does not hide
    // its children from the check.
    for (const QWidget *parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget()) {
        if (takesInput(*parent) || qobject_cast<const SpinButton *>(parent))
            return true;
    }
    return false;
}

// What Tab reaches: the widgets of the focus chain that accept tab focus,
// and those that hand their focus to one of them.
QSet<const QWidget *> tabChain(QWidget &window)
{
    QSet<const QWidget *> reached;
    QWidget *widget = &window;
    // The focus chain is a ring. Stepping before testing lets the walk leave the window and end
    // when it comes round to it again.
    do {
        widget = widget->nextInFocusChain();
        // The policy is a bit mask: StrongFocus contains the TabFocus bit and passes, ClickFocus
        // does not.
        if (widget->isVisibleTo(&window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            reached.insert(widget);
    } while (widget != &window);
    return reached;
}

void collectUnnamed(QAccessibleInterface *node, const QString &path, QStringList &unnamed)
{
    // An invisible node ends the descent, so its whole subtree goes unreported.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name).trimmed();
    // An unnamed ancestor shows as "?": a nameless button in a nameless group of window Main is
    // reported in "/Main/?".
    const QString where = path + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("?") : name);
    if (node->state().focusable && name.isEmpty())
        unnamed.append(QStringLiteral("%1 role %2 in %3")
                           .arg(node->object() ? QString::fromLatin1(node->object()->metaObject()->className())
                                               : QStringLiteral("item"))
                           .arg(int(node->role()))
                           .arg(path));
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), where, unnamed);
}

bool reachedThroughProxy(const QWidget &widget, const QSet<const QWidget *> &reached)
{
    // Follows proxies of proxies; the widget's own place in the set is tested by the caller.
    for (const QWidget *proxy = widget.focusProxy(); proxy; proxy = proxy->focusProxy()) {
        if (reached.contains(proxy))
            return true;
    }
    return false;
}
} // namespace

namespace KeyboardReach {
QStringList UnreachableByTab(QWidget &window)
{
    const QSet<const QWidget *> reached = tabChain(window);
    QStringList unreachable;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!takesInput(*widget) || !widget->isVisibleTo(&window) || !widget->isEnabled()
            || insideAnotherInput(*widget, window))
            continue;
        if (!reached.contains(widget) && !reachedThroughProxy(*widget, reached))
            unreachable.append(QStringLiteral("%1 \"%2\"")
                                   .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName()));
    }
    return unreachable;
}

QStringList UnnamedFocusable(QWidget &window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(&window), QString(), unnamed);
    return unnamed;
}

bool EscapeCancels(QDialog &dialog)
{
    QWidget *target = QApplication::focusWidget();
    // Focus may be nowhere or in another window; the key then goes to the dialog itself.
    if (!target || !dialog.isAncestorOf(target))
        target = &dialog;
    QTest::keyClick(target, Qt::Key_Escape);
    // Visibility is tested as well because Rejected is also the result of a dialog that has not
    // finished yet.
    return !dialog.isVisible() && dialog.result() == QDialog::Rejected;
}
} // namespace KeyboardReach
