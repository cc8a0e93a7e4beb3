#pragma once

#include "host/IObserverEvent.h"

class CINV_Project;

// Hears the drive link's reads and writes (Events::kLinkTransfer) and hands
// those of the project's drives to its history, for the next save's entry.
class CLinkJournal : public ISubjectEvent
{
public:
    explicit CLinkJournal(CINV_Project &project) : m_project(project) {}

    void OnEvent(IObserverEvent *event) override;

private:
    CINV_Project &m_project;
};
