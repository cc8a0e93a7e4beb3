#pragma once

#include "pack/RibbonDefinition.h"

#include <QStatusBar>

#include <vector>

class CCommandManager;
class QHBoxLayout;
class QProgressBar;
class StatusPane;
class ZoomSlider;

// The ribbon status bar: elements with IDs (text panes, progress bars, a zoom
// slider) from the status-bar section of a ribbon definition, in a main group
// on the left and an extended group on the right. Elements are indexed in
// definition order, the main group before the extended one. An element with a
// command ID is enabled while its command is, and a click on a pane (or a
// move of the slider) issues its command. Progress bars are dynamic elements:
// hidden until added.
class RibbonStatusBar : public QStatusBar
{
public:
    explicit RibbonStatusBar(QWidget *parent = nullptr);

    // Replaces the elements; false when the definition has no status bar.
    bool load(const RibbonDefinition &definition, CCommandManager &commands);
    // false with a message when the file is missing, bad, or has no status bar.
    bool loadFromResource(unsigned id, CCommandManager &commands, QString *error = nullptr);

    int elementCount() const { return int(m_elements.size()); }
    // The first element with the ID, or -1.
    int indexOf(unsigned id) const;
    unsigned elementId(int index) const;
    QWidget *elementWidget(int index) const;
    QString elementText(int index) const;
    // An index out of range does nothing.
    void setElementText(int index, const QString &text, bool redraw);

    StatusPane *pane(unsigned id) const;
    QProgressBar *progressBar(unsigned id) const;
    ZoomSlider *slider(unsigned id) const;

    void addDynamicElement(unsigned id);
    void removeDynamicElement(unsigned id);
    bool isDynamicElementShown(unsigned id) const;
    // Width that the shown elements leave unused, in pixels.
    int freeSpace() const;
    // Lays the elements out again and repaints at once.
    void recalcLayout();

protected:
    // Messages go to a pane of their own, never over the elements.
    void paintEvent(QPaintEvent *event) override;

private:
    struct Element
    {
        unsigned id;
        StatusElementDef::Kind kind;
        QWidget *widget;
        QString text; // the text of an element that shows none itself
    };

    void clear();
    QWidget *makeElement(const StatusElementDef &definition, CCommandManager &commands);
    void bindToCommand(QWidget *widget, unsigned id, CCommandManager &commands);

    QWidget *m_pMain;
    QWidget *m_pExtended;
    QHBoxLayout *m_pMainRow;
    QHBoxLayout *m_pExtendedRow;
    std::vector<Element> m_elements;
};
