// What the mech battle's rules hand its screens: the in-play HUD's bars,
// gauges, lock-on marker and pilot monitors, the alert slots, the title and
// the pause menu. These hold the values the rules give them (the screens'
// widgets draw from them); they draw nothing of their own yet.
#pragma once

#include <cstdint>

#include "game/minigames/common/minigame_ui_mgr_base.h"

class MiniGame14;
struct MG14CharMsg;

namespace MG14 {
class Chr;

// The six alerts: 0 "NO ENERGY", 4 "OVER HEAT", 5 "RELOADING" among them.
class AlertMgr {
public:
    static constexpr std::uint32_t kSlotCount = 6;
    static constexpr float kShowTime = 1.0f;
    static constexpr std::uint32_t kNoEnergy = 0;
    static constexpr std::uint32_t kOverHeat = 4;
    static constexpr std::uint32_t kReloading = 5;

    // An alert that still plays is not restarted; an unknown one is ignored.
    void play(std::uint32_t alert);
    void update(float dt);
    bool isPlaying(std::uint32_t alert) const { return alert < kSlotCount && m_left[alert] > 0.0f; }
    // How often an alert has started (what a player has seen).
    std::uint32_t starts(std::uint32_t alert) const { return alert < kSlotCount ? m_starts[alert] : 0; }
    void reset();

private:
    float m_left[kSlotCount] = {};
    std::uint32_t m_starts[kSlotCount] = {};
};
}  // namespace MG14

// The pointer back to the game that the HUD holds.
class MiniGame14Base {
public:
    MiniGame14* game = nullptr;
};

class MiniGame14UIMgr : public MiniGameUIMgrBase, public MiniGame14Base {
public:
    static constexpr std::uint32_t kMonitorCount = 2;

    // A value that eases to its target over a time.
    struct Bar {
        float max = 0.0f;
        float value = 0.0f;
        float easeTime = 0.0f;
        bool changed = false;
        bool overheated = false;
    };
    struct Monitor {
        // 0xFFFF: empty.
        std::uint16_t speakerId = 0xFFFF;
        const MG14CharMsg* message = nullptr;
        std::int16_t voice = 0;
        float shake = 0.0f;
    };
    // The ring of the gun gauge: its fill shown at once.
    struct UIItem_GunGauge {
        void setValue(std::int32_t value) { shown = value; }
        std::int32_t shown = 0;
    };

    void resetHud();
    // The player's or an enemy's bar, refreshed from the character.
    void setHpBar(const MG14::Chr& chr);
    void setAmmoGauge(const MG14::Chr& chr);
    void setHeatBar(float max, float value, bool changed, bool overheated);
    void setEpBar(float max, float value, float easeTime);
    void setLockMarker(MG14::Chr* target);
    void hideLockMarker(bool hidden) { lockMarkerHidden = hidden; }
    // speaker 0xFFFF empties the slot.
    void showMonitor(std::uint32_t slot, std::uint16_t speakerId);
    bool showMonitorMessage(std::uint16_t speakerId, const MG14CharMsg* message, std::int16_t voice);
    // A monitor that shows the speaker, or -1.
    std::int32_t monitorOf(std::uint16_t speakerId) const;
    void shakeMonitors(std::uint16_t speakerId);
    bool update(float dt) override;

    Bar playerHp;
    std::int32_t enemyHp = 0;
    std::int32_t enemyHpMax = 0;
    std::uint32_t hpRefreshes = 0;
    Bar ep;
    Bar heatBar;
    std::int32_t ammo = 0;
    std::int32_t ammoMax = 0;
    UIItem_GunGauge gunGauge;
    MG14::Chr* lockTarget = nullptr;
    MG14::Chr* lockMarker = nullptr;
    bool lockMarkerHidden = false;
    Monitor monitors[kMonitorCount];
    MG14::AlertMgr alerts;
};

class MiniGame14Title : public MiniGameUIMgrBase, public MiniGame14Base {};

class MiniGame14Pause : public MiniGameUIMgrBase, public MiniGame14Base {
public:
    // Non-zero while the pause menu is open.
    std::uint32_t openWord = 0;
    std::int32_t subStep = 0;
};
