#include "ShellDoubles.h"

#include "host/IAppFactory.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IObserverEvent.h"
#include "host/IUIProvider.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <set>

namespace {
const QString kPaneName = QStringLiteral("Drive Monitor");
const QString kPrefixKey = QStringLiteral("Velmora.DrivePrefix");

class UIProviderTest : public ShellTest
{
protected:
    QString shown(const QString &field) const
    {
        const QDockWidget *pane = services->FindPane(kPaneName);
        const QLabel *label = pane ? pane->findChild<QLabel *>(field) : nullptr;
        return label ? label->text() : QStringLiteral("(no label)");
    }
    QStringList monitor() const
    {
        return {shown(QStringLiteral("drive")), shown(QStringLiteral("model")), shown(QStringLiteral("version")),
                shown(QStringLiteral("connection"))};
    }
    void broadcastConnectInfo()
    {
        quint32 value = 2;
        CUnsignedEvent event(QString::fromUtf16(Events::kConnectInfo), &value);
        services->Broadcast(&event);
    }
    void broadcastPair(const QString &name, qint32 type)
    {
        const QString text = QStringLiteral("status");
        EventPair pair{reinterpret_cast<quintptr>(&text), type};
        CPairEvent event(name, &pair);
        services->Broadcast(&event);
    }
};

// The option for one test, removed afterwards.
class ScopedOption
{
public:
    ScopedOption() { CAppOptions::GetInstance().SetOptStr(kPrefixKey, QStringLiteral("Drive")); }
    ~ScopedOption() { CAppOptions::GetInstance().SetOptStr(kPrefixKey, QStringLiteral("Drive")); }
};
} // namespace

TEST_F(UIProviderTest, TheMonitorPaneIsRegisteredByNameAndFollowsTheCurrentDrive)
{
    makeFrame();
    QDockWidget *pane = services->FindPane(kPaneName);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Drive Monitor"));
    EXPECT_TRUE(services->HasObserver(kPaneName));
    EXPECT_EQ(monitor(), QStringList(4, QStringLiteral("(none)")));

    IItem *drive = addDrive(QStringLiteral("Pump"), QStringLiteral("K280"), QStringLiteral("2.0"));
    drive->GetDriveData()->GetComm()->DriveActivated();
    EXPECT_EQ(monitor(), (QStringList{QStringLiteral("Pump"), QStringLiteral("K280"), QStringLiteral("2.0"),
                                      QStringLiteral("Offline")}));
    ASSERT_EQ(doProcess(QStringLiteral("REQ_FOR_DELETE"), project, {}, 0), 1);
    EXPECT_EQ(monitor(), QStringList(4, QStringLiteral("(none)")));
}

TEST_F(UIProviderTest, TheMonitorPaneUpdatesOnTheStatusAndConnectionEvents)
{
    makeFrame();
    IItem *drive = addDrive(QStringLiteral("Pump"));
    drive->GetDriveData()->GetComm()->DriveActivated();
    const auto renameTo = [&](const char *name) {
        drive->SetName(QString::fromUtf8(name));
        return QString::fromUtf8(name);
    };

    const QString old = shown(QStringLiteral("drive"));
    renameTo("Fan");
    EXPECT_EQ(shown(QStringLiteral("drive")), old) << "nothing told the pane yet";
    broadcastConnectInfo();
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Fan"));
    broadcastPair(QString::fromUtf16(Events::kStatusBar), 1);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Fan"));
    EXPECT_EQ(shown(QStringLiteral("drive")), renameTo("Fan")) << "unchanged name";

    renameTo("Blower");
    broadcastPair(QString::fromUtf16(Events::kStatusBar), 1);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Blower"));

    // Another name, or the right name with the other payload kind, is not for the pane.
    renameTo("Mixer");
    broadcastPair(QStringLiteral("OBSSERVER::AppLookAndFeel"), 1);
    quint32 value = 0;
    CUnsignedEvent wrongKind(QString::fromUtf16(Events::kStatusBar), &value);
    services->Broadcast(&wrongKind);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Blower"));
}

TEST_F(UIProviderTest, ImagesOfEveryItemTypeAreRegisteredWhenThePanesAreMade)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    std::unique_ptr<IItem> root(creator->CreateRoot(QStringLiteral("R")));
    const QStringList keys = {root->GetTypeKey(), project->GetTypeKey(), drive->GetTypeKey(),
                              drive->GetChildren().first()->GetTypeKey()};
    EXPECT_TRUE(services->GetImageIndices().empty()) << "loading the plug-in draws nothing";

    makeFrame();
    std::set<int> indices;
    QList<QImage> images;
    for (const QString &key : keys) {
        SCOPED_TRACE(qPrintable(key));
        ASSERT_EQ(services->GetImageIndices().count(key), 1u);
        const int index = services->GetImageIndex(key);
        indices.insert(index);
        const QImage image = services->GetImageList().image(index);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the mask colour is transparent";
        EXPECT_FALSE(images.contains(image));
        images.append(image);
    }
    EXPECT_EQ(indices.size(), 4u);
}

TEST_F(UIProviderTest, TheOptionPageStoresTheDrivePrefixOnlyWhenItsDialogIsAccepted)
{
    const ScopedOption option;
    QList<OptionPageFactory> pages;
    factory->GetUIProvider()->AppendOptionPages(pages);
    ASSERT_FALSE(pages.isEmpty());

    const auto edit = [&](const QString &text, bool accept) {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QWidget *page = pages.first()(&dialog);
        layout->addWidget(page);
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Drive defaults"));
        dialog.show();
        page->findChild<QLineEdit *>(QStringLiteral("prefix"))->setText(text);
        const QString message = page->findChild<QLabel *>(QStringLiteral("message"))->text();
        accept ? dialog.accept() : dialog.reject();
        return message;
    };
    EXPECT_EQ(edit(QStringLiteral("Fan"), false), QString());
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kPrefixKey, {}), QStringLiteral("Drive"));
    EXPECT_EQ(edit(QStringLiteral("Fan"), true), QString());
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kPrefixKey, {}), QStringLiteral("Fan"));
    EXPECT_TRUE(edit(QStringLiteral("Fan|2"), true).startsWith(QStringLiteral("\"Fan|2\" cannot be used")));
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kPrefixKey, {}), QStringLiteral("Fan"));

    ASSERT_EQ(doProcess(QStringLiteral("K240 1.6"), project, QString()), 1);
    EXPECT_EQ(project->GetChildren().last()->GetName(), QStringLiteral("Fan"));
}
