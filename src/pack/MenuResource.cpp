/*
 * Turns a menu XML file into QMenu objects in a single forward pass. readPopups opens the file and
 * hands it to a Reader, which descends from the root through nested pop-ups and collects the
 * top-level ones in a vector. That vector may be partly filled when reading fails, so load and
 * loadPopup, which share this path, first look at the result and then keep or delete each pop-up.
 * Errors travel up as false or null, with the message in the caller's string.
 */
#include "pack/MenuResource.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/RecentProjectsList.h"
#include "pack/ResourceXml.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QXmlStreamReader>

#include <memory>

namespace {

// A recursive reader over one XML stream. Each element's method starts on its start tag and, when
// it succeeds, leaves the stream on its end tag; the loops depend on that to find the next
// sibling.
class Reader
{
public:
    Reader(QIODevice *device, const QString &path, CCommandManager &commands, QString *error)
        : m_xml(device), m_path(path), m_commands(commands), m_error(error)
    {
    }

    bool readMenu(QWidget *owner, std::vector<QMenu *> &popups);

private:
    bool fail(const QString &message) { return ResourceXml::fail(m_error, m_path, m_xml, message); }
    bool readId(QLatin1String name, unsigned &out);
    QMenu *makePopup(QWidget *owner);
    bool readEntries(QMenu *menu);
    bool readEntry(QMenu *menu);

    QXmlStreamReader m_xml;
    QString m_path;
    CCommandManager &m_commands;
    QString *m_error;
};

bool Reader::readId(QLatin1String name, unsigned &out)
{
    // Zero is refused even when it is written as a number, so no entry is made for command or text
    // 0.
    if (ResourceXml::readUInt(m_xml, name, 0, out) && out != 0)
        return true;
    return fail(QStringLiteral("<%1> needs a numeric %2").arg(m_xml.name(), name));
}

QMenu *Reader::makePopup(QWidget *owner)
{
    unsigned text = 0;
    if (!readId(QLatin1String("text"), text))
        return nullptr;
    // On a failed read the unique_ptr deletes the half-built menu together with its nested menus.
    // After release the owner is responsible for it as its QObject parent.
    auto menu = std::make_unique<QMenu>(Utils::LoadStringW(text), owner);
    if (!readEntries(menu.get()))
        return nullptr;
    return menu.release();
}

bool Reader::readEntries(QMenu *menu)
{
    while (m_xml.readNextStartElement()) {
        if (!readEntry(menu))
            return false;
    }
    // The loop ends in the same way at the closing tag and at malformed XML, so only hasError
    // tells a finished menu from a broken one.
    return !m_xml.hasError() || fail(m_xml.errorString());
}

bool Reader::readEntry(QMenu *menu)
{
    // This is a view into the reader and holds only until the stream moves on.
    const QStringView name = m_xml.name();
    if (name == u"popup") {
        QMenu *popup = makePopup(menu);
        if (popup)
            menu->addMenu(popup);
        // Returns before skipCurrentElement below: readEntries has already reached this pop-up's
        // end tag, and another skip would swallow the remaining entries of the enclosing menu.
        return popup != nullptr;
    }
    unsigned id = 0;
    if (name == u"separator") {
        menu->addSeparator();
    } else if (name == u"command") {
        if (!readId(QLatin1String("id"), id))
            return false;
        menu->addAction(m_commands.action(id));
    } else if (name == u"recent-projects") {
        unsigned text = 0;
        if (!readId(QLatin1String("text"), text)
            || !ResourceXml::readUInt(m_xml, QLatin1String("first-command"), ID_FILE_MRU_FIRST, id))
            return fail(QStringLiteral("<recent-projects> needs a text and a numeric first-command"));
        QMenu *recent = menu->addMenu(Utils::LoadStringW(text));
        // The list belongs to the submenu and goes with it, so no pointer is kept. Without a
        // first-command of its own it starts at ID_FILE_MRU_FIRST.
        new RecentProjectsList(recent, &m_commands, id);
    } else {
        return fail(QStringLiteral("unknown menu element <%1>").arg(name));
    }
    m_xml.skipCurrentElement();
    return true;
}

bool Reader::readMenu(QWidget *owner, std::vector<QMenu *> &popups)
{
    if (!m_xml.readNextStartElement() || m_xml.name() != u"menu")
        return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("the root element must be <menu>"));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"popup")
            return fail(QStringLiteral("a menu holds only <popup> elements"));
        QMenu *popup = makePopup(owner);
        if (!popup)
            return false;
        // Pop-ups finished before a later error stay in the vector, and the caller has to delete
        // them.
        popups.push_back(popup);
    }
    return !m_xml.hasError() || fail(m_xml.errorString());
}

// The pop-ups of the resource, made with owner as their parent.
bool readPopups(QWidget *owner, unsigned id, CCommandManager &commands, QString *error, std::vector<QMenu *> &popups)
{
    const QString path = ResourceXml::path(commands.resourceRoot(), QStringLiteral("menus"), id);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return Reader(&file, path, commands, error).readMenu(owner, popups);
}

} // namespace

namespace MenuResource {

bool load(QMenuBar *bar, unsigned id, CCommandManager &commands, QString *error)
{
    std::vector<QMenu *> popups;
    const bool ok = readPopups(bar, id, commands, error, popups);
    // Pop-ups reach the bar only after the whole file was read, which keeps a partial menu out. By
    // then any RecentProjectsList is connected to its menu, ahead of watchMenu.
    for (QMenu *popup : popups) {
        if (!ok) {
            delete popup;
            continue;
        }
        bar->addMenu(popup);
        commands.watchMenu(popup);
    }
    return ok;
}

QMenu *loadPopup(QWidget *owner, unsigned id, int position, CCommandManager &commands, QString *error)
{
    std::vector<QMenu *> popups;
    const bool ok = readPopups(owner, id, commands, error, popups);
    QMenu *kept = nullptr;
    for (size_t i = 0; i < popups.size(); ++i) {
        // Positions count from 0: of three pop-ups, position 1 keeps the second and deletes the
        // others. A negative position matches none.
        if (ok && int(i) == position)
            kept = popups[i];
        else
            delete popups[i];
    }
    // A failed read has already set its own message, which must not be replaced.
    if (ok && !kept && error)
        *error = QStringLiteral("menu %1 has no pop-up at position %2").arg(id).arg(position);
    return kept;
}

} // namespace MenuResource
