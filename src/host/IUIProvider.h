#pragma once

#include "host/Contract.h"
#include "host/IOptionPage.h"

#include <QList>
#include <QString>

#include <functional>

class IItem;
class QDockWidget;
class QMainWindow;

struct TORVANE_CONTRACT PaneEntry
{
    QDockWidget *pPane = nullptr;
    int bAttachAsTab = 0; // nonzero: a tab of the pane docked before it
    QString strName;      // registration name with the host services
};

namespace ViewProperty {
// A bool property of a view (the widget of an MDI child) that shows only the
// values that differ from their defaults.
inline constexpr char kChangedOnly[] = "changedOnly";
} // namespace ViewProperty

class TORVANE_CONTRACT IUIProvider
{
public:
    virtual ~IUIProvider() = default;
    // Reserved; the host never calls it.
    virtual void Reserved() = 0;
    // Creates the plug-in's panes with the frame as parent, in docking order.
    // Ownership passes to the host services.
    virtual void CreatePanes(QMainWindow *frame, QList<PaneEntry> &panes) = 0;
    virtual void AppendOptionPages(QList<OptionPageFactory> &pages) = 0;
    // The item that a document window of the plug-in shows (the widget of an
    // MDI child); null for any other widget.
    virtual const IItem *GetViewItem(const QWidget *view) const = 0;
};
