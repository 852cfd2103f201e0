// The character's construction, creation from a model, release, flags,
// activation, placement and ids.
#include "game/field/char_work.h"
#include "game/field/footstep_table.h"

#include <cstring>
#include <initializer_list>

#include "engine/animation/animation_set.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_lists.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/objects/collision_owner.h"
#include "game/script/kx3_script.h"

using Zizuz::Math::Vector3;

CharWork::CharWork(std::uint16_t id) : m_chrId(id) {
    m_kind = kKindCharacter;
    m_option2 = 1;
    // Each script thread carries the id of its character.
    for (ScriptScnThread& thread : m_threads) {
        thread.m_chrId = id;
    }
    // Starting with equal previous and current placement means no movement is seen before the
    // first update.
    m_prevPosition = m_position;
    m_prevRotation = m_rotation;
    m_lookDamping.start = m_lookDamping.target = m_lookDamping.current = 0.5f;
    m_movePath.reset(this, 8);
    resetFace();
}

// Names this class's release outright; inside a destructor a virtual call would not reach a
// derived class anyway.
CharWork::~CharWork() { CharWork::release(); }

// Takes the character apart while its model still exists, because several steps need it, and
// leaves the base release for last. Pointers deleted here are set to null, so the destructor
// running after an explicit release does not delete them twice.
void CharWork::release() {
    // Its splash may still play: the state unhooks its handle slot first.
    delete m_waterState;
    m_waterState = nullptr;
    // Has to precede the reset below, because it walks the list of sound ids.
    releaseFollowingSounds();
    m_soundIds.reset();
    delete m_subCharacter;
    m_subCharacter = nullptr;
    unbindAllClips();
    remove_chr_animeclip("", "", kAllClipGroups, 0);
    // Must run while m_model is still valid: it asks the model whether its controller is playing
    // this set.
    releaseAnimationSet();
    // The children are let go from a copy: detaching edits the list.
    Zizuz::PArray<ObjectBase*> children;
    for (Attachment* attachment : m_attachments) {
        (void)children.pushBack(attachment->m_child);
    }
    for (ObjectBase* child : children) {
        detachObject(child, this);
    }
    if (m_parent != nullptr) {
        detachObject(this, m_parent);
    }
    releaseEquipment();
    delete m_spawnedChars;
    m_spawnedChars = nullptr;
    releaseConstrainMove(false);
    cancelPendingEffectLoads();
    closePopup(kAnyPopup, true);
    m_shadowSprite.release();
    releaseFaceTextures();
    stopAllEffects();
    releaseEffectFiles(false);
    for (ScriptScnThread& thread : m_threads) {
        thread.releaseFunctionWork(true);
        thread.clear();
    }
    m_linkTalkThread.releaseFunctionWork(true);
    m_linkTalkThread.clear();
    delete m_ownScript;
    m_ownScript = nullptr;
    releaseTalkScript();
    // Names shorter than two characters count as no asset. Emptying the name afterwards keeps a
    // second release from unloading the same asset again.
    if (std::strlen(m_modelName) > 1) {
        getCharWorld().unloadModelAsset(m_modelName);
    }
    m_modelName[0] = '\0';
    // These are borrowed pointers into the model, so they are cleared, not deleted, before the
    // base release.
    m_centerLocator = m_headLocator = m_neckLocator = m_emotionNode = m_headBone = nullptr;
    m_headJoint = nullptr;
    m_lookTarget = nullptr;
    // The entries name chains of the model that goes with the base release.
    for (CharFootIk* entry : m_footIk) {
        delete entry;
    }
    m_footIk.reset();
    m_standPoints.reset();
    ObjectBase::release();
}

// Builds the character around a model. It returns false when the slot speeds, the model binding or
// the animation set fail, and whatever was set before that point stays set. A negative height or
// radius asks for the size to be taken from the model's bounds.
bool CharWork::create(const char* modelName, const char* displayName, const Vector3& position, const Vector3& rotation,
                      const Vector3& scale, float height, float radius, std::int32_t collisionGroup,
                      bool wantAnimationController, std::uint32_t layersPerSlot, std::uint32_t animationSlotCount,
                      bool bareObject, std::uint16_t modelChrId) {
    char name[26];
    // The buffer is one byte larger than the bound, which leaves room for the terminator.
    ObjectText::copyBounded(name, 25, modelName);
    setPosition(position);
    setRotation(rotation);
    setScale(scale);
    setDisplayName(displayName);
    m_altDisplayName[0] = '\0';
    m_baseRadius = radius;
    m_baseHeight = height;
    // setScale above still worked with the previous base sizes, so the scaled sizes are worked out
    // again from the new ones: height 1.8 at a y scale of 1.5 gives 2.7.
    m_height = height * scale.getY();
    m_radius = radius * scale.getX();
    m_blendChannels = layersPerSlot;
    m_slotCount = animationSlotCount;
    if (animationSlotCount != 0 && !setSlotSpeedCount(animationSlotCount)) {
        return false;
    }
    m_modelChrId = modelChrId;
    m_lookDamping.set(0.5f, 0.0f, 0);
    // Everything below relies on a bound model, so both a failed call and a null model end the
    // creation.
    if (!getCharWorld().bindDaeToObject(*this, name, -32769, modelChrId) || m_model == nullptr) {
        return false;
    }
    // Kept only if binding has not already set a name; release needs it to unload the asset.
    if (m_modelName[0] == '\0') {
        setModelName(name);
    }
    if (!createAnimationSet()) {
        return false;
    }
    computeBounds();
    // The bounds must be computed first. A bounding radius of 2 gives a base radius of 1 and,
    // further down, a base height of 2. Zero is not negative, so it is kept.
    if (radius < 0.0f) {
        m_baseRadius = m_bounds.m_radius * 0.5f;
        m_radius = m_baseRadius * m_scale.getX();
    }
    if (height < 0.0f) {
        m_baseHeight = m_bounds.m_radius;
        m_height = m_baseHeight * m_scale.getY();
    }
    updateModelMatrix(0);
    // A controller the model already has is kept.
    if (wantAnimationController && m_model->getAnimationController() == nullptr) {
        (void)m_model->createAnimationController(nullptr, m_blendChannels, m_slotCount);
    }
    (void)loadInfSettings(&characterInfHandler);
    findCharNodes();
    rebuildGameMaterialTable();
    // The worn face item names the face textures, else the name table.
    changeFaceTexture(nullptr);
    m_model->update(0.0f);
    m_aiCountdown = 0.0f;
    // A bare object is complete here: it gets no collision body and no shadow sprite, yet counts
    // as a success.
    if (bareObject) {
        return true;
    }
    // A zero radius or height leaves the character without a collision body. The sizes passed are
    // the unscaled ones, and the offset lifts the shape's centre to half the height, 0.9 for a
    // height of 1.8.
    if (m_baseRadius > 0.0f && m_baseHeight > 0.0f) {
        const float size[3] = {m_baseRadius, m_baseHeight, m_baseRadius};
        const float offset[3] = {0.0f, m_baseHeight * 0.5f, 0.0f};
        // With its owner record, so a sweep that hits it knows the character.
        // The group value is twice the caller's: a party member's 1 is the
        // character group, which neither the camera's sweeps nor the ground
        // rays take.
        (void)ObjectBase::createCollision(kShapeCylinder, kRigidKinematic, 2 * collisionGroup, nullptr, size, offset,
                                          nullptr, 1, 1, 0);
    }
    m_model->resetIkJoints();
    updateModelMatrix(0);
    m_shadowSprite.create(this, getCharWorld().getShadowTexture());
    return true;
}

// Lets go of the old set first, so calling it again replaces the set. The set belongs to
// m_ownCluster and has to be freed through it.
bool CharWork::createAnimationSet() {
    releaseAnimationSet();
    m_animationSet = static_cast<Zizuz::PAnimation::PAnimationSet*>(
        m_ownCluster.create(1, Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(), 0));
    return m_animationSet != nullptr;
}

void CharWork::releaseAnimationSet() {
    if (m_animationSet == nullptr) {
        return;
    }
    // A controller still playing the set goes first.
    if (m_model != nullptr && m_model->getAnimationController() != nullptr &&
        m_model->getAnimationController()->getAnimationSet() == m_animationSet) {
        (void)m_model->releaseAnimationController();
    }
    (void)m_ownCluster.deleteObject(m_animationSet);
    m_animationSet = nullptr;
}

// Looks up the nodes other methods read each frame, so it must run again whenever the model
// changes. A locator that is null is allowed: getCenterPosition and getHeadPosition then work from
// the character's height.
void CharWork::findCharNodes() {
    m_centerLocator = findNode("NODE_CENTER");
    m_headLocator = findNode("NODE_HEAD");
    m_neckLocator = findNode("NODE_NECK");
    m_emotionNode = findNode("NODE_EMOTION");
    m_headBone = nullptr;
    m_headJoint = nullptr;
    // The spellings are tried in order and the first match ends the search; the joint is requested
    // under that same name. Without a match both pointers stay null.
    for (const char* bone : {"Head", "head", "HHead"}) {
        if ((m_headBone = findNode(bone)) != nullptr) {
            m_headJoint = m_model != nullptr ? m_model->createControlJoint(bone, false) : nullptr;
            break;
        }
    }
}

// Sets the rotation at once and ends any turn. If the facing target were left behind, the next
// turn step would pull the body back towards it.
void CharWork::setRotation(const Vector3& rotation) {
    ObjectBase::setRotation(rotation);
    m_facing = rotation;
    m_facingTarget = rotation;
    m_constantRateTurn = 0;
    m_turnLerp.set(rotation, 0.0f, 0);
}

// Without alsoTurn only the object's rotation changes; the next active logicStep of a character
// with a model root overwrites it with m_facing.
void CharWork::setRotationAndTurn(const Vector3& rotation, bool alsoTurn) {
    ObjectBase::setRotation(rotation);
    if (alsoTurn) {
        m_facing = rotation;
        m_facingTarget = rotation;
    }
}

// Height follows the y scale and radius the x scale; z has no effect on either. The base sizes
// stay unscaled, so repeated calls do not compound.
void CharWork::setScale(const Vector3& scale) {
    m_height = m_baseHeight * scale.getY();
    m_radius = m_baseRadius * scale.getX();
    ObjectBase::setScale(scale);
}

// Replaces the push velocity instead of adding to it. setVectorA writes the same field, so the
// later of the two calls wins.
void CharWork::knockBack(const Zizuz::Math::Vector3& direction, float strength) {
    m_pushVelocity = direction * strength;
}

// Takes the unscaled radius: 0.5 at an x scale of 2 gives 1.
void CharWork::setCollisionRadius(float radius) {
    m_baseRadius = radius;
    m_radius = radius * m_scale.getX();
}

// Unless immediate, only the target changes and logicStep eases the angle towards it.
void CharWork::setLean(float angle, bool immediate) {
    m_leanTarget = angle;
    if (immediate) {
        m_leanAngle = angle;
    }
}

void CharWork::setDisplayName(const char* name) { ObjectText::copyBounded(m_displayName, kDisplayNameLength, name); }

void CharWork::setAltDisplayName(const char* name) {
    ObjectText::copyBounded(m_altDisplayName, kDisplayNameLength, name);
}

const char* CharWork::getName() const { return m_altDisplayName[0] != '\0' ? m_altDisplayName : m_displayName; }

void CharWork::setVectorA(const Vector3& vector, float factor) { m_pushVelocity = vector * factor; }

// Reaches only children that are characters and whose attach mode has its lowest bit set. Each
// child call propagates in turn, so the change runs down the whole chain of such attachments.
void CharWork::propagateFlags(std::uint32_t bits, bool set) {
    for (Attachment* attachment : m_attachments) {
        ObjectBase* child = attachment->m_child;
        if (child == nullptr || (child->getAttachMode() & 1) == 0 || child->getObjectKind() != kKindCharacter) {
            continue;
        }
        auto* character = static_cast<CharWork*>(child);
        if (set) {
            // Characters in this id range do not take over forced footprints; the other bits still
            // reach them.
            character->setFlags(isChrId3400Range(character->m_chrId) ? bits & ~kFlagForceFootprints : bits, true);
        } else {
            character->clearFlags(bits, true);
        }
    }
}

// A single inherited bit is enough to trigger propagation, and the children then receive all the
// bits passed, not just the inherited ones.
void CharWork::setFlags(std::uint32_t bits, bool propagate) {
    m_stateBits |= bits;
    if (propagate && (bits & kInheritedFlags) != 0) {
        propagateFlags(bits, true);
    }
}

void CharWork::clearFlags(std::uint32_t bits, bool propagate) {
    m_stateBits &= ~bits;
    if (propagate && (bits & kInheritedFlags) != 0) {
        propagateFlags(bits, false);
    }
}

// With a node name, only children attached at that node follow; with an empty name the whole
// character and its children change. Without a model nothing happens, not even to the children.
void CharWork::setMeshVisible(const char* nodeName, std::uint8_t show, std::uint8_t recursive) {
    if (m_model == nullptr) {
        return;
    }
    ObjectBase::setMeshVisible(nodeName, show, recursive);
    const bool named = nodeName != nullptr && nodeName[0] != '\0';
    for (Attachment* attachment : m_attachments) {
        ObjectBase* child = attachment->m_child;
        if (child == nullptr) {
            continue;
        }
        if (named) {
            // An attachment with no handle or no target node matches no name and is passed over.
            const Zizuz::PScene::PNode* at = attachment->m_handle != nullptr ? attachment->m_handle->m_target : nullptr;
            if (at == nullptr || _stricmp(at->getName().c_str(), nodeName) != 0) {
                continue;
            }
            // Remembers that the child was hidden with its node, so that showing the whole
            // character later does not bring it back. Showing the node by name lifts this.
            child->m_attachHide = show == 0 ? 1 : 0;
        } else if (child->m_attachHide != 0) {
            continue;
        }
        child->setMeshVisible("", show, 1);
    }
    // The sub-character follows only for names of two characters or more, not for whole-character
    // calls.
    if (named && std::strlen(nodeName) > 1 && m_subCharacter != nullptr) {
        m_subCharacter->setMeshVisible(nodeName, show, recursive);
    }
}

void CharWork::setColor(const Zizuz::Math::Vector4& colour, float time, std::int32_t easing) {
    ObjectBase::setColor(colour, time, easing);
    // Children get the same duration and easing, so the blend runs in step over the character and
    // what it carries.
    for (Attachment* attachment : m_attachments) {
        if (attachment->m_child != nullptr) {
            attachment->m_child->setColor(colour, time, easing);
        }
    }
}

void CharWork::setAddColor(const Vector3& colour, float time, std::int32_t easing) {
    ObjectBase::setAddColor(colour, time, easing);
    for (Attachment* attachment : m_attachments) {
        if (attachment->m_child != nullptr) {
            attachment->m_child->setAddColor(colour, time, easing);
        }
    }
}

bool CharWork::isReady() {
    bool ready = ObjectBase::isReady();
    // Called even when the base is not ready, so pending effect loads keep being polled.
    if (!pollPendingEffectLoads()) {
        ready = false;
    }
    if (m_subCharacter != nullptr && !m_subCharacter->isReady()) {
        ready = false;
    }
    if (m_readyPartnerId == kNoId || m_readyPartnerId == m_chrId || m_readyVisiting != 0) {
        // A partner chain that comes back here counts this character alone.
        return ready;
    }
    // A partner that cannot be found is not waited for.
    CharWork* partner = getCharWorld().findChara(m_readyPartnerId, 1);
    if (partner != nullptr && partner != this) {
        // Raised only around the partner's check. If A waits for B and B for A, A asks B, B asks A
        // again, and that inner call returns A's own state instead of recursing without end.
        m_readyVisiting = 1;
        // Asked before the results are combined, so the partner's loads are polled even while this
        // character is not ready.
        const bool partnerReady = partner->isReady();
        m_readyVisiting = 0;
        ready = ready && partnerReady;
    }
    return ready;
}

// Without show the collision and the intangible flag stay as they are. The hidden flag is not
// touched either way; activateAndShow clears it.
void CharWork::activate(bool show) {
    clearFlags(kFlagInactive, true);
    if (show) {
        m_stateBits &= ~kFlagIntangible;
        enableCollision();
    }
    resetFace();
    resumeAnimation();
    resetSpringJoints();
    setMeshVisible("", 1, 1);
    // Full opacity and full slot weights apply at once, so no earlier fade or blend carries over.
    m_fadeAlpha.set(1.0f, 0.0f, 0);
    m_footprintPending = 0;
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        setSlotBlendWeight(slot, 1.0f, 0.0f, 0);
    }
}

void CharWork::deactivate(bool hide) {
    setFlags(kFlagInactive, true);
    if (hide) {
        setFlags(kFlagIntangible, true);
        disableCollision();
    }
    setMeshVisible("", 0, 1);
    for (ScriptScnThread& thread : m_threads) {
        thread.releaseFunctionWork(true);
        thread.clear();
    }
    m_linkTalkThread.releaseFunctionWork(true);
    m_linkTalkThread.clear();
    stopAnimation(0.0f, 0);
    releaseFollowingSounds();
    pauseAnimation();
    m_footprintPending = 0;
    // Clears the push and carry velocities, so leftover motion does not resume on activation.
    setVectorA(Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    m_carryVelocity = Vector3(0.0f, 0.0f, 0.0f);
}

void CharWork::deactivateAndHide(bool hide) {
    deactivate(hide);
    setFlags(kFlagHidden, false);
}

// updateController skips the model while either the inactive or the hidden bit is set, so both
// have to be cleared.
void CharWork::activateAndShow() {
    activate(true);
    clearFlags(kFlagHidden, true);
}

void CharWork::place(const Vector3& position, bool snap) {
    Vector3 at = position;
    if (snap && (m_stateBits & kFlagNoGroundSnap) == 0) {
        CharGroundHit hit;
        // The ray starts 1.5 above the position, so one slightly under the floor still finds it: y
        // 0 with the floor at 0.3 ends at 0.3. If nothing is hit within 1000 below, the given
        // height and the old ground data remain.
        const Vector3 from(at.getX(), at.getY() + 1.5f, at.getZ());
        const Vector3 to(at.getX(), at.getY() - 1000.0f, at.getZ());
        if (getCharWorld().rayTest(from, to, CharWorld::kGroundMask, hit)) {
            at.setY(hit.m_point.getY());
            m_groundNormal = hit.m_normal;
            m_groundObject = hit.m_record;
        }
    }
    setPosition(at);
    // The previous position moves along, so the jump does not count as movement. Springs, fall,
    // look and leg joints are reset for the same reason: their state belongs to the old place.
    m_prevPosition = at;
    resetSpringJoints();
    m_fallVelocity = Vector3(0.0f, 0.0f, 0.0f);
    m_fallTime = 0.0f;
    resetLook(0);
    if (m_model != nullptr) {
        m_model->resetIkJoints();
    }
}

// The kind check is what makes the downcast valid; a null record, no owner or an owner of another
// kind gives null.
CharWork* CharWork::charFromHit(const CollisionOwner* record) {
    if (record == nullptr || record->m_character == nullptr || record->m_character->m_kind != kKindCharacter) {
        return nullptr;
    }
    return static_cast<CharWork*>(static_cast<ObjectBase*>(record->m_character));
}

bool CharWork::nodeWorldMatrix(const Zizuz::PScene::PNode* node, Zizuz::Math::Matrix4& out) {
    if (node == nullptr) {
        return false;
    }
    // A stored world matrix is used when the node has one. Otherwise it is built from local
    // matrices, each parent multiplied on the left while walking up to the root.
    if (node->getLocalToWorldMatrix() != nullptr) {
        out = node->getLocalToWorldMatrix()->getMatrix().toMatrix4();
        return true;
    }
    out = node->getLocalMatrix().toMatrix4();
    for (const Zizuz::PScene::PNode* parent = node->m_parent; parent != nullptr; parent = parent->m_parent) {
        out = parent->getLocalMatrix().toMatrix4() * out;
    }
    return true;
}

namespace {

bool nodeWorldPosition(const Zizuz::PScene::PNode* node, Vector3& out) {
    Zizuz::Math::Matrix4 world;
    if (!CharWork::nodeWorldMatrix(node, world)) {
        return false;
    }
    out = world.getTranslation();
    return true;
}

}  // namespace

Vector3 CharWork::getCenterPosition() const {
    Vector3 at;
    // m_height is already scaled, so the fallback fits the character's actual size.
    return nodeWorldPosition(m_centerLocator, at) ? at : m_position + Vector3(0.0f, m_height * 0.5f, 0.0f);
}

Vector3 CharWork::getHeadPosition() const {
    Vector3 at;
    return nodeWorldPosition(m_headLocator, at) ? at : m_position + Vector3(0.0f, m_height, 0.0f);
}

// Returns the first entry with the key, or kNoId when there is none or no list exists.
std::uint16_t CharWork::getSpawnedChar(std::uint16_t key) const {
    if (m_spawnedChars != nullptr) {
        for (const SpawnedChar& entry : *m_spawnedChars) {
            if (entry.m_key == key) {
                return entry.m_chrId;
            }
        }
    }
    return kNoId;
}

void CharWork::removeSpawnedChar(std::uint16_t key) {
    if (m_spawnedChars == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < m_spawnedChars->count(); ++n) {
        if ((*m_spawnedChars)[n].m_key == key) {
            // Removes one entry and leaves the loop, so a second entry with the same key survives.
            removeSwapLastValue(*m_spawnedChars, n);
            break;
        }
    }
    // An emptied list is freed; the other methods treat a null list as having no entries.
    if (m_spawnedChars->count() == 0) {
        delete m_spawnedChars;
        m_spawnedChars = nullptr;
    }
}

// Returns how many ids were written, not how many exist: three entries with a capacity of 2 give
// 2.
std::uint32_t CharWork::getLinkedIds(std::uint16_t* out, std::uint32_t capacity) const {
    std::uint32_t n = 0;
    if (m_spawnedChars != nullptr) {
        for (const SpawnedChar& entry : *m_spawnedChars) {
            if (n < capacity) {
                out[n++] = entry.m_chrId;
            }
        }
    }
    return n;
}

void CharWork::clearSpawnedChars() {
    delete m_spawnedChars;
    m_spawnedChars = nullptr;
}

bool CharWork::addSpawnedChar(std::uint16_t chrId, std::uint16_t key) {
    // The list is created on the first add. Keys are not checked for duplicates, so adding one
    // twice makes two entries.
    if (m_spawnedChars == nullptr && (m_spawnedChars = new Zizuz::PArray<SpawnedChar>) == nullptr) {
        return false;
    }
    SpawnedChar entry;
    entry.m_chrId = chrId;
    entry.m_key = key;
    return m_spawnedChars->pushBack(entry) == Zizuz::ZE_RESULT_NO_ERROR;
}

// Releases the sounds but leaves the ids in the list; release empties it itself.
void CharWork::releaseFollowingSounds() {
    for (std::uint16_t id : m_soundIds) {
        getCharWorld().releaseSound(id, m_chrId);
    }
}

// Takes ownership of the script and deletes the one held before; null just drops it. The
// comparison keeps a script that is handed in again from being deleted while still in use.
void CharWork::setOwnScript(KX3Script* script) {
    if (script != m_ownScript) {
        delete m_ownScript;
        m_ownScript = script;
    }
}
