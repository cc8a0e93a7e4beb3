#pragma once

class IItem;

// The open project's item as the host services see it; the project
// implements it, so the host does not depend on the project.
class IProjectAccess
{
public:
    virtual ~IProjectAccess() = default;
    // Null while no project is open.
    virtual IItem *GetProjectItem() const = 0;
};
