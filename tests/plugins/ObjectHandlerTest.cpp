/*
 * Exercises the handler that deletes, pastes and adds drives in a project tree. Most tests use the
 * ShellTest fixture: they build a project with addDrive, send a request through doProcess, and
 * compare the result (1 done, 0 refused) with the children of the project, the calls logged by the
 * tree double and the number of change notices. A request is either a fixed delete or paste key or
 * the name of a catalogue entry, and its item is given by a target with a path or a child index.
 * The last test loads and unloads the plug-in itself.
 */
#include "ShellDoubles.h"

#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Item.h"
#include "pellux/NameHelper.h"
#include "pellux/ObjectHandlerFactory.h"

#include <QSet>

#include <functional>

using VelmoraTest::child;
using VelmoraTest::childNames;

namespace {
// Requests and catalogue names such as "K280 2.1" go through the same string argument, so the
// fixed keys are turned into QString once here.
const QString kDelete = QString::fromUtf16(ObjectRequest::kDelete);
const QString kPaste = QString::fromUtf16(ObjectRequest::kPaste);
const QString kMotor = QStringLiteral("Motor");

// Gives model and version in the form of a catalogue entry, for example "K280 2.1", or an empty
// string when the drive has no model. The item must have drive data, because that pointer is
// followed unchecked.
QString modelOf(const IItem *drive)
{
    const IModelDescription *model = drive->GetDriveData()->GetModelInfo();
    return model ? model->GetModel() + u' ' + model->GetVersion() : QString();
}

// An item of another kind that may be deleted and takes drives.
class DeletableItem : public CItem
{
public:
    explicit DeletableItem(const QString &name) : CItem(QStringLiteral("TEST#BIN"), name) {}
    int CanDelete() const override { return 1; }
    int CanPaste(const QString &typeKey) const override
    {
        // Has to match the type key of the drives, as one test pastes a drive onto this item.
        // Other kinds get 0.
        return typeKey == u"DRIVE#{69D29A1B-8D17-4E1D-BB8B-AE24F55C67A6}";
    }
};

// Sets the drive-name option for one test and removes it afterwards.
class ScopedPrefix
{
public:
    explicit ScopedPrefix(const QString &prefix) { CAppOptions::GetInstance().Set(PluginOpt::kDrivePrefix, prefix); }
    // Goes back to the option's default and not to the value found before, so two of these must
    // not be nested.
    ~ScopedPrefix() { CAppOptions::GetInstance().Set(PluginOpt::kDrivePrefix, PluginOpt::kDrivePrefix.defaultValue); }
};
} // namespace

TEST_F(ShellTest, DeleteTellsTheTreeFirstThenDeletesAndMarksTheProject)
{
    addDrive(QStringLiteral("A"));
    addDrive(QStringLiteral("B"));
    addDrive(QStringLiteral("C"));
    // Index 1 is B. The next request with index 1 meets C, which has moved up, and index 0 then
    // takes A.
    EXPECT_EQ(doProcess(kDelete, project, {}, 1), 1);
    EXPECT_EQ(childNames(project), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // The three addDrive calls leave no trace in this log or in the count below, so both show the
    // work of the handler alone.
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("RemoveItem B")});
    EXPECT_EQ(notify.count, 1);

    EXPECT_EQ(doProcess(kDelete, project, {}, 1), 1);
    EXPECT_EQ(doProcess(kDelete, project, {}, 0), 1);
    EXPECT_TRUE(project->GetChildren().isEmpty());
}

TEST_F(ShellTest, DeleteTakesTheDriveByItsPathAsWell)
{
    addDrive(QStringLiteral("A"));
    addDrive(QStringLiteral("B"));
    // An index of -1 leaves the choice to the path, whose numbers count children from 0: "1" is
    // the second drive.
    EXPECT_EQ(doProcess(kDelete, project, QStringLiteral("1"), -1), 1);
    EXPECT_EQ(childNames(project), QStringList{QStringLiteral("A")});
    EXPECT_EQ(tree.calls, QStringList{QStringLiteral("RemoveItem B")});
}

TEST_F(ShellTest, DeleteRefusesWhatIsNotThereOrCannotBeDeleted)
{
    IItem *drive = addDrive(QStringLiteral("A"));
    auto *note = new DeletableItem(QStringLiteral("Note"));
    // A new drive has six children, numbered 0 to 5, so the note becomes number 6 and its path is
    // "0/6".
    drive->AddChild(note);
    // The note is the telling case: it agrees to being deleted, yet it is refused because it is no
    // drive. For a deletion, an empty path with index -1 names nothing, while for a paste it means
    // the target itself.
    const struct
    {
        const char *what;
        IItem *target;
        const char *path;
        int index;
    } cases[] = {{"index below 0", project, "", -1},
                 {"index past the end", project, "", 1},
                 {"no target", nullptr, "", 0},
                 {"a parameter group", drive, "", 0},
                 {"a parameter group by path", project, "0/0", -1},
                 {"a deletable item that is no drive", project, "0/6", -1},
                 {"a path past the end", project, "0/7", -1},
                 {"a path that is no path", project, "0/x", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(doProcess(kDelete, c.target, QString::fromLatin1(c.path), c.index), 0);
    }
    EXPECT_EQ(childNames(project), QStringList{QStringLiteral("A")});
    // Six groups and the note: neither a group nor the note may be gone after the refusals.
    EXPECT_EQ(drive->GetChildren().size(), 7);
    // A refused request must not reach the tree at all, or the display would differ from the
    // project.
    EXPECT_TRUE(tree.calls.isEmpty());
    EXPECT_EQ(notify.count, 0);
}

TEST_F(ShellTest, PasteGivesEachCopyANameNoSiblingHas)
{
    IItem *pump = addDrive(QStringLiteral("Pump"));
    addDrive(QStringLiteral("Pump (2)"));
    // Sets a value before copying, so that the comparison with the copy below also covers a
    // parameter that was edited.
    pump->GetDriveData()->GetPropertyGroup(kMotor)->SetInt(QStringLiteral("P1.03"), 1450);

    tree.clipboard = clipboardCopy(pump);
    EXPECT_EQ(doProcess(kPaste, project, {}, -1), 1);
    // A paste takes the object off the clipboard, so it has to be filled again for the second one.
    tree.clipboard = clipboardCopy(pump);
    EXPECT_EQ(doProcess(kPaste, project, {}, -1), 1);

    // "Pump (2)" is taken already, so the copies get the next free numbers, 3 and 4.
    EXPECT_EQ(childNames(project), (QStringList{QStringLiteral("Pump"), QStringLiteral("Pump (2)"),
                                                QStringLiteral("Pump (3)"), QStringLiteral("Pump (4)")}));
    // The AddItem entries show the final names, so the numbering must be done before the tree is
    // told.
    EXPECT_EQ(tree.calls,
              (QStringList{QStringLiteral("PasteFromClipboard"), QStringLiteral("AddItem Line 3/Pump (3)"),
                           QStringLiteral("PasteFromClipboard"), QStringLiteral("AddItem Line 3/Pump (4)")}));
    EXPECT_EQ(notify.count, 2);
    IItem *copy = child(project, QStringLiteral("Pump (3)"));
    // The two are equal although their names differ, so the name is no part of the comparison.
    EXPECT_EQ(copy->IsEqual(pump), 1);
    EXPECT_EQ(childNames(copy), childNames(pump));
}

TEST_F(ShellTest, APastedNameThatBreaksTheRuleIsReplacedByAValidUniqueOne)
{
    // 15 characters and 147 times y make 162, well above the limit of 100.
    const QString bad = QStringLiteral("Bad:Name/..\\xxx") + QString(147, u'y');
    // The three forbidden characters become underscores and the text is cut to 100: 15 characters
    // and 85 times y. The two dots may stay.
    const QString repaired = QStringLiteral("Bad_Name_.._xxx") + QString(85, u'y');
    const QString longest(100, u'z');
    const struct
    {
        const char *what;
        QString pasted;
        QString named;
    } cases[] = {
        {"162 characters with : / \\", bad, repaired},
        {"the same again", bad, repaired.left(96) + QStringLiteral(" (2)")},
        {"only blanks", QStringLiteral(" \t "), QStringLiteral("Drive")},
        {"blanks around a taken name", QStringLiteral("  Pump "), QStringLiteral("Pump (2)")},
        {"100 characters", longest, longest},
        {"100 characters again", longest, longest.left(96) + QStringLiteral(" (2)")},
    };
    IItem *pump = addDrive(QStringLiteral("Pump"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tree.clipboard = clipboardCopy(pump);
        // Renames just the object on the clipboard, so the drive in the project keeps the name
        // "Pump" that a later case collides with.
        tree.clipboard->SetName(c.pasted);
        ASSERT_EQ(doProcess(kPaste, project, {}, -1), 1);
        // A pasted drive is appended, so the last child is the one from this case.
        const QString name = project->GetChildren().last()->GetName();
        EXPECT_EQ(name, c.named);
        EXPECT_EQ(ItemNames::Check(name), ItemNames::Fault::None);
    }
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    const QStringList names = childNames(project);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

TEST_F(ShellTest, PasteGoesOntoTheDeeperItemThatThePathNames)
{
    IItem *pump = addDrive(QStringLiteral("Pump"));
    tree.clipboard = clipboardCopy(pump);
    auto *bin = new DeletableItem(QStringLiteral("Bin"));
    pump->AddChild(bin);
    // The path leads through the drive to the bin, its seventh child, and -1 means that the bin
    // itself receives the copy.
    ASSERT_EQ(doProcess(kPaste, project, QStringLiteral("0/6"), -1), 1);
    EXPECT_EQ(childNames(project), QStringList{QStringLiteral("Pump")});
    // The name needs no number here, since it is compared with the bin's children and not with the
    // drives of the project.
    EXPECT_EQ(childNames(bin), QStringList{QStringLiteral("Pump")}) << "unique among the bin's children";
    EXPECT_EQ(tree.calls.last(), QStringLiteral("AddItem Bin/Pump"));
}

TEST_F(ShellTest, APastedDriveShowsTheGroupsOfTheCurrentMakerMode)
{
    IItem *pump = addDrive(QStringLiteral("Pump"));
    // The copy is made before the maker mode is switched on, so the groups must follow the mode at
    // the time of the paste and not that of the copy.
    tree.clipboard = clipboardCopy(pump);
    services->SetMakerMode(true);
    ASSERT_EQ(doProcess(kPaste, project, {}, -1), 1);
    EXPECT_NE(child(child(project, QStringLiteral("Pump (2)")), QStringLiteral("Maker")), nullptr);
}

TEST_F(ShellTest, PasteRefusesAnEmptyClipboardAndObjectsTheTargetDoesNotTake)
{
    IItem *pump = addDrive(QStringLiteral("Pump"));
    // number: the item to paste onto among the target's children, -1 the target itself.
    const struct
    {
        const char *what;
        // A function and not an object, because a paste uses up what is on the clipboard and each
        // case needs its own content.
        std::function<std::unique_ptr<IItem>()> clipboard;
        IItem *target;
        int number;
        bool read; // the clipboard was read (and the object thrown away)
    } cases[] = {
        {"empty clipboard", [] { return std::unique_ptr<IItem>(); }, project, -1, true},
        {"a project on the clipboard",
         [this] {
             return std::unique_ptr<IItem>(creator->CreateProject({QStringLiteral("P"), {}, {}, {}, {}}));
         },
         project, -1, true},
        {"a drive pasted onto a drive", [&] { return clipboardCopy(pump); }, pump, -1, true},
        {"a drive pasted onto the first drive", [&] { return clipboardCopy(pump); }, project, 0, true},
        {"onto a child that is not there", [&] { return clipboardCopy(pump); }, project, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tree.clipboard = c.clipboard();
        const bool held = tree.clipboard != nullptr;
        EXPECT_EQ(doProcess(kPaste, c.target, {}, c.number), 0);
        // The object may remain only if there was one and the handler did not read it. For the
        // missing child that gives true, and for the empty clipboard false.
        EXPECT_EQ(tree.clipboard != nullptr, held && !c.read);
        // Throws away what the last case leaves on the clipboard, so that it does not outlive its
        // case.
        tree.clipboard.reset();
    }
    EXPECT_EQ(childNames(project), QStringList{QStringLiteral("Pump")});
    // Reading the clipboard is logged as well, even for a refused paste, so the log is not empty
    // and just the AddItem entries are checked.
    EXPECT_EQ(tree.calls.filter(QStringLiteral("AddItem")), QStringList());
    EXPECT_EQ(notify.count, 0);
}

TEST_F(ShellTest, ObjectListOffersEveryCatalogueEntryBelowTheProjectOnly)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    QList<CObjectProperty> objects;
    CObjectHandlerFactory::GetInstance().GetObjectList(project, objects);
    QStringList names;
    for (const CObjectProperty &object : objects) {
        names.append(object.GetObject());
        // The text that stored files and other plug-ins name the handler by.
        EXPECT_EQ(object.GetHandlerKey(), QStringLiteral("Drive_Offline"));
        // The category is the part before the first blank: "K240 1.5" belongs to "K240 drives".
        EXPECT_EQ(object.GetCategory(), object.GetObject().section(u' ', 0, 0) + QStringLiteral(" drives"));
        EXPECT_FALSE(object.GetDescription().isEmpty());
    }
    // One entry for each version of a model, ordered by model and then by version.
    EXPECT_EQ(names, (QStringList{QStringLiteral("K240 1.5"), QStringLiteral("K240 1.6"), QStringLiteral("K280 2.0"),
                                  QStringLiteral("K280 2.1"), QStringLiteral("S100 1.0")}));

    // Neither a drive nor one of its groups may offer objects, because new drives go directly
    // below the project.
    for (IItem *item : {drive, drive->GetChildren().first()}) {
        QList<CObjectProperty> none;
        CObjectHandlerFactory::GetInstance().GetObjectList(item, none);
        EXPECT_TRUE(none.isEmpty());
    }
}

TEST_F(ShellTest, AddMakesADriveOfTheChosenObjectWithTheTypedNameOrANumberedPrefix)
{
    addDrive(QStringLiteral("Pump"));
    // "Pump 2" is a name of its own and does not collide with "Pump", so it is taken as typed.
    EXPECT_EQ(doProcess(QStringLiteral("K280 2.1"), project, QStringLiteral("Pump 2")), 1);
    // No name is typed, so the prefix is used: "Drive" the first time and "Drive (2)" the second.
    EXPECT_EQ(doProcess(QStringLiteral("S100 1.0"), project, QString()), 1);
    EXPECT_EQ(doProcess(QStringLiteral("S100 1.0"), project, QString()), 1);
    {
        // The braces end the life of the prefix before the next request. The name of two blanks
        // counts as empty, which is why the drive is called "Fan".
        const ScopedPrefix prefix(QStringLiteral("Fan"));
        EXPECT_EQ(doProcess(QStringLiteral("K240 1.5"), project, QStringLiteral("  ")), 1);
    }
    // Blanks and the tab around a typed name are dropped, leaving "Belt".
    EXPECT_EQ(doProcess(QStringLiteral("K240 1.5"), project, QStringLiteral(" Belt\t")), 1);
    EXPECT_EQ(childNames(project),
              (QStringList{QStringLiteral("Pump"), QStringLiteral("Pump 2"), QStringLiteral("Drive"),
                           QStringLiteral("Drive (2)"), QStringLiteral("Fan"), QStringLiteral("Belt")}));
    EXPECT_EQ(modelOf(child(project, QStringLiteral("Pump 2"))), QStringLiteral("K280 2.1"));
    EXPECT_EQ(modelOf(child(project, QStringLiteral("Fan"))), QStringLiteral("K240 1.5"));
    // The six parameter groups that the deletion tests rely on when they put an item at number 6.
    EXPECT_EQ(child(project, QStringLiteral("Drive"))->GetChildren().size(), 6);
    EXPECT_EQ(tree.calls, (QStringList{QStringLiteral("AddItem Line 3/Pump 2"), QStringLiteral("AddItem Line 3/Drive"),
                                       QStringLiteral("AddItem Line 3/Drive (2)"), QStringLiteral("AddItem Line 3/Fan"),
                                       QStringLiteral("AddItem Line 3/Belt")}));
    // Five requests were granted. The "Pump" from addDrive did not go through the handler and is
    // not counted.
    EXPECT_EQ(notify.count, 5);
}

TEST_F(ShellTest, AddRefusesUnknownObjectsTargetsAndNames)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // The object text has to match a catalogue entry as a whole: a model without its version is
    // refused, and so is an entry with more text behind it. The last two use a valid entry, so it
    // is their target that fails.
    const struct
    {
        const char *object;
        IItem *target;
        const char *name;
    } cases[] = {{"K999 1.0", project, "A"},
                 {"K240", project, "A"},
                 {"K240 1.6 extra", project, "A"},
                 {"K240 1.6", drive, "A"},
                 {"K240 1.6", nullptr, "A"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(doProcess(QString::fromUtf8(c.object), c.target, QString::fromUtf8(c.name)), 0);
    }
    // A colon, a length one above the limit of 100, and a slash within blanks.
    for (const QString &name : {QStringLiteral("Line:2"), QString(101, u'x'), QStringLiteral(" a/b ")}) {
        SCOPED_TRACE(qPrintable(name));
        // Neither of the handler's two answers, so a request that did not run cannot be taken for
        // a refusal.
        int result = -1;
        const CScriptedPromptService::Shown shown = messageShownBy(
            [&] { result = doProcess(QStringLiteral("K240 1.6"), project, name); });
        EXPECT_EQ(result, 0);
        // The message quotes the name without the blanks around it: " a/b " appears as "a/b".
        const QString quoted = u'"' + name.trimmed() + u'"';
        EXPECT_TRUE(shown.text.startsWith(quoted + QStringLiteral(" cannot be used as a drive name.")))
            << qPrintable(shown.text);
        EXPECT_EQ(shown.caption, QStringLiteral("Drive"));
        EXPECT_EQ(shown.icon, IPromptService::Warning);
    }
    // A name that a drive has already, typed as it is or padded.
    for (const QString &name : {QStringLiteral("Pump"), QStringLiteral(" Pump ")}) {
        SCOPED_TRACE(qPrintable(name));
        int result = -1;
        const CScriptedPromptService::Shown shown = messageShownBy(
            [&] { result = doProcess(QStringLiteral("K240 1.6"), project, name); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shown.text, QStringLiteral("A drive named \"Pump\" already exists in this project. "
                                             "Please enter another name."));
        EXPECT_EQ(shown.icon, IPromptService::Warning);
    }
    EXPECT_EQ(childNames(project), QStringList{QStringLiteral("Pump")});
    EXPECT_TRUE(tree.calls.isEmpty());
    EXPECT_EQ(notify.count, 0);
}

// Uses no fixture, because the test needs its own manager to unload the plug-in and look at what
// remains.
TEST(VelmoraCoreUnload, TheObjectHandlerLeavesWithTheFactory)
{
    QString projectKey;
    {
        CApplicationManager manager;
        manager.LoadPlugin(VelmoraTest::pluginPath());
        IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
        ASSERT_NE(factory, nullptr);
        std::unique_ptr<IItem> project(factory->GetItemCreator()->CreateProject({QStringLiteral("P"), {}, {}, {}, {}}));
        // Kept beyond the block, so that a project of the same type can be made once the plug-in
        // is gone.
        projectKey = project->GetTypeKey();
        QList<CObjectProperty> objects;
        CObjectHandlerFactory::GetInstance().GetObjectList(project.get(), objects);
        // Shows that the handler answers while the plug-in is loaded. Without this, the empty list
        // at the end would prove nothing.
        EXPECT_EQ(objects.size(), 5);
        // The project was made by the plug-in and needs its code to be destroyed, so it has to go
        // before the library is unloaded.
        project.reset();
        manager.UnloadAll();
    }
    // A handler left registered would be called in a released library.
    CItem project(projectKey, QStringLiteral("P"));
    // This project is a plain CItem with the type key of a real one, so a handler that was still
    // registered would recognise it and offer its objects.
    QList<CObjectProperty> objects;
    CObjectHandlerFactory::GetInstance().GetObjectList(&project, objects);
    EXPECT_TRUE(objects.isEmpty());
    // Asks for the handler by its key with an entry that the catalogue had. The answer has to be
    // 0, and no drive may appear in the project.
    EXPECT_EQ(CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                             QStringLiteral("K240 1.6"), &project, {}, 0),
              0);
    EXPECT_TRUE(project.GetChildren().isEmpty());
}
