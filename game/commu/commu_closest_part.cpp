// The gaze pick: which part of the character (or which prop) the camera's
// view ray meets, the look marker that fills while the gaze holds, and the
// part's result.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/commu/commu_event_manager.h"
#include "game/commu/commu_support.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using ClosestPart = CommuEventManager::ClosestPart;
using Marker = UIItem_CommuEventLookMarker;
using Zizuz::Math::kRadiansToDegrees;

namespace {

constexpr const char* kMarkerEffect = "minigame/mini_commu_0.eff";
constexpr std::uint32_t kLookAroundFlag = 0x8;
constexpr float kVrRaise = 0.2f;
constexpr float kHitOffset = 0.05f;
// Seconds of the confirm effect after which selection mode accepts the part without waiting for
// the effect to end.
constexpr float kEarlyConfirm = 0.15f;
constexpr float kStartRingScale = 0.0002f;

struct PropBox {
    const char* name;
    float offset[3];
    float half;
    float halfVr;
    float markerOffset;
};
constexpr PropBox kProps[] = {
    {"CoupleDrink", {0.0f, 0.06f, 0.0f}, 0.0425f, 0.085f, kHitOffset},
    {"TapiokaTELLAR", {0.0f, 0.0f, 0.0f}, 0.055f, 0.11f, kHitOffset},
    {"ForeFlower", {0.03f, -0.06f, -0.07f}, 0.06f, 0.12f, kHitOffset},
};
// Stands in for a prop whose name is not in the table; its marker offset of 0 puts the marker
// right on the hit point.
constexpr PropBox kOtherProp = {"", {0.0f, 0.0f, 0.0f}, 0.05f, 0.1f, 0.0f};

// The ray from origin along direction (unit) against the box around centre
// spanning lo to hi: the first point on it, the origin when inside.
bool rayBox(const Vector3& origin, const Vector3& direction, const Vector3& centre, const Vector3& lo,
            const Vector3& hi, Vector3* hit) {
    // The ray is cut against the three pairs of box planes, and enter to leave is the stretch
    // inside all of them so far. Starting at 0 drops boxes behind the origin and makes an origin
    // inside the box the hit itself.
    float enter = 0.0f;
    float leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        const float a = centre[axis] + lo[axis];
        const float b = centre[axis] + hi[axis];
        // Along this axis the ray does not move, and the division below could give infinity or
        // NaN. The origin's position between the two planes decides alone.
        if (std::fabs(d) < 1e-12f) {
            if (o < a || o > b) {
                return false;
            }
            continue;
        }
        float t0 = (a - o) / d;
        float t1 = (b - o) / d;
        // A negative direction meets the far plane first, so the two distances are put in order.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // If one axis is inside from 2 to 3 and another from 4 to 5, enter becomes 4 and leave 3:
        // the ray misses the box.
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (hit != nullptr) {
        *hit = origin + direction * enter;
    }
    return true;
}

// Carries a point from the node's own space into the world. The caller may use out only on true,
// since a result that is not finite is also written there.
bool nodePoint(const Zizuz::PScene::PNode* node, const Vector3& local, Vector3& out) {
    const Zizuz::PWorldMatrix* world = node != nullptr ? node->getLocalToWorldMatrix() : nullptr;
    if (world == nullptr) {
        return false;
    }
    const Matrix4 m = world->m_matrix.toMatrix4();
    out = (m * Point3(local)).getXYZ();
    return std::isfinite(out.getX()) && std::isfinite(out.getY()) && std::isfinite(out.getZ());
}

// In VR the head aims at all times; otherwise the gaze counts only while the camera's look-around
// flag is set.
bool gazeAllowed() {
    if (CommuSupport::isVr()) {
        return true;
    }
    KX3App* application = CommuSupport::app();
    const KX3CameraMngr* camera = application != nullptr ? application->getCameraMngr() : nullptr;
    return camera != nullptr && (camera->getFlags() & kLookAroundFlag) != 0;
}

}  // namespace

// ---- The look marker ----

const CommuStateRecord<Marker, 7>::Handler Marker::kHandlers[7] = {
    &Marker::stateIdle,    &Marker::stateDelay,     &Marker::stateShrinking, &Marker::stateConfirmEffect,
    &Marker::stateConfirmed, &Marker::stateFadingOut, &Marker::stateGone,
};

Marker::UIItem_CommuEventLookMarker() = default;

// The ring and the effect were created under the root, so they go before it, and the loaded effect
// is released once its player is gone.
Marker::~UIItem_CommuEventLookMarker() {
    delete m_effect;
    delete m_ring;
    delete m_root;
    if (m_loaded) {
        if (KX3App* application = CommuSupport::app()) {
            application->getEffectMgr().releaseEffectById(kEffectId);
        }
    }
}

bool Marker::build(Zizuz::PRendering::PTexture2D* image) {
    m_root = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    if (m_root == nullptr) {
        return false;
    }
    // The ring spans 865 units, from -432.5 to 432.5, and 865 pixels of the image, from 72 to 937
    // and from 52 to 917, so one unit is one pixel before scaling.
    m_ring = UIItem_Sprite::create(m_root, -432.5f, -432.5f, 432.5f, 432.5f, 72, 52, 937, 917, 0, 0, image, 1.0f);
    m_effect = UIItem_Effect::create(m_root);
    if (m_ring == nullptr || m_effect == nullptr) {
        return false;
    }
    m_effect->clearFlags(kInheritScale);
    m_effect->scaleTo3D(Vector3(0.08f, 0.08f, 1.0f), 0.0f, 0);
    KX3App* application = CommuSupport::app();
    // A failed load does not fail the build. The result only tells the destructor whether there is
    // an effect to release.
    m_loaded = application != nullptr && application->getEffectMgr().isCreated() &&
               application->getEffectMgr().loadEffectFileWidtId(kEffectId, kMarkerEffect);
    hideNow();
    return true;
}

void Marker::hideNow() {
    if (m_ring != nullptr) {
        m_ring->fadeTo(0.0f, 0.0f, 0);
    }
    if (m_root != nullptr) {
        m_root->fadeTo(0.0f, 0.0f, 0);
    }
}

void Marker::start(float delay, float fillTime, const Vector3& point, float markerOffset, float earlyConfirm) {
    m_point = point;
    m_delay = CommuSupport::finite(delay);
    m_fillTime = CommuSupport::finite(fillTime);
    m_markerOffset = CommuSupport::finite(markerOffset);
    m_earlyConfirm = CommuSupport::finite(earlyConfirm);
    m_delayTimer = 0.0f;
    if (m_ring != nullptr) {
        // The ring is 865 units wide, so this scale makes it about 0.17 world units across when
        // the fill begins.
        m_ring->scaleTo(kStartRingScale, kStartRingScale, 0.0f, 0);
    }
    hideNow();
    (void)update(0.0f);
    m_states.request(kDelay);
}

void Marker::stateDelay(float dt) {
    if (m_states.entering()) {
        m_delayTimer = 0.0f;
    }
    // The test comes before the time is added, so a delay of 0 ends on the first step. With a
    // delay of 0.5 and steps of 0.25, the third step ends it.
    if (m_delayTimer >= m_delay) {
        m_states.request(kShrinking);
    }
    m_delayTimer += dt;
}

// The shrinking ring is itself the gaze timer: it runs down to nothing over m_fillTime, and the
// end of its animation confirms the gaze.
void Marker::stateShrinking(float) {
    if (m_states.entering()) {
        m_root->fadeTo(1.0f, 0.0f, 0);
        m_ring->fadeTo(1.0f, 0.2f, 1);
        m_ring->scaleTo(0.0f, 0.0f, m_fillTime, 1);
        // The animations have only just been started, so their end is first tested on the next
        // step.
        return;
    }
    if (!UIItem::isAnimating(m_ring)) {
        m_states.request(kConfirmEffect);
    }
}

void Marker::stateConfirmEffect(float dt) {
    if (m_states.entering()) {
        m_ring->fadeTo(0.0f, 0.1f, 0);
        // This holds only until place runs later in the same update and moves the effect to the
        // offset position.
        m_effect->moveTo3D(m_point, 0.0f, 0);
        m_effect->playById(kEffectId, -1, nullptr, 0);
        m_confirmTimer = 0.0f;
        return;
    }
    m_confirmTimer += dt;
    // With m_earlyConfirm at 0 the effect has to end by itself. An effect that is not playing
    // confirms on the step after entry, so the marker cannot hang here.
    if (!m_effect->isPlaying() || (m_earlyConfirm > 0.0f && m_confirmTimer >= m_earlyConfirm)) {
        m_states.request(kConfirmed);
    }
}

// ClosestPart waits for kGone before it searches again, so this state has to end in it.
void Marker::stateFadingOut(float) {
    if (m_states.entering()) {
        m_ring->fadeTo(0.0f, 0.1f, 0);
        return;
    }
    if (!m_ring->getColorValue().isRunning()) {
        m_states.request(kGone);
    }
}

// Between the marked point and the eye, facing the eye.
void Marker::place() {
    CommuCamera camera;
    if (!CommuCamera::get(camera)) {
        return;
    }
    const Vector3 toEye = camera.eye - m_point;
    const float d = length(toEye);
    // An eye exactly on the point gives no direction, and dividing by 0 would spread NaN into the
    // matrix; +Z is used instead.
    const Vector3 u = d > 0.0f ? toEye / d : Vector3(0.0f, 0.0f, 1.0f);
    // The marker stays in front of the eye: with an offset of 0.05 and the eye 0.04 away, it sits
    // at 0.02.
    m_placed = m_point + u * (d < m_markerOffset ? d / 2.0f : m_markerOffset);
    // Rounding can push the component just past 1, where asin gives NaN, hence the clamp. An eye
    // straight towards -Z from the point gives pitch 0 and yaw 0.
    const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, u.getY()))) * kRadiansToDegrees;
    const float yaw = std::atan2(-u.getX(), -u.getZ()) * kRadiansToDegrees;
    m_ring->rotateTo3D(Vector3(pitch, yaw, 0.0f), 0.0f, 0);
    m_effect->rotateTo3D(Vector3(pitch, yaw, 0.0f), 0.0f, 0);
    m_effect->moveTo3D(m_placed, 0.0f, 0);
    // The ring's plane faces the eye; its pixels carry the ring's scale.
    Vector3 right = cross(Vector3(0.0f, 1.0f, 0.0f), u);
    // With the eye straight above or below the point, the cross product vanishes, and the X axis
    // serves as right.
    right = length(right) > 1e-6f ? normalize(right) : Vector3(1.0f, 0.0f, 0.0f);
    CommuCamera facing;
    facing.right = right;
    facing.up = cross(u, right);
    facing.back = u;
    CommuSupport::placement(m_matrix, facing, m_placed, m_ring->getScaleValue().current.getX());
    m_ring->worldMatrix = m_matrix;
}

bool Marker::update(float dt) {
    if (m_root == nullptr) {
        return false;
    }
    // The order matters: states start animations, the items then advance them, and place reads the
    // ring's scale of this step. The effect comes last so that it runs at its new position.
    m_states.step(*this, dt);
    (void)UIItem::update(dt);
    (void)m_root->update(dt);
    (void)m_ring->update(dt);
    place();
    (void)m_effect->update(dt);
    return true;
}

void Marker::render() {
    if (m_ring != nullptr) {
        m_ring->render();
    }
    if (m_effect != nullptr) {
        m_effect->render();
    }
}

// ---- The closest part ----

const CommuStateRecord<ClosestPart, 6>::Handler ClosestPart::kHandlers[6] = {
    &ClosestPart::stateSearch,   &ClosestPart::stateLookHead,   &ClosestPart::stateLookBody,
    &ClosestPart::stateLookProp, &ClosestPart::stateWaitMarker, &ClosestPart::stateConfirmed,
};

ClosestPart::ClosestPart() = default;

ClosestPart::~ClosestPart() { delete m_marker; }

bool ClosestPart::build(Zizuz::PRendering::PTexture2D* image) {
    m_marker = new UIItem_CommuEventLookMarker;
    return m_marker != nullptr && m_marker->build(image);
}

// Stores the conditions of one gaze and restarts the search. The prop is not touched here, so one
// set earlier stays in the pick.
void ClosestPart::arm(CharWork* character, float timeLimit, float markerDelay, float fillTime, std::uint8_t parts,
                      bool cancelAllowed) {
    m_timeLimit = CommuSupport::finite(timeLimit);
    m_markerDelay = CommuSupport::finite(markerDelay);
    m_fillTime = CommuSupport::finite(fillTime);
    m_target = character;
    m_elapsed = 0.0f;
    m_parts = parts;
    m_cancelAllowed = cancelAllowed ? 1 : 0;
    reset();
}

// Returns to the first state with no result. The marker is hidden and stepped by no time, so a
// ring from the last gaze does not linger.
void ClosestPart::reset() {
    m_states.clear();
    m_result = kNone;
    m_pick = kPickNothing;
    if (m_marker != nullptr) {
        m_marker->hideNow();
        (void)m_marker->update(0.0f);
    }
    m_done = 0;
}

// Tests the prop, then the head, then the body; the first hit wins, even if a later box is nearer
// to the eye. Called with null pointers, it only tells what is being looked at.
std::int32_t ClosestPart::pick(Vector3* hit, float* markerOffset) const {
    CommuCamera camera;
    if (!gazeAllowed() || !CommuCamera::get(camera)) {
        return kPickNothing;
    }
    const bool vr = CommuSupport::isVr();
    const Vector3 raise(0.0f, vr ? kVrRaise : 0.0f, 0.0f);
    const Vector3 eye = camera.eye;
    const float backLength = length(camera.back);
    // A camera that is not finite looks at nothing (no NaN reaches the marker).
    if (!std::isfinite(backLength) || backLength <= 0.0f || !std::isfinite(eye.getX()) || !std::isfinite(eye.getY()) ||
        !std::isfinite(eye.getZ())) {
        return kPickNothing;
    }
    // The camera's third axis points backwards, so the view is its opposite, scaled to length 1 as
    // rayBox expects.
    const Vector3 view = -(camera.back / backLength);
    Vector3 point(0.0f, 0.0f, 0.0f);
    const auto test = [&](const Vector3& centre, const Vector3& lo, const Vector3& hi) {
        // In VR the boxes are tested 0.2 higher than the parts. The hit is lowered again by the
        // same amount, so the marker lands on the part itself.
        if (!rayBox(eye, view, centre + raise, lo, hi, &point)) {
            return false;
        }
        point -= raise;
        return true;
    };
    const auto answer = [&](std::int32_t part, float offset) {
        if (hit != nullptr) {
            *hit = point;
        }
        if (markerOffset != nullptr) {
            *markerOffset = offset;
        }
        return part;
    };
    if (m_prop != nullptr) {
        const char* name = m_prop->getName();
        const PropBox* box = &kOtherProp;
        for (const PropBox& known : kProps) {
            if (name != nullptr && std::strcmp(name, known.name) == 0) {
                box = &known;
            }
        }
        const ObjectBase::Bounds& bounds = m_prop->getBounds();
        // The box centre is the middle of the bounds in the prop's scale: a minimum of -1 and a
        // size of 2 give 0, the prop's own position, before the table's offset is added.
        const Vector3 centre = m_prop->getPosition() +
                               mulPerElem(bounds.m_min + bounds.m_size * 0.5f, m_prop->getScale()) +
                               Vector3(box->offset[0], box->offset[1], box->offset[2]);
        const float h = vr ? box->halfVr : box->half;
        // A prop that is hit but not among the wanted parts does not block the view; the head and
        // the body are still tested.
        if (test(centre, Vector3(-h, -0.1f, -h), Vector3(h, 0.05f, h)) && (m_parts & kPartProp) != 0) {
            return answer(kPickProp, box->markerOffset);
        }
    }
    if (m_target == nullptr) {
        return kPickNothing;
    }
    Vector3 centre(0.0f, 0.0f, 0.0f);
    if (m_target->getHeadNode() != nullptr &&
        nodePoint(m_target->findNode("NODE_HEAD"), Vector3(0.0f, -0.05f, 0.08f), centre)) {
        const float h = vr ? 0.1f : 0.04f;
        if (test(centre, Vector3(-h, -0.1f, -h), Vector3(h, 0.05f, h)) && (m_parts & kPartHead) != 0) {
            return answer(kPickHead, kHitOffset);
        }
    }
    if (m_target->getCenterNode() != nullptr &&
        nodePoint(m_target->findNode("DLC2"), Vector3(0.0f, -0.03f, 0.15f), centre)) {
        const float h = vr ? 0.14f : 0.12f;
        // This box reaches only upwards from its centre, 0.2 high, unlike the head's, which spans
        // 0.1 below to 0.05 above.
        if (test(centre, Vector3(-h, 0.0f, -h), Vector3(h, 0.2f, h)) && (m_parts & kPartBody) != 0) {
            return answer(kPickBody, kHitOffset);
        }
    }
    return kPickNothing;
}

void ClosestPart::stateSearch(float) {
    m_pick = pick(&m_hit, &m_markerOffset);
    if (m_pick != kPickNothing) {
        // The pick code is used directly as the next state's number, so the pick constants and the
        // look states have to keep matching values.
        m_states.request(m_pick);
    }
}

// Runs for as long as one part is looked at: the first step starts the marker at the hit point,
// and later steps pick again and compare with the held part.
void ClosestPart::lookAt(std::int32_t held) {
    if (m_states.entering()) {
        m_marker->start(m_markerDelay, m_fillTime, m_hit, m_markerOffset,
                        (m_parts & kSelectionMode) != 0 ? kEarlyConfirm : 0.0f);
    } else {
        const std::int32_t now = pick(nullptr, nullptr);
        const std::int32_t marker = m_marker->getState();
        // Looking away, or at another part, cancels the gaze only until the confirm effect starts;
        // from then on the choice stands.
        if (now != held && marker != Marker::kConfirmEffect && marker != Marker::kConfirmed) {
            m_marker->fadeOut();
            m_states.request(kWaitMarker);
        }
    }
    if (m_marker->getState() == Marker::kConfirmed) {
        m_states.request(kConfirmed);
    }
}

void ClosestPart::stateWaitMarker(float) {
    // A new search before the fade has ended could restart the marker while its old ring is still
    // visible.
    if (m_marker->getState() == Marker::kGone) {
        m_states.request(kSearch);
    }
}

void ClosestPart::step(float dt) {
    // The marker goes first, so the states below see its state of this step and a confirmed marker
    // is noticed at once.
    if (m_marker != nullptr) {
        (void)m_marker->update(dt);
    }
    m_states.step(*this, dt);
    // The order gives priority: a confirmed part beats a cancel press in the same step, and a
    // cancel beats the time limit.
    if (m_states.current() == kConfirmed) {
        m_result = m_pick == kPickHead ? kHeadChosen : (m_pick == kPickBody ? kBodyChosen : kPropChosen);
    } else if (m_cancelAllowed != 0 && CommuSupport::pressed(CommuEventManager::kCancelAction)) {
        m_result = kCancelled;
    } else if (m_elapsed > m_timeLimit) {
        m_result = kTimeOut;
    }
    // Time is added after the test, which needs more than the limit. With a limit of 1.0 and steps
    // of 0.5, the fourth step times out.
    m_elapsed += dt;
}
