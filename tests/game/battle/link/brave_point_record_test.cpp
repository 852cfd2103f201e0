/*
 * Checks where brave points are stored and how they are limited, against test services that hold
 * the flags, work values and mode bytes. A local record keeps the points in itself, while any
 * other passes them to the byte of the current mode. The services are declared first in each test,
 * as the record functions take no such argument and depend on them being there.
 */
#include "game/battle/link/brave_point_record.h"

#include <gtest/gtest.h>

#include "tests/game/battle/link/link_test_services.h"

namespace {

TEST(BravePointRecord, ALocalRecordHoldsTwoOrFiveAndNeverFallsBelowZero) {
    TestLinkServices services;
    services.work[120] = 9;  // only for records that are not local
    BravePointRecord record{0, 1};
    setBravePoints(record, 7);
    EXPECT_EQ(getBravePoints(record), 2);
    // Flag 1027 raises the local maximum from 2 to 5, so 2 + 7 = 9 is cut to 5.
    services.flags.insert(1027);
    addBravePoints(record, 7);
    EXPECT_EQ(getBravePoints(record), 5);
    // Taking 9 from 5 must stop at zero and not wrap round to a large value.
    subBravePoints(record, 9);
    EXPECT_EQ(getBravePoints(record), 0);
    services.vardan = true;
    setBravePoints(record, 8);
    EXPECT_EQ(getBravePoints(record), 8) << "a giant-robot battle's maximum is work value 120";
    EXPECT_EQ(services.modeBytes[0] + services.modeBytes[1] + services.modeBytes[2], 0);
}

TEST(BravePointRecord, ARecordThatIsNotLocalIsTheCurrentModesByte) {
    TestLinkServices services;
    services.work[120] = 4;
    BravePointRecord record{0, 0};
    const struct {
        std::int32_t mode;
        // Modes 1 and 4 have bytes of their own, 0 and 2; modes 0 and 3 share byte 1.
        std::uint32_t byte;
    } modes[] = {{1, 0}, {4, 2}, {0, 1}, {3, 1}};
    for (const auto& m : modes) {
        // All bytes start from zero, so a sum of 4 proves that no other byte was written.
        services.modeBytes[0] = services.modeBytes[1] = services.modeBytes[2] = 0;
        services.work[92] = m.mode;
        setBravePoints(record, 9);
        EXPECT_EQ(services.modeBytes[m.byte], 4) << "mode " << m.mode;
        EXPECT_EQ(services.modeBytes[0] + services.modeBytes[1] + services.modeBytes[2], 4) << "mode " << m.mode;
        subBravePoints(record, 1);
        EXPECT_EQ(getBravePoints(record), 3) << "mode " << m.mode;
    }
    EXPECT_EQ(record.value, 0) << "the record's own byte is unused";
}

TEST(BravePointRecord, AddingToModesGrowsOnlyTheFlaggedBytes) {
    TestLinkServices services;
    services.work[120] = 5;
    const BravePointRecord record{0, 0};
    services.modeBytes[0] = 4;
    services.flags = {29272, 29273};
    // Byte 0 would reach 4 + 3 = 7 and is cut to 5, while byte 2 grows from 0 to 3.
    addBravePointsToModes(record, 3);
    EXPECT_EQ(services.modeBytes[0], 5) << "never past the maximum";
    EXPECT_EQ(services.modeBytes[1], 0) << "flag 29271 is clear";
    EXPECT_EQ(services.modeBytes[2], 3);
    // This replaces the whole set, so the growth that follows is owed to flag 1533 alone.
    services.flags = {1533};
    addBravePointsToModes(record, 1);
    EXPECT_EQ(services.modeBytes[1], 1) << "flag 1533 grows every byte";
    EXPECT_EQ(services.modeBytes[2], 4);
}

}  // namespace
