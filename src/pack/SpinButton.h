#pragma once

#include <QWidget>

class QToolButton;

// An up-down control beside a value field: two arrow buttons that report
// steps of +1 and -1 and keep no value of their own; the field holds it.
class SpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit SpinButton(QWidget *parent = nullptr);

    void setRange(int lowest, int highest);
    int lowest() const { return m_lowest; }
    int highest() const { return m_highest; }

    QToolButton *upButton() const { return m_pUp; }
    QToolButton *downButton() const { return m_pDown; }
    // The buttons' tool tips, which are their accessible names too.
    void setToolTips(const QString &up, const QString &down);
    // The field whose value the buttons step: its Up and Down keys step as
    // the buttons do, and a click on a button hands the focus to it.
    void setBuddy(QWidget *field);

Q_SIGNALS:
    void stepped(int step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *makeButton(Qt::ArrowType arrow, int step);

    QToolButton *m_pUp;
    QToolButton *m_pDown;
    int m_lowest = 0;
    int m_highest = 100;
    QWidget *m_pBuddy = nullptr;
};
