#pragma once

#include "model/JsonPosition.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

// A model file of the newest format being made from another file (a
// parameter list, a device description). Each group and parameter keeps the
// place in the source it came from, so that a fault the model file reader
// finds in the result is named where the user can mend it.
class CModelFileDraft
{
public:
    struct Place
    {
        QString file; // empty: the source being read
        JsonPosition::LineColumn at{0, 0};
    };
    // The place of each field of a parameter by its key in the model file;
    // the empty key's is the parameter's own, for the fields without one.
    using Places = QHash<QString, Place>;

    // A group without its parameters; gives its index.
    int AddGroup(const QJsonObject &group, const Place &at);
    void AddParameter(int group, const QJsonObject &parameter, const Places &places);

    // The model file with the identity given (none: the identity
    // registers), checked by the reader the catalogue uses; empty, with the
    // fault and its place, when the reader refuses it or it would be too
    // large for the catalogue to read. A fault of the identity lies in no
    // part of the source.
    QByteArray Finish(const QString &model, const QString &version, const QJsonObject &identity, Place &faultAt,
                      QString &error) const;

private:
    struct Group
    {
        QJsonObject object;
        Place at;
        QList<QJsonObject> parameters;
        QList<Places> places;
    };
    Place placeOf(const QList<QVariant> &faultPath) const;

    QList<Group> m_groups;
};
