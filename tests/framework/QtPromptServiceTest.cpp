/*
 * Checks that opening a document reports failure when the desktop knows no program for it, with
 * scripts that print nothing in place of the desktop tools.
 */
#include "framework/QtPromptService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A desktop whose type database names no program for any file, and whose
// opener would start nothing anyway.
class NoProgramDesktop
{
public:
    NoProgramDesktop() : m_path(qgetenv("PATH"))
    {
        for (const char *tool : {"xdg-mime", "xdg-open"}) {
            QFile script(m_folder.filePath(QString::fromLatin1(tool)));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 0\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The folder goes in front, so a search by name finds the scripts before any installed
        // tools.
        qputenv("PATH", m_folder.path().toLocal8Bit() + ':' + m_path);
    }
    // This body runs before the members are destroyed, so PATH is restored while the folder still
    // exists.
    ~NoProgramDesktop() { qputenv("PATH", m_path); }
    QString file(const QString &name) const
    {
        QFile made(m_folder.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return made.fileName();
    }

private:
    QTemporaryDir m_folder;
    const QByteArray m_path;
};

TEST(QtPromptServiceTest, ADocumentNoProgramTakesIsNotOpened)
{
    const NoProgramDesktop desktop;
    CQtPromptService prompts;
    EXPECT_FALSE(prompts.openDocument(desktop.file(QStringLiteral("manual.pdf"))));
}

} // namespace
