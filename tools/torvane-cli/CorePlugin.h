#pragma once

#include "host/ApplicationManager.h"

class CModelCatalog;
class IAppFactory;

namespace Cli {

// The core plug-in, loaded from the program's folder for the life of this
// object, as the program loads it.
class CorePlugin
{
public:
    CorePlugin();
    ~CorePlugin();
    CorePlugin(const CorePlugin &) = delete;
    CorePlugin &operator=(const CorePlugin &) = delete;

    // The factory "Drive"; null after a message on standard error when the
    // plug-in could not be loaded or offers none.
    IAppFactory *driveFactory() const { return m_pDriveFactory; }
    const CApplicationManager &manager() const { return m_manager; }

    // The plug-in file: the program folder's unless a test that runs the
    // commands in its own process names another.
    static void SetPath(const QString &path);
    static QString Path();
    // The drive models as the plug-in of Path() reads them.
    static void LoadModels(CModelCatalog &catalog);

private:
    CApplicationManager m_manager;
    IAppFactory *m_pDriveFactory;
};

} // namespace Cli
