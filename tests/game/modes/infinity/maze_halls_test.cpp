// Halls stamped into free rectangles and the big room in a free 3 x 3 area:
// their draws, their chips and doors, the ids and groups they give, and the
// joint chip a path cell takes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeHalls : public MazeTest::MazeFloorTest {
protected:
    // A seed whose first draw has the bit.
    std::uint32_t seedWithFirstBit(std::uint32_t bit) {
        for (std::uint32_t seed = 1;; ++seed) {
            if ((seeded(seed).next() & 1u) == bit) {
                return seed;
            }
        }
    }
    // Every opening of a hall cell towards a neighbour is carved on both
    // sides of the wall.
    std::string uncarvedDoors(const MazeFloor& f) {
        std::string found;
        for (const MazeCell& cell : f.cells) {
            const std::int32_t k = cell.chip != nullptr ? cell.chip->kind : 0;
            if (k < 83) {
                continue;
            }
            for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
                const MazeCell* next = f.neighbour(cell, side);
                if ((cell.chip->open & static_cast<std::int32_t>(side)) != 0 && next != nullptr &&
                    (cell.isUncarved(side) || next->isUncarved(MazeSide::opposite(side)))) {
                    found += "kind " + std::to_string(k) + " at (" + std::to_string(cell.row) + ", " +
                             std::to_string(cell.column) + ") side " + std::to_string(side) + "\n";
                }
            }
        }
        return found;
    }
};

using Stamp = std::uint32_t (MazeFloor::*)(RandMgr*);

TEST_F(MazeHalls, AQuotaOfThreeWithRoomForOneHallPlacesOne) {
    struct Case {
        const char* family;
        Stamp stamp;
        MazeFloor::Counter quota;
        std::uint32_t rows;
        std::int32_t firstKind;
        std::int32_t lastKind;
    };
    const Case cases[] = {
        {"A", &MazeFloor::placeHallsA, MazeFloor::hallQuotaA, 2, 83, 98},
        {"B", &MazeFloor::placeHallsB, MazeFloor::hallQuotaB, 3, 99, 114},
        {"C", &MazeFloor::placeHallsC, MazeFloor::hallQuotaC, 2, 131, 146},
    };
    for (const Case& c : cases) {
        for (const std::uint32_t seed : {7u, 8u, 91u}) {
            auto f = floor(c.rows, 4);
            const auto fresh = floor(c.rows, 4);
            f->counters[c.quota] = 3;
            const std::int32_t id = f->nextId;
            RandMgr stream = seeded(seed);
            EXPECT_EQ(((*f).*c.stamp)(&stream), 1u) << c.family;
            EXPECT_EQ(f->nextId, id + 1) << c.family;
            // One hall: its orientation (turned when it does not fit), its
            // place and (A and B) its variant, or (C) the variant at the
            // start; each hall without room takes its orientation draw.
            EXPECT_EQ(drawsBetween(seeded(seed), stream), 5) << c.family;
            std::uint32_t hallCells = 0;
            for (const MazeCell& cell : f->cells) {
                if (cell.chip->kind >= c.firstKind && cell.chip->kind <= c.lastKind) {
                    ++hallCells;
                    EXPECT_EQ(cell.id, id) << c.family;
                }
            }
            EXPECT_EQ(hallCells, 4u) << c.family;
            EXPECT_EQ(MazeChecks::checkPieces(*f, fresh.get()), "") << c.family << "\n" << MazeChecks::picture(*f);
            EXPECT_EQ(uncarvedDoors(*f), "") << c.family;
        }
    }
}

TEST_F(MazeHalls, HallsOfEveryFamilyStandWholeOnFreeCellsWithTheirDoorsCarved) {
    const Stamp stamps[] = {&MazeFloor::placeHallsA, &MazeFloor::placeHallsB, &MazeFloor::placeHallsC};
    const MazeFloor::Counter quotas[] = {MazeFloor::hallQuotaA, MazeFloor::hallQuotaB, MazeFloor::hallQuotaC};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        auto f = floor(9, 11);
        put(*f, 4, 5, 15);
        const auto fresh = floor(9, 11);
        fresh->cellAt(4, 5)->setChip(chip(15), true);
        RandMgr stream = seeded(seed);
        std::uint32_t placed = 0;
        for (std::uint32_t n = 0; n < 3; ++n) {
            f->counters[quotas[n]] = 2;
            placed += ((*f).*stamps[n])(&stream);
        }
        EXPECT_GE(placed, 4u) << seed;
        EXPECT_EQ(f->nextId, fresh->nextId + static_cast<std::int32_t>(placed));
        EXPECT_EQ(MazeChecks::checkPieces(*f, fresh.get()), "") << seed << "\n" << MazeChecks::picture(*f);
        EXPECT_EQ(uncarvedDoors(*f), "") << seed << "\n" << MazeChecks::picture(*f);
        // The head lists the other three cells of its hall, which share its id.
        for (const MazeCell& cell : f->cells) {
            for (const MazeCell* member : cell.groupMembers) {
                EXPECT_EQ(member->id, cell.id);
            }
        }
        // The same stream state and floor give the same halls.
        auto again = floor(9, 11);
        put(*again, 4, 5, 15);
        RandMgr replay = seeded(seed);
        for (std::uint32_t n = 0; n < 3; ++n) {
            again->counters[quotas[n]] = 2;
            (void)((*again).*stamps[n])(&replay);
        }
        EXPECT_EQ(MazeChecks::fingerprint(*again), MazeChecks::fingerprint(*f)) << seed;
    }
}

TEST_F(MazeHalls, APieceOfShape20TurnsTheFirstHallOfFamilyAAcrossIt) {
    // Rotation 1 gives the 2 x 4 block, any other rotation the 4 x 2 one,
    // whatever the orientation draw says; the draw is made all the same.
    struct Case {
        std::int32_t piece;
        std::uint32_t drawnBit;
        std::int32_t kinds[2];
    };
    const Case cases[] = {{151, 1, {83, 91}}, {147, 0, {87, 95}}, {155, 0, {87, 95}}};
    for (const Case& c : cases) {
        auto f = floor(9, 9);
        put(*f, 8, 8, c.piece);
        f->counters[MazeFloor::hallQuotaA] = 2;
        const std::uint32_t seed = seedWithFirstBit(c.drawnBit);
        RandMgr stream = seeded(seed);
        ASSERT_GE(f->placeHallsA(&stream), 1u);
        std::int32_t firstHead = -1;
        for (std::int32_t column = 0; column < 9 && firstHead < 0; ++column) {
            for (std::int32_t row = 0; row < 9; ++row) {
                const MazeCell& cell = *f->cellAt(row, column);
                if (cell.groupMembers.count() == 3 && cell.id == f->nextId - 2) {
                    firstHead = cell.chip->kind;
                }
            }
        }
        EXPECT_TRUE(firstHead == c.kinds[0] || firstHead == c.kinds[1]) << c.piece << ": head " << firstHead;
    }
}

TEST_F(MazeHalls, TheHallsOfFamilyCAlternateTheirVariant) {
    for (const std::uint32_t bit : {0u, 1u}) {
        auto f = floor(9, 9);
        f->counters[MazeFloor::hallQuotaC] = 2;
        RandMgr stream = seeded(seedWithFirstBit(bit));
        ASSERT_EQ(f->placeHallsC(&stream), 2u);
        std::int32_t variants[2] = {-1, -1};
        for (const MazeCell& cell : f->cells) {
            if (cell.groupMembers.count() == 3) {
                // 131-138 the first variant, 139-146 the second.
                variants[cell.id - (f->nextId - 2)] = cell.chip->kind >= 139 ? 1 : 0;
            }
        }
        EXPECT_EQ(variants[0], static_cast<std::int32_t>(bit));
        EXPECT_EQ(variants[1], static_cast<std::int32_t>(bit ^ 1u));
    }
}

TEST_F(MazeHalls, TheBigRoomTakesACornerOfAFreeArea) {
    // A 5 x 5 floor has nine areas: nine orientation draws and the choice.
    auto f = floor(5, 5);
    RandMgr stream = seeded(3);
    EXPECT_EQ(f->placeBigRoom(&stream), 1u);
    EXPECT_EQ(drawsBetween(seeded(3), stream), 10);
    EXPECT_EQ(f->nextId, 26);
    EXPECT_EQ(MazeChecks::checkPieces(*f), "") << MazeChecks::picture(*f);

    // Orientation 2: the top-right corner of the area, 115 the anchor.
    bool seen = false;
    for (std::uint32_t seed = 1; seed < 400 && !seen; ++seed) {
        RandMgr reference = seeded(seed);
        std::uint32_t orientation[9];
        for (std::uint32_t& o : orientation) {
            o = reference.next() & 3u;
        }
        const std::uint32_t area = reference.next() % 9;
        if (orientation[area] != 2) {
            continue;
        }
        const std::int32_t r = static_cast<std::int32_t>(area % 3);
        const std::int32_t c = static_cast<std::int32_t>(area / 3);
        auto g = floor(5, 5);
        RandMgr drawn = seeded(seed);
        ASSERT_EQ(g->placeBigRoom(&drawn), 1u);
        EXPECT_EQ(kind(*g, r, c + 1), 115);
        EXPECT_EQ(kind(*g, r + 1, c + 1), 116);
        EXPECT_EQ(kind(*g, r, c + 2), 117);
        EXPECT_EQ(kind(*g, r + 1, c + 2), 118);
        for (std::int32_t row = r; row < r + 3; ++row) {
            EXPECT_EQ(kind(*g, row, c), 0) << "the area's first column stays free";
        }
        EXPECT_FALSE(g->cellAt(r, c + 1)->isUncarved(MazeSide::Left));
        EXPECT_FALSE(g->cellAt(r, c + 1)->isUncarved(MazeSide::Right));
        EXPECT_FALSE(g->cellAt(r, c)->isUncarved(MazeSide::Right)) << "the door into the free column";
        const MazeCell& anchor = *g->cellAt(r, c + 1);
        ASSERT_EQ(anchor.groupMembers.count(), 3u);
        EXPECT_EQ(anchor.groupMembers[0], g->cellAt(r + 1, c + 1));
        EXPECT_EQ(anchor.groupMembers[2], g->cellAt(r + 1, c + 2));
        seen = true;
    }
    EXPECT_TRUE(seen) << "no seed chose orientation 2";

    // No free 3 x 3 area: nothing changes and nothing is drawn.
    auto full = floor(4, 4);
    put(*full, 1, 1, 5);
    put(*full, 2, 2, 5);
    RandMgr none = seeded(9);
    EXPECT_EQ(full->placeBigRoom(&none), 0u);
    EXPECT_EQ(drawsBetween(seeded(9), none), 0);
}

TEST_F(MazeHalls, AJointChipTakesTheEndsThatFaceThePath) {
    struct Case {
        std::uint32_t family;
        std::int32_t open;
        std::pair<int, int> previous;
        std::pair<int, int> next;
        bool singleSide;
        std::int32_t expected;
    };
    // The cell stands at (1, 1): (1, 0) lies to its left, (1, 2) to its
    // right, (0, 1) above it.
    const Case cases[] = {
        {MazeChipFlag::RampRise1, 16, {1, 0}, {1, 2}, false, 18},
        {MazeChipFlag::RampFall1, 16, {1, 0}, {1, 2}, false, 16},
        {MazeChipFlag::RampRise1, 16, {1, 2}, {1, 0}, false, 16},
        {MazeChipFlag::RampRise2, 16, {1, 0}, {1, 2}, false, 22},
        {MazeChipFlag::RampFall2, 16, {1, 0}, {1, 2}, false, 20},
        {0, 11, {1, 0}, {0, 1}, false, 32},
        {0, 11, {1, 0}, {0, 1}, true, 36},
        // The same cell on both sides fits no ends: the chip stays.
        {MazeChipFlag::RampRise1, 16, {1, 1}, {1, 2}, false, 5},
    };
    for (const Case& c : cases) {
        auto f = floor(3, 3);
        const std::int32_t plain = c.open == 16 ? 5 : 11;
        MazeCell& cell = put(*f, 1, 1, plain);
        f->replaceJointChip(c.family, cell, *f->cellAt(c.previous.first, c.previous.second),
                            *f->cellAt(c.next.first, c.next.second), c.singleSide);
        EXPECT_EQ(kind(*f, 1, 1), c.expected) << c.family << " " << c.singleSide;
        EXPECT_EQ(open(*f, 1, 1), static_cast<std::uint32_t>(chip(plain)->open));
    }
    // A cell of a four-cell block (three openings, as a level junction has)
    // keeps its chip whichever ends are asked for: a ramp would break the block.
    const std::pair<int, int> sides[] = {{0, 1}, {2, 1}, {1, 2}, {1, 0}};
    for (const std::int32_t member : {105, 104, 106}) {
        for (const auto& a : sides) {
            for (const auto& b : sides) {
                for (const bool single : {false, true}) {
                    auto f = floor(3, 3);
                    MazeCell& cell = put(*f, 1, 1, member);
                    f->replaceJointChip(0, cell, *f->cellAt(a.first, a.second), *f->cellAt(b.first, b.second), single);
                    EXPECT_EQ(kind(*f, 1, 1), member);
                }
            }
        }
    }
}

}  // namespace
