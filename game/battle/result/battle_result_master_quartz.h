// The master-quartz level-up screen after a victory: for every quartz that
// gained levels, a message naming it and its new level, then its panel with
// the bonuses counting up, a window listing the arts it taught and one for
// each effect that appeared or changed; the player confirms each step. The
// victory sequence adds the entries, starts it, hands over the confirm
// presses and waits for the end state.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/battle/result/master_quartz_level_up_entry.h"
#include "game/battle/result/ui_btl_result_master_quartz_window.h"
#include "game/ui/ui_item.h"

class TextWindow;
class UIBtlResult_MasterQuartz;
class UIItem_Sprite;
class UIScript;

class BattleResultMasterQuartz : public UIItem {
public:
    enum State : std::int32_t {
        kIdle = 0,
        kAnnounce,
        kAnnounceWait,
        kShowPanel,
        kPanelWait,
        kArts,
        kArtsWait,
        kEffect0,
        kEffect0Wait,
        kEffect1,
        kEffect1Wait,
        kEffect2,
        kEffect2Wait,
        kLeave,
        kFinished,
    };
    // Seconds a shown window ignores confirm.
    static constexpr float kInputLock = 0.7f;
    static constexpr float kTintTime = 0.125f;
    static constexpr std::uint32_t kTopLevelTrophy = 17;
    static constexpr std::uint16_t kFirstQuartz = 3570;
    static constexpr std::uint16_t kLastQuartz = 3649;

    explicit BattleResultMasterQuartz(UIScript* ui);
    ~BattleResultMasterQuartz() override;
    const char* getName() const override { return "BattleResultMasterQuartz"; }

    // The comparison, the entries, the state and index, the confirm and the
    // timer cleared.
    void reset();
    // A quartz to present after the others; false when the list is full.
    bool addEntry(std::uint16_t itemId, std::uint16_t newLevel, std::int32_t experience);
    // Starts the screen when it is idle.
    void start();
    bool isFinished() const { return state == kFinished; }

    bool update(float dt) override;
    void render() override;

    UIBtlResult_MasterQuartz* panel = nullptr;
    Zizuz::PArray<MasterQuartzLevelUpEntry> entries;
    std::int32_t state = kIdle;
    std::uint32_t index = 0;
    // Set for a frame in which the player confirmed; cleared by every update.
    std::uint8_t decidePressed = 0;
    UIItem_Sprite* backdrop = nullptr;
    UIBtlResult_MasterQuartz_Window window;
    float inputLockTimer = -1.0f;

private:
    void step();
    void announce();
    // Opens the arts window; false when the quartz taught nothing new.
    bool openArts();
    void openEffect(std::uint32_t slot);
    // Creates and opens the window; its text is filled after.
    void openWindow(std::int32_t mode);
    // Sizes the window to its text and centres it.
    void placeWindow(float width, float height);
    // The shown window takes confirm: true on the press that closes it.
    bool confirmClose(Window& shown);
    void tintPanel(float grey);
    bool confirmed() const { return decidePressed != 0; }
};
