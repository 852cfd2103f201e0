// The mech battle's in-play HUD: the player's HP, EP and heat bars with
// their dark-red trails and warning blinks, the gun gauge, the clock with
// its countdown, 98 enemy bars over the enemies, ten arrows toward enemies
// off the screen, the lock-on marker, two pilot monitors with the speech
// windows laid on them, the six alert slots and the game-over banner with
// its retry choice.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/windows/list_menu.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/minigames/widgets/ui_attach_window.h"

class CharWork;
class MiniGame14;
class PopupMsgWindow;
class UIItem_CircleGauge;
class UIItem_Num;
class UIItem_Text;
struct MG14CharMsg;
struct TextureEntry;
namespace Zizuz::PRendering {
class PTexture2D;
}

namespace MG14 {
class Chr;

// One slot per alert kind, so that an alert never stacks on itself; each
// slot's effect is used only while its work still carries the slot's serial.
class AlertMgr {
public:
    static constexpr std::int32_t kSlotCount = 6;
    static constexpr std::uint32_t kNoEnergy = 0;
    static constexpr std::uint32_t kStandBy = 1;
    static constexpr std::uint32_t kEngage = 2;
    static constexpr std::uint32_t kTimeUp = 3;
    static constexpr std::uint32_t kOverHeat = 4;
    static constexpr std::uint32_t kReloading = 5;
    static constexpr std::uint32_t kEffectId = 2204;

    struct Slot {
        EffectHandle handle;
        Zizuz::Math::Matrix4 placement = Zizuz::Math::Matrix4::identity();
    };

    void play(std::uint32_t kind);
    // 0-5 that slot, 6 or more every slot, below 0 none.
    void stopAlert(std::int32_t kind);
    void resetAlertMgr(const float* parentMatrix);
    void resetAlertSlot(std::uint32_t kind);
    void update(float dt);
    // The slots whose effect still plays, drawn over the HUD.
    void draw();
    // Whether the slot's work still carries its serial and plays.
    bool isPlaying(std::uint32_t kind) const;
    // How often an alert has started (what a player has seen).
    std::uint32_t starts(std::uint32_t kind) const { return kind < kSlotCount ? m_starts[kind] : 0; }
    // How often an alert was asked for (shown or already showing).
    std::uint32_t requests(std::uint32_t kind) const { return kind < kSlotCount ? m_requests[kind] : 0; }

    Slot slots[kSlotCount];
    const float* parent = nullptr;

private:
    std::uint32_t m_starts[kSlotCount] = {};
    std::uint32_t m_requests[kSlotCount] = {};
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
    static constexpr std::uint32_t kEnemyBarCount = 98;
    static constexpr std::uint32_t kIndicatorCount = 10;
    static constexpr std::int32_t kRequestShow = 1;
    static constexpr std::int32_t kRequestHide = 2;
    // An enemy bar whose enemy is behind the camera is not drawn.
    static constexpr std::uint32_t kBehindCamera = 0x200000;

    // A bar whose fill drops at once while its dark-red trail follows, and
    // whose overlay pulses while the warning condition holds.
    class UIItem_barGauge : public UIItem {
    public:
        UIItem_barGauge();
        ~UIItem_barGauge() override;
        UIItem_barGauge(const UIItem_barGauge&) = delete;
        UIItem_barGauge& operator=(const UIItem_barGauge&) = delete;
        void setValue(float value, float duration);
        // Every value 100 of 100, no warning, no ease running.
        void resetValues();
        // The bar's pictures from the HUD texture: the frame's texel
        // rectangle, the fill's below it narrowed by the margins, the
        // overlay's.
        void dress(Zizuz::PRendering::PTexture2D* texture, const float frameTexels[4], float fillMargin,
                   const float overlayTexels[4]);
        bool update(float dt) override;
        void render() override;
        bool warns() const;
        float overlayAlpha() const;

        UIItem* frame = nullptr;
        UIItem* trail = nullptr;
        UIItem* fill = nullptr;
        UIItem* overlay = nullptr;
        float start = 100.0f;
        float target = 100.0f;
        float trailValue = 100.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        std::int32_t curve = 0;
        float max = 100.0f;
        // Percent: positive warns at or below, negative at or above.
        float warning = 0.0f;
        bool hasTrail = true;
        // What the trail and the fill show this frame, 0 to 1.
        float trailRatio = 1.0f;
        float fillRatio = 1.0f;
        // The fill's texels (origin, width, height) and texture.
        float fillTexels[4] = {};
        Zizuz::PRendering::PTexture2D* texture = nullptr;

    private:
        void cropFill(UIItem* part, float ratio);
    };
    class UIItem_hpGauge : public UIItem_barGauge {
    public:
        bool update(float dt) override;
        void reset();
        MG14::Chr* owner = nullptr;
        float hideTimer = 0.0f;
    };
    class UIItem_overHeatGauge : public UIItem_barGauge {
    public:
        UIItem_overHeatGauge() { hasTrail = false; }
        bool update(float dt) override;
        bool overheated = false;
    };
    class UIItem_GunGauge : public UIItem {
    public:
        static constexpr float kRingMax = 30.0f;
        ~UIItem_GunGauge() override;
        void dress(Zizuz::PRendering::PTexture2D* texture);
        void setValue(float value, float duration);
        bool update(float dt) override;
        // Frame, number, background ring, value ring.
        void render() override;
        UIItem_CircleGauge* valueRing = nullptr;
        UIItem_CircleGauge* backRing = nullptr;
        UIItem* frame = nullptr;
        UIItem_Text* label = nullptr;
        // The number the gauge shows and the ring's fill.
        LerpedValue<std::int32_t> number;
        LerpedValue<float> ring;
        Zizuz::Math::Vector4 tint = Zizuz::Math::Vector4(0.33f, 0.74f, 1.0f, 1.0f);
        char text[12] = "99";
    };
    class UIItem_EnemyIndicatorMgr : public UIItem {
    public:
        class UIItem_EnemyIndicator : public UIItem {
        public:
            MG14::Chr* owner = nullptr;
        };
        UIItem_EnemyIndicatorMgr();
        ~UIItem_EnemyIndicatorMgr() override;
        void dress(Zizuz::PRendering::PTexture2D* texture);
        bool update(float dt) override;
        void render() override;
        // The arrow that tracks the character, or null.
        UIItem_EnemyIndicator* of(const MG14::Chr* chr);
        UIItem_EnemyIndicator* firstFree();
        std::uint32_t owned() const;
        UIItem_EnemyIndicator arrows[kIndicatorCount];
        UIItem* pictures[kIndicatorCount] = {};
    };
    class UIItem3_monitor : public UIItem {
    public:
        ~UIItem3_monitor() override;
        // Frame, glass and ring from the HUD texture.
        void dress(Zizuz::PRendering::PTexture2D* texture);
        bool update(float dt) override;
        void render() override;
        UIItem* frame = nullptr;
        UIItem* glass = nullptr;
        UIItem* ring = nullptr;
        std::int16_t chrId = -1;
        CharWork* chara = nullptr;
        float shake = 0.0f;
        float baseOffset = -0.1f;
        float offset = -0.1f;
        // The anchor the speech window of the monitor's character lies on.
        UIItem anchor;
    };
    struct MessageSlot {
        PopupMsgWindow* window = nullptr;
        float timeLeft = 0.0f;
        std::uint16_t chrId = 0xFFFF;
        std::int16_t voice = -1;
        const MG14CharMsg* line = nullptr;
    };

    MiniGame14UIMgr();
    // The root goes last: the listed widgets hang from it.
    ~MiniGame14UIMgr() override;
    // The bars, gauges, monitors, clock, enemy bars and arrows under the
    // root; once.
    void build();
    void resetHud();
    void setHpBar(const MG14::Chr& chr, bool reset);
    // The stage start's EP and heat bars: reset, then at once to the stats.
    void resetEpHeat(const MG14::Chr& chr);
    void setAmmoGauge(const MG14::Chr& chr, bool reload);
    void setHeatBar(const MG14::Chr& chr, bool reset, bool changed, bool overheated);
    void setEpBar(const MG14::Chr& chr);
    void setLockMarker(MG14::Chr* target);
    void hideLockMarker(bool hidden) { lockMarkerHidden = hidden; }
    // The indicators: each living, shown enemy takes the first free arrow;
    // one that died, hid or changed side frees its own.
    void trackEnemies(MG14::Chr* const* chrs, std::uint32_t count);
    void clearIndicators();
    void hideIndicators();
    // A character drops out of everything that tracks it.
    void forget(const MG14::Chr* chr);
    void updateClock(float dt);
    // Each shown enemy bar over its enemy's head; one without an enemy hides.
    void placeEnemyBars();
    void showMonitor(std::uint32_t index, CharWork* chara);
    void setMonitorChara(UIItem3_monitor& monitor, CharWork* chara);
    // A monitor that shows the character, or -1.
    std::int32_t monitorOf(std::uint16_t chrId) const;
    void shakeMonitors(std::uint16_t chrId);
    bool showMonitorMessage(std::uint16_t chrId, std::int16_t voice, const MG14CharMsg* line, float time);
    void updateMonitors(float dt);
    // closeWindows: the shown lines are closed as well.
    void freeMessageSlots(bool closeWindows);
    void showEndBanner(std::int32_t reason);
    void hideEndBanner();
    // The retry menu's decided value (1 retry, 2 quit), or 0.
    std::int32_t readRetryMenu();
    void stopScreenEffect();
    bool update(float dt) override;
    void render() override;

    std::int32_t request = 0;
    UIItem* root = nullptr;
    UIItem_barGauge* hpBar = nullptr;
    UIItem_barGauge* epBar = nullptr;
    UIItem_overHeatGauge* heatBar = nullptr;
    UIItem_GunGauge* gunGauge = nullptr;
    UIItem_Num* clock = nullptr;
    TextureEntry* textureEntry = nullptr;
    UIItem* minimap = nullptr;
    UIItem_EnemyIndicatorMgr* indicatorMgr = nullptr;
    UIItem_AttachWindow* retryMenuParent = nullptr;
    UIItem_hpGauge enemyBars[kEnemyBarCount];
    UIItem3_monitor monitors[kMonitorCount];
    MessageSlot messageSlots[kMonitorCount];
    MG14::Chr* lockTarget = nullptr;
    MG14::Chr* lockMarker = nullptr;
    bool lockMarkerHidden = false;
    float lastClock = 0.0f;
    char clockText[12] = "00:00.00";
    Zizuz::Math::Vector4 clockColor = Zizuz::Math::Vector4(0.5f, 0.9f, 1.0f, 1.0f);
    bool countdownAlerted = false;
    bool built = false;
    // The banner's reason (4 time up, else game over; 0 none shown) and
    // the retry choice's menu: the field's shared list, or the HUD's own
    // where no field has one.
    std::int32_t bannerReason = 0;
    ListMenu* retryMenu = nullptr;
    ListMenu ownRetryMenu;
    MG14::AlertMgr alerts;
};
