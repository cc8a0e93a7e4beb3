#include "model/DriveModel.h"
#include "model/RegisterMap.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
ParameterInfo parameter(const QString &code, int address, int minimum, int maximum)
{
    ParameterInfo info;
    info.code = code;
    info.name.en = code;
    info.minimum = minimum;
    info.maximum = maximum;
    info.registerAddress = address;
    return info;
}

// count adjacent one-register values from first, then a gap.
ParameterGroupInfo adjacentGroup(const QString &name, int first, int count)
{
    ParameterGroupInfo group;
    group.name.en = name;
    for (int i = 0; i < count; ++i)
        group.parameters.append(parameter(name + QString::number(i), first + i, 0, 100));
    return group;
}
} // namespace

TEST(RegisterMapTest, AdjacentRegistersAreJoinedIntoBlocksOfAtMost125)
{
    ParameterGroupInfo wide;
    wide.name.en = QStringLiteral("Wide");
    wide.parameters.append(parameter(QStringLiteral("W0"), 1000, -5, 5));    // two registers
    wide.parameters.append(parameter(QStringLiteral("W1"), 1002, 0, 70000)); // two registers
    wide.parameters.append(parameter(QStringLiteral("Off"), -1, 0, 1));      // not on the link
    const CDriveModel model(QStringLiteral("T1"), QStringLiteral("1.0"), {},
                            {adjacentGroup(QStringLiteral("A"), 16, 130), wide,
                             adjacentGroup(QStringLiteral("B"), 146, 3)});
    const CRegisterMap map(model);
    std::vector<std::pair<int, int>> blocks;
    for (const RegisterBlock &block : map.GetBlocks())
        blocks.emplace_back(block.first, block.count);
    // A's 130 registers split at 125; B follows A without a gap; Wide stands apart.
    EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{16, 125}, {141, 8}, {1000, 4}}));
    EXPECT_EQ(map.GetBlocks()[1].values.size(), 8u);
    EXPECT_EQ(map.Find(QStringLiteral("Off")), nullptr);
    ASSERT_NE(map.Find(QStringLiteral("B2")), nullptr);
    EXPECT_EQ(map.Find(QStringLiteral("B2"))->group, QStringLiteral("B"));
}

TEST(RegisterMapTest, ValuesAndIdentitiesSurviveTheirRegisters)
{
    struct Case
    {
        int minimum, maximum, value;
        int registers;
    };
    for (const Case &c : {Case{0, 65535, 65535, 1}, Case{0, 10, 7, 1}, Case{-100, 100, -100, 2},
                          Case{0, 115200, 115200, 2}, Case{INT_MIN, INT_MAX, INT_MIN, 2}}) {
        const ParameterInfo info = parameter(QStringLiteral("X"), 16, c.minimum, c.maximum);
        const QList<quint16> words = DriveRegisters::EncodeValue(info, c.value);
        ASSERT_EQ(int(words.size()), c.registers) << c.value;
        EXPECT_EQ(info.RegisterCount(), c.registers);
        EXPECT_EQ(DriveRegisters::DecodeValue(info, words.constData()), c.value);
    }
    QString model, version;
    const QList<quint16> identity = DriveRegisters::EncodeIdentity(QStringLiteral("K240"), QStringLiteral("1.6"));
    ASSERT_EQ(int(identity.size()), DriveRegisters::kIdentityCount);
    DriveRegisters::DecodeIdentity(identity, model, version);
    EXPECT_EQ(model, QStringLiteral("K240"));
    EXPECT_EQ(version, QStringLiteral("1.6"));
    // Names longer than their room are cut, never spill into the next field.
    DriveRegisters::DecodeIdentity(DriveRegisters::EncodeIdentity(QStringLiteral("LONGMODEL9"),
                                                                  QStringLiteral("10.25")),
                                   model, version);
    EXPECT_EQ(model, QStringLiteral("LONGMODE"));
    EXPECT_EQ(version, QStringLiteral("10.2"));
}
