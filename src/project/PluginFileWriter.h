#pragma once

#include "host/IAppImpl.h"

// The files that a plug-in writes through the host services
// (CAppImpl::SetFileWriter), written as a project is saved.
namespace PluginFileWriter {
IAppImpl::FileWrite Write(const QString &path, QByteArrayView bytes, QString &error);
} // namespace PluginFileWriter
