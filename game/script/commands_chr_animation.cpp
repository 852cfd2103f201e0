// Scene commands that animate characters and map objects: clips bound and
// released (add_chr_animeclip), a clip played on a slot (play_chr_animeclip,
// play_obj_animeclip), a slot held, weighted or waited on (chr_anime_slot),
// the functions of a character's animation script (play_chr_ani,
// play_chr_ani_ex), clips on attached equipment (play_equip_animeclip) and
// node overrides (chr_node_override).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_drivers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/objects/object_base.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/event_control.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Marks a record for clips that were added by name and not by group. Group operands are bytes as
// well, so a script's group 255 would look the same to the event control.
constexpr std::uint8_t kNoGroup = 255;
// Sub-command 8 reads exactly this many strings, used or not. The number is part of the operand
// layout, and changing it would shift the cursor.
constexpr std::uint32_t kClipGroupNames = 16;

// Without an app the mode counts as off. The clip command lets it override its own operand, and
// play_chr_ani passes it on as it is.
bool keepMode() {
    const KX3App* app = getApp();
    return app != nullptr && (app->getStateFlags() & kKeepMode) != 0;
}

// The name goes to a %s of the log, where a null pointer would be undefined behaviour.
const char* currentFunctionName(const ScriptThread& thread) {
    const char* name = thread.getCurrentFunctionName();
    return name != nullptr ? name : "";
}

// Loads made while the map's own script runs with tracking on are recorded,
// so that the event's end releases what was not undone.
EventControl* trackingControl(const ScriptThread& thread) {
    // Null means that nothing is recorded, and track and untrack then do nothing. The pointer
    // tests must stay ahead of the uses in the same condition. Script and map names are compared
    // without regard to case, so a script of another name is not tracked even during an event.
    const KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (app == nullptr || app->m_eventStarted == 0 || field == nullptr ||
        _stricmp(imageScriptName(thread), app->getCurrentMapName()) != 0) {
        return nullptr;
    }
    return field->getSkipControl();
}

// A record is described by character, group and both strings. The undoing sub-command has to pass
// the same four: 0 pairs with 1, 4 with 5, and 8 with 9. Sub-commands 6 and 7 load and remove by
// number and are not recorded.
void track(const ScriptThread& thread, ScriptCharacter* c, std::uint8_t group, const char* a, const char* b) {
    if (EventControl* control = trackingControl(thread)) {
        control->recordEventAsset(c, group, a, b);
    }
}

// Takes back what track noted, so that the event's end doesn't release something the script has
// already removed.
void untrack(const ScriptThread& thread, ScriptCharacter* c, std::uint8_t group, const char* a, const char* b) {
    if (EventControl* control = trackingControl(thread)) {
        control->unrecordEventAsset(c, group, a, b);
    }
}

// Start, end and third time of a clip; below 0 each is the clip's own (-1).
void readClipTimes(ScriptThread& thread, std::uint32_t& pos, float times[3]) {
    // All negative operands end up as one value: -0.5 becomes -1, while 0 stays a real time of 0.
    // Callers can therefore ask for "not given" with a plain test below 0.
    for (std::uint32_t n = 0; n < 3; ++n) {
        times[n] = thread.readCode<float>(pos);
        if (times[n] < 0.0f) {
            times[n] = -1.0f;
        }
    }
}

int addChrAnimeclipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* a = "";
    const char* b = "";
    std::int32_t value = 0;
    std::uint8_t group = 0;
    const char* names[kClipGroupNames] = {};
    // The first switch only reads operands and the second one acts. The split lets a faulted read
    // or an unknown character leave with the cursor correct and nothing changed. A new sub-command
    // with operands needs a case in both.
    switch (sub) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
        case 10:
        case 11:
        case 12:
            a = thread.readCodeString(pos);
            b = thread.readCodeString(pos);
            break;
        case 6:
        case 7: value = thread.readCode<std::int32_t>(pos); break;
        case 8:
            group = thread.readCode<std::uint8_t>(pos);
            for (const char*& name : names) {
                name = thread.readCodeString(pos);
            }
            break;
        case 9:
        case 15: group = thread.readCode<std::uint8_t>(pos); break;
        case 14:
            // Two strings follow the number. They are read for the sake of the cursor alone and
            // then dropped.
            value = thread.readCode<std::int32_t>(pos);
            (void)thread.readCodeString(pos);
            (void)thread.readCodeString(pos);
            break;
        case 16: a = thread.readCodeString(pos); break;
        default: break;
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        frameworkLog(1, "存在しないキャラに対してadd_chr_animeclip系コマンドを実行しました: (chrId:%d)\n",
                     static_cast<int>(id));
        // Only sub-command 16 answers the script. Its result is set to 0 here, since otherwise the
        // script would see whatever an earlier command had left.
        if (sub == 16) {
            script.m_intResult = 0;
        }
        return next(thread, pos);
    }
    switch (sub) {
        case 0:
            // The clip sets are changed first and replayClips follows, so that the replay works
            // with the new set. The same order holds for sub-commands 1 and 4 to 7.
            track(thread, c, kNoGroup, a, b);
            c->addClips(a, b, nullptr, 0, 0, 0);
            c->replayClips();
            break;
        case 1:
            untrack(thread, c, kNoGroup, a, b);
            // The removal goes by b, yet untrack was given both names, because sub-command 0
            // recorded both.
            c->removeClips("", b, 8, 0);
            c->replayClips();
            break;
        case 2: c->bindClipTable(a); break;
        case 4:
            track(thread, c, kNoGroup, a, "");
            c->addClips(a, "", nullptr, 0, 0, 0);
            c->replayClips();
            break;
        case 5:
            untrack(thread, c, kNoGroup, a, "");
            c->removeClips(a, "", 8, 0);
            c->replayClips();
            break;
        case 6:
            // The number is read as signed but handed on as 32 unsigned bits, so -1 would arrive
            // as 4294967295.
            c->addClips("", "", nullptr, 0, 0, static_cast<std::uint32_t>(value));
            c->replayClips();
            break;
        case 7:
            c->removeClips("", "", 8, static_cast<std::uint32_t>(value));
            c->replayClips();
            break;
        case 8:
            // Groups carry a number of their own, by which sub-command 9 removes them. Neither of
            // the two calls replayClips, unlike the loads by name.
            track(thread, c, group, "", "");
            c->addClips("", "", names, kClipGroupNames, group, 0);
            break;
        case 9:
            untrack(thread, c, group, "", "");
            c->removeClips("", "", group, 0);
            break;
        // The second argument is true for threads that are not scene threads.
        case 10: c->changeModelTo(a, thread.m_threadKind != 1); break;
        // A name shorter than three characters counts as none: "ab" passes a null pointer.
        // Sub-command 12 keeps the same limit but passes an empty string instead.
        case 11: c->changeSubModelTo(std::strlen(a) < 3 ? nullptr : a); break;
        case 12: c->setClipTableName(std::strlen(a) < 3 ? "" : a); break;
        case 13: c->clearAddedClipTable(); break;
        case 14: c->addClipTableValue(value); break;
        // Here the group byte is no group but a switch, on for every value except 0.
        case 15: c->setClipTableMark(group != 0); break;
        case 16: script.m_intResult = c->hasClip(a) ? 1 : 0; break;
        default: break;
    }
    return next(thread, pos);
}

// The new clip continues at the relative phase of the one playing on slot
// 0; false when the phase cannot be taken.
bool phaseOfSlotZero(ScriptCharacter& c, const char* clip, float& third) {
    float t = 0.0f;
    float s = 0.0f;
    float e = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    // Both ranges are needed, the running clip's and the new one's. third is written only on
    // success, so after a false return the caller still holds its own value.
    if (!c.getSlotTimes(0, &t, &s, &e) || !c.getClipRange(clip, &a, &b)) {
        return false;
    }
    const float d = e - s;
    // A clip with no length has no phase, and the division below would be by zero.
    if (d == 0.0f) {
        return false;
    }
    // The share of the old clip already played is carried over to the new one's length. With slot
    // 0 at 3 in a range of 2 to 6, a quarter is done; a new clip from 10 to 18 gets 2.0, an offset
    // from its start and not the absolute 12.
    const float phase = ((t - s) / d) * (b - a);
    // A phase at or past the end starts over at 0. In the example a time of 6 gives 8.0, the whole
    // length, and thus 0.
    third = b - a <= phase ? 0.0f : phase;
    return true;
}

int playChrAnimeclipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* clip = thread.readCodeString(pos);
    // Each of these bytes switches something on only when it is exactly 1; a 2 counts as off.
    std::uint8_t bytes[5];
    for (std::uint8_t& value : bytes) {
        value = thread.readCode<std::uint8_t>(pos);
    }
    float blend = thread.readCode<float>(pos);
    float times[3];
    readClipTimes(thread, pos, times);
    const auto slot = thread.readCode<std::uint8_t>(pos);
    const auto extra = thread.readCode<std::uint8_t>(pos);
    // The field map is required up front, since the start-time lookup further down uses it without
    // another test.
    if (thread.m_codeFault || getFieldMap() == nullptr) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        frameworkLog(1, "play_chr_animeclip( %d, %s ): chr is none  [%s][%s]\n", static_cast<int>(id), clip,
                     imageScriptName(thread), currentFunctionName(thread));
        return next(thread, pos);
    }
    // Only a scene thread carries the animation defaults and a speed.
    auto* scene = thread.m_threadKind == 1 ? static_cast<ScriptScnThread*>(&thread) : nullptr;
    if (scene != nullptr) {
        // A blend of -2 asks for the thread's default: m_blendTime if it is not negative,
        // otherwise m_defaultBlendTime. The tolerance is so small that no float next to -2 passes.
        // On other threads the -2 is not replaced here.
        if (std::fabs(blend + 2.0f) < 1.1920929e-07f) {
            blend = scene->m_blendTime >= 0.0f ? scene->m_blendTime : scene->m_defaultBlendTime;
        }
        // The thread's start time fills in only when the script gave no third time. As this comes
        // first, it also wins over the phase of slot 0 and the field map's start time, both of
        // which need times[2] to be still negative.
        if (times[2] < 0.0f && scene->m_startTime > 0.0f) {
            times[2] = scene->m_startTime;
        }
    }
    // The skip flag is applied after the defaults, so that a default blend can't bring back a
    // fade.
    const bool instant = script.m_skip == 1;
    if (instant) {
        blend = 0.0f;
    }
    // Two clip names are reserved as orders: one stops the slot, the other ends its loop using the
    // second time operand. Neither reaches playClip, nor the speed setting below.
    if (std::strcmp(clip, "_stop_") == 0) {
        c->stopClip(slot, blend);
    } else if (std::strcmp(clip, "_end_loop_") == 0) {
        c->endClipLoop(times[1]);
    } else {
        // When the phase is to be carried over, the start-time lookup is left out even if no phase
        // can be had; times[2] then stays -1.
        if (c->takeClipPhaseSync()) {
            if (times[2] < 0.0f) {
                (void)phaseOfSlotZero(*c, clip, times[2]);
            }
        } else if (times[0] < 0.0f && times[1] < 0.0f && times[2] < 0.0f) {
            float start = 0.0f;
            // The field map is asked only when the script and the thread gave none of the three
            // times. If it knows no start, -1 remains.
            if (getFieldMap()->getClipStartTime(clip, c, &start)) {
                times[2] = start;
            }
        }
        // The phase had to be taken before this call, because the new clip may replace the one on
        // slot 0 that it was measured from. Keep mode forces the fourth argument on, whatever the
        // script's byte says.
        const bool found = c->playClip(clip, blend, bytes[0] == 1, keepMode() || bytes[1] == 1, times, bytes[2] == 1,
                                       bytes[3] == 1, bytes[4] == 1, slot, extra);
        if (!found) {
            frameworkLog(2, "play_chr_animeclip(%s, %s) is failed. (%s)\n", c->getDisplayName(),
                         imageScriptName(thread), currentFunctionName(thread));
        }
        // A clip on slot 2 leaves the speeds alone. For other slots the speed is set even if the
        // clip wasn't found: the scene thread's m_speed, or 1 when that is negative or the thread
        // is of another kind.
        if (slot != 2) {
            c->setAnimeChannelSpeed(scene != nullptr && scene->m_speed >= 0.0f ? scene->m_speed : 1.0f, -1);
        }
    }
    // This comes last so that it covers whatever was just started, stopped or told to end its
    // loop.
    if (instant) {
        c->finishClips();
    }
    return next(thread, pos);
}

// Frames count at 30 a second; the thread's timers in units of 10 us.
constexpr double kTimerUnitsPerSecond = 100000.0;
constexpr double kFramesPerSecond = 30.0;

// The frame wait's limit: wide, and saturated instead of wrapping.
std::uint32_t frameWaitLimit(std::uint32_t frame, float speed) {
    // At speed 1 a wait of 30 frames gives 100000 units; speed 2 halves that to 50000 and speed
    // 0.5 doubles it. A speed of 0 means no scaling and also avoids the division by zero.
    double limit = std::trunc(static_cast<double>(frame) * kTimerUnitsPerSecond / kFramesPerSecond);
    if (speed != 0.0f) {
        limit /= static_cast<double>(speed);
    }
    // Written as a negation so that NaN is caught along with negative limits, which a negative
    // speed produces. Both give 0, a wait that is over at once.
    if (!(limit >= 0.0)) {
        return 0;
    }
    // Converting a double beyond the 32-bit range would be undefined, hence the cap before the
    // cast.
    return limit >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(limit);
}

int chrAnimeSlotCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // The command's own offset, saved on entry: a wait goes back to it, so the whole command is
    // read and run again on the next pass.
    const std::uint32_t start = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto slot = thread.readCode<std::uint8_t>(pos);
    float weight = 0.0f;
    float time = 0.0f;
    std::int8_t ease = 0;
    std::uint32_t value = 0;
    switch (sub) {
        case 1:
            weight = thread.readCode<float>(pos);
            time = thread.readCode<float>(pos);
            ease = thread.readCode<std::int8_t>(pos);
            break;
        case 2:
        // Sub-command 3 has an operand but no action below; it is read so that the cursor passes
        // it.
        case 3: value = thread.readCode<std::uint8_t>(pos); break;
        case 4:
        case 5: value = thread.readCode<std::uint32_t>(pos); break;
        default: break;
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    // Restoring the offset and returning 0 is what makes the thread wait. Nothing local survives
    // until the next pass, so progress has to be kept in the thread: kWaiting, m_waitAccumulated
    // and m_waitTarget.
    const auto wait = [&]() {
        thread.m_codeOffset = start;
        return 0;
    };
    // kWaiting must be cleared on the way out. Left set, it would make the next wait on this
    // thread believe it had already begun, and use the old limit.
    const auto done = [&]() {
        thread.m_flags &= ~ScriptThread::kWaiting;
        return next(thread, pos);
    };
    switch (sub) {
        case 0:
            // This wait needs no flag, as it simply asks the slot again on each pass. A character
            // that is gone, or a slot that has stopped, lets the script go on.
            if (c != nullptr && c->isSlotPlaying(slot)) {
                return wait();
            }
            break;
        case 1:
            if (c != nullptr) {
                c->setSlotWeight(slot, weight, time, ease);
            }
            break;
        case 2:
            if (c != nullptr) {
                c->setClipHold(value != 0);
            }
            break;
        case 4:
        case 5: {
            float t = 0.0f;
            float s = 0.0f;
            float e = 0.0f;
            // A clear flag marks the first pass, which sets the wait up; later passes find it set
            // and only measure.
            const bool first = (thread.m_flags & ScriptThread::kWaiting) == 0;
            bool timeUp = false;
            if (sub == 4) {
                if (first) {
                    thread.m_flags |= ScriptThread::kWaiting;
                    thread.m_waitAccumulated = 0;
                    // Threads other than scene threads pass 0, which frameWaitLimit takes as
                    // unscaled.
                    const float speed = thread.m_threadKind == 1 ? static_cast<ScriptScnThread&>(thread).m_speed : 0.0f;
                    thread.m_waitTarget = frameWaitLimit(value, speed);
                } else {
                    // Each later pass adds its frame time in whole units: a sixtieth of a second
                    // adds 1666. A negative step adds nothing, and the sum is capped so that it
                    // can't wrap and start the wait anew.
                    const double step = std::trunc(static_cast<double>(script.m_frameTime) * kTimerUnitsPerSecond);
                    const double sum = static_cast<double>(thread.m_waitAccumulated) + (step > 0.0 ? step : 0.0);
                    thread.m_waitAccumulated = sum >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
                    timeUp = thread.m_waitAccumulated >= thread.m_waitTarget;
                }
            } else if (first) {
                thread.m_flags |= ScriptThread::kWaiting;
            }
            // With no character or no times for the slot there is nothing left to wait for. It
            // leaves through done, because the flag may have been set just above.
            if (c == nullptr || !c->getSlotTimes(slot, &t, &s, &e)) {
                return done();
            }
            const float d = std::fabs(t - (c->isSlotReversed(0) ? e : s));
            const float length = std::fabs(e - s);
            if (sub == 4) {
                // A clip shorter than the frame never reaches it: the time decides.
                const bool beyond = static_cast<double>(value) > static_cast<double>(length) * kFramesPerSecond;
                // For a clip of one second, 30 frames, a wait for frame 45 is beyond the end and
                // runs until the timer is up. A wait for frame 20 ignores the timer and ends once
                // 20 whole frames are played.
                const bool waiting = beyond ? !timeUp : static_cast<double>(value) > std::floor(d * kFramesPerSecond);
                return waiting ? wait() : done();
            }
            // Sub-command 5 counts in percent of the clip: 50 on a clip of 2 seconds waits until
            // 1.0 second has been played. It has no timer.
            return static_cast<double>(value) * length / 100.0 > d ? wait() : done();
        }
        default: break;
    }
    return next(thread, pos);
}

int playChrAniCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto index = thread.readCode<std::uint8_t>(pos);
    const char* function = thread.readCodeString(pos);
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
        case 0: {
            // The acting thread restarting itself runs the new function now:
            // its offset is no longer this command's.
            const bool self = c->getAnimationThread(index) == &thread;
            (void)c->playAniOn(index, function, keepMode(), script.m_skip == 1, -1.0f, 1.0f, 0);
            if (self) {
                return 0;
            }
            break;
        }
        case 1: c->stopThread(index); break;
        case 2: {
            const char* name = c->getAniFunctionName(index);
            // The test is for a part of the name, so "walk" also answers 1 while "walk_slow" runs.
            // An index without a function name answers 0.
            script.m_intResult = name != nullptr && name[0] != '\0' && std::strstr(name, function) != nullptr ? 1 : 0;
            break;
        }
        default: break;
    }
    return next(thread, pos);
}

int playChrAniExCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto index = thread.readCode<std::uint8_t>(pos);
    const char* function = thread.readCodeString(pos);
    const float blend = thread.readCode<float>(pos);
    const float speed = thread.readCode<float>(pos);
    const auto value = thread.readCode<std::int32_t>(pos);
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    if (c == nullptr) {
        return next(thread, pos);
    }
    // Index 10 is no thread index here: it calls the function with the number as its argument. For
    // other indices the number is used twice, as a switch when it is not 0 and as the last
    // argument.
    if (index == 10) {
        (void)c->callAnimationFunctionWith(function, value);
    } else {
        (void)c->playAniOn(index, function, value != 0, true, blend, speed, value);
    }
    return next(thread, pos);
}

int playObjAnimeclipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    char name[192] = {};
    // The size is given as one less than the buffer. Since the array starts zeroed, its last byte
    // remains as the terminator even for a name that fills the rest.
    readTypedOperand(&script, nullptr, nullptr, name, sizeof name - 1, pos, &thread);
    const char* clip = thread.readCodeString(pos);
    const float blend = thread.readCode<float>(pos);
    const auto loop = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (!thread.m_codeFault && field != nullptr) {
        field->playMapObjectClipNamed(name, clip, blend, loop != 0);
    }
    return next(thread, pos);
}

// Every equipment object hung at the node plays the clip from its start.
int playEquipAnimeclipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* node = thread.readCodeString(pos);
    const char* clip = thread.readCodeString(pos);
    const auto loop = thread.readCode<std::uint8_t>(pos);
    (void)thread.readCode<std::uint8_t>(pos);
    const float blend = thread.readCode<float>(pos);
    float times[3];
    readClipTimes(thread, pos, times);
    ScriptFieldMap* field = getFieldMap();
    // A missing field map also gives a null character, so the test below is enough to use field as
    // well.
    ScriptCharacter* c = thread.m_codeFault || field == nullptr ? nullptr : script.resolveChara(id, &thread, 0);
    if (c != nullptr) {
        field->playEquipClip(c, node, clip, loop != 0, blend, times);
    }
    return next(thread, pos);
}

// The node overrides of the model: a control matrix the pose update
// applies to the node after its animation (the list set_node_matrix eases).
int chrNodeOverrideCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto id = thread.readCode<std::uint16_t>(pos);
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const char* node = thread.readCodeString(pos);
    ScriptCharacter* c = thread.m_codeFault ? nullptr : script.resolveChara(id, &thread, 0);
    // Not every character has an object behind it, nor every object a model. Each step passes null
    // along, and one test at the end covers them all.
    ObjectBase* object = c != nullptr ? c->asObject() : nullptr;
    FDaeController* model = object != nullptr ? object->getModel() : nullptr;
    if (model == nullptr) {
        return next(thread, pos);
    }
    // Null here means that the node has no override yet. The cases below differ mainly in what
    // they do about that: create one, or leave the node alone.
    FDaeControlJoint* control = model->findControlJoint(node);
    switch (sub) {
        case 0:
            // Running this twice keeps the first control and makes no second one for the same
            // node.
            if (control == nullptr) {
                (void)model->createControlJoint(node, true);
            }
            break;
        case 1:
            if (control != nullptr) {
                model->removeControlJoint(control);
            }
            break;
        case 100:
            // An existing control is reused and its matrix overwritten. Creation can still yield
            // null, so the pointer is tested again before the write.
            if (control == nullptr) {
                control = model->createControlJoint(node, false);
            }
            // Every element 0 but the last: the node shrinks to a point.
            if (control != nullptr) {
                control->m_control = Zizuz::Math::Matrix4(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f),
                                                          Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f),
                                                          Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f),
                                                          Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
            }
            break;
        case 101:
            if (control != nullptr) {
                // The identity cancels the shrinking but keeps the control in the model;
                // sub-command 1 is the one that removes it.
                control->m_control = Zizuz::Math::Matrix4::identity();
            }
            break;
        // The named entries the object keeps of its model: its hair controls.
        case 110: object->disableHairControl(node); break;
        case 111: object->enableHairControl(node); break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// As in registerCharacterCommands the index is the opcode, here up to 118. Where both fill the
// same table their indices must stay distinct, because a second entry at one index silently
// replaces the first.
void registerChrAnimationCommands(ScriptCommand* scene) {
    scene[44] = playChrAnimeclipCommand;
    scene[46] = chrAnimeSlotCommand;
    scene[47] = addChrAnimeclipCommand;
    scene[56] = playChrAniCommand;
    scene[57] = playChrAniExCommand;
    scene[80] = playObjAnimeclipCommand;
    scene[92] = chrNodeOverrideCommand;
    scene[118] = playEquipAnimeclipCommand;
}

}  // namespace ScriptCommands
