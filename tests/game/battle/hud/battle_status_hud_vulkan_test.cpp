// The party's status HUD as a player sees it on the Vulkan device, on the
// demo's battle atlas and layout rows: a member's HP meter half-way through
// a fall with its red drain, the EP meter, the CP meter split in two
// halves and the S-break button with full CP; and the S-break selection's
// cross. Judged by golden images and by the colours where pieces must land.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/field/char_work.h"
#include "tests/game/battle/battle_fighter.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/ui/panel_vulkan_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_status_hud.h"
#include "tools/demo/demo_target_info.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

// Masks off the top byte, so 0xFF204060 becomes 0x204060, the form in which the colour checks
// below take their colours.
std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

// Scales each 8-bit channel by its own factor, adding 0.5 before the cut to an integer so that it
// rounds, and stops at 255. 200 * 0.8 + 0.5 gives 160. The top byte of the argument is ignored and
// that of the result is zero.
std::uint32_t scaled(std::uint32_t colour, float r, float g, float b) {
    const auto part = [&](int shift, float f) {
        return static_cast<std::uint32_t>(std::min(255.0f, static_cast<float>((colour >> shift) & 0xFF) * f + 0.5f));
    };
    return (part(16, r) << 16) | (part(8, g) << 8) | part(0, b);
}

class StatusHudVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it is asked for
        // here before anything relies on the device.
        ASSERT_FALSE(HasFatalFailure());
        // The target info rows and the status HUD rows go into one table file. It has to be
        // written before the BattleTable is made below, as the rows are not passed to it.
        TblTool::Table rows;
        rows.rows = DemoTool::targetInfoLayoutRows();
        for (TblTool::Row& row : DemoTool::statusHudLayoutRows()) {
            rows.rows.push_back(std::move(row));
        }
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_btlsys.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(rows)));
        m_table = std::make_unique<BattleTable>();
        m_ui = std::make_unique<UIScript>(8, "Battle");
        m_ui->images[DemoTool::kDemoBattleImageSlot] = upload(DemoTool::demoBattleImagePicture());
    }
    // Undoes SetUp backwards: m_ui holds the picture that the base's upload made, so it goes
    // before the base is torn down.
    void TearDown() override {
        m_ui.reset();
        m_table.reset();
        PanelsVulkan::TearDown();
    }
    // Steps an item by whole frames of 1/60 s, so 20 frames are a third of a second.
    static void run(UIItem& item, int frames) {
        for (int n = 0; n < frames; ++n) {
            (void)item.update(1.0f / 60.0f);
        }
    }
    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
};

TEST_F(StatusHudVulkan, AMembersMetersMidDrainWithTheSplitCpMeterAndTheSBreakButton) {
    // A bare item stands in for the status window: it is never rendered and only gives the pieces
    // their common origin at (300, 700).
    UIItem window;
    window.moveTo(300.0f, 700.0f, 0.0f, 0);
    UiBtlStatusMeter hp(m_table.get(), m_ui.get(), 10083, 10087, UiBtlStatusMeter::kNoRow, UiBtlStatusMeter::kHp,
                        UiBtlStatusMeter::kNoRow, 10100, 7);
    UiBtlStatusMeter ep(m_table.get(), m_ui.get(), 10084, 10088, UiBtlStatusMeter::kNoRow, UiBtlStatusMeter::kEp,
                        UiBtlStatusMeter::kNoRow, 10101, 7);
    UiBtlStatusMeter cp(m_table.get(), m_ui.get(), 10094, 10095, 10096, UiBtlStatusMeter::kCp, 0, 10102, 3);
    UISBreakButton button(m_table.get(), m_ui.get());
    hp.setParent(&window);
    hp.moveTo(100.0f, 40.0f, 0.0f, 0);
    ep.setParent(&window);
    ep.moveTo(100.0f, 64.0f, 0.0f, 0);
    cp.setParent(&window);
    cp.moveTo(20.0f, 100.0f, 0.0f, 0);
    cp.rotateTo(-45.0f, 0.0f, 0);
    button.setParent(&window);
    (void)hp.setValue(1000, 1000, true, 1.0f);
    (void)ep.setValue(150, 200, true, 1.0f);
    (void)cp.setValue(150, 200, true, 1.0f);
    (void)cp.update(0.0f);
    (void)hp.setValue(400, 1000, false, 1.0f);
    // No status window drives the button here, so its mode is set by hand.
    button.mode = UISBreakButton::kFull;
    // Half a second, with all four pieces stepped in each frame. The HP fall from 1000 to 400 was
    // started just before the loop and is caught near 700.
    for (int n = 0; n < 30; ++n) {
        for (UIItem* item : {static_cast<UIItem*>(&hp), static_cast<UIItem*>(&ep), static_cast<UIItem*>(&cp),
                             static_cast<UIItem*>(&button)}) {
            (void)item->update(1.0f / 60.0f);
        }
    }
    const Image image = drawFrame([&] {
        hp.render();
        ep.render();
        cp.render();
        button.render();
    });
    ASSERT_FALSE(image.empty());
    // The HP bar from x 428: green up to 0.4 of its 200 texels, the red
    // drain beyond it, still about 0.7 long half-way.
    const float bar = 300.0f + 100.0f + 28.0f;
    // 40 of 200 texels is 0.2, well inside the 0.4 that stays filled. The y is 700 + 40 for the
    // meter and 10 into it.
    expectColour(image, bar + 40.0f, 750.0f, rgb(DemoTool::kDemoHpFill.fill), "the HP bar");
    // 110 of 200 is 0.55, between the new value at 0.4 and the drain's end near 0.7. The drain is
    // the fill with only 0.8 of its red left.
    expectColour(image, bar + 110.0f, 750.0f, scaled(rgb(DemoTool::kDemoHpFill.fill), 0.8f, 0.0f, 0.0f),
                 "the draining part", 12);
    // 190 of 200 is 0.95, past the drain's end, so the frame shows through.
    expectColour(image, bar + 190.0f, 750.0f, rgb(DemoTool::kDemoMeterFrame.fill), "the empty frame");
    // EP at three quarters.
    expectColour(image, bar + 100.0f, 774.0f, rgb(DemoTool::kDemoEpFill.fill), "the EP bar");
    // The EP fill ends at 150 of 200 texels, so 180 lies on the frame again.
    expectColour(image, bar + 180.0f, 774.0f, rgb(DemoTool::kDemoMeterFrame.fill), "beyond the EP bar");
    // The button's fill under its added glow.
    const float glow = button.glow->getWorldAlpha(true);
    const std::uint32_t fill = rgb(DemoTool::kDemoSBreakFill.fill);
    const std::uint32_t lit = rgb(DemoTool::kDemoSBreakGlow.fill);
    // Works out additive blending for one channel: the fill plus the glow's colour times its
    // alpha, held at 255. A fill of 192 with a glow of 128 at alpha 0.5 gives 192 + 64, held at
    // 255. The alpha is read from the button, so the check needs no fixed value for it.
    const auto add = [&](int shift) {
        return std::min<std::uint32_t>(255, ((fill >> shift) & 0xFF) +
                                                static_cast<std::uint32_t>(((lit >> shift) & 0xFF) * glow + 0.5f));
    };
    expectColour(image, 300.0f + 344.0f + 24.0f, 700.0f + 36.0f + 24.0f, (add(16) << 16) | (add(8) << 8) | add(0),
                 "the lit button", 12);
    expectMatchesGolden("battle_status_meters", image);
}

TEST_F(StatusHudVulkan, TheSBreakCrossWithoutMembers) {
    BattleProc battle{nullptr};
    BattleSBreak cross(&battle, m_table.get(), m_ui.get());
    battle.sBreakWindowOpen = 1;
    run(cross, 20);
    // A cross still opening would be drawn half-way and fail the golden image for the wrong
    // reason, so the state is settled first.
    ASSERT_EQ(cross.state, BattleSBreak::kOpen);
    const Image image = drawFrame([&] { cross.render(); });
    ASSERT_FALSE(image.empty());
    // The backdrop at the centre, the four empty faces greyed around it.
    expectColour(image, 960.0f, 540.0f + 260.0f, rgb(DemoTool::kDemoBarBase.fill), "the backdrop");
    // The left face begins one face width left of the centre; the sample lies 40 inside that edge.
    // Grey means half of each channel.
    const float w = cross.faces[0]->baseWidth;
    expectColour(image, 960.0f - w + 40.0f, 540.0f + 50.0f,
                 scaled(rgb(DemoTool::kDemoPartyFrame.fill), 0.5f, 0.5f, 0.5f), "the left face's frame, greyed");
    expectMatchesGolden("battle_sbreak_cross", image);
}

TEST_F(StatusHudVulkan, LinkSelectionSetsTheFrontLineInAColumn) {
    BattleProc battle{nullptr};
    battle.battleTable = m_table.get();
    battle.ui = m_ui.get();
    battle.phase = 3;
    BattleStatusManager windows;
    windows.setup(&battle, m_table.get(), m_ui.get());
    battle.statusManager = &windows;
    std::vector<std::unique_ptr<CharWork>> models;
    for (std::uint16_t id = 1; id <= 3; ++id) {
        // The battle's characters refer to these models. Each is held by its own pointer, so its
        // address stays put as the vector grows.
        models.push_back(std::make_unique<CharWork>(id));
        BattleCharWork* c = BattleTest::joinBattle(battle, *models.back());
        // HP of 300, 600 and 900 and CP of 60, 120 and 180 give each window different bars, so
        // mixed-up windows would show in the golden image.
        c->status.hp = 300 * id;
        c->status.maxHp = 1000;
        c->status.ep = 40;
        c->status.maxEp = 100;
        c->status.cp = 60 * id;
        c->status.maxCp = 200;
        ASSERT_TRUE(battle.activeParty.append(c));
        ASSERT_NE(windows.addWindow(c), nullptr);
    }
    battle.linkWindowOpen = 1;
    battle.linkHintIndex = 1;
    // The manager passes through its entering states over several frames; the picture is only
    // worth taking once it is active.
    for (int n = 0; n < 20; ++n) {
        (void)windows.update(1.0f / 60.0f);
    }
    ASSERT_EQ(windows.state, BattleStatusManager::kLinkActive);
    const Image image = drawFrame([&] { windows.render(); });
    ASSERT_FALSE(image.empty());
    // The first member's plate at (960 - 84, 290) on the panel, the second
    // 54 left and 172 lower.
    expectColour(image, 876.0f + 200.0f, 290.0f + 100.0f, rgb(DemoTool::kDemoWindowPlate.fill), "the first window");
    // 876 - 54 = 822 and 290 + 172 = 462, then the same 200 right and 100 down as in the first
    // window.
    expectColour(image, 822.0f + 200.0f, 462.0f + 100.0f, rgb(DemoTool::kDemoWindowPlate.fill), "the second window");
    expectMatchesGolden("battle_link_selection", image);
    // The windows and the party list point at the battle's characters, so both let go before
    // releaseChars. The models are declared last and would die first, so this must be done before
    // the test returns.
    battle.statusManager = nullptr;
    windows.releaseWindows();
    battle.activeParty.clear();
    battle.releaseChars();
}

}  // namespace
