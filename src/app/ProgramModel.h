#pragma once

#include <memory>

class CAppImpl;
class CApplicationManager;
class CINV_Project;
class CINV_TreeManipulator;

// The running program's model: the one project and the tree manipulator that
// shows it, joined to the host services of the plug-in loader for their life.
// Made before the main frame, so the plug-in finds the tree operation from
// its CreatePanes on.
class CProgramModel
{
public:
    // The plug-in loader must hold the factory "Drive" and outlive this object.
    explicit CProgramModel(CApplicationManager &plugins);
    ~CProgramModel();
    CProgramModel(const CProgramModel &) = delete;
    CProgramModel &operator=(const CProgramModel &) = delete;

    CINV_Project &project() const { return *m_pProject; }
    CINV_TreeManipulator &treeManipulator() const { return *m_pTreeManipulator; }
    CAppImpl &services() const { return m_services; }

private:
    CAppImpl &m_services;
    std::unique_ptr<CINV_Project> m_pProject; // its items are the plug-in's
    std::unique_ptr<CINV_TreeManipulator> m_pTreeManipulator;
};
