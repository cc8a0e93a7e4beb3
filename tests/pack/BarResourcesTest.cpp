/*
 * Loads the menu bar, toolbars and ribbon of the English and Korean resources and checks that they
 * agree with each other and with the texts and icons they need. BarCommands reads one language's
 * bars into sets of ids, which the tests compare between languages, with a hand-kept list of
 * commands, and with the string tables and the command catalogue. English lies at the resource
 * root, while Korean is registered under "/ko" from a file of its own. That is why registerKorean
 * has to run before a ":/ko" path is read; BarCommands and strings call it themselves.
 */
#include "PackTestSupport.h"
#include "framework/CommandAction.h"
#include "framework/CommandCatalog.h"
#include "framework/CommandManager.h"
#include "pack/MenuResource.h"
#include "pack/RibbonDefinition.h"
#include "pack/ToolBarResource.h"
#include "pellux/Utils.h"
#include "resource.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QResource>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace {

using IdSet = std::set<unsigned>;

// The root is put in front of resource paths such as "/strings" and "/icons/", so one piece of
// code reads either language. The name also ends up in the names of the parameterised tests.
struct Language
{
    const char *name;
    QString root;
    unsigned ribbon;
};

const Language kEnglish{"English", QStringLiteral(":"), IDR_RIBBON_ENGLISH};
const Language kKorean{"Korean", QStringLiteral(":/ko"), IDR_RIBBON_KOREAN};
// These ids serve twice: they select the toolbars to load, and each must also have an entry in the
// string table.
constexpr unsigned kToolBars[] = {IDR_TOOLBAR_STANDARD, IDR_TOOLBAR_PROJECT, IDR_TOOLBAR_VIEW, IDR_TOOLBAR_HELP};

void registerKorean()
{
    // A static local, so the file is registered once per process and later calls only check the
    // remembered result. A failed ASSERT_TRUE leaves just this helper; the caller carries on.
    static const bool registered = QResource::registerResource(TestEnvironment::binDir()
                                                                   + QStringLiteral("/MainRes_Kor.rcc"),
                                                               QStringLiteral("/ko"));
    ASSERT_TRUE(registered);
}

// Goes down into submenus and adds their commands to the same set, so a command offered in two
// places counts once. Actions that are not a CCommandAction, such as separators, add no id.
void collectMenu(QMenu *menu, IdSet &ids)
{
    Q_EMIT menu->aboutToShow(); // fills the recent-project entries
    for (QAction *action : menu->actions()) {
        if (auto *command = dynamic_cast<CCommandAction *>(action))
            ids.insert(command->commandId());
        if (action->menu())
            collectMenu(action->menu(), ids);
    }
}

// Everything one language's bars offer, read the way the layouts read it.
struct BarCommands
{
    // The ASSERT macros cannot be used in a constructor, so a failed load is recorded with EXPECT
    // and reading goes on with what there is. The bars and the command manager are local; only the
    // ids outlive them.
    explicit BarCommands(const Language &language)
    {
        registerKorean();
        CCommandManager commands(&target, language.root);
        QMenuBar bar;
        QString error;
        EXPECT_TRUE(MenuResource::load(&bar, IDR_MAINFRAME, commands, &error)) << error.toStdString();
        for (QAction *popup : bar.actions()) {
            EXPECT_FALSE(popup->text().isEmpty());
            collectMenu(popup->menu(), menu);
        }
        for (unsigned id : kToolBars) {
            QToolBar toolBar;
            EXPECT_TRUE(ToolBarResource::load(&toolBar, id, commands, &error)) << error.toStdString();
            for (QAction *action : toolBar.actions()) {
                // The map entry appears with the first command found, so a toolbar without
                // commands leaves no entry at all.
                if (auto *command = dynamic_cast<CCommandAction *>(action))
                    toolBars[id].insert(command->commandId());
            }
        }
        RibbonDefinition definition;
        EXPECT_TRUE(definition.load(RibbonDefinition::path(language.root, language.ribbon), &error))
            << error.toStdString();
        EXPECT_EQ(definition.id, language.ribbon);
        for (unsigned id : definition.commandIds())
            ribbon.insert(id);
        // Taken from a field of its own; if commandIds already gave it, the set absorbs the
        // repeat.
        ribbon.insert(definition.application.recentFirstCommand);
        for (unsigned id : definition.textIds())
            texts.insert(id);
        // Kept as a vector, so comparing two languages also compares the order and any repeated
        // ids.
        for (const StatusElementDef &element : definition.statusBar)
            statusBar.push_back(element.id);
    }

    // Joins the commands of the menu, ribbon and toolbars. The ids in texts and statusBar stay out
    // because they are looked up as strings, not checked as commands.
    IdSet all() const
    {
        IdSet out = menu;
        out.insert(ribbon.begin(), ribbon.end());
        for (const auto &[id, ids] : toolBars)
            out.insert(ids.begin(), ids.end());
        return out;
    }

    AcceptingTarget target;
    IdSet menu;
    std::map<unsigned, IdSet> toolBars;
    IdSet ribbon;
    IdSet texts;
    std::vector<unsigned> statusBar;
};

QMap<unsigned, QString> strings(const Language &language)
{
    registerKorean();
    return Utils::ReadStringTable(language.root + QStringLiteral("/strings"));
}

// Gives the share of pixels that are not fully transparent; a faint pixel counts as much as a
// solid one. At 16 by 16 there are 256 pixels, so passing 0.15 takes at least 39 of them. An empty
// image divides 0 by 0, and the resulting NaN fails the comparison too.
double coveredShare(const QImage &image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return double(covered) / double(image.width() * image.height());
}

// One precomposed syllable is enough, so a label that mixes Korean with Latin letters passes. An
// empty text does not.
bool hasHangul(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// Every command of the frame's and the application's command tables.
IdSet commandTables()
{
    // Kept by hand: a command missing here is checked only if one of the bars offers it.
    IdSet ids = {ID_PROJECT_NEW,
                 ID_PROJECT_OPEN,
                 ID_PROJECT_IMPORT_DUMP,
                 ID_PROJECT_CLOSE,
                 ID_PROJECT_SAVE,
                 ID_PROJECT_SAVE_AS,
                 ID_PROJECT_COMPARE,
                 ID_APP_EXIT_PROGRAM,
                 ID_TOOLS_OPTIONS,
                 ID_TOOLBAR_CUSTOMIZE,
                 ID_VIEW_RIBBON,
                 ID_VIEW_CLASSIC,
                 ID_VIEW_EXPLORER,
                 ID_DRIVE_INFORMATION,
                 ID_DRIVE_CONNECTION_STATE,
                 ID_APP_ABOUT,
                 ID_APP_ABOUT_BOX,
                 ID_HELP_MANUAL,
                 ID_HELP,
                 ID_FILE_NEW,
                 ID_FILE_OPEN,
                 ID_FILE_PRINT_SETUP};
    for (unsigned id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        ids.insert(id);
    return ids;
}

// Equality alone would also hold for two equally incomplete languages, so the number of toolbars
// and a few menu commands are checked on their own.
TEST(BarResources, BothLanguagesOfferTheSameCommands)
{
    const BarCommands english(kEnglish);
    const BarCommands korean(kKorean);
    EXPECT_EQ(english.menu, korean.menu);
    EXPECT_EQ(english.toolBars, korean.toolBars);
    EXPECT_EQ(english.ribbon, korean.ribbon);
    EXPECT_EQ(english.statusBar, korean.statusBar);
    EXPECT_EQ(english.toolBars.size(), 4u);
    for (unsigned id : {ID_PROJECT_NEW, ID_PROJECT_SAVE, ID_PROJECT_CLOSE, ID_VIEW_RIBBON, ID_VIEW_CLASSIC,
                        ID_TOOLS_OPTIONS, ID_APP_ABOUT_BOX})
        EXPECT_TRUE(english.menu.count(id)) << id;
}

TEST(BarResources, LayoutsTogetherOfferTheFrameAndApplicationCommands)
{
    const IdSet offered = BarCommands(kEnglish).all();
    // The standard new and open commands and the later recent entries have
    // texts and icons, but no bar of their own: the project commands stand for them.
    IdSet unlisted = {ID_FILE_NEW, ID_FILE_OPEN};
    // Starts one past the first recent entry, which therefore still has to be offered by a bar.
    for (unsigned id = ID_FILE_MRU_FIRST + 1; id <= ID_FILE_MRU_LAST; ++id)
        unlisted.insert(id);
    for (unsigned id : commandTables()) {
        if (!unlisted.count(id)) {
            EXPECT_TRUE(offered.count(id)) << id;
        }
    }
}

// GoogleTest finds this overload through the type's namespace and prints the language's name in
// place of its raw bytes.
void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name;
}

class EachLanguage : public ::testing::TestWithParam<Language>
{
};

TEST_P(EachLanguage, EveryCommandHasATextAndASharpIcon)
{
    const Language &language = GetParam();
    const QMap<unsigned, QString> table = strings(language);
    CCommandCatalog catalog;
    QString error;
    ASSERT_TRUE(catalog.load(language.root + QStringLiteral("/commands.xml"), &error)) << error.toStdString();
    // Bars and tables are joined, so commands that no bar offers need a text and an icon as well.
    IdSet ids = BarCommands(language).all();
    const IdSet tables = commandTables();
    ids.insert(tables.begin(), tables.end());
    for (unsigned id : ids) {
        // Only the part before the first line break is the label. An unknown id gives an empty
        // text and fails the next check.
        const QString label = table.value(id).section(u'\n', 0, 0);
        EXPECT_FALSE(label.isEmpty()) << language.name << " command " << id << " has no text";
        if (language.root == kKorean.root) {
            EXPECT_TRUE(hasHangul(label)) << "untranslated: " << id << " " << label.toStdString();
        }
        const CCommandCatalog::Entry *entry = catalog.find(id);
        // Fatal, because the entry is dereferenced just below. Missing texts are merely recorded,
        // so a single run can list several.
        ASSERT_TRUE(entry && !entry->icon.isEmpty()) << "command " << id << " has no icon";
        const QString path = language.root + QStringLiteral("/icons/") + entry->icon + QStringLiteral(".svg");
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        const QIcon icon(path);
        // The size asked for is in logical pixels: ratio 1.0 must give a 16 by 16 image and ratio
        // 2.0 one of 32 by 32.
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = icon.pixmap(QSize(16, 16), ratio).toImage();
            // Drawn at the device size, not scaled from a smaller picture.
            EXPECT_EQ(image.size(), QSize(int(16 * ratio), int(16 * ratio))) << path.toStdString();
            EXPECT_GT(coveredShare(image), 0.15) << path.toStdString() << " draws almost nothing";
        }
    }
}

TEST_P(EachLanguage, EveryNamedTextExists)
{
    const Language &language = GetParam();
    const QMap<unsigned, QString> table = strings(language);
    const BarCommands bars(language);
    IdSet ids = bars.texts;
    ids.insert({IDS_LAYOUT_CLASSIC, IDS_LAYOUT_RIBBON, IDS_MENU_BAR});
    ids.insert(std::begin(kToolBars), std::end(kToolBars));
    for (unsigned id : bars.statusBar) {
        // An id of 0 names no string, so such status bar elements are left out.
        if (id != 0)
            ids.insert(id);
    }
    for (unsigned id : ids)
        EXPECT_FALSE(table.value(id).isEmpty()) << language.name << " has no string " << id;
}

// GoogleTest allows only letters, digits and underscores in these suffixes and needs them to be
// distinct.
INSTANTIATE_TEST_SUITE_P(BarResources, EachLanguage, ::testing::Values(kEnglish, kKorean),
                         [](const ::testing::TestParamInfo<Language> &info) { return std::string(info.param.name); });

TEST(BarResources, FrameStringTablesHoldTheSameIdsAndPlaceholders)
{
    registerKorean();
    const auto english = Utils::ReadStringTable(QStringLiteral(":/strings"));
    const auto korean = Utils::ReadStringTable(QStringLiteral(":/ko/strings"));
    // The source text tells which ids to check; the strings compared come from the loaded
    // resources.
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/resources/en/strings/frame.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        bool ok = false;
        // Takes the number before the tab, so "123", a tab and a text give 123. A line without a
        // tab gives an empty piece, which fails the conversion and is skipped like other lines
        // without an id.
        const unsigned id = line.left(line.indexOf('\t')).toUInt(&ok);
        if (!ok)
            continue;
        ++checked;
        ASSERT_TRUE(korean.contains(id)) << id;
        // Counts are compared, not positions, since a translation may reorder its arguments. A
        // lost placeholder would drop an argument, and a lost line break would change how the text
        // splits into parts.
        for (const QString &placeholder : {QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("\n")})
            EXPECT_EQ(english.value(id).count(placeholder), korean.value(id).count(placeholder)) << id;
    }
    // Without this, a source file with no readable lines would pass with nothing compared.
    EXPECT_GT(checked, 50);
}

// Image formats come from plug-ins found at run time, so a missing one is named here directly.
TEST(BarResources, SvgImagePluginIsFound)
{
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("svg"));
}

} // namespace
