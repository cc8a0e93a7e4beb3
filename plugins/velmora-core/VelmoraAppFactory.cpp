/*
 * Builds the plug-in's parts around one shared context. The parts receive it by reference before
 * the constructor body fills in its pointers, so none of them may use those pointers while being
 * constructed.
 */
#include "VelmoraAppFactory.h"

CVelmoraAppFactory::CVelmoraAppFactory(std::vector<ModelFolder> modelFolders, const QString &stringFolder)
    : m_traffic(m_context),
      m_views(m_context),
      m_creator(m_context),
      m_commands(m_context),
      m_registration(m_context, m_views),
      m_objects(m_context),
      m_ui(m_context, m_views)
{
    m_context.pViews = &m_views;
    m_context.pTraffic = &m_traffic;
    m_catalog.LoadFolders(std::move(modelFolders));
    m_context.pCatalog = &m_catalog;
    m_context.stringFolder = stringFolder;
}

CVelmoraAppFactory::~CVelmoraAppFactory() = default;

QString CVelmoraAppFactory::GetName() const
{
    return QString::fromUtf16(kDriveFactoryName);
}
