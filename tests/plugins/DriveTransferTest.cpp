/*
 * Checks reading and writing a whole drive through CDriveTransfer against a simulator that is
 * started anew for each test. The fixture loads the shipped models, picks one and opens a link to
 * the simulator; a transfer is then built from that link and model. Writes are confirmed by
 * reading the drive again, not just by the returned result. The last test uses a second link to a
 * closed port to see how failure is reported.
 */
#include "LinkValueOf.h"
#include "link/DriveTransfer.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/RegisterMap.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

// The transfer reads and writes a drive over the link and hands back what
// came of it: values, refusals and faults, never a message of its own.
namespace {
const QString kFrequency = QStringLiteral("P0.01"); // 0 to 40000
const QString kMaximum = QStringLiteral("P0.02");   // 4000 to 40000

class DriveTransferTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can use model
    // and link without checking them.
    void SetUp() override
    {
        catalog.LoadFolder(TestEnvironment::binDir() + QStringLiteral("/velmora-models"));
        model = catalog.Find(QStringLiteral("K240"), QStringLiteral("1.6"));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(sim.Port(), 0);
        ConnectionSettings settings;
        settings.port = sim.Port();
        // Without retries a failed request is reported at once and not repeated.
        settings.retries = 0;
        link = std::make_unique<CDriveLink>(settings);
        ASSERT_TRUE(link->Open());
    }
    LinkValue valueOf(const QString &code, int value) const { return LinkValueOf(*model, code, value); }
    // Reads the whole drive again to get one value. An empty result means either that the read
    // failed or that no parameter has this code.
    std::optional<int> readValue(const CDriveTransfer &transfer, const QString &code) const
    {
        const auto values = transfer.ReadAll([](int) {});
        if (!values)
            return std::nullopt;
        const auto it = std::find_if(values->begin(), values->end(),
                                     [&code](const LinkValue &value) { return value.parameter->code == code; });
        return it == values->end() ? std::nullopt : std::optional<int>(it->value);
    }

    // The order matters: members are destroyed in reverse, so the link goes before the simulator
    // it talks to, and the catalog that model came from goes last.
    CModelCatalog catalog;
    const CDriveModel *model = nullptr;
    DriveSimulator sim;
    std::unique_ptr<CDriveLink> link;
};

TEST_F(DriveTransferTest, ReadsTheIdentityAndEveryValueBlockByBlock)
{
    const std::optional<DriveIdentity> identity = CDriveTransfer::ReadIdentity(*link, *model, &catalog);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->model, QStringLiteral("K240"));
    EXPECT_EQ(identity->version, QStringLiteral("1.6"));

    const CDriveTransfer transfer(*link, *model);
    std::vector<int> steps;
    const auto values = transfer.ReadAll([&steps](int done) { steps.push_back(done); });
    ASSERT_TRUE(values);
    qsizetype parameters = 0;
    for (const ParameterGroupInfo &group : model->GetGroups())
        parameters += group.parameters.size();
    // One value is expected for each parameter of the model, summed over its groups.
    EXPECT_EQ(qsizetype(values->size()), parameters);
    ASSERT_EQ(int(steps.size()), transfer.ReadSteps());
    // Progress counts register blocks, not parameters, so the last step reported equals the number
    // of blocks in the model's register map.
    EXPECT_EQ(steps.back(), int(CRegisterMap(*model).GetBlocks().size()));
    EXPECT_EQ(readValue(transfer, kMaximum), 6000) << "the model's default, as the simulator starts";
}

TEST_F(DriveTransferTest, AWriteReturnsWhatTheDriveTook)
{
    const CDriveTransfer transfer(*link, *model);
    std::vector<int> steps;
    const LinkWriteResult result = transfer.Write({valueOf(kFrequency, 2500), valueOf(kMaximum, 7000)},
                                                  [&steps](int done) { steps.push_back(done); });
    EXPECT_EQ(result.written, 2);
    EXPECT_TRUE(result.refused.empty());
    // A write reports progress as a running count, here 1 and then 2 for the two values.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(readValue(transfer, kFrequency), 2500);
    EXPECT_EQ(readValue(transfer, kMaximum), 7000);
}

// Nothing goes to the drive while any value does not fit it.
TEST_F(DriveTransferTest, AWriteWithAValueOutOfRangeSendsNothing)
{
    const CDriveTransfer transfer(*link, *model);
    std::vector<int> steps;
    // 100 is below the 4000 that kMaximum allows, while 2500 fits kFrequency. The good value must
    // be held back too, so that the drive is not left with half of a write.
    const LinkWriteResult result = transfer.Write({valueOf(kFrequency, 2500), valueOf(kMaximum, 100)},
                                                  [&steps](int done) { steps.push_back(done); });
    EXPECT_EQ(result.written, 0);
    // A value is refused by the drive but unfit by the model; as nothing was sent, only the unfit
    // list has an entry.
    EXPECT_TRUE(result.refused.empty());
    ASSERT_EQ(result.unfit.size(), 1u);
    EXPECT_EQ(result.unfit.front().parameter->code, kMaximum);
    EXPECT_TRUE(steps.empty());
    // 0 and 6000 are the values the simulator starts with, which shows that neither register was
    // touched.
    EXPECT_EQ(readValue(transfer, kFrequency), 0);
    EXPECT_EQ(readValue(transfer, kMaximum), 6000);
}

TEST_F(DriveTransferTest, AReadFromADriveThatIsGoneGivesNoValues)
{
    ConnectionSettings closed;
    closed.port = DriveSimulator::ClosedPort();
    closed.retries = 0;
    CDriveLink nowhere(closed);
    EXPECT_FALSE(nowhere.Open());
    // A failed read gives an empty optional, not an empty list, so it cannot be mistaken for a
    // drive without parameters.
    EXPECT_FALSE(CDriveTransfer(nowhere, *model).ReadAll([](int) {}));
    EXPECT_FALSE(CDriveTransfer::ReadIdentity(nowhere, *model, &catalog));
    // The reason for the failure is kept on the link, where a caller can still ask for it after
    // the reads.
    EXPECT_NE(nowhere.GetFault(), CDriveLink::Fault::None);
}
} // namespace
