/*
 * Replaces a file for a plug-in in one step and turns exceptions into a result, with the error
 * text set only when something failed.
 */
#include "project/PluginFileWriter.h"

#include "framework/Exceptions.h"
#include "project/FileIo.h"

namespace PluginFileWriter {

IAppImpl::FileWrite Write(const QString &path, QByteArrayView bytes, QString &error)
{
    try {
        FileIo::ReplaceAtomically(path, bytes);
        return IAppImpl::FileWrite::written;
    } catch (const CFolderSyncException &e) {
        // The new bytes are already in place, so this differs from failed.
        error = e.GetErrorMessage();
        return IAppImpl::FileWrite::writtenNotSynced;
    } catch (const CException &e) {
        error = e.GetErrorMessage();
    }
    return IAppImpl::FileWrite::failed;
}

} // namespace PluginFileWriter
