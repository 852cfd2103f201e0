// The battle's camera view as the controller drives it: its mode, the look
// targets it frames with their weights, the zoom range, its distance within
// its own limit, and three timed movements (distance, angles, look point)
// whose running time tells whether it still moves. The framing itself, the
// modes' camera paths and the drawing of the 3-D menus come with the battle
// camera.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class BattleCharWork;
class BattleProc;

class BattleView : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kLookCapacity = 16;
    static constexpr float kDefaultLimit = 40.0f;
    // The turn's camera: mode 2 while it moves to the actor, 4 once there.
    static constexpr std::int32_t kTurnStartMode = 2;
    static constexpr std::int32_t kEnemyTurnStartMode = 15;
    static constexpr std::int32_t kTurnStartDone = 4;

    explicit BattleView(BattleProc* battle) : battle(battle) {}

    void setMode(std::int32_t value) { mode = value; }
    void resetLookTargets() { lookCount = 0; }
    // False when the list is full.
    bool addLookTarget(BattleCharWork* character, float weight);
    // The zoom range from the look targets' spread: the nearest and the
    // farthest distance that frame them.
    void computeZoomLimits(float& nearest, float& farthest) const;
    void setZoomRange(float nearest, float farthest) {
        zoomNear = nearest;
        zoomFar = farthest;
    }
    // The distance kept within the view's limit.
    void setDistance(float value) { distance = value < limit ? value : limit; }
    // The camera's look-at point, angles (pitch, yaw, roll in degrees) and
    // distance, each at once (time 0) or over the time along the curve:
    // the field's camera follows them.
    void setLookAt(const Zizuz::Math::Vector3& point, float time, std::int32_t curve);
    void setAngles(float pitch, float yaw, float roll, float time, std::int32_t curve);
    void moveDistance(float value, float time, std::int32_t curve);
    // The look targets' weighted centre (the look-at point without any).
    Zizuz::Math::Vector3 lookCentre() const;
    // A timed movement: elapsed below duration while it runs.
    struct Movement {
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    void startMovement(std::uint32_t n, float duration) {
        if (n < 3) {
            movements[n] = {duration, 0.0f};
        }
    }
    void update(float dt);
    bool isMoving() const;
    void reset();
    void restore() { mode = savedMode; }

    BattleProc* battle = nullptr;
    std::int32_t mode = 0;
    std::int32_t savedMode = 0;
    struct LookTarget {
        BattleCharWork* character = nullptr;
        float weight = 0.0f;
    };
    LookTarget lookTargets[kLookCapacity];
    std::uint32_t lookCount = 0;
    float zoomNear = 0.0f;
    float zoomFar = 0.0f;
    float distance = 10.0f;
    float limit = kDefaultLimit;
    std::uint8_t zoomChoice = 0;
    // The view's state byte, its min-max byte and its turn byte.
    std::uint8_t stateByte = 0;
    std::uint8_t minMaxByte = 0;
    std::uint8_t turnByte = 0;
    Zizuz::Math::Vector3 lookAt = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 angles = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Movement movements[3];
    // The turn camera's side offset (-0.5 left, 0.5 right) and the two
    // bytes that make the next update compute the camera mode again.
    float sideOffset = 0.5f;
    std::uint8_t refreshMode = 0;
    std::uint8_t refreshCamera = 0;
    // Set while a link scene shows its own stage; the value after the zoom
    // range (-999999 none).
    std::uint8_t showingScene = 0;
    float zoomFollow = -999999.0f;
};
