// The title screen on the demo data, driven by pad input and frame time:
// the press-start layer, the main menu's cursor and idle rules, the ways of
// opening the menu at once, the new-game road through the difficulty list,
// and each pending action's hand-over, with the hooks' order as the title
// map's script recorded it.
#include "game/title/screens/title_screen.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/title/screens/title_item.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/custom_sprite.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_script.h"
#include "tools/eff/eff_writer.h"

namespace {

// Pad inputs: 0 a face button, 2 decide, 1 cancel, 12 up, 14 down.
constexpr std::uint32_t kAnyButton = 0;
constexpr std::uint32_t kDecidePad = 2;
constexpr std::uint32_t kCancelPad = 1;
constexpr std::uint32_t kUpPad = 12;
constexpr std::uint32_t kDownPad = 14;

class TitleFlow : public TitleTest::TitleOnDemo {
protected:
    void SetUp() override {
        TitleOnDemo::SetUp();
        startApplication();
    }
    // Without the demo's title effect files the effect widgets stay empty.
    void beforeStart() override {
        for (const char* name : DemoTool::kDemoTitleEffects) {
            std::filesystem::remove(m_root + "data/effects/system/" + name + ".eff");
        }
    }
    // From the boot map straight to the title map; the title starts on its
    // first frame there.
    void enterTitle() {
        // A new game before changes into the demo's map: that change ends
        // first, or the title's request would be ignored while it runs.
        for (int n = 0; n < 600 && m_app->isMapChangeRequested(); ++n) {
            step();
        }
        ASSERT_FALSE(m_app->isMapChangeRequested());
        ASSERT_TRUE(m_app->requestMapChange("title00", "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap("title00"));
        ASSERT_NE(title(), nullptr);
        // The HUD a field showed before; the title's start hides all of it.
        field().showFieldHud(0.0f, 0xFF);
        step();
        ASSERT_TRUE(title()->isStarted());
    }
    TitleScreen* title() { return dynamic_cast<TitleScreen*>(field().getHeapMembers().titleScreen); }
    // Presses a pad input for one frame.
    void press(std::uint32_t pad) {
        m_app->setActionHoldFrames(pad, 1);
        step();
        m_app->setActionHoldFrames(pad, 0);
        step();
    }
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            step();
        }
    }
    // From the press-start layer into the idle main menu.
    void openMenu() {
        wait(1.6f);
        press(kAnyButton);
        for (int n = 0; n < 120 && title()->state != TitleScreen::kMainMenu; ++n) {
            step();
        }
        ASSERT_EQ(title()->state, TitleScreen::kMainMenu);
        wait(1.0f);
    }
    std::int32_t hooks() const { return titleHooks("title00"); }
};

TEST_F(TitleFlow, PressStartOpensTheMenuWithItsHooksInOrder) {
    enterTitle();
    TitleScreen& t = *title();
    EXPECT_EQ(t.state, TitleScreen::kPressStart) << "state 1 plays the music and moves on";
    EXPECT_EQ(hooks(), hookDigits({"TITLE_START", "TITLE_CLOSEMENU", "TITLE_CLOSEMENU"}));
    EXPECT_NE(m_app->getStateFlags() & 0x20000u, 0u);
    EXPECT_EQ(field().getActionMenu().getShownParts(), 0u) << "the field HUD is hidden";
    ASSERT_NE(t.titleEffect, nullptr);
    EXPECT_EQ(t.titleEffect->getEffectFile(), nullptr) << "no title effect file: the widget stays empty";
    EXPECT_FALSE(t.titleEffect->isPlaying());
    EXPECT_EQ(t.mainCursor, 0) << "no save: the cursor is on the new game";
    EXPECT_EQ(t.difficultyCursor, 2);
    // A press during the intro only skips it.
    press(kAnyButton);
    EXPECT_EQ(t.step, 0);
    EXPECT_EQ(t.introCountdown, 0.0f);
    EXPECT_EQ(t.pressStartAlpha.current, 1.0f);
    press(kAnyButton);
    EXPECT_EQ(t.step, 1) << "start pressed";
    EXPECT_EQ(t.state, TitleScreen::kPressStart) << "the cover fades in first";
    for (int n = 0; n < 120 && t.state != TitleScreen::kMainMenu; ++n) {
        step();
    }
    EXPECT_EQ(t.state, TitleScreen::kMainMenu);
    EXPECT_EQ(hooks(), hookDigits({"TITLE_START", "TITLE_CLOSEMENU", "TITLE_CLOSEMENU", "TITLE_MENUSTART",
                                   "TITLE_OPENMENU"}));
    wait(1.0f);
    // Entry 0 ends at (156, 550); the cursor beside it.
    const UIItem::Vector2 first = t.mainEntries[0]->getWorldPosition(true, true);
    EXPECT_FLOAT_EQ(first.getX(), 156.0f);
    EXPECT_FLOAT_EQ(first.getY(), 550.0f);
    EXPECT_TRUE(t.mainEntries[0]->selected);
    const UIItem::Vector2 at = t.mainEntries[0]->getCursorPosition();
    EXPECT_NEAR(t.cursor->getPositionValue().current.getX(), at.getX() - 88.0f, 0.01f);
    EXPECT_NEAR(t.cursor->getPositionValue().current.getY(), at.getY() + 6.0f, 0.01f);
    // The pulse between 0.3 and 0.65 of the press-start alpha.
    float low = 1.0f;
    float high = 0.0f;
    for (int n = 0; n < 150; ++n) {
        step();
        const float a = t.pressStartGlow->getColorValue().current.getW();
        low = a < low ? a : low;
        high = a > high ? a : high;
    }
    EXPECT_GE(low, 0.3f - 1e-4f);
    EXPECT_LE(high, 0.65f + 1e-4f);
    EXPECT_GT(high - low, 0.2f) << "it pulses";
}

// The title with its two effect files on disk.
class TitleEffects : public TitleFlow {
protected:
    void beforeStart() override {
        EffTool::EffectModel effect = EffTool::spriteEffect(DemoTool::kDemoEffectTexture);
        // Lives through the intro and a skip of it.
        effect.nodes[0].life = 600.0f;
        const auto bytes = EffTool::writeEffect(effect, {});
        for (const char* name : {"title.eff", "title_c.eff"}) {
            std::ofstream out(m_root + "data/effects/system/" + name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
};

TEST_F(TitleEffects, TheTitleEffectPlaysInScreenSpaceThroughTheIntroAndStopsAtTheMenu) {
    enterTitle();
    TitleScreen& t = *title();
    ASSERT_NE(t.titleEffect->getEffectFile(), nullptr);
    ASSERT_NE(t.menuEffect->getEffectFile(), nullptr) << "the menu effect is loaded with the title";
    EXPECT_FALSE(t.menuEffect->isPlaying());
    ASSERT_TRUE(t.titleEffect->isPlaying());
    const EffectPlayWork& play = *t.titleEffect->getPlay();
    EXPECT_EQ(play.playFlags & 0x8810u, 0x8810u) << "in screen space";
    EXPECT_GE(play.elapsed, 3.0f - 1e-3f) << "it starts three seconds in";
    const float beforeSkip = play.elapsed;
    press(kAnyButton);
    ASSERT_TRUE(t.titleEffect->isPlaying());
    EXPECT_GE(t.titleEffect->getPlay()->elapsed - beforeSkip, 4.5f - 1e-3f) << "skipping the intro moves it on";
    press(kAnyButton);
    for (int n = 0; n < 120 && t.state != TitleScreen::kMainMenu; ++n) {
        step();
    }
    ASSERT_EQ(t.state, TitleScreen::kMainMenu);
    // The menu asks the effect to end; it ends with the next frames the
    // effects are run for, which the field's drawing (not stepped here)
    // gives its camera.
    ASSERT_NE(t.titleEffect->getPlay(), nullptr);
    EXPECT_NE(t.titleEffect->getPlay()->state & EffectPlayWork::kStateEnding, 0u) << "the menu stops it";
    field().setEffectDrawCamera();
    for (int n = 0; n < 3; ++n) {
        step();
    }
    EXPECT_FALSE(t.titleEffect->isPlaying());
    EXPECT_EQ(t.titleEffect->getPlay(), nullptr) << "its work is free again";
}

TEST_F(TitleFlow, TheCursorWrapsAndEachEntryIsHighlightedInTurn) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    press(kUpPad);
    EXPECT_EQ(t.mainCursor, 5) << "up on the first entry wraps to quit";
    EXPECT_TRUE(t.mainEntries[5]->selected);
    EXPECT_FALSE(t.mainEntries[0]->selected);
    press(kDownPad);
    EXPECT_EQ(t.mainCursor, 0) << "down on the last wraps to the first";
    press(kDownPad);
    EXPECT_EQ(t.mainCursor, 1);
    for (std::uint32_t n = 0; n < TitleScreen::kMainEntries; ++n) {
        EXPECT_EQ(t.mainEntries[n]->selected, n == 1) << n;
    }
}

TEST_F(TitleFlow, IdleTimesReturnToThePressStartLayerOrTheOpening) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    // 30 s without input in the idle menu (one has passed): back to the
    // press-start layer.
    wait(28.0f);
    press(kDownPad);
    EXPECT_EQ(t.subState, TitleScreen::kIdle) << "a press resets the count";
    wait(29.5f);
    EXPECT_EQ(t.subState, TitleScreen::kIdle);
    wait(1.0f);
    EXPECT_EQ(t.subState, TitleScreen::kIdleTimeOut);
    for (int n = 0; n < 120 && t.state != TitleScreen::kPressStart; ++n) {
        step();
    }
    EXPECT_EQ(t.state, TitleScreen::kPressStart) << "restarted with the music";

    // 35 s on the press-start layer: nothing for variants below 3.
    wait(1.6f + 36.0f);
    EXPECT_FALSE(t.openingPending);
    EXPECT_FALSE(m_sink.contains(2, "playMovie(kx3_op)"));
    m_app->setSystemValue(9, 3);
    step();
    EXPECT_TRUE(t.openingPending);
    wait(0.9f);
    EXPECT_TRUE(m_sink.contains(2, "playMovie(kx3_op)"));
    EXPECT_FALSE(t.openingPending);
    // The title stands still under the opening; a press after its first
    // second darkens it for half a second, then the title restarts.
    wait(0.5f);
    EXPECT_EQ(m_app->moviePlayer.state, MoviePlayer::kPlaying);
    EXPECT_NE(t.state, TitleScreen::kPressStart);
    wait(0.6f);
    press(kAnyButton);
    EXPECT_EQ(m_app->moviePlayer.state, MoviePlayer::kFadingOut) << "skipped after its first second";
    wait(0.7f);
    EXPECT_FALSE(m_app->moviePlayer.isActive());
    for (int n = 0; n < 120 && t.state != TitleScreen::kPressStart; ++n) {
        step();
    }
    EXPECT_EQ(t.state, TitleScreen::kPressStart) << "the opening ends and the title restarts";
    // Minutes at the title change no game data: the field's clearing of
    // flags that are clear already reports nothing to the mission tracker.
    EXPECT_FALSE(m_sink.contains(1, "MissionMgr: more than"));
    EXPECT_LT(m_app->getMissionTracker().getChangeCount(), 100u);
}

// The opening comes after 35 s on the press-start layer, to the frame.
TEST_F(TitleFlow, TheOpeningIsAskedForAfterThirtyFiveSecondsOnThePressStartLayer) {
    enterTitle();
    TitleScreen& t = *title();
    m_app->setSystemValue(9, 3);
    for (int n = 0; n < 600 && (t.introCountdown > 0.0f || t.state != TitleScreen::kPressStart); ++n) {
        step();
    }
    ASSERT_EQ(t.state, TitleScreen::kPressStart);
    ASSERT_LE(t.introCountdown, 0.0f) << "the intro is over: the idle time counts";
    int frames = 0;
    while (!t.openingPending && frames < 2200) {
        step();
        ++frames;
    }
    ASSERT_TRUE(t.openingPending);
    EXPECT_NEAR(frames, 35 * 60, 1) << "35 s of frames of 1/60 s";
}

// The set-up's message is followed by half a second in which nothing of the
// title moves, not even its items; then the new game is asked for.
TEST_F(TitleFlow, TheSetUpsHalfSecondWaitHoldsEverything) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    m_app->setFlag(1514);
    press(kDecidePad);
    ASSERT_EQ(t.subState, TitleScreen::kDifficulty);
    m_app->setActionHoldFrames(kDecidePad, 1);
    step();
    m_app->setActionHoldFrames(kDecidePad, 0);
    ASSERT_EQ(t.subState, TitleScreen::kSetUp);
    ASSERT_TRUE(m_app->isSystemMessageOpen(false)) << "flag 1514 set: its message";
    step();
    m_app->setActionHoldFrames(kDecidePad, 1);
    step();
    m_app->setActionHoldFrames(kDecidePad, 0);
    for (int n = 0; n < 60 && m_app->isSystemMessageOpen(false); ++n) {
        step();
    }
    ASSERT_FALSE(m_app->isSystemMessageOpen(false));
    ASSERT_NE(t.cover, nullptr);
    const float cover = t.cover->getColorValue().current.getW();
    ASSERT_GT(cover, 0.0f);
    ASSERT_LT(cover, 1.0f) << "the cover is still fading in";
    int frames = 0;
    while (t.pendingAction == TitleScreen::kNoAction && frames < 60) {
        step();
        ++frames;
        if (t.pendingAction == TitleScreen::kNoAction) {
            EXPECT_EQ(t.cover->getColorValue().current.getW(), cover) << "frame " << frames << " of the wait";
        }
    }
    EXPECT_EQ(t.pendingAction, TitleScreen::kNewGame);
    EXPECT_GE(frames, 29) << "half a second";
    EXPECT_LE(frames, 32);
}

TEST_F(TitleFlow, TheMenuOpensAtOnceForValue15AndVariant14) {
    const struct {
        std::int32_t variant;
        std::int32_t value15;
        bool menuStart;
    } cases[] = {{0, 1, true}, {14, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        m_app->setWork(254, 0);
        m_app->setSystemValue(9, c.variant);
        m_app->setSystemValue(15, c.value15);
        ASSERT_TRUE(m_app->requestMapChange(c.variant == 0 ? "title00" : "tlogo", "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap(c.variant == 0 ? "title00" : "tlogo"));
        if (c.variant != 0) {
            ASSERT_TRUE(m_app->requestMapChange("title00", "DefaultEntry", 0, false, false));
            ASSERT_TRUE(stepUntilMap("title00"));
        }
        m_app->setWork(254, 0);
        step();
        ASSERT_NE(title(), nullptr);
        EXPECT_EQ(title()->state, TitleScreen::kMainMenu);
        EXPECT_EQ(m_app->getSystemValue(15), 0) << "the request is cleared";
        if (c.menuStart) {
            EXPECT_EQ(hooks(), hookDigits({"TITLE_START", "TITLE_MENUSTART", "TITLE_OPENMENU"}));
        } else {
            EXPECT_EQ(hooks(), hookDigits({"TITLE_START", "TITLE_OPENMENU"}));
        }
    }
}

TEST_F(TitleFlow, ASpecialMapEntryHandsOverOnceTheCoverHasFaded) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    press(kDownPad);
    press(kDownPad);
    press(kDownPad);
    ASSERT_EQ(t.mainCursor, 3);
    m_app->setWork(254, 0);
    press(kDecidePad);
    EXPECT_EQ(t.pendingAction, TitleScreen::kMapE3500);
    EXPECT_TRUE(t.isAnimating()) << "the cover still fades";
    EXPECT_FALSE(m_app->isMapChangeRequested()) << "the hand-over waits for it";
    for (int n = 0; n < 120 && t.pendingAction != TitleScreen::kNoAction; ++n) {
        step();
    }
    EXPECT_EQ(t.state, TitleScreen::kClosed);
    EXPECT_EQ(hooks(), hookDigits({"TITLE_END", "TITLE_CLOSEMENU"}));
    EXPECT_TRUE(m_app->isMapChangeRequested());
    EXPECT_STREQ(m_app->getEntryName(), "DefaultEntry");
    EXPECT_EQ(m_app->getStateFlags() & 0x12u, 0u);
    EXPECT_EQ(m_app->getFadeLevel(0, 1), 1.0f) << "black at once";
}

TEST_F(TitleFlow, ANewGameSetsTheDifficultyOfItsEntryAndRunsStartGame) {
    const struct {
        std::int32_t moves;  // downs from the preselected entry 2
        std::int32_t difficulty;
        bool asks;
    } cases[] = {{0, 0, false}, {-2, 1, false}, {-1, 2, false}, {1, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        enterTitle();
        openMenu();
        TitleScreen& t = *title();
        m_app->setPlayTime(500.0);
        press(kDecidePad);
        ASSERT_EQ(t.subState, TitleScreen::kDifficulty);
        EXPECT_TRUE(t.difficultyEntries[2]->selected) << "entry 2 is preselected";
        for (std::int32_t n = 0; n < (c.moves < 0 ? -c.moves : c.moves); ++n) {
            press(c.moves < 0 ? kUpPad : kDownPad);
        }
        press(kDecidePad);
        if (c.asks) {
            EXPECT_EQ(t.dialogStep, 1) << "entries 3-5 ask first";
            wait(0.5f);
            press(kDecidePad);
        }
        const std::int32_t runs = m_app->getWork(DemoTool::kDemoStartGameWork);
        for (int n = 0; n < 200 && t.state != TitleScreen::kClosed; ++n) {
            step();
        }
        EXPECT_EQ(t.state, TitleScreen::kClosed);
        EXPECT_EQ(m_app->getDifficulty(), c.difficulty);
        EXPECT_EQ(m_app->getWork(DemoTool::kDemoStartGameWork), runs + 1) << "startGame ran";
        EXPECT_EQ(m_app->getPlayTime(), 0.0) << "a plain new game starts at play time 0";
        if (&c == &cases[0]) {
            // The starting card collection: the ready deck and its leader,
            // one copy each, and no other card.
            ItemManager& items = *m_app->getItemManager();
            for (std::int16_t card = 0; card < 48; ++card) {
                const bool starting = (card >= DemoTool::kDemoPresetDeckFirst &&
                                       card < DemoTool::kDemoPresetDeckFirst + DemoTool::kDemoPresetDeckCards) ||
                                      card == DemoTool::kDemoPresetLeader;
                EXPECT_EQ(items.getPartyItemCount(static_cast<std::uint16_t>(DemoTool::kDemoCardItemFirst + card)),
                          starting ? 1u : 0u)
                    << card;
            }
        }
    }
}

// The whole options screen (as the camp menu builds it) on the title's
// widgets: the difficulty list's warning answered through the real yes/no
// dialog.
TEST_F(TitleFlow, TheDifficultyWarningKeepsTheOldDifficultyOnNoAndSetsTheNewOnYes) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    UIItem_OptionMgr& options = *t.optionMgr;
    options.build(false);
    for (int n = 0; n < 4; ++n) {
        press(kDownPad);
    }
    press(kDecidePad);
    ASSERT_EQ(t.state, TitleScreen::kOptions);
    wait(0.5f);
    m_app->setDifficulty(3);
    m_app->resetFlag(UIItem_OptionMgr::kFlagEasyChosen);
    options.resetValues(1);
    while (options.currentRow()->action != UIItem_OptionMgr::kActionDifficulty) {
        press(kDownPad);
    }
    // Opens the list on the current difficulty (3), one down picks 4: it warns.
    const auto pickHarder = [&] {
        press(kDecidePad);
        ASSERT_EQ(options.mode, UIItem_OptionMgr::kChoiceList);
        wait(0.2f);
        ASSERT_EQ(options.list->getSelectedEntry()->value, 3);
        press(kDownPad);
        wait(0.2f);
        ASSERT_EQ(options.list->getSelectedEntry()->value, 4);
        press(kDecidePad);
        ASSERT_EQ(options.mode, UIItem_OptionMgr::kWarning);
        ASSERT_TRUE(m_app->isChoiceOpen());
        wait(0.5f);
        EXPECT_GT(options.dim.current, 0.2f) << "the screen dims under the question";
    };
    pickHarder();
    // The question's second entry is no.
    press(kDownPad);
    press(kDecidePad);
    wait(0.5f);
    EXPECT_EQ(options.mode, UIItem_OptionMgr::kChoiceList) << "no: back to the list";
    EXPECT_EQ(m_app->getDifficulty(), 3) << "the old difficulty stays";
    EXPECT_EQ(options.m_difficulty, 3);
    EXPECT_LT(options.dim.current, 0.05f);
    // Cancel closes the list; a second try answered yes.
    press(kCancelPad);
    EXPECT_EQ(options.mode, UIItem_OptionMgr::kRows);
    EXPECT_EQ(t.state, TitleScreen::kOptions) << "only the list closed";
    wait(0.3f);
    pickHarder();
    press(kDecidePad);
    wait(0.5f);
    EXPECT_EQ(options.mode, UIItem_OptionMgr::kChoiceApplied);
    EXPECT_EQ(m_app->getDifficulty(), 4);
    EXPECT_FALSE(m_app->checkFlag(UIItem_OptionMgr::kFlagEasyChosen)) << "4 is not below 4";
    EXPECT_EQ(options.currentRow()->help, 111);
}

// The display adjustment over the demo's guide picture, its reset asked
// through the real yes/no dialog, the picture's group released on leaving.
TEST_F(TitleFlow, TheDisplayAdjustmentShowsItsGuideAndResetsToFiftyOnYes) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    for (int n = 0; n < 4; ++n) {
        press(kDownPad);
    }
    press(kDecidePad);
    ASSERT_EQ(t.state, TitleScreen::kOptions);
    wait(0.5f);
    UIItem_OptionMgr& options = *t.optionMgr;
    while (options.currentRow()->action != UIItem_OptionMgr::kActionDisplayPage) {
        press(kDownPad);
    }
    m_app->getSystemSaveData().setSetting(UIItem_DisplayAdjustMgr::kBrightnessWord, 80);
    press(kDecidePad);
    ASSERT_EQ(options.mode, UIItem_OptionMgr::kDisplayAdjust);
    EXPECT_EQ(options.getPageKind(), 2);
    UIItem_DisplayAdjustMgr& page = *options.display;
    ASSERT_NE(page.guideGroup, 0u) << "the demo's \"I_SCRADJ\" loaded";
    EXPECT_FALSE(isUIItemHidden(&page));
    ASSERT_NE(page.guide->sprite->m_texture, nullptr);
    EXPECT_EQ(page.guide->sprite->m_texture->m_width, DemoTool::kScreenAdjustWidth);
    EXPECT_EQ(page.savedValue, 80);
    wait(0.3f);
    press(kDownPad);
    EXPECT_TRUE(page.onResetLine());
    press(kDecidePad);
    EXPECT_EQ(page.asked, 1);
    wait(0.5f);
    press(kDecidePad);
    wait(0.3f);
    EXPECT_EQ(page.asked, 0);
    EXPECT_EQ(m_app->getSystemSetting(UIItem_DisplayAdjustMgr::kBrightnessWord), 50) << "yes resets it";
    press(kCancelPad);
    EXPECT_EQ(options.mode, UIItem_OptionMgr::kRows);
    EXPECT_EQ(page.guideGroup, 0u) << "released on leaving";
    EXPECT_EQ(t.state, TitleScreen::kOptions);
}

TEST_F(TitleFlow, TheOptionsChangeASettingResetThePageAndCloseBackToTheMenu) {
    enterTitle();
    openMenu();
    TitleScreen& t = *title();
    for (int n = 0; n < 4; ++n) {
        press(kDownPad);
    }
    press(kDecidePad);
    ASSERT_EQ(t.state, TitleScreen::kOptions);
    UIItem_OptionMgr& options = *t.optionMgr;
    EXPECT_EQ(options.currentTab, 0);
    EXPECT_EQ(options.cursorRow, 0);
    EXPECT_EQ(options.findRow(UIItem_OptionMgr::kActionDifficulty), nullptr) << "the title's page is restricted";
    wait(0.5f);
    EXPECT_FALSE(isUIItemHidden(t.optionHelp1)) << "the help lines are shown";
    EXPECT_STREQ(t.optionHelp2->getText(), getSystemText(230));
    // Down then right: the sound-effect volume one step up, written to the settings.
    const std::uint16_t before = m_app->getSystemSetting(1);
    press(kDownPad);
    EXPECT_EQ(options.cursorRow, 1);
    m_app->setActionHoldFrames(13, 1);
    step();
    m_app->setActionHoldFrames(13, 0);
    step();
    const std::uint16_t raised = before < 10 ? before + 1 : before;
    EXPECT_EQ(m_app->getSystemSetting(1), raised);
    wait(0.2f);
    const UIItem::Vector2 at = options.getCursorPosition();
    EXPECT_NEAR(t.cursor->getPositionValue().current.getX(), at.getX() - 93.0f, 0.01f) << "the cursor follows";
    EXPECT_NEAR(t.cursor->getPositionValue().current.getY(), at.getY() - 38.0f, 0.01f);
    // Pad 9 asks to reset the page; yes puts the defaults back.
    press(9);
    EXPECT_EQ(t.optionDialog, 2);
    wait(0.5f);
    press(kDecidePad);
    wait(0.2f);
    EXPECT_EQ(t.optionDialog, 0);
    SystemSaveData defaults;
    defaults.setDefaultSettings();
    EXPECT_EQ(m_app->getSystemSetting(1), defaults.getSetting(1));
    // Back closes the options: the menu again, the layer hiding itself.
    press(kCancelPad);
    EXPECT_EQ(t.state, TitleScreen::kMainMenu);
    wait(0.6f);
    EXPECT_TRUE(isUIItemHidden(t.optionsLayer));
}

}  // namespace
