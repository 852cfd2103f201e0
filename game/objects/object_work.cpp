// Map objects: their names, flags, updates, breaking and set-up.
#include "game/objects/object_work.h"

#include <cstring>

#include "engine/physics/physics_rigid_body.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/math_helpers.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

ObjectWork::ObjectWork(const char* asset, const char* name, std::uint32_t flags) {
    m_kind = kKindMapObject;
    m_option2 = 1;
    m_stateBits = flags;
    char model[kAssetNameLength + 1];
    ObjectText::copyBounded(model, kAssetNameLength, asset);
    setModelName(model);
    ObjectText::copyBounded(m_name, kNameLength, name);
    // The role is read from the stored model name, so setModelName must come first. Asset "M_town"
    // or an object named exactly "map" becomes the map model, which skips the view test, the
    // bounds and the shadow height limit.
    m_role = std::strncmp(m_modelName, "M_", 2) == 0 || std::strcmp(m_name, "map") == 0 ? kRoleMapModel
                                                                                          : kRoleMapObject;
    m_slotCount = 2;
    m_blendChannels = 1;
}

ObjectWork::~ObjectWork() {
    releaseOwn();
    ObjectBase::release();
}

ObjectWork* ObjectWork::fromBase(ObjectBase* object) {
    // The kind set in the constructor is what makes this cast valid, so no unrelated class may use
    // kKindMapObject.
    return object != nullptr && object->getObjectKind() == kKindMapObject ? static_cast<ObjectWork*>(object) : nullptr;
}

// Runs before ObjectBase::release because it still needs the base's model asset and name to give
// the reference back.
void ObjectWork::releaseOwn() {
    // The friction record lives in the own cluster and goes with the model.
    // Only a model that was loaded is given back, so a second release
    // cannot take a reference the object no longer holds.
    if (m_modelAsset != nullptr && std::strlen(m_modelName) > 1) {
        getObjectWorld().unloadAsset(m_modelName, 0);
    }
    if (m_effect != nullptr) {
        getObjectWorld().stopEffect(m_effect);
        // Cleared so that the destructor, running after an explicit release, does not stop the
        // same effect twice.
        m_effect = nullptr;
    }
}

void ObjectWork::release() {
    releaseOwn();
    ObjectBase::release();
}

// Each pointer must supply three floats; the array sizes in the signature are not checked by the
// compiler.
void ObjectWork::setPlacement(const float position[3], const float rotation[3], const float scale[3]) {
    setPosition(Vector3(position[0], position[1], position[2]));
    setRotation(Vector3(rotation[0], rotation[1], rotation[2]));
    setScale(Vector3(scale[0], scale[1], scale[2]));
}

void ObjectWork::hideAllNodes() {
    m_nodesHidden = true;
    setMeshVisible(nullptr, 0, 1);
}

// Compares only the first 13 characters, so "crystal_atari_02" matches as well.
bool ObjectWork::isCrystalHitObject() const { return std::strncmp(m_name, "crystal_atari", 13) == 0; }

// ---- Flags ----

void ObjectWork::setObjFlag(std::uint32_t bits) {
    // The argument is tested, not the stored word, so passing a bit that is already set runs its
    // action again. setFlags changes the word without these actions.
    if ((bits & kFlagHidden) != 0) {
        hideAllNodes();
    }
    if ((bits & kFlagCollision) != 0) {
        enableCollision();
    }
    m_stateBits |= bits;
}

void ObjectWork::resetObjFlag(std::uint32_t bits) {
    if ((bits & kFlagHidden) != 0) {
        m_nodesHidden = false;
        setMeshVisible(nullptr, 1, 1);
    }
    if ((bits & kFlagCollision) != 0) {
        disableCollision();
    }
    m_stateBits &= ~bits;
}

void ObjectWork::assignCollisionGroups() {
    if (m_model == nullptr) {
        return;
    }
    // Groups are chosen from the flag as it stands at this call; changing the clip flag later
    // moves no body until this runs again.
    const bool clip = (m_stateBits & kFlagClipGroups) != 0;
    for (Zizuz::PPhysics::PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
        const Zizuz::PScene::PNode* node = body != nullptr ? body->m_targetNode : nullptr;
        const char* name = node != nullptr ? node->getName().c_str() : nullptr;
        if (name == nullptr || name[0] == '\0' || name[1] == '\0') {
            continue;
        }
        // A body whose node name has none of the prefixes keeps its group. "CS_floor" gets 4, or 8
        // with the clip flag; CA, CB and CP ignore that flag. The comparison is case-sensitive.
        std::int32_t group = -1;
        if (std::strncmp(name, "CS", 2) == 0) {
            group = clip ? 8 : 4;
        } else if (std::strncmp(name, "CK", 2) == 0) {
            group = clip ? 7 : 9;
        } else if (std::strncmp(name, "CA", 2) == 0) {
            group = 11;
        } else if (std::strncmp(name, "CB", 2) == 0) {
            group = 6;
        } else if (std::strncmp(name, "CP", 2) == 0) {
            group = 13;
        }
        if (group >= 0) {
            applyCollisionGroup(body, group);
        }
    }
}

// ---- Collision slots ----

Zizuz::PPhysics::PPhysicsRigidBody* ObjectWork::createCollision(std::int32_t shapeKind, std::int32_t rigidType,
                                                                std::int32_t group, const float* frictions,
                                                                const float* size, const float* offset,
                                                                const float* scale, std::int32_t upAxis,
                                                                std::uint8_t nodeInfo, std::uint32_t nodeInfoFlags) {
    if ((m_stateBits & (kFlagCollision | kFlagClipGroups)) == 0) {
        return nullptr;
    }
    return ObjectBase::createCollision(shapeKind, rigidType, group, frictions, size, offset, scale, upAxis, nodeInfo,
                                       nodeInfoFlags);
}

void ObjectWork::addNodeCollision(Zizuz::PScene::PNode* node, std::uint8_t recursive, std::int32_t shapeKind,
                                  std::int32_t rigidType, std::int32_t group) {
    if ((m_stateBits & kFlagCollision) != 0) {
        ObjectBase::addNodeCollision(node, recursive, shapeKind, rigidType, group);
    }
}

// ---- Per frame ----

void ObjectWork::update(float dt, std::int32_t phase) {
    if (phase != 1) {
        mainUpdate(dt);
    }
    if (phase != 0) {
        breakUpdate(dt);
    }
}

void ObjectWork::mainUpdate(float dt) {
    // Cleared before the active test, so an inactive object does not keep last frame's mark.
    m_controllerUpdated = 0;
    if ((m_stateBits & kFlagActive) == 0) {
        return;
    }
    ObjectBase::update(dt, 0);
    // The order matters: updateController passes on the m_visible value that updateVisibility has
    // just settled.
    updateVisibility();
    updateController();
    // Counts down and stops at zero: with steps of 0.2, a timer of 0.3 goes to about 0.1 and then
    // to 0.
    m_hitTimer = m_hitTimer - dt > 0.0f ? m_hitTimer - dt : 0.0f;
}

void ObjectWork::breakUpdate(float dt) {
    if ((m_stateBits & kFlagActive) == 0 || (m_stateBits & kFlagBreakable) == 0 ||
        m_breakType == kBreakTypeNoUpdate) {
        return;
    }
    if ((m_stateBits & kFlagBreakFade) != 0) {
        const float alpha = m_colour.current.getW();
        // The fade is started only from full alpha, once the clip has finished; a fade already
        // under way is not restarted.
        if (alpha == 1.0f && isAnimationFinished(0.1f, 0)) {
            setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.1f, 0);
        }
        // Below 0.05 the object counts as gone. Clearing the active flag makes later main and
        // break updates return early, and zeroing the shake timer skips the shake block below.
        if (m_colour.current.getW() < 0.05f) {
            m_stateBits &= ~kFlagActive;
            setMeshVisible(nullptr, 0, 1);
            m_shakeTimer = 0.0f;
            m_shakeOffset = Vector3(0.0f, 0.0f, 0.0f);
        }
    }
    if (m_shakeTimer != 0.0f) {
        m_shakeTimer -= dt;
        if (m_shakeTimer < 0.0f) {
            m_shakeTimer = 0.0f;
            m_shakeOffset = Vector3(0.0f, 0.0f, 0.0f);
        } else {
            // The jitter stays within 0.02 on each axis and is kept apart from m_position, so
            // shaking never moves the object's real place.
            randomPointInBox(m_shakeOffset, Vector3(-0.02f, -0.02f, -0.02f), Vector3(0.02f, 0.02f, 0.02f));
        }
    }
}

Matrix4& ObjectWork::getWorldMatrix(Matrix4& out) const {
    // Works on a copy, so sway does not build up from call to call. With x at 2, a sway vector x
    // of 0.1 and a factor of 0.5, the matrix gets 2.05 before the shake is added.
    Vector3 at = m_position;
    if (m_swayFactor > 0.0f) {
        at += getObjectWorld().getSwayVector() * m_swayFactor;
    }
    return composeTransform(out, at + m_shakeOffset, m_rotation, m_scale);
}

// The map model, always-visible objects and objects with aliases are forced visible; the rest take
// the base's view test.
void ObjectWork::updateVisibility() {
    if (m_role == kRoleMapModel || (m_stateBits & kFlagAlwaysVisible) != 0 || getAliasCount() != 0) {
        m_visible = 1;
        return;
    }
    ObjectBase::updateVisibility();
}

void ObjectWork::updateController() {
    m_controllerUpdated = 0;
    // When any of these holds, the model keeps the switches from its last update and
    // m_controllerUpdated stays 0.
    if (m_model == nullptr || (m_stateBits & kFlagActive) == 0 || (m_stateBits & kFlagHidden) != 0 ||
        getOption1() != 0 || m_appliedColour.getW() == 0.0f) {
        return;
    }
    m_model->setRenderFlag1((m_stateBits & kFlagNoCull) != 0);
    m_model->setRenderFlag80000(m_visible == 0);
    // The no-shadow flag wins over everything. Otherwise the map model always casts, while a map
    // object casts only at or below the world's height limit and when not marked far.
    bool shadow = true;
    if ((m_stateBits & kFlagNoShadow) != 0) {
        shadow = false;
    } else if (m_role == kRoleMapObject) {
        shadow = m_position.getY() <= getObjectWorld().getShadowHeightLimit() && m_far == 0;
    }
    m_model->setShadowCasting(shadow);
    m_model->setReflected((m_stateBits & kFlagNoRenderSwitch4) == 0);
    m_controllerUpdated = 1;
}

// An inactive object skips the base's colour step and reports false.
bool ObjectWork::updateColors(float dt) {
    return (m_stateBits & kFlagActive) != 0 ? ObjectBase::updateColors(dt) : false;
}

// ---- Breaking ----

void ObjectWork::setBreakParams(const char*, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d,
                                std::int16_t e, std::int16_t f) {
    m_breakRecordIndex = c;
    m_breakValues[0] = a;
    m_breakValues[1] = a;
    m_breakValues[2] = b;
    m_breakScenarioFlag = d;
    // A zero e leaves the slot as it was, so a value from an earlier command survives.
    if (e != 0) {
        m_breakValues[3] = e;
    }
    m_breakValues[4] = f;
}

bool ObjectWork::isBreakable(std::uint8_t any) const {
    if ((m_stateBits & kFlagBreakable) == 0) {
        return false;
    }
    // With flags 0x1800 (breakable and break fade) the answer is true for any = 1 and false for
    // any = 0; with 0x800 alone it is true for both.
    return any != 0 || (m_stateBits & kFlagBreakFade) == 0;
}

bool ObjectWork::isBroken(std::uint8_t checkFlag) const {
    // An object without a record counts as not broken.
    if (m_breakRecord == nullptr || m_breakRecord->m_state != ObjectBreakRecord::kStateBroken) {
        return false;
    }
    return checkFlag == 0 || !getObjectWorld().checkFlag(static_cast<std::uint32_t>(m_breakScenarioFlag));
}

// ---- Set-up of a loaded model ----

void ObjectWork::setUpLoadedModel(std::int32_t stateColumn) {
    if (m_model == nullptr) {
        return;
    }
    if (m_role == kRoleMapObject) {
        computeBounds();
    }
    m_model->setPhysicsBodiesType((m_stateBits & kFlagKinematic) != 0 ? kRigidKinematic : kRigidStatic);
    if (FAnimationController* animation = m_model->getAnimationController()) {
        // The first frame of the first clip, held until something is played.
        animation->play(0, 0.0f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
        // A zero time step applies the held pose without advancing the clip.
        updateModel(0.0f);
    }
    assignCollisionGroups();
    loadInfSettings(nullptr);
    updateModelMatrix(1);
    resetMeshVisibility(stateColumn, 0);
    // Comes after resetMeshVisibility so that hiding has the last word. m_nodesHidden covers a
    // hideAllNodes call made before the model existed.
    if ((m_stateBits & kFlagHidden) != 0 || m_nodesHidden) {
        hideAllNodes();
    }
    if (m_model->getPhysicsBodyCount() != 0) {
        addRootNodeInfo();
    }
    addToWorld();
}
