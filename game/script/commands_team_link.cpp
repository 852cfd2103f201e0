// Scene commands on the teams, the links between characters with their
// camp pages and brave points, and the wanted monsters of the field.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/brave_point_record.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/inventory_characters.h"
#include "game/script/script_world.h"
#include "game/tables/character_tables.h"

namespace ScriptCommands {

namespace {

// A single bit, bit 30, set among a character's second flags just before the field is given it as
// a wanted monster.
constexpr std::uint32_t kWantedMonsterFlag = 0x40000000;

// A party character id: the script ranges mapped, ids above 64 taken from
// the character they resolve to (-1 when none).
std::int32_t partyId(KX3Script& script, ScriptThread& thread, std::uint16_t id) {
    // Mapping comes before the range test, so a script id that maps to 64 or less is answered at
    // once, whether or not such a character is present.
    const std::uint16_t mapped = mapCharaId(id);
    if (mapped <= 64) {
        return mapped;
    }
    ScriptCharacter* character = script.resolveChara(mapped, &thread, 0);
    // The resolved id is returned without a range check, so callers that index by it must test the
    // upper bound as well as -1.
    return character != nullptr ? character->getId() : -1;
}

// Narrowing turns the -1 of a failed lookup into 0xFFFF, the same value as kNoCharacter, so calls
// taking the result see no character.
std::uint16_t asId(std::int32_t id) { return static_cast<std::uint16_t>(id); }

// Taking the array by reference fixes the length at eight, and pos moves on by as many single-byte
// reads.
void readBytes(ScriptThread& thread, std::uint32_t& pos, std::uint8_t (&out)[8]) {
    for (std::uint8_t& value : out) {
        value = thread.readCode<std::uint8_t>(pos);
    }
}

int teamCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // Each read moves pos forward, and next is given that position on every exit, early ones
    // included, so all of an op's operands must be read even when nothing will be done with them.
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    // Every form reads its operands first; a cut script changes nothing.
    std::int32_t team = 0;
    std::uint16_t chr = kNoCharacter;
    std::uint8_t flag = 0;
    std::uint8_t bytes[8] = {};
    char map[192] = {};
    float values[4] = {};
    // Widths and order here mirror how the script encodes each op; a wrong one would shift
    // everything read after it. Ops 1 and 9, 5 and 6, or 12 and 2 take the same operands but
    // differ in whether the team is a plain byte or a typed value.
    switch (op) {
        case 0: case 1: case 10: team = thread.readCode<std::uint8_t>(pos); break;
        case 2: case 16: team = typedInt(script, thread, pos); chr = thread.readCode<std::uint16_t>(pos); break;
        case 3: chr = thread.readCode<std::uint16_t>(pos); break;
        case 4:
            team = thread.readCode<std::uint8_t>(pos);
            readTypedOperand(&script, nullptr, nullptr, map, sizeof map, pos, &thread);
            for (float& value : values) {
                value = thread.readCode<float>(pos);
            }
            break;
        case 5: team = thread.readCode<std::uint8_t>(pos); flag = thread.readCode<std::uint8_t>(pos); break;
        case 6: team = typedInt(script, thread, pos); flag = thread.readCode<std::uint8_t>(pos); break;
        case 8: flag = thread.readCode<std::uint8_t>(pos); break;
        case 9: team = typedInt(script, thread, pos); break;
        case 11: team = thread.readCode<std::uint8_t>(pos); flag = thread.readCode<std::uint8_t>(pos); break;
        case 12: case 13: team = thread.readCode<std::uint8_t>(pos); chr = thread.readCode<std::uint16_t>(pos); break;
        case 14: team = thread.readCode<std::uint8_t>(pos); flag = thread.readCode<std::uint8_t>(pos);
                 readBytes(thread, pos, bytes); break;
        case 15: team = thread.readCode<std::uint8_t>(pos); readBytes(thread, pos, bytes); break;
        default: break;
    }
    // Tested once after all the reads, so a fault in any operand stops the command before it
    // touches a team.
    if (app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    // Team numbers are unsigned here: a negative one is above 14 and ignored.
    const auto t = static_cast<std::uint32_t>(team);
    // Ops without a character operand keep id at -1 and skip the lookup. Op 3 looks up even
    // kNoCharacter, while the other ops pass it on as 0xFFFF.
    const std::int32_t id = chr != kNoCharacter || op == 3 ? partyId(script, thread, chr) : -1;
    switch (op) {
        // The team is a byte here, so 255 stands in for -1, which a byte cannot hold; 3 is passed
        // as 3.
        case 0: app->clearTeams(team == 255 ? -1 : team); break;
        case 1:
        case 9:
            app->selectTeam(t, app->getTeamLeader(t), kNoCharacter);
            break;
        case 2: (void)app->addTeamMember(t, asId(id)); break;
        // Ops 3, 7 and 10 answer through m_intResult; the rest of this command leaves the script's
        // last result as it was.
        case 3: script.m_intResult = app->findTeamOfCharacter(asId(id)); break;
        case 4: app->setTeamReturnPoint(t, map, values[0], values[1], values[2], values[3]); break;
        case 5:
        case 6:
            (void)app->jumpToTeam(t, flag != 0, true);
            break;
        case 7: script.m_intResult = static_cast<std::int32_t>(app->countTeams()); break;
        case 8: app->saveTeamState(flag != 0); break;
        case 10:
            // The bound is tested before the list is fetched, so team 200 answers 0 members
            // instead of indexing beyond the roster.
            script.m_intResult = t < KX3App::kTeamCount ? static_cast<std::int32_t>(app->getTeamList(t).m_count) : 0;
            break;
        case 11: app->copyTeamMembers(t, flag); break;
        case 12:
            (void)app->addTeamMember(t, asId(id));
            // The leader is read after the member is added, so a leader changed by the add is the
            // one selected. The result of the add is dropped, and the selection is made even if it
            // was refused.
            app->selectTeam(t, app->getTeamLeader(t), asId(id));
            break;
        // Unlike op 16, which only removes the member, this also takes the character out of the
        // team's leadership and then sets status 40 to 0 for every inventory character, not just
        // the one removed.
        case 13:
            (void)app->removeTeamMember(t, asId(id));
            app->removeTeamLeader(t, asId(id));
            for (std::uint32_t n = 0; n < kInventoryCharacters; ++n) {
                changeCharaStatus(*app, n, 40, 0);
            }
            break;
        case 14: app->setTeamValues(t, flag, bytes); break;
        case 15: app->setTeamMembers(t, bytes); break;
        case 16: (void)app->removeTeamMember(t, asId(id)); break;
        default: break;
    }
    return next(thread, pos);
}

// Must pass before the ids are cast to unsigned, since -1 would become 4294967295 as an index. It
// also turns away resolved ids beyond the inventory characters, but accepts a equal to b.
bool isPair(std::int32_t a, std::int32_t b) {
    return a >= 0 && b >= 0 && a < static_cast<std::int32_t>(kInventoryCharacters) && b < static_cast<std::int32_t>(kInventoryCharacters);
}

// Only reports: the three refusal results each have a log line, and any other result, success
// included, prints nothing.
void logPageRefusal(ScriptThread& thread, int result, std::int32_t page, std::int32_t chr) {
    const char* name = thread.scriptNameForMessages();
    const int line = static_cast<int>(thread.m_line);
    if (result == LinkDataMgr::kPageInvalid) {
        frameworkLog(6, "%s(%d): add_camp_link_page(%d, chrid:%d) ページが無効です。(有効ページ %d～%d)", name, line, page,
                     chr, 1, 7);
    } else if (result == LinkDataMgr::kPageFull) {
        frameworkLog(6, "%s(%d): add_camp_link_page(%d, chrid:%d) ページが一杯です。", name, line, page, chr);
    } else if (result == LinkDataMgr::kPageHolds) {
        frameworkLog(6, "%s(%d): add_camp_link_page(%d, chrid:%d) このキャラは既に登録されています。", name, line, page,
                     chr);
    }
}

// Ops 2-6 on a table of link levels: 2 raises a's levels with b (every
// character for 0xFFFF) to the minimum, 3 raises the pair's level, 4 the
// cap, 5 the pair's experience to the amount, 6 adds experience (applied or
// pending). The application's link data marks the pairs that rose.
void levelOp(LinkLevelData& levels, LinkDataMgr* marks, std::uint8_t op, std::int32_t a, std::int32_t b,
             std::uint16_t rawB, std::uint32_t third, std::int32_t value) {
    // The same steps serve two tables: the application's link data, with marks set, and the
    // battle's own levels, with marks null. Values outside an op's accepted range leave the table
    // unchanged.
    switch (op) {
        case 2:
            if (a < 0 || a >= static_cast<std::int32_t>(kInventoryCharacters)) {
                break;
            }
            for (std::uint32_t k = 0; k < kInventoryCharacters; ++k) {
                // The raw id decides between one partner and all, because b is -1 for an id that
                // was not found too. With such a b no k matches and nothing changes, rather than
                // every character being raised.
                if (rawB != kNoCharacter && static_cast<std::int32_t>(k) != b) {
                    continue;
                }
                const std::uint8_t level = levels.getLinkLevelOrOne(static_cast<std::uint32_t>(a), k);
                // Clamped before narrowing: 300 becomes 255, where a bare cast would give 44. The
                // larger of the two levels is then kept, so level 3 with 5 wanted rises to 5 and
                // is marked, while 3 with 2 wanted stays 3 unmarked.
                const auto wanted = static_cast<std::uint8_t>(std::min<std::uint32_t>(third, 255));
                levels.setLinkLevel(static_cast<std::uint32_t>(a), k, std::max(level, wanted), false);
                if (wanted > level && marks != nullptr) {
                    marks->setPairChanged(static_cast<std::uint32_t>(a), k, true);
                }
            }
            break;
        case 3:
            if (isPair(a, b)) {
                // Only the low byte of the operand counts, so 0x0105 adds 5.
                levels.addLinkLevel(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                    static_cast<std::int32_t>(third & 0xFF), true);
            }
            break;
        // The cap never goes down: asking for 5 when it is 8 sets 8 again. No pair is involved, so
        // a and b are ignored.
        case 4: levels.setMaxLinkLevel(std::max<std::int32_t>(static_cast<std::int32_t>(third), levels.getMaxLinkLevel())); break;
        case 5:
            // Experience is only moved up to the amount. With 500 held, asking for 400 or 500
            // writes nothing and sets no mark.
            if (isPair(a, b) && levels.getLinkExp(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)) < third) {
                levels.setLinkExp(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), third, false);
                if (marks != nullptr) {
                    marks->setPairChanged(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), true);
                }
            }
            break;
        case 6:
            if (isPair(a, b)) {
                levels.addLinkExp(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), third, value != 0, true, 0);
            }
            break;
        default: break;
    }
}

// The raw ids start as kNoCharacter so that linkCommand can resolve the first two for any op, even
// one that read none. The third slot doubles as an amount for ops such as 2 to 6.
struct LinkOperands {
    std::int32_t a = -1;
    std::int32_t b = -1;
    std::int32_t c = -1;
    std::uint16_t raw[3] = {kNoCharacter, kNoCharacter, kNoCharacter};
    std::uint8_t bytes[3] = {};
    std::int32_t value = 0;
};

// Reads the operands of an op; false for an op that has none of its own.
void readLinkOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::uint8_t op,
                      LinkOperands& in) {
    // Both helpers advance the shared pos, so each read stands in its own statement; as arguments
    // of a single call their order would not be fixed.
    auto u16 = [&] { return thread.readCode<std::uint16_t>(pos); };
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    switch (op) {
        case 0: in.raw[0] = u16(); in.raw[1] = u16(); in.bytes[0] = u8(); in.bytes[1] = u8(); in.bytes[2] = u8(); break;
        case 1: case 7: case 11: case 27: in.raw[0] = u16(); break;
        case 2: case 3: case 5: in.raw[0] = u16(); in.raw[1] = u16(); in.raw[2] = u16(); break;
        // The lone operand goes in the third slot, not the first, because linkCommand takes its
        // amount from there for every op.
        case 4: case 21: case 23: case 29: in.raw[2] = u16(); break;
        case 6: in.raw[0] = u16(); in.raw[1] = u16(); in.raw[2] = u16(); in.value = thread.readCode<std::int32_t>(pos);
                break;
        case 10: in.raw[0] = u16(); in.raw[1] = u16(); in.bytes[0] = u8(); break;
        case 12: case 13: case 18: in.raw[0] = u16(); in.raw[1] = u16(); break;
        case 20: in.bytes[0] = u8(); in.bytes[1] = u8(); break;
        case 24: in.raw[0] = u16(); in.raw[1] = u16(); in.raw[2] = u16(); in.bytes[0] = u8(); in.bytes[1] = u8();
                 in.bytes[2] = u8(); break;
        case 25: in.bytes[0] = u8(); break;
        // The page comes before the character here, and as a typed value.
        case 26: in.value = typedInt(script, thread, pos); in.raw[0] = u16(); break;
        case 28: in.value = thread.readCode<std::int32_t>(pos); break;
        default: break;
    }
}

int linkCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    // Kept from before the operands so that op 9 can make the thread wait at this command instead
    // of moving on to pos.
    const std::uint32_t start = thread.m_codeOffset;
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    LinkOperands in;
    readLinkOperands(script, thread, pos, op, in);
    KX3App* app = getApp();
    LinkDataMgr* link = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (thread.m_codeFault || link == nullptr) {
        return next(thread, pos);
    }
    // The battle's links answer while a battle runs: its links made and
    // taken apart, its partners; the other ops leave the link data alone.
    const FieldScene* field = app->getFieldMap();
    // Either source is enough to count as a battle. battleProc can still be null while this is
    // true, which is why the later cases test battle again.
    const bool battle = (field != nullptr && field->isBattleRunning()) || battleRunning(*app);
    const std::int32_t a = partyId(script, thread, in.raw[0]);
    const std::int32_t b = partyId(script, thread, in.raw[1]);
    const std::uint32_t third = in.raw[2];
    BattleProcBase* battleProc = battle ? app->getBattleProc() : nullptr;
    // These four ops go wholly to the battle and return here, leaving the link data untouched.
    if (battleProc != nullptr && (op == 0 || op == 1 || op == 11 || op == 24)) {
        // Resolved only on this path, since for the level ops the third slot is an amount and not
        // a character id.
        const std::int32_t c = partyId(script, thread, in.raw[2]);
        std::int32_t result = kNoCharacter;
        // The call stands first in the condition so it runs for all four ops; only op 11 stores an
        // answer, which is kNoCharacter when the battle reports failure.
        if (battleProc->scriptLink(op, asId(a), asId(b), asId(c), in.bytes, result) && op == 11) {
            script.m_intResult = result;
        } else if (op == 11) {
            script.m_intResult = kNoCharacter;
        }
        return next(thread, pos);
    }
    switch (op) {
        case 0:
            if (!battle && isPair(a, b)) {
                (void)link->link(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), false,
                                 LinkDataMgr::kNoColour, false);
            }
            break;
        case 1:
            if (battle) {
                break;
            }
            // The raw operand is tested, not a, so an id that could not be resolved unlinks nobody
            // instead of everybody.
            if (in.raw[0] == kNoCharacter) {
                for (std::int32_t k = 0; k < static_cast<std::int32_t>(kInventoryCharacters); ++k) {
                    link->unlink(static_cast<std::uint32_t>(k));
                }
            } else if (a >= 0 && a < static_cast<std::int32_t>(kInventoryCharacters)) {
                link->unlink(static_cast<std::uint32_t>(a));
            }
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            // During a battle the battle's own link levels take them.
            if (!battle) {
                // The link data is passed twice, as the table to change and as the place where
                // changed pairs are marked.
                levelOp(*link, link, op, a, b, in.raw[1], third, in.value);
            } else if (LinkLevelData* levels = battleProc != nullptr ? battleProc->scriptLinkLevels() : nullptr) {
                levelOp(*levels, nullptr, op, a, b, in.raw[1], third, in.value);
            }
            break;
        case 7:
            if (a >= 0) {
                link->openExpWindow(asId(a));
            }
            break;
        case 8: link->recomputeLevels(); break;
        case 9:
            // While the window is busy the thread yields at start, so the script goes no further
            // until it is done.
            if (link->isExpWindowBusy()) {
                return yieldAt(thread, start);
            }
            break;
        case 10:
            if (isPair(a, b) && a != b) {
                // Passes the given level as it is, with no comparison to the current one, unlike
                // op 2, which never lowers a level.
                link->setLinkLevel(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), in.bytes[0], false);
            }
            break;
        case 11:
            script.m_intResult = battle || a < 0 ? kNoCharacter : link->getPartnerId(static_cast<std::uint32_t>(a));
            break;
        case 12:
            // An invalid pair answers level 1, and experience 0 in the next op, so a script always
            // gets a usable number.
            script.m_intResult = isPair(a, b) ? link->getLinkLevelOrOne(static_cast<std::uint32_t>(a),
                                                                         static_cast<std::uint32_t>(b))
                                              : 1;
            break;
        case 13:
            script.m_intResult = isPair(a, b) ? static_cast<std::int32_t>(link->getLinkExp(
                                                    static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)))
                                              : 0;
            break;
        case 18:
            if (isPair(a, b)) {
                link->markNewLink(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
            }
            break;
        case 20: app->autoLinkMembers(in.bytes[0] != 0, in.bytes[1] != 0); break;
        // Masked to one byte, so an operand of 300 sets 44.
        case 21: setBravePoints(link->bravePoints, third & 0xFF); break;
        case 22: script.m_intResult = getBravePoints(link->bravePoints); break;
        case 23: addBravePoints(link->bravePoints, third & 0xFF); break;
        case 25: link->selectCampLinkPage(in.bytes[0]); break;
        // A refused page is only logged; the script's result is not changed and it carries on.
        case 26: logPageRefusal(thread, link->addToCampLinkPage(in.value, asId(a)), in.value, a); break;
        case 27: link->removeFromCampLinkPages(asId(a)); break;
        case 28: link->setScriptValue(in.value); break;
        case 29: link->setBraveOrder(static_cast<std::uint8_t>(third & 0xFF)); break;
        default: break;  // 24, the three-person link, is the battle's only
    }
    return next(thread, pos);
}

int setWantedMonsterCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    WantedMonster wanted;
    const std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    wanted.a = thread.readCode<float>(pos);
    wanted.b = thread.readCode<float>(pos);
    wanted.c = thread.readCode<std::uint16_t>(pos);
    for (float& axis : wanted.point) {
        axis = thread.readCode<float>(pos);
    }
    // Scripts give the heading in degrees; the factor is pi / 180, so 90 is stored as about 1.5708
    // radians.
    wanted.heading = thread.readCode<float>(pos) * 0.017453292f;
    wanted.d = thread.readCode<std::uint16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // The id is resolved as read, without the mapping that partyId applies. An absent character is
    // logged and the command ends with no monster added.
    ScriptCharacter* character = script.resolveChara(chr, &thread, 0);
    if (character == nullptr) {
        frameworkLog(1, "set_wanted_monster( キャラID %d ) キャラがいません\n", chr);
        return next(thread, pos);
    }
    character->setSecondFlags(kWantedMonsterFlag);
    field->addWantedMonster(character, wanted);
    return next(thread, pos);
}

}  // namespace

// Fills fixed slots of the caller's table, which must hold at least 197 entries for the highest
// one, 196.
void registerTeamLinkCommands(ScriptCommand* scene) {
    scene[105] = linkCommand;
    scene[130] = setWantedMonsterCommand;
    scene[196] = teamCommand;
}

}  // namespace ScriptCommands
