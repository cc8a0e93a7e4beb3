#pragma once

#include "framework/PromptService.h"
#include "host/Contract.h"

#include <QByteArrayView>
#include <QColor>
#include <QString>

class CVisualThemeManager;
struct CommissioningRecord;
class IAppNotify;
class IItem;
class IObserverEvent;
class IProjectOperation;
class IUndoHistory;
class ISubjectEvent;
class QDockWidget;
class QImage;

namespace NSShell {
class IShellUI;
}

// The host services: what the plug-in and the shell's own parts use of the shell.
class TORVANE_CONTRACT IAppImpl
{
public:
    virtual ~IAppImpl() = default;
    virtual void SetProjectModified() = 0;
    virtual void SetAppNotify(IAppNotify *receiver) = 0;
    // Null bitmap: an empty image. Replaces an earlier index of the key.
    virtual void AddImage(const QString &typeKey, const QImage *bitmap, QColor mask) = 0;
    virtual bool IsMakerMode() const { return false; }
    virtual bool FixedFalse() const = 0;
    virtual bool FixedTrue(quint32 value) const = 0;
    virtual void ShowPane(const QString &name) = 0;
    virtual QDockWidget *FindPane(const QString &name) const = 0;
    // A name already taken keeps its first receiver; null is accepted.
    virtual void RegisterObserver(const QString &name, ISubjectEvent *receiver) = 0;
    virtual void UnregisterObserver(const QString &name) = 0;
    // Synchronous, to every non-null receiver in ascending name order.
    virtual void Broadcast(IObserverEvent *event) = 0;
    virtual NSShell::IShellUI *GetShellUI() const = 0;
    virtual CVisualThemeManager *GetThemeManager() const = 0;
    // The explorer tree's operations; the shell sets them before it asks the
    // plug-in for its panes, so they are there from CreatePanes on.
    virtual IProjectOperation *GetProjectOperation() const = 0;

    // Every message box and file dialog of the plug-in goes through this service.
    virtual IPromptService &GetPromptService() const = 0;
    // The interface language, chosen once at start-up.
    virtual bool IsKoreanInterface() const = 0;
    // A text of a plug-in's own string tables, the "*.txt" files of
    // "<folder>/en" or "<folder>/ko" in the interface language; the empty text
    // (and a log line) when the table has no such string.
    virtual QString LoadPluginString(const QString &folder, unsigned id) = 0;
    // The main window's project item; null when none is loaded. An item
    // outside it belongs to a project the user does not edit.
    virtual IItem *GetProjectItem() const { return nullptr; }
    // The main window's current drive: the shell keeps the one record of it,
    // which the plug-in asks for. Null when there is none.
    virtual IItem *GetCurrentDrive() const { return nullptr; }
    // The open project's undo history; null where none is kept (a step is
    // then applied directly and cannot be taken back).
    virtual IUndoHistory *GetUndoHistory() const { return nullptr; }
    // Keeps the record of a line's read or write in the open project's
    // history and marks the project changed, so that the next save stores
    // it; false when there is no project or its history cannot take it.
    virtual bool AddCommissioningRecord(const CommissioningRecord &) { return false; }

    enum class FileWrite { written, writtenNotSynced, failed };
    // Writes a file of the plug-in (a drive dump) the way the shell saves a
    // project: a temporary beside path, synced and renamed over it under the
    // lock; what is no regular file, read-only or held by another program is
    // refused and stays as it was. error: the reason when not simply written.
    virtual FileWrite WriteFile(const QString &path, QByteArrayView bytes, QString &error) = 0;
};
