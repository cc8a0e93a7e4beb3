#include "app/VelmoraCommandLineInfo.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
TEST(CommandLineTest, SwitchAndPlainParametersFollowTheParsingRules)
{
    using Info = CVelmoraCommandLineInfo;
    struct Case
    {
        QStringList arguments;
        int driveProxy;
        QString proxyFile;
        Info::ShellCommand command;
        QString fileName;
    };
    const Case cases[] = {
        {{}, 0, QString(), Info::FileNew, QString()},
        {{QStringLiteral("-DriveProxy:/tmp/in.xml")}, 1, QStringLiteral("/tmp/in.xml"), Info::FileNew, QString()},
        // The name is matched without regard to case, the separator is any character.
        {{QStringLiteral("-driveproxy:C:\\in.xml")}, 1, QStringLiteral("C:\\in.xml"), Info::FileNew, QString()},
        {{QStringLiteral("-DRIVEPROXY=in.xml")}, 1, QStringLiteral("in.xml"), Info::FileNew, QString()},
        // The character after the name is always dropped.
        {{QStringLiteral("-DriveProxyFile.xml")}, 1, QStringLiteral("ile.xml"), Info::FileNew, QString()},
        {{QStringLiteral("-DriveProxy")}, 1, QString(), Info::FileNew, QString()},
        {{QStringLiteral("-DriveProx:in.xml")}, 0, QString(), Info::FileNew, QString()},
        {{QStringLiteral("-DriveProxy:a.xml"), QStringLiteral("-DriveProxy:b.xml")},
         1,
         QStringLiteral("b.xml"),
         Info::FileNew,
         QString()},
        // Switches the program does not know are passed over.
        {{QStringLiteral("-nologo")}, 0, QString(), Info::FileNew, QString()},
        // Unquoted parts of one path are joined with one blank.
        {{QStringLiteral("C:\\My"), QStringLiteral("Projects\\a.vmproj")},
         0,
         QString(),
         Info::FileOpen,
         QStringLiteral("C:\\My Projects\\a.vmproj")},
        {{QStringLiteral("  /p/a.vmproj\t")}, 0, QString(), Info::FileOpen, QStringLiteral("/p/a.vmproj")},
        // A lone "-" is a switch without text and counts as a plain "-".
        {{QStringLiteral("-")}, 0, QString(), Info::FileOpen, QStringLiteral("-")},
        // An absolute path here begins with a slash and is no switch.
        {{QStringLiteral("/home/u/p.vmproj")}, 0, QString(), Info::FileOpen, QStringLiteral("/home/u/p.vmproj")},
        {{QStringLiteral("/p/a.vmproj"), QStringLiteral("-DriveProxy:x.xml")},
         1,
         QStringLiteral("x.xml"),
         Info::FileOpen,
         QStringLiteral("/p/a.vmproj")},
        {{QStringLiteral("-DriveProxy:x.xml"), QStringLiteral("/p/a.vmproj")},
         1,
         QStringLiteral("x.xml"),
         Info::FileOpen,
         QStringLiteral("/p/a.vmproj")},
    };
    for (const Case &c : cases) {
        Info info;
        info.ParseCommandLine(c.arguments);
        const std::string label = c.arguments.join(u'|').toStdString();
        EXPECT_EQ(info.m_bDriveProxy, c.driveProxy) << label;
        EXPECT_EQ(info.GetProxyFile(), c.proxyFile) << label;
        EXPECT_EQ(info.m_nShellCommand, c.command) << label;
        EXPECT_EQ(info.m_strFileName, c.fileName) << label;
    }
}
} // namespace
