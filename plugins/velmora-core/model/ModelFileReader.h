#pragma once

#include "model/ParameterInfo.h"

#include "model/JsonPosition.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

#include <utility>

class CDriveModel;
struct ModelIdentity;
struct ModelLinkLimits;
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
    static constexpr int kFormatVersion = 2; // the newest; 1 is read too
    static constexpr int kMaxDecimals = 6;
    static constexpr int kMaxScale = 1000000;
    // Below it the link keeps the drive's identification.
    static constexpr int kFirstParameterRegister = 16;

    std::unique_ptr<CDriveModel> Read(const QString &path);
    std::unique_ptr<CDriveModel> Parse(const QByteArray &bytes);
    QString GetError() const { return m_strError; }
    // Where the fault lies; line 0 for a fault of the file as a whole.
    JsonPosition::LineColumn GetPosition() const { return m_position; }
    // The JSON path of the fault's place (object keys as QString, array
    // indices as int): so that a file made from another can name its source.
    QList<QVariant> GetFaultPath() const { return m_faultPath; }
    // "FILE:LINE:COLUMN: fault", or "FILE: fault".
    QString Describe(const QString &file) const;

private:
    bool fail(const QString &error);
    // A fault of the field key of the object the reader is in.
    bool failAt(const QString &key, const QString &error);
    bool readIdentity(const QJsonValue &value, ModelIdentity &identity);
    bool readLinkLimits(const QJsonValue &value, ModelLinkLimits &limits);
    bool readValueLayout(const QJsonObject &object, ParameterInfo &parameter);
    bool readScale(const QJsonObject &object, ParameterInfo &parameter);
    bool readChoices(const QJsonValue &value, ParameterInfo &parameter);
    bool readChoice(const QJsonObject &object, const QString &key, const QStringList &names, int &index);
    bool readRange(const QJsonValue &value, std::pair<int, int> &range);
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
    JsonPosition::LineColumn m_position{0, 0};
    QByteArray m_bytes;     // the text being read, for the positions of faults
    QList<QVariant> m_path; // where the reader is in it
    QList<QVariant> m_faultPath;
    int m_formatVersion = 0;
    bool m_lowWordFirst = false; // the model's word order, which its values take unless they state their own
    int m_firstRegister = kFirstParameterRegister; // the lowest a parameter may take
    int m_codeRegister = -1;                       // the identity's, which no parameter may take
    QList<std::pair<int, int>> m_neverRead;
    int m_maxRegisters = 125;   // the model's most registers a read asks for
    QStringList m_codes;        // parameter codes seen so far, unique per model
    QSet<int> m_registers;      // holding registers taken so far
    QSet<int> m_inputRegisters; // input registers taken so far
};
