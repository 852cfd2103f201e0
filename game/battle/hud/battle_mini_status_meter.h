// The small status meters over the fighters as the controller uses them:
// one meter per fighter added, each showing the fighter's HP, EP and CP as
// they were when a gauge was last refreshed. Their sprites, positions and
// animations come with the battle status HUD.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class UIBtlMiniStatusMeter;
class UIScript;

class BattleMiniStatusMeter : public UIItem {
public:
    static constexpr std::uint32_t kCapacity = 64;
    struct Meter {
        BattleCharWork* character = nullptr;
        // The shown values of gauges 0 (HP), 1 (EP) and 2 (CP) and their maxima.
        std::int32_t value[3] = {};
        std::int32_t maximum[3] = {};
        std::uint32_t refreshes = 0;
        // The percentage of HP at or below which the fighter counts as
        // defeated (0: only at 0 HP).
        std::int32_t defeatThreshold = 0;
        // The gauge preview shown (kind 0 to 3, -1 none) with its two values.
        std::int32_t previewKind = -1;
        std::int32_t previewValues[2] = {};
        // The target-line button is held over the meter; the kinds shown
        // while it is (bit 0 kind 0, bit 3 kind 3).
        std::uint8_t held = 0;
        std::uint8_t shownKinds = 0;
        // Where the meter stands on the virtual screen (its top left); the
        // fighter's condition icons are drawn from there.
        float position[2] = {};
        // The two HP marks in percent (-1: not set), also the HP at which an
        // enemy whose AI row names none leaves the battle, and whether each
        // mark shows.
        std::int32_t retreatValues[2] = {-1, -1};
        std::uint8_t markShown[2] = {};
    };

    // The anchor's lowest place on the screen.
    static constexpr float kLowestY = 972.0f;
    // The HP marks' icons (the second mark's one after each), 48 wide at
    // half scale.
    static constexpr std::uint32_t kMarkPin = 252;
    static constexpr std::uint32_t kMarkHead = 236;
    static constexpr float kMarkSize = 48.0f;
    static constexpr float kMarkScale = 0.5f;
    // Where a mark at the percentage stands over an HP gauge at x (the
    // percentage held to 0..100).
    static float hpMarkX(float gaugeX, std::int32_t percent);

    BattleMiniStatusMeter() = default;
    ~BattleMiniStatusMeter() override;
    BattleMiniStatusMeter(const BattleMiniStatusMeter&) = delete;
    BattleMiniStatusMeter& operator=(const BattleMiniStatusMeter&) = delete;
    // The battle and its layout rows: from now on each fighter added gets
    // its set of small meters over its head.
    void setup(BattleProc* battle, const BattleTable* table, UIScript* ui);
    // The fighter's gauge refreshed: shown for a moment (persistent: until
    // hidden), starting from its status window's value.
    void refresh(BattleCharWork* character, std::int32_t kind, std::uint8_t tag, bool persistent);
    // The fighter's gauges with tag 0 (all: every one) out of sight.
    void hide(const BattleCharWork* character, bool all);
    void setQuickFade(const BattleCharWork* character, bool on);
    UIBtlMiniStatusMeter* findSet(const BattleCharWork* character) const;
    bool update(float dt) override;
    void render() override;

    // False when the fighter has a meter already or none is free.
    bool add(BattleCharWork* character);
    void remove(const BattleCharWork* character);
    // Every meter taken down, its sets deleted: no meter outlives the
    // battle whose fighters it shows.
    void removeAll();
    Meter* findMeter(const BattleCharWork* character);
    // The gauge (0 HP, 1 EP, 2 CP) takes the fighter's current values.
    void refreshGauge(BattleCharWork* character, std::int32_t gauge, std::int32_t flags);
    // The fighter's meter previews gauge kind 0 to 3 with the two values.
    void showPreview(const BattleCharWork* character, std::uint8_t kind, std::int32_t a, std::int32_t b);
    // The fighter's preview cleared, every one for none.
    void clearPreviews(const BattleCharWork* character);
    // The held state of the fighter's meter; letting go hides the kinds
    // shown while it was held.
    void setHeld(const BattleCharWork* character, bool held);
    // Kind 0 or 3 of the fighter's meter shown.
    void showMeter(const BattleCharWork* character, std::uint8_t kind);
    // HP mark 0 or 1 of the meter at the percentage, held to 0..100.
    static void setSlotValue(Meter* meter, std::int32_t value, std::uint32_t slot);
    // Mark 0 or 1 cleared, both for a larger index.
    static void clearHpMark(Meter* meter, std::uint32_t slot);
    std::uint32_t count() const { return m_count; }

private:
    // The gauge's values kept for the controller's queries.
    void recordGauge(BattleCharWork* character, std::int32_t gauge);
    Meter m_meters[kCapacity];
    UIBtlMiniStatusMeter* m_sets[kCapacity] = {};
    std::uint32_t m_count = 0;
    BattleProc* m_battle = nullptr;
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
};
