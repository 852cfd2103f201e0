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
    Movement movements[3];
};
