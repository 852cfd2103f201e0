// What a player sees of the daily quest report on the Vulkan device: the
// demo's background and icon sheet loaded from packages by name, the rank
// table with the new rank's highlight, three rows (one missed quest, one
// with a bonus, a mission) and the counters once every row has slid in.
// Judged by a golden image and by the colours where each part must be.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/draw/windows/window_images.h"
#include "game/title/quest_mgr.h"
#include "game/title/screens/quest/quest_screen_drawing.h"
#include "tests/game/draw/app_on_loader.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/title/quest_table_rows.h"
#include "tools/demo/demo_quest_pictures.h"
#include "tools/demo/demo_assets.h"
#include "tools/pkg/pkg_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// Scripted answers in place of the game. Works live in a map, so a test can set the rank before
// the report opens and read it afterwards; decide and messageOpen stand for the player's input and
// the message window.
class GoldenReportServices : public QuestServices {
public:
    // A work that was never set reads as 0. The lookup uses find(), which inserts nothing and so
    // fits a const method.
    std::int32_t getWork(std::uint32_t n) const override {
        auto found = works.find(n);
        return found != works.end() ? found->second : 0;
    }
    void setWork(std::uint32_t n, std::int32_t value) override { works[n] = value; }
    bool checkFlag(std::uint16_t) const override { return false; }
    void addVuve(std::uint32_t) override {}
    void addPartyItem(std::uint16_t) override {}
    void setMissionCondition(std::uint32_t, std::int32_t) override {}
    void unlockTrophy(std::uint32_t) override {}
    std::uint32_t listReportableMissionPoints(std::uint32_t*, std::uint32_t) override { return 0; }
    // One mission, id 12 worth 3 points, is handed out on the first call that has room for it;
    // later calls report none. A call with capacity 0 writes nothing and does not use the mission
    // up.
    std::uint32_t listReportableMissions(std::uint16_t* ids, std::uint32_t* points, std::uint32_t capacity) override {
        if (capacity == 0 || reported) {
            return 0;
        }
        reported = true;
        ids[0] = 12;
        points[0] = 3;
        return 1;
    }
    const char* getMissionName(std::uint16_t) const override { return "Escort the caravan"; }
    const char* findText(std::int32_t) const override { return "%s"; }
    // Action 2 answers yes as long as a message is open, so a message can be dismissed without a
    // scripted press.
    bool isPadAction(std::uint32_t action, std::uint32_t) override { return action == 2 && messageOpen; }
    // Setting decide gives exactly one press. Asking for another action leaves it waiting; the
    // first query for action 1000 returns true and clears it, so a second query finds nothing.
    bool isGameAction(std::int32_t action) override {
        const bool fired = action == 1000 && decide;
        decide = decide && !fired;
        return fired;
    }
    void showMessageText(const char*) override { messageOpen = true; }
    bool isMessageOpen() const override { return messageOpen; }
    void closeMessage() override { messageOpen = false; }

    std::map<std::uint32_t, std::int32_t> works;
    bool reported = false;
    bool messageOpen = false;
    bool decide = false;
};

class QuestReportVulkan : public DrawTest::PackageVulkanFixture {
protected:
    QuestReportVulkan() : PackageVulkanFixture("quest_report_vulkan", 960, 540) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        // A failed ASSERT inside a called function leaves only that function, so SetUp has to ask
        // for the failure and stop by itself. The same goes for the check after the application is
        // made.
        ASSERT_FALSE(HasFatalFailure());
        DrawTest::makeAppOnLoader(m_app, m_loader, m_files);
        ASSERT_FALSE(HasFatalFailure());
        // The system white the list's cursor bar and the scroll bar draw with.
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(WindowImages::kWhite)) = {m_white, 1.0f, 1.0f};
        writeTexturePackage("I_REPORT_DAY_BK", DemoTool::reportBackgroundPicture(false));
        writeTexturePackage("I_REPORT_ICON", DemoTool::reportIconPicture());
        writeTexturePackage("I_NOTE_MEDAL", DemoTool::noteMedalPicture());
        DemoTool::DemoPackage system;
        // The board's picture goes into the I_SYSTEM package under its own entry name, unlike the
        // three report pictures, which each get a package of their own.
        system.add("I_QUESTMGR0", "I_QUESTMGR0.tex.clu", "p_texture", DemoTool::textureCluster(DemoTool::questBoardPicture()),
                   PkgTool::Method::Lz4);
        const std::filesystem::path package = m_root.path() / "data/asset/D3D11/I_SYSTEM.pkg";
        ASSERT_TRUE(PkgTool::writeFileBytes(package.string(), system.write()));
        TblTool::Table texts;
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {918, "Confirm"}, {567, " mira"}, {571, "Open"}, {572, "Taken"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        // The text file must be on disk before the TextTable below is constructed, as the
        // constructor takes no rows. The quest table follows the same order.
        writeTable("t_text", texts.rows);
        m_app->getTables().text = new TextTable();
        // The fourth value is the quest's points: 6, 8 and 9. The doubled backslash in the step
        // text puts a backslash and an n into the table, not a line break; the detail turns this
        // one text into two lines.
        std::vector<TblTool::Row> quests = {QuestTest::questRow({1, 0, 0, 6, 300}), QuestTest::questRow({2, 0, 0, 8}),
                                            QuestTest::questRow({3, 0, 0, 9}),
                                            TblTool::schemaRow("QSText", {{"questId", std::int64_t{1}},
                                                                          {"step", std::int64_t{31}},
                                                                          {"text", std::string("Find the ring.\\nAsk the smith.")}})};
        // Rank n needs n * 8 points, so rank 3 begins at 24 and rank 4 at 32.
        for (int rank = 1; rank <= 9; ++rank) {
            quests.push_back(QuestTest::rankRow(rank, rank * 8, "Rank " + std::to_string(rank)));
        }
        writeTable("t_quest", quests);
        m_table = std::make_unique<QuestTable>();
        QuestMgr& manager = m_app->getQuestManager();
        // The services and the record buffer belong to the fixture and are only lent to the
        // manager, which is why TearDown attaches null for both.
        manager.attach(&m_services, m_records);
        manager.reset(m_table.get());
        manager.setView(&m_drawing);
    }
    void TearDown() override {
        run();
        // SetUp may have stopped before the application existed, and then there is nothing to give
        // back.
        if (m_app != nullptr) {
            // The screens give their textures back while the loader is there.
            m_app->getQuestManager().release();
            m_drawing.closeBoard();
            m_drawing.closeReport();
            m_app->getQuestManager().setView(nullptr);
            m_app->getQuestManager().attach(nullptr, nullptr);
            // The loader is taken away only after the manager and both screens have released what
            // they loaded through it.
            m_app->getTextureMgr().setAssetLoader(nullptr);
            DrawTest::releaseAppFonts(*m_app);
        }
        PackageVulkanFixture::TearDown();
        // The application goes before the quest table, because its manager was given a plain
        // pointer to that table.
        m_app.reset();
        m_table.reset();
    }
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_root.path() / "data/text/dat" / (name + ".tbl");
        // The first table written creates the folders; for the next one they exist already, which
        // is no error.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    // Pixels of dark text on the board's light paper.
    std::uint32_t darkPixels(const Image& image, float x0, float y0, float x1, float y1) const {
        std::uint32_t count = 0;
        // Coordinates are the screens' layout units, not image pixels: the tests look as far as x
        // 1600 while the image is 960 wide. Every second unit is sampled and the far edges are
        // left out.
        for (float y = y0; y < y1; y += 2.0f) {
            for (float x = x0; x < x1; x += 2.0f) {
                const std::uint8_t* p = pixelAt(image, x, y);
                // All three channels must be below 90, so a strong colour such as a red or blue
                // mark does not count as text.
                count += p[0] < 90 && p[1] < 90 && p[2] < 90 ? 1 : 0;
            }
        }
        return count;
    }
    // Each channel may be off by 16. The message casts the channels to int because a stream would
    // print 8-bit values as characters.
    void expectColour(const Image& image, float x, float y, int r, int g, int b, const char* what) {
        EXPECT_TRUE(near(pixelAt(image, x, y), static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(b), 16))
            << what << " at (" << x << ", " << y << "): " << int(pixelAt(image, x, y)[0]) << ","
            << int(pixelAt(image, x, y)[1]) << "," << int(pixelAt(image, x, y)[2]);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    GoldenReportServices m_services;
    QuestScreenDrawing m_drawing;
    std::unique_ptr<QuestTable> m_table;
    std::uint8_t m_records[QuestMgr::kSavedQuests * QuestMgr::kRecordBytes] = {};
};

TEST_F(QuestReportVulkan, TheDailyReportShowsItsRowsRankTableAndCounters) {
    QuestMgr& manager = m_app->getQuestManager();
    for (std::uint32_t quest : {1u, 2u, 3u}) {
        manager.setState(quest, QuestMgr::kAccepted);
    }
    // The missed quest still gets its row and its mark but earns nothing, so its 8 points are
    // absent from the total checked below.
    manager.getQuestSave(2)[2] |= QuestMgr::kMissed;
    manager.addBonusPoints(3, 2);
    // Rank and rank points are set before the report opens, so that it starts from rank 1 with 10
    // points.
    m_services.works[QuestMgr::kRankWork] = 1;
    m_services.works[QuestMgr::kRankPointsWork] = 10;
    QuestReport& report = manager.getReport();
    report.open(0, 3, -1, 1);
    ASSERT_TRUE(report.isActive());
    // The limit of 600 updates is ten seconds and keeps a report that never arrives from hanging
    // the test; the assertion after the loop tells arrival from giving up.
    for (int n = 0; n < 600 && report.getState() != 16; ++n) {
        report.update(1.0f / 60.0f);
    }
    ASSERT_EQ(report.getState(), 16);
    // The prompt's pulse and every ease at rest before the picture.
    for (int n = 0; n < 60; ++n) {
        report.update(1.0f / 60.0f);
    }
    // Quest 1 gives 6, quest 3 gives 9 and its bonus 2, the mission 3: together 20.
    ASSERT_EQ(report.getEarnedPoints(), 6 + 9 + 2 + 3);
    EXPECT_EQ(m_services.works[QuestMgr::kRankWork], 3) << "10 + 20 rank points reach rank 3 (24)";
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        report.render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("quest_report", image);

    // Rows at x 80 from y 160, 38.5 apart: the missed mark red, the others'
    // green, the mission's mark yellow.
    expectColour(image, 80.0f + 216.0f, 160.0f + 38.5f + 162.0f, 208, 56, 56, "the missed quest's mark");
    expectColour(image, 80.0f + 216.0f, 160.0f + 162.0f, 56, 192, 96, "the first quest's accepted mark");
    // Three rows of 38.5 come before the mission, which is the 115.5 in y.
    expectColour(image, 80.0f + 218.0f, 160.0f + 115.5f + 160.0f, 232, 208, 64, "the mission's mark (after the three quests)");
    EXPECT_GT(textPixels(image, 80.0f + 244.0f, 160.0f + 144.0f, 80.0f + 700.0f, 160.0f + 180.0f), 30u)
        << "the first quest's name";
    EXPECT_GT(textPixels(image, 890.0f, 860.0f, 1010.0f, 930.0f), 20u) << "the counting display";
    // The rank table: rank 3's highlight bar lit (ranks from 7 down at y 312).
    const float rank3 = 312.0f + 48.0f * 4.0f;
    // The bar is compared with the same stretch of the row below, rank 2, so the check needs no
    // absolute brightness.
    EXPECT_GT(brightness(image, 1400.0f, rank3 - 6.0f, 1600.0f, rank3 + 36.0f),
              brightness(image, 1400.0f, rank3 + 42.0f, 1600.0f, rank3 + 84.0f))
        << "the new rank's highlight";
}

// The board with its three quests, the first one's detail open over it.
TEST_F(QuestReportVulkan, TheNoticeBoardShowsItsListAndADetail) {
    QuestBoard& board = m_app->getQuestManager().getBoard();
    // The 9999 entries are empty places. They may stand between quests, and the board closes the
    // gaps: seven entries give three quests.
    const std::uint16_t quests[7] = {1, 9999, 2, 3, 9999, 9999, 9999};
    board.open(m_table.get(), 0, quests);
    ASSERT_EQ(board.getQuestCount(), 3u);
    for (int n = 0; n < 90; ++n) {
        board.update(1.0f / 60.0f);
    }
    ASSERT_EQ(board.getState(), QuestBoard::kBrowsing);
    // The press is given only once the board is browsing. The next update uses it up and opens the
    // detail of the quest under the cursor, the first one.
    m_services.decide = true;
    board.update(1.0f / 60.0f);
    ASSERT_EQ(board.getState(), QuestBoard::kDetail);
    // Half a second more lets the detail settle before the picture is taken.
    for (int n = 0; n < 30; ++n) {
        board.update(1.0f / 60.0f);
    }
    ASSERT_EQ(board.getDetailLines().count(), 2u);
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        board.render();
        m_app->getFontMgr().endFrame();
    });
    expectMatchesGolden("quest_board", image);
    // The frame's wood at its left edge (the frame at the list's place less
    // (40, 280)), the detail's paper in the middle with its lines in black.
    expectColour(image, 800.0f, 110.0f, 90, 58, 30, "the board's frame above the detail");
    const float panelX = 664.0f + 266.0f;
    const float panelY = 380.0f - 152.0f;
    // The area from 136 to 200 below the panel's top holds two lines of 32. The empty area checked
    // next lies well below them.
    EXPECT_GT(darkPixels(image, panelX + 311.0f, panelY + 136.0f, panelX + 700.0f, panelY + 200.0f), 30u)
        << "the step text's two lines";
    EXPECT_EQ(darkPixels(image, panelX + 311.0f, panelY + 420.0f, panelX + 700.0f, panelY + 500.0f), 0u)
        << "no third line";
    EXPECT_GT(darkPixels(image, 680.0f, 380.0f, 900.0f, 420.0f), 20u) << "the first quest's name in the list";
    const std::uint8_t* cursorRow = pixelAt(image, 1000.0f, 384.0f);
    const std::uint8_t* otherRow = pixelAt(image, 1000.0f, 432.0f);
    // A blue tint lowers the red channel, so red is what is compared, on two rows 48 apart. The
    // 8-bit values are widened to int before the subtraction, so a darker other row would give a
    // negative number and fail.
    EXPECT_GT(otherRow[0] - cursorRow[0], 30) << "the cursor's row is tinted blue";
    board.close();
}

}  // namespace
