/*
 * Decides which commands on the whole line the project item takes and hands them to the views of
 * the drive context. HandlesCommand holds the full condition, and both the update of a command's
 * state and its execution ask it, so what is shown disabled is also refused when it arrives.
 */
#include "items/ProjectItem.h"

#include "items/DriveContext.h"
#include "items/IDriveViews.h"
#include "items/ItemTypes.h"
#include "items/LineWork.h"

#include "host/LineCommands.h"

CProjectItem::CProjectItem(DriveContext &context, const QString &name)
    : CItem(ItemTypes::Shared<ItemTypes::kProject>(), name), m_context(context)
{
}

int CProjectItem::CanPaste(const QString &typeKey) const
{
    return typeKey == QStringView(ItemTypes::kDrive) ? 1 : 0;
}

bool CProjectItem::HandlesCommand(unsigned id) const
{
    // Only the project the user edits: its steps go onto the open history.
    const bool edited = m_context.pAppImpl && m_context.pAppImpl->GetProjectItem() == this;
    if (!edited || !m_context.pViews)
        return false;
    switch (id) {
    case LineCommands::kFindDrives:
        return true;
    case LineCommands::kReadAll:
    case LineCommands::kCompareAll:
    case LineCommands::kWriteAll:
        return !LineWork::DrivesOf(*this).empty();
    default:
        return false;
    }
}

bool CProjectItem::OnUpdateCommand(CCmdUI &ui)
{
    // Relies on kReadAll having the lowest and kFindDrives the highest id of the line commands;
    // false leaves a foreign id's state untouched.
    if (ui.m_nID < LineCommands::kReadAll || ui.m_nID > LineCommands::kFindDrives)
        return false;
    ui.Enable(HandlesCommand(ui.m_nID));
    return true;
}

bool CProjectItem::OnCommand(unsigned id)
{
    if (!HandlesCommand(id))
        return false;
    switch (id) {
    case LineCommands::kReadAll:
        m_context.pViews->ReadLine(*this);
        break;
    case LineCommands::kCompareAll:
        m_context.pViews->CompareLine(*this);
        break;
    case LineCommands::kWriteAll:
        m_context.pViews->WriteLine(*this);
        break;
    // Just kFindDrives gets here: HandlesCommand has turned away every id but the four.
    default:
        m_context.pViews->FindDrives(*this);
        break;
    }
    return true;
}
