/*
 * Stores trees of small test items through CXMLSerializer, loads them back and compares them level
 * by level, and feeds it damaged, oversized or too deeply nested input that must be refused with a
 * logged reason. The fixture registers a creator for each test type with the factory singleton,
 * which is how Load can build the items named in a document. It also routes the serializer's log
 * messages into g_log, where tests count and read them. Log, item counter and factory are state
 * shared by the whole process, so SetUp and TearDown put them in order around each test. Items
 * must be gone before TearDown, which expects the counter at zero.
 */
#include "pellux/IItemValueReader.h"
#include "pellux/IItemValueWriter.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Item.h"
#include "pellux/XMLSerializer.h"

#include "support/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QLatin1StringView>
#include <QList>
#include <QTemporaryDir>
#include <QUtf8StringView>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

// Each key is used twice: the item's constructor passes it to CItem, and SetUp registers a creator
// under it. Both must agree, because a loaded item is built from the key in its "type" attribute.
const QString kPlainType = QStringLiteral("TEST#PLAIN");
const QString kValueType = QStringLiteral("TEST#VALUES");
const QString kLeafType = QStringLiteral("TEST#LEAF");
const QString kEncodingType = QStringLiteral("TEST#ENCODINGS");

// Every test item counts itself, so a failed load can be checked for
// leftovers: a half-built tree must be gone.
int g_liveItems = 0;

// Base of the test items. Counting in constructor and destructor covers items made by a test as
// well as those the factory creates during a load.
class CountedItem : public CItem
{
public:
    CountedItem(const QString &typeKey, const QString &name) : CItem(typeKey, name) { ++g_liveItems; }
    ~CountedItem() override { --g_liveItems; }
};

// Keeps no values of its own: CItem's hooks.
class PlainItem : public CountedItem
{
public:
    explicit PlainItem(const QString &name = {}) : CountedItem(kPlainType, name) {}
};

// A number and an ordered list of named texts.
class ValueItem : public CountedItem
{
public:
    using Texts = QList<std::pair<QString, QString>>;

    // The defaults let the factory creator build an empty item, which LoadValues then fills.
    explicit ValueItem(const QString &name = {}, qint64 number = 0, Texts texts = {})
        : CountedItem(kValueType, name), m_number(number), m_texts(std::move(texts))
    {
    }

    // The number goes first and the texts follow in list order. A text that is itself named
    // "number" would be read back as the number, so test data must use other names.
    void StoreValues(IItemValueWriter &writer) const override
    {
        writer.WriteInt(u"number", m_number);
        for (const auto &[name, text] : m_texts)
            writer.WriteText(name, text);
    }

    // Expects a freshly created item: texts are appended to whatever is there, and a document
    // without a "number" value leaves m_number as it was.
    int LoadValues(IItemValueReader &reader) override
    {
        // Values are taken in the order they arrive and repeated names are kept, so a changed
        // order shows up in IsEqual. Returning 0 makes the whole load fail; the texts "12 " and
        // "9223372036854775808" are expected to end here.
        while (reader.Next()) {
            if (!reader.NameIs(u"number"))
                m_texts.append({reader.Name().toString(), reader.ToText()});
            else if (!reader.ToInt(m_number))
                return 0;
        }
        return 1;
    }

    // Compares the values alone. Names and children are left to expectSameTree.
    int IsEqual(const IItem *other) const override
    {
        // The cast gives null for a null pointer or an item of another class, and both count as
        // unequal. The texts compare in order, and Qt treats a null and an empty QString as equal,
        // so an empty text may come back as either.
        const auto *item = dynamic_cast<const ValueItem *>(other);
        return item && item->m_number == m_number && item->m_texts == m_texts ? 1 : 0;
    }

private:
    qint64 m_number;
    Texts m_texts;
};

// Takes no children.
class LeafItem : public CountedItem
{
public:
    LeafItem() : CountedItem(kLeafType, {}) {}
    // Leaves the child without a parent and still in the caller's hands, which is how a load meets
    // a parent that refuses an item.
    void AddChild(IItem *) override {}
};

// Writes one text through each kind of view the writer takes.
class EncodingItem : public CountedItem
{
public:
    EncodingItem() : CountedItem(kEncodingType, {}) {}

    void StoreValues(IItemValueWriter &writer) const override
    {
        writer.WriteText(QLatin1StringView("latin1"), QLatin1StringView("Gr\xf6\xdf"
                                                                        "e"));
        writer.WriteText(QUtf8StringView("utf8"), QUtf8StringView("Gr\xc3\xb6\xc3\x9f"
                                                                  "e"));
        writer.WriteText(u"utf16", QStringLiteral("Gr\u00f6\u00dfe"));
    }

    // Only records what was read. The stored item's m_read stays empty, so the test has to look at
    // the loaded item instead of comparing the two.
    int LoadValues(IItemValueReader &reader) override
    {
        while (reader.Next())
            m_read.append({reader.Name().toString(), reader.ToText()});
        return 1;
    }

    ValueItem::Texts m_read;
};

// The reasons the serializer logs, in order.
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

// Picks messages by category and ignores their severity, so anything the serializer logs counts
// towards the sizes the tests check. The category pointer can be null and is tested first. Other
// messages go on to the handler that was installed before.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1StringView(context.category) == QLatin1StringView("torvane.xmlserializer"))
        g_log.append(message);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class XMLSerializerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The creators use default arguments, so name and values of a loaded item can come from
        // nowhere but the document.
        auto &factory = CINV_Item_Factory::GetInstance();
        factory.RegisterCreator(kPlainType, [] { return new PlainItem; });
        factory.RegisterCreator(kValueType, [] { return new ValueItem; });
        factory.RegisterCreator(kLeafType, [] { return new LeafItem; });
        factory.RegisterCreator(kEncodingType, [] { return new EncodingItem; });
        g_log.clear();
        g_previousHandler = qInstallMessageHandler(captureLog);
        // Stands last because a fatal failure here skips the test body but still runs TearDown,
        // which then finds the handler and the creators in place to undo.
        ASSERT_TRUE(m_dir.isValid());
    }

    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        for (const QString &type : {kPlainType, kValueType, kLeafType, kEncodingType})
            CINV_Item_Factory::GetInstance().Unregister(type);
        // The test body's locals are destroyed by now, so an item still counted has no owner left.
        // A test that stops at an ASSERT while it holds a loaded item in a raw pointer is reported
        // here too.
        EXPECT_EQ(g_liveItems, 0) << "items leaked";
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Expects a failed load that built nothing and logged the reason.
    void expectRefused(const QByteArray &bytes, const QString &reason)
    {
        // Gives the pointer a value other than null, so that a Load which fails without touching
        // it is noticed. It is also the one live item expected below; a caller that still holds
        // items of its own would upset that count.
        PlainItem before;
        IItem *item = &before; // must be overwritten
        g_log.clear();
        EXPECT_EQ(CXMLSerializer::Load(bytes, item), 0);
        EXPECT_EQ(item, nullptr);
        // Cleans up if a load wrongly hands out an item. The item from before is on the stack and
        // must not be deleted; deleting null does nothing.
        if (item != &before)
            delete item;
        EXPECT_EQ(g_liveItems, 1) << "only the item from before is left";
        // One failure gives one message. The fatal check also keeps front() from being called on
        // an empty log.
        ASSERT_EQ(g_log.size(), 1);
        EXPECT_TRUE(g_log.front().contains(reason)) << g_log.front().toStdString();
    }

    QTemporaryDir m_dir;
};

// Type keys, names, IsEqual and the order of children at every level.
void expectSameTree(const IItem &expected, const IItem &actual, const QString &path = {})
{
    // Builds a path such as "/Root/A" that is added to each failure message below this level, so a
    // mismatch deep in the tree can be found.
    const QString here = path + u'/' + expected.GetName();
    SCOPED_TRACE(here.toStdString());
    EXPECT_EQ(actual.GetTypeKey(), expected.GetTypeKey());
    EXPECT_EQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.IsEqual(&expected), 1);
    // Must be fatal: the loop indexes both lists by the expected size. It returns from this level
    // alone, and the caller goes on with the next sibling.
    ASSERT_EQ(actual.GetChildren().size(), expected.GetChildren().size());
    for (qsizetype i = 0; i < expected.GetChildren().size(); ++i) {
        // The parent link is not part of the stored form, so the load has to set it again.
        EXPECT_EQ(actual.GetChildren()[i]->GetParent(), &actual);
        expectSameTree(*expected.GetChildren()[i], *actual.GetChildren()[i], here);
    }
}

// Texts that XML, UTF-8 or a careless writer get wrong.
const QStringList &trickyTexts()
{
    static const QStringList texts = {
        QString(),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("<&>\"' ]]> &amp;"),
        QStringLiteral("line 1\nline 2\r\nline 3\ttab\r"),
        QStringLiteral("드라이브 설정값"),
        QStringLiteral("😀👍🏽 🇰🇷"),
        QStringLiteral("e\u0301 \u00e9 \u212b"),
        QStringLiteral("Gr\u00f6\u00dfe \u00a0 \ufeff"),
        QStringLiteral("\u0001\u001f control"),
        QString(70000, u'x'),
    };
    return texts;
}

// Returns 1202 items on four levels: the root, one project, 300 drives and three children in each
// drive. Items passed to AddChild belong to the tree, so the root is the only one held in a smart
// pointer.
std::unique_ptr<IItem> makeTree()
{
    auto root = std::make_unique<PlainItem>(QStringLiteral("Root"));
    auto *project = new ValueItem(QStringLiteral("프로젝트 😀"), 42,
                                  {{QStringLiteral("path"), QStringLiteral("/tmp/x")}});
    root->AddChild(project);
    const QStringList &texts = trickyTexts();
    for (int i = 0; i < 300; ++i) {
        ValueItem::Texts values;
        // Walks names and values through the ten texts at different speeds to pair them
        // differently. For i = 7 and v = 2 the name is texts[9] cut to 40 characters plus "2", and
        // the value is texts[3]. The digit at the end keeps names within an item distinct, never
        // empty and never equal to "number".
        for (int v = 0; v < 5; ++v)
            values.append(
                {texts[(i + v) % texts.size()].left(40) + QString::number(v), texts[(i * 3 + v) % texts.size()]});
        // Gives numbers from 0 down to -2367781. The children added below cover both ends of the
        // qint64 range and an empty name.
        auto *drive = new ValueItem(texts[i % texts.size()].left(50) + QString::number(i), qint64(i) * -7919, values);
        drive->AddChild(new PlainItem(QStringLiteral("그룹 %1").arg(i)));
        drive->AddChild(new ValueItem(QString(), std::numeric_limits<qint64>::min()));
        drive->AddChild(new ValueItem(QStringLiteral("max"), std::numeric_limits<qint64>::max()));
        project->AddChild(drive);
    }
    return root;
}

enum class Transport { File, Device, Bytes };

class XMLSerializerRoundTrip : public XMLSerializerTest, public ::testing::WithParamInterface<Transport>
{
protected:
    // Returns null if the load failed. The checks here do not stop the test, since a fatal one
    // needs a function that returns void, so callers must test the result before using it.
    std::unique_ptr<IItem> storeAndLoad(const IItem &tree)
    {
        IItem *loaded = nullptr;
        switch (GetParam()) {
        case Transport::File: {
            const QString path = filePath(QStringLiteral("tree.xml"));
            EXPECT_EQ(CXMLSerializer::Store(path, &tree), 1);
            EXPECT_EQ(CXMLSerializer::Load(path, loaded), 1);
            break;
        }
        case Transport::Device: {
            // The clipboard puts a header in front and reads the rest after it.
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            // Moves the position to 4, and Store has to write from there instead of starting at 0.
            buffer.write("HEAD");
            EXPECT_EQ(CXMLSerializer::Store(buffer, &tree), 1);
            // Storing leaves the position at the end, so it goes back to just after the four
            // header bytes. Load must then read up to the end of the device.
            EXPECT_TRUE(buffer.seek(4));
            EXPECT_EQ(CXMLSerializer::Load(buffer, loaded), 1);
            EXPECT_TRUE(buffer.atEnd());
            break;
        }
        case Transport::Bytes: {
            QByteArray bytes;
            EXPECT_EQ(CXMLSerializer::Store(bytes, &tree), 1);
            EXPECT_EQ(CXMLSerializer::Load(bytes, loaded), 1);
            break;
        }
        }
        // A store and load that succeed must be silent.
        EXPECT_TRUE(g_log.isEmpty()) << g_log.join(u'\n').toStdString();
        return std::unique_ptr<IItem>(loaded);
    }
};

TEST_P(XMLSerializerRoundTrip, TreeComesBackEqualAtEveryLevel)
{
    const std::unique_ptr<IItem> tree = makeTree();
    const std::unique_ptr<IItem> loaded = storeAndLoad(*tree);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetParent(), nullptr);
    expectSameTree(*tree, *loaded);
}

TEST_P(XMLSerializerRoundTrip, EveryKindOfViewIsWrittenAsTheSameText)
{
    EncodingItem item;
    const std::unique_ptr<IItem> loaded = storeAndLoad(item);
    ASSERT_NE(loaded, nullptr);
    const QString expected = QStringLiteral("Gr\u00f6\u00dfe");
    // The cast is unchecked and relies on the type key having led the factory to the creator for
    // this class.
    const ValueItem::Texts read = static_cast<EncodingItem &>(*loaded).m_read;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(read, (ValueItem::Texts{{QStringLiteral("latin1"), expected},
                                      {QStringLiteral("utf8"), expected},
                                      {QStringLiteral("utf16"), expected}}));
}

// Runs both tests above once per transport, so each overload pair of Store and Load meets the same
// trees.
INSTANTIATE_TEST_SUITE_P(Transports, XMLSerializerRoundTrip,
                         ::testing::Values(Transport::File, Transport::Device, Transport::Bytes));

TEST_F(XMLSerializerTest, StoredFormIsIndentedXmlOfTheDocumentedSchema)
{
    PlainItem root(QStringLiteral("Root"));
    root.AddChild(new ValueItem(QStringLiteral("A & B"), 5, {{QStringLiteral("k"), QStringLiteral("v<\n")}}));
    root.AddChild(new PlainItem(QStringLiteral("드라이브")));
    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, &root), 1);
    // Fixes the details a reader depends on: two blanks per level, a blank before "/>", and an
    // item without content closed in its own tag. The line break in the value is written as &#10;,
    // because an XML parser turns a raw one inside an attribute into a blank.
    EXPECT_EQ(QString::fromUtf8(bytes), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                       "<pellux-tree version=\"1\">\n"
                                                       "  <item type=\"TEST#PLAIN\" name=\"Root\">\n"
                                                       "    <item type=\"TEST#VALUES\" name=\"A &amp; B\">\n"
                                                       "      <value name=\"number\" value=\"5\" />\n"
                                                       "      <value name=\"k\" value=\"v&lt;&#10;\" />\n"
                                                       "    </item>\n"
                                                       "    <item type=\"TEST#PLAIN\" name=\"드라이브\" />\n"
                                                       "  </item>\n"
                                                       "</pellux-tree>\n"));
}

// The text is written without a document in between: it must be what
// pugixml writes for the same elements, byte for byte, every escape included.
TEST_F(XMLSerializerTest, StoredFormIsWhatPugixmlWritesForTheSameDocument)
{
    auto root = makeTree();
    QString everyCharacter;
    // Covers U+0001 to U+007F, used below as item name, value name and value. U+0000 is left out
    // because Store refuses it.
    for (char16_t c = 1; c < 0x80; ++c)
        everyCharacter += QChar(c);
    root->AddChild(new ValueItem(everyCharacter, 1, {{everyCharacter, everyCharacter}}));
    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, root.get()), 1);
    pugi::xml_document document;
    // parse_default alone drops the XML declaration, and the saved text would then not start with
    // the same line.
    ASSERT_TRUE(
        document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration));
    std::string resaved;
    struct Writer : pugi::xml_writer
    {
        std::string *out = nullptr;
        // pugixml may deliver the output in several pieces, so each is appended.
        void write(const void *data, size_t size) override { out->append(static_cast<const char *>(data), size); }
    } writer;
    writer.out = &resaved;
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    EXPECT_EQ(std::string(bytes.constData(), size_t(bytes.size())), resaved);
}

// The stored form is read without a document tree; every other spelling of
// the same document goes through the full parser. Both give the same tree.
TEST_F(XMLSerializerTest, OtherSpellingsOfADocumentLoadAsTheStoredForm)
{
    PlainItem root(QStringLiteral("Root"));
    root.AddChild(new ValueItem(QStringLiteral("A & B"), 5, {{QStringLiteral("k"), QStringLiteral("v<\n\u00e9")}}));
    root.AddChild(new PlainItem(QStringLiteral("드라이브")));
    QByteArray stored;
    ASSERT_EQ(CXMLSerializer::Store(stored, &root), 1);
    // Works on a copy, so the cases do not affect each other. The check matters: if the searched
    // text were no longer in the stored form, nothing would be replaced and the case would quietly
    // test the stored form again.
    const auto replaced = [&stored](const char *from, const char *to) {
        QByteArray bytes = stored;
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    // Where a name is given twice, the later one must count: "other" followed by "number" loads as
    // the number. Removing all line breaks does no harm to the value that holds one, because there
    // it is an escape.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"as stored", stored},
        {"no declaration", stored.mid(stored.indexOf('\n') + 1)},
        {"a comment", replaced("<pellux-tree", "<!-- note --><pellux-tree")},
        {"single quotes", replaced("name=\"Root\"", "name='Root'")},
        {"blanks around =", replaced("name=\"k\"", "name = \"k\"")},
        {"numeric escapes", replaced("A &amp; B", "&#65; &#x26; B")},
        {"an end tag for a value", replaced("value=\"5\" />", "value=\"5\"></value>")},
        {"no blanks at all", QByteArray(stored).replace("\n", "").replace("  ", "")},
        {"a byte order mark", "\xEF\xBB\xBF" + stored},
        {"an attribute of no meaning",
         replaced("<item type=\"TEST#PLAIN\" name=\"Root\"", "<item type=\"TEST#PLAIN\" extra=\"x\" name=\"Root\"")},
        {"a value before its name", replaced("name=\"number\" value=\"5\"", "value=\"5\" name=\"number\"")},
        {"a value's attribute of no meaning", replaced("value=\"5\" />", "value=\"5\" extra=\"x\" />")},
        {"a value's name given twice", replaced("name=\"number\" value", "name=\"other\" name=\"number\" value")},
        {"two blanks before a value", replaced("name=\"number\" value", "name=\"number\"  value")},
        {"no blank before the end of a value", replaced("value=\"5\" />", "value=\"5\"/>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        IItem *loaded = nullptr;
        ASSERT_EQ(CXMLSerializer::Load(c.bytes, loaded), 1);
        const std::unique_ptr<IItem> tree(loaded);
        expectSameTree(root, *tree);
        // Storing the loaded tree must give the original bytes again, so no trace of the other
        // spelling may remain in the items.
        QByteArray again;
        ASSERT_EQ(CXMLSerializer::Store(again, tree.get()), 1);
        EXPECT_EQ(again, stored);
    }
    EXPECT_TRUE(g_log.isEmpty()) << g_log.join(u'\n').toStdString();
}

TEST_F(XMLSerializerTest, StoreChangesNothingOnTheItems)
{
    ValueItem item(QStringLiteral("A"));
    // Set beforehand, so that a Store which clears the mark is noticed.
    item.MarkModified();
    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, &item), 1);
    EXPECT_EQ(item.IsModified(), 1);
    EXPECT_EQ(item.storeFlag(), 0);
}

TEST_F(XMLSerializerTest, LoneSurrogateIsStoredAsReplacementCharacter)
{
    // One high surrogate without its partner and one low surrogate alone, in a name and in a
    // value. Each becomes a single U+FFFD, so this round trip does not give back the original
    // text.
    ValueItem item(QString(QChar(0xd800)) + u'a', 0, {{QStringLiteral("k"), QString(QChar(0xdc00))}});
    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, &item), 1);
    IItem *loaded = nullptr;
    ASSERT_EQ(CXMLSerializer::Load(bytes, loaded), 1);
    const std::unique_ptr<IItem> owner(loaded);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("\ufffda"));
    // Can do without the name because ValueItem::IsEqual does not compare it.
    const ValueItem expected({}, 0, {{QStringLiteral("k"), QStringLiteral("\ufffd")}});
    EXPECT_EQ(loaded->IsEqual(&expected), 1);
}

struct RefusedCase
{
    const char *label;
    QByteArray bytes;
    const char *reason;
};

// Puts the items into a valid frame unchanged, so that a case can place none, one or several there
// and have just that fault.
QByteArray document(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pellux-tree version=\"1\">" + items + "</pellux-tree>";
}

TEST_F(XMLSerializerTest, BadDocumentsGiveNoItemAndAReason)
{
    const QByteArray plain = "<item type=\"TEST#PLAIN\" name=\"p\"/>";
    // The reason is a part of the expected message. The two cases with NUL bytes pass their
    // length, 9 and 10, because a literal without it would end at the first NUL. The truncated
    // document is cut right after "version=" in the root tag. The number out of range is one above
    // the largest qint64.
    const RefusedCase cases[] = {
        {"empty", QByteArray(), "the document is empty"},
        {"not xml", "this is not XML", "damaged document"},
        {"truncated", document(plain).left(60), "damaged document"},
        {"unclosed", "<pellux-tree version=\"1\"><item type=\"TEST#PLAIN\" name=\"p\">", "damaged document"},
        {"nul byte", document(plain).replace("name=\"p\"", QByteArray("name=\"p\0\"", 9)), "NUL byte"},
        {"foreign root", "<other version=\"1\">" + plain + "</other>", "document element is <other>"},
        {"two roots", document(plain) + document(plain), "exactly one element"},
        {"no version", "<pellux-tree>" + plain + "</pellux-tree>", "no \"version\" attribute"},
        {"later version", "<pellux-tree version=\"2\">" + plain + "</pellux-tree>", "unsupported version \"2\""},
        {"bad version", "<pellux-tree version=\"1x\">" + plain + "</pellux-tree>", "unsupported version \"1x\""},
        {"no item", document(""), "exactly one <item>"},
        {"two items", document(plain + plain), "exactly one <item>"},
        {"unknown type", document("<item type=\"NO#SUCH\" name=\"p\"/>"), "unknown type key \"NO#SUCH\""},
        {"no type", document("<item name=\"p\"/>"), "without its \"type\" attribute"},
        {"no name", document("<item type=\"TEST#PLAIN\"/>"), "without its \"name\" attribute"},
        {"value without value", document("<item type=\"TEST#VALUES\" name=\"p\"><value name=\"number\"/></item>"),
         "value without its \"value\" attribute"},
        {"value without name", document("<item type=\"TEST#VALUES\" name=\"p\"><value value=\"1\"/></item>"),
         "value without its \"name\" attribute"},
        {"refused value",
         document("<item type=\"TEST#VALUES\" name=\"p\"><value name=\"number\" value=\"12 \"/></item>"),
         "the item refused its values"},
        {"number out of range",
         document(
             "<item type=\"TEST#VALUES\" name=\"p\"><value name=\"number\" value=\"9223372036854775808\"/></item>"),
         "the item refused its values"},
        {"text in an item", document("<item type=\"TEST#PLAIN\" name=\"p\">stray</item>"), "unexpected text"},
        {"foreign element", document("<item type=\"TEST#PLAIN\" name=\"p\"><extra/></item>"),
         "unexpected element <extra>"},
        {"utf-16", QByteArray("\xff\xfe<\0a\0/\0>\0", 10), "NUL byte"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.label);
        expectRefused(c.bytes, QString::fromUtf8(c.reason));
    }
}

// The unknown type stands behind 402 good items: the root, 200 pairs and "last". A load that
// builds items as it reads has to delete them all again.
TEST_F(XMLSerializerTest, AFaultDeepInTheTreeDeletesEverythingBuilt)
{
    QByteArray siblings;
    for (int i = 0; i < 200; ++i)
        siblings += "<item type=\"TEST#VALUES\" name=\"d\"><value name=\"number\" value=\"1\"/>"
                    "<item type=\"TEST#PLAIN\" name=\"g\"/></item>";
    const QByteArray tail = "<item type=\"TEST#PLAIN\" name=\"last\"><item type=\"NO#SUCH\" name=\"x\"/></item>";
    expectRefused(document("<item type=\"TEST#PLAIN\" name=\"root\">" + siblings + tail + "</item>"),
                  QStringLiteral("unknown type key \"NO#SUCH\" at offset"));
    // A parent that does not take the child must not leak it.
    expectRefused(document("<item type=\"TEST#LEAF\" name=\"l\"><item type=\"TEST#PLAIN\" name=\"c\"/></item>"),
                  QStringLiteral("the parent refused the item"));
}

// Gives a single chain of as many items as depth says, the outermost included.
QByteArray nested(int depth)
{
    const QByteArray open = "<item type=\"TEST#PLAIN\" name=\"n\">";
    return document(open.repeated(depth) + QByteArray("</item>").repeated(depth));
}

TEST_F(XMLSerializerTest, NestingIsLimited)
{
    IItem *item = nullptr;
    ASSERT_EQ(CXMLSerializer::Load(nested(CXMLSerializer::kMaxDepth), item), 1);
    // Must go before the next check, which expects no live item besides its own.
    delete item;
    // The limit appears as text in the expected reason, so changing kMaxDepth means changing these
    // strings as well.
    expectRefused(nested(CXMLSerializer::kMaxDepth + 1), QStringLiteral("items nested deeper than 256"));
    // Far deeper than any stack would survive if the walk recursed unchecked.
    expectRefused(nested(100000), QStringLiteral("items nested deeper than 256"));
}

TEST_F(XMLSerializerTest, StoreRefusesATreeThatCouldNotBeLoaded)
{
    PlainItem root(QStringLiteral("root"));
    IItem *leaf = &root;
    // Hangs kMaxDepth items below the root, which makes one level more than Load accepts.
    for (int i = 1; i <= CXMLSerializer::kMaxDepth; ++i) {
        auto *child = new PlainItem(QStringLiteral("n"));
        leaf->AddChild(child);
        leaf = child;
    }
    const QString path = filePath(QStringLiteral("deep.xml"));
    {
        // The inner scope closes the file, so its contents are on disk before Store is given the
        // same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    QByteArray bytes;
    // A failed store must leave the array empty and not hand out the part written before the limit
    // was met.
    EXPECT_EQ(CXMLSerializer::Store(bytes, &root), 0);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(CXMLSerializer::Store(path, &root), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old contents")) << "a failed store must keep the old file";
    ASSERT_EQ(g_log.size(), 2);
    EXPECT_TRUE(g_log.back().contains(QStringLiteral("nested deeper than 256")));
}

// Load refuses documents with a NUL byte, so Store has to turn such texts away in names as well as
// in values.
TEST_F(XMLSerializerTest, StoreRefusesTextsWithNul)
{
    const ValueItem inName(QStringLiteral("a") + QChar(0) + u'b');
    const ValueItem inValue(QStringLiteral("v"), 0, {{QStringLiteral("k"), QString(QChar(0))}});
    for (const IItem *item : {static_cast<const IItem *>(&inName), static_cast<const IItem *>(&inValue)}) {
        QByteArray bytes;
        g_log.clear();
        EXPECT_EQ(CXMLSerializer::Store(bytes, item), 0);
        EXPECT_TRUE(bytes.isEmpty());
        ASSERT_EQ(g_log.size(), 1);
        EXPECT_TRUE(g_log.front().contains(QStringLiteral("holds U+0000")));
    }
}

// Each of the five calls must log one message, and the indexes below follow the order of the
// calls.
TEST_F(XMLSerializerTest, TargetsThatCannotBeUsedGiveAReason)
{
    PlainItem item(QStringLiteral("p"));
    IItem *loaded = nullptr;
    QBuffer closed;
    EXPECT_EQ(CXMLSerializer::Store(filePath(QStringLiteral("no/such/dir/x.xml")), &item), 0);
    EXPECT_EQ(CXMLSerializer::Store(closed, &item), 0);
    // Both the device and the item are unusable here. The expected message is the one about the
    // item, so that check has to come first.
    EXPECT_EQ(CXMLSerializer::Store(closed, nullptr), 0);
    EXPECT_EQ(CXMLSerializer::Load(filePath(QStringLiteral("missing.xml")), loaded), 0);
    EXPECT_EQ(CXMLSerializer::Load(closed, loaded), 0);
    EXPECT_EQ(loaded, nullptr);
    ASSERT_EQ(g_log.size(), 5);
    EXPECT_TRUE(g_log[1].contains(QStringLiteral("not open for writing")));
    EXPECT_TRUE(g_log[2].contains(QStringLiteral("there is no item")));
    EXPECT_TRUE(g_log[3].contains(QStringLiteral("missing.xml")));
    EXPECT_TRUE(g_log[4].contains(QStringLiteral("not open for reading")));
}

TEST_F(XMLSerializerTest, HugeDocumentsLoadOrAreRefusedBeforeReading)
{
    PlainItem root(QStringLiteral("root"));
    // Makes 200 items with 1000 texts each, besides their numbers. The blob added afterwards is
    // one value of 8388608 characters, which take 16 MiB as UTF-8.
    for (int i = 0; i < 200; ++i) {
        ValueItem::Texts texts;
        for (int v = 0; v < 1000; ++v)
            texts.append({QString::number(v), QString::number(i * v)});
        root.AddChild(new ValueItem(QString::number(i), i, texts));
    }
    root.AddChild(new ValueItem(QStringLiteral("big"), 0, {{QStringLiteral("blob"), QString(8 << 20, u'\u00e9')}}));
    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, &root), 1);
    IItem *loaded = nullptr;
    ASSERT_EQ(CXMLSerializer::Load(bytes, loaded), 1);
    const std::unique_ptr<IItem> owner(loaded);
    expectSameTree(root, *loaded);

    // A sparse file: larger than the limit without taking the space.
    const QString path = filePath(QStringLiteral("huge.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit. The contents would be refused as well, so it is the "larger than"
    // message that shows the size was checked first.
    ASSERT_TRUE(file.resize(CXMLSerializer::kMaxBytes + 1));
    file.close();
    IItem *huge = nullptr;
    EXPECT_EQ(CXMLSerializer::Load(path, huge), 0);
    EXPECT_EQ(huge, nullptr);
    ASSERT_EQ(g_log.size(), 1);
    EXPECT_TRUE(g_log.front().contains(QStringLiteral("larger than")));
}

} // namespace
