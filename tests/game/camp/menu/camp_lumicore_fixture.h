// The Lumicore page on the demo field: a party of Tovin and the second
// member at full health with 100 EP, Tovin's one art made a field art.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/draw/windows/window.h"
#include "game/field/char_lists.h"
#include "game/field/field_map.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_tgt_list.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_puzzle.h"

namespace CampTest {

// The demo's healing art: 120 HP to one member for 12 EP.
constexpr std::uint16_t kArt = 430;
constexpr std::int32_t kArtHeal = 120;
// The bit of magicFlagA that lets an art be cast from the menu.
constexpr std::uint8_t kFieldArt = 0x20;

// Input goes through hold(), which waits for the menu to rest, presses an action for one tick and
// releases it for another. The art's row belongs to the shared table, so its flags are kept in
// m_savedFlags and written back in TearDown.
class LumicorePageOnDemo : public CampFieldOnDemo {
protected:
    void SetUp() override {
        CampFieldOnDemo::SetUp();
        CharacterList party;
        (void)party.add(0);
        (void)party.add(1);
        m_app->setPartyList(party);
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(0);
        m_row = const_cast<MagicRow*>(m_app->getTables().magic->find(kArt, 0, 0));
        ASSERT_NE(m_row, nullptr);
        // Kept before the bit is added, so TearDown restores the row as the table had it.
        m_savedFlags = m_row->magicFlagA;
        m_row->magicFlagA |= kFieldArt;
        // Emptied first, so the arts list has exactly one row and a confirm on it always means
        // kArt.
        auto& arts = m_app->getItemManager()->area().arts[0];
        (void)arts.reset();
        (void)arts.pushBack(kArt);
        for (std::uint16_t id : {0, 1}) {
            auto& s = status(id);
            s.maxHp = 1000;
            s.hp = 1000;
            s.maxEp = 100;
            s.ep = 100;
        }
        listenToSounds();
        // A failed ASSERT in a helper leaves only that helper, so the failure is looked for again
        // here.
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        // Still null when SetUp stopped before it found the row.
        if (m_row != nullptr) {
            m_row->magicFlagA = m_savedFlags;
        }
        // A test sets this flag to seal arts and may stop before clearing it.
        m_app->resetFlag(821);
        CampFieldOnDemo::TearDown();
    }
    KX3App::CharacterStatus& status(std::uint16_t id) { return *m_app->getCharacterStatus(id); }
    CampCharStage& stage() { return camp().m_stage; }
    // Finished loads are handed over before the frame steps, so that frame can already use them.
    void tick() {
        m_app->getAssetLoader()->processAsyncLoads();
        step(kFrame);
    }
    void settle() {
        // Waits at most 60 ticks, so a menu that never rests cannot hang the test. One more tick
        // follows in either case.
        for (int n = 0; n < 60 && camp().isAnimating(); ++n) {
            tick();
        }
        tick();
    }
    void hold(std::uint32_t action) {
        settle();
        m_app->setActionHoldFrames(action, 1);
        tick();
        // The release tick lets the next hold() of the same action count as a new press.
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    void confirm() { hold(KX3App::getActionButton(1000)); }
    void cancel() { hold(KX3App::getActionButton(1001)); }
    // The main page is opened first, so a cancel on the Lumicore page has a page to return to. The
    // sounds of opening are dropped, and tests hear only their own.
    void openPage() {
        camp().open(CampMenu::kMainPage, 0);
        settle();
        camp().setPage(CampMenu::kLumicorePage);
        settle();
        ASSERT_EQ(stage().selectedCharacter(), 0);
        (void)takeSounds();
    }
    // Confirms every message until the page leaves its texts; how many.
    int readTexts() {
        int shown = 0;
        // State 3 is the page showing its texts. The loop also runs while a message is still open
        // and gives up after 20 rounds. The last text stays in m_lastText for the test to compare.
        for (int n = 0; n < 20 && (stage().m_stageState == 3 || m_app->isSystemMessageOpen(false)); ++n) {
            tick();
            if (m_app->isSystemMessageOpen(false)) {
                for (int k = 0; k < 60 && (m_app->messageWindow.m_flags & Window::kOpening) != 0; ++k) {
                    tick();
                }
                m_lastText = m_app->messageWindow.getShownText();
                ++shown;
                confirm();
            }
        }
        return shown;
    }
    UIItem_TgtList& targets() { return *dynamic_cast<UIItem_TgtList*>(stage().slot(40)); }
    static std::string se(std::uint16_t id) { return DemoTool::demoPuzzleSeFile(id); }

    MagicRow* m_row = nullptr;
    std::uint8_t m_savedFlags = 0;
    std::string m_lastText;
};

}  // namespace CampTest
