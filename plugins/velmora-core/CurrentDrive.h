#pragma once

class IItem;

// The drive the user works on, as the communication objects learn it from
// the shell (DriveActivated); the plug-in's commands act on it.
class CCurrentDrive
{
public:
    IItem *Get() const { return m_pDrive; }
    void Set(IItem *drive) { m_pDrive = drive; }
    // Forgets the drive when it is the current one (closed or deleted).
    void Forget(const IItem *drive)
    {
        if (m_pDrive == drive)
            m_pDrive = nullptr;
    }

private:
    IItem *m_pDrive = nullptr; // not owned: the project tree owns it
};
