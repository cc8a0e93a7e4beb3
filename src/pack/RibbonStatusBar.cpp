/*
 * Builds the status bar's widgets from a ribbon definition and finds them again by index or ID.
 * load drops the old elements, has makeElement create each new widget, adds it to the main or
 * extended row and records it in m_elements, where its position is its index. Lookups by ID pass
 * through indexOf and elementWidget, whose range check turns an unknown ID into null. Commands are
 * reached through their actions: a click or slider move triggers the action, and the action's
 * changed signal updates the widget's enabled state.
 */
#include "pack/RibbonStatusBar.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/StatusPane.h"
#include "pack/ZoomSlider.h"
#include "pellux/Utils.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QProgressBar>
#include <QSlider>

namespace {
QHBoxLayout *makeRow(QWidget *holder)
{
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}
} // namespace

// The rows are built on the two holder widgets, so the holders must stay declared before the rows
// in the class: members are initialised in declaration order.
RibbonStatusBar::RibbonStatusBar(QWidget *parent)
    : QStatusBar(parent),
      m_pMain(new QWidget(this)),
      m_pExtended(new QWidget(this)),
      m_pMainRow(makeRow(m_pMain)),
      m_pExtendedRow(makeRow(m_pExtended))
{
    setSizeGripEnabled(false);
    // Permanent widgets stay visible while a message is shown.
    addPermanentWidget(m_pMain, 1);
    // With stretch 0 against the main group's 1, the extended group keeps to its own width and the
    // main group takes the rest.
    addPermanentWidget(m_pExtended, 0);
    // On a narrow screen the panes are cut off at the right instead of
    // making the window wider than the screen.
    m_pMain->setMinimumWidth(1);
}

void RibbonStatusBar::clear()
{
    // Deleting a widget also takes it out of its row and ends its connections to the actions;
    // pointers handed out earlier by pane, slider or elementWidget are dead after this.
    for (const Element &element : m_elements)
        delete element.widget;
    m_elements.clear();
}

bool RibbonStatusBar::load(const RibbonDefinition &definition, CCommandManager &commands)
{
    // Tested before clear, so a definition without a status bar leaves the present elements in
    // place.
    if (!definition.hasStatusBar)
        return false;
    clear();
    for (const StatusElementDef &element : definition.statusBar) {
        QWidget *widget = makeElement(element, commands);
        QHBoxLayout *row = element.extended ? m_pExtendedRow : m_pMainRow;
        row->addWidget(widget, int(element.stretch));
        // A pane holds its text in its widget, so nothing is stored for it here; for the other
        // kinds a string ID of 0 means no text.
        const QString text = element.kind == StatusElementDef::Pane || element.text == 0
                                 ? QString()
                                 : Utils::LoadStringW(element.text);
        m_elements.push_back({element.id, element.kind, widget, text});
    }
    return true;
}

bool RibbonStatusBar::loadFromResource(unsigned id, CCommandManager &commands, QString *error)
{
    RibbonDefinition definition;
    const QString path = RibbonDefinition::path(commands.resourceRoot(), id);
    if (!definition.load(path, error))
        return false;
    if (load(definition, commands))
        return true;
    // load fails only for a definition without a status bar, so this one message fits; the caller
    // may pass no error string.
    if (error)
        *error = path + QStringLiteral(": the definition has no <status-bar>");
    return false;
}

QWidget *RibbonStatusBar::makeElement(const StatusElementDef &definition, CCommandManager &commands)
{
    QWidget *widget = nullptr;
    if (definition.kind == StatusElementDef::Pane) {
        auto *pane = new StatusPane(this);
        if (definition.text != 0)
            pane->setText(Utils::LoadStringW(definition.text));
        if (definition.id != 0)
            pane->setCaption(commands.action(definition.id)->iconText());
        if (definition.command) {
            pane->setClickable(true);
            connect(pane, &StatusPane::clicked, commands.action(definition.id), &QAction::trigger);
        }
        widget = pane;
    } else if (definition.kind == StatusElementDef::Progress) {
        auto *progress = new QProgressBar(this);
        progress->setTextVisible(false);
        progress->hide();
        widget = progress;
    } else {
        auto *slider = new ZoomSlider(int(definition.minimum), int(definition.maximum), int(definition.position), this);
        slider->slider()->setAccessibleName(commands.action(definition.id)->iconText());
        // trigger takes no argument, so the command learns that the slider moved but has to ask it
        // for the position.
        if (definition.command)
            connect(slider, &ZoomSlider::positionChanged, commands.action(definition.id), &QAction::trigger);
        widget = slider;
    }
    if (definition.width != 0)
        widget->setMinimumWidth(int(definition.width));
    if (definition.command)
        bindToCommand(widget, definition.id, commands);
    return widget;
}

void RibbonStatusBar::bindToCommand(QWidget *widget, unsigned id, CCommandManager &commands)
{
    QAction *action = commands.action(id);
    widget->setToolTip(CCommandManager::description(id));
    widget->setEnabled(action->isEnabled());
    // The changed signal reports later changes only, hence the first setEnabled above. The widget
    // is the connection's context, so the lambda is not called once the widget is deleted.
    connect(action, &QAction::changed, widget, [widget, action] { widget->setEnabled(action->isEnabled()); });
}

int RibbonStatusBar::indexOf(unsigned id) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i].id == id)
            return int(i);
    }
    return -1;
}

unsigned RibbonStatusBar::elementId(int index) const
{
    return index >= 0 && index < elementCount() ? m_elements[size_t(index)].id : 0;
}

QWidget *RibbonStatusBar::elementWidget(int index) const
{
    return index >= 0 && index < elementCount() ? m_elements[size_t(index)].widget : nullptr;
}

QString RibbonStatusBar::elementText(int index) const
{
    if (index < 0 || index >= elementCount())
        return {};
    const Element &element = m_elements[size_t(index)];
    // The pane itself is asked, because its text can also be set directly through the pointer that
    // pane returns.
    if (auto *pane = qobject_cast<StatusPane *>(element.widget))
        return pane->text();
    return element.text;
}

void RibbonStatusBar::setElementText(int index, const QString &text, bool redraw)
{
    if (index < 0 || index >= elementCount())
        return;
    Element &element = m_elements[size_t(index)];
    element.text = text;
    if (auto *pane = qobject_cast<StatusPane *>(element.widget)) {
        pane->setText(text);
        // repaint draws at once, without waiting for the event loop; otherwise the pane is redrawn
        // with the next paint event.
        if (redraw)
            pane->repaint();
    }
}

StatusPane *RibbonStatusBar::pane(unsigned id) const
{
    // The cast gives null both for an unknown ID and for an element of another kind.
    return qobject_cast<StatusPane *>(elementWidget(indexOf(id)));
}

QProgressBar *RibbonStatusBar::progressBar(unsigned id) const
{
    return qobject_cast<QProgressBar *>(elementWidget(indexOf(id)));
}

ZoomSlider *RibbonStatusBar::slider(unsigned id) const
{
    return qobject_cast<ZoomSlider *>(elementWidget(indexOf(id)));
}

void RibbonStatusBar::addDynamicElement(unsigned id)
{
    if (QProgressBar *progress = progressBar(id))
        progress->show();
}

void RibbonStatusBar::removeDynamicElement(unsigned id)
{
    if (QProgressBar *progress = progressBar(id))
        progress->hide();
}

bool RibbonStatusBar::isDynamicElementShown(unsigned id) const
{
    const QProgressBar *progress = progressBar(id);
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not shown.
    return progress && !progress->isHidden();
}

int RibbonStatusBar::freeSpace() const
{
    int used = 0;
    for (const Element &element : m_elements) {
        // Each shown element counts with the larger of its two minimum widths plus the spacing of
        // 6: in a bar 800 wide, elements of 100 and 60 leave 800 - 106 - 66 = 628. The result is
        // negative when they need more than the bar has.
        if (!element.widget->isHidden())
            used += qMax(element.widget->minimumWidth(), element.widget->minimumSizeHint().width())
                    + m_pMainRow->spacing();
    }
    return width() - used;
}

void RibbonStatusBar::recalcLayout()
{
    m_pMainRow->activate();
    m_pExtendedRow->activate();
    repaint();
}

void RibbonStatusBar::paintEvent(QPaintEvent *event)
{
    // QStatusBar's own paintEvent would draw the current message, so the call goes past it to
    // QWidget.
    QWidget::paintEvent(event);
}
