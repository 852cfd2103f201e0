// The scene scripts' sound command: sound effects and voices played at once,
// at a place or on a schedule, stopped, waited for, faded and preloaded; the
// riding voices of a ride's start and end; reverb, footsteps, vibration and
// achievements.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/script/chara_refs.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/script/timed_sounds.h"
#include "game/tables/character_tables.h"

namespace ScriptCommands {

namespace {

// Operands shared by sub 0 (sound effect) and sub 50 (voice), kept as the script stores them:
// times stay integers until playSound converts them to seconds. A chr of 0xFFFF means no
// character. In flags, bit 1 places the sound and bit 2 becomes the toggle argument.
struct PlayOperands {
    std::int32_t id = 0;
    float volume = 0.0f;
    std::int32_t fade = 0;
    float a = 0.0f;
    float b = 0.0f;
    std::uint16_t flags = 0;
    std::uint16_t chr = 0xFFFF;
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float c = 0.0f;
    char node[64] = {};
    std::int32_t delay = 0;
    std::int32_t time2 = 0;
    std::int16_t time3 = 0;
    std::int16_t time4 = 0;
    std::uint16_t d = 0;
    std::uint16_t e = 0;
    std::int16_t time5 = 0;
};

// Reads the operands strictly in the order the script stores them; every read moves pos on, and
// the command later hands pos to next(). Adding, dropping or reordering a read shifts all the
// operands after it.
void readPlay(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, PlayOperands& play) {
    // Only the low 16 bits of the id are kept, so 65537 becomes 1 and -1 becomes 65535.
    play.id = static_cast<std::uint16_t>(typedInt(script, thread, pos));
    play.volume = typedFloat(script, thread, pos);
    play.fade = typedInt(script, thread, pos);
    play.a = thread.readCode<float>(pos);
    play.b = typedFloat(script, thread, pos);
    play.flags = thread.readCode<std::uint16_t>(pos);
    play.chr = thread.readCode<std::uint16_t>(pos);
    // The script stores three axes; the fourth component keeps its initial 1.0.
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        play.position[axis] = thread.readCode<float>(pos);
    }
    play.c = typedFloat(script, thread, pos);
    copyBounded(play.node, sizeof play.node, thread.readCodeString(pos));
    play.delay = typedInt(script, thread, pos);
    play.time2 = typedInt(script, thread, pos);
    play.time3 = thread.readCode<std::int16_t>(pos);
    play.time4 = thread.readCode<std::int16_t>(pos);
    play.d = thread.readCode<std::uint16_t>(pos);
    play.e = thread.readCode<std::uint16_t>(pos);
    // The two reads after this one discard their values but are still needed to bring pos to the
    // end of the operands.
    play.time5 = thread.readCode<std::int16_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);
    (void)thread.readCode<std::uint32_t>(pos);
}

// Plays a voice at once, or a sound effect at once or after its delay. The voice path never looks
// at the delay or the other times, so those operands have an effect only for sub 0.
void playSound(KX3Script& script, ScriptThread& thread, KX3App& app, PlayOperands& play, bool voice) {
    play.volume = std::clamp(play.volume, 0.0f, 1.0f);
    ScriptCharacter* character = play.chr != 0xFFFF ? script.resolveChara(play.chr, &thread, 0) : nullptr;
    const bool placed = (play.flags & 1) != 0;
    const std::uint8_t toggle = (play.flags & 2) != 0 ? 1 : 0;
    // A resolved character's position replaces the one from the script. If the character is
    // missing, the script's own position stands and the sound is still placed.
    if (placed && character != nullptr) {
        character->getPosition(play.position);
        play.position[3] = 1.0f;
    }
    // An unplaced sound passes null for position and node and -1 for the character, even when chr
    // named one; the character then still counts for the owner and for the timed entry.
    const float* position = placed ? play.position : nullptr;
    const char* node = placed && play.node[0] != '\0' ? play.node : nullptr;
    ScriptCharacter* placedCharacter = placed ? character : nullptr;
    const std::int32_t placedId = placedCharacter != nullptr ? placedCharacter->getId() : -1;
    const std::int32_t owner = getActingChrId(character, &thread);
    const float fade = shortSeconds(play.fade);
    if (voice) {
        // At 2 or more no voice is started, and the return comes before setTalking so that the
        // character is not marked as talking in silence.
        if (app.m_voiceModeByte >= 2) {
            return;
        }
        (void)app.playVoice(play.id, owner, play.volume, fade, play.a, play.b, toggle, position, play.c, node,
                            placedId, false);
        if (character != nullptr) {
            character->setTalking(true);
        }
        return;
    }
    // Only a delay of exactly zero plays now; otherwise the sound goes to the timed list. There
    // times 2 to 4 are cut to the delay, so a 3 second time under a 2 second delay becomes 2
    // seconds, while time5 is passed uncut.
    if (play.delay == 0) {
        (void)app.playSe(play.id, play.volume, fade, play.a, play.b, toggle, position, play.c, node, placedId, false);
        return;
    }
    // Times 2 to 4 never outlast the delay that holds them.
    const float delay = shortSeconds(play.delay);
    (void)addTimedSound(delay, std::min(shortSeconds(play.time2), delay), std::min(shortSeconds(play.time3), delay),
                        std::min(shortSeconds(play.time4), delay), shortSeconds(play.time5), static_cast<std::int16_t>(play.d),
                        play.e, character, static_cast<std::uint16_t>(play.id), play.volume, fade, play.a, play.b,
                        toggle, position, play.c, node, placedCharacter);
}

// One line of a rider: a voice value of its active voice row.
void speak(KX3App& app, std::int32_t id, std::uint32_t value) {
    const CharDataTable* table = app.getTables().charData;
    // A missing table, a negative id such as the -1 of an empty seat, or an id without an active
    // row all give a null row, and the line is silently left out.
    const CharDataTable::Voice* row = table != nullptr && id >= 0 ? table->findActive(id) : nullptr;
    // The bound keeps the index inside the twelve voice values used here.
    if (row != nullptr && value < 12) {
        (void)app.playVoice(row->voices[value], id, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
    }
}

// Makes the same lookup as speak() without playing anything, so that horseRideEnd can take another
// path when the row is missing.
bool hasVoiceRow(const KX3App& app, std::int32_t id) {
    const CharDataTable* table = app.getTables().charData;
    return table != nullptr && id >= 0 && table->findActive(id) != nullptr;
}

// Picks the closing lines of a horse ride from the ids saved at its start: voice[1] (s) answers
// according to who voice[0] (v1) was, then voice[2] (t) speaks if present. Every path leaves
// voice[0] at -1.
void horseRideEnd(KX3App& app, RidingVoices& ride) {
    const std::int32_t s = ride.voice[1];
    const std::int32_t t = ride.voice[2];
    const std::int32_t v1 = ride.voice[0];
    const std::uint32_t r = randomUint();
    // Drawn once and shared, so s and t get the same value when both use it: an even draw gives 4,
    // an odd one 3.
    const std::uint32_t evenOdd = (r & 1) == 0 ? 4 : 3;
    // Without a row for s, t speaks alone. The log line is written only if t is also absent and s
    // was a real id, so an empty seat is not reported.
    if (!hasVoiceRow(app, s)) {
        if (t == -1) {
            if (s != -1) {
                frameworkLog(1, "馬に乗ったときのボイスがテーブルにありません。(chrid:%d)\n", s);
            }
        } else {
            speak(app, t, evenOdd);
        }
        ride.voice[0] = -1;
        return;
    }
    if (s == 12) {
        speak(app, s, evenOdd);
    }
    // The reply depends on the pair. With v1 15, an s of 20 says 4; with v1 18 it says 4 but an s
    // of 37 says 3; with v1 0 it says 3 but an s of 10 says 4; with a v1 in none of the lists it
    // says 3.
    if (v1 == 15 || v1 == 31 || v1 == 17) {
        if (s != 12) {
            speak(app, s, 4);
        }
    } else if (v1 == 18) {
        speak(app, s, s == 37 || s == 12 ? 3 : 4);
    } else if (v1 == 0 || v1 == 1 || v1 == 23 || v1 == 40 || v1 == 44) {
        speak(app, s, s == 10 || s == 11 || s == 12 ? 4 : 3);
    } else if (s != 12) {
        speak(app, s, 3);
    }
    if (t != -1) {
        speak(app, t, evenOdd);
    }
    ride.voice[0] = -1;
}

// Runs in two steps that share the map's RidingVoices: step 0 saves the rider ids and lets the
// first rider speak, step 1 plays the closing lines from those saved ids. Step 1 does not look at
// the riders again, so it relies on step 0 having run. Other steps do nothing.
void rideVoices(KX3App& app, std::uint8_t sub, std::uint32_t step) {
    ScriptFieldMap* field = getFieldMap();
    RidingVoices* ride = field != nullptr ? field->getRidingVoices() : nullptr;
    if (ride == nullptr) {
        return;
    }
    if (step == 0) {
        // The cast to a signed 16-bit value turns 0xFFFF into -1, the value the later tests take
        // as nobody.
        ride->voice[0] = static_cast<std::int16_t>(ride->riders[0]);
        ride->voice[1] = static_cast<std::int16_t>(ride->riders[1]);
        // Only sub 59 has a third rider; sub 60 leaves voice[2] as it was and never reads it.
        if (sub == 59) {
            ride->voice[2] = static_cast<std::int16_t>(ride->riders[2]);
        }
        if (ride->voice[0] != -1) {
            speak(app, ride->voice[0], sub == 59 ? 2 : 5);
        }
        return;
    }
    if (step != 1) {
        return;
    }
    if (sub == 59) {
        horseRideEnd(app, *ride);
        return;
    }
    const std::int32_t s = ride->voice[1];
    if (s != -1) {
        const std::int32_t v1 = ride->voice[0];
        // For 37 the line is fixed by the first rider: 9 with 15, 17 or 31, otherwise 8. Anyone
        // else gets 9 on an even draw and 8 on an odd one.
        if (s == 37) {
            speak(app, s, v1 == 15 || v1 == 17 || v1 == 31 ? 9 : 8);
        } else {
            speak(app, s, (randomUint() & 1) == 0 ? 9 : 8);
        }
    }
    ride->voice[0] = -1;
    ride->voice[1] = -1;
}

// The player skipping: the sound waits do not hold the thread.
bool skipping() {
    ScriptEventControl* events = getEventControl();
    // Without an event control nothing counts as skipping, so the waits hold as usual.
    return events != nullptr && events->isBusy();
}

// Works in two passes over the same sub number: the first switch only reads operands, the second
// acts on them. This brings pos past the operands before any early exit through next(). The
// waiting subs return 0 without calling next(), which holds the thread on this command. A new sub
// needs a case in both switches if it has operands.
int seVoiceCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t sub = thread.readCode<std::uint8_t>(pos);
    PlayOperands play;
    std::int32_t id = 0;
    std::int32_t time = 0;
    float value = 0.0f;
    std::uint8_t curve = 0;
    std::uint16_t chr = 0xFFFF;
    std::int32_t voices[4] = {};
    float floats[15] = {};
    std::uint32_t number = 0;
    switch (sub) {
        case 0: case 50: readPlay(script, thread, pos, play); break;
        // Both subs store a character, but only the sound effect stop uses it; sub 51 reads it to
        // keep pos right.
        case 1: case 51:
            id = typedInt(script, thread, pos);
            time = typedInt(script, thread, pos);
            chr = thread.readCode<std::uint16_t>(pos);
            break;
        case 2: case 52: id = typedInt(script, thread, pos); break;
        case 3: case 53:
            id = typedInt(script, thread, pos);
            value = thread.readCode<float>(pos);
            time = thread.readCode<std::int16_t>(pos);
            break;
        case 4: case 54:
            id = typedInt(script, thread, pos);
            value = thread.readCode<float>(pos);
            time = thread.readCode<std::int16_t>(pos);
            curve = thread.readCode<std::uint8_t>(pos);
            break;
        case 5: case 55: id = static_cast<std::uint16_t>(thread.readCode<std::uint32_t>(pos)); break;
        case 57: case 62: case 63: chr = thread.readCode<std::uint16_t>(pos); break;
        case 58:
            chr = thread.readCode<std::uint16_t>(pos);
            for (std::int32_t& voice : voices) {
                voice = static_cast<std::uint16_t>(typedInt(script, thread, pos));
            }
            break;
        case 59: case 60: number = thread.readCode<std::uint32_t>(pos); break;
        case 100:
            number = static_cast<std::uint16_t>(thread.readCode<std::uint32_t>(pos));
            floats[0] = thread.readCode<float>(pos);
            floats[1] = thread.readCode<float>(pos);
            break;
        case 101:
            // The first thirteen and the last two values go to setReverb in different ways, so all
            // fifteen must be read in order.
            for (float& parameter : floats) {
                parameter = thread.readCode<float>(pos);
            }
            break;
        case 150: number = thread.readCode<std::uint16_t>(pos); break;
        // Sub 253 has an operand but no action below; it is read so that the following command is
        // found.
        case 250: case 251: case 253: number = thread.readCode<std::uint8_t>(pos); break;
        case 254: number = thread.readCode<std::uint16_t>(pos); break;
        case 255:
            for (std::uint32_t n = 0; n < 3; ++n) {
                floats[n] = thread.readCode<float>(pos);
            }
            break;
        default: break;
    }
    KX3App* app = getApp();
    // Tested after all reads and before any action, so operands from a faulty read are never used.
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // Resolved on demand, so subs without a character operand never look one up.
    auto character = [&]() { return script.resolveChara(chr, &thread, 0); };
    switch (sub) {
        case 0: case 50: playSound(script, thread, *app, play, sub == 50); break;
        // Stops the playing sound and also drops its timed entries, which could otherwise start
        // after the stop. The id is cut to 16 bits there because playSound hands it to the timed
        // list in that form. An unresolved character gives owner 0.
        case 1: {
            ScriptCharacter* owner = character();
            (void)app->stopSe(id, shortSeconds(time), owner != nullptr ? owner->getId() : 0);
            removeTimedSoundsById(static_cast<std::uint16_t>(id));
            break;
        }
        case 51: (void)app->stopVoice(id, shortSeconds(time)); break;
        case 2: case 52:
            if (!skipping() && (sub == 2 ? app->isSePlaying(id) : app->isVoicePlaying(id))) {
                return 0;
            }
            break;
        case 3: (void)app->setSeVolume(id, value, shortSeconds(time)); break;
        case 53: (void)app->setVoiceVolume(id, value, shortSeconds(time)); break;
        case 4: (void)app->setSePitch(id, value, shortSeconds(time), curve); break;
        case 54: (void)app->setVoicePitch(id, value, shortSeconds(time), curve); break;
        case 5: (void)app->preloadSe(id); break;
        case 55: (void)app->preloadVoice(id); break;
        case 57:
            if (!skipping() && app->getCharacterVoiceState(getActingChrId(character(), &thread), false) != 0) {
                return 0;
            }
            break;
        case 61: {
            ScriptFieldMap* field = getFieldMap();
            const RidingVoices* ride = field != nullptr ? field->getRidingVoices() : nullptr;
            // Asks about the rider saved by step 0 of the ride, so this wait belongs before step
            // 1, which overwrites voice[0] with -1.
            if (ride != nullptr && app->getCharacterVoiceState(ride->voice[0], false) != 0) {
                return 0;
            }
            break;
        }
        case 58:
            if (ScriptCharacter* speaker = character(); speaker != nullptr) {
                app->playRandomVoice(getActingChrId(speaker, &thread), voices[0], voices[1], voices[2], voices[3]);
                speaker->setTalking(true);
            }
            break;
        case 59: case 60: rideVoices(*app, sub, number); break;
        case 62:
            if (ScriptCharacter* speaker = character(); speaker != nullptr) {
                app->stopCharacterVoice(getActingChrId(speaker, &thread), 0.0f);
            }
            break;
        case 63:
            if (ScriptCharacter* speaker = character(); speaker != nullptr) {
                // A result of 0 means there is no voice to play, and nothing happens.
                if (const std::int32_t voice = app->findCharacterVoice(speaker->getId()); voice != 0) {
                    (void)app->playVoice(voice, speaker->getId(), 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr,
                                         -1, false);
                }
            }
            break;
        case 100: app->setReverbPreset(static_cast<std::int32_t>(number), floats[0], floats[1]); break;
        case 101:
            if (FSoundBase* sound = app->getSoundManager(); sound != nullptr) {
                (void)sound->setReverb(floats, floats[13], 1.0f, floats[14]);
            }
            break;
        case 150:
            if (ScriptFieldMap* field = getFieldMap(); field != nullptr) {
                if (ScriptCharacter* player = field->getPlayerChara(); player != nullptr) {
                    player->playFootstep(static_cast<std::uint16_t>(number), randomIntRange(0, 4));
                }
            }
            break;
        case 250: frameworkLog(0, "REC: %s\n", number == 0 ? "OK" : "NG"); break;
        case 251: app->m_frameworkValue = static_cast<std::uint8_t>(number); break;
        case 254: app->unlockTrophy(number); break;
        case 255: app->vibrate(floats[0], floats[1], floats[2]); break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// This 59 is the command's slot in the scene table and has nothing to do with sub 59 inside the
// command.
void registerSoundVoiceCommands(ScriptCommand* scene) { scene[59] = seVoiceCommand; }

}  // namespace ScriptCommands
