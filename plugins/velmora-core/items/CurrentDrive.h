#pragma once

#include <functional>
#include <vector>

class IItem;

// The drive the user works on, as the communication objects learn it from
// the shell (DriveActivated); the plug-in's commands act on it and its
// panes show it.
class CCurrentDrive
{
public:
    IItem *Get() const { return m_pDrive; }
    void Set(IItem *drive);
    // Forgets the drive when it is the current one (closed or deleted).
    void Forget(const IItem *drive);

    // Called after every change; an owner removes its listener before it goes.
    void AddListener(const void *owner, std::function<void()> listener);
    void RemoveListener(const void *owner);

private:
    void changed() const;

    IItem *m_pDrive = nullptr; // not owned: the project tree owns it
    std::vector<std::pair<const void *, std::function<void()>>> m_listeners;
};
