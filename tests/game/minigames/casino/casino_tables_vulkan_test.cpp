// What a player sees of the casino tables on the Vulkan device (Mesa's
// software driver), drawn by the real field frame: each table started
// through the mini-game manager with its demo dealer standing on the field
// (the demo's figure, tables, atlases and texts), played by its keys as the
// frame steps it. Blackjack in the middle of a round (both hands fanned, the
// player's hit card turning, the HUD digits, two lamps lit, the dealer's
// portrait in its frame); poker at the showdown (the hand names, the
// outcome rows, the fanned fives) with the dealer's line open. Each frame
// against a golden picture of every other pixel; the frames are written
// into the build folder. The portrait is checked the right way up: the
// dealer's hair above the dress. The dealer's lines and the application's
// yes/no questions show over the table's full-screen art.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/minigames/casino/minigame09.h"
#include "game/minigames/casino/minigame10.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/minigames/minigame_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_3d.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kConfirmPad = 2;
constexpr std::uint32_t kCancelPad = 1;
// The keeper's figure the dealer wears: her fair hair and her teal dress as
// lit in the portrait.
constexpr std::uint32_t kHair = 0xB8A060;
constexpr std::uint32_t kDress = 0x20808A;

// Every other pixel both ways: the golden keeps the layout, not the glyphs.
std::vector<std::uint8_t> halve(const ZizuzTest::DrawnImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t{kWidth / 2} * (kHeight / 2) * 3);
    for (std::uint32_t y = 0; y < kHeight; y += 2) {
        for (std::uint32_t x = 0; x < kWidth; x += 2) {
            const std::uint8_t* p = &image[(std::size_t{y} * kWidth + x) * 3];
            out.insert(out.end(), p, p + 3);
        }
    }
    return out;
}

void expectGolden(const std::string& name, const ZizuzTest::DrawnImage& image) {
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", name, halve(image),
                                   kWidth / 2, kHeight / 2, 8);
}

class CasinoPixels : public FieldLayerPixels {
protected:
    // The demo's tables go into the folder before the field reads its own.
    CasinoPixels() {
        std::vector<DemoTool::DemoTable> tables;
        std::string problem;
        EXPECT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            writeBytes("data/text/dat/" + table.name + ".tbl", table.bytes);
        }
        // The casino's file, its dealers' names and portrait rows.
        writeBytes("data/text/dat/t_mgcasino.tbl", TblTool::writeTable(DemoTool::casinoTable()));
        TblTool::Table names;
        DemoTool::addDealerNames(names);
        writeBytes("data/text/dat/t_name.tbl", TblTool::writeTable(names));
        TblTool::Table characters;
        DemoTool::addDealerCharacterRows(characters);
        writeBytes("data/text/dat/t_chrdata.tbl", TblTool::writeTable(characters));
    }
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        setRandomCounter(0);
        GameDataTables& tables = m_app.getTables();
        if (tables.text == nullptr) {
            tables.text = new TextTable();
            m_owned.push_back([&tables] {
                delete tables.text;
                tables.text = nullptr;
            });
        }
        if (tables.charData == nullptr) {
            tables.charData = new CharDataTable();
            m_owned.push_back([&tables] {
                delete tables.charData;
                tables.charData = nullptr;
            });
        }
        if (tables.name == nullptr) {
            tables.name = new NameTable();
            m_owned.push_back([&tables] {
                delete tables.name;
                tables.name = nullptr;
            });
        }
        m_app.setNameTable(tables.name);
        {
            std::vector<DemoTool::DemoFile> files;
            std::string problem;
            ASSERT_TRUE(DemoTool::buildDemoCharacter(DemoTool::kDemoMapCharacter, files, &problem)) << problem;
            ASSERT_TRUE(DemoTool::buildDemoCasino(files, &problem)) << problem;
            for (const DemoTool::DemoFile& file : files) {
                writeBytes(file.path, file.bytes);
            }
        }
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_app.getTextureMgr().setAssetLoader(m_loader);
        installMiniGame09();
        installMiniGame10();
        m_app.getItemManager()->addMedal(200);
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_app.getMinigameMgr().releaseGames();
        if (m_dealer != nullptr) {
            m_field->releaseCharacter(m_dealer);
        }
        if (m_loader != nullptr) {
            m_app.getTextureMgr().setAssetLoader(nullptr);
        }
        for (auto& release : m_owned) {
            release();
        }
        m_app.setNameTable(nullptr);
        FieldLayerPixels::TearDown();
    }
    // The dialogue's lines, the menus' entries and the HUD's digits.
    std::int32_t textRuns() const override { return 24; }

    // The dealer on the field (the demo's keeper's figure under the
    // dealer's id), then the table of the game started on it.
    template <class Table>
    Table& open(const DemoTool::DemoDealer& dealer) {
        const Vector3 at(0.0f, 0.0f, 0.0f);
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        m_dealer = m_field->createChara(DemoTool::kDemoMapCharacter.model, dealer.name, static_cast<std::uint16_t>(dealer.id),
                                        at, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(m_dealer, nullptr);
        if (m_dealer != nullptr) {
            EXPECT_TRUE(m_dealer->loadAniScript(DemoTool::kDemoMapCharacter.model, false, false));
            m_dealer->update(0.0f, -1);
        }
        MinigameMgr& games = m_app.getMinigameMgr();
        EXPECT_TRUE(games.start(dealer.gameId, dealer.id));
        auto* table = static_cast<Table*>(games.getGameObject(dealer.gameId));
        EXPECT_NE(table, nullptr);
        m_table = table;
        return *table;
    }
    bool talkShown() const {
        const PopupMsgWindow* window = m_table->talkWindow;
        return window != nullptr && window->isOpen() && (window->m_flags & (Window::kOpening | Window::kClosing)) == 0;
    }
    // One frame as the field runs it: the fades, the windows, the table, the
    // dealer's model.
    void frame() {
        m_app.updateScreenFades(kFrame);
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kFrame);
        }
        (void)m_app.getMinigameMgr().stepScript(kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
        if (m_dealer != nullptr) {
            m_dealer->update(kFrame, -1);
        }
    }
    // Frames until the condition holds; the dealer's lines read to their
    // end and closed on the way unless kept.
    bool playUntil(const std::function<bool()>& done, bool closeLines = true, std::int32_t limit = 3000) {
        bool closing = false;
        for (std::int32_t n = 0; n < limit; ++n) {
            if (done()) {
                return true;
            }
            if (closeLines && talkShown() && !closing) {
                m_app.setActionHoldFrames(kConfirmPad, 1);
                closing = true;
            } else {
                closing = false;
            }
            frame();
        }
        return done();
    }
    bool awaits(std::int32_t state, std::int32_t subStep) {
        return playUntil([&] {
            return m_table->state == state && m_table->stateStep == subStep && m_table->waitTime == 0.0f &&
                   m_table->waitWidgets == 0 && !talkShown();
        });
    }
    ListMenu& fieldMenu() { return m_field->m_listMenus[0]; }
    // The field's choice menu answered with the entry of the value.
    void choose(std::int64_t value) {
        ASSERT_TRUE(playUntil([&] {
            return fieldMenu().isOpen() && (fieldMenu().m_flags & (Window::kOpening | Window::kClosing)) == 0 &&
                   !talkShown();
        }));
        fieldMenu().setCursorByValue(value);
        m_app.setActionHoldFrames(kConfirmPad, 1);
        updateDrawList(m_app.windowLists[0], kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
    }
    void press(std::uint32_t pad) {
        m_app.setActionHoldFrames(pad, 1);
        frame();
        m_app.setActionHoldFrames(pad, 0);
    }
    // A window's rectangle on the screen.
    struct Area {
        float x, y, width, height;
    };
    static Area areaOf(const CustomSprite& window) {
        return {window.m_position[0], window.m_position[1], window.m_width, window.m_height};
    }
    // The pixels of an area that differ between two frames by more than a
    // little, every fourth pixel both ways.
    static std::uint32_t changedIn(const Area& area, const ZizuzTest::DrawnImage& a, const ZizuzTest::DrawnImage& b) {
        std::uint32_t changed = 0;
        for (float y = std::max(area.y, 0.0f); y < area.y + area.height && y < float(kHeight); y += 4.0f) {
            for (float x = std::max(area.x, 0.0f); x < area.x + area.width && x < float(kWidth); x += 4.0f) {
                const auto column = static_cast<std::uint32_t>(x);
                const auto row = static_cast<std::uint32_t>(y);
                changed += Zizuz::Math::length(pixel(a, column, row) - pixel(b, column, row)) > 20.0f ? 1 : 0;
            }
        }
        return changed;
    }
    CharWork* m_dealer = nullptr;
    CasinoTable* m_table = nullptr;
    std::vector<std::function<void()>> m_owned;
};

TEST_F(CasinoPixels, BlackjackMidRoundShowsTheHandsATurningCardTheHudAndThePortrait) {
    MiniGame09& table = open<MiniGame09>(DemoTool::kDemoBlackjackDealer);
    ASSERT_NE(table.portrait, nullptr);
    ASSERT_NE(table.uiTexture, nullptr) << "the demo's table art";
    ASSERT_NE(table.cardTexture, nullptr) << "the demo's card atlas";
    choose(0);
    ASSERT_TRUE(playUntil([&] { return table.state == MiniGame09::Decide || table.state == MiniGame09::DealerCheck; }));
    ASSERT_EQ(table.state, MiniGame09::Decide) << "the deal left a decision (not a first-deal blackjack)";
    ASSERT_TRUE(awaits(MiniGame09::Decide, 2));
    EXPECT_EQ(table.medalCounter.current, 190) << "the stake paid";
    // Two wins of the run light two lamps.
    table.history[0] = table.history[1] = 1;
    table.historyCount = 2;
    press(kConfirmPad);
    const auto& hand = table.rules.hands[BlackjackRules::kPlayer];
    ASSERT_TRUE(playUntil([&] {
        return table.state == MiniGame09::Hit && hand.count == 3 && table.pool[0][2]->turnPhase == 2;
    }));
    // The portrait's target gets its GPU resources with its first pass: the
    // frame before shows the frame empty.
    (void)renderField("blackjack_round_first");
    const ZizuzTest::DrawnImage image = renderField("blackjack_round");
    // The portrait in its frame at (1530, -45), the right way up: the
    // dealer's fair hair above the teal dress, both inside the frame.
    const auto rows = [&](std::uint32_t rgb) {
        double sum = 0.0;
        std::uint32_t count = 0;
        for (std::uint32_t y = 0; y < 370; ++y) {
            for (std::uint32_t x = 1540; x < 1940; ++x) {
                if (pixelsNear(image, x, y, x + 1, y + 1, rgb, 40) == 1) {
                    sum += y;
                    ++count;
                }
            }
        }
        return std::pair<double, std::uint32_t>{count != 0 ? sum / count : 0.0, count};
    };
    const auto [hairRow, hair] = rows(kHair);
    const auto [dressRow, dress] = rows(kDress);
    EXPECT_GT(hair, 500u) << "the dealer's hair shows in the portrait";
    EXPECT_GT(dress, 2000u) << "the dealer's dress shows in the portrait";
    EXPECT_LT(hairRow + 40.0, dressRow) << "the head above the body";
    expectGolden("casino_blackjack_round", image);
}

TEST_F(CasinoPixels, TheDealersLineAndTheQuitQuestionShowOverTheTable) {
    MiniGame09& table = open<MiniGame09>(DemoTool::kDemoBlackjackDealer);
    choose(0);
    ASSERT_TRUE(playUntil([&] { return table.state == MiniGame09::Decide || table.state == MiniGame09::DealerCheck; }));
    ASSERT_EQ(table.state, MiniGame09::Decide) << "the deal left a decision (not a first-deal blackjack)";
    ASSERT_TRUE(awaits(MiniGame09::Decide, 2));
    press(kCancelPad);
    ASSERT_TRUE(playUntil([&] { return table.state == MiniGame09::Pause; }));
    choose(1);
    // The dealer asks first: the line is read to its end and left open.
    ASSERT_TRUE(playUntil([&] { return table.state == MiniGame09::QuitConfirm && talkShown(); }, false));
    table.talkWindow->showWholeText();
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    // The portrait's target gets its GPU resources with its first pass.
    (void)renderField("blackjack_quit_first");
    const ZizuzTest::DrawnImage line = renderField("blackjack_quit_line");
    ASSERT_EQ(line.size(), std::size_t{kWidth} * kHeight * 3);
    // The line's window left of the portrait's frame, whose dealer moves
    // while talking.
    Area talk = areaOf(*table.talkWindow);
    talk.width = std::min(talk.width, 1530.0f - talk.x);
    ASSERT_GT(talk.width, 100.0f);
    // Then the question in the application's message window and its yes/no
    // menu, the dealer's line closed.
    ASSERT_TRUE(playUntil([&] {
        return table.state == MiniGame09::QuitConfirm && m_app.choiceMenu.isOpen() &&
               (m_app.choiceMenu.m_flags & (Window::kOpening | Window::kClosing)) == 0 &&
               (m_app.messageWindow.m_flags & (Window::kOpening | Window::kClosing)) == 0;
    }));
    EXPECT_FALSE(talkShown());
    const ZizuzTest::DrawnImage question = renderField("blackjack_quit_question");
    ASSERT_EQ(question.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_GT(changedIn(talk, line, question), 100u) << "the dealer's line over the table's art";
    ASSERT_GT(m_app.messageWindow.m_width, 0.0f);
    ASSERT_GT(m_app.choiceMenu.m_width, 0.0f);
    EXPECT_GT(changedIn(areaOf(m_app.messageWindow), line, question), 100u) << "the question over the table's art";
    EXPECT_GT(changedIn(areaOf(m_app.choiceMenu), line, question), 100u) << "its yes/no menu over the table's art";
    // A no keeps the game: the decision comes back.
    press(kCancelPad);
    ASSERT_TRUE(playUntil([&] { return table.state == MiniGame09::Decide; }));
    EXPECT_EQ(table.medalCounter.current, 190);
}

TEST_F(CasinoPixels, PokerAtTheShowdownShowsTheHandNamesTheOutcomesAndTheDealersLine) {
    MiniGame10& table = open<MiniGame10>(DemoTool::kDemoPokerDealer);
    choose(0);
    // Hold all three, then choose the first five cards of the six.
    ASSERT_TRUE(awaits(MiniGame10::Exchange, 1));
    table.optionCursor = MiniGame10::kHoldAll;
    press(kConfirmPad);
    ASSERT_TRUE(awaits(MiniGame10::Exchange, 1));
    table.optionCursor = MiniGame10::kExchangeOption;
    press(kConfirmPad);
    ASSERT_TRUE(awaits(MiniGame10::ChooseFive, 1));
    for (std::int16_t card = 0; card < 5; ++card) {
        table.cardCursor = card;
        press(kConfirmPad);
        frame();
    }
    ASSERT_TRUE(playUntil([&] { return talkShown() && table.state == MiniGame10::Showdown; }, true));
    // The dealer's line by the outcome, left open on the table.
    const std::string line = table.talkWindow->getShownText();
    EXPECT_FALSE(line.empty());
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    (void)renderField("poker_showdown_first");
    const ZizuzTest::DrawnImage image = renderField("poker_showdown");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);
    EXPECT_NE(table.rules.outcome, 0);
    expectGolden("casino_poker_showdown", image);
}

}  // namespace
