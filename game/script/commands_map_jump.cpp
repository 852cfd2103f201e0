// The scene commands of fast travel and the animated scenes: destinations,
// bars and the jump itself, the fast-travel map's here-marker and markers,
// and the field's eight animated scenes with what is bound to their nodes.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/game_data_tables.h"
#include "game/camp/active_todo.h"
#include "game/missions/map_jump.h"
#include "game/missions/map_jump_table.h"
#include "game/missions/maya_scene.h"
#include "game/objects/object_work.h"
#include "game/tables/quest_tables.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Valid scene numbers run from 0 to 7; mayaSceneCommand tests against this before it asks the
// field for a scene.
constexpr std::uint32_t kSceneCount = 8;

// The script jump: the map change at once, and the row's arrival (unless it
// arrives at the entry point) for the field.
void jumpTo(ScriptFieldMap& field, MapJump& jump, std::uint16_t id) {
    // Both arrays are left unset here and may be read only after arrivalOf has returned true.
    float position[3];
    float rotation[3];
    // The order of the conditions matters: jumpNow makes the change and yields the row, and only a
    // row that exists is asked for its arrival. If it yields null, no start position is passed to
    // the field.
    if (const MapJumpData* row = jump.jumpNow(id); row != nullptr && MapJump::arrivalOf(*row, position, rotation)) {
        field.setNextMapStart(position, rotation);
    }
}

// Sub-command and id are read for each call, also where the sub-command has no use for the id.
// Apart from 10, which can hold the script, and 34 and 35, which answer in m_intResult, the
// sub-commands act at once and the script goes on.
int mapJumpCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    std::uint8_t skip = 0;
    std::uint8_t mode = 0;
    // Only the opening of the map has these two bytes; they must be read before the early return
    // so that the position is right.
    if (sub == 7) {
        skip = thread.readCode<std::uint8_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    MapJump* jump = field != nullptr ? field->getMapJump() : nullptr;
    KX3App* app = getApp();
    if (thread.m_codeFault || jump == nullptr || app == nullptr) {
        return next(thread, pos);
    }
    // The list may be missing. The three sub-commands that use it then do nothing, while the
    // jump's own sub-commands still work.
    UIItem_ActiveTodo* todo = field->getActiveTodo();
    const char* map = app->getCurrentMapName();
    switch (sub) {
    case 0: jump->setGroup(id); break;
    case 1: jump->addId(id); break;
    case 2: jump->subId(id); break;
    case 3: jump->setRegion(id); break;
    case 4: jump->clearIds(); break;
    case 5: jump->clearBans(); break;
    case 6: jump->setBan(id); break;
    // Opening does not hold the script. A script that has to wait until the map is closed follows
    // it with sub-command 10.
    case 7: jump->open(false, skip != 0, mode); break;
    case 9:
        if (todo != nullptr) {
            app->refreshTodo(*todo);
        }
        break;
    case 10:
        // Holds the script for as long as the state is other than 0, whatever brought that state
        // about.
        if (jump->state != 0) {
            return 0;
        }
        break;
    case 11: jump->setGroupFromCurrentMap(); break;
    case 12: jump->addGroup(id); break;
    case 13: jump->addRegion(id); break;
    case 14: jump->subGroup(id); break;
    case 15: jump->subRegion(id); break;
    case 16: jump->setBanGroup(id); break;
    case 17: jump->setBanRegion(id); break;
    case 18: jump->resetBanGroup(id); break;
    case 19: jump->resetBanRegion(id); break;
    case 20: jump->resetBan(id); break;
    case 21: jump->unlockMap(map, false); break;
    case 22: jump->clearNewMarksOfMap(map); break;
    case 23: jumpTo(*field, *jump, id); break;
    case 24:
        // The destination is taken from a system value instead of from the script. Only the low
        // byte of the id names the value: 0x0105 reads value 5. What is stored there is cut to 16
        // bits to serve as the jump id.
        jumpTo(*field, *jump, static_cast<std::uint16_t>(app->getSystemValue(id & 0xFFu)));
        break;
    case 30:
        if (todo != nullptr) {
            todo->removeEntry(app->getTables().naviText, id);
        }
        break;
    case 31:
        if (todo != nullptr) {
            todo->clear();
        }
        break;
    case 32: jump->setEpisodeUnlocked(id, true); break;
    case 33: jump->setEpisodeUnlocked(id, false); break;
    // This and the next one are the only sub-commands that write m_intResult; after the others a
    // script still sees the earlier answer.
    case 34: script.m_intResult = jump->displayMode != 0 ? 1 : 0; break;
    case 35: script.m_intResult = static_cast<std::int32_t>(jump->countUnlockedInRegion(id)); break;
    default: break;
    }
    return next(thread, pos);
}

// Sets the here-marker (0 to 2) and keeps the list of region markers (5 and 6). It neither waits
// nor answers.
int mapJumpMarkCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint16_t v[4] = {};
    // The number of words depends on the sub-command: four for 1 and 6, two for 2 and none for the
    // rest. The loop below relies on it never going above the four places of v.
    const std::uint32_t count = sub == 1 || sub == 6 ? 4 : (sub == 2 ? 2 : 0);
    for (std::uint32_t n = 0; n < count; ++n) {
        v[n] = thread.readCode<std::uint16_t>(pos);
    }
    ScriptFieldMap* field = getFieldMap();
    MapJump* jump = field != nullptr ? field->getMapJump() : nullptr;
    if (thread.m_codeFault || jump == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
    case 0: jump->setHereMarker(0, 0, 0, 0, 0); break;
    // The two forms fill different arguments of the same call and leave the others 0. The words 5,
    // 1, 2, 3 of sub-command 1 become 5, 0, 1, 2, 3; the words 5, 7 of sub-command 2 become 5, 7,
    // 0, 0, 0.
    case 1: jump->setHereMarker(v[0], 0, v[1], v[2], v[3]); break;
    case 2: jump->setHereMarker(v[0], v[1], 0, 0, 0); break;
    case 5: jump->clearRegionMarkers(); break;
    case 6:
        // A first word of 0 names no marker, so the row is read but not added.
        if (v[0] != 0) {
            jump->addRegionMarker({v[0], v[1], v[2], v[3]});
        }
        break;
    default: break;
    }
    return next(thread, pos);
}

// Carries the operands from readSceneOperands to applyScene. A sub-command fills just the fields
// it has, and applyScene must read the same ones; the rest keep these defaults. The texts are held
// as pointers and not copied, so the struct is meant for one run of the command.
struct SceneOperands {
    const char* text[2] = {"", ""};
    float f[5] = {};
    std::uint32_t flags = 0;
    std::uint16_t chr = 0xFFFF;
    std::uint8_t curve = 0;
};

// The operands before the scene byte; false for a sub-command no row lists
// (no scene byte follows).
bool readSceneOperands(ScriptThread& thread, std::uint32_t& pos, std::uint16_t sub, SceneOperands& op) {
    // The helpers read at the moment they are called, so the order of the calls in each case is
    // the order of the operands in the script. Swapping two of them would misread both.
    auto str = [&](std::uint32_t n) { op.text[n] = thread.readCodeString(pos); };
    auto u32 = [&] { op.flags = thread.readCode<std::uint32_t>(pos); };
    auto chr = [&] { op.chr = thread.readCode<std::uint16_t>(pos); };
    switch (sub) {
    case 0: case 30: str(0); str(1); break;
    case 1: case 11: u32(); break;
    case 2:
        str(0);
        readFloats(thread, pos, op.f, 3);
        u32();
        break;
    case 3: case 6: case 7: case 8: break;
    case 4: chr(); readFloats(thread, pos, op.f, 4); break;
    case 5: case 20: chr(); str(0); break;
    case 9:
        readFloats(thread, pos, op.f, 2);
        op.curve = thread.readCode<std::uint8_t>(pos);
        break;
    case 10: case 40: str(0); break;
    case 21: chr(); u32(); break;
    case 31: str(0); u32(); break;
    case 50: case 51: str(0); u32(); break;
    default: return false;
    }
    return true;
}

// Runs the sub-command on the scene; false while sub-command 3 waits.
bool applyScene(KX3Script& script, ScriptThread& thread, ScriptFieldMap& field, MayaScene& scene,
                std::uint16_t sub, const SceneOperands& op) {
    ScriptCharacter* character = nullptr;
    // The character is looked up only for the sub-commands that have one; the others hold the
    // default 0xFFFF in that field.
    if (sub == 4 || sub == 5 || sub == 20 || sub == 21) {
        character = script.resolveChara(op.chr, &thread, 0);
    }
    switch (sub) {
    case 0: (void)scene.load(op.text[0], op.text[1]); break;
    case 1: scene.release(op.flags); break;
    case 2: (void)scene.play(op.text[0], op.f[0], op.f[1], op.f[2], op.flags); break;
    // The one path that can return false, which makes mayaSceneCommand hold the script until the
    // scene is finished.
    case 3: return scene.isFinished();
    case 4:
        // A missing character or object still sets the root, with null in its place. Sub-commands
        // 5, 20 and 21 do nothing in that case.
        scene.setRoot(character != nullptr ? field.getCharaObject(character) : nullptr, op.f[0], op.f[1], op.f[2],
                      op.f[3]);
        break;
    case 5:
        if (character != nullptr) {
            (void)field.loadMayaSceneByChr(scene, character, op.text[0]);
        }
        break;
    case 6: scene.stop(); break;
    case 7: scene.pause(); break;
    case 8: scene.resume(); break;
    case 9: scene.setSpeed(op.f[0], op.f[1], op.curve); break;
    case 10: scene.attachCamera(op.text[0]); break;
    case 11: scene.detachCamera(op.flags); break;
    case 20:
        if (ObjectBase* object = character != nullptr ? field.getCharaObject(character) : nullptr) {
            (void)scene.attachObj(object, op.text[0]);
        }
        break;
    case 21:
        if (ObjectBase* object = character != nullptr ? field.getCharaObject(character) : nullptr) {
            scene.detachObj(object, op.flags);
        }
        break;
    case 30:
        // With a map object the first text names the object and the second is what is passed to
        // the attachment. For a character in sub-command 20 that is the first text, because the
        // character comes as a number.
        if (ObjectWork* object = field.findMapObject(op.text[0])) {
            (void)scene.attachObj(object, op.text[1]);
        }
        break;
    case 31:
        if (ObjectWork* object = field.findMapObject(op.text[0])) {
            scene.detachObj(object, op.flags);
        }
        break;
    case 40: (void)scene.attachObj(op.text[0]); break;
    case 50:
    case 51:
        if (MayaSceneAttachment* attachment = scene.findAttachment(op.text[0])) {
            // The given bits are added by 50 and taken away by 51, and other bits stay. Flags 0x1
            // with operand 0x6 become 0x7; 51 with the same operand brings them back to 0x1.
            attachment->flags = sub == 50 ? attachment->flags | op.flags : attachment->flags & ~op.flags;
        }
        break;
    default: break;
    }
    return true;
}

// The scene number stands behind the operands, so they have to be read first, before it is known
// whether such a scene exists. That is why reading and applying are two functions.
int mayaSceneCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint16_t>(pos);
    SceneOperands op;
    if (!readSceneOperands(thread, pos, sub, op)) {
        return next(thread, pos);
    }
    const auto number = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    // The field holds eight scenes: a number beyond them names none.
    MayaScene* scene = field != nullptr && number < kSceneCount ? field->getMayaScene(number) : nullptr;
    if (thread.m_codeFault || scene == nullptr) {
        return next(thread, pos);
    }
    // Returning 0 keeps the thread at this command. The operands are read afresh on each run, so
    // nothing is carried over between them.
    return applyScene(script, thread, *field, *scene, sub, op) ? next(thread, pos) : 0;
}

}  // namespace

// The highest index is 206, so the table must have at least 207 entries. The indices are the
// command numbers used by the scripts and cannot be changed on their own.
void registerMapJumpCommands(ScriptCommand* scene) {
    scene[121] = mapJumpCommand;
    scene[205] = mapJumpMarkCommand;
    scene[206] = mayaSceneCommand;
}

}  // namespace ScriptCommands
