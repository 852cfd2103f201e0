// Clip copies and clip removal for the game's character animation.
#include "framework/core/anim_clips.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"

using Zizuz::PAnimation::PAnimationClip;
using Zizuz::PAnimation::PAnimationEventInfo;
using Zizuz::PAnimation::PAnimationSet;

namespace {

// Copies an animation clip from a loaded asset into another cluster, and takes clips out of an
// animation set again. cloneAnimClip() finds its source through firstClip(), creates an empty clip
// in the destination and has copyAnimClip() fill it. removeAnimClip() and deleteAnimClips() keep
// one order for a clip: purge its binding, take it out of the set, delete it from the cluster.
// Clips, event infos and sets are created and deleted through a PCluster, not with new and delete.
PAnimationClip* firstClip(Zizuz::PCluster* cluster) { return findFirstObject<PAnimationClip>(cluster); }

// An asset without a group gives an empty string, so the %s in the log lines has text to print.
const char* groupName(const FAsset* asset) {
    return asset->m_group != nullptr ? asset->m_group->name() : "";
}

}  // namespace

Zizuz::PResult copyAnimClip(Zizuz::PCluster* destination, PAnimationClip& copy, const PAnimationClip& source) {
    // The set the copy joins builds its binding again.
    copy.m_binding = nullptr;
    copy.m_constantChannelStartTime = source.m_constantChannelStartTime;
    copy.m_constantChannelEndTime = source.m_constantChannelEndTime;
    // The arrays take their final size before any element is written, so the loops below can index
    // the copy directly. The chain stops at the first failure, and whatever failed is reported as
    // out of memory.
    if (copy.setName(source.getName().c_str()) != Zizuz::ZE_RESULT_NO_ERROR ||
        copy.m_channels.resize(source.m_channels.count()) != Zizuz::ZE_RESULT_NO_ERROR ||
        copy.m_constantChannels.resize(source.m_constantChannels.count()) != Zizuz::ZE_RESULT_NO_ERROR ||
        copy.m_events.m_events.resize(source.m_events.m_events.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < source.m_channels.count(); ++i) {
        copy.m_channels[i] = source.m_channels[i];
    }
    for (std::uint32_t i = 0; i < source.m_constantChannels.count(); ++i) {
        copy.m_constantChannels[i] = source.m_constantChannels[i];
    }
    for (std::uint32_t i = 0; i < source.m_events.m_events.count(); ++i) {
        const Zizuz::PAnimation::PAnimationEvent& event = source.m_events.m_events[i];
        Zizuz::PAnimation::PAnimationEvent& target = copy.m_events.m_events[i];
        target.m_time = event.m_time;
        target.m_id = event.m_id;
        // Cleared before the info is made: if the function returns early below, this event holds
        // null and not a half-built info.
        target.m_info = nullptr;
        if (event.m_info == nullptr) {
            continue;
        }
        // The event's name is the copy's own, so it outlives the source.
        auto* info = static_cast<PAnimationEventInfo*>(
            destination->create(1, PAnimationEventInfo::getStaticClassDescriptor(), 0));
        if (info == nullptr || Zizuz::PString::assign(info->m_name.m_buffer, event.m_info->m_name.c_str()) !=
                                   Zizuz::ZE_RESULT_NO_ERROR) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
        target.m_info = info;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

PAnimationClip* cloneAnimClip(Zizuz::PCluster* destination, const FAsset* asset) {
    if (destination == nullptr || asset == nullptr) {
        return nullptr;
    }
    for (FClusterContainer* container : asset->m_clusters) {
        if (container == nullptr || container->m_type != kClusterScene) {
            continue;
        }
        const PAnimationClip* source = firstClip(container->m_cluster);
        if (source == nullptr) {
            continue;
        }
        auto* copy = static_cast<PAnimationClip*>(destination->create(1, PAnimationClip::getStaticClassDescriptor(), 0));
        // A partly filled copy is deleted here and then shares the log line with a failed create.
        if (copy != nullptr && copyAnimClip(destination, *copy, *source) != Zizuz::ZE_RESULT_NO_ERROR) {
            destination->deleteObject(copy);
            copy = nullptr;
        }
        if (copy == nullptr) {
            Zizuz::logPrintf(3, "animClip cloning failed: %s in %s\n", asset->name(), groupName(asset));
        }
        // Only the first clip found is tried. If its copy fails, later scene clusters are not
        // searched.
        return copy;
    }
    Zizuz::logPrintf(1, "no animClip found: %s in %s\n", asset->name(), groupName(asset));
    return nullptr;
}

Zizuz::PResult removeAnimClip(Zizuz::PCluster* cluster, PAnimationSet& set, const char* name) {
    PAnimationClip* clip = name != nullptr ? set.findAnimationClip(name) : nullptr;
    if (clip == nullptr) {
        return Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // The binding goes while the clip is still alive and in the set; after deleteObject() the
    // pointer must not be used.
    clip->purgeBinding(cluster);
    set.removeAnimationClip(clip);
    return cluster->deleteObject(clip);
}

void deleteAnimClips(Zizuz::PCluster* cluster, PAnimationSet** holder) {
    if (holder == nullptr || *holder == nullptr) {
        return;
    }
    PAnimationSet* set = *holder;
    while (set->getClipCount() != 0) {
        // Index 0 each round, because a removal shortens the set: three clips give counts 3, 2, 1,
        // 0.
        PAnimationClip* clip = set->clipAt(0);
        if (clip != nullptr) {
            clip->purgeBinding(cluster);
        }
        // A set that cannot give up its first element would keep this loop going.
        if (set->removeAnimationClip(clip) != Zizuz::ZE_RESULT_NO_ERROR) {
            return;
        }
        if (clip != nullptr && cluster->deleteObject(clip) != Zizuz::ZE_RESULT_NO_ERROR) {
            return;
        }
    }
    // The holder is cleared only once this succeeds. After an early return it still points at the
    // set, with the clips not yet removed.
    if (cluster->deleteObject(set) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    *holder = nullptr;
}
