/*
 * Records the commands sent to a target and builds a temporary resource root for tests.
 */
#include "PackTestSupport.h"

#include <QDir>
#include <QFile>

bool AcceptingTarget::OnCommand(unsigned id)
{
    // Recorded whatever the result, so ids outside handled are counted too.
    carriedOut.insert(id);
    return handled.count(id) != 0;
}

ScratchBundle::ScratchBundle()
{
    QFile::copy(QStringLiteral(":/commands.xml"), m_dir.filePath(QStringLiteral("commands.xml")));
}

void ScratchBundle::write(const QString &folder, unsigned id, const QByteArray &xml)
{
    QDir(m_dir.path()).mkpath(folder);
    QFile file(m_dir.filePath(folder + u'/' + QString::number(id) + QStringLiteral(".xml")));
    if (file.open(QIODevice::WriteOnly))
        file.write(xml);
}
