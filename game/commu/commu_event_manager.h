// The communication-event scene: a close-up in which the player answers a
// character. A two-way selection with a countdown (panel A by confirm, B by
// cancel, or optionally the character's head or body looked at), or a gaze
// pick of the head, the body or one named prop, whose marker ring fills
// while the gaze holds. The widgets stand in front of the camera; gaze
// answers only count in VR or while the camera's look-around flag is on.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/commu/commu_state_record.h"
#include "game/field/commu_event_scene.h"
#include "game/ui/ui_item.h"

class CharWork;
class FieldMap;
class ObjectBase;
class UIItem_Effect;
class UIItem_Sprite;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Where the field camera is: its eye, its axes (right, up, back: the camera
// looks down -back) and the distance at which a 2-unit item fills the view.
struct CommuCamera {
    Zizuz::Math::Vector3 eye = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 right = Zizuz::Math::Vector3(1.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 up = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    Zizuz::Math::Vector3 back = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    float fitDistance = 1.0f;
    // False without a field map.
    static bool get(CommuCamera& out);
};

// The countdown: back plate, gauge and two digits.
class UIItem_CommuEventTimer : public UIItem {
public:
    ~UIItem_CommuEventTimer() override;
    static UIItem_CommuEventTimer* create(UIItem* parent, Zizuz::PRendering::PTexture2D* image);
    void start(float total);
    bool update(float dt) override;
    void render() override;
    // Every sprite draws with the placement given.
    void setPlacement(const float* matrix);

    float getRemaining() const { return m_remaining; }
    float getTotal() const { return m_total; }
    UIItem_Sprite* getBackPlate() const { return m_backPlate; }
    UIItem_Sprite* getGauge() const { return m_gauge; }
    UIItem_Sprite* getTens() const { return m_tens; }
    UIItem_Sprite* getOnes() const { return m_ones; }
    // The texels the gauge shows now (left, top, right, bottom) and its scale.
    const float* getGaugeTexels() const { return m_gaugeTexels; }
    std::int32_t getDigit(std::uint32_t which) const { return m_digits[which & 1]; }

private:
    void showDigit(UIItem_Sprite& sprite, std::int32_t digit, float x);

    UIItem_Sprite* m_backPlate = nullptr;
    UIItem_Sprite* m_gauge = nullptr;
    UIItem_Sprite* m_tens = nullptr;
    UIItem_Sprite* m_ones = nullptr;
    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    float m_remaining = 0.0f;
    float m_total = 0.0f;
    float m_gaugeTexels[4] = {};
    std::int32_t m_digits[2] = {-1, -1};
};

// The ring that shrinks on a part while the gaze holds, then the confirm
// effect; both face the eye from just in front of the marked point.
class UIItem_CommuEventLookMarker : public UIItem {
public:
    enum State : std::int32_t { kIdle, kDelay, kShrinking, kConfirmEffect, kConfirmed, kFadingOut, kGone };
    static constexpr std::uint32_t kEffectId = 2291;

    UIItem_CommuEventLookMarker();
    ~UIItem_CommuEventLookMarker() override;
    // Loads its effect; false when the ring cannot be made.
    bool build(Zizuz::PRendering::PTexture2D* image);
    void start(float delay, float fillTime, const Zizuz::Math::Vector3& point, float markerOffset,
               float earlyConfirm);
    void fadeOut() { m_states.request(kFadingOut); }
    // Clears the ring and the root at once.
    void hideNow();
    bool update(float dt) override;
    void render() override;

    std::int32_t getState() const { return m_states.current(); }
    UIItem* getRoot() const { return m_root; }
    UIItem_Sprite* getRing() const { return m_ring; }
    UIItem_Effect* getEffect() const { return m_effect; }
    const Zizuz::Math::Vector3& getPlacedPoint() const { return m_placed; }

private:
    void stateIdle(float) {}
    void stateDelay(float dt);
    void stateShrinking(float dt);
    void stateConfirmEffect(float dt);
    void stateConfirmed(float) {}
    void stateFadingOut(float dt);
    void stateGone(float) {}
    void place();

    static const CommuStateRecord<UIItem_CommuEventLookMarker, 7>::Handler kHandlers[7];
    CommuStateRecord<UIItem_CommuEventLookMarker, 7> m_states{kHandlers};
    UIItem* m_root = nullptr;
    UIItem_Sprite* m_ring = nullptr;
    UIItem_Effect* m_effect = nullptr;
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_placed = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_markerOffset = 0.0f;
    float m_delayTimer = 0.0f;
    float m_delay = 0.0f;
    float m_fillTime = 0.0f;
    float m_confirmTimer = 0.0f;
    float m_earlyConfirm = 0.0f;
    float m_matrix[16] = {};
    bool m_loaded = false;
};

class CommuEventManager : public CommuEventScene {
public:
    class ClosestPart;
    class UIItem_CommuEventSelect;
    class Help;

    // Part bits.
    static constexpr std::uint8_t kPartHead = 0x1;
    static constexpr std::uint8_t kPartBody = 0x2;
    static constexpr std::uint8_t kPartProp = 0x4;
    static constexpr std::uint8_t kSelectionMode = 0x10;
    static constexpr std::uint16_t kNoHelpFlag = 27902;
    static constexpr std::int32_t kConfirmAction = 1000;
    static constexpr std::int32_t kCancelAction = 1001;

    CommuEventManager();
    ~CommuEventManager() override;

    void create() override;
    void release() override;
    void update(float dt) override;
    void render() override;
    void startSelect(std::uint8_t expected, CharWork* character, float timeLimit, float markerDelay, float fillTime,
                     std::uint8_t parts) override;
    std::int32_t getSelectResult() const override;
    void startPick(CharWork* character, float timeLimit, float markerDelay, float fillTime) override;
    void restartPick() override;
    std::int32_t getPickResult() const override;
    void finishPick() override;
    void setPickProp(ObjectBase* prop) override;
    void openHelp() override;
    bool isHelpOpen() const override;

    UIItem_CommuEventSelect* getSelector() const { return m_selector; }
    ClosestPart* getClosestPart() const { return m_closest; }
    Help* getHelp() const { return m_help; }
    Zizuz::PRendering::PTexture2D* getImage() const { return m_image; }

private:
    UIItem_CommuEventSelect* m_selector = nullptr;
    ClosestPart* m_closest = nullptr;
    Help* m_help = nullptr;
    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    TextureEntry* m_imageEntry = nullptr;
};

class CommuEventManager::ClosestPart : public Zizuz::PMemoryBase {
public:
    enum State : std::int32_t { kSearch, kLookHead, kLookBody, kLookProp, kWaitMarker, kConfirmed };
    enum Result : std::int32_t { kNone, kTimeOut, kCancelled, kHeadChosen, kBodyChosen, kPropChosen };
    enum Pick : std::int32_t { kPickNothing, kPickHead, kPickBody, kPickProp };

    ClosestPart();
    virtual ~ClosestPart();
    bool build(Zizuz::PRendering::PTexture2D* image);

    // The part the camera's view ray meets first (prop, head, body), with
    // the hit point and the marker's offset from it; 0 for none.
    std::int32_t pick(Zizuz::Math::Vector3* hit, float* markerOffset) const;
    void reset();
    void arm(CharWork* character, float timeLimit, float markerDelay, float fillTime, std::uint8_t parts,
             bool cancelAllowed);
    // The manager's per-frame part: the marker, one state step and the result.
    void step(float dt);

    CharWork* getTarget() const { return m_target; }
    std::int32_t getState() const { return m_states.current(); }
    std::int32_t getResult() const { return m_result; }
    std::int32_t getCurrentPick() const { return m_pick; }
    bool isDone() const { return m_done != 0; }
    void setDone() { m_done = 1; }
    void setProp(ObjectBase* prop) { m_prop = prop; }
    std::uint8_t getParts() const { return m_parts; }
    float getElapsed() const { return m_elapsed; }
    UIItem_CommuEventLookMarker* getMarker() const { return m_marker; }

private:
    void stateSearch(float dt);
    void stateLookHead(float) { lookAt(kPickHead); }
    void stateLookBody(float) { lookAt(kPickBody); }
    void stateLookProp(float) { lookAt(kPickProp); }
    void stateWaitMarker(float dt);
    void stateConfirmed(float) {}
    void lookAt(std::int32_t held);

    static const CommuStateRecord<ClosestPart, 6>::Handler kHandlers[6];
    CommuStateRecord<ClosestPart, 6> m_states{kHandlers};
    UIItem_CommuEventLookMarker* m_marker = nullptr;
    CharWork* m_target = nullptr;
    float m_elapsed = 0.0f;
    float m_timeLimit = 0.0f;
    float m_markerDelay = 0.0f;
    float m_fillTime = 0.0f;
    float m_markerOffset = 0.0f;
    std::int32_t m_result = kNone;
    std::int32_t m_pick = kPickNothing;
    Zizuz::Math::Vector3 m_hit = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint8_t m_parts = 0;
    ObjectBase* m_prop = nullptr;
    std::uint8_t m_done = 0;
    std::uint8_t m_cancelAllowed = 0;
};

class CommuEventManager::UIItem_CommuEventSelect : public UIItem {
public:
    enum State : std::int32_t { kIdle, kOpening, kWaiting, kDecided, kSettling, kClosing, kFinished };
    static constexpr std::uint32_t kEffectId = 2290;
    static constexpr std::uint16_t kWaitSound = 12304;
    static constexpr std::uint16_t kDecideSound = 35002;

    UIItem_CommuEventSelect();
    ~UIItem_CommuEventSelect() override;
    bool build(Zizuz::PRendering::PTexture2D* image);
    void start(std::uint8_t expected, float timeLimit, ClosestPart* link);
    bool update(float dt) override;
    void render() override;

    bool isActive() const { return m_active != 0; }
    std::int32_t getState() const { return m_states.current(); }
    std::int32_t getResult() const { return m_result; }
    UIItem* getRoot() const { return m_root; }
    UIItem_Sprite* getPanel(std::uint32_t which) const { return which == 0 ? m_panelA : m_panelB; }
    // The button icon on panel A (0) or B (1).
    UIItem_Sprite* getIcon(std::uint32_t which) const { return which == 0 ? m_iconA : m_iconB; }
    UIItem_Effect* getEffect() const { return m_effect; }
    UIItem_CommuEventTimer* getTimer() const { return m_timer; }
    float getPanelScale(std::uint32_t which) const { return which == 0 ? m_scaleA.current : m_scaleB.current; }
    // The root's placement (row vectors, the last row the translation).
    const float* getPlacement() const { return m_matrix; }

private:
    void stateIdle(float) {}
    void stateOpening(float dt);
    void stateWaiting(float dt);
    void stateDecided(float dt);
    void stateSettling(float dt);
    void stateClosing(float dt);
    void stateFinished(float) {}
    void decide(std::int32_t result);
    void place();

    static const CommuStateRecord<UIItem_CommuEventSelect, 7>::Handler kHandlers[7];
    CommuStateRecord<UIItem_CommuEventSelect, 7> m_states{kHandlers};
    UIItem* m_root = nullptr;
    UIItem_Sprite* m_panelA = nullptr;
    UIItem_Sprite* m_panelB = nullptr;
    UIItem_Sprite* m_iconA = nullptr;
    UIItem_Sprite* m_iconB = nullptr;
    UIItem_Effect* m_effect = nullptr;
    UIItem_CommuEventTimer* m_timer = nullptr;
    std::uint8_t m_active = 0;
    std::uint8_t m_expected = 1;
    std::int32_t m_result = 0;
    ClosestPart* m_link = nullptr;
    LerpedValue<float> m_scaleA;
    LerpedValue<float> m_scaleB;
    float m_matrix[16] = {};
    bool m_loaded = false;
};

class CommuEventManager::Help : public UIItem {
public:
    enum State : std::int32_t { kIdle, kOpening, kWaiting, kClosing };
    static constexpr std::uint32_t kFadeChannel = 4;
    static constexpr std::uint16_t kOpenSound = 12105;
    static constexpr std::uint16_t kCloseSound = 35009;

    Help();
    ~Help() override;
    bool build();
    void open();
    bool update(float dt) override;
    // Draws the image and its button guide with the given placement, once shown.
    virtual void renderIn3D(const float* matrix);
    void setVrLayout(bool vr);

    std::int32_t getState() const { return m_states.current(); }
    bool isShown() const { return m_shown != 0; }

private:
    void stateIdle(float) {}
    void stateOpening(float dt);
    void stateWaiting(float dt);
    void stateClosing(float dt);

    static const CommuStateRecord<Help, 4>::Handler kHandlers[4];
    CommuStateRecord<Help, 4> m_states{kHandlers};
    TextureEntry* m_imageEntry = nullptr;
    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    UIItem_Sprite* m_sprite = nullptr;
    std::uint8_t m_shown = 0;
    std::uint8_t m_vrLayout = 0;
};

// The field's maker for its communication events.
void installCommuEventManager();
