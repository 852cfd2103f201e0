// The towed float of the boat course: the inflatable the boat pulls on a
// 30-unit rope with the player character and the partner riding it. The
// stick swings it out and leans it; held at its roll limit past the
// difficulty's capsize time it turns over, the riders fall into the water
// and it lies still for four seconds before drifting again. Free of
// drawing: its effects, sounds, pad and voices go through its host.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_state_stack.h"

class CharWork;
class EffectPlayWork;
class FieldMap;

namespace Mg12 {

class Boat;

// The effect files of the game, "minigame/mini12_00.eff" to "10.eff".
enum EffectFile : std::int32_t {
    kEffectPickUp = 3,
    kEffectCollected = 4,
    kEffectSplash = 5,
    kEffectDrip = 6,
    kEffectSpray = 7,
    kEffectWakeSlow = 8,
    kEffectWakeFast = 9,
    kEffectBubbles = 10,
    kEffectFileCount = 11,
};

// The lean warning the HUD shows; the float writes it.
struct LeanWarning {
    // 0 none, 1 leaning left, 2 leaning right.
    std::int32_t side = 0;
    // Over-limit time against the capsize time, 0 to 1.
    float gauge = 0.0f;
    Zizuz::Math::Vector3 anchor = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// What the course's objects (the float, the flags) ask of the game: the
// pad, sounds, voices and effects.
class CourseHost {
public:
    virtual ~CourseHost() = default;
    // Stick 0, x to the right.
    virtual void stick(float& x, float& y) = 0;
    // A number in [a, b).
    virtual float randomRange(float a, float b) = 0;
    virtual void vibrate(float left, float right, float seconds) = 0;
    // A sound at a point (null: not placed), owned by a character when given.
    virtual void playSe(std::int32_t id, const Zizuz::Math::Vector3* at, const CharWork* owner) = 0;
    virtual void stopSe(std::int32_t id) = 0;
    // Whether either rider's voice plays.
    virtual bool riderVoicePlaying(const CharWork* rider1, const CharWork* rider2) = 0;
    // Binds a script function to the game's thread; it runs later in the frame.
    virtual void callScript(const char* function) = 0;
    // Effects by file; null when the effect could not start.
    virtual EffectPlayWork* playEffect(std::int32_t file, const Zizuz::Math::Vector3& at, float scale,
                                       float alpha) = 0;
    // An effect attached to an object's node (its origin without the node).
    virtual EffectPlayWork* playEffectOn(std::int32_t file, CharWork* object, const char* node) = 0;
    virtual void placeEffect(EffectPlayWork* work, const Zizuz::Math::Vector3& at, float yaw) = 0;
    virtual void fadeEffect(EffectPlayWork* work, float alpha, float seconds) = 0;
    virtual void stopEffect(EffectPlayWork* work) = 0;
    virtual bool isEffectPlaying(const EffectPlayWork* work) = 0;
    // A score popup of the HUD ("+2").
    virtual void showScorePopup(std::int32_t points) = 0;
};

class Banana : public Zizuz::PMemoryBase {
public:
    enum State : std::int32_t { kDrift, kTow, kCapsize, kSubmerged, kUnused, kStateCount };

    static constexpr std::uint16_t kFloatId = 4200;
    static constexpr std::uint16_t kRopeId = 4204;
    static constexpr std::int32_t kRushSe = 35916;
    static constexpr std::int32_t kSplashSe = 15402;
    static constexpr std::int32_t kWarningSe = 15421;
    static constexpr std::uint8_t kWarningPopup = 16;
    static constexpr float kRopeLength = 30.0f;
    static constexpr float kRollLimit = 0.87266463f;
    static constexpr float kWarningEnd = 0.8552113f;
    static constexpr float kRestoringBand = 0.43633232f;
    static constexpr float kWaterY = -2.58f;
    static constexpr float kStillSeconds = 4.0f;

    explicit Banana(CourseHost* host = nullptr);
    virtual ~Banana() = default;

    // Creates the float and the rope on the field and starts both wakes.
    void createModels(FieldMap& field, CharWork* rider1, CharWork* rider2, Boat* towingBoat);
    // Takes models made elsewhere and prepares them as createModels does.
    void useModels(CharWork* floatModel, CharWork* ropeModel, CharWork* rider1, CharWork* rider2, Boat* towingBoat);
    void update(float dt);
    void seatRiders();
    void unseatRiders();
    // Behind the boat at the rope's length, at rest, riders seated.
    void resetBehindBoat();
    // Copies the chosen difficulty's row.
    void useDifficulty(const DifficultyParam& row) { difficulty = row; }

    // The motion of one frame (public for the game's tests of the model).
    void motionStep(float dt);
    void steer(float dt);
    // Drips emitted for a speed: 0 at 1.5 or less, up to 10 at 10.
    static std::int32_t dripCount(float speed);
    // Alphas of the slow and the fast wake for a speed.
    static void wakeAlphas(float speed, float& slow, float& fast);

    CourseHost* host = nullptr;
    Zizuz::Math::Vector3 momentum = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 impulse = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    StateStack<Banana, kStateCount> states;
    EffectPlayWork* capsizeSplash = nullptr;
    EffectPlayWork* bubbles = nullptr;
    EffectPlayWork* spray = nullptr;
    EffectPlayWork* wakeA = nullptr;
    EffectPlayWork* wakeB = nullptr;
    LeanWarning* warning = nullptr;
    CharWork* model = nullptr;
    CharWork* rider1 = nullptr;
    CharWork* rider2 = nullptr;
    CharWork* rope = nullptr;
    DifficultyParam difficulty;
    Boat* boat = nullptr;
    // Radians, positive to the right.
    float roll = 0.0f;
    float rollVelocity = 0.0f;
    float overLimitTime = 0.0f;
    float counterLeanBonus = 0.0f;
    float dripCooldown = 0.0f;
    float bobPhase = 0.0f;
    float submergedTime = 0.0f;
    bool steeringOn = false;

private:
    static void stateDrift(Banana& b, float dt);
    static void stateTow(Banana& b, float dt);
    static void stateCapsize(Banana& b, float dt);
    static void stateSubmerged(Banana& b, float dt);
    void limitHandling(float dt, const Zizuz::Math::Vector3& next, const Zizuz::Math::Vector3& side);
    void endWarning();
    void emitDrips(float dt);
    void updateRope();
    void closeWarningPopups();
    bool boatMoves() const;
};

}  // namespace Mg12
