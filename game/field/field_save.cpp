// The field's characters in a save image: each character's record written
// field by field, and the records spread back over the map's characters
// with their script threads resumed. The image is a file the player can
// edit: the record count is held to the records there are and every text
// is terminated before it is used.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/minimap_work.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_characters.h"
#include "game/app/save/save_image_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/support_routines.h"

using namespace SaveBytes;

// The save and restore loops below run to KX3Script::kVarCount, so a larger count also widens the
// block at kScriptVars. The build stops here if the two counts drift apart.
static_assert(FieldScene::kSceneScriptVars == KX3Script::kVarCount, "a save keeps every scene-script variable");

// Turns a script pointer, which means nothing in a later run, into a small number the save can
// hold. The numbers 1, 2, 3 and 7 are part of the saved format and are matched by the switch in
// restoreSavedCharacters, so both must change together. The result 0 covers no script as well as a
// script that is none of the four known owners.
std::int32_t FieldMap::ownerKindOf(const KX3Script* script, const CharWork& character) const {
    // Tested first because a character may have no script of its own: a null script would
    // otherwise equal that null pointer and be saved as kind 1.
    if (script == nullptr) {
        return 0;
    }
    if (script == character.getOwnScript()) {
        return 1;
    }
    if (script == &m_scripts[kMapScript]) {
        return 2;
    }
    if (app != nullptr && script == app->getSystemScript()) {
        return 3;
    }
    if (script == &m_scripts[kCommonScript]) {
        return 7;
    }
    return 0;
}

// Fills one record from the n-th character. When there is no such character the record is left
// untouched, so its bytes are whatever the caller put there. Each offset used here has its
// counterpart in restoreSavedCharacters.
void FieldMap::writeSavedCharacter(std::uint32_t n, std::uint8_t* record) const {
    const CharWork* character = getCharacter(n);
    if (character == nullptr) {
        return;
    }
    const CharWork& c = *character;
    putFloat3(record + SavedCharacter::kPosition, c.getPosition().m_elements);
    putVector3(record + SavedCharacter::kPosition2, c.m_position2);
    putVector3(record + SavedCharacter::kPosition3, c.m_position3);
    putVector3(record + SavedCharacter::kPosition4, c.m_position4);
    putFloat3(record + SavedCharacter::kRotation, c.getRotation().m_elements);
    putFloat3(record + SavedCharacter::kScale, c.getScale().m_elements);
    putU32(record + SavedCharacter::kFlags, c.getCharFlags());
    putU32(record + SavedCharacter::kFlags2, c.m_charFlags2);
    putU32(record + SavedCharacter::kValue104, c.m_value104);
    putU16(record + SavedCharacter::kCharacterId, c.getId());
    for (std::uint32_t k = 0; k < 3; ++k) {
        putU16(record + SavedCharacter::kU16Values + 2 * k, c.m_u16Values[k]);
    }
    for (std::uint32_t k = 0; k < 6; ++k) {
        putU32(record + SavedCharacter::kValues116 + 4 * k, c.m_values116[k]);
    }
    putVector3(record + SavedCharacter::kVector140, c.m_vector140);
    putU32(record + SavedCharacter::kValue156, c.m_value156);
    // The facing goes to slot A and its target to slot C, with m_rotationB between them. The
    // restore uses the same pairing.
    putFloat3(record + SavedCharacter::kRotationA, c.m_facing.m_elements);
    putVector3(record + SavedCharacter::kRotationB, c.m_rotationB);
    putFloat3(record + SavedCharacter::kRotationC, c.m_facingTarget.m_elements);
    for (std::uint32_t t = 0; t < CharWork::kThreadCount; ++t) {
        const ScriptScnThread& thread = c.getThread(t);
        std::uint8_t* out = record + SavedCharacter::kThreads + t * kSavedScriptThreadSize;
        putText(out + SavedScriptThread::kScriptName, SavedScriptThread::kScriptNameSize, thread.m_scriptName);
        putText(out + SavedScriptThread::kFunctionName, SavedScriptThread::kFunctionNameSize, thread.m_functionName);
        // The owner is saved as a kind relative to this character: its own script gives 1,
        // whichever character it is.
        putI32(out + SavedScriptThread::kOwnerKind, ownerKindOf(thread.m_script, c));
    }
    // Without a script of its own, the character leaves the variable block of the record as it
    // was.
    if (const KX3Script* own = c.getOwnScript()) {
        for (std::uint32_t k = 0; k < KX3Script::kVarCount; ++k) {
            putI32(record + SavedCharacter::kScriptVars + 4 * k, own->getVar(k));
        }
    }
    // Raw 16-byte blocks at 0, 16 and 32 from kValues864, copied back the same way on restore.
    for (std::uint32_t k = 0; k < 3; ++k) {
        std::memcpy(record + SavedCharacter::kValues864 + 16 * k, c.m_values864[k], 16);
    }
    putU64(record + SavedCharacter::kValue912, c.m_value912);
    putU32(record + SavedCharacter::kValue920, c.m_value920);
}

// Matches records to live characters by id, not by position in the list. A record whose character
// is not on the map is skipped, and a character without a record keeps its state. For each match
// the values come first, then the flags, then the threads, so a resumed function starts on the
// restored state.
void FieldMap::restoreSavedCharacters(const std::uint8_t* image) {
    for (std::uint32_t k = 0; k < readSavedCharacterCount(image); ++k) {
        const std::uint8_t* record = savedCharacterRecord(image, k);
        CharWork* c = findChara(savedCharacterId(record), 1);
        if (c == nullptr) {
            continue;
        }
        const std::uint32_t flags = savedCharacterFlags(record);
        // This bit of the saved flags leaves the character's live values, flags and threads alone.
        // Only the action change and the overlap check below still apply to it.
        const bool keepsLive = (flags & kSavedCharacterKeepsLiveState) != 0;
        if (!keepsLive) {
            // Scratch space for each getFloat4 call; only the first three elements are used.
            float vector[4];
            getFloat4(record + SavedCharacter::kPosition, vector);
            c->setPosition(Zizuz::Math::Vector3(vector[0], vector[1], vector[2]));
            getVector3(record + SavedCharacter::kPosition2, c->m_position2);
            getVector3(record + SavedCharacter::kPosition3, c->m_position3);
            getVector3(record + SavedCharacter::kPosition4, c->m_position4);
            getFloat4(record + SavedCharacter::kRotation, vector);
            c->setRotation(Zizuz::Math::Vector3(vector[0], vector[1], vector[2]));
            getFloat4(record + SavedCharacter::kScale, vector);
            c->setScale(Zizuz::Math::Vector3(vector[0], vector[1], vector[2]));
            // The mask is the complement of 0x10020000, so bits 17 and 28 are never taken from the
            // save. A saved word 0x10020001 becomes 0x00000001.
            c->setCharFlagsWord(flags & 0xEFFDFFFFu);
            c->m_charFlags2 = getU32(record + SavedCharacter::kFlags2);
            c->m_value104 = getU32(record + SavedCharacter::kValue104);
            for (std::uint32_t n = 0; n < 3; ++n) {
                c->m_u16Values[n] = getU16(record + SavedCharacter::kU16Values + 2 * n);
            }
            for (std::uint32_t n = 0; n < 6; ++n) {
                c->m_values116[n] = getU32(record + SavedCharacter::kValues116 + 4 * n);
            }
            getVector3(record + SavedCharacter::kVector140, c->m_vector140);
            c->m_value156 = getU32(record + SavedCharacter::kValue156);
            getFloat4(record + SavedCharacter::kRotationA, vector);
            c->m_facing = Zizuz::Math::Vector3(vector[0], vector[1], vector[2]);
            getVector3(record + SavedCharacter::kRotationB, c->m_rotationB);
            getFloat4(record + SavedCharacter::kRotationC, vector);
            c->m_facingTarget = Zizuz::Math::Vector3(vector[0], vector[1], vector[2]);
            // The variables are set before any thread is started below, so a resumed function
            // finds the saved values.
            if (KX3Script* own = c->getOwnScript()) {
                for (std::uint32_t n = 0; n < KX3Script::kVarCount; ++n) {
                    own->setVar(n, getI32(record + SavedCharacter::kScriptVars + 4 * n));
                }
            }
            for (std::uint32_t n = 0; n < 4; ++n) {
                c->m_restoredWords[n] = getU32(record + SavedCharacter::kReserved848 + 4 * n);
            }
            for (std::uint32_t n = 0; n < 3; ++n) {
                std::memcpy(c->m_values864[n], record + SavedCharacter::kValues864 + 16 * n, 16);
            }
            c->m_value912 = getU64(record + SavedCharacter::kValue912);
            c->m_value920 = getU32(record + SavedCharacter::kValue920);
        }
        // Tests the live action, as no action is read from the record here, and applies to both
        // kinds of character.
        if (c->m_actionId == 1) {
            c->changeAction(100, 0);
        }
        if (keepsLive) {
            checkPlayerOverlap(c);
            continue;
        }
        // The word stored above is read back and passed through the flag routines: clear bits go
        // to resetChrFlags, set bits to setChrFlags. Each of the 32 bits is handled by exactly one
        // of the two calls.
        const std::uint32_t word = c->getCharFlags();
        resetChrFlags(c, ~word);
        setChrFlags(c, word);
        for (std::uint32_t t = 0; t < CharWork::kThreadCount; ++t) {
            FSavedScriptThread saved;
            (void)readSavedScriptThread(record, t, &saved);
            ScriptScnThread& thread = c->getThread(t);
            // The thread is emptied before its saved owner is examined, so a record with nothing
            // to resume leaves it cleared.
            thread.releaseFunctionWork(true);
            thread.clear();
            KX3Script* script = nullptr;
            // The reverse of ownerKindOf. Kind 0 or an unknown number from an edited file leaves
            // the script null, and the thread is then not started.
            switch (saved.ownerKind) {
                case 1:
                    script = c->getOwnScript();
                    break;
                case 2:
                    script = &m_scripts[kMapScript];
                    break;
                case 3:
                    script = app != nullptr ? app->getSystemScript() : nullptr;
                    break;
                case 7:
                    script = &m_scripts[kCommonScript];
                    break;
                default:
                    break;
            }
            if (saved.resumesFunction() && script != nullptr) {
                // Set after clear() and before the start, so the thread already carries its
                // character's id when the function begins.
                thread.m_chrId = c->getId();
                (void)startScriptFunction(script, &thread, saved.functionName, true, true, false, true);
            }
        }
    }
    // Done once after the loop, whether or not a record matched a character. The size copied is
    // that of the live m_small, so changing that array changes how much of the image is read.
    if (m_minimap != nullptr) {
        std::memcpy(m_minimap->m_small, image + SaveImage::kMinimapSmallRecords.offset, sizeof m_minimap->m_small);
        for (std::uint32_t n = 0; n < 3; ++n) {
            m_minimap->m_values[n] = getI32(image + SaveImage::kMinimapValues.offset + 4 * n);
        }
    }
}
