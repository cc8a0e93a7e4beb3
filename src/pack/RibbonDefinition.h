#pragma once

#include "resource.h"

#include <QString>

#include <vector>

// A ribbon definition of the bundles ("<root>/ribbon/<id>.xml", format in
// docs/ribbon-format.md): the application button, the quick access buttons,
// the categories with their panels, and the status bar's elements. Texts are
// string IDs of the string table.
struct RibbonItemDef
{
    enum Kind { Command, Separator };
    Kind kind = Command;
    unsigned id = 0;
    bool large = false;
};

struct RibbonPanelDef
{
    unsigned text = 0;
    std::vector<RibbonItemDef> items;
};

struct RibbonCategoryDef
{
    unsigned text = 0;
    unsigned contextId = 0;      // 0: a main category, always shown
    unsigned contextCaption = 0; // string ID of the context's caption
    std::vector<RibbonPanelDef> panels;
};

struct RibbonApplicationDef
{
    unsigned text = 0;
    QString icon;
    std::vector<RibbonItemDef> items;
    bool hasRecentProjects = false;
    unsigned recentText = 0;
    unsigned recentFirstCommand = ID_FILE_MRU_FIRST;
};

struct StatusElementDef
{
    enum Kind { Pane, Progress, Slider };
    Kind kind = Pane;
    unsigned id = 0;
    unsigned text = 0; // string ID of the initial text, 0 for none
    unsigned width = 0;
    unsigned stretch = 0;
    bool extended = false; // in the right-hand group
    bool command = true;   // issues and follows the command of its ID
    unsigned minimum = 0;
    unsigned maximum = 100;
    unsigned position = 0;
};

struct RibbonDefinition
{
    unsigned id = 0;
    RibbonApplicationDef application;
    std::vector<unsigned> quickAccess;
    unsigned helpCommand = 0;
    std::vector<RibbonCategoryDef> categories;
    bool hasStatusBar = false;
    std::vector<StatusElementDef> statusBar; // main group first, then the extended one

    // Replaces this definition; false with "file:line: message" on bad input.
    bool load(const QString &path, QString *error = nullptr);
    static QString path(const QString &root, unsigned id);

    // Every command ID that the application menu, quick access, help button
    // and panels offer, in definition order, each once.
    std::vector<unsigned> commandIds() const;
    // Every string ID that the definition names.
    std::vector<unsigned> textIds() const;
};
