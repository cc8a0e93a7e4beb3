#pragma once

#include "pellux/Utils.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QResource>
#include <QString>

// Offscreen unless a platform or a display is given; before the application.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The texts of the English bundle beside the program, as the program reads
// them; after the application.
inline void loadEnglishBundle()
{
    QResource::registerResource(QCoreApplication::applicationDirPath() + QStringLiteral("/MainRes.rcc"));
    Utils::ReloadStrings();
}
