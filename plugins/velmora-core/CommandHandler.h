#pragma once

#include "host/ICommandHandler.h"

#include <QString>

struct DriveContext;

// The plug-in's two commands of the main frame: they report on the drive
// the user works on.
class CCommandHandler : public ICommandHandler
{
public:
    explicit CCommandHandler(DriveContext &context) : m_context(context) {}

    void Reserved() override {}
    // The current drive's connection state.
    int OnCommand40181() override;
    // The current drive's name, model and version.
    int OnCommand40180() override;

private:
    void show(const QString &text) const;

    DriveContext &m_context; // not owned: the factory's
};
