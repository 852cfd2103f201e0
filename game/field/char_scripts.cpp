// The character's ani script and its four threads: loading with the set-up
// functions, starting a function on a thread (the character's own script
// first, then the field's common one), calling one at once, and the thread
// switches movement and the field use.
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/bounded_text.h"
#include "game/script/kx3_script.h"
#include "game/script/timed_sounds.h"

// Loads the character's script image and runs its functions, either on the lasting threads in
// m_threads or on a throwaway one. Loading resets those threads, fills the own script, caches
// three lookups, then runs PreInit, binds the clips and runs Init, in that order. Afterwards
// play_ani starts functions on a lasting thread that updateScriptThreads advances, while
// callAniFunction makes a thread, runs the function at once and deletes the thread. Both look in
// the own script first and then in the world's common one, but both need an own script to exist
// before they start anything.
bool CharWork::loadAniScript(const char* name, bool autoCompile, bool gatherOnly) {
    m_gatherAssetsOnly = gatherOnly ? 1 : 0;
    for (ScriptScnThread& thread : m_threads) {
        thread.releaseFunctionWork(true);
        thread.init();
        thread.m_chrId = m_chrId;
    }
    // A scene script: its functions reach the scene commands.
    if (m_ownScript == nullptr && (m_ownScript = new ScriptScn()) == nullptr) {
        return false;
    }
    // The shortest accepted name has five characters: "abcd" is refused, "abcde" goes on to the
    // path.
    if (name == nullptr || std::strlen(name) < 5) {
        return false;
    }
    char path[64];
    if (snprintf_s(path, sizeof path, "data/scripts/ani/dat/%s.dat", name) < 0) {
        return false;
    }
    (void)autoCompile;
    if (Script::Load(m_ownScript, path, 1, true) == nullptr) {
        // The failed load took the old image with it.
        m_fieldMonsterData = m_fieldFollowData = m_scriptClipTable = nullptr;
        return false;
    }
    // These lookups belong to the image just loaded, so they are made again after each successful
    // load and nulled after a failed one.
    m_fieldMonsterData = m_ownScript->findFunction("FieldMonsterData");
    m_fieldFollowData = m_ownScript->findFunction("FieldFollowData");
    m_scriptClipTable = m_ownScript->findFunction("AnimeClipTable");
    // The flag stays up from PreInit through the clip binding to Init, and drops only once Init
    // has returned.
    m_aniSetUpRunning = 1;
    (void)callAniFunction("PreInit", 0);
    // The clips are bound between the two calls, so PreInit runs before the defaults are in place
    // and Init runs after.
    bindDefaultClips("");
    bindSubCharacterClips();
    (void)callAniFunction("Init", 0);
    m_aniSetUpRunning = 0;
    m_gatherAssetsOnly = 0;
    return true;
}

// Returns what startScriptFunction reports, or false when there is no own script, no name, or
// neither script has the function. The lasting threads are left alone, so a call does not disturb
// what they run.
bool CharWork::callAniFunction(const char* name, std::int32_t callArgument) {
    if (m_ownScript == nullptr || name == nullptr) {
        return false;
    }
    KX3Script* script = m_ownScript->hasFunction(name) ? m_ownScript : getCharWorld().getCommonAniScript();
    if (script == nullptr || !script->hasFunction(name)) {
        return false;
    }
    // Its own thread, dropped with whatever the function left pending.
    auto* thread = new ScriptScnThread;
    if (thread == nullptr) {
        return false;
    }
    // The qualified call runs the base class's init even if ScriptScnThread has one of its own;
    // the fields the call needs are then filled in by hand.
    thread->ScriptThread::init();
    thread->m_chrId = m_chrId;
    thread->m_speed = 1.0f;
    thread->m_callArgument = callArgument;
    const bool ran = startScriptFunction(script, thread, name, true, true, false, false);
    thread->releaseFunctionWork(true);
    delete thread;
    return ran;
}

// Returns whether a function was started. With a valid index, a name and an own script, the old
// function's end hook runs, its timed sounds go and the move state is cleared before the name is
// looked up, so a missing function still has these effects. The thread is finished for a missing
// name only if reportMissing is set and the own script has an image.
bool CharWork::play_ani(std::int32_t threadIndex, const char* name, bool runNow, bool restartIfSame,
                        bool reportMissing, float blendTime, float speed, float startTime,
                        std::int32_t callArgument) {
    bool started = false;
    if (m_ownScript != nullptr && threadIndex >= 0 && threadIndex < static_cast<std::int32_t>(kThreadCount) &&
        name != nullptr) {
        ScriptScnThread& thread = m_threads[threadIndex];
        // The end hook comes first, while the thread still holds the old function's state; the
        // lines below overwrite it.
        thread.runEndHook();
        // The sounds the old function scheduled on this thread end with it.
        removeTimedSoundsOfCharacter(static_cast<ScriptCharacter*>(this), threadIndex);
        thread.clearMoveState();
        thread.m_chrId = m_chrId;
        thread.m_blendTime = blendTime;
        thread.m_defaultBlendTime = 0.2f;
        // A negative speed counts as stopped: -1 becomes 0, 0.5 stays 0.5.
        thread.m_speed = speed < 0.0f ? 0.0f : speed;
        thread.m_startTime = startTime;
        thread.m_callArgument = callArgument;
        KX3Script* common = getCharWorld().getCommonAniScript();
        if (m_ownScript->hasFunction(name)) {
            started = startScriptFunction(m_ownScript, &thread, name, runNow, restartIfSame, false, false);
        } else if (common != nullptr && common->hasFunction(name)) {
            started = startScriptFunction(common, &thread, name, runNow, restartIfSame, false, false);
        } else if (reportMissing && m_ownScript->m_image != nullptr) {
            frameworkLog(1, "play_ani(%d:%s, %s): function is not found. (%s)\n", m_chrId, getName(), name,
                         m_ownScript->m_name);
            thread.finish();
            thread.m_chrId = m_chrId;
        }
    }
    const std::int32_t mode = getCharWorld().getFieldMode();
    // The name is remembered even when nothing was started, but only for thread 0 and outside
    // field modes 10 and 11.
    if ((m_stateBits & kFlagRememberAni) != 0 && threadIndex == 0 && mode != 10 && mode != 11 && name != nullptr) {
        ObjectText::copyBounded(m_rememberedAniName, sizeof m_rememberedAniName - 1, name);
    }
    return started;
}

// The short form: thread 0, run at once, normal speed from time 0, with a missing function logged.
bool CharWork::playAni(const char* name, bool restartIfSame, float blendTime) {
    return play_ani(0, name, true, restartIfSame, true, blendTime, 1.0f, 0.0f, 0);
}

// Asks the own script only. callAniFunction may still find the same name in the common script when
// this returns false.
bool CharWork::hasAniFunction(const char* name) const {
    return m_ownScript != nullptr && name != nullptr && m_ownScript->hasFunction(name);
}

// A negative index asks whether at least one thread runs. An index past the last thread gives
// false, as does having no own script.
bool CharWork::isScriptThreadRunning(std::int32_t threadIndex) const {
    if (m_ownScript == nullptr) {
        return false;
    }
    if (threadIndex < 0) {
        for (const ScriptScnThread& thread : m_threads) {
            if (thread.isRunning()) {
                return true;
            }
        }
        return false;
    }
    return threadIndex < static_cast<std::int32_t>(kThreadCount) && m_threads[threadIndex].isRunning();
}

bool CharWork::isAniFunctionRunning(std::int32_t threadIndex, const char* name) const {
    return threadIndex >= 0 && threadIndex < static_cast<std::int32_t>(kThreadCount) && name != nullptr &&
           m_threads[threadIndex].isCurrentFunction(name);
}

// The pointer leads into the character's own array, so the caller must not delete it or keep it
// longer than the character.
ScriptScnThread* CharWork::getScriptThread(std::int32_t threadIndex) {
    return threadIndex >= 0 && threadIndex < static_cast<std::int32_t>(kThreadCount) ? &m_threads[threadIndex]
                                                                                      : nullptr;
}

// An index at or past kThreadCount stops the whole set, a negative one stops nothing: 2 ends
// thread 2 alone, 4 ends the four, -1 does nothing.
void CharWork::stopScriptThread(std::int32_t threadIndex) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kThreadCount); ++n) {
        if (threadIndex >= static_cast<std::int32_t>(kThreadCount) || n == threadIndex) {
            m_threads[n].finish();
            m_threads[n].m_chrId = m_chrId;
        }
    }
}

// Here only the exact value 4 means the whole set; 5 pauses nothing, although stopScriptThread
// would take it as all.
void CharWork::pauseScriptThread(std::int32_t threadIndex) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kThreadCount); ++n) {
        if (threadIndex == 4 || n == threadIndex) {
            m_threads[n].pause();
        }
    }
}

void CharWork::resumeScriptThread(std::int32_t threadIndex) {
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kThreadCount); ++n) {
        if (threadIndex == 4 || n == threadIndex) {
            m_threads[n].resume();
        }
    }
}

void CharWork::updateScriptThreads(float dt) {
    for (ScriptScnThread& thread : m_threads) {
        thread.update(dt);
    }
    m_linkTalkThread.update(dt);
}

void CharWork::updateScriptThreadsUnlessResting(float dt) {
    // Being inactive is not enough to skip the update: one of the two other fields must be nonzero
    // as well. An inactive character with both at zero keeps running its threads.
    if ((m_stateBits & kFlagInactive) != 0 && (m_driveSubCharacter != 0 || m_updateWhenInactive != 0)) {
        return;
    }
    updateScriptThreads(dt);
}
