// The coaster ride's targets through their states: waiting for their
// appear time, shootable with a marker of the hits they still need, hit,
// fallen, and leaving unhit; their paths and the big targets' orbit.
#include "game/minigames/coaster/mg11_targets.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/minigames/coaster/mg11_score.h"
#include "game/minigames/coaster/mg11_shot.h"
#include "game/minigames/coaster/mg11_target_motion.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kToRadians = 0.017453292f;
// Measured along the view ray from its near point, so a marker's depth does not depend on how far
// away its target is.
constexpr float kMarkerDistance = 20.0f;
// About 13.3 units: moveTarget puts the point that targets turn to this far behind the camera's
// eye.
constexpr float kViewerDistance = 20.0f * 2.0f / 3.0f;
constexpr float kEffectScale = 2.0f;
constexpr float kBigDestructionScale = 6.0f;
constexpr std::uint16_t kSeBigAppear = 30020;
constexpr std::uint16_t kSeBigAppearAt = 35769;
constexpr std::uint16_t kSeAppear = 35764;
constexpr std::uint16_t kSeLeave = 35763;
// setLight writes this into the light's range, which the settings texts below start at 0.
constexpr float kShownLight = 4.0f;
constexpr const char* kTargetLight =
    "<inf><attach_light node=\"head_point\" range=\"0\" color=\"1,1,1\" flag=\"0xFFF3\"/></inf>";
constexpr const char* kGargoyleLight =
    "<inf><attach_light node=\"head_point\" range=\"0\" color=\"0.5,0.5,0.5\" flag=\"0xFFF3\"/></inf>";

// Falls back to the character's own position when the named node or its world matrix is missing,
// so callers need no check of their own.
Vector3 nodeWorldPosition(const CharWork& character, const char* name) {
    const Zizuz::PScene::PNode* node = character.findNodeByPath(name);
    const Zizuz::PWorldMatrix* world = node != nullptr ? node->getLocalToWorldMatrix() : nullptr;
    return world != nullptr ? world->getMatrix().getTranslation() : character.getPosition();
}

Vector3 rowVector(const float v[3]) { return Vector3(v[0], v[1], v[2]); }

Vector3 degreesToRadians(const float v[3]) { return Vector3(v[0], v[1], v[2]) * kToRadians; }

// The camera's unit vector from its look-at target to its eye.
Vector3 viewBack(const KX3CameraMngr& camera) {
    const Vector3 d = camera.getLiveEye() - camera.getLiveTarget();
    const float n = Zizuz::Math::length(d);
    // With eye and target at one point there is no direction to normalize; +z stands in and avoids
    // a division by zero.
    return n > 0.0f ? d / n : Vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace

namespace Mg11Effect {

// The position in the table is the Mg11Effect index, so the two must be kept in the same order. An
// index outside 0 to Count - 1 gives null.
const char* fileName(std::int32_t index) {
    static const char* const kFiles[Count] = {
        "minigame/mini11_00.eff",  "minigame/mini11_01.eff", "minigame/mini11_01a.eff", "minigame/mini11_01b.eff",
        "minigame/mini11_01c.eff", "minigame/mini11_02.eff", "minigame/mini11_03.eff",  "minigame/mini11_04.eff",
        "minigame/mini11_05.eff",  "minigame/mini11_06.eff", "minigame/mini11_07.eff",  "minigame/mini11_08.eff",
        "minigame/mini11_09.eff"};
    return index >= 0 && index < Count ? kFiles[index] : nullptr;
}

// The reverse of fileName, by exact comparison of the whole path; null or an unlisted file gives
// -1.
std::int32_t indexOf(const char* file) {
    for (std::int32_t n = 0; file != nullptr && n < Count; ++n) {
        if (std::strcmp(fileName(n), file) == 0) {
            return n;
        }
    }
    return -1;
}

}  // namespace Mg11Effect

// One orbit state serves all big targets: placeMarker advances the phase, radius and speed held
// here, while the resulting offset is kept in each target.
Mg11Orbit& Mg11Orbit::shared() {
    static Mg11Orbit orbit;
    return orbit;
}

// The slot is emptied and the work's pointer back to it is cut before the stop, so a work that is
// still ending holds no address inside a target. release depends on this, as it deletes the target
// right afterwards. A work tied to a different slot keeps that tie, and an empty slot is left
// alone.
void mg11StopEffect(EffectPlayWork*& slot, bool immediate) {
    EffectPlayWork* work = slot;
    if (work == nullptr) {
        return;
    }
    slot = nullptr;
    if (work->handleSlot == &slot) {
        work->handleSlot = nullptr;
    }
    work->stop(immediate);
}

// The list owns the new target until release deletes it. Only the row's address is kept, so the
// data table must outlive the list's targets. A target without a character is still added, which
// keeps list indices in step with the calls, but update and shoot pass over it. Null means that
// the list could not grow.
Mg11Target* Mg11TargetList::add(const MG11MonsData& row, CharWork* character) {
    auto* target = new Mg11Target();
    target->row = &row;
    target->character = character;
    target->big = row.charaId == kBigId;
    target->gargoyle = row.charaId == kGargoyleId;
    target->hitPoints = row.hitPoints;
    if (character == nullptr) {
        frameworkLog(1, "Mg11TargetList: the target \"%s\" has no character; it never comes into play\n",
                     row.modelName != nullptr ? row.modelName : "");
    } else if (FDaeController* model = character->getModel(); model != nullptr) {
        target->headPoint = model->findNode("head_point");
        // A model without its own head_point gets one, since the light attaches to it by name and
        // moveTarget shifts it each frame.
        if (target->headPoint == nullptr) {
            target->headPoint = model->addNode("", "head_point");
        }
        if (target->headPoint != nullptr) {
            // The light rides the node; dark until the target shows.
            const char* const light = target->gargoyle ? kGargoyleLight : kTargetLight;
            // Comparing the count before and after tells whether the text really produced a light;
            // setLight does nothing for a target without one.
            const std::uint32_t before = character->getAttachedLightCount();
            character->readInfSettingsText(light, static_cast<std::uint32_t>(std::strlen(light)), "", nullptr);
            target->hasLight = character->getAttachedLightCount() > before;
        }
    }
    if (targets.pushBack(target) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete target;
        return nullptr;
    }
    return target;
}

// Only hands the target over to update. The state is left as it is, so after a reset it runs from
// New through Waiting and shows once the ride time has passed appearTime. An index outside the
// list changes nothing and gives false.
bool Mg11TargetList::activate(std::int32_t index, float appearTime, float leaveTime) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= targets.count()) {
        return false;
    }
    Mg11Target& target = *targets[static_cast<std::uint32_t>(index)];
    target.active = true;
    target.appearTime = appearTime;
    target.leaveTime = leaveTime;
    target.hitPoints = target.row->hitPoints;
    return true;
}

// Returns null with the slot untouched when the effect file or the manager is missing, so an
// effect already running there stays under control. Otherwise the old work is detached before the
// slot is handed to the new one.
EffectPlayWork* Mg11TargetList::playAt(EffectPlayWork** handle, std::int32_t file, const Vector3& at, float scale) {
    KX3EffectData* effect = owner->effectFile(file);
    KX3App* app = getApp();
    KX3EffectMgr* manager = app != nullptr ? &app->getEffectMgr() : nullptr;
    if (effect == nullptr || manager == nullptr) {
        return nullptr;
    }
    // A work still in the slot plays on to its end without writing into it.
    if (EffectPlayWork* previous = *handle; previous != nullptr && previous->handleSlot == handle) {
        previous->handleSlot = nullptr;
    }
    *handle = nullptr;
    const Vector3 scales(scale, scale, scale);
    return manager->playEffect(handle, nullptr, &at, nullptr, &scales, effect, 0, nullptr, nullptr, nullptr, 0, 0,
                               0.0f);
}

// The factor becomes the light's range, 0 for dark. The cast is needed because the accessor only
// gives a pointer to const.
void Mg11TargetList::setLight(Mg11Target& target, float factor) {
    // The target's light is the first of its character's node lights.
    if (target.hasLight && target.character != nullptr) {
        if (const ObjectBase::AttachedLight* light = target.character->getAttachedLight(0); light != nullptr) {
            const_cast<ObjectBase::AttachedLight*>(light)->m_range = factor;
        }
    }
}

// Needs a character: update skips targets without one before stepState runs, and reset checks
// before it calls.
void Mg11TargetList::fade(Mg11Target& target, float alpha, float seconds) {
    target.character->setColor(Vector4(1.0f, 1.0f, 1.0f, alpha), seconds, seconds > 0.0f ? 3 : 0);
}

// The callers treat the gargoyle differently: update takes its head as the place for hit effects,
// while placeMarker takes its centre for the marker.
Vector3 Mg11TargetList::aimPoint(const Mg11Target& target, bool head) const {
    return nodeWorldPosition(*target.character, head ? "NODE_HEAD" : "NODE_CENTER");
}

// Marker nodes are named after the number of hits left. Going from 5 to 4 clears the dummy flag of
// node "4" and sets it on node "5". Nodes above "9" are not looked up for hiding, so with 9 hits
// left only node "9" is touched.
void Mg11TargetList::showMarkerNodes(Mg11Target& target) {
    if (target.marker == nullptr) {
        return;
    }
    // Eight characters hold any 16-bit value: "-32768" and its terminator take seven.
    char name[8];
    (void)std::snprintf(name, sizeof name, "%d", static_cast<int>(target.hitPoints));
    if (EffectNodeWork* node = target.marker->findNode(name); node != nullptr) {
        node->state &= ~EffectNodeWork::kDummy;
    }
    if (target.hitPoints + 1 < 10) {
        (void)std::snprintf(name, sizeof name, "%d", static_cast<int>(target.hitPoints + 1));
        if (EffectNodeWork* node = target.marker->findNode(name); node != nullptr) {
            node->state |= EffectNodeWork::kDummy;
        }
    }
}

// Starts the effect at markerPosition, so placeMarker has to run first.
void Mg11TargetList::startMarker(Mg11Target& target) {
    std::int32_t file = Mg11Effect::BigMarker;
    if (!target.big && !target.gargoyle) {
        // Ordinary targets need one to three hits.
        const std::int16_t hits = target.hitPoints < 1 ? 1 : (target.hitPoints > 3 ? 3 : target.hitPoints);
        // Two hits left give Marker1 + 1, so the indices of the three ordinary markers must stay
        // consecutive.
        file = Mg11Effect::Marker1 + hits - 1;
    }
    (void)playAt(&target.marker, file, target.markerPosition.getXYZ(), kEffectScale);
    showMarkerNodes(target);
}

// Stopping the marker empties its slot, which takes the target out of shoot's candidates and keeps
// stepState from calling this again. The current chain is broken, but bestChain keeps its value.
void Mg11TargetList::leave(Mg11Target& target) {
    mg11StopEffect(target.marker, false);
    fade(target, 0.0f, 0.2f);
    setLight(target, 0.0f);
    owner->score().currentChain = 0;
    owner->playSeAt(kSeLeave, 0.0f, target.character);
}

// Handles one state a call. New, Waiting and Targetable follow each other here; Hit, Destroyed and
// GargoyleDestroyed are set by shoot and acted on at the next update. aim is where the spark and
// destruction effects play.
void Mg11TargetList::stepState(Mg11Target& target, const Vector3& aim) {
    const float t = owner->rideTime();
    switch (target.state) {
        case Mg11Target::New:
            target.state = Mg11Target::Waiting;
            break;
        case Mg11Target::Waiting:
            if (t <= target.appearTime) {
                break;
            }
            // While a script is busy the target still fades in below but gets no marker and stays
            // in Waiting, so it cannot be shot yet. The shown flag keeps the fade and sounds from
            // repeating until the script is done.
            if (!owner->scriptBusy()) {
                placeMarker(target, 0.0f);
                startMarker(target);
                target.state = Mg11Target::Targetable;
            }
            if (!target.shown) {
                fade(target, 1.0f, 0.3f);
                if (target.big || target.gargoyle) {
                    owner->playSe(kSeBigAppear);
                    owner->playSeAt(kSeBigAppearAt, 0.0f, target.character);
                } else {
                    owner->playSeAt(kSeAppear, 0.0f, target.character);
                }
                setLight(target, kShownLight);
                target.shown = true;
            }
            break;
        case Mg11Target::Targetable:
            if (target.leaveTime != -1.0f && t > target.leaveTime && target.marker != nullptr) {
                leave(target);
            }
            break;
        case Mg11Target::Hit:
            if (target.hitEffect != nullptr && target.hitEffect->isPlaying(false)) {
                mg11StopEffect(target.hitEffect, false);
            }
            (void)playAt(&target.hitEffect, Mg11Effect::Spark, aim, kEffectScale);
            target.state = Mg11Target::Targetable;
            if (target.marker != nullptr) {
                // Ordinary targets have one effect file per number of hits left, so the marker is
                // replaced: 3 hits down to 2 swaps Marker1 + 2 for Marker1 + 1. Big targets and
                // the gargoyle keep their effect and only switch its number nodes.
                if (!target.big && !target.gargoyle) {
                    mg11StopEffect(target.marker, false);
                    placeMarker(target, 0.0f);
                    startMarker(target);
                } else {
                    showMarkerNodes(target);
                }
            }
            break;
        case Mg11Target::Destroyed:
            // The state lasts until reset, so this flag lets the effects start once, and the
            // emptied marker slot below does the same for the fade.
            if (!target.destructionShown) {
                target.destructionShown = true;
                (void)playAt(&target.hitEffect, Mg11Effect::Spark, aim, kEffectScale);
                if (target.big) {
                    (void)playAt(&target.destructionEffect, Mg11Effect::BigDestruction, aim, kBigDestructionScale);
                } else {
                    (void)playAt(&target.destructionEffect, Mg11Effect::Destruction, aim, kEffectScale);
                }
            }
            if (target.marker != nullptr) {
                mg11StopEffect(target.marker, false);
                fade(target, 0.0f, target.big ? 2.0f : 0.2f);
                setLight(target, 0.0f);
            }
            break;
        case Mg11Target::GargoyleDestroyed:
            // The state is not changed here, so the owner gets this call on each update until the
            // target is reset or deactivated.
            owner->endRideEarly();
            break;
        default:
            break;
    }
}

// The order counts: stepState may start or stop the marker, moveTarget then moves the character,
// and only after that is the marker placed, so it follows the new position. Inactive targets are
// neither moved nor timed.
void Mg11TargetList::update(float dt) {
    for (Mg11Target* target : targets) {
        if (target == nullptr || !target->active || target->character == nullptr) {
            continue;
        }
        const Vector3 aim = aimPoint(*target, target->big || target->gargoyle);
        stepState(*target, aim);
        moveTarget(*target, dt);
        if (target->marker != nullptr) {
            placeMarker(*target, dt);
            target->marker->setPosition(target->markerPosition.getXYZ());
        }
    }
}

// Sets markerPosition and screenPoint from the target's aim point, which for a big target is
// lowered and shifted by the orbit. The marker lies on the camera's ray through that point, so it
// covers the target on screen. shoot measures against screenPoint, so for a big target the player
// has to hit the circling marker, not the body.
void Mg11TargetList::placeMarker(Mg11Target& target, float dt) {
    Vector3 p = aimPoint(target, target.big);
    if (target.big) {
        Mg11Orbit& orbit = Mg11Orbit::shared();
        p.setY(p.getY() - 2.0f);
        if (!target.orbitStarted) {
            // Only x and y are rewritten below, so the z of 0 set here keeps the circle in the
            // world's x-y plane.
            target.orbitOffset = Vector3(4.0f, 0.0f, 0.0f);
            target.orbitStarted = true;
            orbit.radiusTarget = 3.0f;
            orbit.speedTarget = 5.0f;
        }
        float k = 1.0f;
        if (owner->fireMode() == 0) {
            // The exact comparison works because the wrap below stores exactly 0. Each new
            // half-second round starts from the last round's targets and draws new ones: a random
            // number of 7 gives a radius of 7 % 3 + 1 = 2, and likewise a speed of 7 % 5 + 2 = 4.
            if (orbit.phase == 0.0f) {
                orbit.radius = orbit.radiusTarget;
                orbit.speed = orbit.speedTarget;
                orbit.radiusTarget = static_cast<float>(owner->randomNumber() % 3 + 1);
                orbit.speedTarget = static_cast<float>(owner->randomNumber() % 5 + 2);
            }
            orbit.phase += dt;
            k = DrawMath::lerpCosine(2.0f * orbit.phase, 0.0f, 1.0f);
            // k has been taken already, so the frame that ends a round still blends with its own
            // phase.
            if (orbit.phase >= 0.5f) {
                orbit.phase = 0.0f;
            }
        } else {
            // With k left at 1 the blend gives these fixed values at once.
            orbit.radiusTarget = 3.0f;
            orbit.speedTarget = 5.0f;
        }
        const float radius = orbit.radius + (orbit.radiusTarget - orbit.radius) * k;
        const float angle = (orbit.speed + (orbit.speedTarget - orbit.speed) * k) * dt +
                            (owner->rideTime() - target.appearTime);
        target.orbitOffset.setX(std::cos(angle) * radius);
        target.orbitOffset.setY(std::sin(angle) * radius);
        p += target.orbitOffset;
    }
    const KX3CameraMngr* camera = owner->camera();
    // Without a camera the marker position and screen point keep their last values.
    if (camera == nullptr) {
        return;
    }
    Vector3 ndc(0.0f, 0.0f, 0.0f);
    (void)projectPoint(ndc, p, camera->m_viewProjectionMatrix, false);
    Vector3 nearPoint(0.0f, 0.0f, 0.0f);
    Vector3 farPoint(0.0f, 0.0f, 0.0f);
    // Projecting the point and unprojecting the result gives the two ends of the ray through it;
    // the marker is set along that ray, or at the near point if the ray has no length.
    camera->unproject(ndc.getX(), ndc.getY(), nearPoint, farPoint);
    const Vector3 ray = farPoint - nearPoint;
    const float rayLength = Zizuz::Math::length(ray);
    const Vector3 marker = rayLength > 0.0f ? nearPoint + ray * (kMarkerDistance / rayLength) : nearPoint;
    target.markerPosition = Vector4(marker, 1.0f);
    const float point[3] = {p.getX(), p.getY(), p.getZ()};
    // Starts from the last screen point, so a coordinate that the call leaves unwritten keeps its
    // old value.
    float screen[3] = {target.screenPoint[0], target.screenPoint[1], 0.0f};
    (void)worldToScreen(screen, point, reinterpret_cast<const float*>(&camera->m_viewProjectionMatrix), false);
    target.screenPoint[0] = screen[0];
    target.screenPoint[1] = screen[1];
}

// A standing target turns to the viewer; a moving one faces along its path and adds this frame's
// step to its current position. As the steps build on each other, the character must begin at
// startPos, where reset puts it.
void Mg11TargetList::moveTarget(Mg11Target& target, float dt) {
    CharWork& character = *target.character;
    const MG11MonsData& row = *target.row;
    const Vector3 start = rowVector(row.startPos);
    const Vector3 end = rowVector(row.targetPos);
    const Vector3 x = character.getPosition();
    // Without a camera the viewer is the character itself; the distance is then 0 and yawToViewer
    // returns the present yaw.
    Vector3 viewer = x;
    if (const KX3CameraMngr* camera = owner->camera(); camera != nullptr) {
        viewer = camera->getLiveEye() + viewBack(*camera) * kViewerDistance;
    }
    const auto yawToViewer = [&] {
        const Vector3 to = viewer - x;
        const float n = Zizuz::Math::length(to);
        return n > 0.0f ? Mg11TargetMotion::yawTowards(to / n) : character.getRotation().getY();
    };
    Vector3 angles = character.getRotation();
    // Standing targets are split off first because a path of no length cannot be normalized.
    if (Zizuz::Math::length(end - start) == 0.0f) {
        angles.setY(yawToViewer());
        character.setRotation(angles);
    } else {
        const Vector3 u = Zizuz::Math::normalize(end - start);
        angles.setY(Mg11TargetMotion::yawTowards(u));
        character.setRotation(angles);
        const float t1 = owner->rideTime() - target.appearTime;
        const Vector3 step = Mg11TargetMotion::pathStep(start, end, row.speed, row.motionKind, t1, dt);
        // The limit is a squared distance, so the gargoyle halts about 0.32 units from its end
        // point. Other targets carry on past theirs.
        if (!target.gargoyle || Zizuz::Math::lengthSqr(end - x) > Mg11TargetMotion::kGargoyleStop) {
            character.setPosition(x + step);
        }
    }
    // Keeps the head point one unit from the character's origin on the viewer's side, and the
    // attached light with it. The node lives in the character's space, so the character's yaw is
    // subtracted: facing 90 degrees with the viewer at 120 turns it by 30. The rotation above must
    // therefore be set first.
    if (target.headPoint != nullptr) {
        FMath::Vector3 local(0.0f, 0.0f, 1.0f);
        (void)rotateAroundY(local, yawToViewer() - character.getRotation().getY());
        Zizuz::PMatrix4 matrix = target.headPoint->getLocalMatrix();
        Zizuz::Math::Matrix4 m = matrix.toMatrix4();
        // Only the translation is replaced; the node keeps its own rotation and scale.
        m.setTranslation(local);
        target.headPoint->setLocalMatrix(Zizuz::PMatrix4(m));
    }
}

// A target whose marker is gone can neither be shot nor leave; its state, its fade and the chain
// stay as they are.
void Mg11TargetList::stopMarkers() {
    for (Mg11Target* target : targets) {
        if (target != nullptr) {
            mg11StopEffect(target->marker, false);
            setLight(*target, 0.0f);
        }
    }
}

// Puts the targets back to before the ride without removing them, so indices and characters stay
// valid. Effects are stopped at once rather than left to end. Each target then waits for activate,
// which also supplies new appear and leave times.
void Mg11TargetList::reset() {
    for (Mg11Target* target : targets) {
        if (target == nullptr) {
            continue;
        }
        target->active = false;
        mg11StopEffect(target->marker, true);
        mg11StopEffect(target->destructionEffect, true);
        mg11StopEffect(target->hitEffect, true);
        target->markerPosition = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        target->state = Mg11Target::New;
        target->hitPoints = target->row->hitPoints;
        target->orbitStarted = false;
        target->shown = false;
        target->destructionShown = false;
        if (target->character != nullptr) {
            target->character->setPosition(rowVector(target->row->startPos));
            target->character->setRotation(degreesToRadians(target->row->rotation));
            fade(*target, 0.0f, 0.0f);
            setLight(*target, 0.0f);
        }
    }
}

// Copies the pointers, not the targets. If the copy cannot grow it ends early, and the indices it
// does hold still match the list.
void Mg11TargetList::snapshot(Zizuz::PArray<Mg11Target*>& copy) const {
    copy.reset();
    for (Mg11Target* target : targets) {
        if (copy.pushBack(target) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
}

// Resolves one shot at a screen point against the places that the last placeMarker stored. It
// changes hit points, state and chain at once, while effects and fades follow in stepState. The
// result is the index of the target hit, or -1.
std::int32_t Mg11TargetList::shoot(float x, float y) {
    Zizuz::PArray<Mg11Target*> shot;
    snapshot(shot);
    Zizuz::PArray<Mg11Shot::Candidate> candidates;
    for (const Mg11Target* target : shot) {
        Mg11Shot::Candidate c;
        // The marker decides: a target that is waiting, has left or has been cleared away has
        // none. Null entries still get a candidate, so that the index from pickTarget fits the
        // snapshot.
        c.shootable = target != nullptr && target->active && target->marker != nullptr && target->character != nullptr;
        if (target != nullptr) {
            c.x = target->screenPoint[0];
            c.y = target->screenPoint[1];
        }
        if (candidates.pushBack(c) != Zizuz::ZE_RESULT_NO_ERROR) {
            return -1;
        }
    }
    const std::int32_t hit =
        Mg11Shot::pickTarget(std::span<const Mg11Shot::Candidate>(candidates.begin(), candidates.count()), x, y);
    // A miss leaves the chain alone; only a target that leaves unhit breaks it.
    if (hit < 0) {
        return -1;
    }
    Mg11Target& target = *shot[static_cast<std::uint32_t>(hit)];
    Mg11Score& score = owner->score();
    std::int16_t points = 0;
    --target.hitPoints;
    // With 3 hit points left a shot leaves 2 and sets Hit without points; with 1 left it reaches 0
    // and earns the row's points.
    if (target.hitPoints <= 0) {
        target.hitPoints = 0;
        if (target.gargoyle && !target.big) {
            target.state = Mg11Target::GargoyleDestroyed;
            (void)target.character->play_ani(0, "AniEvDamageMg11", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        } else {
            target.state = Mg11Target::Destroyed;
        }
        points = target.row->points;
    } else {
        target.state = Mg11Target::Hit;
    }
    // Stops at 65535, where one more would wrap the 16-bit chain to 0.
    if (score.currentChain < 0xFFFF) {
        ++score.currentChain;
    }
    if (score.currentChain > score.bestChain) {
        score.bestChain = score.currentChain;
    }
    score.pendingPoints = points;
    return hit;
}

// The effects are stopped before the delete because their slots lie inside the target. They may
// still play out, detached. Entries are set to null as they go, and emptying the array makes a
// second call harmless.
void Mg11TargetList::release() {
    for (Mg11Target*& target : targets) {
        if (target != nullptr) {
            mg11StopEffect(target->marker, false);
            mg11StopEffect(target->destructionEffect, false);
            mg11StopEffect(target->hitEffect, false);
            delete target;
            target = nullptr;
        }
    }
    targets.reset();
}
