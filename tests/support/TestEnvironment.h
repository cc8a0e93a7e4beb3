#pragma once

#include <QString>

// Where a test finds the build's output; the test main sets up the rest
// (offscreen Qt, a private profile, the English bundle).
namespace TestEnvironment {
QString binDir();
QString testsDir();
QString sourceDir();
} // namespace TestEnvironment
