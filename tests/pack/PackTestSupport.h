#pragma once

#include "framework/CommandTarget.h"

#include <QString>
#include <QTemporaryDir>

#include <set>

// A command target that carries out and enables every command it is given.
class AcceptingTarget : public CCmdTarget
{
public:
    bool OnCommand(unsigned id) override;
    bool HandlesCommand(unsigned id) const override { return handled.count(id) != 0; }

    std::set<unsigned> handled;
    std::multiset<unsigned> carriedOut;
};

// A resource root in a temporary folder: "<root>/ribbon/<id>.xml" and so on,
// with the icons and command catalogue of the registered bundle.
class ScratchBundle
{
public:
    ScratchBundle();
    QString root() const { return m_dir.path(); }
    // Writes "<root>/<folder>/<id>.xml".
    void write(const QString &folder, unsigned id, const QByteArray &xml);

private:
    QTemporaryDir m_dir;
};
