#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the temporary location (TMPDIR) of this process, and of the programs
// it starts, at a folder of its own while it lives, so that a test sees every
// scratch folder and file that is made there.
class PrivateTempFolder
{
public:
    PrivateTempFolder() : m_hadValue(qEnvironmentVariableIsSet("TMPDIR")), m_saved(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    ~PrivateTempFolder()
    {
        if (m_hadValue)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

    // Everything in it, folders and files, relative to it and sorted.
    QStringList entries() const
    {
        QStringList out;
        QDirIterator it(m_folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(m_folder.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }

private:
    QTemporaryDir m_folder; // made in the location that was set before
    bool m_hadValue;
    QByteArray m_saved;
};
