#pragma once

#include <QLabel>

// A text pane of the ribbon status bar; a click on it issues its command.
class StatusPane : public QLabel
{
    Q_OBJECT

public:
    explicit StatusPane(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
