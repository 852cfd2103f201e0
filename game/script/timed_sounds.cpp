/*
 * Keeps a singly linked list of sounds that replay at an interval within a time window, fading at
 * both ends. Records are appended through a tail link, and each update advances them and deletes
 * those that report their end. Every removal goes through one helper, which keeps head, tail and
 * count in step.
 */
#include "game/script/timed_sounds.h"

#include <algorithm>
#include <cstring>

#include "framework/core/list_bound.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/tables/sound_tables.h"

namespace {

constexpr std::uint32_t kTimedSoundBlock = 0x4000;

TimedSound* g_head = nullptr;
// The last record's link, so that an append does not walk the list.
TimedSound** g_tail = &g_head;
std::uint32_t g_count = 0;
ListBound g_bound(kTimedSoundCapacity);

// Deletes every record the predicate selects.
template <class Predicate>
void removeWhere(Predicate selects) {
    // Walking the links rather than the records lets the head be removed like any other record.
    TimedSound** link = &g_head;
    while (*link != nullptr) {
        TimedSound* record = *link;
        if (selects(*record)) {
            *link = record->next;
            delete record;
            --g_count;
        } else {
            link = &record->next;
        }
    }
    // The walk ends on the last remaining link, or on g_head when the list is empty. Without this,
    // the next append could write through a deleted record.
    g_tail = link;
}

}  // namespace

// Returns -1 once the record is finished and 0 otherwise; the caller does the deleting.
int TimedSound::update(float dt) {
    delay = std::max(delay - dt, 0.0f);
    if (delay > 0.0f) {
        return 0;
    }
    elapsed = std::min(elapsed + dt, window);
    if (elapsed >= window) {
        // A negative count loops without end. A count of 3 plays three windows: 3 and 2 start
        // another, 1 ends the record. Zero also ends after one window.
        if (repeats >= 0) {
            const std::int16_t old = repeats;
            repeats = static_cast<std::int16_t>(std::max(repeats - 1, 0));
            if (old < 2) {
                return -1;
            }
        }
        elapsed = 0.0f;
        // Makes the new window start with a sound at once instead of waiting out the old interval.
        countdown = 0.0f;
    }
    countdown = std::max(countdown - dt, 0.0f);
    if (countdown != 0.0f) {
        return 0;
    }
    countdown = interval;
    float playVolume = volume;
    // With fadeIn 4, elapsed 1 plays at a quarter of the volume. With window 10 and fadeOut 2,
    // elapsed 9 plays at half. A zero fade never enters its branch, so neither division sees a
    // zero.
    if (elapsed < fadeIn) {
        playVolume *= elapsed / fadeIn;
    } else if (elapsed > window - fadeOut) {
        playVolume *= 1.0f - (elapsed - (window - fadeOut)) / fadeOut;
    }
    if (followed != nullptr) {
        followed->getPosition(position);
    }
    KX3App* app = getApp();
    const SeTable* table = app != nullptr ? app->getTables().se : nullptr;
    const SeTableData* row = table != nullptr ? table->find(soundId) : nullptr;
    if (row != nullptr) {
        const std::int32_t character = followed != nullptr ? followed->getId() : -1;
        (void)app->playSoundEntry(*row, playVolume, p1, 0.0f, p2, p3, byteParameter, positionPointer, p4,
                                  objectName[0] != '\0' ? objectName : nullptr, character, false);
    }
    return 0;
}

// The list owns the returned record, so the pointer holds only until a removal or update deletes
// it. Null means nothing was added.
TimedSound* addTimedSound(float window, float interval, float fadeIn, float fadeOut, float delay,
                          std::int16_t repeats, std::uint16_t slot, const void* owner, std::uint16_t soundId,
                          float volume, float p1, float p2, float p3, std::uint8_t byteParameter,
                          const float* position, float p4, const char* objectName, ScriptCharacter* followed) {
    KX3App* app = getApp();
    if (app != nullptr && (app->getStateFlags() & kTimedSoundBlock) != 0) {
        return nullptr;
    }
    if (!g_bound.admits(g_count, "addTimedSound")) {
        return nullptr;
    }
    auto* record = new TimedSound();
    if (record == nullptr) {
        frameworkLog(1, "addTimedSound: no memory for sound %d\n", soundId);
        return nullptr;
    }
    record->window = window;
    // Interval and fades are capped at the window: a fadeOut of 5 in a window of 2 would otherwise
    // start below full volume.
    record->interval = std::min(interval, window);
    record->fadeIn = std::min(fadeIn, window);
    record->fadeOut = std::min(fadeOut, window);
    record->delay = delay;
    record->repeats = repeats;
    record->slot = slot;
    record->owner = owner;
    record->soundId = soundId;
    record->volume = volume;
    record->p1 = p1;
    record->p2 = p2;
    record->p3 = p3;
    record->byteParameter = byteParameter;
    if (position != nullptr) {
        // Copied, so the caller's array need not outlive the call.
        std::memcpy(record->position, position, 3 * sizeof(float));
        record->positionPointer = record->position;
    }
    record->p4 = p4;
    if (objectName != nullptr) {
        copyBounded(record->objectName, sizeof record->objectName, objectName);
    }
    record->followed = followed;
    *g_tail = record;
    g_tail = &record->next;
    ++g_count;
    return record;
}

void clearTimedSounds() {
    removeWhere([](const TimedSound&) { return true; });
}

void removeTimedSoundsById(std::uint16_t soundId) {
    removeWhere([soundId](const TimedSound& record) { return record.soundId == soundId; });
}

// A slot of -1 matches every slot of the owner.
void removeTimedSoundsOfCharacter(const void* owner, std::int32_t slot) {
    removeWhere([owner, slot](const TimedSound& record) {
        return record.owner == owner && (slot == -1 || record.slot == slot);
    });
}

void releaseTimedSoundCharacter(ScriptCharacter* character) {
    if (character == nullptr) {
        return;
    }
    // Records owned by the character go entirely. Others that merely follow it stay, playing on
    // from the last position copied, with the pointer cleared so that update() no longer reads the
    // character.
    removeTimedSoundsOfCharacter(character, -1);
    for (TimedSound* record = g_head; record != nullptr; record = record->next) {
        if (record->followed == character) {
            record->followed = nullptr;
        }
    }
}

void updateTimedSounds(float dt) {
    // The predicate does the advancing itself, so each record is updated once per call and deleted
    // in the same pass.
    removeWhere([dt](TimedSound& record) { return record.update(dt) == -1; });
}

TimedSound* getTimedSounds() { return g_head; }

std::uint32_t getTimedSoundCount() { return g_count; }
