// The display names of the floors below, at and above the party: the place
// of the floor's half with the floor's ordinal text, the landings' places,
// place 900 for a key the table lacks, and names cut at the limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;
using N = std::int64_t;
using S = std::string;
using TableTest::row;

class FloorNames : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
    }
    void TearDown() override {
        m_app.getTables().place = nullptr;
        m_app.getTables().text = nullptr;
        InfinityFixture::TearDown();
    }
    // The ordinal texts " 0" to " 9" (the first of a half's floors can be
    // given another) and "F".
    void useTables(const std::string& crypt = "Crypt", const std::string& first = " 1") {
        const auto place = [](int id, const char* map, const std::string& name) {
            return row("PlaceTableData", {{"placeId", N{id}}, {"mapName", S{map}}, {"name", S{name}}});
        };
        writeRows("t_place", {place(900, "", "Unknown"), place(1, "i1000", crypt), place(2, "i3000", "Hall"),
                              place(3, "i3100", "Spire"), place(4, "d8021", "Gate")});
        std::vector<TblTool::Row> texts;
        for (int n = 0; n < 10; ++n) {
            const std::string text = n == 1 ? first : " " + std::to_string(n);
            texts.push_back(row("TextTableData", {{"id", N{1247 + n}}, {"text", S{text}}}));
        }
        texts.push_back(row("TextTableData", {{"id", N{1101}}, {"text", S{"F"}}}));
        writeRows("t_text", texts);
        m_places = std::make_unique<PlaceTable>();
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().place = m_places.get();
        m_app.getTables().text = m_texts.get();
    }
    std::vector<std::string> namesAt(std::int8_t layer, std::uint8_t half, std::int8_t floor, bool landing) {
        run().layer = layer;
        run().half = half;
        run().floor = floor;
        run().atLanding = landing ? 1 : 0;
        infinity().buildFloorNames();
        return {run().floorNames[0], run().floorNames[1], run().floorNames[2]};
    }
    std::unique_ptr<PlaceTable> m_places;
    std::unique_ptr<TextTable> m_texts;
};

TEST_F(FloorNames, AFloorIsNamedByItsHalfsPlaceAndItsOrdinal) {
    useTables();
    // i3107: the key is i3100; floor 7 is the third of its half.
    EXPECT_EQ(namesAt(2, 1, 7, false), (std::vector<std::string>{"Spire 2F", "Spire 3F", "Spire 4F"}));
    // The top of the second half: above it the next layer's first landing,
    // which the places lack.
    EXPECT_EQ(namesAt(2, 1, 9, false), (std::vector<std::string>{"Spire 4F", "Spire 5F", "Unknown"}));
    // Floor 0 of a first half: the landing below it.
    EXPECT_EQ(namesAt(2, 0, 0, false), (std::vector<std::string>{"Gate", "Hall 1F", "Hall 2F"}));
    // At a landing: below it the top floor of the layer beneath (its second
    // half), above it the landing's own floor.
    EXPECT_EQ(namesAt(2, 0, 0, true), (std::vector<std::string>{"Unknown", "Gate", "Hall 1F"}));
    // Outside the dungeon: below, a floor of layer -1; above, floor 0 of layer 0.
    EXPECT_EQ(namesAt(-1, 0, 0, true), (std::vector<std::string>{"Unknown", "Unknown", "Crypt 1F"}));
    EXPECT_STREQ(infinity().getFloorName(), "Unknown");
}

TEST_F(FloorNames, ANameThatDoesNotFitIsCutAtACharacter) {
    // 61 characters of place name, then a three-byte character that does
    // not fit in 63: it goes whole, and nothing follows it.
    useTables(std::string(61, 'c'), "\xE3\x81\x82");
    const std::vector<std::string> names = namesAt(0, 0, 0, false);
    EXPECT_EQ(names[1], std::string(61, 'c'));
    useTables(std::string(70, 'c'));
    EXPECT_EQ(namesAt(0, 0, 0, false)[1], std::string(63, 'c')) << "the place name alone is cut too";
}

TEST_F(FloorNames, TheCurrentMapNameIsBuiltOnceUntilTheCacheIsCleared) {
    run().layer = 2;
    run().half = 1;
    run().floor = 7;
    run().atLanding = 0;
    EXPECT_STREQ(infinity().getCurrentMapName(), "i3107");
    run().floor = 8;
    EXPECT_STREQ(infinity().getCurrentMapName(), "i3107") << "kept";
    infinity().clearMapNameCache();
    EXPECT_STREQ(infinity().getCurrentMapName(), "i3108");
    run().atLanding = 1;
    run().layer = 7;
    run().half = 1;
    infinity().clearMapNameCache();
    EXPECT_STREQ(infinity().getCurrentMapName(), "d8080") << "landing 15";
    run().layer = -1;
    run().half = 0;
    infinity().clearMapNameCache();
    EXPECT_STREQ(infinity().getCurrentMapName(), "d8000") << "outside stands before landing 0";
    run().half = 1;
    infinity().clearMapNameCache();
    EXPECT_STREQ(infinity().getCurrentMapName(), "d8001") << "the entrance's second map, not past the landings";
}

}  // namespace
