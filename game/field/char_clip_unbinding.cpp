// Unbinding a character's clips (by category, group, name, package or all),
// its default binding and unbinding with the face character, and what the
// animation slots do with the set: replaying the body slots, the clip names,
// the body frame rate and the slot speeds.
#include <cstring>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "framework/animation/animation_controller.h"
#include "framework/core/asset_loader.h"
#include "framework/core/name_hash.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_world.h"
#include "game/script/kx3_script.h"
#include "game/tables/text_tables.h"

namespace {

// Names must be longer than this, so six characters is the shortest one accepted.
constexpr std::uint32_t kMotionNameMinimum = 5;

// The motion package of a name-table row, when it names one.
const char* motionOf(const NameTableData* row) {
    const char* name = row != nullptr ? row->m_clipSet.c_str() : nullptr;
    return name != nullptr && std::strlen(name) > kMotionNameMinimum ? name : nullptr;
}

}  // namespace

// ---- Unbinding ----

void CharWork::releaseBoundClip(BoundClip* node, std::uint32_t references) {
    // Gives back up to the stated number of references, each with one unload of the asset. The
    // node is destroyed once its count is zero, so callers fetch m_next before calling. Zero
    // references is valid for a node whose count the caller has already brought down.
    for (std::uint32_t n = 0; n < references && node->m_refCount > 0; ++n) {
        node->m_refCount -= 1;
        dropAssetReference(node->m_groupHash, node->m_assetHash);
    }
    if (node->m_refCount > 0) {
        return;
    }
    if (node->m_clip != nullptr) {
        // The clip leaves its bindings and the set before the cluster deletes it; otherwise the
        // set would keep a pointer to a dead clip.
        node->m_clip->purgeBinding(&m_ownCluster);
        if (m_animationSet != nullptr) {
            (void)m_animationSet->removeAnimationClip(node->m_clip);
        }
        (void)m_ownCluster.deleteObject(node->m_clip);
    }
    // Walking the links rather than the nodes lets the head be unlinked like any other node.
    for (BoundClip** link = &m_boundClips; *link != nullptr; link = &(*link)->m_next) {
        if (*link == node) {
            *link = node->m_next;
            break;
        }
    }
    delete node;
}

// The first selector that applies wins: category mask, then a valid group, clip name, package, and
// last kAllClipGroups. Callers that want a later one pass 0, -1 or an empty text for those before
// it.
void CharWork::remove_chr_animeclip(const char* assetName, const char* clipName, std::int32_t group,
                                    std::uint32_t categoryMask) {
    // The animation controller is not asked for: a gathering pass leaves it
    // released, and the clips bound before must still be let go.
    if (m_model == nullptr || m_animationSet == nullptr) {
        return;
    }
    (void)m_model->releaseAnimationController();
    const bool haveClip = clipName != nullptr && clipName[0] != '\0';
    const bool havePackage = assetName != nullptr && assetName[0] != '\0';
    if (categoryMask != 0) {
        Zizuz::PArray<AnimeClipTableEntry> entries;
        collectClipTableEntries(categoryMask, entries);
        // One reference goes per table entry, as binding by category takes one per entry. Entries
        // that are not bound are passed over.
        for (const AnimeClipTableEntry& entry : entries) {
            if (BoundClip* node = findBoundClip(entry.m_clipName)) {
                releaseBoundClip(node, 1);
            }
        }
    } else if (group >= 0 && group < BoundClip::kGroupCount) {
        BoundClip* node = m_boundClips;
        while (node != nullptr) {
            BoundClip* next = node->m_next;
            // Only the references taken through ani functions of this group are dropped. A clip
            // with three references, two of them from the group, stays bound with one. The group
            // count is cleared first because the release may delete the node.
            const std::int32_t held = node->m_groupRefCounts[group];
            node->m_groupRefCounts[group] = 0;
            if (held > 0) {
                releaseBoundClip(node, static_cast<std::uint32_t>(held));
            }
            node = next;
        }
    } else if (haveClip) {
        if (BoundClip* node = findBoundClip(clipName)) {
            releaseBoundClip(node, 1);
        } else {
            frameworkLog(1, "アニメクリップの無効なアンバインドです: remove_chr_animeclip(%s, %s)\n", getName(), clipName);
        }
    } else if (havePackage) {
        const std::uint32_t groupHash = nameHashText(assetName);
        bool found = false;
        BoundClip* node = m_boundClips;
        while (node != nullptr) {
            BoundClip* next = node->m_next;
            if (node->m_groupHash == groupHash) {
                found = true;
                // The package's reference goes once, below, for all of them.
                node->m_refCount -= 1;
                // A clip that also holds references of its own outlives the package: a count of 2
                // falls to 1 and the node stays. At zero it is released without a further unload.
                if (node->m_refCount <= 0) {
                    node->m_refCount = 0;
                    releaseBoundClip(node, 0);
                }
            }
            node = next;
        }
        // An asset hash of 0 stands for the package as a whole, and a package with nothing bound
        // here is not unloaded.
        if (found) {
            dropAssetReference(groupHash, 0);
        }
    } else if (group == kAllClipGroups) {
        while (m_boundClips != nullptr) {
            releaseBoundClip(m_boundClips, static_cast<std::uint32_t>(m_boundClips->m_refCount));
        }
    }
    // The controller was released above and is built again over the remaining clips. With none
    // left the character has no controller.
    finishBinding(m_animationSet->getClipCount(), false);
}

void CharWork::unbindAllClips() {
    // Walks from the character on to its face character. The -1 and the empty texts steer each
    // call to the package or category branch.
    for (CharWork* character = this; character != nullptr; character = character->m_subCharacter) {
        character->remove_chr_animeclip(character->m_modelName, "", -1, 0);
        // bindDefaultClips stores an extra package here and returns before it touches the face
        // character, so this path ends the walk too.
        if (character->m_motionAssetName[0] != '\0') {
            character->remove_chr_animeclip(character->m_motionAssetName, "", -1, 0);
            character->m_motionAssetName[0] = '\0';
            return;
        }
        character->remove_chr_animeclip("", "", -1, 1);
        character->remove_chr_animeclip("", "", -1, 8);
        character->m_motionBound = 0;
    }
}

// ---- Default binding ----

bool CharWork::findMotionPackage(char* out, std::uint32_t capacity) const {
    const char* name = nullptr;
    if (m_motionAssetOverride[0] != '\0') {
        name = m_motionAssetOverride;
    } else if (const KX3App* app = getApp()) {
        if (const NameTable* table = app->getNameTable()) {
            const std::int32_t id = m_baseChrId != kNoId ? m_baseChrId : m_chrId;
            name = motionOf(table->find(id));
            if (name == nullptr) {
                name = motionOf(table->findBaseEntry(id));
            }
            if (name == nullptr) {
                name = motionOf(table->findByName(m_modelName));
            }
        }
    }
    // One byte of the buffer is kept for the terminator.
    ObjectText::copyBounded(out, capacity - 1, name);
    return out[0] != '\0';
}

// Binds the model's own package first. After that comes either the extra package alone, or
// category 1 and the motion package as the bind flags allow; the latter two need the character's
// script and clip table.
void CharWork::bindDefaultClips(const char* extraAsset) {
    char motion[32];
    const bool haveMotion = findMotionPackage(motion, sizeof motion);
    char model[sizeof m_modelName];
    std::memcpy(model, m_modelName, sizeof model);
    bindWholePackage(model, 0);
    if (extraAsset != nullptr && extraAsset[0] != '\0') {
        bindWholePackage(extraAsset, 0);
        ObjectText::copyBounded(m_motionAssetName, sizeof m_motionAssetName - 1, extraAsset);
        return;
    }
    if (m_ownScript == nullptr || m_scriptClipTable == nullptr) {
        return;
    }
    if (m_bindCategory1 != 0) {
        add_chr_animeclip_by_category(1, 0);
    }
    // The length is tested again because an override reaches this point without the check made on
    // table rows.
    if (m_bindMotionAsset == 0 || !haveMotion || std::strlen(motion) <= kMotionNameMinimum) {
        return;
    }
    bindWholePackage(motion, 0);
    // A gathering pass has only queued the package, so nothing may be marked as bound and the face
    // character is left out.
    if (m_gatherAssetsOnly == 0) {
        m_motionBound = 1;
        if (m_subCharacter != nullptr) {
            m_subCharacter->bindWholePackage(motion, 0);
            m_subCharacter->m_motionBound = 1;
        }
    }
}

void CharWork::bindSubCharacterClips() {
    if (m_subCharacter == nullptr || m_ownScript == nullptr || m_scriptClipTable == nullptr) {
        return;
    }
    const char* clip = getCharWorld().getFaceClipName(m_chrId);
    if (clip == nullptr || clip[0] == '\0') {
        return;
    }
    // The face character borrows the owner's script for the binding.
    CharWork& face = *m_subCharacter;
    face.m_ownScript = m_ownScript;
    face.m_scriptClipTable = m_scriptClipTable;
    face.m_gatherAssetsOnly = m_gatherAssetsOnly;
    // The empty package name makes the binding look the clip up in the table, which is why the
    // face needs a script for the moment of the call.
    face.bindClipByName("", clip, 0);
    // The borrowed pointers are cleared, not restored, so a script the face held before would be
    // lost.
    face.m_ownScript = nullptr;
    face.m_scriptClipTable = nullptr;
    face.m_gatherAssetsOnly = 0;
}

// ---- The animation slots over the set ----

void CharWork::replayAnimations() {
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        if (m_slotClipNames[slot][0] == '\0') {
            continue;
        }
        char name[32];
        // Copied first, so the argument does not point into the slot's own name field while the
        // call works on that slot.
        std::memcpy(name, m_slotClipNames[slot], sizeof name);
        (void)playAnimation(name, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, slot, 0, 0);
    }
    // The face slots come back with the face's next refresh.
    for (float& shown : m_faceShown) {
        shown = -1.0f;
    }
    m_faceRefresh = 1;
}

// Adds the bound clips after the base class's names, in binding order. Each name is a fresh
// duplicate that belongs to the list's receiver; one that cannot be added is freed here.
void CharWork::collectAnimationNames(Zizuz::PArray<char*>& names) {
    ObjectBase::collectAnimationNames(names);
    for (const BoundClip* node = m_boundClips; node != nullptr; node = node->m_next) {
        char* copy = node->m_clip != nullptr ? Zizuz::stringDuplicate(node->m_clip->getName().c_str()) : nullptr;
        if (copy != nullptr && names.pushBack(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::PMemoryBase::operator delete(copy);
        }
    }
}

// The rate is passed on but not stored here, so a call made while the controller is released has
// no effect.
void CharWork::setBodySlotsFrameRate(std::uint32_t rate) {
    FAnimationController* animation = m_model != nullptr ? m_model->getAnimationController() : nullptr;
    if (animation == nullptr) {
        return;
    }
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        animation->setSlotFrameRate(rate, slot);
    }
}

void CharWork::setAnimationSlotSpeed(float speed, std::int32_t slot) {
    setSlotSpeed(speed, slot);
    // Only a change to every slot (-1) or to slot 0 carries over to the worn models.
    if (slot != -1 && slot != 0) {
        return;
    }
    // The worn models keep the body's pace on every slot.
    for (std::uint32_t n = 0; n < getEquipmentCount(); ++n) {
        if (ObjectBase* object = getEquipment(n)) {
            object->setSlotSpeed(speed, -1);
        }
    }
}
