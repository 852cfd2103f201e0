// The character as the scene script's animation commands drive it: clips
// bound and released, the clip table, clips played on slots with their
// phase, and the animation script's functions on its threads.
#include <cstring>

#include "engine/animation/animation_clip.h"
#include "game/field/char_work.h"
#include "game/script/script_text.h"

// Carries the scene script's clip commands to the character's animation player, turning the
// script's arguments into the form the player takes. Playback is addressed by slot and animation
// functions by thread, while the clip queries go by name. The queries that fill pointers return
// false and leave them unwritten when there is nothing to measure.
void CharWork::addClips(const char* asset, const char* clip, const char* const* functions, std::uint32_t count,
                        std::int32_t group, std::uint32_t category) {
    add_chr_animeclip(asset, clip, functions, count, group, category);
}

void CharWork::removeClips(const char* asset, const char* clip, std::int32_t group, std::uint32_t category) {
    remove_chr_animeclip(asset, clip, group, category);
}

void CharWork::bindClipTable(const char* name) {
    // Everything bound is released before the name is tested, so a null or empty name simply
    // clears the table.
    unbindAllClips();
    if (name != nullptr && name[0] != '\0') {
        add_chr_animeclip(name, "", nullptr, 0, 0, 0);
    }
}

void CharWork::changeModelTo(const char* name, bool) {
    // The flag records that a name was given, not that the skin changed, since the result of
    // changeSkin is dropped. A null or empty name clears the flag and keeps the current skin.
    m_scriptModel = name != nullptr && name[0] != '\0' ? 1 : 0;
    if (m_scriptModel != 0) {
        (void)changeSkin(name, false);
    }
}

void CharWork::changeSubModelTo(const char* name) {
    if (m_subCharacter != nullptr && name != nullptr) {
        (void)m_subCharacter->changeSkin(name, false);
    }
}

void CharWork::setClipTableName(const char* name) {
    copyBounded(m_motionAssetOverride, sizeof m_motionAssetOverride, name);
}

// A name can pass through hasAnimation alone, and getClipRange still returns false for it because
// that looks only at bound clips.
bool CharWork::hasClip(const char* name) const { return findBoundClip(name) != nullptr || hasAnimation(name); }

bool CharWork::playClip(const char* clip, float blend, bool loop, bool restart, const float times[3], bool f, bool g,
                        bool h, std::uint32_t slot, std::int32_t value) {
    return playAnimation(clip, blend, loop ? 1 : 0, restart ? 1 : 0, times[0], times[1], times[2], f ? 1 : 0,
                         g ? 1 : 0, h ? 1 : 0, 1.0f, slot, 1, value);
}

void CharWork::stopClip(std::uint32_t slot, float blend) { stopAnimation(blend, slot); }
void CharWork::endClipLoop(float end) { finishLoopAt(end); }
void CharWork::finishClips() { skipAnimationToEnd(); }

bool CharWork::takeClipPhaseSync() {
    // Reading clears the request, so a second call returns false until it is set again.
    const bool set = m_clipPhaseSync != 0;
    m_clipPhaseSync = 0;
    return set;
}

bool CharWork::getSlotTimes(std::uint32_t slot, float* time, float* start, float* end) const {
    if (getModel() == nullptr) {
        return false;
    }
    *time = getCurrentTime(slot, nullptr);
    *start = getStartTimeOfCurrentClip(slot);
    *end = getEndTimeOfCurrentClip(slot);
    return true;
}

bool CharWork::getClipRange(const char* clip, float* start, float* end) const {
    const BoundClip* bound = findBoundClip(clip);
    // A bound entry may lack its clip, so both are tested; a clip lasting 2.5 gives the range 0 to
    // 2.5.
    if (bound == nullptr || bound->m_clip == nullptr) {
        return false;
    }
    *start = 0.0f;
    *end = bound->m_clip->getDuration();
    return true;
}

bool CharWork::playAniOn(std::uint32_t thread, const char* name, bool restart, bool instant, float blend, float speed,
                         std::int32_t value) {
    (void)instant;
    return play_ani(static_cast<std::int32_t>(thread), name, true, restart, true, blend, speed, 0.0f, value);
}

const char* CharWork::getAniFunctionName(std::uint32_t thread) const {
    return getCurrentAniFunctionName(static_cast<std::int32_t>(thread));
}
