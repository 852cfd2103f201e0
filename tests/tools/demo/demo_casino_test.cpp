// The casino tables' demo data read back through the game's own readers:
// "t_mgcasino" by both tables' classes (every line either table asks for,
// the hints, both ladders, five trick-weight rows that never sum to 0, the
// poker trick level), the two dealers' talks that open their table, the
// help scripts' functions; and the card atlas: each face shows its suit's colour where its marks are
// and the back its own blue.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "framework/core/file_system.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/playing_cards.h"
#include "game/script/kx3_script.h"
#include "game/tables/character_tables.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "tests/framework/core/archive_fixture.h"
#include "tools/tbl/tbl_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_characters.h"

namespace {

// Writes the casino's demo files to a scratch folder, makes that the current directory and reads
// them back with the game's table, script and file code. SetUp and TearDown mirror each other
// around each test: directory saved and changed, file system started, then file system ended and
// directory restored. The table and script tests depend on that state. The card test at the end
// needs none of it, since it draws the atlas in memory and samples its pixels.
class DemoCasino : public ::testing::Test {
protected:
    // GoogleTest runs this once, ahead of the first SetUp, so the asset writing is started before
    // any files are built and is not started again for each test.
    static void SetUpTestSuite() { DemoTool::startDemoAssetWriting(); }
    void SetUp() override {
        // The casino's own files and its table file, as the demo writes them.
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoCasino(files, &problem)) << problem;
        files.push_back({"data/text/dat/t_mgcasino.tbl", TblTool::writeTable(DemoTool::casinoTable())});
        ASSERT_TRUE(DemoTool::writeDemoFiles(m_folder.path().string(), files, &problem)) << problem;
        ASSERT_TRUE(Platform::getCurrentDirectory(m_previous, sizeof m_previous));
        // The tests name files relative to this folder, such as
        // "data/scripts/minigame/dat/mg09.dat". The old directory has to be read first, as
        // TearDown goes back to it.
        ASSERT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
        ASSERT_EQ(initFileSystem(), 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The process leaves the scratch folder here, while m_folder
        // still exists, because the fixture's members are destroyed only after TearDown.
        termFileSystem();
        ASSERT_TRUE(Platform::setCurrentDirectory(m_previous));
    }
    // Returns false both for a script that does not load and for one without the function; the
    // first case also records a failure with the file's name, so the two can be told apart in the
    // test's output.
    static bool hasFunction(const std::string& file, const char* function) {
        ScriptScn script;
        script.reset();
        if (Script::Load(&script, file.c_str(), 3, true) == nullptr) {
            ADD_FAILURE() << file << " does not load";
            return false;
        }
        // The result is kept as a bool so that nothing points into the script once it is unloaded.
        const bool found = script.findFunction(function) != nullptr;
        script.unload();
        return found;
    }

    FrameworkTest::ScratchFolder m_folder;
    char m_previous[4096] = {};
};

TEST_F(DemoCasino, BothTablesFindTheirOwnRowsOfTheOneFile) {
    // Neither table gets a load call: construction alone fills them, so SetUp must have placed the
    // file before this line.
    const Mg09DataTable blackjack;
    const Mg10DataTable poker;
    for (std::int16_t situation = 0; situation < DemoTool::kDemoBlackjackLines; ++situation) {
        const char* line = blackjack.findLine(DemoTool::kDemoBlackjackDealer.id, situation);
        // Fatal, since strlen on the next line would read through a null pointer.
        ASSERT_NE(line, nullptr) << situation;
        EXPECT_GT(std::strlen(line), 0u) << situation;
        // The dealers' ids tell the rows apart: a line must be found by its own game's reader and
        // be null in the other's.
        EXPECT_EQ(poker.findLine(DemoTool::kDemoBlackjackDealer.id, situation), nullptr)
            << "the poker reader keeps no blackjack line";
    }
    for (std::int16_t situation = 0; situation < DemoTool::kDemoPokerLines; ++situation) {
        ASSERT_NE(poker.findLine(DemoTool::kDemoPokerDealer.id, situation), nullptr) << situation;
        EXPECT_EQ(blackjack.findLine(DemoTool::kDemoPokerDealer.id, situation), nullptr);
    }
    EXPECT_NE(blackjack.findHint(1), nullptr);
    EXPECT_NE(blackjack.findHint(2), nullptr);
    for (std::int16_t id = 1; id <= 6; ++id) {
        EXPECT_NE(poker.findHint(id), nullptr) << id;
    }
    for (std::uint32_t n = 0; n < Mg09DataTable::kMedals; ++n) {
        // The sign carries the meaning: a negative entry is paid by the player, as the checks on
        // single entries below show.
        EXPECT_EQ(blackjack.medals[n], DemoTool::kDemoBlackjackMedals[n]) << n;
    }
    EXPECT_EQ(blackjack.medals[0], -10) << "the stake, to pay";
    for (std::uint32_t n = 0; n < Mg10DataTable::kMedals; ++n) {
        EXPECT_EQ(poker.medals[n], DemoTool::kDemoPokerMedals[n]) << n;
    }
    EXPECT_LT(poker.medals[8], 0) << "the double costs medals";
    EXPECT_LT(poker.medals[9], 0) << "the redeal costs medals";
    EXPECT_EQ(poker.trickLevel, 1);
    // Every win level that can be dealt has weights that sum above 0.
    ASSERT_EQ(blackjack.probs.count(), 5u);
    for (std::uint32_t level = 0; level < 5; ++level) {
        const Mg09ProbData* row = blackjack.probsFor(level);
        ASSERT_NE(row, nullptr) << level;
        // Both checks are needed: weights of -5 and 6 would sum to 1 and pass the sum alone, while
        // a row of zeros passes the sign check and fails the sum.
        std::int32_t sum = 0;
        for (std::int32_t weight : row->weights) {
            EXPECT_GE(weight, 0) << level;
            sum += weight;
        }
        EXPECT_GT(sum, 0) << level;
        // Comparing the first weight with the demo's own row shows that each level gets the row
        // meant for it.
        EXPECT_EQ(row->weights[0], DemoTool::kDemoBlackjackWeights[level][0]) << level;
    }
    EXPECT_EQ(blackjack.startBias, 0) << "no help until a loss";
}

TEST_F(DemoCasino, TheDealersTalkOpensTheirTableAndTheirScriptsHaveTheHelp) {
    for (const DemoTool::DemoDealer* dealer : DemoTool::kDemoDealers) {
        SCOPED_TRACE(dealer->name);
        // File and function names both derive from the dealer's name, with "tk_" in lower case for
        // the file and "TK_" in upper case for the function. A new dealer has to follow both.
        const std::string talk = std::string(DemoTool::kDemoTalkScriptFolder) + "tk_" + dealer->name + ".dat";
        EXPECT_TRUE(hasFunction(talk, ("TK_" + std::string(dealer->name)).c_str()));
        // The command is searched in the script's source text, while the check above looks at the
        // written file. Its two arguments are the game's id and then the dealer's.
        EXPECT_NE(DemoTool::dealerTalkSource(*dealer).find("field_ctrl " + std::to_string(dealer->gameId) + " " +
                                                           std::to_string(dealer->id)),
                  std::string::npos)
            << "the talk starts the dealer's own table with the dealer";
    }
    EXPECT_TRUE(hasFunction("data/scripts/minigame/dat/mg09.dat", "Mg09_Dealer_Help"));
    EXPECT_TRUE(hasFunction("data/scripts/minigame/dat/mg10.dat", "Mg10_Dealer_Help"));
    EXPECT_TRUE(hasFunction("data/scripts/minigame/dat/mg10.dat", "Mg10_Tutorial_Vs01"));
    for (const char* asset : {"I_MG09_00", "I_MG09_01", "I_MG10_00"}) {
        EXPECT_TRUE(Platform::fileExists((std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg").c_str())) << asset;
    }
}

// The atlas's size and cells as the card widget addresses them: a heart's
// and a spade's middle mark in their colours, the back blue.
TEST(DemoCasinoCards, EachFaceShowsItsSuitWhereTheWidgetLooksAndTheBackIsBlue) {
    // The size is checked fatally first because the pixel offsets below depend on it: 134 and 209
    // are half of 268 and 418, which go 14 times into 3752 and 4 times into 1672, so the sample
    // lies in the middle of a cell.
    const DemoTool::Picture atlas = DemoTool::cardFacesPicture();
    ASSERT_EQ(atlas.width, 3752u);
    ASSERT_EQ(atlas.height, 1672u);
    const auto middle = [&](std::int32_t id) {
        const std::uint8_t* p = atlas.at(static_cast<std::uint32_t>(PlayingCards::faceX(id)) + 134,
                                         static_cast<std::uint32_t>(PlayingCards::faceY(id)) + 209);
        return std::array<std::uint8_t, 3>{p[0], p[1], p[2]};
    };
    for (std::int32_t id = 0; id < PlayingCards::kDeckSize; ++id) {
        const auto rgb = middle(id);
        const std::int32_t suit = PlayingCards::suitOf(id);
        // Suits 1 and 2 are the red ones and the others black. Red needs a high first byte with a
        // low second one; black needs the first and third low. These are limits, not exact
        // colours, so a shade may change a little without failing.
        if (suit == 1 || suit == 2) {
            EXPECT_GT(rgb[0], 150) << id << ": a red suit's mark";
            EXPECT_LT(rgb[1], 80) << id;
        } else {
            EXPECT_LT(rgb[0], 60) << id << ": a black suit's mark";
            EXPECT_LT(rgb[2], 60) << id;
        }
    }
    // The rank in the top-left corner: some ink inside the white card.
    for (std::int32_t id : {0, 12, 25, 51}) {
        // Counts dark pixels in a window of 80 by 70, 5600 in all, starting 10 pixels inside the
        // card. Green is tested as well as red because red ink keeps its red byte high: only its
        // low green byte sets it apart from white.
        std::uint32_t inked = 0;
        for (std::uint32_t y = 10; y < 80; ++y) {
            for (std::uint32_t x = 10; x < 90; ++x) {
                const std::uint8_t* p = atlas.at(static_cast<std::uint32_t>(PlayingCards::faceX(id)) + x,
                                                 static_cast<std::uint32_t>(PlayingCards::faceY(id)) + y);
                inked += p[0] < 200 || p[1] < 200 ? 1u : 0u;
            }
        }
        EXPECT_GT(inked, 200u) << id << ": its rank";
    }
    const std::uint8_t* back = atlas.at(static_cast<std::uint32_t>(PlayingCards::kBackX) + 20, 200);
    EXPECT_LT(back[0], 120);
    EXPECT_GT(back[2], 120) << "the back";
}

}  // namespace
