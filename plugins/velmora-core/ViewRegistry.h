#pragma once

#include <QPointer>
#include <QString>

#include <map>

class CParameterGroupItem;
class IItem;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;
struct DriveContext;

// The plug-in's document windows: one per parameter group item, inside the
// MDI area of the main window that the plug-in's panes were made for.
class CViewRegistry
{
public:
    CViewRegistry();
    // Closes the views still open: their code goes away with the library.
    ~CViewRegistry();

    CViewRegistry(const CViewRegistry &) = delete;
    CViewRegistry &operator=(const CViewRegistry &) = delete;

    void SetMainWindow(QMainWindow *frame);
    // The main window's central widget; null before the panes were made.
    QMdiArea *GetMdiArea() const;
    // Opens the group's view or brings the open one forward. False when
    // there is no MDI area to open it in.
    bool Open(CParameterGroupItem &group, DriveContext &context);
    // Opens it as above with the parameter's row selected; false when the
    // view has no row of that code.
    bool OpenAt(CParameterGroupItem &group, DriveContext &context, const QString &code);
    // The item is being deleted: its view closes at once.
    void ItemGone(const IItem *item);
    // The item's values changed elsewhere: an open view shows them again.
    void ValuesChanged(const IItem *item);
    // The item whose view the widget is; null for another widget.
    const IItem *FindItem(const QWidget *view) const;

private:
    QPointer<QMainWindow> m_pMainWindow;
    std::map<const IItem *, QPointer<QMdiSubWindow>> m_views;
};
