#include "pellux/Utils.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QResource>

#include <gtest/gtest.h>

namespace {
// The placeholders a text takes, in sorted order: %1, %2, %d, %s, ...
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|[sdux]|%)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(0));
    found.sort();
    return found;
}

class BundleParityTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes.rcc"),
                                                QStringLiteral("/parity-en")));
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes_Kor.rcc"),
                                                QStringLiteral("/parity-ko")));
    }
    const QMap<unsigned, QString> english = Utils::ReadStringTable(QStringLiteral(":/parity-en/strings"));
    const QMap<unsigned, QString> korean = Utils::ReadStringTable(QStringLiteral(":/parity-ko/strings"));
};

TEST_F(BundleParityTest, BothBundlesHoldTheSameIds)
{
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(english.keys(), korean.keys());
    for (unsigned id : english.keys())
        EXPECT_TRUE(korean.contains(id)) << "Korean lacks " << id;
    for (unsigned id : korean.keys())
        EXPECT_TRUE(english.contains(id)) << "English lacks " << id;
}

TEST_F(BundleParityTest, TextsTakeTheSameArguments)
{
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (!korean.contains(it.key()))
            continue;
        EXPECT_EQ(placeholders(it.value()), placeholders(korean.value(it.key())))
            << "string " << it.key() << ": " << it.value().toStdString();
    }
}

TEST_F(BundleParityTest, NoTextIsEmpty)
{
    for (const auto *table : {&english, &korean}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << "string " << it.key();
    }
}
} // namespace
