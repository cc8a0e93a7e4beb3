/*
 * Goes through the control table and has a control file loaded only where the component registry
 * holds no programmatic identifier for the class.
 */
#include "components/OCXManager.h"

#include "components/ComponentRegistry.h"
#include "components/ControlTable.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

void COCXManager::RegisterAll()
{
    for (const Controls::Control &control : Controls::kTable) {
        const QString clsid = QString::fromUtf16(control.clsid.data(), control.clsid.size());
        if (ComponentRegistry::ProgIDFromCLSID(clsid).isEmpty())
            Register(QString::fromUtf16(control.file.data(), control.file.size()));
    }
}

void COCXManager::Register(const QString &fileName)
{
    // A name with a folder part differs from its own last component: "sub/a.ocx" gives "a.ocx" and
    // is refused, as is the empty name.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName)
        return;
    const QString path = QDir(m_programFolder).filePath(fileName);
    if (!QFileInfo::exists(path))
        return;
    QLibrary library(path);
    if (!library.load())
        return;
    using RegisterServer = long (*)();
    if (auto entry = reinterpret_cast<RegisterServer>(library.resolve(Controls::kRegisterEntry)))
        entry(); // its result says nothing the start-up could act on
    library.unload();
}
