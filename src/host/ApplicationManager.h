#pragma once

#include <QList>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class CAppImpl;
class QLibrary;
class IAppFactory;
class IUIProvider;

// Loads the core plug-in, keeps its factory by name and unloads it at exit.
// The application makes the one instance of the program; owns the host services.
class CApplicationManager
{
public:
    using FactoryEntry = std::pair<QLibrary *, IAppFactory *>; // loaded library, factory

    // Loads libVelmoraCore from the program's folder, never from a search path.
    void LoadCorePlugin();
    // Loads one plug-in library given by absolute path; silent on failure. A
    // factory whose name is taken is not registered; it is deleted with the
    // others at UnloadAll, and its library stays loaded until the host
    // services are gone.
    void LoadPlugin(const QString &absolutePath);
    // The file name of the core plug-in in the program's folder.
    static QString CorePluginPath();

    IAppFactory *FindFactory(const QString &name) const;
    // The factory "Drive" that the shell is built on, or null.
    IAppFactory *GetDriveFactory() const;
    // The UI providers of every factory that has one, in name order.
    QList<IUIProvider *> GetUIProviders() const;
    const std::map<QString, FactoryEntry> &GetFactories() const { return m_mapFactories; }

    // Deletes factories of the core plug-in's class and releases every
    // library; the destructor does it too.
    void UnloadAll();

    CAppImpl *GetAppImpl() const { return m_pAppImpl; }

    CApplicationManager();
    ~CApplicationManager();
    CApplicationManager(const CApplicationManager &) = delete;
    CApplicationManager &operator=(const CApplicationManager &) = delete;

private:
    CAppImpl *m_pAppImpl; // owned
    std::map<QString, FactoryEntry> m_mapFactories;
    std::vector<FactoryEntry> m_lstDropped; // under a name that was taken; factory null once deleted
};
