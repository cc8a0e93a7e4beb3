#include "host/ApplicationManager.h"

#include "host/AppImpl.h"
#include "host/IAppFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcPlugin, "torvane.plugin")

namespace {
// Only the core plug-in's own class may be deleted by the host.
void deleteFactory(IAppFactory *factory)
{
    delete dynamic_cast<CDriveAppFactory *>(factory);
}

// QLibrary objects of one file share its handle, and the first unload()
// releases it for all of them. So each file has one object here, unloaded
// when the last manager that loaded it lets it go.
struct LoadedLibrary
{
    std::unique_ptr<QLibrary> library;
    int users = 0;
};

std::map<QString, LoadedLibrary> &loadedLibraries()
{
    static std::map<QString, LoadedLibrary> libraries;
    return libraries;
}

// Null after a warning when the file does not load.
QLibrary *acquireLibrary(const QString &path)
{
    LoadedLibrary &entry = loadedLibraries()[path];
    if (!entry.library) {
        entry.library = std::make_unique<QLibrary>(path);
        // Every symbol bound now, and none offered to libraries loaded later.
        entry.library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!entry.library->load()) {
            qCWarning(lcPlugin) << "cannot load" << path << entry.library->errorString();
            loadedLibraries().erase(path);
            return nullptr;
        }
    }
    ++entry.users;
    return entry.library.get();
}

void releaseLibrary(QLibrary *library)
{
    auto &libraries = loadedLibraries();
    const auto it = std::find_if(libraries.begin(), libraries.end(),
                                 [library](const auto &entry) { return entry.second.library.get() == library; });
    if (it == libraries.end() || --it->second.users > 0)
        return;
    library->unload();
    libraries.erase(it);
}

// The factory goes before its library, whose code it runs.
void releaseEntry(QLibrary *library, IAppFactory *factory)
{
    deleteFactory(factory);
    releaseLibrary(library);
}
} // namespace

CApplicationManager::CApplicationManager() : m_pAppImpl(new CAppImpl) {}

CApplicationManager::~CApplicationManager()
{
    UnloadAll();
    delete m_pAppImpl;
    // Whatever the dropped factories left with the host services is gone now.
    for (const FactoryEntry &entry : m_lstDropped)
        releaseLibrary(entry.first);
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
    // A relative name would let the loader search the library path.
    if (!QFileInfo(absolutePath).isAbsolute()) {
        qCWarning(lcPlugin) << "refusing a plug-in path that is not absolute:" << absolutePath;
        return;
    }
    QLibrary *library = acquireLibrary(absolutePath);
    if (!library)
        return;
    auto getFactory = reinterpret_cast<GetAppFactoryFn>(library->resolve(kGetAppFactoryExport));
    IAppFactory *factory = getFactory ? getFactory() : nullptr;
    if (!factory) {
        qCWarning(lcPlugin) << absolutePath << "gives no factory";
        releaseLibrary(library);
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
