#pragma once

#include "framework/CommandCatalog.h"

#include <QIcon>
#include <QObject>
#include <QSet>

#include <functional>
#include <map>

class CCmdTarget;
class CCommandAction;
class CIdleUpdater;
class CRecentFileList;
class QColor;
class QMenu;

// The actions of the program's commands, one per command ID, made on first
// use with their texts, icon and shortcut from the loaded bundle. A triggered
// action goes to the command target (the main frame's routing); the actions'
// states come from the same target when a menu is about to show and when the
// event loop falls idle.
class CCommandManager : public QObject
{
public:
    // The target is not owned. root: where the bundle's files are registered.
    explicit CCommandManager(CCmdTarget *target, const QString &root = QStringLiteral(":"), QObject *parent = nullptr);
    ~CCommandManager() override;

    QString resourceRoot() const { return m_root; }
    // False with a message when the command catalogue cannot be read; the
    // actions then have texts but no icons.
    bool catalogLoaded(QString *error = nullptr) const;

    CCommandAction *action(unsigned id);
    CCommandAction *findAction(unsigned id) const;

    // The first line of the command's string (with its '&' mnemonic) and the
    // second line, or the label when there is none.
    static QString label(unsigned id);
    static QString description(unsigned id);
    // Under a dark palette the icon's outlines take the palette's text colour.
    QIcon icon(unsigned id) const;
    bool hasIcon(unsigned id) const;
    // Whether the catalog gives the command a key, without making its action.
    bool hasShortcut(unsigned id) const;
    // The icons again, after the palette changed.
    void refreshIcons();

    // Routes the command to the target; true when some target carried it out.
    bool execute(unsigned id);

    void updateAction(CCommandAction *action);
    void updateAll();
    // Updates the menu's commands each time it is about to show, and those of
    // its submenus each time they are.
    void watchMenu(QMenu *menu);
    // Called with every watched menu that is about to show, before its
    // commands are updated: the frame's chance to change its entries.
    void setPopupHook(std::function<void(QMenu &)> hook) { m_popupHook = std::move(hook); }

    // Idle updates at most once per interval (milliseconds).
    void startIdleUpdates(int intervalMs = 100);
    void stopIdleUpdates();
    int updateCount() const { return m_nUpdates; }

    // The recent-project list that menus show; null when there is none.
    void setRecentFileList(CRecentFileList *list) { m_pRecentFileList = list; }
    CRecentFileList *recentFileList() const { return m_pRecentFileList; }

private:
    static QIcon darkThemeIcon(const QString &file, const QColor &outline);

    void updateMenu(QMenu *menu);

    CCmdTarget *m_pTarget;
    QString m_root;
    CCommandCatalog m_catalog;
    QString m_catalogError;
    std::map<unsigned, CCommandAction *> m_actions; // children of this object
    QSet<QMenu *> m_watchedMenus;
    CIdleUpdater *m_pIdle = nullptr;
    CRecentFileList *m_pRecentFileList = nullptr;
    std::function<void(QMenu &)> m_popupHook;
    int m_nUpdates = 0;
};
