#pragma once

#include <QString>

// A private folder for one fuzzer process, on tmpfs when there is one, so
// that several workers do not disturb each other. Made at the first call and
// removed when the process exits normally.
namespace FuzzFolder {
const QString &path();
} // namespace FuzzFolder
