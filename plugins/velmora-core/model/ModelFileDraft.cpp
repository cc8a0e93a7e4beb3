/*
 * Gathers groups and parameters converted from another source and makes the text of a model file
 * from them. AddParameter takes the group index that AddGroup returned, so a group comes before
 * its parameters. Finish then builds the JSON, runs it through CModelFileReader and uses placeOf
 * to turn the path of a fault in the result into the recorded source place.
 */
#include "model/ModelFileDraft.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"

#include <QJsonArray>
#include <QJsonDocument>

int CModelFileDraft::AddGroup(const QJsonObject &group, const Place &at)
{
    m_groups.append({group, at, {}, {}});
    return int(m_groups.size() - 1);
}

void CModelFileDraft::AddParameter(int group, const QJsonObject &parameter, const Places &places)
{
    // The two lists stay parallel: placeOf uses one index for both.
    m_groups[group].parameters.append(parameter);
    m_groups[group].places.append(places);
}

CModelFileDraft::Place CModelFileDraft::placeOf(const QList<QVariant> &path) const
{
    if (path.size() < 2 || path[0] != QStringLiteral("groups"))
        return {};
    const int g = path[1].toInt();
    if (g < 0 || g >= m_groups.size())
        return {};
    const Group &group = m_groups[g];
    const int p = path.size() >= 4 && path[2] == QStringLiteral("parameters") ? path[3].toInt() : -1;
    if (p < 0 || p >= group.places.size())
        return group.at;
    const Places &places = group.places[p];
    // For groups/0/parameters/2/min this gives the place of "min" in the third parameter, or the
    // parameter's own place when that key has none.
    return places.value(path.size() >= 5 ? path[4].toString() : QString(), places.value(QString()));
}

QByteArray CModelFileDraft::Finish(const QString &model, const QString &version, const QJsonObject &identity,
                                   Place &faultAt, QString &error) const
{
    QJsonArray groups;
    for (const Group &group : m_groups) {
        QJsonObject object = group.object;
        QJsonArray parameters;
        for (const QJsonObject &parameter : group.parameters)
            parameters.append(parameter);
        object.insert(QStringLiteral("parameters"), parameters);
        groups.append(object);
    }
    QJsonObject root{{QStringLiteral("format"), QStringLiteral("Velmora drive model")},
                     {QStringLiteral("formatVersion"), CModelFileReader::kFormatVersion},
                     {QStringLiteral("model"), model},
                     {QStringLiteral("version"), version},
                     {QStringLiteral("groups"), groups}};
    if (!identity.isEmpty())
        root.insert(QStringLiteral("identity"), identity);
    const QByteArray file = QJsonDocument(root).toJson();
    // Parse sets no limit on the size; that limit applies in Read, so it is checked here.
    if (file.size() > CModelFileReader::kMaxFileBytes) {
        faultAt = {};
        error = QStringLiteral("the model file would have %1 bytes, more than the %2 a model file may have")
                    .arg(file.size())
                    .arg(CModelFileReader::kMaxFileBytes);
        return {};
    }
    CModelFileReader reader;
    // The parsed model is dropped; it only proves that the text can be read.
    if (reader.Parse(file))
        return file;
    faultAt = placeOf(reader.GetFaultPath());
    error = reader.GetError();
    return {};
}
