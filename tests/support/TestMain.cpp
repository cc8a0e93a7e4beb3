#include "support/TestEnvironment.h"

#include "framework/Profile.h"
#include "pellux/Utils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

QString TestEnvironment::binDir()
{
    return QStringLiteral(TORVANE_BIN_DIR);
}

QString TestEnvironment::testsDir()
{
    return QStringLiteral(TORVANE_TESTS_DIR);
}

QString TestEnvironment::sourceDir()
{
    return QStringLiteral(TORVANE_SOURCE_DIR);
}

void TestEnvironment::registerEnglishBundle()
{
    QResource::registerResource(binDir() + QStringLiteral("/MainRes.rcc"));
    Utils::ReloadStrings();
}

void TestEnvironment::unregisterEnglishBundle()
{
    QResource::unregisterResource(binDir() + QStringLiteral("/MainRes.rcc"));
}

bool TestEnvironment::libraryIsLoaded(const QString &path)
{
    // RTLD_NOLOAD yields a handle only for a library already in the process, so asking never loads
    // it. A successful dlopen still adds a reference, which the dlclose below gives back.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

QString TestEnvironment::installUserModel(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                           + QStringLiteral("/models");
    const QString path = folder + u'/' + name;
    QFile::remove(path);
    const bool copied = QDir().mkpath(folder)
                        && QFile::copy(sourceDir() + QStringLiteral("/tests/fixtures/models/") + name, path);
    return copied ? path : QString();
}

namespace {
// A key click with Shift ends on the release of Shift, whose event still
// carries Shift; Qt keeps that as the keyboard's state, and a later test
// whose selection follows the keyboard would see Shift held. Each test
// starts with no modifier down.
class ModifierReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Shift);
    }
};
} // namespace

int main(int argc, char **argv)
{
    // Settings and runtime files go to a private folder, never the user's.
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_CONFIG_HOME", QByteArray(root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QByteArray(root + "/data").constData(), 1);
    setenv("XDG_RUNTIME_DIR", QByteArray(root + "/runtime").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM") && !getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // New projects go below the documents folder: a private one here too.
    QDir(home.path()).mkpath(QStringLiteral("documents"));
    QFile userDirs(home.path() + QStringLiteral("/config/user-dirs.dirs"));
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + root + "/documents\"\n");
    userDirs.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));

    QApplication app(argc, argv);
    Profile::setCompanyKey();
    TestEnvironment::registerEnglishBundle();

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModifierReset);
    return RUN_ALL_TESTS();
}
