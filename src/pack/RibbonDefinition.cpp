/*
 * Parses a ribbon XML file into a RibbonDefinition and lists the command and string IDs it uses.
 * Reader descends by element: each read method for an element starts on its start tag, and its
 * content is consumed up to the end tag before the loop above asks for the next one. The first
 * error sets the message and travels up as false through all the callers. load() parses into a
 * separate object and replaces the definition only when the whole file was good.
 */
#include "pack/RibbonDefinition.h"

#include "pack/ResourceXml.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Reads one definition; every read* returns false after setting the error.
class Reader
{
public:
    // The XML reader pulls from the device while parsing, so the device must outlive this object.
    // The error pointer may be null.
    Reader(QIODevice *device, const QString &path, QString *error) : m_xml(device), m_path(path), m_error(error) {}

    bool readRibbon(RibbonDefinition &out);

private:
    bool fail(const QString &message) { return ResourceXml::fail(m_error, m_path, m_xml, message); }
    bool uintAttr(QLatin1String name, unsigned fallback, unsigned &out);
    bool requiredId(QLatin1String name, unsigned &out);
    bool readTopLevel(RibbonDefinition &out);
    bool readItem(std::vector<RibbonItemDef> &items);
    bool readApplication(RibbonApplicationDef &out);
    bool readQuickAccess(std::vector<unsigned> &out);
    bool readCategory(RibbonCategoryDef &out);
    bool readPanel(RibbonPanelDef &out);
    bool readStatusBar(std::vector<StatusElementDef> &out, bool extended);
    bool readStatusElement(StatusElementDef &out);
    bool finish();

    QXmlStreamReader m_xml;
    QString m_path;
    QString *m_error;
};

bool Reader::uintAttr(QLatin1String name, unsigned fallback, unsigned &out)
{
    if (ResourceXml::readUInt(m_xml, name, fallback, out))
        return true;
    return fail(QStringLiteral("attribute %1 must be a number").arg(name));
}

// The presence test comes first because uintAttr() would quietly turn a missing attribute into 0.
// A written 0 passes here; readCategory() rejects it for contexts on its own.
bool Reader::requiredId(QLatin1String name, unsigned &out)
{
    if (!m_xml.attributes().hasAttribute(name))
        return fail(QStringLiteral("<%1> needs the attribute %2").arg(m_xml.name(), name));
    return uintAttr(name, 0, out);
}

// readNextStartElement() returns false both at the end of the parent element and on malformed XML.
// The element loops end with this call to tell the two apart.
bool Reader::finish()
{
    if (m_xml.hasError())
        return fail(m_xml.errorString());
    return true;
}

bool Reader::readRibbon(RibbonDefinition &out)
{
    // On malformed XML finish() reports the parser's error and the && stops there. If the parser
    // has no error to report, the second message is set. Both ways give false.
    if (!m_xml.readNextStartElement())
        return finish() && fail(QStringLiteral("the file holds no element"));
    if (m_xml.name() != u"ribbon")
        return fail(QStringLiteral("the root element must be <ribbon>"));
    if (!uintAttr(QLatin1String("id"), 0, out.id))
        return false;
    while (m_xml.readNextStartElement()) {
        if (!readTopLevel(out))
            return false;
    }
    return finish();
}

// Elements may come in any order. Each branch has to leave the reader on the end tag of its
// element, since readRibbon() goes on from there.
bool Reader::readTopLevel(RibbonDefinition &out)
{
    const QStringView name = m_xml.name();
    if (name == u"application-button")
        return readApplication(out.application);
    if (name == u"quick-access")
        return readQuickAccess(out.quickAccess);
    if (name == u"help") {
        const bool ok = requiredId(QLatin1String("command"), out.helpCommand);
        m_xml.skipCurrentElement();
        return ok;
    }
    if (name == u"category" || name == u"context-category") {
        out.categories.emplace_back();
        // The reference stays valid because readCategory() adds nothing to the list of categories
        // itself.
        return readCategory(out.categories.back());
    }
    if (name == u"status-bar") {
        out.hasStatusBar = true;
        return readStatusBar(out.statusBar, false);
    }
    return fail(QStringLiteral("unknown element <%1>").arg(name));
}

bool Reader::readItem(std::vector<RibbonItemDef> &items)
{
    RibbonItemDef item;
    if (m_xml.name() == u"separator") {
        item.kind = RibbonItemDef::Separator;
    } else if (m_xml.name() == u"command") {
        if (!requiredId(QLatin1String("id"), item.id))
            return false;
        const QStringView size = m_xml.attributes().value(QLatin1String("size"));
        if (!size.isEmpty() && size != u"large" && size != u"small")
            return fail(QStringLiteral("size must be large or small"));
        // An item without a size attribute counts as small.
        item.large = size == u"large";
    } else {
        return fail(QStringLiteral("expected <command> or <separator>, found <%1>").arg(m_xml.name()));
    }
    items.push_back(item);
    // Moves to the item's end tag, passing over any content. Without it, the caller's next
    // readNextStartElement() would meet that end tag, return false and end the loop after the
    // first item.
    m_xml.skipCurrentElement();
    return true;
}

bool Reader::readApplication(RibbonApplicationDef &out)
{
    if (!uintAttr(QLatin1String("text"), 0, out.text))
        return false;
    out.icon = m_xml.attributes().value(QLatin1String("icon")).toString();
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"recent-projects") {
            if (!readItem(out.items))
                return false;
            continue;
        }
        // The element alone asks for the list. Without attributes its text ID is 0 and its
        // commands start at ID_FILE_MRU_FIRST.
        out.hasRecentProjects = true;
        if (!uintAttr(QLatin1String("text"), 0, out.recentText)
            || !uintAttr(QLatin1String("first-command"), ID_FILE_MRU_FIRST, out.recentFirstCommand))
            return false;
        m_xml.skipCurrentElement();
    }
    return finish();
}

// Uses readItem() for the checks, so a size is validated and then dropped. The IDs are appended
// after the loop, so a bad element leaves the list as it was.
bool Reader::readQuickAccess(std::vector<unsigned> &out)
{
    std::vector<RibbonItemDef> items;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"command")
            return fail(QStringLiteral("quick access holds only <command> elements"));
        if (!readItem(items))
            return false;
    }
    for (const RibbonItemDef &item : items)
        out.push_back(item.id);
    return finish();
}

// Serves both kinds of category. On a plain one the context and caption attributes are not read,
// so its context ID stays 0.
bool Reader::readCategory(RibbonCategoryDef &out)
{
    const bool context = m_xml.name() == u"context-category";
    if (!uintAttr(QLatin1String("text"), 0, out.text))
        return false;
    if (context
        && (!requiredId(QLatin1String("context"), out.contextId)
            || !uintAttr(QLatin1String("caption"), 0, out.contextCaption)))
        return false;
    // 0 stands for a main category: RibbonBar would show this one from the start, and no request
    // for a context would match it.
    if (context && out.contextId == 0)
        return fail(QStringLiteral("a context ID must not be 0"));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"panel")
            return fail(QStringLiteral("a category holds only <panel> elements"));
        out.panels.emplace_back();
        if (!readPanel(out.panels.back()))
            return false;
    }
    return finish();
}

bool Reader::readPanel(RibbonPanelDef &out)
{
    if (!uintAttr(QLatin1String("text"), 0, out.text))
        return false;
    while (m_xml.readNextStartElement()) {
        if (!readItem(out.items))
            return false;
    }
    return finish();
}

// Reads the bar's elements and, by calling itself once, those of the extended group into the same
// list. An <extended> inside another reaches readStatusElement(), which rejects it as unknown.
bool Reader::readStatusBar(std::vector<StatusElementDef> &out, bool extended)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"extended" && !extended) {
            if (!readStatusBar(out, true))
                return false;
            // The inner call has already consumed the group up to its end tag, so there is nothing
            // to skip.
            continue;
        }
        StatusElementDef element;
        element.extended = extended;
        if (!readStatusElement(element))
            return false;
        out.push_back(element);
        m_xml.skipCurrentElement();
    }
    // Puts the main group first and keeps the file's order within each group: a, extended b, c
    // becomes a, c, b. Only the outer call does this, once both groups are in.
    if (!extended)
        std::stable_partition(out.begin(), out.end(), [](const StatusElementDef &e) { return !e.extended; });
    return finish();
}

bool Reader::readStatusElement(StatusElementDef &out)
{
    const QStringView name = m_xml.name();
    if (name == u"pane")
        out.kind = StatusElementDef::Pane;
    else if (name == u"progress")
        out.kind = StatusElementDef::Progress;
    else if (name == u"slider")
        out.kind = StatusElementDef::Slider;
    else
        return fail(QStringLiteral("unknown status-bar element <%1>").arg(name));
    // The order matters: min is read before pos, whose default it is. With min 10 alone, pos
    // becomes 10 and max 100.
    if (!requiredId(QLatin1String("id"), out.id) || !uintAttr(QLatin1String("text"), 0, out.text)
        || !uintAttr(QLatin1String("width"), 0, out.width) || !uintAttr(QLatin1String("stretch"), 0, out.stretch)
        || !uintAttr(QLatin1String("min"), 0, out.minimum) || !uintAttr(QLatin1String("max"), 100, out.maximum)
        || !uintAttr(QLatin1String("pos"), out.minimum, out.position))
        return false;
    const QStringView command = m_xml.attributes().value(QLatin1String("command"));
    if (!command.isEmpty() && command != u"yes" && command != u"no")
        return fail(QStringLiteral("command must be yes or no"));
    // An element with ID 0 has no command to issue, whatever the attribute says.
    out.command = command != u"no" && out.id != 0;
    // Checked for every kind; the defaults 0, 0 and 100 pass. A min of 200 without a max fails,
    // since max is then 100.
    if (out.minimum > out.maximum || out.position < out.minimum || out.position > out.maximum)
        return fail(QStringLiteral("a slider needs min <= pos <= max"));
    return true;
}

// Keeps the order of first appearance and drops 0, which means no command or no text.
void addOnce(std::vector<unsigned> &ids, unsigned id)
{
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

void addItems(std::vector<unsigned> &ids, const std::vector<RibbonItemDef> &items)
{
    for (const RibbonItemDef &item : items) {
        if (item.kind == RibbonItemDef::Command)
            addOnce(ids, item.id);
    }
}

} // namespace

bool RibbonDefinition::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Parsed apart from this object, so a failure halfway leaves the present definition whole.
    RibbonDefinition read;
    if (!Reader(&file, path, error).readRibbon(read))
        return false;
    *this = std::move(read);
    return true;
}

QString RibbonDefinition::path(const QString &root, unsigned id)
{
    return ResourceXml::path(root, QStringLiteral("ribbon"), id);
}

std::vector<unsigned> RibbonDefinition::commandIds() const
{
    std::vector<unsigned> ids;
    addItems(ids, application.items);
    for (unsigned id : quickAccess)
        addOnce(ids, id);
    addOnce(ids, helpCommand);
    for (const RibbonCategoryDef &category : categories) {
        for (const RibbonPanelDef &panel : category.panels)
            addItems(ids, panel.items);
    }
    return ids;
}

// Covers the status bar's texts too, while commandIds() leaves its elements out.
std::vector<unsigned> RibbonDefinition::textIds() const
{
    std::vector<unsigned> ids;
    addOnce(ids, application.text);
    addOnce(ids, application.recentText);
    for (const RibbonCategoryDef &category : categories) {
        addOnce(ids, category.text);
        addOnce(ids, category.contextCaption);
        for (const RibbonPanelDef &panel : category.panels)
            addOnce(ids, panel.text);
    }
    for (const StatusElementDef &element : statusBar)
        addOnce(ids, element.text);
    return ids;
}
