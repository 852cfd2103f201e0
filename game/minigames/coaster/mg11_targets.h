// The coaster ride's targets: one record for each "MG11MonsData" row with
// its field character, the marker that shows the hits it still needs, its
// spark and destruction effects, and the list that brings them into play,
// fades them in, moves them along their paths, keeps their markers over
// them and lets them leave or fall.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "game/minigames/coaster/mg11_data_table.h"

class CharWork;
class EffectPlayWork;
namespace Zizuz::PScene {
class PNode;
}
class KX3CameraMngr;
class KX3EffectData;
class Mg11Score;
class ObjectBase;

// The ride's effect files by their place in its list of thirteen.
namespace Mg11Effect {
enum Index : std::int32_t {
    Crosshair = 0,
    BigMarker = 1,
    Marker1 = 2,
    Marker2 = 3,
    Marker3 = 4,
    Spark = 5,
    Destruction = 6,
    Finish = 7,
    Unused = 8,
    BigDestruction = 9,
    RideStart = 10,
    ShotFlash = 11,
    Countdown = 12,
    Count = 13
};
// "minigame/mini11_00.eff" to "minigame/mini11_09.eff" in the list's order;
// null past it.
const char* fileName(std::int32_t index);
// The index of a file of the list, or -1.
std::int32_t indexOf(const char* file);
}  // namespace Mg11Effect

// What the targets ask of their ride.
class Mg11TargetOwner {
public:
    virtual ~Mg11TargetOwner() = default;
    // Seconds since the ride started; stands still while paused.
    virtual float rideTime() const = 0;
    // 0: a shot a press; 1: shots repeat while held.
    virtual std::int16_t fireMode() const = 0;
    // A script hook runs: no target gets its marker, no shot is processed.
    virtual bool scriptBusy() const = 0;
    // The gargoyle fell: the ride stops early (game state 5).
    virtual void endRideEarly() = 0;
    virtual Mg11Score& score() = 0;
    virtual KX3EffectData* effectFile(std::int32_t index) const = 0;
    // A sound placed at the object, or at the car without one.
    virtual void playSeAt(std::uint16_t id, float fadeIn, ObjectBase* object) = 0;
    virtual void playSe(std::uint16_t id) = 0;
    // The field's camera (eye, look-at target, last view-projection).
    virtual KX3CameraMngr* camera() const = 0;
    // A uniform 32-bit number (the big targets' orbit).
    virtual std::uint32_t randomNumber() = 0;
};

struct Mg11Target {
    enum State : std::int16_t { New = 0, Waiting = 1, Targetable = 2, Hit = 3, Destroyed = 4, GargoyleDestroyed = 5 };

    const MG11MonsData* row = nullptr;
    CharWork* character = nullptr;
    EffectPlayWork* marker = nullptr;
    EffectPlayWork* hitEffect = nullptr;
    EffectPlayWork* destructionEffect = nullptr;
    bool active = false;
    float appearTime = 0.0f;
    // -1: never leaves.
    float leaveTime = -1.0f;
    std::int16_t state = New;
    Zizuz::Math::Vector4 markerPosition = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 orbitOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    bool orbitStarted = false;
    float screenPoint[2] = {};
    std::int16_t hitPoints = 0;
    bool big = false;
    bool gargoyle = false;
    bool shown = false;
    // The model's "head_point" node, which the list keeps on the side of the
    // target that faces the viewer; null when it could not be made.
    Zizuz::PScene::PNode* headPoint = nullptr;
    // Its character's first node light rides "head_point" (radius factor
    // 4 while shown, else 0).
    bool hasLight = false;
    // The destruction was shown (its effect may have ended since).
    bool destructionShown = false;
};

// The big targets' orbit: one radius, speed and phase shared by all of
// them, kept from one ride and one game to the next.
struct Mg11Orbit {
    float radius = 0.0f;
    float radiusTarget = 0.0f;
    float speed = 0.0f;
    float speedTarget = 0.0f;
    float phase = 0.0f;
    static Mg11Orbit& shared();
};

class Mg11TargetList {
public:
    static constexpr std::int16_t kBigId = 4172;
    static constexpr std::int16_t kGargoyleId = 4173;
    static constexpr float kHitDistance = 160.0f;

    explicit Mg11TargetList(Mg11TargetOwner* owner) : owner(owner) {}
    ~Mg11TargetList() { release(); }
    Mg11TargetList(const Mg11TargetList&) = delete;
    Mg11TargetList& operator=(const Mg11TargetList&) = delete;

    // A record for the row with its character (null: a model that could not
    // be made; such a target is passed over everywhere) and the model's new
    // "head_point" node.
    Mg11Target* add(const MG11MonsData& row, CharWork* character);
    // The target at the index comes into play with the times and its row's
    // hit points; false for an index the list does not hold.
    bool activate(std::int32_t index, float appearTime, float leaveTime);
    // Every active target, in list order.
    void update(float dt);
    // The target's aim point (the orbit laid over a big target's head),
    // its marker 20 units along the view ray and its screen point.
    void placeMarker(Mg11Target& target, float dt);
    // Moves and turns the target by its row's path and motion kind.
    void moveTarget(Mg11Target& target, float dt);
    void stopMarkers();
    void reset();
    // A copy of the target pointers (the hit test walks the copy).
    void snapshot(Zizuz::PArray<Mg11Target*>& copy) const;
    // The shot at the screen point: the nearest active target with a marker
    // strictly within the hit distance (the earlier on a tie) takes a hit;
    // the score's chain grows and a fallen target's points wait to be
    // added. The index of the target hit, or -1.
    std::int32_t shoot(float x, float y);
    void release();
    std::uint32_t count() const { return targets.count(); }
    Mg11Target* at(std::uint32_t n) const { return n < targets.count() ? targets[n] : nullptr; }

    Mg11TargetOwner* owner;
    Zizuz::PArray<Mg11Target*> targets;

private:
    // The world point the target is aimed at this frame.
    Zizuz::Math::Vector3 aimPoint(const Mg11Target& target, bool head) const;
    void startMarker(Mg11Target& target);
    void showMarkerNodes(Mg11Target& target);
    EffectPlayWork* playAt(EffectPlayWork** handle, std::int32_t file, const Zizuz::Math::Vector3& at, float scale);
    void fade(Mg11Target& target, float alpha, float seconds);
    void setLight(Mg11Target& target, float factor);
    void leave(Mg11Target& target);
    void stepState(Mg11Target& target, const Zizuz::Math::Vector3& aim);
};


// The effect in the slot stopped (at once or let to end) and let go: the
// work no longer writes into the slot.
void mg11StopEffect(EffectPlayWork*& slot, bool immediate);
