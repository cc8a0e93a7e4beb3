#pragma once

#include "dump/DriveDumpContent.h"
#include "model/PluginStrings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reads drive dump files (docs/file-formats.md, "Drive dump files"). The
// file comes from outside: every length is checked against the bytes that
// remain before anything is made of it, and a file that breaks a rule gives
// nothing and an error text naming the fault, in the language of the texts
// it is given.
class CDriveDumpReader
{
public:
    using TextSource = std::function<QString(PluginStringId)>;
    explicit CDriveDumpReader(TextSource texts);

    std::optional<DriveDumpContent> Read(const QString &path);
    std::optional<DriveDumpContent> Parse(const QByteArray &bytes);
    QString GetError() const { return m_strError; }

private:
    bool fail(const QString &error);
    bool checkFrame(const QByteArray &bytes);
    bool readBody(DriveDumpContent &content);
    bool readDriveName(QString &name);
    bool readGroup(DriveDumpContent::Group &group);
    // A count whose entries, each at least minBytes long, fit the bytes left.
    bool checkCount(quint64 count, qsizetype minBytes, const QString &what);
    template<typename T> bool readNumber(T &value);
    // A length-prefixed UTF-8 text; whatId names it in an error.
    bool readText(QString &result, PluginStringId whatId);
    QString text(PluginStringId id) const { return m_texts(id); }

    const char *m_pNext = nullptr; // into the body being read
    qsizetype m_nLeft = 0;
    TextSource m_texts;
    QString m_strError;
};
