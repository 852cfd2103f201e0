// A live 3-D portrait at the lower left of the battle screen: a supporting
// character (borrowed from the field map or created for the portrait) drawn
// into an off-screen target and shown on a slanted panel between two frame
// pictures. It slides in, dims and brightens, speaks (its speech bubble
// pointing at the panel) and slides out once its voice has ended.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class CharWork;
class EffectPlayWork;
class UIBtlCutIn_3DChar;
class UIItem_Sprite;
class UIScript;

class BattleAssistChar : public UIItem {
public:
    // The states of the slide machine.
    enum State : std::uint16_t {
        kIdle = 0,
        kSlideIn = 1,
        kArriving = 2,
        kAppear = 3,
        kStaying = 4,
        kSlideOut = 5,
        kLeaving = 6,
        kDim = 7,
        kDimmed = 8,
        kBrighten = 9,
        kBright = 10,
        kSpeaking = 11,
    };
    static constexpr std::uint16_t kLayouts = 4;

    explicit BattleAssistChar(const BattleTable* table = nullptr, UIScript* ui = nullptr) : m_table(table), m_ui(ui) {}
    ~BattleAssistChar() override;

    // The character of the id (the field map's own, else one made for the
    // portrait) with the portrait camera's turn, framing offsets and scale.
    void createChar(std::uint16_t charId, float yawDegrees, float offsetA, float offsetB, float modelScale);
    // The panel of the layout (0 to 3, others 0) for the prepared character;
    // nothing without one.
    void show(std::uint16_t panelLayout);
    using UIItem::show;
    // The controller's start of a portrait: the character prepared and its
    // panel built, hidden until it slides in.
    void showCharacter(std::uint16_t charId, float yawDegrees, float offsetA, float offsetB, float modelScale,
                       std::int32_t panelLayout);
    void slideIn();
    void fadeOutRequest();
    void fadeInRequest();
    // Another model rendered from now on (its effect let go); null keeps the
    // one there is.
    void setRenderChar(CharWork* character);
    void setRenderCharOf(const BattleCharWork* character);
    bool isShowingChar(std::uint16_t charId) const;
    // The view, the character (released when it was made here), the panel
    // and the effect let go.
    void release();
    void releaseSprites();
    // The battle's end: released, its state cleared and hidden.
    void releaseDisplay();
    bool hasCutIn() const { return strip != nullptr; }

    void colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) override;
    bool update(float dt) override;
    void render3D() override;
    void render() override;
    // The field map's portrait pass calls it back while the portrait draws.
    static void drawEffect(void* assist);

    CharWork* fieldChar = nullptr;
    float yaw = 0.0f;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    CharWork* renderChar = nullptr;
    UIBtlCutIn_3DChar* strip = nullptr;
    UIItem_Sprite* backFrame = nullptr;
    UIItem_Sprite* frontFrame = nullptr;
    std::uint16_t layout = 0;
    std::uint16_t state = 0;
    bool placePopup = false;
    bool ownsFieldChar = false;
    bool speaking = false;
    float timer = 0.0f;
    EffectPlayWork* effect = nullptr;

private:
    void step();
    // The strip at rest?
    bool stripIdle() const;
    void releaseEffect();
    void releaseTarget();
    void anchorPopup();

    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    // The off-screen target the portrait draws into (the application's
    // small bust-shot pool).
    void* m_target = nullptr;
};
