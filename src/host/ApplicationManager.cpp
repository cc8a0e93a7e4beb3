#include "host/ApplicationManager.h"

#include "host/AppImpl.h"
#include "host/IAppFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <utility>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcPlugin, "torvane.plugin")

namespace {
// Only the core plug-in's own class may be deleted by the host.
void deleteFactory(IAppFactory *factory)
{
    delete dynamic_cast<CDriveAppFactory *>(factory);
}

// The factory goes before its library, whose code it runs.
void releaseEntry(void *library, IAppFactory *factory)
{
    deleteFactory(factory);
    if (library)
        dlclose(library);
}
} // namespace

CApplicationManager::CApplicationManager() : m_pAppImpl(new CAppImpl) {}

CApplicationManager::~CApplicationManager()
{
    UnloadAll();
    delete m_pAppImpl;
    // Whatever the dropped factories left with the host services is gone now.
    for (const FactoryEntry &entry : m_lstDropped)
        dlclose(entry.first);
}

QString CApplicationManager::CorePluginPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libVelmoraCore.so"));
}

void CApplicationManager::LoadCorePlugin()
{
    LoadPlugin(CorePluginPath());
}

void CApplicationManager::LoadPlugin(const QString &absolutePath)
{
    // A relative name would let dlopen search the library path.
    if (!QFileInfo(absolutePath).isAbsolute()) {
        qCWarning(lcPlugin) << "refusing a plug-in path that is not absolute:" << absolutePath;
        return;
    }
    void *library = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(lcPlugin) << "cannot load" << absolutePath << dlerror();
        return;
    }
    auto getFactory = reinterpret_cast<GetAppFactoryFn>(dlsym(library, kGetAppFactoryExport));
    IAppFactory *factory = getFactory ? getFactory() : nullptr;
    if (!factory) {
        qCWarning(lcPlugin) << absolutePath << "gives no factory";
        dlclose(library);
        return;
    }
    factory->SetAppImpl(m_pAppImpl);
    const QString name = factory->GetName();
    if (!m_mapFactories.try_emplace(name, library, factory).second) {
        // It has had the host services and may have left receivers, images
        // or panes there, whose code lives in its library.
        qCWarning(lcPlugin) << "a factory named" << name << "is registered already";
        m_lstDropped.emplace_back(library, factory);
    }
}

IAppFactory *CApplicationManager::FindFactory(const QString &name) const
{
    const auto it = m_mapFactories.find(name);
    return it == m_mapFactories.end() ? nullptr : it->second.second;
}

IAppFactory *CApplicationManager::GetDriveFactory() const
{
    return FindFactory(QString::fromUtf16(kDriveFactoryName));
}

QList<IUIProvider *> CApplicationManager::GetUIProviders() const
{
    QList<IUIProvider *> providers;
    for (const auto &[name, entry] : m_mapFactories) {
        if (IUIProvider *provider = entry.second->GetUIProvider())
            providers.append(provider);
    }
    return providers;
}

void CApplicationManager::UnloadAll()
{
    for (const auto &[name, entry] : m_mapFactories)
        releaseEntry(entry.first, entry.second);
    m_mapFactories.clear();
    for (FactoryEntry &entry : m_lstDropped)
        deleteFactory(std::exchange(entry.second, nullptr));
}
