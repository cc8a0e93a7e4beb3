#pragma once

#include "items/IDriveViews.h"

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
// MDI area of the main window that the plug-in's panes were made for; and
// the dialogs the items ask for.
class CViewRegistry final : public IDriveViews
{
public:
    explicit CViewRegistry(DriveContext &context);
    // Closes the views still open: their code goes away with the library.
    ~CViewRegistry() override;

    CViewRegistry(const CViewRegistry &) = delete;
    CViewRegistry &operator=(const CViewRegistry &) = delete;

    void SetMainWindow(QMainWindow *frame);
    // The main window's central widget; null before the panes were made.
    QMdiArea *GetMdiArea() const;
    // Opens the group's view or brings the open one forward. False when
    // there is no MDI area to open it in.
    bool Open(CParameterGroupItem &group);
    // Opens it as above with the parameter's row selected; false when the
    // view has no row of that code.
    bool OpenAt(CParameterGroupItem &group, const QString &code);
    void ItemGone(const IItem *item) override;
    void ValuesChanged(const IItem *item) override;
    void ShowCompareDetails(IItem &left, const IItem &right) override;
    bool EditConnection(CDriveData &drive) override;
    void FindDrives(IItem &project) override;
    void ReadLine(IItem &project) override;
    void CompareLine(IItem &project) override;
    void WriteLine(IItem &project) override;
    // The item whose view the widget is; null for another widget.
    const IItem *FindItem(const QWidget *view) const;

private:
    DriveContext &m_context; // not owned: the factory's
    QPointer<QMainWindow> m_pMainWindow;
    std::map<const IItem *, QPointer<QMdiSubWindow>> m_views;
};
