// Where a character's chosen action lands, on the ground: the area disc at
// its target point (and for a type-16 action the actor's own footprint), the
// line from the actor towards it, and, once a new action is shown, the
// battlefield's outline with the actor's movement and reach circles. The
// markers grow in over 0.25 s; the outline and the spare breathe; pool
// markers follow their owner's target point or the owner itself each frame.
// The HUD's ground pass draws them from their shape, mode, matrix and colour.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/battle/hud/battle_ground_marker.h"
#include "game/tables/magic_data.h"

class BattleCharWork;
class BattleProc;

namespace Zizuz::PRendering {
class PTexture2D;
}

class BattleMarkerMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kPoolSize = 64;

    explicit BattleMarkerMgr(BattleProc* battle);
    ~BattleMarkerMgr();
    BattleMarkerMgr(const BattleMarkerMgr&) = delete;
    BattleMarkerMgr& operator=(const BattleMarkerMgr&) = delete;

    // The texture, the four special markers and the pool.
    void createMarkers();
    // The markers of the actor's current action (immediate: final sizes and
    // colours at once, no range circles).
    void setAction(BattleCharWork* actor, bool immediate);
    // The actor's pool markers (every one for null); with all also the
    // special markers, and the last action forgotten.
    void clear(const BattleCharWork* actor, bool all);
    // The actor's pool markers but its discs and lines of states 1, 5 and 6,
    // then the special markers.
    void clearTargetLines(const BattleCharWork* actor);
    void resetAll();
    void update(float dt);
    void releaseMeshes();
    // The battle's ground pass: the footprints, the outline and the two
    // circles, then the pool (the spare is never drawn).
    void draw() const;
    // Circles under the large enemies while the outline shows and the
    // current actor's action covers an area around it.
    void drawFootprints() const;
    // Enemies wider than this get a footprint.
    static constexpr float kFootprintRadius = 2.5f;
    // Whether the footprints show now (the outline, an actor whose action
    // covers an area around it), and whether the fighter gets one: an enemy
    // taking part, its model shown, wider than the limit.
    bool showsFootprints() const;
    bool hasFootprint(const BattleCharWork& fighter) const;
    // Pool markers in use (all owners, or the one given).
    std::uint32_t countMarkers(const BattleCharWork* owner = nullptr) const;

    BattleProc* battle = nullptr;
    BattleCharWork* lastActor = nullptr;
    MagicData lastAction;
    BattleGroundMarker* fieldOutline = nullptr;
    BattleGroundMarker* rangeCircle = nullptr;
    BattleGroundMarker* reachCircle = nullptr;
    BattleGroundMarker* spare = nullptr;
    BattleGroundMarker* pool[kPoolSize] = {};
    Zizuz::PRendering::PTexture2D* texture = nullptr;

private:
    BattleGroundMarker* takeFree();
    void releaseSpecials();
    void forget();
    void showDisc(BattleCharWork* actor, const MagicData& action, bool immediate, bool changed);
    void showLine(BattleCharWork* actor, const MagicData& action, bool immediate, bool changed);
    void showRanges(BattleCharWork* actor);
    Zizuz::Math::Vector4 markerColour(const BattleGroundMarker& marker, bool ownFootprint) const;
    void breathe(BattleGroundMarker& marker, float low, float high);
};
