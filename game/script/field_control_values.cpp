// The field control rows that set and answer values: the field's script
// values, the characters' marks and hold, lean, talk value, flag H,
// textures and colour offset, placements at special positions, the
// counter window, the riding queries and menu, and the character styles.
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/field_menus.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"
#include "game/missions/item_manager.h"
#include "game/script/command_constants.h"
#include "game/tables/inf_rf_table.h"
#include "game/objects/object_work.h"
#include "game/script/chara_refs.h"
#include "game/script/command_support.h"
#include "game/script/field_control_operands.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// Row 58 places at a special position, 88 at a named map object (zero
// without one). Relative offsets turn with the base's yaw, and the angle
// is then in degrees on top of it; otherwise the angle is the facing in
// radians as it stands.
void placeAtBase(KX3Script& script, ScriptThread& thread, ScriptFieldMap* field, std::uint8_t sub,
                 const FieldControlOperands& op) {
    // Rows 58 and 88 count as handled whether or not the character resolves: fieldValueRow returns
    // true after this call either way. A missing character just means that nothing is moved.
    ScriptCharacter* character = script.resolveChara(static_cast<std::uint16_t>(op.v[0]), &thread, 0);
    if (character == nullptr) {
        return;
    }
    float base[4] = {};
    float yaw = 0.0f;
    if (sub == 58) {
        const float none[3] = {};
        float rotation[3] = {};
        // Only the position and the yaw in rotation[1] are used from the base; the other two
        // angles have no effect on the placement.
        getCharaPosition(&script, base, nullptr, static_cast<std::uint16_t>(op.v[1]), none, rotation, &thread);
        yaw = rotation[1];
    } else if (field == nullptr || !field->getMapObjectPlacement(op.s[0], base, &yaw)) {
        base[0] = base[1] = base[2] = 0.0f;
        yaw = 0.0f;
    }
    // The flag's place depends on the row: row 58 spends v[1] on the id of its base and has the
    // flag in v[2], while row 88 names its base by s[0] and has the flag in v[1].
    const bool relative = op.v[sub == 58 ? 2 : 1] != 0;
    FMath::Vector3 offset(op.f[0], op.f[1], op.f[2]);
    float facing = op.f[3];
    if (relative) {
        rotateAroundY(offset, yaw);
        // With a base yaw of 1.57 and f[3] = 90, the sum is 1.57 + 1.57, about 3.14 radians,
        // before it is normalized. Without the flag, f[3] = 1.57 gives the facing 1.57 and the
        // base's yaw is ignored.
        facing = normalizeAngle(op.f[3] * kDegreesToRadians + yaw);
    }
    // The offset is added to the base in both modes; the flag only decides whether it was turned
    // first. With the base at (10, 0, 20) and an unturned offset of (0, 0, 5), the character goes
    // to (10, 0, 25).
    const float at[3] = {base[0] + offset.getX(), base[1] + offset.getY(), base[2] + offset.getZ()};
    character->placeForScript(at, facing, true);
    // In a battle the character's actor turns with it at once.
    if (KX3App* app = getApp(); app != nullptr && battleRunning(*app)) {
        // The resolved character's own id is passed on, not op.v[0], because the operand may be a
        // reference such as 0xFFFE that stands for another id.
        app->getBattleProc()->setBattleCharDirection(character->getId(), facing, 1);
    }
}

// Row 82: both ids on one mount of the table, the first seated at all.
bool sameMount(KX3App& app, std::int16_t a, std::int16_t b, bool bike) {
    KX3App::SaveAreas* areas = app.getSaveAreas();
    if (areas == nullptr) {
        return false;
    }
    const RiderSeats& seats = areas->riderSeats;
    const int vehicle = bike ? RiderSeats::kBike : RiderSeats::kHorse;
    // The first row that seats a settles the answer, and later rows are not read. If row 0 holds 3
    // and 5, the pair (3, 5) gives true and (3, 9) gives false at once. Equal ids give true as
    // soon as that id is found in a seat.
    for (int row = 0; row < RiderSeats::rowCount(vehicle); ++row) {
        bool hasA = false;
        bool hasB = false;
        // All seats of the row are read before deciding, so b may sit before or after a.
        for (int seat = 0; seat < RiderSeats::kSeatsPerRow; ++seat) {
            hasA = hasA || seats.getSeat(vehicle, row, seat) == a;
            hasB = hasB || seats.getSeat(vehicle, row, seat) == b;
        }
        if (hasA) {
            return hasB;
        }
    }
    return false;
}

// A menu that does not exist counts as closed, so the query rows can pass the field's pointers on
// untested.
bool menuOpen(const FieldMenuBase* menu) { return menu != nullptr && menu->isOpen(); }

}  // namespace

// Rows are served in two stages. The first switch holds those that can work without a field, the
// second those that need one. True means that the row number belongs here, even when a missing
// character, menu or manager left it without effect; false means that neither switch knows the
// number.
bool fieldValueRow(KX3Script& script, ScriptThread& thread, KX3App& app, ScriptFieldMap* field, std::uint8_t sub,
                   const FieldControlOperands& op) {
    // Resolves the character named by integer operand n, cut to 16 bits. The result may be null,
    // so each row tests it before use.
    auto chr = [&](std::uint32_t n) { return script.resolveChara(static_cast<std::uint16_t>(op.v[n]), &thread, 0); };
    // The style rows take the raw id when no character answers it.
    auto styleId = [&]() -> std::uint32_t {
        ScriptCharacter* character = chr(0);
        return character != nullptr ? character->getId() : static_cast<std::uint16_t>(op.v[0]);
    };
    switch (sub) {
        case 58: case 88: placeAtBase(script, thread, field, sub, op); return true;
        case 74:
            if (ItemManager* items = app.getItemManager(); items != nullptr) {
                items->setChrStyle(styleId(), static_cast<std::uint16_t>(op.v[1]));
            }
            return true;
        case 75: {
            const ItemManager* items = app.getItemManager();
            // Without an item manager the answer is 0, so a script can't tell that case from a
            // stored style of 0.
            script.m_intResult = items != nullptr ? items->getChrStyle(styleId()) : 0;
            return true;
        }
        case 97: {
            // The heal row of the endless dungeon named by a work value.
            const InfRFTable* table = app.getTables().infRf;
            const InfRFTable::InfRFHealData* row =
                table != nullptr ? table->findHeal(static_cast<std::uint16_t>(app.getWork(static_cast<std::uint32_t>(op.v[0]))))
                                 : nullptr;
            // Without the table or a matching row, the target work value keeps what it held.
            if (row != nullptr) {
                // Inside this block field is the column number and hides the field map parameter.
                // Columns 0 and 1 are taken as given and any other number reads the third value,
                // so 2, 7 and -1 all select values[2]. The index therefore stays within 0 to 2.
                const std::uint32_t field = static_cast<std::uint32_t>(op.v[2]);
                app.setWork(static_cast<std::uint32_t>(op.v[1]), row->values[field == 1 ? 1 : field == 0 ? 0 : 2]);
            }
            return true;
        }
        case 38:
            // The work value is set even when there is no field; only the window needs one. The
            // window is given the number of the work value, not its content, so the value is
            // stored before the window opens. Any v[0] other than 0 closes it.
            if (op.v[0] == 0) {
                app.setWork(static_cast<std::uint32_t>(op.v[1]), op.v[2]);
                if (field != nullptr) {
                    field->openCounterWindow(static_cast<std::uint32_t>(op.v[1]), op.s[0]);
                }
            } else if (field != nullptr) {
                field->closeCounterWindow();
            }
            return true;
        case 82:
            script.m_intResult = sameMount(app, static_cast<std::int16_t>(op.v[0]), static_cast<std::int16_t>(op.v[1]),
                                           op.v[2] != 0)
                                     ? 1
                                     : 0;
            return true;
        default: break;
    }
    if (field == nullptr) {
        // These are the same rows as in the second switch, reported as handled though they do
        // nothing. A row added there must be added here too, or it will be answered with false
        // whenever there is no field.
        switch (sub) {
            case 24: case 26: case 32: case 33: case 34: case 36: case 39: case 41: case 42: case 43: case 47: case 53:
            case 65: case 66: case 67: case 71: case 76: case 77: case 78: case 80: case 83: case 84: case 85: case 86:
            case 91: case 92: case 93: case 96: case 98:
                // Of the query rows in this list only 83 writes its answer here; the others leave
                // m_intResult as the previous command set it.
                if (sub == 83) {
                    script.m_intResult = 0;
                }
                return true;
            default: return false;
        }
    }
    ScriptFieldMap::ScriptValues& values = field->m_scriptValues;
    switch (sub) {
        case 26: {
            // The id goes through the acting character's id map first.
            std::uint16_t id = static_cast<std::uint16_t>(op.v[0]);
            if (ScriptCharacter* self = script.resolveChara(0xFFFE, &thread, 0); self != nullptr) {
                // An id that the map does not know comes back as kNoCharacter and is then used
                // unchanged, as it is when there is no acting character.
                if (const std::uint16_t mapped = self->mapRelativeId(id); mapped != kNoCharacter) {
                    id = mapped;
                }
            }
            if (ScriptCharacter* character = script.resolveChara(id, &thread, 0); character != nullptr) {
                field->makeCompanion(character);
            }
            return true;
        }
        case 24:
            // An operand of 0 means no character in this row and is never resolved, unlike in the
            // rows that call chr directly.
            if (ScriptCharacter* character = op.v[0] != 0 ? chr(0) : nullptr; character != nullptr) {
                character->probeGround(op.v[1] != 0);
            }
            return true;
        case 32: script.m_intResult = values.flagB ? 1 : 0; return true;
        case 33:
            // The id 0xFFFF selects the field's shared value; any other id sets the value of that
            // one character, and nothing is set if it does not resolve.
            if (static_cast<std::uint16_t>(op.v[0]) == kNoCharacter) {
                values.valueC = op.f[0];
            } else if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->setScriptValue(op.f[0]);
            }
            return true;
        case 34:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->markClipPhaseSync();
            }
            return true;
        case 36:
            // A resolved character may still have no object behind it, so both pointers are tested
            // before the update.
            if (ScriptCharacter* character = chr(0); character != nullptr && character->asObject() != nullptr) {
                character->asObject()->update(0.0f, 0);
            }
            return true;
        case 39:
            script.m_intResult = menuOpen(field->getCampMenu()) || menuOpen(field->getShopMenu()) ? 1 : 0;
            return true;
        case 41:
            // The character is operand 1 here, as operand 0 holds the mode. Modes other than 0 and
            // 1 change nothing.
            if (ScriptCharacter* character = chr(1); character != nullptr) {
                if (op.v[0] == 1) {
                    character->setHoldByte(true);
                    character->setClipHold(true);
                } else if (op.v[0] == 0) {
                    // Setting the hold always sets both marks, but releasing it always clears only
                    // this byte. The clip hold may stay on, so the two can differ afterwards.
                    character->setHoldByte(false);
                    // Hidden characters and kind-2 models keep their controller held.
                    if ((character->getFlags() & 0x1) == 0 && character->getKind() != 2) {
                        character->setClipHold(false);
                    }
                }
            }
            return true;
        case 42: script.m_intResult = values.byteF; return true;
        case 43:
            if (op.v[0] == 0) {
                (void)field->setLookPointValue(op.s[0], static_cast<std::uint16_t>(op.v[1]));
            } else if (op.v[0] == 1) {
                (void)field->setMapObjectSecondFlag(op.s[0], static_cast<std::uint16_t>(op.v[1]));
            }
            return true;
        case 47: script.m_intResult = field->testGameFlag28() ? 1 : 0; return true;
        case 65: script.m_intResult = field->getMountKind(); return true;
        case 66:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                field->setBikePaint(character, static_cast<std::uint16_t>(op.v[1]));
            }
            return true;
        case 67: field->clearMountsNearPlayer(); return true;
        case 71: {
            // The answer is cleared first, so a missing character or a selector other than 0 and 1
            // gives 0 and not the result of an earlier command.
            script.m_intResult = 0;
            ScriptCharacter* character = chr(1);
            if (character != nullptr && (op.v[0] == 0 || op.v[0] == 1)) {
                script.m_intResult = thousandths(character->getLeanValue(static_cast<std::uint8_t>(op.v[0])));
            }
            return true;
        }
        case 77:
            if (FieldMinimapSettings* minimap = field->getMinimap(); minimap != nullptr) {
                minimap->m_scale = op.f[0];
            }
            return true;
        case 78:
            if (FieldMinimapSettings* minimap = field->getMinimap(); minimap != nullptr) {
                // Only the value 1 switches this on; any other number, 2 for example, switches it
                // off. The settings and the work are separate objects, and either may be missing
                // without stopping the other.
                minimap->m_rotationFlag = op.v[0] == 1;
            }
            // Only the area that holds the player is drawn.
            if (MinimapWork* work = field->getMinimapWork(); work != nullptr) {
                work->areaOnly = op.v[0] == 1;
            }
            return true;
        case 80: values.valueG = op.f[0]; return true;
        case 84:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->setTalkValue(static_cast<std::uint16_t>(op.v[1]), &script);
            }
            return true;
        case 85: script.m_intResult = menuOpen(field->getHorseMenu()) ? 1 : 0; return true;
        case 91: values.valueI = op.f[0]; return true;
        case 92: values.valueJ = op.f[0]; return true;
        case 93:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->setAppearance(static_cast<std::uint16_t>(op.v[1]), false);
            }
            return true;
        case 98:
            if (ObjectWork* object = field->findMapObject(op.s[0]); object != nullptr) {
                object->update(0.0f, 0);
            }
            return true;
        case 53: {
            // Mode 0 swaps on the character, any other on the named map object.
            char names[3][26] = {};
            const char* given[3] = {};
            for (std::uint32_t n = 0; n < 3; ++n) {
                // The three names start at s[1], since s[0] is kept for the map object's name.
                // Each buffer has 26 bytes, which leaves room for 25 characters and the
                // terminator.
                copyBounded(names[n], sizeof names[n], op.s[1 + n]);
                // An empty name is handed over as null. The other pointers lead into the local
                // buffers and are valid only until this block ends.
                given[n] = names[n][0] != '\0' ? names[n] : nullptr;
            }
            if (op.v[0] != 0) {
                field->swapTextures(op.s[0], nullptr, op.v[2], given);
            } else if (ScriptCharacter* character = chr(1); character != nullptr) {
                field->swapTextures(nullptr, character, op.v[2], given);
            }
            return true;
        }
        case 86:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                field->resetTextureSwaps(character);
            }
            return true;
        case 96:
            if (ScriptCharacter* character = chr(0); character != nullptr) {
                character->setColorOffsetW(op.f[0]);
            }
            return true;
        case 76:
            if (HorseMenu* menu = field->getHorseMenu(); menu != nullptr) {
                (void)menu->addAssignment(static_cast<std::uint16_t>(op.v[0]), static_cast<std::uint16_t>(op.v[1]),
                                          op.v[2] == 1);
            }
            return true;
        case 83: {
            ScriptCharacter* character = chr(0);
            script.m_intResult = character != nullptr && character->getFlagH() ? 1 : 0;
            return true;
        }
        default: return false;
    }
}

}  // namespace ScriptCommands
