/*
 * Checks, through the host interfaces, the drive data, property groups and two menu commands of
 * the plug-in, and then its unloading. The drive data tests start from a drive item and work on
 * the object that GetDriveData hands out. The command tests put a project shell between host and
 * plug-in: a test sets the shell's current drive, runs a command and compares the captured message
 * text. The unload test stands apart from the fixture, because it has to end the life of its own
 * application manager.
 */
#include "VelmoraCoreFixture.h"
#include "support/ShellStandIns.h"
#include "support/TestEnvironment.h"

#include "host/AppImpl.h"
#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/ICommObject.h"
#include "host/ICommandHandler.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "pellux/INV_Item_Factory.h"
#include "project/INV_Project.h"

TEST_F(VelmoraCoreTest, DriveDataBelongsToItsDriveAndHasNoConnection)
{
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    IDriveData *data = drive->GetDriveData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetOwnerItem(), drive);
    ICommObject *comm = data->GetComm();
    ASSERT_NE(comm, nullptr);
    EXPECT_EQ(comm->GetState(), 0);
    NotifyStandIn client;
    // A client is registered before the drive is activated, so the state is also checked to stay 0
    // with a listener attached.
    comm->AddNotifyClient(&client);
    comm->DriveActivated();
    EXPECT_EQ(comm->GetState(), 0);

    // The marker text makes a write by a failed DetectDrive visible: the call must return 0 and
    // leave model as it was.
    QString model = QStringLiteral("untouched"), version = QStringLiteral("untouched");
    EXPECT_EQ(data->Connect(1), 0);
    EXPECT_EQ(data->ReadAll(0), 0);
    EXPECT_EQ(data->DetectDrive(model, version), 0);
    EXPECT_EQ(model, QStringLiteral("untouched"));
    EXPECT_EQ(data->Disconnect(), 0);
    // Only the drive item itself carries drive data.
    EXPECT_EQ(drive->GetChildren().at(0)->GetDriveData(), nullptr);
}

TEST_F(VelmoraCoreTest, PropertyGroupIsMadeOnFirstUseAndKeptAfterwards)
{
    IDriveData *data = makeDrive(QStringLiteral("Pump"))->GetDriveData();
    IPropertyGroup *settings = data->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetNames().isEmpty());
    // Nothing is stored yet, so GetInt must hand back the caller's default. The 7 differs from the
    // values set below and cannot be mistaken for one of them.
    EXPECT_EQ(settings->GetInt(QString::fromUtf16(kConnectFlagSetting), 7), 7);
    settings->SetInt(QString::fromUtf16(kConnectFlagSetting), 1);
    settings->SetInt(QStringLiteral("Port"), 3);
    // The flag is set a second time after Port. The value must become 2 while the name stays first
    // in GetNames and is not listed twice.
    settings->SetInt(QString::fromUtf16(kConnectFlagSetting), 2);
    EXPECT_EQ(data->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup)), settings);
    EXPECT_EQ(settings->GetInt(QString::fromUtf16(kConnectFlagSetting), 0), 2);
    EXPECT_EQ(settings->GetNames(), (QStringList{QString::fromUtf16(kConnectFlagSetting), QStringLiteral("Port")}));
}

// Small groups are searched, large ones indexed: on both sides of that
// switch values keep their first-set order and are overwritten in place.
TEST_F(VelmoraCoreTest, PropertyGroupKeepsOrderAndValuesAtEverySize)
{
    IDriveData *data = makeDrive(QStringLiteral("Pump"))->GetDriveData();
    // The sizes sit just below, at and just above 32, with 1 and 200 as the far ends. Each size
    // gets a group name of its own, so no values carry over from the round before.
    for (const int size : {1, 31, 32, 33, 200}) {
        IPropertyGroup *group = data->GetPropertyGroup(QStringLiteral("Size %1").arg(size));
        QStringList names;
        for (int i = 0; i < size; ++i) {
            names << QStringLiteral("P%1").arg(i);
            group->SetInt(names.back(), i);
        }
        // Overwriting runs backwards, so a group that moved a rewritten name to the end would
        // return the names reversed. With size 33, P32 goes from 32 to 320 first and must still be
        // listed last.
        for (int i = size - 1; i >= 0; --i)
            group->SetInt(names[i], i * 10);
        EXPECT_EQ(group->GetNames(), names) << size;
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(group->GetInt(names[i], -1), i * 10) << size << " " << i;
        EXPECT_EQ(group->GetInt(QStringLiteral("absent"), -1), -1) << size;
    }
}

TEST_F(VelmoraCoreTest, CopyValuesToMakesTheOtherDriveEqual)
{
    IItem *source = makeDrive(QStringLiteral("Pump"));
    IItem *target = makeDrive(QStringLiteral("Pump"));
    source->GetDriveData()->GetPropertyGroup(QStringLiteral("Motor"))->SetInt(QStringLiteral("P1.03"), 1450);
    // The drives must differ before the copy, otherwise the equality after it would prove nothing.
    ASSERT_EQ(source->IsEqual(target), 0);
    EXPECT_EQ(source->GetDriveData()->CopyValuesTo(target->GetDriveData()), 1);
    EXPECT_EQ(source->IsEqual(target), 1);
    EXPECT_EQ(source->GetDriveData()->CopyValuesTo(nullptr), 0);
}

// The commands act on the shell's current drive, which the plug-in asks for.
class CommandTest : public VelmoraCoreTest
{
protected:
    // The base set-up has to run first, because it provides the manager used here. A fatal
    // assertion in it only returns from that function, so the failure is checked before the
    // manager is touched.
    void SetUp() override
    {
        VelmoraCoreTest::SetUp();
        if (!HasFatalFailure())
            manager.GetAppImpl()->attach(static_cast<IProjectAccess *>(&shell));
    }
    // The shell is detached before the base tear-down and before the member itself is destroyed,
    // so the host does not keep a pointer to a dead object. The cast gives the null its interface
    // type.
    void TearDown() override
    {
        manager.GetAppImpl()->attach(static_cast<IProjectAccess *>(nullptr));
        VelmoraCoreTest::TearDown();
    }
    // Runs the command while messages are being captured and returns just the text, which lets a
    // test compare several runs in a row.
    QString run40180()
    {
        return messageShownBy([this] { factory->GetCommandHandler()->OnCommand40180(); }).text;
    }
    QString run40181()
    {
        return messageShownBy([this] { factory->GetCommandHandler()->OnCommand40181(); }).text;
    }

    CINV_Project shell{ProjectLinks{}};
};

TEST_F(CommandTest, TheCommandsSpeakThroughTheHostsPromptService)
{
    const CScriptedPromptService::Shown shown = messageShownBy(
        [this] { factory->GetCommandHandler()->OnCommand40180(); });
    EXPECT_EQ(shown.kind, CScriptedPromptService::MessageBox);
    EXPECT_EQ(shown.caption, QStringLiteral("Drive"));
    EXPECT_EQ(shown.buttons, IPromptService::Ok);
    EXPECT_EQ(shown.icon, IPromptService::Information);
}

TEST_F(CommandTest, CommandsNameTheCurrentDrive)
{
    const QString none = QStringLiteral("No drive is selected. Select a drive in the project explorer first.");
    EXPECT_EQ(run40180(), none);
    EXPECT_EQ(run40181(), none);

    IItem *drive = makeDrive(QStringLiteral("Pump 1"), QStringLiteral("K280"), QStringLiteral("2.0"));
    shell.SetCurrentDrive(drive);
    EXPECT_EQ(run40180(), QStringLiteral("Current drive: Pump 1\nModel: K280, version 2.0"));
    EXPECT_EQ(run40181(), QStringLiteral("Pump 1 is offline: no connection to the drive has been made."));

    // Clearing the selection must bring the first message back, which shows that the earlier drive
    // is not remembered.
    shell.SetCurrentDrive(nullptr);
    EXPECT_EQ(run40180(), none);
}

TEST_F(CommandTest, TheCommandsKeepNoCopyOfTheCurrentDrive)
{
    IItem *first = makeDrive(QStringLiteral("Pump 1"));
    IItem *second = makeDrive(QStringLiteral("Pump 2"));
    shell.SetCurrentDrive(first);
    // The line break ends the compared prefix, so a longer name such as "Pump 10" would not match.
    EXPECT_TRUE(run40180().startsWith(QStringLiteral("Current drive: Pump 1\n")));
    shell.SetCurrentDrive(second);
    EXPECT_TRUE(run40180().startsWith(QStringLiteral("Current drive: Pump 2\n")));
}

TEST(VelmoraCoreUnload, UnloadTakesBackTheRegistrationsAndReleasesTheLibrary)
{
    // Declared outside the block because the keys are needed after the manager and the library are
    // gone.
    QStringList keys;
    {
        CApplicationManager manager;
        manager.LoadPlugin(VelmoraTest::pluginPath());
        IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
        ASSERT_NE(factory, nullptr);
        IItem *drive = factory->GetItemCreator()->CreateDrive(QStringLiteral("D"), QStringLiteral("K240"),
                                                              QStringLiteral("1.6"));
        IItem *root = factory->GetItemCreator()->CreateRoot(QStringLiteral("R"));
        IItem *project = factory->GetItemCreator()->CreateProject({QStringLiteral("P"), {}, {}, {}, {}});
        keys = {root->GetTypeKey(), project->GetTypeKey(), drive->GetTypeKey(),
                drive->GetChildren().at(0)->GetTypeKey()};
        // The items go before UnloadAll, while the library that created them is still loaded and
        // its code can be run.
        delete root;
        delete project;
        delete drive;
        // Without this check the later test for an unloaded library would also pass if it had
        // never been loaded.
        ASSERT_TRUE(TestEnvironment::libraryIsLoaded(VelmoraTest::pluginPath()));
        manager.UnloadAll();
    }
    EXPECT_FALSE(TestEnvironment::libraryIsLoaded(VelmoraTest::pluginPath()));
    for (const QString &key : keys) {
        SCOPED_TRACE(qPrintable(key));
        // A null result means that no creator is left for the key, so the factory cannot call into
        // the library that was unloaded.
        EXPECT_EQ(CINV_Item_Factory::GetInstance().CreateItem(key), nullptr);
    }
}
