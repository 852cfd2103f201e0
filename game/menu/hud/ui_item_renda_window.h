// The swimming timing game of the field: rings shrink alternately onto a
// left and a right button, the player presses the matching button as a
// ring closes, and good timing raises a power level (0 to 10) shown in a
// gauge at the right. The window the field and the scripts hold keeps the
// running switch, the level and the result mark; its screen is the field
// UI script's item 3.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/camp/renda_window.h"
#include "game/ui/ui_item.h"

class KX3EffectData;
class UIItem_Sprite;
class UIScript;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

// One ring with its judgement label.
class UIItem_Renda_RingMgr : public UIItem {
public:
    enum State : std::uint16_t { kIdle = 0, kClosing = 1, kJudged = 2, kLabelRising = 3, kLabelFading = 4 };
    enum Judgement : std::uint16_t { kPerfect = 0, kGood = 1, kMiss = 2 };

    UIItem_Renda_RingMgr() = default;
    ~UIItem_Renda_RingMgr() override;
    void build(Zizuz::PRendering::PTexture2D* image);
    // False once an unjudged ring has faded out.
    bool update(float dt) override;
    void render() override;
    float ringScale() const;

    UIItem_Sprite* ring = nullptr;
    UIItem_Sprite* label = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::uint16_t state = kIdle;
    std::uint16_t judgement = kPerfect;
    std::uint8_t isFading = 0;
    std::uint16_t side = 0;
};

class UIItem_RendaScreen;

class UIItem_RendaWindowView : public UIItem_RendaWindow {
public:
    static constexpr std::uint32_t kRingCount = 10;
    static constexpr std::int32_t kScriptItem = 3;
    static constexpr float kLeftX = 749.0f;
    static constexpr float kRightX = 1088.0f;
    static constexpr float kButtonY = 567.0f;
    // Left ring: pad action 3; right ring: 2.
    static constexpr std::uint32_t kLeftAction = 3;
    static constexpr std::uint32_t kRightAction = 2;

    // Built and placed in the script (when there) as item 3.
    explicit UIItem_RendaWindowView(UIScript* script);
    ~UIItem_RendaWindowView() override;
    void update(float dt) override;
    // The seconds between rings at the level.
    static float spawnInterval(float level);
    // The judgement of a press at the ring's scale; -1 ignored (too early).
    static std::int32_t judgePress(float scale);
    void judgeRing(UIItem_Renda_RingMgr* ring, std::int32_t judgement);
    // The rings, their judging and the level (the screen's step).
    void step(float dt);
    void render();
    UIItem* getScreen() const;

    float spawnTimer = 10.0f;
    std::uint16_t nextSide = 0;
    LerpedValue<float> shownLevel;
    UIItem_Renda_RingMgr* rings[kRingCount] = {};
    KX3EffectData* effects[2] = {};
    TextureEntry* texture = nullptr;

private:
    void applyJudgement(UIItem_Renda_RingMgr* ring, std::int32_t judgement);

    UIScript* m_script = nullptr;
    UIItem_RendaScreen* m_screen = nullptr;
};

void installRendaWindow();
