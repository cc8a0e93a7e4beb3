/*
 * Keeps the registered clients in the order they came and passes item and state changes on to
 * them, with one direct call per client.
 */
#include "items/DriveListeners.h"

#include "host/ICommNotifyClient.h"

void CDriveListeners::Add(ICommNotifyClient *client)
{
    // Null is dropped, and a client added twice is still told once.
    if (client && !m_clients.contains(client))
        m_clients.append(client);
}

void CDriveListeners::ItemChanged(IItem *item) const
{
    // A copy: a client may register another while it is told.
    const QList<ICommNotifyClient *> clients = m_clients;
    for (ICommNotifyClient *client : clients)
        client->OnItemChanged(item);
}

void CDriveListeners::StateChanged(IItem *item) const
{
    const QList<ICommNotifyClient *> clients = m_clients;
    for (ICommNotifyClient *client : clients)
        client->OnItemStateChanged(item);
}
