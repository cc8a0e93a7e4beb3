#pragma once

#include <QString>

// Where a test finds the build's output; the test main sets up the rest
// (offscreen Qt, a private profile, the English bundle).
namespace TestEnvironment {
QString binDir();
QString testsDir();
QString sourceDir();
// The English bundle that the test main registers at ":/"; a test that loads
// a bundle of its own takes it away first and puts it back afterwards.
void registerEnglishBundle();
void unregisterEnglishBundle();
// True while the shared library at path is loaded in this process.
bool libraryIsLoaded(const QString &path);
// Copies the model file tests/fixtures/models/NAME into the user's model
// folder (in the test's private profile); its path there, empty on failure.
QString installUserModel(const QString &name);
} // namespace TestEnvironment
