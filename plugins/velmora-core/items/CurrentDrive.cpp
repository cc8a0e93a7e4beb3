/*
 * Keeps the pointer to the current drive and calls the listeners, in the order they were added,
 * only when Set really changes it.
 */
#include "items/CurrentDrive.h"

#include <algorithm>

void CCurrentDrive::Set(IItem *drive)
{
    if (m_pDrive == drive)
        return;
    m_pDrive = drive;
    changed();
}

void CCurrentDrive::Forget(const IItem *drive)
{
    if (m_pDrive == drive)
        Set(nullptr);
}

void CCurrentDrive::AddListener(const void *owner, std::function<void()> listener)
{
    m_listeners.emplace_back(owner, std::move(listener));
}

void CCurrentDrive::RemoveListener(const void *owner)
{
    std::erase_if(m_listeners, [owner](const auto &entry) { return entry.first == owner; });
}

void CCurrentDrive::changed() const
{
    // A listener must not add or remove listeners here: the loop runs over the live vector.
    for (const auto &[owner, listener] : m_listeners)
        listener();
}
