// Clipping: which characters and map objects the camera hides this step,
// by distance and by the camera standing inside them, with the fade each
// decision is handed.
#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kDefaultClipSquared = 10000.0f;
constexpr float kNoDistanceClipSquared = 100000000.0f;
constexpr float kCameraRadius = 0.3f;
constexpr std::uint32_t kCharacterExempt = 0x41;
constexpr std::uint32_t kNeverClippedCharacter = 0x80;
constexpr std::uint32_t kObjectShown = 0x1;
constexpr std::uint32_t kObjectDistanceClip = 0x80;

float squared(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return Zizuz::Math::dot(d, d);
}

// The camera as the step sees it: its point, its view and its near plane.
struct ClipCamera {
    Vector3 eye;
    Vector3 view;
    float nearPlane;
    float nearDistance(const Vector3& p) const { return Zizuz::Math::dot(p - eye, view) - nearPlane; }
};

// The clip groups hidden this step with their fade, in a small open hash
// table on the stack; group 0 is none. Full at three quarters.
struct ClippedGroups {
    static constexpr std::uint32_t kSlots = 1024;
    std::int32_t groups[kSlots] = {};
    float fades[kSlots];
    std::uint32_t count = 0;

    static std::uint32_t slotOf(std::int32_t group) {
        return (static_cast<std::uint32_t>(group) * 2654435761u) >> 22;
    }
    // The group's fade, or null when it is not clipped.
    const float* find(std::int32_t group) const {
        if (group == 0 || count == 0) {
            return nullptr;
        }
        for (std::uint32_t slot = slotOf(group);; slot = (slot + 1) & (kSlots - 1)) {
            if (groups[slot] == group) {
                return &fades[slot];
            }
            if (groups[slot] == 0) {
                return nullptr;
            }
        }
    }
    // False when the table is full.
    bool add(std::int32_t group, float fade) {
        if (count >= kSlots / 4 * 3) {
            return false;
        }
        std::uint32_t slot = slotOf(group);
        while (groups[slot] != 0 && groups[slot] != group) {
            slot = (slot + 1) & (kSlots - 1);
        }
        if (groups[slot] == 0) {
            groups[slot] = group;
            fades[slot] = fade;
            ++count;
        }
        return true;
    }
};
static_assert((ClippedGroups::kSlots & (ClippedGroups::kSlots - 1)) == 0 && ClippedGroups::kSlots == 1u << 10,
              "the hash keeps the top ten bits");

// Every other member of the object's group not hidden yet is hidden with the
// same fade.
void clipGroupNow(const Zizuz::PArray<ObjectWork*>& objects, const ObjectWork* object, float fade) {
    for (ObjectWork* sibling : objects) {
        if (sibling != object && sibling->m_clipGroup == object->m_clipGroup && sibling->m_clipState != 2) {
            sibling->m_clipState = 2;
            sibling->m_clipFade = fade;
        }
    }
}

}  // namespace

bool FieldMap::isFieldScreenOpen() const {
    return isMenuOpen(0x1 | 0x2 | 0x100000 | 0x8 | 0x20 | 0x80 | 0x1000000 | 0x200 | 0x800 | 0x4000 | 0x10000 |
                      0x200000 | 0x400000);
}

void FieldMap::updateClipping() {
    if (isFieldScreenOpen()) {
        return;
    }
    // The manager's view direction points from the target to the eye: the
    // near-plane distances are measured along its negation, ahead positive.
    ClipCamera camera{cameraMngr.getEye(), -cameraMngr.getViewDirection(), cameraMngr.m_nearPlane};
    const float viewLength = Zizuz::Math::length(camera.view);
    camera.view = viewLength > 0.0f ? camera.view / viewLength : Vector3(0.0f, 0.0f, 1.0f);
    const std::uint32_t stateFlags = app != nullptr ? app->getStateFlags() : 0;
    const bool noDistanceClip = (stateFlags & StateFlag::kNoDistanceClip.mask) != 0;
    const bool duct = (stateFlags & StateFlag::kDuct.mask) != 0;
    const bool battle = m_heap.battle != nullptr && m_heap.battle->isActive();
    const bool eventRunning = m_fieldThreads[0].isRunning();
    const bool noFade = m_cameraJumped != 0 || eventRunning;
    float mapLimit = kDefaultClipSquared;
    if (!isCinemaEventRunning() && m_clipDistance >= 0.0f) {
        mapLimit = m_clipDistance * m_clipDistance;
    }
    const CharWork* player = getPlayerChara();

    for (void* slot : m_objectLists[0]) {
        auto* c = static_cast<CharWork*>(slot);
        c->m_clipState = 0;
        if (c->hasFlags(kCharacterExempt)) {
            continue;
        }
        Vector3 point = c->getPosition();
        if (const Zizuz::PScene::PNode* centre = c->getCenterNode(); centre != nullptr) {
            point = c->getCenterPosition();
        }
        const float s = squared(point, camera.eye);
        float limit = mapLimit;
        if (noDistanceClip) {
            limit = kNoDistanceClipSquared;
        } else if (c->m_clipDistance >= 0.0f) {
            limit = c->m_clipDistance * c->m_clipDistance;
        }
        bool clipped = false;
        float fade = m_clipFadeNear;
        if (s > limit) {
            clipped = true;
            fade = m_clipFadeFar;
        } else if (duct && c == player) {
            clipped = true;
            fade = 0.0f;
        } else if (battle) {
            Vector3 flat = c->getPosition() - camera.eye;
            const float above = camera.eye.getY() - c->getPosition().getY();
            flat.setY(0.0f);
            const float horizontal = Zizuz::Math::length(flat);
            if (horizontal < c->getRadius() + kCameraRadius && c->getRadius() + c->getHeight() >= above) {
                clipped = true;
                fade = horizontal <= c->getRadius() ? 0.0f : fade;
            } else if (camera.nearDistance(c->getPosition() + Vector3(0.0f, c->getHeight() * 0.5f, 0.0f)) < 0.0f) {
                clipped = true;
                fade = 0.0f;
            }
        } else {
            const float r = c->getRadius() + kCameraRadius;
            const Vector3 top = c->getPosition() + Vector3(0.0f, c->getHeight(), 0.0f);
            clipped = camera.nearDistance(c->getPosition()) < r || camera.nearDistance(top) < r;
        }
        if (c->hasFlags(kNeverClippedCharacter)) {
            clipped = false;
        }
        if (noFade) {
            fade = 0.0f;
        }
        c->m_clipFade = fade;
        c->m_clipState = clipped ? 2 : 1;
    }

    // A map object is decided at its turn; one of a group already clipped
    // takes the group's decision, and the members decided before the group
    // was clipped are caught up as they are handed theirs below. Only when
    // the table of clipped groups is full are a group's members searched.
    ClippedGroups groups;
    bool groupsOverflowed = false;
    for (ObjectWork* object : m_mapObjects) {
        object->m_clipState = 0;
        if ((object->m_stateBits & kObjectShown) == 0 || object->getModel() == nullptr) {
            continue;
        }
        if (const float* groupFade = groups.find(object->m_clipGroup); groupFade != nullptr) {
            object->m_clipState = 2;
            object->m_clipFade = *groupFade;
            continue;
        }
        const ObjectBase::Bounds& bounds = object->getBounds();
        const Vector3 point = object->getPosition() + bounds.m_min + bounds.m_size * 0.5f;
        const float limit = noDistanceClip                     ? kNoDistanceClipSquared
                            : object->m_clipFarDistance >= 0.0f ? object->m_clipFarDistance * object->m_clipFarDistance
                                                                : kDefaultClipSquared;
        bool clipped = false;
        if ((object->m_stateBits & kObjectDistanceClip) != 0 && squared(point, camera.eye) > limit) {
            clipped = true;
        } else {
            const Vector3& scale = object->getScale();
            const float largest = std::max(scale.getX(), std::max(scale.getY(), scale.getZ()));
            clipped = kCameraRadius + bounds.m_radius * largest > camera.nearDistance(point);
        }
        if (((object->m_stateBits >> 4) & 0x7) == 1) {
            clipped = false;
        }
        const float fade = noFade ? 0.0f : 0.1f;
        object->m_clipFade = fade;
        object->m_clipState = clipped ? 2 : 1;
        if (clipped && object->m_clipGroup != 0 && !groups.add(object->m_clipGroup, fade)) {
            groupsOverflowed = true;
        }
    }
    if (groupsOverflowed) {
        for (ObjectWork* object : m_mapObjects) {
            if (object->m_clipState == 2 && object->m_clipGroup != 0 && groups.find(object->m_clipGroup) == nullptr) {
                clipGroupNow(m_mapObjects, object, object->m_clipFade);
            }
        }
    }
    // Hidden with its clipped group, whether decided before it or not at all.
    const auto catchUp = [&groups](ObjectBase* object) {
        if (object->m_clipState != 2) {
            if (const float* groupFade = groups.find(object->m_clipGroup); groupFade != nullptr) {
                object->m_clipState = 2;
                object->m_clipFade = *groupFade;
            }
        }
    };

    // One list of at most 4095 entries, always ending with a null.
    ObjectBase* list[kClipListSize];
    std::uint32_t count = 0;
    const auto append = [&](ObjectBase* object, std::uint32_t index) {
        if (index > kClipListSize - 2) {
            frameworkLog(6, "クリッピング配列が足りません。%d/%d\n", static_cast<int>(index),
                         static_cast<int>(kClipListSize));
            return;
        }
        list[count++] = object;
    };
    std::uint32_t index = 0;
    for (void* slot : m_objectLists[0]) {
        append(static_cast<CharWork*>(slot), index++);
    }
    for (ObjectWork* object : m_mapObjects) {
        if (index > kClipListSize - 2) {
            catchUp(object);
        }
        append(object, index++);
    }
    list[count] = nullptr;
    for (std::uint32_t n = 0; n < count && list[n] != nullptr; ++n) {
        ObjectBase* object = list[n];
        catchUp(object);
        if (object->m_clipState == 0) {
            continue;
        }
        const bool mayFade = object != player && !battle;
        (void)object->applyClipDecision(object->m_clipState == 2, object->m_clipFade, m_clipFadeSetting, mayFade);
    }
    m_cameraJumped = 0;
}
