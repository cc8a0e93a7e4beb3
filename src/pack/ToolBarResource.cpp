/*
 * Reads a toolbar's XML file and appends its commands and separators to a QToolBar. load works in
 * two passes: readButtons first parses the whole file into a list of IDs, then the list is turned
 * into actions. The toolbar is not touched until parsing has succeeded.
 */
#include "pack/ToolBarResource.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/ResourceXml.h"

#include <QFile>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {
// 0 stands for a separator.
bool readButtons(QXmlStreamReader &xml, const QString &path, std::vector<unsigned> &buttons, QString *error)
{
    if (!xml.readNextStartElement() || xml.name() != u"toolbar")
        return ResourceXml::fail(error, path, xml, QStringLiteral("the root element must be <toolbar>"));
    while (xml.readNextStartElement()) {
        unsigned id = 0;
        if (xml.name() == u"command") {
            // An ID of 0 is refused because 0 already marks a separator in the list. Command 5, a
            // separator and command 7 become 5, 0, 7.
            if (!ResourceXml::readUInt(xml, QLatin1String("id"), 0, id) || id == 0)
                return ResourceXml::fail(error, path, xml, QStringLiteral("<command> needs a numeric id"));
        } else if (xml.name() != u"separator") {
            return ResourceXml::fail(error, path, xml, QStringLiteral("unknown toolbar element <%1>").arg(xml.name()));
        }
        buttons.push_back(id);
        // Moves to the element's end tag, so the next read finds its sibling. Without this the
        // loop would meet that end tag and stop after one element.
        xml.skipCurrentElement();
    }
    // readNextStartElement returns false both at the closing tag and on malformed XML, so the two
    // are told apart here.
    return !xml.hasError() || ResourceXml::fail(error, path, xml, xml.errorString());
}
} // namespace

namespace ToolBarResource {

bool load(QToolBar *bar, unsigned id, CCommandManager &commands, QString *error)
{
    const QString path = ResourceXml::path(commands.resourceRoot(), QStringLiteral("toolbars"), id);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    std::vector<unsigned> buttons;
    if (!readButtons(xml, path, buttons, error))
        return false;
    for (unsigned button : buttons) {
        if (button == 0)
            bar->addSeparator();
        else
            bar->addAction(commands.action(button));
    }
    return true;
}

} // namespace ToolBarResource
