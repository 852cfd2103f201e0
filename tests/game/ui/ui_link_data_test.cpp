// The link line's positions: a spread keeps every listed member at least the
// gap from the others inside the range, leaves the fixed member and the
// unlisted ones where they are, and moves nothing that stands apart already.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/ui/ui_link_data.h"

namespace {

// One member's place before the spread. A case lists them in call order, and the same id may stand
// twice.
struct Start {
    std::uint16_t id;
    float position;
};

// The field fixed holds a member's id, not its index: the edge cases pass 5 with only three or
// four members. With -1 no member is held in place.
struct Case {
    const char* what;
    std::vector<Start> members;
    std::int32_t fixed;
};

void expectSpread(const LinkData& data, const std::vector<Start>& members) {
    std::vector<float> at;
    // An id past the table has no position of its own to check. Id 70 in the last test reads back
    // as 0, and such a 0 could fall inside a real member's gap.
    for (const Start& m : members) {
        if (m.id < LinkData::kCharacters) {
            at.push_back(data.getPosition(m.id));
        }
    }
    std::sort(at.begin(), at.end());
    // After sorting, the neighbours are enough: if each adjacent pair keeps the gap, pairs further
    // apart do too. The 1e-5 allows for rounding in the subtraction.
    for (std::size_t n = 0; n < at.size(); ++n) {
        EXPECT_GE(at[n], -LinkData::kRange);
        EXPECT_LE(at[n], LinkData::kRange);
        if (n > 0) {
            EXPECT_GE(at[n] - at[n - 1], LinkData::kMinimumGap - 1e-5f) << "between " << at[n - 1] << " and " << at[n];
        }
    }
}

TEST(LinkData, SpreadsTheMembersApartWithinTheRange) {
    const Case cases[] = {
        {"four on one spot", {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}}, -1},
        {"five fill the range", {{0, 0.0f}, {1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}}, -1},
        {"crowded at the top", {{0, 2.0f}, {1, 2.0f}, {2, 1.9f}}, -1},
        {"fixed in the middle", {{0, 0.0f}, {1, 0.0f}, {2, 0.1f}, {3, -0.1f}}, 0},
        {"fixed at the bottom edge, the others on it", {{5, -2.0f}, {6, -2.0f}, {7, -2.0f}, {8, -2.0f}}, 5},
        {"fixed at the top edge, the others below", {{5, 2.0f}, {6, 1.5f}, {7, 1.2f}}, 5},
        {"ids beyond the characters are left out", {{1, 0.0f}, {200, 0.0f}, {2, 0.0f}}, -1},
        {"a repeated id counts once", {{1, 0.0f}, {1, 0.0f}, {2, 0.0f}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkData data;
        std::vector<std::uint16_t> ids;
        for (const Start& m : c.members) {
            data.setPosition(m.id, m.position);
            ids.push_back(m.id);
        }
        // Read back after the positions are set, not taken from the case, so the exact comparison
        // below sees only what the spread itself changes.
        const float fixedAt = c.fixed >= 0 ? data.getPosition(static_cast<std::uint32_t>(c.fixed)) : 0.0f;
        data.spreadPositions(ids.data(), static_cast<std::uint32_t>(ids.size()), c.fixed);
        // The spread gets the raw list with its repeats, but the check needs each id once. For 1,
        // 1, 2 the position of 1 would otherwise be collected twice and show a gap of 0.
        std::vector<Start> unique;
        for (const Start& m : c.members) {
            if (std::none_of(unique.begin(), unique.end(), [&](const Start& u) { return u.id == m.id; })) {
                unique.push_back(m);
            }
        }
        expectSpread(data, unique);
        if (c.fixed >= 0) {
            EXPECT_EQ(data.getPosition(static_cast<std::uint32_t>(c.fixed)), fixedAt) << "the fixed member stays";
        }
    }
}

TEST(LinkData, MovesOnlyWhatIsTooCloseAndOnlyTheListed) {
    LinkData data;
    data.setPosition(1, -1.5f);
    data.setPosition(2, 0.0f);
    data.setPosition(3, 0.5f);
    // At 0.2 it lies between members 2 and 3, so a spread that looked at unlisted characters would
    // have to move something here.
    data.setPosition(9, 0.2f);  // not listed
    const std::uint16_t members[] = {1, 2, 3};
    data.spreadPositions(members, 3, -1);
    EXPECT_EQ(data.getPosition(1), -1.5f) << "far enough already";
    EXPECT_EQ(data.getPosition(9), 0.2f);
    // Their order stays: the upper one moves up by what is missing.
    EXPECT_EQ(data.getPosition(2), 0.0f);
    EXPECT_NEAR(data.getPosition(3), LinkData::kMinimumGap, 1e-5f);
    // A second spread changes nothing.
    const float before[] = {data.getPosition(1), data.getPosition(2), data.getPosition(3)};
    // The comparisons after this are exact, so a member already moved to the minimum gap must not
    // creep on through rounding.
    data.spreadPositions(members, 3, -1);
    EXPECT_EQ(data.getPosition(1), before[0]);
    EXPECT_EQ(data.getPosition(2), before[1]);
    EXPECT_EQ(data.getPosition(3), before[2]);
}

TEST(LinkData, MoreMembersThanTheRangeHoldsAreSpreadEvenly) {
    LinkData data;
    const std::uint16_t members[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    data.spreadPositions(members, 9, -1);
    // Nine members leave eight steps over a width of 4, so each step is 0.5: id 0 lands on -2, id
    // 4 on 0 and id 8 on 2. The minimum gap gives way here.
    for (std::uint16_t id = 0; id < 9; ++id) {
        EXPECT_NEAR(data.getPosition(id), -2.0f + 0.5f * id, 1e-5f);
    }
    data.spreadPositions(nullptr, 4, -1);  // no list: nothing
    // Setting an id outside the table is dropped without effect, and reading it gives 0.
    data.setPosition(70, 1.0f);
    EXPECT_EQ(data.getPosition(70), 0.0f);
    data.setPosition(3, 9.0f);
    EXPECT_EQ(data.getPosition(3), LinkData::kRange) << "kept inside the range";
}

}  // namespace
