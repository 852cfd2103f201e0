// The stage shooter's gauge widgets: the generic bar with its lagging
// dark-red strip and warning pulse, the enemy hit-point bar that shrinks
// away a second after the last hit, the bomb gauge, the running assist's
// bar, the assist slot and the anchor at which the field's simple particles
// are drawn. Every image is drawn on the HUD's plane through its own 3D
// placement record; positions are HUD units.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class UIItem_Effect;
class UIItem_Sprite2;
class UIItem_Text;
struct MG16Assist;
namespace Zizuz::PRendering {
class PTexture2D;
}

namespace Mg16 {

class Chr;
using HudTexture = Zizuz::PRendering::PTexture2D;

// A picture of the texture's texel rectangle (u0, v0)-(u1, v1) drawn at
// (0, 0)-(u1 - u0, v1 - v0), a child of the parent with its own placement
// record.
UIItem_Sprite2* makeHudImage(UIItem* parent, float u0, float v0, float u1, float v1, HudTexture* texture);
// The picture of the key or button bound to the input action, drawn at the
// rectangle; the default picture when the action has no icon.
UIItem_Sprite2* makeButtonIcon(UIItem* parent, std::int32_t action, float x0, float y0, float x1, float y1);
// A root of the plane before the camera: 540 units to one unit of the
// plane, y downwards.
UIItem* makePlaneRoot(UIItem* parent);
// An effect item under such a root, in the plane's own units.
UIItem_Effect* makePlaneEffect(UIItem* parent, float x, float y);
// Sets the value as every gauge does: with a duration from where it shows
// now, linearly; with 0 at once.
void setGaugeValue(LerpedValue<float>& value, float to, float duration);

class UIItem_barGuage : public UIItem {
public:
    UIItem_barGuage();
    ~UIItem_barGuage() override;

    void setup(HudTexture* texture, float u, float v, float w, float h, float leftInset, float rightInset,
               bool withFrame, bool withLag, bool reversed);
    void createWarnImage(HudTexture* texture, float u, float v, float w, float h);
    // Warning, refill, direction and the set-up values cleared; the images stay.
    void reset();
    void setValue(float to, float duration) { setGaugeValue(value, to, duration); }
    // Fades in with a pink flash; with a refill time the strip grows from
    // empty to the value.
    void appear(float refillTime, float flashTime, float fadeTime);
    // Fades out and narrows over the time (at once with 0).
    void disappear(float time);
    // The frame and the strip on another texel row of the set-up texture.
    void setTexelRow(float v);
    bool update(float dt) override;
    void render() override;
    // The additive colour its images take, weighted by its alpha: a flash
    // fading to alpha 0 leaves no tint.
    Vector4 getWorldAddColor() const override;

    UIItem_Sprite2* frameImage = nullptr;
    UIItem_Sprite2* lagImage = nullptr;
    UIItem_Sprite2* fillImage = nullptr;
    UIItem_Sprite2* warnImage = nullptr;
    UIItem* marks[7] = {};
    float fillU = 0.0f;
    float fillV = 0.0f;
    float fillWidth = 0.0f;
    float fillHeight = 0.0f;
    float warnPercent = 0.0f;
    LerpedValue<float> value;
    float maxValue = 0.0f;
    LerpedValue<float> refill;
    bool reverse = false;
    bool showLag = false;
    bool hasFrame = false;
    float setupHeight = 0.0f;
    float setupWidth = 0.0f;
    float setupRightInset = 0.0f;
    float setupLeftInset = 0.0f;

private:
    // The strip's share f of its texels, shown at once.
    void showStrip(UIItem_Sprite2* image, float f) const;
};

class UIItem_hpGuage : public UIItem_barGuage {
public:
    bool update(float dt) override;
    void onAutoHidden() override;

    float hideTimer = 0.0f;
    Chr* owner = nullptr;
    Zizuz::Math::Vector3 lastPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

class UIItem_bombGuage : public UIItem {
public:
    static constexpr float kFull = 279.5f;
    static constexpr float kMax = 280.0f;

    ~UIItem_bombGuage() override;
    void setup(HudTexture* atlas);
    // The charge clamped to 0..280 (279.5 and more is full), the bar easing
    // there; true when it was already full, false when it just filled
    // (sound 14036 and flag 28016 once, on a shown gauge with a duration)
    // or is not full.
    bool setValue(float v, float duration);
    bool isFull() const { return !isUIItemHidden(this) && value >= kFull; }
    // The name of the current character's bomb.
    void setBombName(const char* text);
    bool update(float dt) override;
    void render() override;

    float value = 0.0f;
    float phase = 0.0f;
    HudTexture* texture = nullptr;
    UIItem_Sprite2* iconImage = nullptr;
    UIItem_Sprite2* fullImage = nullptr;
    UIItem_barGuage* bar = nullptr;
    UIItem_Text* nameText = nullptr;
};

class UIItem_assistUse : public UIItem {
public:
    ~UIItem_assistUse() override;
    void setup(HudTexture* atlas);
    void setValue(float v, float duration) {
        if (bar != nullptr) {
            bar->setValue(v, duration);
        }
    }
    // The back picture of the running assist's row.
    void showAssist(std::int32_t assistId);
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite2* backImage = nullptr;
    HudTexture* texture = nullptr;
    UIItem_barGuage* bar = nullptr;
    UIItem_Sprite2* overlayImage = nullptr;
};

class UIItem_assistGuage : public UIItem {
public:
    ~UIItem_assistGuage() override;
    void setup(std::uint32_t index, HudTexture* atlas);
    // The charge clamped to 0..the maximum on both bars; true when it was
    // already full, false when it just filled (sound 6101 on a shown slot
    // with a duration) or is not full.
    bool setValue(float v, float duration);
    // The slot's tile and bar look for the row (none: id 99).
    void setAssist(const MG16Assist* row);
    // setAssist, and both bars' maximum at the row's gauge amount.
    void setAssistAndMax(const MG16Assist* row);
    // Exchanges assist, charge and displayed bar values with the other slot.
    void swapWith(UIItem_assistGuage& other);
    float maxValue() const { return bars[0] != nullptr ? bars[0]->maxValue : 0.0f; }
    bool isReady() const { return !isUIItemHidden(this) && charge >= maxValue(); }
    bool update(float dt) override;
    void render() override;

    HudTexture* texture = nullptr;
    UIItem_Sprite2* tileImage = nullptr;
    UIItem_Sprite2* layerImages[2] = {};
    UIItem_barGuage* bars[2] = {};
    UIItem_Sprite2* iconImage = nullptr;
    const MG16Assist* assistRow = nullptr;
    std::uint32_t slotIndex = 0;
    std::int32_t assistId = 99;
    float charge = 0.0f;
    bool otherActive = false;
    bool selfActive = false;
};

// Draws the field's simple particles where it stands in the HUD's order.
class UIItem_particle : public UIItem {
public:
    void render() override;
};

}  // namespace Mg16
