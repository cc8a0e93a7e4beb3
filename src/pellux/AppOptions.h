#pragma once

#include "pellux/PelluxExport.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace Opt {
template<typename T> struct Key;
} // namespace Opt

// The program's options: integer and text values by key ("App.Language"),
// held in memory and written to the profile only by Store.
class PELLUX_EXPORT CAppOptions
{
public:
    static CAppOptions &GetInstance();

    // Replaces the held values by those stored below the profile path.
    void Load(const QString &path);
    // Writes every held value below the profile path.
    void Store(const QString &path) const;

    quint32 GetOpt(const QString &key, quint32 defaultValue) const;
    void SetOpt(const QString &key, quint32 value);
    QString GetOptStr(const QString &key, const QString &defaultValue) const;
    void SetOptStr(const QString &key, const QString &value);

    // The typed options of framework/AppOptionKeys.h, with their own defaults.
    quint32 Get(const Opt::Key<quint32> &option) const;
    void Set(const Opt::Key<quint32> &option, quint32 value);
    QString Get(const Opt::Key<QString> &option) const;
    void Set(const Opt::Key<QString> &option, const QString &value);

    void Clear() { m_values.clear(); }

private:
    CAppOptions() = default;

    QHash<QString, QVariant> m_values;
};
