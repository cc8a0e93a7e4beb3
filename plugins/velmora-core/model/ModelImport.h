#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// An outside file made a model file: a parameter list (CSV, TSV), or a CANopen
// device description (".eds") with the rule that maps its objects to
// registers. The one way in for the command line and the options page.
namespace ModelImport {
struct Outcome
{
    QByteArray file;   // the checked model file; empty on a fault
    QString fault;     // "FILE:LINE:COLUMN: fault" or "FILE: fault"
    QStringList notes; // what was left out, one "FILE:LINE: note" each
};

bool IsDeviceDescription(const QString &path);
// The product name that a device description gives, blanks made '-', as a
// model name to propose; empty when it gives none or cannot be read.
QString ProposedModel(const QString &path);
// mapRule: for a device description only (EdsMapRule); empty, its defaults.
// identity: the model file's (CParameterList::IdentityOf); none, the identity
// registers.
Outcome Import(const QString &path, const QString &model, const QString &version, const QString &mapRule = {},
               const QJsonObject &identity = {});
} // namespace ModelImport
