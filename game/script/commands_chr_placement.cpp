// Scene commands that put characters on the field: create_chr (a named
// character or a field monster, or a refresh of one already there),
// set_chr_appearance, the field monsters' group switch and the townspeople
// placed by the scenario's stage. Every operand is read before anything
// acts; nothing here yields.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/event_control.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"
#include "game/script/support_routines.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// The field-state flag that keeps what the field holds: create_chr only
// re-places characters already there.
constexpr std::uint8_t kKindMonster = 2;
// Creates nothing on the field: createChrCommand hands the id to the open menu's character set and
// returns.
constexpr std::uint8_t kKindMenu = 6;
// The second flag word: the rest mark is the field's defeated bit (the
// encounters and the respawn read it), the monster mark the field attacks'
// attackable bit; the event's own creations are tracked.
constexpr std::uint32_t kFlags2Disabled = 0x2;
constexpr std::uint32_t kFlags2Monster = 0x4;
constexpr std::uint32_t kFlags2Tracked = 0x10;
// Bits 0x20 and 0x40 of the first flag word, unlike the kFlags2 constants, which belong to the
// second.
constexpr std::uint32_t kMonsterRest = 0x60;
constexpr std::uint32_t kStageFlagSkip = 776;
constexpr std::uint32_t kStageCount = 50;

// The operands of create_chr as read; strings are cut to their fields.
struct CreateChr {
    std::uint16_t id = 0;
    char model[64] = {};
    char name[48] = {};
    char monsterId[16] = {};
    std::uint8_t kind = 0;
    std::uint32_t flags = 0;
    std::uint32_t extraFlags = 0;
    float position[3] = {};
    float yaw = 0.0f;
    float scale = 1.0f;
    float height = 0.0f;
    float radius = 0.0f;
    char aniScript[64] = {};
    char talkScript[64] = {};
    std::int32_t battleSet = 0;
    std::int32_t monsterSet = 0;
    float values[2] = {};
    std::uint16_t resetFlag = 0;
    // Set from a status row.
    const StatusData* row = nullptr;
    // Stays 1 except for monsters with a status row, where it scales the row's size.
    float sizeFactor = 1.0f;
    // Only a status row sets it. Without one the reach computed from it is 0.
    float reachBase = 0.0f;
    float rowValue = 0.0f;
};

void copyCut(char* out, std::size_t capacity, const char* text) {
    copyBounded(out, static_cast<std::uint32_t>(capacity), text);
}

// Reads the operands in script order; pos advances with them, so none may be skipped. The fault
// test at the end covers all the reads, and a false return means the record must not be used.
bool readCreateChr(ScriptThread& thread, std::uint32_t& pos, CreateChr& out) {
    out.id = thread.readCode<std::uint16_t>(pos);
    copyCut(out.model, sizeof out.model, thread.readCodeString(pos));
    copyCut(out.name, sizeof out.name, thread.readCodeString(pos));
    // The monster id field holds 15 characters.
    copyCut(out.monsterId, sizeof out.monsterId, thread.readCodeString(pos));
    out.kind = thread.readCode<std::uint8_t>(pos);
    out.flags = thread.readCode<std::uint32_t>(pos);
    out.extraFlags = thread.readCode<std::uint32_t>(pos);
    for (float& value : out.position) {
        value = thread.readCode<float>(pos);
    }
    out.yaw = thread.readCode<float>(pos);
    out.scale = thread.readCode<float>(pos);
    out.height = thread.readCode<float>(pos);
    out.radius = thread.readCode<float>(pos);
    copyCut(out.aniScript, sizeof out.aniScript, thread.readCodeString(pos));
    copyCut(out.talkScript, sizeof out.talkScript, thread.readCodeString(pos));
    // Only the low byte of the battle set counts, as a signed value.
    out.battleSet = static_cast<std::int8_t>(thread.readCode<std::int32_t>(pos) & 0xFF);
    // A byte of 0xFF becomes -1 here, as it does for battleSet, while 0x7F stays 127.
    out.monsterSet = static_cast<std::int8_t>(thread.readCode<std::uint8_t>(pos));
    out.values[0] = thread.readCode<float>(pos);
    out.values[1] = thread.readCode<float>(pos);
    out.resetFlag = thread.readCode<std::uint16_t>(pos);
    return !thread.m_codeFault;
}

// Copies the bits of a row parameter into a float without a numeric conversion: 0x3F800000 reads
// as 1.0. n is not checked, so it must lie within params.
float rowFloat(const StatusData& row, std::uint32_t n) {
    float value = 0.0f;
    std::memcpy(&value, &row.params[n], sizeof value);
    return value;
}

// The status row of a monster id longer than 3 characters: its model,
// name, scripts and sizes; false (creation refused) when it is missing.
bool applyStatusRow(const KX3App* app, CreateChr& c) {
    // Ids this short count as none: the result is true, row stays null and the script's own model
    // and sizes remain in force.
    if (std::strlen(c.monsterId) <= 3) {
        return true;
    }
    const StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    const StatusData* row = status != nullptr ? status->findByName(c.monsterId) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "create_monseter(): ユニークID %sが無いため失敗しました。\n", c.monsterId);
        return false;
    }
    if (c.kind == kKindMonster) {
        // Sizes are handled in tenths. With scaleA 0.5 and scaleB 1.5, lo is 5 and hi is 16; a
        // draw of 12 gives a factor of 1.2.
        const auto lo = static_cast<std::int32_t>(std::trunc(10.0f * row->scaleA));
        const auto hi = 1 + static_cast<std::int32_t>(std::trunc(10.0f * row->scaleB));
        const std::int32_t n =
            lo == hi ? lo
                     : static_cast<std::int32_t>(randomIntRange(static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi)));
        c.sizeFactor = static_cast<float>(n) * 0.1f;
    }
    // From here the row overrides the operands for model, name, animation script and sizes. The
    // random factor applies to scale alone, not to height or radius. A non-null row also tells
    // createNew to leave out its own fallbacks.
    c.row = row;
    copyCut(c.model, sizeof c.model, row->text2.c_str());
    copyCut(c.name, sizeof c.name, row->text4.c_str());
    copyCut(c.aniScript, sizeof c.aniScript, row->text3.c_str());
    c.scale = c.sizeFactor * rowFloat(*row, 0);
    c.height = rowFloat(*row, 1);
    c.radius = rowFloat(*row, 2);
    c.rowValue = rowFloat(*row, 3);
    c.reachBase = rowFloat(*row, 4);
    return true;
}

// Keep mode: the character there is placed and its flags re-applied; no
// one is created.
void refreshKept(ScriptCharacter& e, const CreateChr& c) {
    e.placeForScript(c.position, c.yaw * kDegreesToRadians, false);
    e.setRotation(0.0f, c.yaw * kDegreesToRadians, 0.0f);
    // Both words must be read before they are cleared, since the bits to keep are picked from
    // these copies.
    const std::uint32_t f1 = e.getFlags();
    const std::uint32_t f2 = e.getFlags2();
    resetChrFlags(&e, f1);
    e.clearFlags2(f2);
    setChrFlags(&e, c.flags);
    e.setFlags2(c.extraFlags);
    // Monsters keep 0x20 and 0x40 of the first word and, of the second, 0x20000000 with the
    // disabled and monster marks (0x2 and 0x4). A monster at rest therefore stays at rest through
    // the refresh. Bit 0x1000 below is kept for all kinds.
    if (c.kind == kKindMonster) {
        setChrFlags(&e, f1 & 0x20);
        setChrFlags(&e, f1 & 0x40);
        e.setFlags2(f2 & 0x20000006u);
    }
    setChrFlags(&e, f1 & 0x1000);
}

// A duplicate id: moved and its flags re-applied; model and scripts stay.
void refreshDuplicate(ScriptCharacter& e, const CreateChr& c) {
    // The kind changes only the message. The number shown is the id less 2000, so id 2015 is
    // reported as MONSTER015.
    if (c.kind == kKindMonster) {
        frameworkLog(1, "create_monseter()::モンスターＩＤが重複しています。%s:%d (MONSTER%03d)\n", c.monsterId,
                     static_cast<int>(c.id), static_cast<int>(c.id) - 2000);
    } else {
        frameworkLog(0, "create_chr()::キャラID(%s:%d)が重複しています。フラグ、座標のみ変更します。\n", c.name,
                     static_cast<int>(c.id));
    }
    e.placeForScript(c.position, c.yaw * kDegreesToRadians, false);
    e.setRotation(0.0f, c.yaw * kDegreesToRadians, 0.0f);
    const std::uint32_t f1 = e.getFlags();
    resetChrFlags(&e, f1);
    setChrFlags(&e, c.flags);
    // Of the old first word just these four bits are put back, for all kinds; a monster's 0x20 and
    // 0x40 are dropped unless c.flags has them. The second word is not touched here.
    for (std::uint32_t bits : {0x40000000u, 0x20000000u, 0x1000u, 0x2u}) {
        setChrFlags(&e, f1 & bits);
    }
    e.setReach(c.reachBase * e.getVerticalScale());
}

// The animation script to load: the operand, else the name rows' (by id,
// then by model); names of 3 characters or less load nothing.
const char* animationScriptName(const CreateChr& c, const NameTableData* base, const NameTable* names) {
    // A short operand is an answer in itself: with three characters the function returns null and
    // the name rows are not asked. An empty one moves on to them.
    if (c.aniScript[0] != '\0') {
        return std::strlen(c.aniScript) > 3 ? c.aniScript : nullptr;
    }
    // The row found by id wins. The model lookup runs only when there is none; an id row with an
    // empty script name does not bring it in.
    const NameTableData* row = base != nullptr ? base : names != nullptr ? names->findByName(c.model) : nullptr;
    const char* name = row != nullptr ? row->m_animationScript.c_str() : "";
    return std::strlen(name) > 3 ? name : nullptr;
}

void createNew(ScriptFieldMap& field, KX3App* app, CreateChr& c) {
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* base = names != nullptr ? names->findBaseEntry(c.id) : nullptr;
    // Only characters without a status row get the fallbacks: an empty model comes from the name
    // table, an empty name from the app.
    if (c.row == nullptr) {
        if (c.model[0] == '\0' && base != nullptr) {
            copyCut(c.model, sizeof c.model, base->m_model.c_str());
        }
        if (c.name[0] == '\0' && app != nullptr) {
            copyCut(c.name, sizeof c.name, app->getCharacterName(c.id, 1));
        }
        if (c.scale < 0.0f || c.height < 0.0f || c.radius < 0.0f) {
            frameworkLog(1,
                         "create_chr() にマイナス値は使用できません。name:%s asset:%s scale:%.2f height:%.2f "
                         "radius:%.2f\n",
                         c.name, c.model, static_cast<double>(c.scale), static_cast<double>(c.height),
                         static_cast<double>(c.radius));
        }
    }
    const float rotation[3] = {0.0f, c.yaw * kDegreesToRadians, 0.0f};
    ScriptCharacter* character = field.createChara(c.model, c.name, c.id, c.position, rotation, c.scale, c.height, c.radius);
    if (character == nullptr) {
        return;
    }
    character->setCreationRecord(c.kind, c.sizeFactor, c.row, c.row != nullptr ? c.rowValue : 0.0f, c.monsterId);
    setChrFlags(character, c.flags);
    if (app != nullptr && app->m_eventStarted != 0) {
        character->setFlags2(kFlags2Tracked);
    }
    // Flag 0x200 or move flag 0x20 keeps the given height, the same rule chr_wander uses for its
    // target.
    if ((c.flags & 0x200) == 0 && (character->getMoveFlags() & 0x20) == 0) {
        character->dropToGround();
    }
    character->setRotation(rotation[0], rotation[1], rotation[2]);
    if (c.kind == kKindMonster) {
        character->setFlags2(kFlags2Monster);
        // The reach is multiplied by the vertical scale, so a base of 2 at scale 1.5 gives 3.
        character->setupFieldMonster(c.values, c.reachBase * character->getVerticalScale(), c.resetFlag, c.battleSet,
                                     c.monsterSet);
    }
    if (const char* script = animationScriptName(c, base, names)) {
        (void)character->loadAnimationScript(script);
    }
    // Called by name after the load above, so that a function from the script just loaded can be
    // found.
    if (c.kind == kKindMonster) {
        (void)character->callAnimationFunction("InitFieldMonster");
    }
    // Tested on the character and not on c.flags, so a change made by the steps above counts.
    // isActiveMonster reads the same bit.
    if ((character->getFlags() & 0x1) != 0) {
        character->deactivate();
    } else {
        character->activate();
    }
    character->refreshModelMatrix();
    if (EventControl* control = field.getSkipControl()) {
        control->setTalkScript(character, c.talkScript, nullptr);
    } else {
        character->setTalkScript(c.talkScript);
    }
}

int createChrCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    CreateChr c;
    if (!readCreateChr(thread, pos, c)) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    KX3App* app = getApp();
    if (field == nullptr) {
        return next(thread, pos);
    }
    if (c.kind == kKindMenu) {
        // The open camp or shop menu's figures provide the id themselves.
        if (ScriptCharacterSet* menu = field->getMenuCharacterSet()) {
            menu->provideChara(c.id, 2);
        }
        return next(thread, pos);
    }
    // Runs before the checks below because refreshDuplicate needs reachBase from the row. A
    // refusal stops creation alone; a character already there is still refreshed.
    const bool allowed = applyStatusRow(app, c);
    // Both tests must hold: a party member who is not on the field can still be created.
    if (app != nullptr && app->isPartyMember(c.id) && field->findChara(c.id, 1) != nullptr) {
        frameworkLog(0, "既にパーティに居るキャラは作成しません。%s:%d\n", c.name, static_cast<int>(c.id));
        return next(thread, pos);
    }
    ScriptCharacter* existing = field->findChara(c.id, 1);
    // Tested before the duplicate case, and it returns either way: in this mode a missing
    // character is not created, and an existing one goes to refreshKept, which keeps more of a
    // monster's state.
    if (app != nullptr && (app->getStateFlags() & kKeepMode) != 0) {
        if (existing != nullptr) {
            refreshKept(*existing, c);
        }
        return next(thread, pos);
    }
    if (existing != nullptr) {
        refreshDuplicate(*existing, c);
        return next(thread, pos);
    }
    if (allowed) {
        createNew(*field, app, c);
    }
    return next(thread, pos);
}

int setChrAppearanceCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // Any other sub ends here with no further operand read.
    if (sub != 0) {
        return next(thread, pos);
    }
    const auto id = thread.readCode<std::uint16_t>(pos);
    // Read as signed so that 0xFFFF becomes -1, which means leave the appearance alone.
    const auto appearance = thread.readCode<std::int16_t>(pos);
    const auto refresh = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr || appearance == -1) {
        return next(thread, pos);
    }
    if (ScriptCharacter* character = field->findChara(id, 1)) {
        character->setAppearance(static_cast<std::uint16_t>(appearance), refresh != 0);
        // Comes after setAppearance so that the attached equipment is updated against the new
        // look.
        field->updateAttachedEquip(character);
    }
    return next(thread, pos);
}

bool isActiveMonster(const ScriptCharacter& c) { return c.getKind() == kKindMonster && (c.getFlags() & 0x1) == 0; }
// An active monster has flag 0x1 clear; a free one also has the disabled mark clear. Subs 4, 5, 6
// and the default act on free monsters alone, sub 3 on all active ones.
bool isFreeMonster(const ScriptCharacter& c) { return isActiveMonster(c) && (c.getFlags2() & kFlags2Disabled) == 0; }

int fieldMonsterCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    // The one sub that uses id. It works on a single character, whatever its kind: the disabled
    // mark and the rest bits go, meshes and collision come back, and it is sent home.
    if (sub == 1) {
        if (ScriptCharacter* character = script.resolveChara(id, &thread, 0)) {
            character->clearFlags2(kFlags2Disabled);
            character->showAllMeshes();
            character->clearFlags(0x40);
            character->enableCollision();
            character->clearFlags(0x20);
            character->returnHome();
        }
        return next(thread, pos);
    }
    if (sub == 2) {
        field->disableMonsters();
        return next(thread, pos);
    }
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        ScriptCharacter* c = field->getCharacter(n);
        if (c == nullptr || !isActiveMonster(*c)) {
            continue;
        }
        const bool free = isFreeMonster(*c);
        switch (sub) {
            // Clears the disabled mark, so monsters it had held back count as free again for later
            // calls; this is why free is not tested here.
            case 3:
                c->returnHome();
                c->clearFlags2(kFlags2Disabled);
                resetChrFlags(c, kMonsterRest);
                break;
            case 4:
                if (free && (c->getFlags() & kMonsterRest) != 0) {
                    resetChrFlags(c, kMonsterRest);
                }
                break;
            case 5:
                // Sends the monster home first and then puts it to rest; sub 6 rests it where it
                // stands.
                if (free) {
                    c->returnHome();
                    setChrFlags(c, kMonsterRest);
                }
                break;
            case 6:
                if (free) {
                    setChrFlags(c, kMonsterRest);
                }
                break;
            default:  // 0 and values above 6
                if (free) {
                    c->returnHome();
                }
                break;
        }
    }
    return next(thread, pos);
}

int stageNpcCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    const KX3App* app = getApp();
    switch (sub) {
        case 0: {
            const auto id = thread.readCode<std::uint16_t>(pos);
            const auto mode = thread.readCode<std::uint8_t>(pos);
            std::uint8_t values[kStageCount];
            // All 50 bytes are read before the tests, so that pos is past them even when nothing
            // is placed.
            for (std::uint8_t& value : values) {
                value = thread.readCode<std::uint8_t>(pos);
            }
            // Without an app the flag cannot be asked and counts as clear, so the placing goes
            // ahead.
            if (!thread.m_codeFault && field != nullptr && (app == nullptr || !app->checkFlag(kStageFlagSkip))) {
                field->placeStageChara(id, mode, values);
            }
            break;
        }
        case 1:
            if (field != nullptr) {
                field->releaseStageCharas();
            }
            break;
        case 2: {
            const auto count = thread.readCode<std::uint8_t>(pos);
            std::uint16_t flags[kStageCount];
            for (std::uint16_t& flag : flags) {
                flag = thread.readCode<std::uint16_t>(pos);
            }
            if (!thread.m_codeFault && field != nullptr) {
                // The script holds 50 flags whatever the count, which says how many apply. It is
                // capped to the array: 200 becomes 50.
                field->setStageFlags(count < kStageCount ? count : kStageCount, flags);
            }
            break;
        }
        case 3: {
            const float scale = thread.readCode<float>(pos);
            const float height = thread.readCode<float>(pos);
            const float radius = thread.readCode<float>(pos);
            if (!thread.m_codeFault && field != nullptr) {
                field->setStageSize(scale, height, radius);
            }
            break;
        }
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// Fills slots up to 220, so scene must have at least 221 entries.
void registerChrPlacementCommands(ScriptCommand* scene) {
    scene[29] = createChrCommand;
    scene[82] = fieldMonsterCommand;
    scene[171] = stageNpcCommand;
    scene[220] = setChrAppearanceCommand;
}

}  // namespace ScriptCommands
