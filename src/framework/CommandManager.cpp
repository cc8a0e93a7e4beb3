/*
 * Builds one action per command ID on demand from the string table and the catalog, and keeps it
 * in m_actions for later requests. Triggering an action runs execute(), which hands the ID to the
 * target; state flows the other way, with updateAction() asking the target and applying the
 * answer. A watched menu about to show updates its own commands, while idle updates cover all
 * actions made so far. Without a target, commands fail and states stay as they are.
 */
#include "framework/CommandManager.h"

#include "framework/ActionCmdUI.h"
#include "framework/CommandAction.h"
#include "framework/CommandTarget.h"
#include "framework/IdleUpdater.h"
#include "framework/StringTable.h"
#include "framework/SvgFileIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcCommands, "torvane.commands")

namespace {
// Below this lightness of the window colour a theme counts as dark.
constexpr int kDarkLightness = 128;
const QByteArray kIconOutline = QByteArrayLiteral("#37424d");

QString line(unsigned id, int index)
{
    return Utils::LoadStringW(id).section(u'\n', index, index);
}

// The label for buttons: without the mnemonic, whether written "&Save" or,
// as Korean labels do, "저장(&S)", and without a trailing ellipsis.
QString buttonText(QString label)
{
    static const QRegularExpression trailingMnemonic(QStringLiteral("\\(&[^&]\\)"));
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    // Must come before the general rule, which would leave "(S)" behind. "&Save As..." ends as
    // "Save As", and "Cut && Paste" as "Cut & Paste".
    label.remove(trailingMnemonic);
    label.replace(mnemonic, QStringLiteral("\\1"));
    if (label.endsWith(QStringLiteral("...")))
        label.chop(3);
    return label.trimmed();
}
} // namespace

CCommandManager::CCommandManager(CCmdTarget *target, const QString &root, QObject *parent)
    : QObject(parent), m_pTarget(target), m_root(root)
{
    // A failed load is logged and not fatal: the catalog stays empty, and the kept message is what
    // makes catalogLoaded() return false.
    if (!m_catalog.load(m_root + QStringLiteral("/commands.xml"), &m_catalogError))
        qCWarning(lcCommands) << m_catalogError;
}

CCommandManager::~CCommandManager() = default;

bool CCommandManager::catalogLoaded(QString *error) const
{
    if (error)
        *error = m_catalogError;
    return m_catalogError.isEmpty();
}

CCommandAction *CCommandManager::action(unsigned id)
{
    if (CCommandAction *existing = findAction(id))
        return existing;
    // Owned by this object through its parent; m_actions keeps a plain pointer, so other code must
    // not delete it.
    auto *made = new CCommandAction(id, this);
    made->setText(label(id));
    made->setIconText(buttonText(label(id)));
    made->setStatusTip(description(id));
    made->setIcon(icon(id));
    if (const CCommandCatalog::Entry *entry = m_catalog.find(id); entry && !entry->shortcut.isEmpty())
        made->setShortcuts(QKeySequence::listFromString(entry->shortcut, QKeySequence::PortableText));
    connect(made, &QAction::triggered, this, [this, id] { execute(id); });
    m_actions[id] = made;
    return made;
}

CCommandAction *CCommandManager::findAction(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QString CCommandManager::label(unsigned id)
{
    return line(id, 0);
}

QString CCommandManager::description(unsigned id)
{
    const QString second = line(id, 1);
    return second.isEmpty() ? label(id) : second;
}

bool CCommandManager::hasIcon(unsigned id) const
{
    const CCommandCatalog::Entry *entry = m_catalog.find(id);
    return entry && !entry->icon.isEmpty()
           && QFile::exists(m_root + QStringLiteral("/icons/") + entry->icon + QStringLiteral(".svg"));
}

bool CCommandManager::hasShortcut(unsigned id) const
{
    const CCommandCatalog::Entry *entry = m_catalog.find(id);
    return entry && !entry->shortcut.isEmpty();
}

QIcon CCommandManager::icon(unsigned id) const
{
    if (!hasIcon(id))
        return {};
    const QString file = m_root + QStringLiteral("/icons/") + m_catalog.find(id)->icon + QStringLiteral(".svg");
    const QPalette palette = QGuiApplication::palette();
    if (palette.color(QPalette::Window).lightness() >= kDarkLightness)
        return QIcon(new CSvgFileIconEngine(file));
    return darkThemeIcon(file, palette.color(QPalette::WindowText));
}

QIcon CCommandManager::darkThemeIcon(const QString &file, const QColor &outline)
{
    // The icons are drawn with dark outlines for a light background; on a
    // dark one the outlines take the palette's text colour.
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = source.readAll();
    // Replaces the exact bytes of the outline colour; one spelt otherwise in the SVG, such as in
    // upper case, keeps its colour.
    svg.replace(kIconOutline, outline.name().toLatin1());
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void CCommandManager::refreshIcons()
{
    // The dark variant has its colours baked into pixmaps, so existing actions need new icons;
    // later ones read the current palette when made.
    for (const auto &[id, action] : m_actions)
        action->setIcon(icon(id));
}

bool CCommandManager::execute(unsigned id)
{
    const bool done = m_pTarget && m_pTarget->OnCommand(id);
    if (!done)
        qCDebug(lcCommands) << "nobody carried out command" << id;
    return done;
}

void CCommandManager::updateAction(CCommandAction *action)
{
    if (!m_pTarget)
        return;
    CActionCmdUI ui(action->commandId(), action);
    // With true, a command whose state no target decides is enabled exactly when HandlesCommand()
    // accepts it.
    ui.DoUpdate(*m_pTarget, true);
}

void CCommandManager::updateAll()
{
    ++m_nUpdates;
    // An update rule may call action() for a new ID meanwhile, since inserting into a std::map
    // keeps its iterators valid.
    for (const auto &[id, action] : m_actions)
        updateAction(action);
}

void CCommandManager::watchMenu(QMenu *menu)
{
    if (!menu || m_watchedMenus.contains(menu))
        return;
    // Recorded before the submenus are visited, so a menu reached again is not connected twice.
    m_watchedMenus.insert(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (m_popupHook)
            m_popupHook(*menu);
        updateMenu(menu);
    });
    // The pointer serves just as a key here, as the menu is already being destroyed. A stale key
    // would make a new menu at the same address look watched already.
    connect(menu, &QObject::destroyed, this, [this, menu] { m_watchedMenus.remove(menu); });
    for (QAction *entry : menu->actions())
        watchMenu(entry->menu());
}

void CCommandManager::updateMenu(QMenu *menu)
{
    for (QAction *entry : menu->actions()) {
        if (auto *command = dynamic_cast<CCommandAction *>(entry))
            updateAction(command);
        // Catches submenus added since the menu was first watched, for instance by the popup hook.
        watchMenu(entry->menu());
    }
}

void CCommandManager::startIdleUpdates(int intervalMs)
{
    // Removes a running updater first, so a second call changes the interval instead of adding
    // updates.
    stopIdleUpdates();
    m_pIdle = new CIdleUpdater([this] { updateAll(); }, intervalMs, this);
}

void CCommandManager::stopIdleUpdates()
{
    delete m_pIdle;
    m_pIdle = nullptr;
}
