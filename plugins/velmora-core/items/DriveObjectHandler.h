#pragma once

#include "model/PluginStrings.h"

#include "pellux/ObjectHandlerFactory.h"

struct DriveContext;

// The object handler kDriveObjectHandler (host/Contract.h): the explorer's delete, paste and
// add-object requests, and drive backups. It registers itself with Pellux's
// object handler factory and takes itself out again when destroyed. Every
// change of the tree is reported through the host's IProjectOperation,
// and the project is marked changed.
//
// Requests (DoProcess(request, target, text, number)); each gives 1 when
// carried out and 0 when refused, with nothing changed:
// - ObjectRequest::kDelete: target is the project item, and text and number name
//   the drive to delete below it (ItemPath, pellux/ObjectHandlerFactory.h:
//   a pointer does not fit the number). Only drives are deleted here.
// - ObjectRequest::kPaste: the object comes from IProjectOperation::PasteFromClipboard
//   and goes onto the item that text and number name in the same way, when
//   that item accepts its type. The copy keeps its name when that is a valid
//   one (pellux/NameHelper.h, ItemNames) and is otherwise given a repaired
//   one; then the first of "name", "name (2)", ... that no sibling has.
// - ObjectRequest::kDump: writes the drive target to the dump file at the path text.
// - anything else is an add request from the add-object list: request is
//   the chosen object "MODEL VERSION", target the project item and text the
//   new drive's name, trimmed. A name that breaks the rule or that a sibling
//   has is refused with a message; an empty one gives the option
//   PluginOpt::kDrivePrefix, made unique among the siblings.
class CDriveObjectHandler : public IObjectHandler
{
public:
    explicit CDriveObjectHandler(DriveContext &context);
    ~CDriveObjectHandler() override;

    CDriveObjectHandler(const CDriveObjectHandler &) = delete;
    CDriveObjectHandler &operator=(const CDriveObjectHandler &) = delete;

    // Below the project item: a new drive of each model and version of the catalogue.
    void GetObjectList(IItem *item, QList<CObjectProperty> &list) override;
    int DoProcess(const QString &request, IItem *target, const QString &text, int number) override;

private:
    int deleteDrive(IItem &target, const QString &path, int number);
    int paste(IItem &target, const QString &path, int number);
    int saveDump(IItem &target, const QString &path);
    int addDrive(const QString &object, IItem &target, const QString &name);
    // Puts a copy of the item below the parent and tells the shell, as one
    // step of the project's history under the text (the item's name as %1).
    void insert(IItem &parent, IItem &item, PluginStringId stepText);

    DriveContext &m_context; // not owned: the factory's
};
