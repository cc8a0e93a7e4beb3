#pragma once

#include "model/EdsFile.h"
#include "model/JsonPosition.h"
#include "model/ModelFileDraft.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// How the objects of a data sheet become Modbus registers and groups, as the
// user writes it (docs/file-formats.md, "Device descriptions"): either
// "start=N,step=N", the objects from the index "from" on in the order of
// index and sub-index, or "table=FILE", a CSV file of index, sub-index and
// register, which comes last, as it takes the rest of the rule; both may add
// "group=N" (objects whose index divided by N agree share a group; "object"
// is one group per index) and "node=N" (the node id that "$NODEID" stands
// for).
struct EdsMapRule
{
    int start = 16;
    int step = 1; // between the first registers of two values; a 32-bit value takes two in any case
    QString table;
    int from = 0x2000; // below it the communication profile, which a Modbus link does not reach
    int groupSpan = 0x100;
    int nodeId = 1;

    // False, with the fault, for a rule that breaks this grammar.
    static bool Parse(const QString &text, EdsMapRule &rule, QString &error);
};

// A CANopen electronic data sheet (CiA 306) as a model file of format 2: its
// objects of the data types that fit a register or a pair become values, the
// others are left out and listed in the notes. Every fault, the model file
// reader's too, names the line and column of the data sheet (or of the
// register table) it comes from.
class CEdsImport
{
public:
    struct Note
    {
        int line = 0; // of the data sheet; 0 for the sheet as a whole
        QString text;
    };

    // identity: the model file's (none: the identity registers).
    QByteArray ToModelFile(const QByteArray &eds, const QString &model, const QString &version, const EdsMapRule &rule,
                           const QJsonObject &identity = {});
    QString GetError() const { return m_strError; }
    JsonPosition::LineColumn GetPosition() const { return m_position; }
    // "FILE:LINE:COLUMN: fault", or "FILE: fault"; the register table's name
    // when the fault is in it.
    QString Describe(const QString &file) const;
    // What was left out, and limits held to what a model holds.
    const QList<Note> &GetNotes() const { return m_notes; }
    // One "FILE:LINE: note" a note.
    QStringList DescribeNotes(const QString &file) const;

private:
    struct Object
    {
        int index = 0;
        int sub = -1; // -1: the section of the object itself
        const CEdsFile::Section *section = nullptr;
    };
    struct Value
    {
        QJsonObject parameter;
        CModelFileDraft::Places places;
        int registers = 1;
    };
    using Places = CModelFileDraft::Places;

    bool fail(const CModelFileDraft::Place &at, const QString &error);
    bool readTable(const QString &path);
    bool readValue(const Object &object, const EdsMapRule &rule, Value &value, bool &skipped);
    bool readLimits(const Object &object, const EdsMapRule &rule, qint64 low, qint64 high, Value &value);
    bool checkTable(const QList<Object> &objects);
    QString groupName(const Object &object, const EdsMapRule &rule) const;
    void note(const Object &object, const QString &text);

    CEdsFile m_file;
    QHash<int, CModelFileDraft::Place> m_tablePlaces; // of each row of the register table, by object key
    QHash<int, int> m_table;                          // register by object key
    QList<int> m_tableOrder;                          // the object keys in the order of the table
    QList<Note> m_notes;
    QString m_strError;
    QString m_faultFile; // empty: the data sheet
    JsonPosition::LineColumn m_position{0, 0};
};
