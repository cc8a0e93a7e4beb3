/*
 * Checks what the build hands to a user's system, by running outside tools on the result.
 * InstallTest installs the build once into a temporary prefix, and its cases then look at that
 * shared tree: programs and data, desktop entry, icons and file types. PackageTest builds a Debian
 * package and takes it through install, run and removal in a DpkgRoot, a private package database.
 * The outside tools go through run(), which turns a process that fails to start, hangs or crashes
 * into exit code -1, so a check for 0 covers those too.
 */
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

struct ProcessRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program, waits for it and returns its output decoded as UTF-8. By default it works in
// the temporary folder, so a program that needs files from the build folder by relative path does
// not find them by luck.
ProcessRun run(const QString &program, const QStringList &args, const QProcessEnvironment &environment = {},
               const QString &folder = QDir::tempPath())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, args);
    // waitForFinished is false both for a program that did not start and for one still running
    // after 120000 ms, two minutes; the latter is killed when process is destroyed. errorString
    // takes the place of stderr so that the failing check can print it.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The models as the built program prints them, to compare an installed one with.
QString builtModels()
{
    return runCli({QStringLiteral("models")}).outText();
}

// One install of the build into a throw-away prefix for every case.
class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist first, since prefix() reads s_dir. The result of the install is
        // kept, not asserted here: SetUp checks it, so each case fails with the installer's output
        // instead of running on a partial tree.
        s_dir = std::make_unique<QTemporaryDir>();
        s_install = run(QStringLiteral(TORVANE_CMAKE_COMMAND),
                        {QStringLiteral("--install"), QStringLiteral(TORVANE_BUILD_DIR), QStringLiteral("--prefix"),
                         prefix()});
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << qPrintable(s_install.out + s_install.err); }

    static QString prefix() { return s_dir->filePath(QStringLiteral("prefix")); }

    // The prefix's data first, and no user's own types or programs.
    static QProcessEnvironment desktopEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // /usr/share has to stay in the list, as general types such as text/plain come from there.
        // The two home folders are not created here, so they add nothing.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), prefix() + QStringLiteral("/share:/usr/share"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), s_dir->filePath(QStringLiteral("home-data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), s_dir->filePath(QStringLiteral("home-config")));
        return environment;
    }

    // Shared by the cases of one run: what one writes, such as the type database below the prefix,
    // is there for those after it.
    static std::unique_ptr<QTemporaryDir> s_dir;
    static ProcessRun s_install;
};

std::unique_ptr<QTemporaryDir> InstallTest::s_dir;
ProcessRun InstallTest::s_install;

TEST_F(InstallTest, InstalledProgramsRunFromOutsideTheBuildFolderWithTheirOwnLibraries)
{
    QTemporaryDir elsewhere;
    const ProcessRun models = run(prefix() + QStringLiteral("/bin/torvane-cli"), {QStringLiteral("models")}, {},
                                  elsewhere.path());
    EXPECT_EQ(models.exitCode, 0) << qPrintable(models.err);
    EXPECT_EQ(models.out, builtModels());
    EXPECT_FALSE(models.out.isEmpty());

    const QString folder = prefix() + QStringLiteral("/libexec/torvane");
    for (const QString &file : {QStringLiteral("torvane"), QStringLiteral("torvane-cli"),
                                QStringLiteral("libPellux.so"), QStringLiteral("libPelluxUi.so"),
                                QStringLiteral("libTorvaneFramework.so"), QStringLiteral("libVelmoraCore.so")}) {
        const ProcessRun dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), folder + u'/' + file});
        ASSERT_EQ(dynamic.exitCode, 0) << qPrintable(file);
        // The loader replaces $ORIGIN with the folder of the file itself, so the libraries are
        // found beside it wherever the prefix lies. With the brackets the match covers the whole
        // search path: a second entry in it would fail.
        EXPECT_TRUE(dynamic.out.contains(QStringLiteral("[$ORIGIN]"))) << qPrintable(file);
        EXPECT_FALSE(dynamic.out.contains(QStringLiteral(TORVANE_BUILD_DIR))) << qPrintable(file);
    }
    for (const QString &data :
         {QStringLiteral("MainRes.rcc"), QStringLiteral("MainRes_Kor.rcc"), QStringLiteral("velmora-models"),
          QStringLiteral("velmora-strings/ko"), QStringLiteral("Help/Torvane_Manual_Eng.pdf"),
          QStringLiteral("Help/Torvane_Manual_kor.pdf")})
        EXPECT_TRUE(QFile::exists(folder + u'/' + data)) << qPrintable(data);
    // The system's model folder is there for an administrator to fill.
    const QDir systemModels(prefix() + QStringLiteral("/share/torvane/models"));
    // Checked on its own because a folder that does not exist has no entries either.
    EXPECT_TRUE(systemModels.exists());
    EXPECT_TRUE(systemModels.isEmpty());
}

TEST_F(InstallTest, DesktopEntryIsValidAndOpensProjectFiles)
{
    const QString entry = prefix() + QStringLiteral("/share/applications/torvane.desktop");
    const ProcessRun valid = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(valid.exitCode, 0) << qPrintable(valid.out + valid.err);
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_TRUE(valid.out.isEmpty()) << qPrintable(valid.out);
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The line breaks on both sides demand the whole line: Exec=torvane %f inside a longer line
    // does not count.
    for (const QString &line : {QStringLiteral("Exec=torvane %f"), QStringLiteral("Icon=torvane"),
                                QStringLiteral("MimeType=application/x-torvane-project;")})
        EXPECT_TRUE(text.contains(u'\n' + line + u'\n')) << qPrintable(line);
}

TEST_F(InstallTest, IconsComeAtTheUsualSizes)
{
    const QString icons = prefix() + QStringLiteral("/share/icons/hicolor/");
    for (const QString &svg : {QStringLiteral("scalable/apps/torvane.svg"),
                               QStringLiteral("scalable/mimetypes/application-x-torvane-project.svg")})
        EXPECT_TRUE(QFile::exists(icons + svg)) << qPrintable(svg);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = icons + QStringLiteral("%1x%1/").arg(size);
        for (const QString &png :
             {QStringLiteral("apps/torvane.png"), QStringLiteral("mimetypes/application-x-torvane-project.png")}) {
            // A missing or unreadable file gives a null image of size 0 x 0, so the size check
            // covers existence too.
            const QImage image(folder + png);
            EXPECT_EQ(image.size(), QSize(size, size)) << qPrintable(folder + png);
        }
    }
}

TEST_F(InstallTest, ProjectFilesResolveToTheirTypeByExtensionAndByContent)
{
    // xdg-mime looks types up in the compiled database, so the installed XML has to be compiled
    // before the queries below.
    const ProcessRun database = run(QStringLiteral("update-mime-database"), {prefix() + QStringLiteral("/share/mime")},
                                    desktopEnvironment());
    ASSERT_EQ(database.exitCode, 0) << qPrintable(database.err);
    const QString project = s_dir->filePath(QStringLiteral("plant.vmproj"));
    const CliResult made = runCli({QStringLiteral("new"), project, QStringLiteral("--name"), QStringLiteral("Plant"),
                                   QStringLiteral("--drive"), QStringLiteral("Pump"), QStringLiteral("--model"),
                                   QStringLiteral("K240"), QStringLiteral("--version"), QStringLiteral("1.6")});
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.errText());
    // Without the extension the copy can be known by its content alone.
    const QString renamed = s_dir->filePath(QStringLiteral("plant-backup"));
    ASSERT_TRUE(QFile::copy(project, renamed));
    const QString text = s_dir->filePath(QStringLiteral("notes"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // Starts with MV and has no extension either: those two letters alone must not make it a
    // project.
    notes.write("MV is not enough: this is plain text.\n");
    notes.close();

    const struct
    {
        QString file;
        QString type;
    } cases[] = {
        {project, QStringLiteral("application/x-torvane-project")},
        {renamed, QStringLiteral("application/x-torvane-project")},
        {text, QStringLiteral("text/plain")},
    };
    for (const auto &[file, type] : cases) {
        const ProcessRun query = run(QStringLiteral("xdg-mime"),
                                     {QStringLiteral("query"), QStringLiteral("filetype"), file}, desktopEnvironment());
        EXPECT_EQ(query.exitCode, 0) << qPrintable(query.err);
        EXPECT_EQ(query.out.trimmed(), type) << qPrintable(file);
    }
    // The handler has to come from the installed desktop entry; with the user's configuration
    // folder replaced, a personal choice cannot answer instead.
    const ProcessRun handler = run(QStringLiteral("xdg-mime"),
                                   {QStringLiteral("query"), QStringLiteral("default"),
                                    QStringLiteral("application/x-torvane-project")},
                                   desktopEnvironment());
    EXPECT_EQ(handler.out.trimmed(), QStringLiteral("torvane.desktop"));
}

// An empty dpkg database: the package goes in and out of it with dpkg --root,
// its dependencies taken as there (the root holds no system).
class DpkgRoot
{
public:
    explicit DpkgRoot(const QString &root) : m_root(root)
    {
        // dpkg expects this layout below its root: folders for its records and the two lists,
        // which may be empty.
        const QString admin = root + QStringLiteral("/var/lib/dpkg");
        for (const QString &folder : {QStringLiteral("info"), QStringLiteral("updates"), QStringLiteral("triggers")})
            QDir().mkpath(admin + u'/' + folder);
        for (const QString &file : {QStringLiteral("status"), QStringLiteral("available")}) {
            QFile empty(admin + u'/' + file);
            // open() stands first so that it runs for the second file even when the first one
            // failed; m_valid then stays false.
            m_valid = empty.open(QIODevice::WriteOnly) && m_valid;
        }
    }

    bool isValid() const { return m_valid; }

    ProcessRun dpkg(const QStringList &args) const
    {
        // Sending the log to /dev/null keeps these runs out of any log file. --force-depends turns
        // the unmet dependencies of the empty root into warnings.
        QStringList options{QStringLiteral("--root=") + m_root, QStringLiteral("--log=/dev/null"),
                            QStringLiteral("--force-depends"), QStringLiteral("--no-triggers")};
        if (::geteuid() != 0)
            options.append(QStringLiteral("--force-not-root"));
        return run(QStringLiteral("dpkg"), options + args);
    }

    // Files and links below the root outside the database.
    QStringList installedFiles() const
    {
        QStringList files;
        // System brings in links whose target is missing, and Hidden the names that begin with a
        // dot, so neither is overlooked after a removal. Folders are not listed, so one left
        // behind empty does not count.
        QDirIterator it(m_root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.startsWith(m_root + QStringLiteral("/var/lib/dpkg/")))
                files.append(file);
        }
        return files;
    }

private:
    QString m_root;
    bool m_valid = true;
};

TEST(PackageTest, DebianPackageInstallsRunsAndIsRemovedCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProcessRun pack = run(QStringLiteral(TORVANE_CPACK_COMMAND),
                                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                 QStringLiteral(TORVANE_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                 dir.path()},
                                {}, dir.path());
    ASSERT_EQ(pack.exitCode, 0) << qPrintable(pack.out + pack.err);
    const QStringList packages = QDir(dir.path()).entryList({QStringLiteral("torvane_*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1);
    const QString package = dir.filePath(packages.first());

    const ProcessRun fields = run(QStringLiteral("dpkg-deb"),
                                  {QStringLiteral("-f"), package, QStringLiteral("Depends")});
    for (const QString &dependency :
         {QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6core6"), QStringLiteral("libtinyxml2-9"),
          QStringLiteral("libpugixml1v5"), QStringLiteral("fonts-nanum"), QStringLiteral("libqt6svg6")})
        EXPECT_TRUE(fields.out.contains(dependency)) << qPrintable(dependency + QStringLiteral(" in ") + fields.out);
    // Found by dpkg-shlibdeps from the program's own folder, not asked of the system.
    EXPECT_FALSE(fields.out.contains(QStringLiteral("Pellux")));

    const DpkgRoot root(dir.filePath(QStringLiteral("root")));
    ASSERT_TRUE(root.isValid());
    const ProcessRun installed = root.dpkg({QStringLiteral("--install"), package});
    ASSERT_EQ(installed.exitCode, 0) << qPrintable(installed.out + installed.err);
    // Started by its path, not inside the root: Qt comes from the running system, while the
    // program's own libraries are in the root and have to be found from where the program lies.
    const ProcessRun models = run(dir.filePath(QStringLiteral("root/usr/bin/torvane-cli")), {QStringLiteral("models")},
                                  {}, dir.path());
    EXPECT_EQ(models.exitCode, 0) << qPrintable(models.err);
    EXPECT_EQ(models.out, builtModels());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("root/usr/share/applications/torvane.desktop"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("root/usr/share/mime/packages/torvane.xml"))));

    const ProcessRun removed = root.dpkg({QStringLiteral("--remove"), QStringLiteral("torvane")});
    ASSERT_EQ(removed.exitCode, 0) << qPrintable(removed.out + removed.err);
    // dpkg --remove keeps configuration files, so a package that had any would show here;
    // comparing with an empty list prints what was left.
    EXPECT_EQ(root.installedFiles(), QStringList());
}

} // namespace
