/*
 * Checks the clipboard form of an item from both sides: the bytes that Copy writes, and what
 * ReadObject, ReadTypeKey and ParseHeader make of good and damaged bytes. A payload is a four-byte
 * mark, a four-byte key length, the type key in UTF-16 and then XML. ClipItem is registered in the
 * item factory under kKey, so that reading can create one, and it notes the serialisation calls it
 * receives. The helpers below build payloads by hand and move them to and from the system
 * clipboard.
 */
#include "explorer/ClipboardHelper.h"

#include "pellux/INV_Item_Factory.h"
#include "pellux/Item.h"
#include "support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Twelve characters, so the key takes 24 bytes.
const QString kKey = QStringLiteral("CLIP#{0123}X");

// Records the serialisation steps it is told about.
class ClipItem : public CItem
{
public:
    explicit ClipItem(const QString &name) : CItem(kKey, name) {}
    void BeforeSerialize(int mode) override { steps.append(QStringLiteral("before %1").arg(mode)); }
    void AfterSerialize(int mode) override { steps.append(QStringLiteral("after %1").arg(mode)); }
    // One entry per call, in call order, such as "before 0". The tests see mode 0 when an item is
    // stored and mode 1 when it is read.
    QStringList steps;
};

// Fixes the byte order whatever the host's is: le32(24) gives the bytes 18 00 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

QByteArray keyBytes(const QString &key)
{
    // Two bytes for each UTF-16 unit and no terminator, so the 12 characters of kKey give 24
    // bytes.
    QByteArray bytes(key.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(key.utf16(), key.size(), bytes.data());
    return bytes;
}

void putOnClipboard(const QByteArray &payload)
{
    auto *data = new QMimeData;
    data->setData(CClipboardHelper::FormatName(), payload);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray clipboardPayload()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(CClipboardHelper::FormatName()) : QByteArray();
}

class ClipboardHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The creator makes a nameless item; a name found after reading must therefore come from
        // the payload. The factory is a shared instance, which is why TearDown unregisters the
        // key.
        CINV_Item_Factory::GetInstance().RegisterCreator(kKey, [] { return new ClipItem(QString()); });
        tree = std::make_unique<ClipItem>(QStringLiteral("Pump"));
        child = new ClipItem(QStringLiteral("Group"));
        tree->AddChild(child);
    }
    void TearDown() override
    {
        CINV_Item_Factory::GetInstance().Unregister(kKey);
        QGuiApplication::clipboard()->clear();
    }

    std::unique_ptr<ClipItem> tree;
    ClipItem *child = nullptr;
};

TEST_F(ClipboardHelperTest, PayloadStartsWithTheMarkTheKeyLengthAndTheKey)
{
    ASSERT_EQ(kKey.size(), 12);
    EXPECT_EQ(CClipboardHelper().Copy(tree.get()), 1);
    const QByteArray payload = clipboardPayload();
    // The second group of four bytes is 0x18, that is 24: the length counts the bytes of the key,
    // not its 12 characters.
    const QByteArray head = QByteArray::fromHex("0000010018000000");
    // Eight header bytes and 24 key bytes put the first XML character at index 32, which must
    // exist before at(32) is called.
    ASSERT_GT(payload.size(), 32);
    EXPECT_EQ(payload.left(8), head);
    EXPECT_EQ(payload.mid(8, 24), keyBytes(kKey));
    EXPECT_EQ(payload.at(32), '<') << "the serializer's XML follows the key";
}

TEST_F(ClipboardHelperTest, CopyBracketsTheSerialisationOfTheWholeSubtree)
{
    CClipboardHelper().Copy(tree.get());
    const QStringList stored = {QStringLiteral("before 0"), QStringLiteral("after 0")};
    EXPECT_EQ(tree->steps, stored);
    EXPECT_EQ(child->steps, stored);
    // Storing sets the flag on the child as well; an item that was read has it at 0.
    EXPECT_EQ(child->storeFlag(), 1);
}

TEST_F(ClipboardHelperTest, ObjectReadsBackAsANewTreeAndCanBeReadTwice)
{
    CClipboardHelper().Copy(tree.get());
    // The second round shows that reading does not use up the clipboard's content.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The caller owns the tree that was read.
        std::unique_ptr<IItem> read(CClipboardHelper().ReadObject());
        ASSERT_NE(read, nullptr);
        EXPECT_NE(read.get(), tree.get());
        EXPECT_EQ(read->GetName(), QStringLiteral("Pump"));
        ASSERT_EQ(read->GetChildren().size(), 1);
        const auto *readChild = dynamic_cast<const ClipItem *>(read->GetChildren().first());
        ASSERT_NE(readChild, nullptr);
        EXPECT_EQ(readChild->GetName(), QStringLiteral("Group"));
        // Reading makes the item first and fills it afterwards, so only the after step is seen,
        // with mode 1.
        EXPECT_EQ(readChild->steps, QStringList({QStringLiteral("after 1")}));
        EXPECT_EQ(readChild->storeFlag(), 0);
    }
    CClipboardHelper header;
    header.ReadTypeKey();
    EXPECT_EQ(header.GetTypeKey(), kKey);
}

TEST_F(ClipboardHelperTest, TextOnTheClipboardIsNoObject)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("not an object"));
    CClipboardHelper clipboard;
    EXPECT_EQ(clipboard.ReadObject(), nullptr);
    clipboard.ReadTypeKey();
    EXPECT_EQ(clipboard.GetTypeKey(), QString());
}

TEST_F(ClipboardHelperTest, ForeignOrDamagedPayloadsGiveNoObject)
{
    const QByteArray mark = le32(CClipboardHelper::kHeaderMark);
    const QByteArray key = keyBytes(kKey);
    QByteArray good;
    {
        CClipboardHelper().Copy(tree.get());
        good = clipboardPayload();
    }
    struct Case
    {
        const char *title;
        QByteArray payload;
        QString key; // what the header read gives
    };
    // The first five have no usable header, so neither key nor object is read: 4 + 3 bytes fall
    // short of 8, 23 bytes cannot be whole UTF-16 units, 26 bytes are announced where 24 follow,
    // and 0xFFFFFFFF must not wrap round when it is added to an offset. The last three have a
    // whole header, so the key is still given although the object cannot be built.
    const QList<Case> cases = {
        {"empty block", QByteArray(), QString()},
        {"shorter than the header", mark + QByteArray(3, '\0'), QString()},
        {"odd key length", mark + le32(23) + key, QString()},
        {"key beyond the block", mark + le32(26) + key, QString()},
        {"huge key length", mark + le32(0xFFFFFFFFu) + key, QString()},
        {"no XML after the key", mark + le32(24) + key, kKey},
        {"damaged XML", mark + le32(24) + key + "<torvane><item", kKey},
        {"cut in the middle", good.left(good.size() / 2), kKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        putOnClipboard(c.payload);
        EXPECT_EQ(CClipboardHelper().ReadObject(), nullptr);
        // A new helper for each case, because a failed header read leaves the key of an earlier
        // one in place.
        CClipboardHelper header;
        header.ReadTypeKey();
        EXPECT_EQ(header.GetTypeKey(), c.key);
    }
}

TEST_F(ClipboardHelperTest, HeaderReadKeepsTheKeyWhenTheClipboardHoldsNoObject)
{
    CClipboardHelper().Copy(tree.get());
    CClipboardHelper header;
    header.ReadTypeKey();
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    header.ReadTypeKey();
    EXPECT_EQ(header.GetTypeKey(), kKey);
}

TEST_F(ClipboardHelperTest, AnEmptyKeyIsAValidHeader)
{
    QString key = QStringLiteral("unchanged");
    // Starts at a value that no header can give, so the check proves that ParseHeader set it. With
    // a key of 0 bytes the body begins right after the two four-byte fields, at 8.
    qsizetype body = -1;
    EXPECT_TRUE(CClipboardHelper::ParseHeader(le32(CClipboardHelper::kHeaderMark) + le32(0), key, body));
    EXPECT_EQ(key, QString());
    EXPECT_EQ(body, 8);
}

} // namespace
