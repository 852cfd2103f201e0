// Mini-game 13's two inputs and their prompt: the dial whose swinging
// needle a press stops (centre, left, right or a miss on either side), the
// ring that shrinks towards a target ring until a press gives its strength
// band, and the key help shown during each input. Each input runs a
// five-state stack: Off, the running state, Show, FadeOut, Done.
#pragma once

#include <cstdint>

#include "game/minigames/mg13/mg13_state_stack.h"
#include "game/ui/ui_item.h"

class EffectPlayWork;
class KX3EffectData;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace Mg13 {

class DataTable;

// Result bits of a turn.
constexpr std::uint32_t kResultCenter = 0x01;
constexpr std::uint32_t kResultLeft = 0x02;
constexpr std::uint32_t kResultRight = 0x04;
constexpr std::uint32_t kResultMiss = 0x08;
constexpr std::uint32_t kRingTop = 0x10;
constexpr std::uint32_t kRingNear = 0x20;
constexpr std::uint32_t kRingBest = 0x40;
constexpr std::uint32_t kRingLow = 0x80;

enum InputState : std::int32_t { kOff = 0, kRunning = 1, kShow = 2, kFadeOut = 3, kDone = 4, kInputStates = 5 };

// The result effect of a kind 0 to 4 (node 10, 30, 20, 40 or 50) at a world
// point, scale 0.3; nothing for another kind or a node the file lacks.
EffectPlayWork* playResultEffect(KX3EffectData* file, const float position[3], std::int32_t kind);

class Roulette {
public:
    static constexpr float kRadius = 224.0f;
    static constexpr std::uint32_t kFanSteps = 20;

    Roulette();
    Roulette(const Roulette&) = delete;
    Roulette& operator=(const Roulette&) = delete;
    ~Roulette();

    // The needle's angle (radians, -pi/2 to pi/2) at a time of its clock.
    static float needleAngle(float speed, float time);
    // The direction a needle at theta gives (1, 2, 4, 0x0A or 0x0C), zone
    // widths in radians; a deviation equal to half a zone is outside it.
    static std::uint32_t classify(float theta, float centerAngle, float sideAngle);

    void build(Zizuz::PRendering::PTexture2D* texture, const DataTable& table);
    void startDial(bool partner);
    void updateDial(float dt);
    void drawDial();
    void release();
    bool finished() const { return stack.ran() == kDone && stack.top == stack.current; }
    // The plane the dial's pixels stand on (column-major, pixel units in);
    // nullptr for the scene's spot beside the target (moved by the stage
    // shift), turned to the side whose turn it is.
    void standAt(const float* matrix);

    StateStack<Roulette> stack;
    UIItem_Sprite* faceA = nullptr;
    UIItem_Sprite* faceB = nullptr;
    UIItem_Sprite* needle = nullptr;
    UIItem_Sprite* needleOverlay = nullptr;
    UIItem_Sprite* fans[3] = {};
    KX3EffectData* effect = nullptr;
    EffectPlayWork* effectPlay = nullptr;
    float wholeAngle = 3.1415927f;
    float sideAngle = 0.0f;
    float centerAngle = 0.0f;
    float needleSpeed = 0.0f;
    float time = 0.0f;
    std::uint32_t result = 0;
    std::uint8_t active = 0;
    std::uint8_t partnerSide = 0;
    float plane[16] = {};
    bool planeGiven = false;
    // How far the game's stage stands from its usual spot (world units).
    float stageShift[3] = {};

    static void stateOff(Roulette& dial, StateStack<Roulette>& stack, float dt);
    static void stateSpin(Roulette& dial, StateStack<Roulette>& stack, float dt);
    static void stateShow(Roulette& dial, StateStack<Roulette>& stack, float dt);
    static void stateFadeOut(Roulette& dial, StateStack<Roulette>& stack, float dt);
    static void stateDone(Roulette& dial, StateStack<Roulette>& stack, float dt);

private:
    void placeSprites();
};

class PowerRing {
public:
    PowerRing();
    PowerRing(const PowerRing&) = delete;
    PowerRing& operator=(const PowerRing&) = delete;
    ~PowerRing();

    // The ring's scale at a progress, and the band of a scale.
    float scaleAt(float at) const;
    std::uint32_t classify(float scale) const;
    // The moving ring's alpha while it runs.
    static float runAlpha(float at);

    void build(Zizuz::PRendering::PTexture2D* texture, const DataTable& table);
    void startRing();
    void updateRing(float dt);
    void draw();
    void release();
    bool finished() const { return stack.ran() == kDone && stack.top == stack.current; }

    StateStack<PowerRing> stack;
    UIItem* container = nullptr;
    UIItem_Sprite* targetRing = nullptr;
    UIItem_Sprite* movingRing = nullptr;
    UIItem_Sprite* flash = nullptr;
    KX3EffectData* effect = nullptr;
    EffectPlayWork* effectPlay = nullptr;
    float limitA = 0.0f;
    float limitB = 0.0f;
    float limitC = 0.0f;
    float limitD = 0.0f;
    float speed = 0.0f;
    float power = 1.0f;
    float scaleEnd = 0.0f;
    float scaleStart = 0.0f;
    float progress = 0.0f;
    std::uint32_t result = 0;
    std::uint8_t active = 0;
    float stageShift[3] = {};

    static void stateOff(PowerRing& ring, StateStack<PowerRing>& stack, float dt);
    static void stateRun(PowerRing& ring, StateStack<PowerRing>& stack, float dt);
    static void stateShow(PowerRing& ring, StateStack<PowerRing>& stack, float dt);
    static void stateFadeOut(PowerRing& ring, StateStack<PowerRing>& stack, float dt);
    static void stateDone(PowerRing& ring, StateStack<PowerRing>& stack, float dt);
};

// The prompt of the running input: a label on a plate, texts 1431 and 1432.
class KeyHelp : public UIItem {
public:
    ~KeyHelp() override;
    void build();
    // Prompt 0 (the dial) or 1 (the ring).
    void showPrompt(std::uint32_t prompt);
    void hidePrompt() { visible = 0; }
    bool update(float dt) override;
    void renderHelp();
    void release();

    UIItem_Text* labels[2] = {};
    UIItem_Line* plates[2] = {};
    std::uint32_t index = 0;
    std::uint8_t visible = 0;
};

}  // namespace Mg13
