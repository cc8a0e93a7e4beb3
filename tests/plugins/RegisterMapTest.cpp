/*
 * Tests how parameters are laid out in a drive's 16-bit registers. CRegisterMap joins the
 * parameters of a model's groups into blocks, while DriveRegisters turns single values and the
 * drive's identity into words and back. The helpers build parameters and groups in code, so no
 * model file is read. The number of registers of a value follows from its range, its width and its
 * scale, which is why the helpers take a minimum and a maximum.
 */
#include "model/DriveModel.h"
#include "model/RegisterMap.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// Width, scale and decimals keep their defaults, so the register count follows from the range
// given here.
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
    // The range 0 to 100 takes one register, so consecutive addresses leave no gap: first 16 and
    // count 3 give 16, 17 and 18.
    for (int i = 0; i < count; ++i)
        group.parameters.append(parameter(name + QString::number(i), first + i, 0, 100));
    return group;
}

// Two two-register values from first, and one value off the link.
ParameterGroupInfo wideGroup(const QString &name, int first)
{
    ParameterGroupInfo wide;
    wide.name.en = name;
    // A negative minimum takes two registers here although the range is small, and 70000 is above
    // the 65535 that one register holds.
    wide.parameters.append(parameter(name + u'0', first, -5, 5));        // two registers
    wide.parameters.append(parameter(name + u'1', first + 2, 0, 70000)); // two registers
    wide.parameters.append(parameter(QStringLiteral("Off"), -1, 0, 1));  // not on the link
    return wide;
}

// Reduces each block to its first register and count, so that whole layouts can be compared at
// once.
std::vector<std::pair<int, int>> blocksOf(const CRegisterMap &map)
{
    std::vector<std::pair<int, int>> blocks;
    for (const RegisterBlock &block : map.GetBlocks())
        blocks.emplace_back(block.first, block.count);
    return blocks;
}
} // namespace

TEST(RegisterMapTest, AdjacentRegistersAreJoinedIntoBlocksOfAtMost125)
{
    struct Case
    {
        const char *what;
        QList<ParameterGroupInfo> groups;
        std::vector<std::pair<int, int>> blocks;
    };
    // In the first case A covers 16 to 145. Its first 125 registers end at 140, and the remaining
    // 5 join B at 146 to 148 into a block of 8. B is listed after W but its block comes first, so
    // blocks go by address and not by group order. In the second case A ends at 139 with 124
    // registers. W0 needs 140 and 141, which would make 126, and a value is not split between
    // blocks.
    const Case cases[] = {
        {"a run of 130 split at 125; the next group follows without a gap; a far group stands apart",
         {adjacentGroup(QStringLiteral("A"), 16, 130), wideGroup(QStringLiteral("W"), 1000),
          adjacentGroup(QStringLiteral("B"), 146, 3)},
         {{16, 125}, {141, 8}, {1000, 4}}},
        {"a two-register value that would make 126 starts a block of its own",
         {adjacentGroup(QStringLiteral("A"), 16, 124), wideGroup(QStringLiteral("W"), 140)},
         {{16, 124}, {140, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CDriveModel model(QStringLiteral("T1"), QStringLiteral("1.0"), {}, c.groups);
        EXPECT_EQ(blocksOf(CRegisterMap(model)), c.blocks);
    }
    const CDriveModel model(QStringLiteral("T1"), QStringLiteral("1.0"), {}, cases[0].groups);
    const CRegisterMap map(model);
    // Five values of A and three of B, each in one register.
    EXPECT_EQ(map.GetBlocks()[1].values.size(), 8u);
    // Its address of -1 keeps this parameter out of the map, so looking it up gives null.
    EXPECT_EQ(map.Find(QStringLiteral("Off")), nullptr);
    ASSERT_NE(map.Find(QStringLiteral("B2")), nullptr);
    EXPECT_EQ(map.Find(QStringLiteral("B2"))->group, QStringLiteral("B"));
}

// Values high word first, texts high byte first (docs/file-formats.md).
TEST(RegisterMapTest, ValuesAndIdentitiesHaveTheirDocumentedRegisters)
{
    struct Case
    {
        int minimum, maximum, value;
        QList<quint16> registers;
    };
    // Two-register values are 32-bit two's complement: -100 is 0xFFFFFF9C, and 115200 is
    // 0x0001C200. The limits INT_MIN and INT_MAX check that neither the range nor the sign
    // overflows on the way.
    for (const Case &c :
         {Case{0, 65535, 65535, {0xFFFF}}, Case{0, 10, 7, {0x0007}}, Case{-100, 100, -100, {0xFFFF, 0xFF9C}},
          Case{0, 115200, 115200, {0x0001, 0xC200}}, Case{INT_MIN, INT_MAX, 0x12345678, {0x1234, 0x5678}},
          Case{INT_MIN, INT_MAX, INT_MIN, {0x8000, 0x0000}}}) {
        const ParameterInfo info = parameter(QStringLiteral("X"), 16, c.minimum, c.maximum);
        const QList<quint16> words = DriveRegisters::EncodeValue(info, c.value);
        EXPECT_EQ(words, c.registers) << c.value;
        // The count announced for a parameter must equal the words written for it, or the values
        // after it in a block would be read from the wrong place.
        EXPECT_EQ(info.RegisterCount(), int(c.registers.size()));
        EXPECT_EQ(DriveRegisters::DecodeValue(info, c.registers.constData()), c.value);
    }
    QString model, version;
    const QList<quint16> identity = DriveRegisters::EncodeIdentity(QStringLiteral("K240"), QStringLiteral("1.6"));
    // "K2" "40" then zero padding; "1." "6" and a zero byte.
    EXPECT_EQ(identity, (QList<quint16>{0x4B32, 0x3430, 0, 0, 0x312E, 0x3600}));
    DriveRegisters::DecodeIdentity(identity, model, version);
    EXPECT_EQ(model, QStringLiteral("K240"));
    EXPECT_EQ(version, QStringLiteral("1.6"));
    // Names longer than their room are cut, never spill into the next field.
    DriveRegisters::DecodeIdentity(DriveRegisters::EncodeIdentity(QStringLiteral("LONGMODEL9"),
                                                                  QStringLiteral("10.25")),
                                   model, version);
    // The model has room for 8 characters and the version for 4. Here both are filled completely,
    // so no zero byte ends them and decoding has to stop at the end of the field.
    EXPECT_EQ(model, QStringLiteral("LONGMODE"));
    EXPECT_EQ(version, QStringLiteral("10.2"));
}

// A value's registers hold the value divided by its scale; a value off the
// scale's step has no registers.
TEST(RegisterMapTest, AScaledValueLiesInItsRegistersDividedByItsScale)
{
    ParameterInfo torque = parameter(QStringLiteral("T"), 16, -1000, 1000);
    // The explicit width keeps this signed value in one register, where the range alone would take
    // two.
    torque.width = ValueWidth::s16;
    torque.decimals = 1;
    torque.scale = 5;
    EXPECT_EQ(DriveRegisters::EncodeValue(torque, 125), (QList<quint16>{25}));
    // -750 / 5 is -150, which is 0xFF6A in 16 bits.
    EXPECT_EQ(DriveRegisters::EncodeValue(torque, -750), (QList<quint16>{0xFF6A}));
    const quint16 minus150[] = {0xFF6A};
    EXPECT_EQ(DriveRegisters::DecodeValue(torque, minus150), -750);
    EXPECT_TRUE(torque.FitsRegisters(-750));
    // 126 is within the range but leaves 1 when divided by 5, so no register value stands for it.
    EXPECT_FALSE(torque.FitsRegisters(126));
    qint64 typed = 0;
    EXPECT_TRUE(torque.Parse(QStringLiteral("-75.0"), typed));
    EXPECT_EQ(typed, -750);
    // Parse accepts 12.6 because it is a proper number with one decimal. The step is a separate
    // question, so a caller has to ask OnScale too.
    EXPECT_TRUE(torque.Parse(QStringLiteral("12.6"), typed));
    EXPECT_FALSE(torque.OnScale(typed));
    EXPECT_EQ(torque.Format(125), QStringLiteral("12.5"));

    // The format 1 rule goes by what the registers hold: 0 to 600000 of
    // scale 10 fits one unsigned register.
    ParameterInfo wide = parameter(QStringLiteral("W"), 16, 0, 600000);
    EXPECT_EQ(wide.RegisterCount(), 2);
    wide.scale = 10;
    EXPECT_EQ(wide.RegisterCount(), 1);
    EXPECT_EQ(DriveRegisters::EncodeValue(wide, 600000), (QList<quint16>{60000}));
}

// Holding and input registers go in blocks of their own, each at most the
// model's maxRegisters; a format 1 model keeps its blocks of 125.
TEST(RegisterMapTest, BlocksKeepToOneTableAndTheModelsMostRegisters)
{
    // Both groups start at address 16. They do not collide, because holding and input registers
    // are numbered separately.
    ParameterGroupInfo group = adjacentGroup(QStringLiteral("H"), 16, 20);
    ParameterGroupInfo inputs = adjacentGroup(QStringLiteral("I"), 16, 3);
    for (ParameterInfo &parameter : inputs.parameters)
        parameter.inputRegister = true;
    CDriveModel model(QStringLiteral("T2"), QStringLiteral("1.0"), {}, {group, inputs});
    const CRegisterMap wholeBlocks(model);
    ASSERT_EQ(wholeBlocks.GetBlocks().size(), 2u);
    EXPECT_FALSE(wholeBlocks.GetBlocks()[0].input);
    EXPECT_TRUE(wholeBlocks.GetBlocks()[1].input);
    EXPECT_EQ(blocksOf(wholeBlocks), (std::vector<std::pair<int, int>>{{16, 20}, {16, 3}}));
    ModelLinkLimits limits;
    limits.maxRegisters = 8;
    model.SetLinkSettings({}, limits);
    // The 20 holding registers split into 8, 8 and 4; the 3 input registers stay apart even though
    // the block of 4 has room left. The new limit shows in a map built after it was set.
    EXPECT_EQ(blocksOf(CRegisterMap(model)), (std::vector<std::pair<int, int>>{{16, 8}, {24, 8}, {32, 4}, {16, 3}}));
}
