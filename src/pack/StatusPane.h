#pragma once

#include <QLabel>

// A text pane of the ribbon status bar; a click on it, or Space or Enter
// while it has the focus, issues its command. A pane with a command takes
// the focus by Tab.
class StatusPane : public QLabel
{
    Q_OBJECT

public:
    explicit StatusPane(QWidget *parent = nullptr);

    // What the pane shows the value of ("Connection"), for screen readers.
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const { return m_caption; }
    void setClickable(bool clickable);
    bool isClickable() const { return m_bClickable; }
    // "Caption: text", or the one of them that is not empty; the accessible
    // name instead when one is set.
    QString spokenText() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_caption;
    bool m_bClickable = false;
};
