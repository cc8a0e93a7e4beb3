#include "project/LinkJournal.h"

#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/StoredHistory.h"

void CLinkJournal::OnEvent(IObserverEvent *event)
{
    const auto *transfer = dynamic_cast<CLinkTransferEvent *>(event);
    const LinkTransfer *data = transfer ? transfer->m_pData : nullptr;
    const IItem *project = m_project.GetProjectItem();
    // A drive of another project (one opened for a comparison) is not this project's history.
    if (!data || !data->drive || !project || data->drive->GetParent() != project)
        return;
    const auto kind = data->direction == LinkTransfer::written ? JournalChange::linkWritten : JournalChange::linkRead;
    m_project.storedHistory().Record(
        {kind, data->drive->GetName(), data->connection, {}, QString::number(data->values)});
}
