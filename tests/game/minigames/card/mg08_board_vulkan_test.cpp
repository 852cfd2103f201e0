// What a player sees of the card match's board on the Vulkan device (Mesa's
// software driver): the match set up by its own init on the demo's card
// table and its three atlases (every cell a flat colour of its own), with a
// font rasterised by tools/itf; the opening hand with two cards marked for
// the exchange, the board in the middle of the player's turn (cells, both
// hands, both gauges, the leaders' hit points, the legend, the deck
// counters, a preview with its signs and marks and prompt 41's texts) and
// the result strip of a win, each against a golden picture. The frames are
// written into the build folder to look at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_card_game.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using DrawTest::Image;

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kDecide = 2;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kLeft = 15;

Image crop(const Image& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t width, std::uint32_t height) {
    Image out;
    out.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = y0; y < y0 + height; ++y) {
        const auto* row = &image[(y * DrawTest::kScreenWidth + x0) * 3];
        out.insert(out.end(), row, row + static_cast<std::size_t>(width) * 3);
    }
    return out;
}

// Every other pixel both ways: the golden keeps the layout, not the glyphs.
Image halve(const Image& image, std::uint32_t width, std::uint32_t height) {
    Image out;
    out.reserve(static_cast<std::size_t>(width / 2) * (height / 2) * 3);
    for (std::uint32_t y = 0; y < height; y += 2) {
        for (std::uint32_t x = 0; x < width; x += 2) {
            const auto* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            out.insert(out.end(), p, p + 3);
        }
    }
    return out;
}

class Mg08BoardVulkan : public DrawTest::PackageVulkanFixture {
protected:
    Mg08BoardVulkan()
        : PackageVulkanFixture("mg08_board_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        writeTexturePackage("I_MG08_CARD", DemoTool::cardAtlasPicture());
        writeTexturePackage("I_MG08_GAME", DemoTool::gameAtlasPicture());
        writeTexturePackage("I_MG08_SYSTEM", DemoTool::systemAtlasPicture());
        const std::filesystem::path table = m_root.path() / "data/text/dat/t_mg08.tbl";
        std::filesystem::create_directories(table.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(table.string(), TblTool::writeTable(DemoTool::cardGameTable())));
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {}, 32);
        if (HasFatalFailure()) {
            return;
        }
        m_names = std::make_unique<NameTable>();
        m_app->setNameTable(m_names.get());
        // The ready deck of the demo, cards 0-19.
        std::uint8_t* bytes = Mg08CardSave::current();
        ASSERT_NE(bytes, nullptr);
        Mg08CardSave save(bytes);
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            save.setSlot(save.playedDeck(), slot, slot);
        }
        m_game = std::make_unique<MiniGame08>();
        // Without a field the set-up stops at the talk window, the tables
        // read and the atlases loaded.
        ASSERT_EQ(m_game->init(DemoTool::kDemoCardOpponent), MiniGame08::kNoTalkWindow);
        MiniGame08& g = *m_game;
        ASSERT_NE(g.cardTexture, nullptr);
        ASSERT_NE(g.gameTexture, nullptr);
        ASSERT_NE(g.systemTexture, nullptr);
        std::snprintf(g.playerName, sizeof g.playerName, "%s", "Hero");
        for (std::uint32_t n = 0; n < 20; ++n) {
            g.enemyDeckIds[n] = static_cast<std::uint8_t>(20 + n % 14);
        }
        g.createCardObjects();
        ASSERT_EQ(g.playerCards.count(), 20u);
        ASSERT_EQ(g.enemyCards.count(), 20u);
        g.rootItem->fadeTo(1.0f, 0.0f, 0);
        g.boardLayer->fadeTo(1.0f, 0.0f, 0);
    }
    void releaseLoaded() override {
        if (m_game != nullptr) {
            m_game->release();
            m_game.reset();
        }
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        if (m_app != nullptr) {
            m_app->setNameTable(nullptr);
            m_app->getFontMgr().terminate(true);
        }
        m_names.reset();
        m_app.reset();
    }
    void settle(std::int32_t frames = 30) {
        for (std::int32_t n = 0; n < frames; ++n) {
            m_game->updateAllWidgets(kFrame);
        }
    }
    Image draw(const std::string& name) {
        Image image = drawFrame([&] {
            m_app->getFontMgr().beginFrame();
            m_game->draw();
            m_app->getFontMgr().endFrame();
        });
        writeFrame(name, image);
        return image;
    }
    void expectPart(const std::string& name, const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                    std::uint32_t height) {
        ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", name,
                                       halve(crop(image, x, y, width, height), width, height), width / 2, height / 2,
                                       2);
    }
    // The opening's steps run as the frame runs them, waits skipped.
    void runOpening(std::int32_t untilStep, std::int32_t limit = 200) {
        MiniGame08& g = *m_game;
        for (std::int32_t n = 0; n < limit && g.step != untilStep; ++n) {
            g.waitTime = 0.0f;
            g.waitForWidgets = 0;
            g.stepOpening(kFrame);
            settle(1);
        }
        ASSERT_EQ(g.step, untilStep);
    }
    void press(std::uint32_t action) {
        m_app->setActionHoldFrames(action, 1);
        m_game->stepOpening(kFrame);
        m_app->setActionHoldFrames(action, 0);
        settle(1);
    }
    void put(std::int32_t side, std::int32_t cell, std::int16_t id, std::int16_t hp = -1) {
        UIItem_Mg08_Card* card = m_game->cellCard(side, cell);
        ASSERT_NE(card, nullptr);
        card->setCellCard(m_game->dataTable->findCard(id));
        if (hp >= 0) {
            card->hp = hp;
        }
        card->refreshHp();
        card->refreshAttack();
    }
    // The first cards of the side's list taken into its hand.
    void deal(std::int32_t side, std::uint32_t count) {
        MiniGame08::CardList& cards = m_game->cardsOf(side);
        for (std::uint32_t n = 0; n < count && n < cards.count(); ++n) {
            cards[n]->location = Mg08Location::InHand;
            if (cards[n]->status != nullptr) {
                cards[n]->status->fadeTo(1.0f, 0.0f, 0);
            }
        }
        m_game->layoutHand(side);
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<MiniGame08> m_game;
};

TEST_F(Mg08BoardVulkan, TheOpeningHandShowsItsExchangeMarks) {
    MiniGame08& g = *m_game;
    g.phase = MiniGame08::Opening;
    g.step = 0;
    runOpening(2);
    ASSERT_EQ(g.openingHand.count(), 3u);
    // The first and the third card marked for the exchange.
    press(kDecide);
    press(kRight);
    press(kRight);
    press(kDecide);
    // The cursor's frame back on the middle card, off the marked one.
    press(kLeft);
    settle();
    ASSERT_EQ(g.swapCount, 2);
    EXPECT_EQ(g.openingCursor, 1);
    EXPECT_EQ(g.openingHand[0]->swapMark, 1);
    EXPECT_EQ(g.openingHand[1]->swapMark, 0);
    EXPECT_EQ(g.openingHand[2]->swapMark, 1);
    const Image image = draw("mg08_opening_hand_frame");
    expectPart("mg08_opening_hand", image, 0, 0, DrawTest::kScreenWidth, DrawTest::kScreenHeight);
}

TEST_F(Mg08BoardVulkan, TheBoardMidTurnShowsEveryPanel) {
    MiniGame08& g = *m_game;
    g.phase = MiniGame08::Play;
    g.step = 13;
    g.side = 0;
    g.action = 0;
    put(0, 0, 2);
    put(0, 1, 5, 2);
    put(0, 3, 8);
    put(0, 5, 34);
    put(1, 0, 21);
    put(1, 2, 24);
    put(1, 4, 22);
    put(1, 5, 36);
    // Cards 0-3 of the player's list, spell 18 among them, and three of
    // the opponent's.
    std::swap(g.playerCards[3], g.playerCards[18]);
    deal(0, 4);
    deal(1, 3);
    g.sides[0].maxMana = 10;
    g.sides[0].mana = 7;
    g.sides[1].maxMana = 6;
    g.sides[1].mana = 4;
    g.sides[0].leaderHp = 18;
    g.sides[1].leaderHp = 9;
    g.sides[0].deckLeft = 12;
    g.sides[1].deckLeft = 9;
    g.turnCount = 5;
    g.clearPreview();
    g.previewShown = 1;
    g.previewEnemyHp[0] = -3;
    g.previewEnemyMark[0] = 2;
    g.previewPlayerHp[1] = -12;
    g.previewPlayerMark[1] = 1;
    g.previewPlayerAttack[3] = 2;
    g.previewEnemyAttack[4] = 0;
    g.handCursor = 3;
    ASSERT_NE(g.playerCards[3]->data, nullptr);
    ASSERT_TRUE(g.playerCards[3]->data->isSpell());
    g.playerCards[3]->chosen = 1;
    g.promptKind = 41;
    g.promptIcon->show();
    g.promptIcon->moveTo(-130.0f, 550.0f, 0.0f, 0);
    g.promptIcon->fadeTo(1.0f, 0.0f, 0);
    g.moveSelectFrame(6, g.playerCards[3]->status, 0.0f, 0.0f, 0.0f, 0);
    settle();
    const Image image = draw("mg08_board_turn_frame");
    // Prompt 41's name line in white beside the icon.
    EXPECT_GT(textPixels(image, 50.0f, 570.0f, 330.0f, 605.0f), 40u) << "the spell's name";
    expectPart("mg08_board_turn", image, 0, 0, DrawTest::kScreenWidth, DrawTest::kScreenHeight);
}

TEST_F(Mg08BoardVulkan, AWinShowsTheResultStrip) {
    MiniGame08& g = *m_game;
    put(0, 5, 34);
    put(1, 5, 36, 0);
    g.sides[0].leaderHp = 7;
    g.sides[1].leaderHp = 0;
    g.phase = MiniGame08::Ending;
    g.step = 0;
    g.result = 1;
    for (std::int32_t n = 0; n < 2; ++n) {
        g.waitTime = 0.0f;
        g.waitForWidgets = 0;
        g.stepEnding(kFrame);
    }
    ASSERT_EQ(g.step, 2);
    settle();
    const Image image = draw("mg08_result_frame");
    expectPart("mg08_result", image, 560, 380, 800, 320);
}

}  // namespace
