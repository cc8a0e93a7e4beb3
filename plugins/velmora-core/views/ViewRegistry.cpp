/*
 * Keeps at most one MDI window for a parameter group, keyed by the item's address, and opens the
 * dialogs that items ask for. SetMainWindow() must have run before Open() can succeed. The map
 * holds QPointers: a window that the user closes turns null by itself, and its entry stays until
 * Open() fills it again or ItemGone() erases it.
 */
#include "views/ViewRegistry.h"

#include "items/ParameterGroupItem.h"
#include "model/PluginLog.h"
#include "views/CompareDetailsWindow.h"
#include "views/ConnectionDialog.h"
#include "views/FindDrivesDialog.h"
#include "views/LineCommands.h"
#include "views/ParameterView.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
// Detaches first, so that nothing the view does while it is destroyed reaches the item. The window
// is deleted at once because the item or the library may be gone before the event loop runs again.
void closeNow(QMdiSubWindow *window)
{
    if (auto *view = qobject_cast<CParameterView *>(window->widget()))
        view->Detach();
    delete window;
}
} // namespace

CViewRegistry::CViewRegistry(DriveContext &context) : m_context(context) {}

CViewRegistry::~CViewRegistry()
{
    for (auto &[item, window] : m_views) {
        if (window)
            closeNow(window);
    }
}

void CViewRegistry::SetMainWindow(QMainWindow *frame)
{
    m_pMainWindow = frame;
}

QMdiArea *CViewRegistry::GetMdiArea() const
{
    return m_pMainWindow ? qobject_cast<QMdiArea *>(m_pMainWindow->centralWidget()) : nullptr;
}

bool CViewRegistry::Open(CParameterGroupItem &group)
{
    QMdiArea *area = GetMdiArea();
    if (!area) {
        qCWarning(lcVelmora) << "no document area to open the view of" << group.GetName() << "in";
        return false;
    }
    // A group never opened gets a null entry here, and one whose window was closed has a null
    // pointer already, so one test covers both.
    QPointer<QMdiSubWindow> &window = m_views[&group];
    if (!window) {
        window = area->addSubWindow(new CParameterView(group, m_context));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    area->setActiveSubWindow(window);
    return true;
}

bool CViewRegistry::OpenAt(CParameterGroupItem &group, const QString &code)
{
    if (!Open(group))
        return false;
    // Not null: Open() has just succeeded for this group.
    auto *view = qobject_cast<CParameterView *>(m_views[&group]->widget());
    return view && view->SelectParameter(code);
}

const IItem *CViewRegistry::FindItem(const QWidget *view) const
{
    for (const auto &[item, window] : m_views) {
        if (view && window && window->widget() == view)
            return item;
    }
    return nullptr;
}

void CViewRegistry::ValuesChanged(const IItem *item)
{
    const auto it = m_views.find(item);
    auto *view = it != m_views.end() && it->second ? qobject_cast<CParameterView *>(it->second->widget()) : nullptr;
    if (view)
        view->Refresh();
}

void CViewRegistry::ItemGone(const IItem *item)
{
    const auto it = m_views.find(item);
    if (it == m_views.end())
        return;
    // Copied and erased before the window is deleted, so a lookup made during the deletion no
    // longer finds the item.
    QPointer<QMdiSubWindow> window = it->second;
    m_views.erase(it);
    if (window)
        closeNow(window);
}

void CViewRegistry::ShowCompareDetails(IItem &left, const IItem &right)
{
    CCompareDetailsWindow::Show(left, right, m_context);
}

bool CViewRegistry::EditConnection(CDriveData &drive)
{
    return CConnectionDialog(m_context, drive, QApplication::activeWindow()).exec() == QDialog::Accepted;
}

void CViewRegistry::FindDrives(IItem &project)
{
    CFindDrivesDialog(m_context, project, QApplication::activeWindow()).exec();
}

void CViewRegistry::ReadLine(IItem &project)
{
    CLineCommands(m_context).ReadAll(project);
}

void CViewRegistry::CompareLine(IItem &project)
{
    CLineCommands(m_context).CompareAll(project);
}

void CViewRegistry::WriteLine(IItem &project)
{
    CLineCommands(m_context).WriteAll(project);
}
