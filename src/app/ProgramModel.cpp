/*
 * Builds the project and the tree manipulator over it, then makes them known to each other and to
 * the host services; the destructor takes them out of the services again.
 */
#include "app/ProgramModel.h"

#include "explorer/INV_TreeManipulator.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "project/INV_Project.h"

CProgramModel::CProgramModel(CApplicationManager &plugins)
    : m_services(*plugins.GetAppImpl()),
      m_pProject(std::make_unique<CINV_Project>(
          ProjectLinks::FromFactory(plugins.GetDriveFactory(), plugins.GetUIProviders()))),
      m_pTreeManipulator(std::make_unique<CINV_TreeManipulator>(*m_pProject, m_services))
{
    m_pProject->attach(static_cast<IProjectOperation *>(m_pTreeManipulator.get()));
    m_pProject->attach(static_cast<IAppNotify *>(m_pTreeManipulator.get()));
    m_services.attach(static_cast<IProjectAccess *>(m_pProject.get()));
    m_services.attach(static_cast<IProjectOperation *>(m_pTreeManipulator.get()));
    m_services.SetAppNotify(m_pTreeManipulator.get());
}

CProgramModel::~CProgramModel()
{
    // The services outlive the model, so their pointers are cleared while the project and the
    // manipulator still exist; the members go after this body.
    m_services.SetAppNotify(nullptr);
    m_services.attach(static_cast<IProjectOperation *>(nullptr));
    m_services.attach(static_cast<IProjectAccess *>(nullptr));
}
