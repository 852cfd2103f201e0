// Scene commands on the application's game data, the party, the field's
// events and the event control's lists. Operands are always consumed, also
// when the field map or a character they need is missing.
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/random_pick.h"
#include "game/script/script_world.h"
#include "game/tables/text_tables.h"

namespace ScriptCommands {

namespace {

// A reference replaced by the resolved character's own id when it exists.
std::uint16_t resolvedId(KX3Script& script, ScriptThread& thread, std::uint16_t id) {
    // When nobody is found the reference itself comes back, so the party tests can still compare a
    // plain id whose character is not present.
    ScriptCharacter* character = script.resolveChara(id, &thread, 0);
    return character != nullptr ? character->getId() : id;
}

// Sets a character's display name, or the field map's name text when the id is kNoCharacter. A
// reference that resolves to nobody changes nothing, and the script goes on.
int setChrNameCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const char* text = thread.readCodeString(pos);
    const std::uint16_t id = thread.readCode<std::uint16_t>(pos);
    if (thread.m_codeFault) {
        return 0;
    }
    if (id == kNoCharacter) {
        if (ScriptFieldMap* field = getFieldMap()) {
            field->setNameText(text);
        }
    } else if (ScriptCharacter* character = script.resolveChara(id, &thread, 0)) {
        character->setDisplayName(text);
    }
    return next(thread, pos);
}

// The alternative list counts only while flag 814 is set and the application has such a list. If
// either is missing, the ordinary party list is counted.
std::uint32_t partyCount(const KX3App& app) {
    const bool alternative = app.checkFlag(814) && app.hasAltPartyList();
    return (alternative ? app.getAltPartyList() : app.getPartyList()).m_count;
}

// Adds one randomly chosen character to the party, preferring one who is not yet a member. The ids
// array must hold 24 entries, with kNoCharacter marking unused ones.
void partyJoinRandom(KX3App& app, ScriptFieldMap* field, const std::uint16_t* ids) {
    std::uint16_t candidates[24];
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < 24; ++i) {
        // Used entries are packed to the front so that the draw below cannot hit an empty one.
        // Duplicates stay and raise the odds: of 3, 3 and 5, id 3 has two chances in three.
        if (ids[i] != kNoCharacter) {
            candidates[count++] = ids[i];
        }
    }
    // This return also keeps the modulo below from dividing by zero.
    if (count == 0) {
        return;
    }
    std::uint16_t chosen = kNoCharacter;
    // The number of draws is limited because no draw can succeed once every candidate is already
    // in the party.
    for (std::uint32_t draw = 0; draw < 1000; ++draw) {
        const std::uint16_t id = candidates[randomUint() % count];
        if (!app.isPartyMember(id)) {
            chosen = id;
            break;
        }
    }
    // Reached when 1000 draws found only members. The first candidate then goes through the same
    // join steps as a newly found one.
    if (chosen == kNoCharacter) {
        frameworkLog(1, "無限ループ");
        chosen = candidates[0];
    }
    app.addPartyMember(chosen);
    app.recordJoin(chosen);
    // State bit 0x1000 holds back the follower update; the join itself is already done by then.
    if (field != nullptr && (app.getStateFlags() & 0x1000) == 0) {
        field->refreshFollowers();
    }
    // Runs after the join, so that the menu flags are worked out from the changed party.
    app.refreshMenuCharacterFlags();
}

// One command with many modes: the mode byte decides which operands follow and which part of the
// party is changed or queried. Queries answer through the script's integer result, and a missing
// application or field map gives a negative or zero answer in most of them.
int partyCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    // Each call of these helpers moves pos forward. Where a mode has several operands, they are
    // read in separate statements, because C++ does not fix the order in which function arguments
    // are evaluated.
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    auto u16 = [&] { return thread.readCode<std::uint16_t>(pos); };
    // Operands first: a missing application or field map still consumes them.
    switch (mode) {
        case 0:
        case 1: {
            const std::uint16_t id = u16();
            if (app != nullptr && !thread.m_codeFault) {
                if (mode == 0) {
                    app->addPartyMember(id);
                } else {
                    app->removePartyMember(id);
                }
                app->refreshMenuCharacterFlags();
            }
            break;
        }
        case 2: {
            const std::uint8_t keep = u8();
            // The followers are reset before the party is cleared. This step needs only the field
            // map, so it also runs without an application.
            if (field != nullptr) {
                field->resetFollowers();
            }
            if (app != nullptr && !thread.m_codeFault) {
                app->clearParty(keep);
            }
            break;
        }
        case 3:
        // Both modes reset the player and then refresh the followers. Mode 3 first releases the
        // riders and passes false to resetPlayer; mode 7 skips the release and passes true.
        case 7:
            if (field != nullptr) {
                if (mode == 3) {
                    field->releaseRiders();
                }
                field->resetPlayer(mode == 7);
                field->refreshFollowers();
            }
            break;
        case 4: {
            const std::uint16_t id = resolvedId(script, thread, u16());
            if (field != nullptr && !thread.m_codeFault) {
                field->setPlayerChr(id);
            }
            break;
        }
        case 5: {
            // The reference is resolved first, so a symbolic reference is compared with the party
            // by the character's own id.
            const std::uint16_t id = resolvedId(script, thread, u16());
            script.m_intResult = app != nullptr && app->isPartyMember(id) ? 1 : 0;
            break;
        }
        case 6: {
            std::uint16_t id = u16();
            // Reference 0xFFFE is handled apart from the others: it asks for the character acting
            // on this thread. Everything else goes through the usual resolving before the
            // comparison with the leader.
            id = id == 0xFFFE ? static_cast<std::uint16_t>(getActingChrId(nullptr, &thread)) : resolvedId(script, thread, id);
            script.m_intResult = field != nullptr && id == field->getLeaderId() ? 1 : 0;
            break;
        }
        case 8: {
            const std::uint16_t id = u16();
            float x = thread.readCode<float>(pos);
            float y = thread.readCode<float>(pos);
            // The last operand is not used, but it must be read so that pos ends behind it.
            u8();
            // Only ids 0 to 63 have a formation place here. The test comes after all four
            // operands, so a refused id still leaves pos at the next command.
            if (id > 63 || thread.m_codeFault) {
                break;
            }
            // NaN compares false everywhere: it lands on the low end.
            const float cx = x >= -2.0f ? (x <= 2.0f ? x : 2.0f) : -2.0f;
            const float cy = y >= 0.0f ? (y <= 3.0f ? y : 3.0f) : 0.0f;
            if (cx != x || cy != y) {
                frameworkLog(6, "set_formation(%.2f, %.2f) 範囲外を指定しています x(-2 ～ 2) y(0～3)\n",
                             static_cast<double>(cx), static_cast<double>(cy));
            }
            // The clamped place is stored in the application first; only then is the field map
            // asked to place the character.
            if (app != nullptr) {
                app->setFormation(id, cx, cy);
            }
            if (field != nullptr) {
                field->placeFormation(id);
            }
            break;
        }
        case 9: {
            const std::uint16_t id = resolvedId(script, thread, u16());
            script.m_intResult = app != nullptr && app->isTeamMember(id) ? 1 : 0;
            break;
        }
        // Answers whether the reference currently resolves to a character at all.
        case 10: script.m_intResult = script.resolveChara(u16(), &thread, 0) != nullptr ? 1 : 0; break;
        case 11: {
            const std::uint16_t id = u16();
            script.m_intResult = app != nullptr && app->isFrontMember(id) ? 1 : 0;
            break;
        }
        case 12: {
            const std::uint16_t a = u16();
            const std::uint16_t b = u16();
            ScriptCharacter* first = script.resolveChara(a, &thread, 0);
            // Compares the resolved characters, not the references, so two different references to
            // one character count as equal. The null test keeps two unresolved references from
            // matching each other.
            script.m_intResult = first != nullptr && first == script.resolveChara(b, &thread, 0) ? 1 : 0;
            break;
        }
        case 13: {
            std::uint16_t ids[24];
            // All 24 words belong to the command, used or not, so they are read even when nobody
            // can join.
            for (std::uint16_t& id : ids) {
                id = u16();
            }
            if (app != nullptr && !thread.m_codeFault) {
                partyJoinRandom(*app, field, ids);
            }
            break;
        }
        case 14: {
            const std::uint8_t b = u8();
            if (app != nullptr && !thread.m_codeFault) {
                app->partyOrder(b);
            }
            break;
        }
        case 15: {
            const std::uint8_t b = u8();
            if (app != nullptr && !thread.m_codeFault) {
                app->partyReset(b);
                // Only a reset with value 1 touches the field map. The followers are refreshed
                // first, and the leader becomes the player only if the map has no player after
                // that.
                if (b == 1 && field != nullptr) {
                    field->refreshFollowers();
                    if (field->getPlayerChara() == nullptr) {
                        field->takeLeaderAsPlayer();
                    }
                }
            }
            break;
        }
        case 16: script.m_intResult = app != nullptr ? static_cast<std::int32_t>(partyCount(*app)) : 0; break;
        case 17: {
            // The id is translated by mapCharaId and not resolved to a character, so no character
            // object is looked up here.
            const std::uint16_t id = mapCharaId(u16());
            if (app != nullptr && !thread.m_codeFault) {
                app->setPartyLeader(id);
            }
            break;
        }
        case 18: {
            const std::uint8_t n = u8();
            script.m_intResult = app != nullptr ? app->getPartyList().at(n) : kNoCharacter;
            break;
        }
        case 20: {
            // Thirty words are always consumed and the unused ones left out. The finished list is
            // handed over as a whole, so thirty unused words pass an empty list.
            CharacterList excluded;
            for (std::uint32_t i = 0; i < 30; ++i) {
                const std::uint16_t id = u16();
                if (id != kNoCharacter) {
                    excluded.add(id);
                }
            }
            if (app != nullptr && !thread.m_codeFault) {
                app->setExclusionList(excluded);
            }
            break;
        }
        case 21: {
            const std::uint16_t id = resolvedId(script, thread, u16());
            script.m_intResult = app != nullptr && app->getReserveList().contains(id) ? 1 : 0;
            break;
        }
        case 22: {
            const std::uint16_t a = u16();
            const std::uint16_t b = u16();
            if (app != nullptr && !thread.m_codeFault) {
                // The operands change places: the second one in the code is the first argument.
                app->join_vardan_party(b, a);
            }
            break;
        }
        case 23: {
            const std::uint16_t a = u16();
            if (app != nullptr && !thread.m_codeFault) {
                app->join_vardan_single(a);
            }
            break;
        }
        case 24:
            if (app != nullptr) {
                app->clearVardanParty();
            }
            break;
        case 25:
        case 26:
            if (app != nullptr) {
                if (mode == 25) {
                    app->savePartySnapshot();
                } else {
                    app->restorePartySnapshot();
                }
            }
            break;
        case 27:
        case 28: {
            const std::uint8_t b = u8();
            if (app != nullptr && !thread.m_codeFault) {
                // Mode 27 addresses switch 0 and mode 28 switch 1; any operand other than zero
                // turns the switch on.
                app->setPartySwitch(mode - 27u, b != 0);
            }
            break;
        }
        case 29: {
            const std::uint8_t b = u8();
            if (app != nullptr && !thread.m_codeFault) {
                app->setTeamRow(b);
            }
            break;
        }
        case 30: {
            std::uint16_t id = u16();
            // Ids up to 63 are used as they stand. Only larger values are treated as references
            // and resolved.
            if (id > 63) {
                id = resolvedId(script, thread, id);
            }
            // True for a front member and also for anyone on the fixed member list, whichever of
            // the two applies.
            script.m_intResult =
                app != nullptr && (app->isFrontMember(id) || app->getFixedMemberList().contains(id)) ? 1 : 0;
            break;
        }
        case 31:
            // Read only to step over the operand; its value has no effect.
            thread.readCode<std::uint32_t>(pos);
            if (field != nullptr) {
                field->rebuildFollowers();
            }
            break;
        default: break;  // 19 and above 31: no operands
    }
    return next(thread, pos);
}

// Modes 0 and 1 change the head look of the field's characters, modes 2 and 3 switch the event
// control's look flags on and off. Other modes have no operand and do nothing.
int headLookCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode == 0 || mode == 1) {
        thread.readCode<float>(pos);
        ScriptFieldMap* field = getFieldMap();
        // A missing field map or a code fault gives a count of 0, so the loop does not run and the
        // field pointer is not used.
        const std::uint32_t count = field != nullptr && !thread.m_codeFault ? field->getCharacterCount() : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            ScriptCharacter* character = field->getCharacter(i);
            // A character takes part only with bit 0x20000 set and all of 0x4000, 0x40 and 0x1
            // clear. Flags of 0x20000 pass, while 0x20001 is skipped.
            if (character == nullptr || (character->getFlags() & 0x20000) == 0 || (character->getFlags() & 0x4041) != 0) {
                continue;
            }
            if (mode == 0) {
                character->startFreeHeadLook();
            } else {
                character->lookAtNothing();
            }
        }
    } else if (mode == 2 || mode == 3) {
        if (ScriptEventControl* control = getEventControl()) {
            control->setLookFlags(mode == 2);
        }
    }
    return next(thread, pos);
}

// Consumes one byte and has no other effect; the read is needed to reach the next command.
int skipByteCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    thread.readCode<std::uint8_t>(pos);
    return next(thread, pos);
}

// Work value 10 is a balance and 11 a sum of gains: the first takes every change, the second only
// positive ones. Starting from zero, +5 and then -2 leave 3 in work 10 and 5 in work 11.
int addWorkPairCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::int16_t n = thread.readCode<std::int16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        // Adding as unsigned makes an overflow wrap instead of being undefined behaviour. Negative
        // amounts still work: -2 becomes 0xFFFFFFFE, and 5 plus that wraps to 3.
        app->setWork(10, static_cast<std::int32_t>(static_cast<std::uint32_t>(app->getWork(10)) + std::uint32_t(n)));
        if (n > 0) {
            app->setWork(11, static_cast<std::int32_t>(static_cast<std::uint32_t>(app->getWork(11)) + std::uint32_t(n)));
        }
    }
    return next(thread, pos);
}

// Carries nothing out but steps over the operands of each mode, whose sizes the cases spell out.
// Mode 15 also answers 0, so the script does not see an older result.
int retiredCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    switch (mode) {
        case 0: pos += 2; break;
        case 3:
        case 20: pos += 1; break;
        case 4:
        case 8: pos += 4; break;
        case 10:
            thread.readCodeString(pos);
            thread.readCodeString(pos);
            break;
        // Strings have no fixed length, so they must be read to find their end; the four bytes
        // behind this one can then be skipped by adding.
        case 12:
            thread.readCodeString(pos);
            pos += 4;
            break;
        case 13: pos += 8; break;
        case 15:
            pos += 4;
            script.m_intResult = 0;
            break;
        case 16: pos += 5; break;
        case 17: thread.readCodeString(pos); break;
        default: break;
    }
    // Adding to pos checks nothing by itself, so the final position is tested here before the
    // thread is sent there.
    if (!thread.codeAvailable(pos, 0)) {
        thread.m_codeFault = true;
    }
    return next(thread, pos);
}

// Writes the id of a random party member into a work value. Filter bit 2 keeps only front or fixed
// members, bit 1 leaves out id 0, and filter 3 applies both.
int setWorkRandomPartyCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t work = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t filter = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    if (app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    const CharacterList& party = app->getPartyList();
    // Large enough as long as the party's count stays within the list's capacity, since each
    // member is copied at most once.
    std::uint16_t passed[CharacterList::kCapacity];
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < party.m_count; ++i) {
        const std::uint16_t id = party.m_ids[i];
        if ((filter & 2) != 0) {
            // Front means one of the first four places with menu flag 0x1000000 clear. A fixed
            // member passes from any place and with that flag set.
            const bool front = i < 4 && !app->check_menu_chr_flag(id, 0x1000000, -1);
            if (!front && !app->getFixedMemberList().contains(id)) {
                continue;
            }
        }
        if ((filter & 1) != 0 && id == 0) {
            continue;
        }
        passed[count++] = id;
    }
    // If the filter leaves nobody, the work value keeps its old content, and the modulo is not
    // reached with zero.
    if (count != 0) {
        app->setWork(work, passed[randomUint() % count]);
    }
    return next(thread, pos);
}

// The kind byte is read in every mode but matters only in mode 1, where it is passed to the game
// data's initialisation.
int gameDataCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        if (mode == 0) {
            // The image has to be built first, because the item list is then refreshed from it.
            app->buildSaveImage(0);
            app->refreshItemListFromSaveImage();
        } else if (mode == 1) {
            app->initGameData(kind);
        }
    }
    return next(thread, pos);
}

// Starts the pair of work values over, so that later calls of addWorkPairCommand count from zero.
int clearWorkPairCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t pos = thread.readLineWord();
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        app->setWork(10, 0);
        app->setWork(11, 0);
    }
    return next(thread, pos);
}

// Answers 1 when two characters are closer together than the given distance, and 0 when either one
// cannot be resolved.
int chrInRangeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t a = thread.readCode<std::uint16_t>(pos);
    script.m_intResult = 0;
    // Other modes carry only the mode and one id. The remaining operands are read after this
    // return so that pos is right for both forms.
    if (mode != 0) {
        return next(thread, pos);
    }
    const std::uint16_t b = thread.readCode<std::uint16_t>(pos);
    const float distance = thread.readCode<float>(pos);
    const std::uint8_t useHeight = thread.readCode<std::uint8_t>(pos);
    if (thread.m_codeFault) {
        return 0;
    }
    ScriptCharacter* first = script.resolveChara(a, &thread, 0);
    ScriptCharacter* second = script.resolveChara(b, &thread, 0);
    if (first != nullptr && second != nullptr) {
        float p[3];
        float q[3];
        first->getPosition(p);
        second->getPosition(q);
        const float dx = p[0] - q[0];
        // Without the height option the second coordinate is left out and the distance is measured
        // on the ground plane.
        const float dy = useHeight != 0 ? p[1] - q[1] : 0.0f;
        const float dz = p[2] - q[2];
        // The comparison is strict. For points (0, 5, 0) and (3, 0, 4) the flat distance is 5, so
        // a limit of 5 answers 0 and 5.5 answers 1; with height it is about 7.07 and both answer
        // 0.
        script.m_intResult = std::sqrt(dx * dx + dy * dy + dz * dz) < distance ? 1 : 0;
    }
    return next(thread, pos);
}

int savedCounterCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    const KX3App* app = getApp();
    script.m_intResult = app != nullptr ? app->getSavedCounter(index) : 0;
    return next(thread, pos);
}

// The result is the masked bits themselves, not 0 or 1. State flags 0x3000 with mask 0x1000 give
// 4096, so a script should test for non-zero.
int testStatusCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint32_t mask = thread.readCode<std::uint32_t>(pos);
    const KX3App* app = getApp();
    script.m_intResult = app != nullptr ? static_cast<std::int32_t>(app->getStateFlags() & mask) : 0;
    return next(thread, pos);
}

// Hands one character, or with id 0xFFF8 each character of the field map, to the event control for
// saving. The caller chooses whether the id is resolved as a script reference or looked up
// directly in the field map.
void saveCharacterFlags(KX3Script& script, ScriptThread& thread, std::uint16_t id, bool resolve) {
    ScriptEventControl* control = getEventControl();
    ScriptFieldMap* field = getFieldMap();
    if (control == nullptr || field == nullptr) {
        return;
    }
    if (id == 0xFFF8) {
        const std::uint32_t count = field->getCharacterCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Empty places in the field's character list are skipped.
            if (ScriptCharacter* character = field->getCharacter(i)) {
                control->saveFlags(character);
            }
        }
        return;
    }
    ScriptCharacter* character = resolve ? script.resolveChara(id, &thread, 0) : field->findChara(id, 1);
    if (character != nullptr) {
        control->saveFlags(character);
    }
}

// Controls and queries field events by mode. Besides going on at once, a mode may yield behind its
// operands, or return 0 and keep the thread where it is, so the return value matters as much as
// the action.
int eventCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Kept for mode 1, which needs the command's own beginning to repeat itself and to notice
    // whether the thread was moved elsewhere.
    const std::uint32_t start = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    auto u16 = [&] { return thread.readCode<std::uint16_t>(pos); };
    auto typed = [&] { return typedInt(script, thread, pos); };
    if (thread.m_codeFault) {
        return 0;
    }
    switch (mode) {
        case 0: {
            const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
            if (field != nullptr && !thread.m_codeFault) {
                field->eventOperation(kind);
            }
            break;
        }
        case 1: {
            // The operand is consumed but not used: the event started below is the field's current
            // one.
            typed();
            if (field == nullptr || thread.m_codeFault) {
                break;
            }
            // An open list menu or message window postpones the start. Setting the offset back to
            // the command makes it read its operands again on the next try.
            if (field->isListMenuOpen() || field->isMessageWindowOpen()) {
                thread.m_codeOffset = start;
                return 0;
            }
            if (app != nullptr) {
                // Cleared only once the wait is over, and before the event starts, so the new
                // event does not find them still set.
                app->resetFlag(777);
                app->resetFlag(776);
                app->setStateFlags(app->getStateFlags() & ~0x2000000u);
            }
            // On success, an offset still equal to start means no function was put in place, so
            // the thread continues behind this command. A changed offset is left alone, since
            // moving on from pos would overwrite it.
            if (field->startCurrentEvent(&thread)) {
                // The event's function replaced this one; with no event to
                // start the thread goes on after the operands.
                return thread.m_codeOffset == start ? next(thread, pos) : 1;
            }
            // Without a successful start the thread ends here and does not continue behind the
            // command.
            thread.finish();
            return 0;
        }
        case 2: {
            const std::uint32_t v = thread.readCode<std::uint32_t>(pos);
            const std::int32_t current = field != nullptr ? field->getCurrentEventId() : 0;
            // Operand 0 asks for the current event's id, any other value asks whether that event
            // is running. With event 120 current, 0 answers 120, 120 answers 1 and 121 answers 0.
            script.m_intResult = v == 0 ? current : (static_cast<std::uint32_t>(current) == v ? 1 : 0);
            break;
        }
        case 3:
        case 4: {
            const std::int32_t e = typed();
            // Mode 3 asks for value 0 of the event's row and mode 4 for value 1. For event 0 the
            // name of the thread's function is passed along as well.
            script.m_intResult =
                field != nullptr ? field->getEventRowValue(e, e == 0 ? thread.m_functionName : nullptr, mode - 3u) : 0;
            break;
        }
        case 5: {
            const std::int32_t e = typed();
            script.m_intResult = field != nullptr && field->isEventOnOtherMap(e) ? 1 : 0;
            break;
        }
        case 7:
        case 9:
        case 11:
        case 19: {
            // These four modes share one operand and differ only in the switch they set. All of
            // them yield afterwards, even when there is no application to change.
            const std::uint16_t v = u16();
            if (thread.m_codeFault) {
                return 0;
            }
            if (app != nullptr) {
                if (mode == 7) {
                    // The running event may be skipped from the menu.
                    app->setSkippableEvent(v != 0);
                } else if (mode == 9) {
                    app->m_eventByte = v != 0;
                } else if (mode == 11) {
                    app->m_eventMode = v != 0;
                } else {
                    // This switch is inverted: operand 0 forbids skipping and any other value
                    // allows it again.
                    app->m_noSkip = v == 0 ? 1 : 0;
                }
            }
            return yieldAt(thread, pos);
        }
        case 8: {
            ScriptEventControl* control = getEventControl();
            // The thread yields only if an event was really skipped; otherwise it goes straight on
            // to the next command.
            if (control != nullptr && control->skipCurrentEvent()) {
                return yieldAt(thread, pos);
            }
            break;
        }
        case 10: return yieldAt(thread, pos);
        case 12: script.m_intResult = 0; break;
        case 13: {
            const std::int32_t e = typed();
            if (field != nullptr && !thread.m_codeFault && field->isEventBusy(e)) {
                // The command again next frame; on the event thread itself
                // the end part has taken this function's place and already
                // ran up to its first yield, and goes on from there.
                return 0;
            }
            break;
        }
        case 14:
            // Forgets the flags stored by modes 15 and 23 without applying them; mode 16 is the
            // one that restores them.
            if (ScriptEventControl* control = getEventControl()) {
                control->clearSavedFlags();
            }
            break;
        case 15:
        case 23: {
            const std::uint16_t id = u16();
            if (!thread.m_codeFault) {
                // Mode 15 resolves the id as a script reference, while mode 23 looks it up
                // directly in the field map.
                saveCharacterFlags(script, thread, id, mode == 15);
            }
            break;
        }
        case 16:
            if (ScriptEventControl* control = getEventControl()) {
                control->restoreSavedFlags();
            }
            break;
        case 17:
            if (app != nullptr) {
                app->m_eventSkipRequest = 0;
            }
            break;
        case 18: {
            const std::int32_t e = typed();
            if (field != nullptr && !thread.m_codeFault) {
                field->setCurrentEvent(e);
            }
            break;
        }
        case 20: {
            const std::int32_t e = typed();
            // The cast keeps the low 16 bits, so a row value of -1 reaches the script as 65535.
            script.m_intResult = field != nullptr ? static_cast<std::uint16_t>(field->getEventRowValue(e, nullptr, 2)) : 0;
            break;
        }
        case 21: {
            const std::uint16_t v = u16();
            if (field != nullptr && !thread.m_codeFault) {
                field->setEventSubState(v);
            }
            break;
        }
        case 22: {
            const std::int32_t e = typed();
            // Tests the operand against two fixed event ids and needs neither the field map nor
            // the running event.
            script.m_intResult = e == 10326 || e == 10327 ? 1 : 0;
            break;
        }
        default: break;  // 6 and above 23: no operands
    }
    return next(thread, pos);
}

// Changes or tests a character's menu flags: 0 sets, 1 resets, 2 toggles and 3 tests. Modes 4 and
// 5 save and load a temporary copy of the flags.
int menuChrFlagCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t ref = thread.readCode<std::uint16_t>(pos);
    const std::uint32_t bits = thread.readCode<std::uint32_t>(pos);
    KX3App* app = getApp();
    if (mode > 9 || app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    ScriptCharacter* character = script.resolveChara(ref, &thread, 0);
    // A character who is not present can still be addressed, because the reference is then
    // translated by mapCharaId.
    const std::uint16_t id = character != nullptr ? character->getId() : mapCharaId(ref);
    // Ids from 64 on are refused before any mode runs, which includes modes 4 and 5 although they
    // use no id. Mode 1 is the exception and passes such an id on.
    if (id >= 64 && mode != 1) {
        frameworkLog(1, "ScriptScn::scp_menu_chr_flag_cmd(%d): chrid(%d) is invlaid\n", mode, id);
        return next(thread, pos);
    }
    switch (mode) {
        case 0: app->set_menu_chr_flag(id, bits, -1); break;
        case 1: app->reset_menu_chr_flag(id, bits, -1); break;
        case 2:
            // The mask is switched as a whole: one test decides whether all its bits are reset or
            // all are set, not each bit for itself.
            if (app->check_menu_chr_flag(id, bits, -1)) {
                app->reset_menu_chr_flag(id, bits, -1);
            } else {
                app->set_menu_chr_flag(id, bits, -1);
            }
            break;
        case 3: script.m_intResult = app->check_menu_chr_flag(id, bits, -1) ? 1 : 0; break;
        case 4: app->saveTempMenuChrFlag(); break;
        case 5: app->loadTempMenuChrFlag(); break;
        // Modes 6 to 9 pass the range test above but have no effect.
        default: break;
    }
    return next(thread, pos);
}

// Only scene threads carry move settings, so the kind is tested before the cast; other threads
// answer 0.
int threadValueCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t pos = thread.readLineWord();
    script.m_intResult =
        thread.m_threadKind == 1 ? static_cast<std::int32_t>(static_cast<ScriptScnThread&>(thread).m_moveSettings[0]) : 0;
    return next(thread, pos);
}

// Answers one of two values from a character's name record: which 0 selects the first and 1 the
// second. A missing character, table or record, or a larger which, answers 0.
int chrNameValueCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t ref = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t which = thread.readCode<std::uint8_t>(pos);
    script.m_intResult = 0;
    ScriptCharacter* character = thread.m_codeFault ? nullptr : script.resolveChara(ref, &thread, 0);
    const KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    if (character != nullptr && names != nullptr) {
        const NameTableData* record = names->findBaseEntry(character->getId());
        // The model name is tried only when the id has no base entry of its own.
        if (record == nullptr) {
            record = names->findByName(character->getModelName());
        }
        if (record != nullptr && which <= 1) {
            script.m_intResult = which == 0 ? record->m_valueA : record->m_valueB;
        }
    }
    return next(thread, pos);
}

// Mode 3 changes a setting of the field's pair list, mode 4 clears one character's pairs and mode
// 5 adds a pair. The operands differ by mode, so each branch reads its own.
int chrPairListCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode == 3) {
        const std::int32_t v = thread.readCode<std::int32_t>(pos);
        if (ScriptFieldMap* field = getFieldMap(); field != nullptr && !thread.m_codeFault) {
            field->setPairListSetting(v);
        }
    } else if (mode == 4 || mode == 5) {
        const std::uint16_t ref = thread.readCode<std::uint16_t>(pos);
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        if (mode == 5) {
            first = thread.readCode<std::uint16_t>(pos);
            second = thread.readCode<std::uint16_t>(pos);
        }
        // A code fault is treated like a missing character, so ids from an incomplete read are not
        // resolved or added.
        ScriptCharacter* character = thread.m_codeFault ? nullptr : script.resolveChara(ref, &thread, 0);
        if (character != nullptr) {
            if (mode == 4) {
                character->clearPairs();
            } else {
                // Both 16-bit halves are packed into one value, the first in the low half and the
                // second in the high half. First 2 and second 1 give 65538, which is 0x00010002.
                character->addPair(first + second * 65536u);
            }
        }
    }
    return next(thread, pos);
}

// Only mode 0 has a further operand; other modes leave the application's mode word unchanged.
int setAppModeCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode == 0) {
        const std::uint8_t v = thread.readCode<std::uint8_t>(pos);
        if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
            app->m_scriptModeWord = v;
        }
    }
    return next(thread, pos);
}

// Works on one pick list that outlives the single command: a script clears it, adds ids one by one
// and then picks. The result of mode 2 only tells whether the pick succeeded, not which id was
// chosen.
int randomPickCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t mode = thread.readCode<std::uint8_t>(pos);
    if (mode == 0) {
        ScriptPickList::clear();
    } else if (mode == 1) {
        const std::uint16_t id = thread.readCode<std::uint16_t>(pos);
        if (!thread.m_codeFault) {
            ScriptPickList::add(id);
        }
    } else if (mode == 2) {
        script.m_intResult = ScriptPickList::pick() ? 1 : 0;
    }
    return next(thread, pos);
}

int applyPatchCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::int16_t level = thread.readCode<std::int16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        app->applyPatch(level);
    }
    return next(thread, pos);
}

}  // namespace

// The indexes are the scene opcodes, so the table must reach at least 230. An entry's index has to
// stay as it is, since scripts select the command by it.
void registerGameDataCommands(ScriptCommand* scene) {
    scene[39] = setChrNameCommand;
    scene[73] = partyCommand;
    scene[100] = headLookCommand;
    scene[127] = skipByteCommand;
    scene[137] = addWorkPairCommand;
    scene[140] = retiredCommand;
    scene[146] = setWorkRandomPartyCommand;
    scene[157] = gameDataCommand;
    scene[160] = clearWorkPairCommand;
    scene[165] = chrInRangeCommand;
    scene[167] = savedCounterCommand;
    scene[168] = testStatusCommand;
    scene[172] = eventCommand;
    scene[177] = menuChrFlagCommand;
    scene[180] = threadValueCommand;
    scene[182] = chrNameValueCommand;
    scene[189] = chrPairListCommand;
    scene[212] = setAppModeCommand;
    scene[213] = randomPickCommand;
    scene[230] = applyPatchCommand;
}

}  // namespace ScriptCommands
