#pragma once

#include "model/JsonPosition.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The sections and keys of a CANopen electronic data sheet (CiA 306, an INI
// text), read with libinih, each with its line and column so that a fault
// can name them. Section and key names are case-blind, as the format wants:
// they are kept in lower case. The text is UTF-8, or Latin-1 when it is not
// valid UTF-8.
class CEdsFile
{
public:
    struct Entry
    {
        QString value;
        JsonPosition::LineColumn at; // of the value
    };
    struct Section
    {
        QString name; // lower case
        int line = 0; // of its header
        QHash<QString, Entry> keys;
    };

    // False with a fault: a line INI cannot read, a line too long, a NUL
    // byte, a section or a key that appears twice, an indented line (which
    // INI would read as more of the key before).
    bool Parse(const QByteArray &bytes);
    const QList<Section> &GetSections() const { return m_sections; }
    // The section of the name in any case; null when there is none.
    const Section *Find(const QString &name) const;
    QString GetError() const { return m_strError; }
    JsonPosition::LineColumn GetPosition() const { return m_position; }

private:
    static char *readLine(char *line, int size, void *self);
    static int takeKey(void *self, const char *section, const char *name, const char *value);
    bool fail(const JsonPosition::LineColumn &at, const QString &error);
    bool addKey(const QString &sectionName, const QString &name, const QString &value);
    QString decode(const char *text) const;

    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex;
    const QByteArray *m_pBytes = nullptr;
    qsizetype m_offset = 0;
    int m_line = 0;           // of the line being read
    int m_headerLine = 0;     // of the last section header
    QByteArray m_currentLine; // the line being read
    bool m_latin1 = false;
    QString m_strError;
    JsonPosition::LineColumn m_position{0, 0};
};
