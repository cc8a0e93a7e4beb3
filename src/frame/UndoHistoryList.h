#pragma once

#include <QListWidget>

class QUndoStack;

// The steps of the undo history, the state as opened first. Moving through
// the list with the keyboard only moves the focus; a click, Enter or Space
// goes back or forward to the step. The row of the project's state is bold.
class UndoHistoryList : public QListWidget
{
public:
    UndoHistoryList(QUndoStack &stack, const QString &startLabel, QWidget *parent = nullptr);

    // The row of the state the project is in.
    int stateRow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refill();
    void apply(const QListWidgetItem *item);

    QUndoStack &m_stack;
    const QString m_startLabel;
};
