#pragma once

#include "model/ParameterInfo.h"

#include <QSet>
#include <QString>

#include <memory>

class CDriveModel;
class QJsonObject;
class QJsonValue;

// Reads one drive model file (docs/file-formats.md, "Drive model files").
// Every rule of the format is checked; a file that breaks one gives no model
// and an error text naming the fault.
class CModelFileReader
{
public:
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kFormatVersion = 1;
    static constexpr int kMaxDecimals = 6;
    // Below it the link keeps the drive's identification.
    static constexpr int kFirstParameterRegister = 16;

    std::unique_ptr<CDriveModel> Read(const QString &path);
    std::unique_ptr<CDriveModel> Parse(const QByteArray &bytes);
    QString GetError() const { return m_strError; }

private:
    bool fail(const QString &error);
    bool readHeader(const QJsonObject &root, QString &model, QString &version);
    bool readGroups(const QJsonValue &value, QList<ParameterGroupInfo> &groups);
    bool readWordOrder(const QJsonValue &value, bool &lowWordFirst);
    bool readGroup(const QJsonValue &value, ParameterGroupInfo &group);
    bool readParameter(const QJsonValue &value, ParameterInfo &parameter);
    bool readLimits(const QJsonObject &object, ParameterInfo &parameter);
    bool readRegister(const ParameterInfo &parameter);
    bool readInt(const QJsonObject &object, const QString &key, int &value, bool optional = false);
    bool readText(const QJsonValue &value, const QString &what, LocalText &text);
    bool readName(const QJsonObject &object, const QString &key, QString &name);

    QString m_strError;
    QStringList m_codes;   // parameter codes seen so far, unique per model
    QSet<int> m_registers; // holding registers taken so far
};
