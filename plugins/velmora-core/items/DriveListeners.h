#pragma once

#include <QList>

class ICommNotifyClient;
class IItem;

// Who hears of a drive's items (the explorer's tree): of changed values
// from the drive item, of the link's state from the communication object,
// which only takes the registrations the shell makes through it.
class CDriveListeners
{
public:
    // Not owned; a client must outlive the drive.
    void Add(ICommNotifyClient *client);
    // The item's label may have changed.
    void ItemChanged(IItem *item) const;
    void StateChanged(IItem *item) const;

private:
    QList<ICommNotifyClient *> m_clients; // not owned
};
