/*
 * Turns an outside file into a model file, or proposes a model name from one. Import reads the
 * bytes under the model file reader's size limit, then picks one of two converters by the file's
 * suffix. A device description goes through a register rule parsed beforehand; any other file is
 * taken as a parameter list. Nothing is kept between calls.
 */
#include "model/ModelImport.h"

#include "model/BoundedFile.h"
#include "model/EdsFile.h"
#include "model/EdsImport.h"
#include "model/ModelFileReader.h"
#include "model/ParameterList.h"

bool ModelImport::IsDeviceDescription(const QString &path)
{
    return path.endsWith(QStringLiteral(".eds"), Qt::CaseInsensitive);
}

QString ModelImport::ProposedModel(const QString &path)
{
    QByteArray bytes;
    QString error;
    CEdsFile file;
    if (BoundedFile::Read(path, CModelFileReader::kMaxFileBytes, bytes, error) != BoundedFile::Outcome::read
        || !file.Parse(bytes))
        return {};
    const CEdsFile::Section *info = file.Find(QStringLiteral("DeviceInfo"));
    const QString name = info ? info->keys.value(QStringLiteral("productname")).value.simplified() : QString();
    // simplified() has already made each run of blanks one space, so a run gives a single '-'.
    return QString(name).replace(u' ', u'-').left(64);
}

ModelImport::Outcome ModelImport::Import(const QString &path, const QString &model, const QString &version,
                                         const QString &mapRule, const QJsonObject &identity)
{
    QByteArray bytes;
    QString error;
    if (BoundedFile::Read(path, CModelFileReader::kMaxFileBytes, bytes, error) != BoundedFile::Outcome::read)
        return {{},
                QStringLiteral("%1: %2").arg(path, error.isEmpty()
                                                       ? QStringLiteral("no regular file, or larger than %1 bytes")
                                                             .arg(CModelFileReader::kMaxFileBytes)
                                                       : error),
                {}};
    if (!IsDeviceDescription(path)) {
        // A list states its registers in a column of its own, so a rule given with one is refused
        // rather than ignored.
        if (!mapRule.isEmpty())
            return {{}, QStringLiteral("%1: a register rule is for a device description (.eds) only").arg(path), {}};
        CParameterList list;
        const QByteArray file = list.ToModelFile(bytes, model, version, identity);
        return {file, file.isEmpty() ? list.Describe(path) : QString(), {}};
    }
    EdsMapRule rule;
    if (!EdsMapRule::Parse(mapRule, rule, error))
        return {{}, QStringLiteral("the register rule \"%1\": %2").arg(mapRule, error), {}};
    CEdsImport import;
    const QByteArray file = import.ToModelFile(bytes, model, version, rule, identity);
    // The notes go back beside a fault as well, not just on success.
    return {file, file.isEmpty() ? import.Describe(path) : QString(), import.DescribeNotes(path)};
}
