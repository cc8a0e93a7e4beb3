#pragma once

#include "host/Contract.h"
#include "host/IOptionPage.h"

#include <QList>
#include <QString>

class QDockWidget;
class QMainWindow;

struct TORVANE_CONTRACT PaneEntry
{
    QDockWidget *pPane = nullptr;
    int bAttachAsTab = 0; // nonzero: a tab of the pane docked before it
    QString strName;      // registration name with the host services
};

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
};
