#include "frame/UndoHistoryList.h"

#include <QKeyEvent>
#include <QUndoStack>

UndoHistoryList::UndoHistoryList(QUndoStack &stack, const QString &startLabel, QWidget *parent)
    : QListWidget(parent), m_stack(stack), m_startLabel(startLabel)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&m_stack, &QUndoStack::indexChanged, this, &UndoHistoryList::refill);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &UndoHistoryList::refill);
    connect(this, &QListWidget::itemClicked, this, &UndoHistoryList::apply);
    connect(this, &QListWidget::itemActivated, this, &UndoHistoryList::apply);
    refill();
}

int UndoHistoryList::stateRow() const
{
    return m_stack.index();
}

void UndoHistoryList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        apply(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void UndoHistoryList::refill()
{
    const int state = m_stack.index();
    if (count() != m_stack.count() + 1) {
        clear();
        addItem(m_startLabel);
        for (int i = 0; i < m_stack.count(); ++i)
            addItem(m_stack.text(i));
    }
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *entry = item(row);
        if (row > 0)
            entry->setText(m_stack.text(row - 1));
        QFont font = entry->font();
        font.setBold(row == state);
        entry->setFont(font);
    }
    setCurrentRow(state);
}

void UndoHistoryList::apply(const QListWidgetItem *item)
{
    const int step = item ? row(item) : -1;
    if (step >= 0 && step != m_stack.index())
        m_stack.setIndex(step);
}
