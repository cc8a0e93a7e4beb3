/*
 * Checks that a project's history, made of a journal of saves, snapshots and commissioning
 * records, is kept in the project file beside the tree and does not get in the way of it. The
 * fixture creates a project with one drive; a test changes and saves it, then looks at the file as
 * a raw container or opens it as a second project. Before that second opening the first project is
 * closed with closeSaved. Damaged or newer histories are made by altering the stored bytes and
 * putting them back with rewrite, which leaves the tree as it was.
 */
#include "framework/AppOptionKeys.h"
#include "framework/ScriptedPromptService.h"
#include "host/Contract.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "host/IVersionChange.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "pellux/XMLSerializer.h"
#include "project/HistoryEntry.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/ProjectJournal.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "project/UndoHistory.h"
#include "project/WorkspaceFile.h"
#include "resource.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"

#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

const QString kContents = QStringLiteral("contents");

struct FileEntries
{
    QByteArray contents;
    std::map<QString, QByteArray> side;
};

FileEntries entriesOf(const QString &file)
{
    CWorkspaceFile container;
    // An open that fails is reported with EXPECT, since ASSERT returns without a value and does
    // not compile in a function that has to return one.
    EXPECT_EQ(container.OpenInMemory(file, 1), 1);
    return {container.TakeEntryBytes(kContents), container.GetSideEntries()};
}

// The file again with its side entries replaced.
void rewrite(const QString &file, const std::map<QString, QByteArray> &side)
{
    // Only the tree is carried over. A new container is filled, so side entries that are not in
    // the given map are gone from the file afterwards.
    FileEntries entries = entriesOf(file);
    CWorkspaceFile container;
    container.SetEntryBytes(kContents, entries.contents);
    for (const auto &[name, bytes] : side)
        container.SetSideEntry(name, bytes);
    container.Save(file);
}

class ProjectHistoryFileTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // project that has no drive.
        ASSERT_NE(project.GetItemCreator(), nullptr) << "the core plug-in did not load";
        file = path(QStringLiteral("plant.vmproj"));
        ASSERT_EQ(project.Create({QStringLiteral("Plant"), file, QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
    }

    // Looked up afresh at each call, so a caller need not keep a drive across a restore or an
    // undo. With no children, value(0) gives a null pointer.
    IItem *pump() const { return project.GetProjectItem()->GetChildren().value(0); }
    void setValue(const QString &code, int value) const
    {
        // Writes to the property group directly and not through the undo stack, which is why
        // closeSaved has to clear the modified mark itself.
        pump()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->SetInt(code, value);
    }
    // What a program that knows no history writes as the tree.
    QByteArray treeWithoutHistory() const
    {
        QByteArray xml;
        EXPECT_EQ(CXMLSerializer::Store(xml, project.GetRoot()), 1);
        return xml;
    }
    // The texts pile up until m_prompts.clear(), so a test that counts messages after a second
    // step clears them first.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : m_prompts.shown())
            texts.append(shown.text);
        return texts;
    }

    // The changes made past the undo history leave the mark set after a save.
    static void closeSaved(CINV_Project &open)
    {
        open.GetProjectItem()->MarkSaved();
        ASSERT_EQ(open.Close(), 1);
    }

    QString file;
    // Being a member of the derived fixture, the project is destroyed before the base part that
    // holds m_prompts.
    CINV_Project project{LoadedPlugin::projectLinks()};
};

} // namespace

TEST_F(ProjectHistoryFileTest, TheContentsAreTheSameWithHistoryAndReadersThatSkipItSeeOnlyThem)
{
    setValue(QStringLiteral("P0.01"), 1234);
    ASSERT_EQ(project.Save(), 1);
    const FileEntries entries = entriesOf(file);
    // Compared byte for byte, so the history may leave no trace in the tree itself.
    EXPECT_EQ(entries.contents, treeWithoutHistory());
    ASSERT_EQ(entries.side.count(HistoryEntry::kName), 1u);
    EXPECT_FALSE(project.storedHistory().history().IsEmpty());

    // The extracting reader, as older versions read the file: the history is passed by.
    CWorkspaceFile older;
    ASSERT_EQ(older.Open(file, 1), 1);
    EXPECT_EQ(older.GetEntries().size(), 1u);
    EXPECT_EQ(older.GetEntries().count(kContents), 1u);
    std::map<QString, qint64> sizes;
    ASSERT_EQ(CWorkspaceFile().Check(file, 1, sizes), 1);
    EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(ProjectHistoryFileTest, ThreeSavesWithAnEditARenameAndAVersionMoveAreInTheJournal)
{
    ASSERT_EQ(project.Save(), 1);
    setValue(QStringLiteral("P0.01"), 4200);
    ASSERT_EQ(project.Save(), 1);
    pump()->SetName(QStringLiteral("Belt"));
    ASSERT_EQ(project.Save(), 1);
    ASSERT_TRUE(dynamic_cast<IVersionChange *>(pump())->ChangeVersion(QStringLiteral("1.5")));
    ASSERT_EQ(project.Save(), 1);
    ASSERT_EQ(project.Save(), 1) << "a save that changes nothing adds nothing";
    closeSaved(project);

    CINV_Project reader(LoadedPlugin::projectLinks());
    ASSERT_EQ(reader.Open(file, 0), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const std::vector<JournalEntry> &journal = reader.storedHistory().history().journal;
    // Six writes give four entries: the creation, the edit, the rename and the version move. The
    // first Save after the creation and the last one changed nothing.
    ASSERT_EQ(journal.size(), 4u);
    for (const JournalEntry &save : journal) {
        EXPECT_TRUE(save.time.isValid());
        EXPECT_EQ(save.user, HistoryUserName());
    }
    const std::vector<JournalChange> created{{JournalChange::driveAdded, QStringLiteral("Pump"), {}, {}, {}}};
    EXPECT_EQ(journal[0].changes, created);
    ASSERT_EQ(journal[1].changes.size(), 1u);
    EXPECT_EQ(journal[1].changes[0].kind, JournalChange::value);
    EXPECT_EQ(journal[1].changes[0].drive, QStringLiteral("Pump"));
    EXPECT_EQ(journal[1].changes[0].key, QStringLiteral("Basic/P0.01"));
    EXPECT_EQ(journal[1].changes[0].after, QStringLiteral("4200"));
    // A rename is one change and not a removal with an addition. It is filed under the new name,
    // with the old one as the value before.
    const std::vector<JournalChange> renamed{
        {JournalChange::driveRenamed, QStringLiteral("Belt"), {}, QStringLiteral("Pump"), QStringLiteral("Belt")}};
    EXPECT_EQ(journal[2].changes, renamed);
    // Other changes may follow, since the two versions need not have the same values, so only the
    // first one is compared.
    ASSERT_FALSE(journal[3].changes.empty());
    const JournalChange moved{
        JournalChange::versionMoved, QStringLiteral("Belt"), {}, QStringLiteral("1.6"), QStringLiteral("1.5")};
    EXPECT_EQ(journal[3].changes.front(), moved);
}

TEST_F(ProjectHistoryFileTest, EverySaveOfTheJournalGivesBackTheTreeItWrote)
{
    std::vector<QByteArray> written;
    // The first call changes nothing since the creation, so its tree belongs to the creation's
    // journal entry. The three later calls add one entry each, and written[i] therefore lines up
    // with entry i.
    const auto save = [&] {
        ASSERT_EQ(project.Save(), 1);
        written.push_back(project.storedHistory().savedTree());
    };
    save();
    setValue(QStringLiteral("P0.01"), 4200);
    save();
    pump()->SetName(QStringLiteral("Belt"));
    save();
    ASSERT_TRUE(dynamic_cast<IVersionChange *>(pump())->ChangeVersion(QStringLiteral("1.5")));
    IItem *fan = project.GetItemCreator()->CreateDrive(QStringLiteral("Fan"), QStringLiteral("K240"),
                                                       QStringLiteral("1.6"));
    project.GetProjectItem()->AddChild(fan);
    save();
    const CStoredHistory &stored = project.storedHistory();
    ASSERT_EQ(stored.history().journal.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The trees are compared by the changes between them and not byte by byte; an empty list
        // means that the journal would record no difference.
        const QByteArray tree = stored.TreeOfSave(i);
        ASSERT_FALSE(tree.isEmpty()) << "save " << i;
        EXPECT_TRUE(JournalChanges(tree, written[i]).empty()) << "save " << i;
    }
    // The first save's tree loads: the plug-in reads it as the project it was.
    const std::unique_ptr<CINV_Project> then = ProjectSnapshots::ProjectOfTree(project, stored.TreeOfSave(1));
    ASSERT_NE(then, nullptr);
    // Entry 1 was written after the edit and before the rename and the version move, hence Pump,
    // 1.6 and 4200 below, and one drive without the later Fan.
    ASSERT_EQ(then->GetProjectItem()->GetChildren().size(), 1);
    IItem *drive = then->GetProjectItem()->GetChildren().first();
    EXPECT_EQ(drive->GetName(), QStringLiteral("Pump"));
    EXPECT_EQ(drive->GetDriveData()->GetModelInfo()->GetVersion(), QStringLiteral("1.6"));
    EXPECT_EQ(drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->GetInt(QStringLiteral("P0.01"), -1),
              4200);
    EXPECT_TRUE(stored.TreeOfSave(written.size()).isEmpty()) << "no such save";
}

TEST_F(ProjectHistoryFileTest, ADamagedHistoryStillOpensTheProjectWithAMessageAndIsKeptAside)
{
    setValue(QStringLiteral("P0.01"), 777);
    ASSERT_EQ(project.Save(), 1);
    closeSaved(project);
    const QByteArray good = entriesOf(file).side.at(HistoryEntry::kName);
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 1);
    QByteArray hugeLength = good;
    // The stored length then claims far more than the entry holds and has to be refused like the
    // other two.
    hugeLength[11] = char(0x7F);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() / 2)}, {"bad CRC", badCrc}, {"huge length", hugeLength}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // This drops what the round before left beside the tree, the entry put aside among it, so
        // each case starts with the one damaged history.
        rewrite(file, {{HistoryEntry::kName, c.bytes}});
        m_prompts.clear();
        CINV_Project reader(LoadedPlugin::projectLinks());
        ASSERT_EQ(reader.Open(file, 0), 1) << "the project opens";
        IItem *drive = reader.GetProjectItem()->GetChildren().value(0);
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(messages(), QStringList{Utils::LoadStringW(IDS_HISTORY_UNREADABLE)});
        EXPECT_TRUE(reader.storedHistory().history().IsEmpty());

        // Saved again, the unreadable history stays in the file as it was, beside a new one.
        drive->SetName(drive->GetName() + u'+');
        // The tree outlives the rewrite, so the name grows from round to round, Pump+, Pump++,
        // Pump+++, and each Save has a change to write.
        ASSERT_EQ(reader.Save(), 1);
        const FileEntries saved = entriesOf(file);
        EXPECT_EQ(saved.side.at(HistoryEntry::kAsideName), c.bytes);
        CProjectHistory fresh;
        ASSERT_EQ(HistoryEntry::Read(saved.side.at(HistoryEntry::kName), fresh), HistoryEntry::ReadResult::ok);
        // The new history starts from nothing: it holds this save alone and none from before the
        // damage.
        EXPECT_EQ(fresh.journal.size(), 1u);
        closeSaved(reader);
    }
}

TEST_F(ProjectHistoryFileTest, ANewerHistoryAndUnknownSideEntriesGoBackUnchanged)
{
    ASSERT_EQ(project.Save(), 1);
    closeSaved(project);
    QByteArray newer = entriesOf(file).side.at(HistoryEntry::kName);
    // Byte 4 holds the format version. The rest is left alone, and the message has to be the one
    // for a newer format, not the one for unreadable bytes.
    newer[4] = char(HistoryEntry::kVersion + 1);
    const std::map<QString, QByteArray> side{{HistoryEntry::kName, newer}, {QStringLiteral("notes"), "kept"}};
    rewrite(file, side);

    CINV_Project reader(LoadedPlugin::projectLinks());
    ASSERT_EQ(reader.Open(file, 0), 1);
    EXPECT_EQ(messages(), QStringList{Utils::LoadStringW(IDS_HISTORY_NEWER)});
    // The rename gives the save something to write. Even so the side entries must equal the map
    // put in: no new journal entry and nothing put aside.
    reader.GetProjectItem()->GetChildren().value(0)->SetName(QStringLiteral("Belt"));
    ASSERT_EQ(reader.Save(), 1);
    EXPECT_EQ(entriesOf(file).side, side);
}

TEST_F(ProjectHistoryFileTest, TheSizeBoundOfTheOptionsFoldsTheOldestSaves)
{
    CAppOptions::GetInstance().Set(Opt::kHistoryLimit, 600);
    // Each round sets another value, so each of the 12 saves adds an entry and the history
    // outgrows the bound.
    for (int i = 1; i <= 12; ++i) {
        setValue(QStringLiteral("P0.01"), 100 * i);
        ASSERT_EQ(project.Save(), 1);
    }
    const QByteArray stored = entriesOf(file).side.at(HistoryEntry::kName);
    EXPECT_LE(stored.size(), 600);
    const CProjectHistory &history = project.storedHistory().history();
    ASSERT_GE(history.journal.size(), 2u);
    // The front entry stands for all folded saves, so the sum below takes it off the count of
    // entries again. If 9 were folded, 4 single ones would follow: 9 + 5 - 1 = 13, the creation
    // and the 12 rounds.
    EXPECT_TRUE(history.journal.front().IsFolded());
    // The creation wrote the first save.
    EXPECT_EQ(history.journal.front().foldedSaves + history.journal.size() - 1, 13u);
    EXPECT_EQ(history.journal.back().changes.back().after, QStringLiteral("1200"));
}

TEST_F(ProjectHistoryFileTest, SnapshotsAboveTheBoundAreDroppedOnlyWhenTheUserSaysSo)
{
    for (const char *name : {"first", "second", "third"})
        ASSERT_EQ(ProjectSnapshots::Take(project, QString::fromLatin1(name), {}, nullptr),
                  ProjectSnapshots::TakeResult::taken);
    // The bound is derived from the size of one stored tree, so the test does not depend on how
    // large a drive's tree is. Twice that size is too little for three snapshots.
    const qint64 oneSnapshot = project.storedHistory().history().snapshots.front().tree.size();
    CAppOptions::GetInstance().Set(Opt::kHistoryLimit, quint32(oneSnapshot * 2));

    m_prompts.queueAnswer(IPromptService::IdNo);
    ASSERT_EQ(project.Save(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("Delete the oldest snapshots")))
        << messages().front().toStdString();
    EXPECT_EQ(project.storedHistory().history().snapshots.size(), 3u) << "No keeps every snapshot";

    m_prompts.clear();
    m_prompts.queueAnswer(IPromptService::IdYes);
    setValue(QStringLiteral("P0.01"), 4321);
    ASSERT_EQ(project.Save(), 1);
    ASSERT_EQ(messages().size(), 1);
    const std::vector<Snapshot> &kept = project.storedHistory().history().snapshots;
    ASSERT_FALSE(kept.empty());
    // No exact number is asked for, because the journal shares the entry with the snapshots and
    // takes part of the bound.
    EXPECT_LT(kept.size(), 3u);
    EXPECT_EQ(kept.back().name, QStringLiteral("third")) << "the oldest go first";
    EXPECT_LE(entriesOf(file).side.at(HistoryEntry::kName).size(), oneSnapshot * 2);

    m_prompts.clear();
    CAppOptions::GetInstance().Set(Opt::kHistoryLimit, Opt::kHistoryLimit.defaultValue);
    ASSERT_EQ(project.Save(), 1);
    EXPECT_TRUE(messages().isEmpty()) << "within the bound nothing is asked";
}

TEST_F(ProjectHistoryFileTest, ASnapshotIsRestoredAsOneStepThatUndoTakesBack)
{
    IPropertyGroup *basic = pump()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"));
    setValue(QStringLiteral("P0.01"), 1500);
    using ProjectSnapshots::TakeResult;
    // The blanks round the name are cut off when the snapshot is taken. That is why the trimmed
    // name counts as taken on the next call, and why a name of blanks alone counts as none.
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral(" as commissioned "), QStringLiteral("line 4"), pump()),
              TakeResult::taken);
    EXPECT_EQ(ProjectSnapshots::Take(project, QStringLiteral("as commissioned"), {}, pump()), TakeResult::nameTaken);
    EXPECT_EQ(ProjectSnapshots::Take(project, QStringLiteral("  "), {}, nullptr), TakeResult::noName);
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 1) << "the snapshot is saved with the project";
    const Snapshot *snapshot = project.storedHistory().history().FindSnapshot(QStringLiteral("as commissioned"),
                                                                              QStringLiteral("Pump"));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->note, QStringLiteral("line 4"));
    EXPECT_EQ(snapshot->user, HistoryUserName());

    setValue(QStringLiteral("P0.01"), 2500);
    ASSERT_TRUE(dynamic_cast<IVersionChange *>(pump())->ChangeVersion(QStringLiteral("1.5")));
    // The report runs from the present state to the snapshot, so before and after are the other
    // way round than in the edits: 1.5 to 1.6 and 2500 to 1500.
    const std::vector<JournalChange> report = ProjectSnapshots::RestoreReport(project, *snapshot);
    // The version move back, the edit taken back, and the values that only one of the versions has.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], (JournalChange{JournalChange::versionMoved,
                                        QStringLiteral("Pump"),
                                        {},
                                        QStringLiteral("1.5"),
                                        QStringLiteral("1.6")}));
    const JournalChange edit{JournalChange::value, QStringLiteral("Pump"), QStringLiteral("Basic/P0.01"),
                             QStringLiteral("2500"), QStringLiteral("1500")};
    EXPECT_NE(std::find(report.begin(), report.end(), edit), report.end());
    EXPECT_TRUE(std::all_of(report.begin(), report.end(), [](const JournalChange &c) { return c.drive == u"Pump"; }));

    QUndoStack &steps = project.undoHistory().stack();
    const int before = steps.count();
    ASSERT_TRUE(ProjectSnapshots::Restore(project, *snapshot));
    EXPECT_EQ(steps.count(), before + 1);
    // index() is where the next step would go, so the step just done is at index() - 1.
    EXPECT_EQ(steps.text(steps.index() - 1), Utils::LoadStringW(IDS_HISTORY_RESTORE_STEP).arg(snapshot->name));
    // Fetched again after the restore and again after the undo, so the test does not rely on a
    // group pointer from before them.
    basic = pump()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"));
    EXPECT_EQ(basic->GetInt(QStringLiteral("P0.01"), -1), 1500);
    EXPECT_EQ(pump()->GetDriveData()->GetModelInfo()->GetVersion(), QStringLiteral("1.6"));
    EXPECT_TRUE(ProjectSnapshots::RestoreReport(project, *snapshot).empty()) << "nothing left to restore";

    steps.undo();
    basic = pump()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"));
    EXPECT_EQ(basic->GetInt(QStringLiteral("P0.01"), -1), 2500);
    EXPECT_EQ(pump()->GetDriveData()->GetModelInfo()->GetVersion(), QStringLiteral("1.5"));
    steps.redo();
    EXPECT_EQ(pump()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->GetInt(QStringLiteral("P0.01"), -1),
              1500);

    // Saved and read again, the snapshot is in the file.
    const Snapshot taken = *snapshot;
    // The copy above is needed because the pointer came from the history of the project that is
    // closed here.
    ASSERT_EQ(project.Save(), 1);
    closeSaved(project);
    CINV_Project reader(LoadedPlugin::projectLinks());
    ASSERT_EQ(reader.Open(file, 0), 1);
    ASSERT_EQ(reader.storedHistory().history().snapshots.size(), 1u);
    EXPECT_EQ(reader.storedHistory().history().snapshots[0], taken);
}

TEST_F(ProjectHistoryFileTest, WhereADriveIsReachedIsNoValueOfTheJournalAndARestoreKeepsIt)
{
    ASSERT_EQ(project.Save(), 1);
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("as commissioned"), {}, pump()),
              ProjectSnapshots::TakeResult::taken);
    const QString settings = QString::fromUtf16(kConnectionSettingsGroup);
    // Changed after the snapshot together with P0.01, to see the two treated differently: the
    // journal and the report list P0.01 alone, and the restore sets it back to 0 but leaves the
    // port at 41802.
    pump()->GetDriveData()->GetPropertyGroup(settings)->SetInt(QStringLiteral("Port"), 41802);
    setValue(QStringLiteral("P0.01"), 2500);
    ASSERT_EQ(project.Save(), 1);
    const std::vector<JournalChange> changed{{JournalChange::value, QStringLiteral("Pump"),
                                              QStringLiteral("Basic/P0.01"), QStringLiteral("0"),
                                              QStringLiteral("2500")}};
    EXPECT_EQ(project.storedHistory().history().journal.back().changes, changed);

    const Snapshot snapshot = project.storedHistory().history().snapshots.front();
    EXPECT_EQ(ProjectSnapshots::RestoreReport(project, snapshot).size(), 1u);
    ASSERT_TRUE(ProjectSnapshots::Restore(project, snapshot));
    IDriveData *data = pump()->GetDriveData();
    EXPECT_EQ(data->GetPropertyGroup(QStringLiteral("Basic"))->GetInt(QStringLiteral("P0.01"), -1), 0);
    EXPECT_EQ(data->GetPropertyGroup(settings)->GetInt(QStringLiteral("Port"), -1), 41802)
        << "the drive is still reached where it is";
}

TEST_F(ProjectHistoryFileTest, ASnapshotOfADriveThatIsGoneRestoresNothing)
{
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("factory"), {}, pump()),
              ProjectSnapshots::TakeResult::taken);
    Snapshot snapshot = project.storedHistory().history().snapshots.front();
    // The snapshot belongs to the drive named Pump, and after the rename no drive has that name.
    pump()->SetName(QStringLiteral("Belt"));
    const int steps = project.undoHistory().stack().count();
    EXPECT_FALSE(ProjectSnapshots::Restore(project, snapshot));
    EXPECT_TRUE(ProjectSnapshots::RestoreReport(project, snapshot).empty());
    EXPECT_EQ(project.undoHistory().stack().count(), steps);
}

// A record a line's run hands the project is stamped with who and where,
// kept with the next save and read back after a reopen; a history of a
// newer format, which no save adds to, takes none.
TEST_F(ProjectHistoryFileTest, ACommissioningRecordIsStampedSavedAndReadBack)
{
    // Time, user and computer are not set here; the project has to fill them in.
    CommissioningRecord record;
    record.kind = CommissioningRecord::writeAll;
    record.drives.push_back({QStringLiteral("Pump"),
                             QStringLiteral("127.0.0.1:1502 unit 1"),
                             QStringLiteral("K240"),
                             QStringLiteral("1.6"),
                             CommissioningDrive::done,
                             {},
                             {{QStringLiteral("Basic/P0.01"),
                               QStringLiteral("0"),
                               QStringLiteral("2500"),
                               CommissioningValue::confirmed,
                               {}}}});
    IProjectAccess &access = project;
    ASSERT_TRUE(access.AddCommissioningRecord(record));
    ASSERT_EQ(project.Save(), 1);
    // Taken from memory after the save, to be compared with what a second project reads from the
    // file.
    const CommissioningRecord kept = project.storedHistory().history().records.at(0);
    EXPECT_TRUE(kept.time.isValid());
    EXPECT_EQ(kept.user, HistoryUserName());
    EXPECT_EQ(kept.computer, HistoryComputerName());
    closeSaved(project);

    CINV_Project reader(LoadedPlugin::projectLinks());
    ASSERT_EQ(reader.Open(file, 0), 1);
    ASSERT_EQ(reader.storedHistory().history().records.size(), 1u);
    EXPECT_EQ(reader.storedHistory().history().records[0], kept);
    ASSERT_EQ(reader.storedHistory().history().RecordsOf(QStringLiteral("Pump")).size(), 1u);
    EXPECT_TRUE(reader.storedHistory().history().RecordsOf(QStringLiteral("Fan")).empty());
    closeSaved(reader);

    QByteArray newer = entriesOf(file).side.at(HistoryEntry::kName);
    // The same change of byte 4 as for the newer history above; the project still opens but turns
    // the record down.
    newer[4] = char(HistoryEntry::kVersion + 1);
    rewrite(file, {{HistoryEntry::kName, newer}});
    CINV_Project newerReader(LoadedPlugin::projectLinks());
    ASSERT_EQ(newerReader.Open(file, 0), 1);
    EXPECT_FALSE(static_cast<IProjectAccess &>(newerReader).AddCommissioningRecord(record));
}
