/*
 * Describes the program's own widgets to screen readers and other accessibility clients. install()
 * registers a factory with Qt, which picks an interface by class name and, for plain frames, by
 * object name. Null means that the factory has nothing to offer, and Qt looks further.
 */
#include "pack/PackAccessible.h"

#include "pack/StatusPane.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {
const QString kPressAction = QAccessibleActionInterface::pressAction();

// Presents a clickable pane as a button and any other as static text, with the pane's spoken text
// as its name.
class StatusPaneAccessible : public QAccessibleWidget
{
public:
    explicit StatusPaneAccessible(StatusPane *pane)
        : QAccessibleWidget(pane, pane->isClickable() ? QAccessible::Button : QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return pane()->spokenText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return pane()->isClickable() ? QStringList{kPressAction} : QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // A press is passed on as the pane's own clicked() signal, so it reaches the same
        // receivers as a click. Other actions, and a press on a disabled pane, go to Qt's base
        // class.
        if (action == kPressAction && pane()->isEnabled())
            Q_EMIT pane()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    StatusPane *pane() const { return static_cast<StatusPane *>(widget()); }
};

QAccessibleInterface *packInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("StatusPane"))
        return new StatusPaneAccessible(static_cast<StatusPane *>(widget));
    // Qt's own interface of the area lists its windows only, not the strip
    // of their tabs above them.
    if (className == QLatin1String("QMdiArea"))
        return new QAccessibleWidget(widget, QAccessible::LayeredPane);
    // Qt also asks with the names of base classes, so other widgets derived from QFrame can get
    // this far; unless an object name below matches, they end at null.
    if (className != QLatin1String("QFrame"))
        return nullptr;
    // The ribbon's frames have no class of their own for Qt: their names tell them apart.
    if (widget->objectName() == QLatin1String("RibbonPanel"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (widget->objectName() == QLatin1String("RibbonPanelSeparator"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}
} // namespace

namespace PackAccessible {
void install()
{
    // The static's initializer runs once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(packInterface);
        return true;
    }();
    (void)installed;
}
} // namespace PackAccessible
