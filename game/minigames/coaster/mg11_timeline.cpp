/*
 * Turns table rows into ride actions by keeping an array of pointers in time order and a cursor
 * that moves along it. After create has filled and sorted the array, one advance call a frame
 * checks the cursor's event against the owner's clock and carries out at most that one event.
 * Finish and stop events can hold the cursor in place over many frames. Effects, sounds, targets
 * and map objects are all reached through the owner, so it must outlive the timeline.
 */
#include "game/minigames/coaster/mg11_timeline.h"

#include "framework/core/math_helpers.h"

namespace {

enum EventType : std::int16_t { Voice = 0, Target = 1, OpenObject = 2, Finish = 3, RideSpeed = 4, Sound = 5, Stop = 6 };

constexpr const char* kFinishEffect = "minigame/mini11_04.eff";
constexpr std::uint16_t kSeRun = 35766;
constexpr std::uint16_t kSeBrake = 35765;
constexpr float kRunFade = 0.6f;

const MG11Chara* charaRow(const Mg11DataTable* table, std::int16_t charaId) {
    if (table == nullptr) {
        return nullptr;
    }
    for (std::uint16_t n = 0; n < table->charaCount && n < table->characters.count(); ++n) {
        if (table->characters[n].charaId == charaId) {
            return &table->characters[n];
        }
    }
    return nullptr;
}

}  // namespace

void Mg11Timeline::create(const MG11TimeData* rows, std::uint16_t count, bool startStopped) {
    release();
    // The array points into the caller's rows, which must therefore outlive it. Without rows the
    // list stays empty, lastIndex becomes -1 and advance reports the end at once.
    if (rows != nullptr && count != 0 && events.resize(count) == Zizuz::ZE_RESULT_NO_ERROR) {
        for (std::uint16_t n = 0; n < count; ++n) {
            events[n] = &rows[n];
        }
    }
    lastIndex = static_cast<std::int16_t>(static_cast<std::int32_t>(events.count()) - 1);
    currentIndex = 0;
    sortByTime();
    stopped = startStopped;
}

void Mg11Timeline::sortByTime() {
    const std::uint32_t n = events.count();
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            // Equal times are not swapped here, yet a later swap can reorder them: times 5a, 5b, 3
            // become 3, 5b, 5a.
            if (events[i]->time > events[j]->time) {
                const MG11TimeData* swapped = events[i];
                events[i] = events[j];
                events[j] = swapped;
            }
        }
    }
}

void Mg11Timeline::reset() {
    currentIndex = 0;
    for (const MG11TimeData* e : events) {
        if (e->type == OpenObject && owner != nullptr) {
            owner->resetMapObject(e->objectName);
        }
    }
    if (events.count() != 0) {
        stopped = false;
    }
}

void Mg11Timeline::release() {
    if (effect >= 0 && owner != nullptr) {
        owner->stopEffect(effect);
    }
    effect = -1;
    events.resize(0);
    lastIndex = -1;
    currentIndex = 0;
}

// Both seats may speak with bit 3 of the work: one of them at random;
// otherwise the second seat.
std::int16_t Mg11Timeline::speaker() const {
    if ((owner->rideWork() & kBothSeatsSpeak) != 0) {
        return owner->seatCharaId((randomUint() & 1) != 0 ? 2 : 1);
    }
    return owner->seatCharaId(2);
}

void Mg11Timeline::changeSpeed(const MG11TimeData& e) {
    // The owner's last speed has to be read before moveScenePlaySpeed replaces it. Going from 0 to
    // 1 starts the run sound, while going from 1 to 2 changes no sound.
    if (e.playSpeed == 0.0f) {
        owner->stopSe(kSeRun, kRunFade);
        owner->playSeAtCar(kSeBrake, 0.0f);
    } else if (owner->lastPlaySpeed() == 0.0f && e.playSpeed > 0.0f) {
        owner->playSeAtCar(kSeRun, kRunFade);
        owner->playSeAtCar(kSeBrake, 0.0f);
    }
    owner->moveScenePlaySpeed(e.playSpeed, e.speedTime);
}

bool Mg11Timeline::advance() {
    if (owner == nullptr || currentIndex >= events.count()) {
        return true;
    }
    const MG11TimeData& e = *events[currentIndex];
    // Chosen before the time test, so with the both-seats bit set a random number is drawn even on
    // frames where no event is due.
    const std::int16_t speakerId = speaker();
    if (stopped || !(owner->rideTime() > e.time)) {
        return false;
    }
    switch (e.type) {
        case Voice:
            if (e.soundId == 0) {
                if (const MG11Chara* row = charaRow(owner->table(), speakerId); row != nullptr) {
                    owner->playVoice(row->voiceId, speakerId);
                }
            }
            break;
        case Target: {
            // Targets are addressed by their character id (4103 + the list
            // index). The gargoyle is known by its row wherever the table
            // puts it; the id 4173 names it too, for tables that hold it at
            // that place.
            const std::int32_t index = e.targetCharaId - kFirstTargetId;
            // Activation comes first and must succeed before the hook can start. Id 4173 gives
            // index 70, id 4110 gives index 7.
            if (owner->activateTarget(index, e.appearTime, e.leaveTime) &&
                (owner->isGargoyle(index) || e.targetCharaId == kGargoyleId)) {
                owner->startScriptHook(kGargoyleHook);
            }
            break;
        }
        case OpenObject:
            (void)owner->openMapObject(e.objectName, e.animSpeed);
            break;
        case Finish:
            // Takes several calls: the first starts the effect, later ones wait while it plays,
            // and the last clears the handle and reports the finish.
            if (effect < 0) {
                // A finish the effects could not start tries again next frame.
                effect = owner->startScreenEffect(kFinishEffect, 960.0f, 540.0f, 1.0f);
                return false;
            }
            if (owner->isEffectPlaying(effect)) {
                return false;
            }
            effect = -1;
            ++currentIndex;
            return true;
        case RideSpeed:
            changeSpeed(e);
            break;
        case Sound:
            owner->playSe(static_cast<std::uint16_t>(e.soundId));
            break;
        case Stop:
            // The cursor stays on the stop event. With the bit clear the event is simply passed.
            if ((owner->rideWork() & kStopBit) != 0) {
                stopped = true;
                return false;
            }
            break;
        default:
            // An unknown kind holds the timeline on it.
            return false;
    }
    ++currentIndex;
    return false;
}
