/*
 * Reads the rows of "t_mg16" into typed record arrays, corrects some values on the way and answers
 * lookups over the result. load fetches the table, runs readRows and then releases the buffer.
 * readRows sizes the arrays from the row counts, gives each row to the reader of its kind, and
 * finishes with the character scales and the formation groups. The readers take columns in
 * sequence, so the order of their calls is the file's column layout. Shot owners, formation groups
 * and lookups point into the arrays and hold only until those are sized again.
 */
#include "game/minigames/mg16/mg16_data_table.h"

#include <cstring>
#include <initializer_list>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"

namespace Mg16 {
namespace {

constexpr const char* kOwner = "Mg16::DataTable";

bool sameText(const TableString& field, const char* text) { return std::strcmp(field.text(), text) == 0; }

// Consumes n columns in a row; values must have room for n floats.
void readFloats(TableRowReader& rows, float* values, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        values[i] = rows.f32();
    }
}

// The calls follow the file's columns, not the order of the struct's fields: moveSpeed and
// knockbackRate, for example, are read before maxHp. Moving a line here shifts every later column.
void readChara(TableRowReader& rows, MG16Chara& r) {
    rows.str(r.key);
    rows.str(r.modelName);
    rows.str(r.aniScriptName);
    r.scale = rows.f32();
    r.shadowScale = rows.f32();
    r.height = rows.f32();
    r.aimHeight = rows.f32();
    r.markerHeight = rows.f32();
    r.standHeight = rows.f32();
    r.standDepth = rows.f32();
    r.moveScale = rows.f32();
    r.moveSpeed = rows.i32();
    r.knockbackRate = rows.f32();
    for (std::int32_t& hp : r.maxHp) {
        hp = rows.i32();
    }
    r.points = rows.i32();
    for (std::int16_t& value : r.levelValues) {
        value = rows.i16();
    }
    r.charaKind = rows.i32();
    r.charaFlags = charaFlagLetters(rows.view());
    // A row left at -1 can be found by its key only, since findChara never matches that id.
    r.charaId = rows.i16(-1);
    // Truncated toward zero; a speed past the range stops at its end.
    r.moveSpeed = FMath::toInt32Saturated(static_cast<double>(static_cast<float>(r.moveSpeed) * 1.11f));
}

void readAtari(TableRowReader& rows, MG16Atari& r) {
    rows.str(r.key);
    rows.str(r.nodeName);
    rows.str(r.nodeName2);
    r.radius = rows.f32();
    readFloats(rows, r.offset, 3);
    // Needs the key read above. The halving comes before the character's scale: a "quill" sphere
    // of radius 2.0 becomes 1.0 here, and 1.5 later if the character's scale is 1.5.
    if (isPlayerKey(r.key.text())) {
        r.radius *= 0.5f;
    }
}

void readAssist(TableRowReader& rows, MG16Assist& r) {
    r.assistId = rows.i32();
    r.gaugeAmount = rows.f32();
    r.duration = rows.f32();
    r.shotPowerScale = rows.f32();
    r.moveSpeedScale = rows.f32();
    r.voiceId = rows.i16();
    r.column7 = rows.i32();
}

// Links the shot to its character by key, then reads the columns and adjusts the sizes. readCharas
// is the number of character rows read so far, so a shot row standing before its character's row
// ends with a null owner.
void readShot(TableRowReader& rows, MG16Shot& r, const Zizuz::PArray<MG16Chara>& charas, std::uint32_t readCharas) {
    const char* key = rows.view();
    r.owner = nullptr;
    // Slots past readCharas are not filled from this reading yet and must not be compared. With
    // duplicate keys the first character row wins.
    for (std::uint32_t i = 0; i < readCharas && i < charas.count(); ++i) {
        if (sameText(charas[i].key, key)) {
            r.owner = &charas[i];
            break;
        }
    }
    r.shotFlags = rows.u32();
    r.bodyEffectId = rows.i32();
    r.muzzleEffectId = rows.i32();
    r.hitEffectId = rows.i32();
    r.shadowEffectId = rows.i32();
    r.damage = rows.i32();
    rows.str(r.startNode);
    rows.str(r.aimNode);
    r.lifetime = rows.f32();
    readFloats(rows, r.offset, 3);
    r.speed = rows.f32();
    r.power = rows.f32();
    r.muzzleEffectScale = rows.f32();
    r.hitEffectScale = rows.f32();
    r.hitRadius = rows.f32();
    r.shadowEffectScale = rows.f32();
    r.fireSeId = rows.i16();
    r.fireSeVolume = rows.f32();
    r.hitSeId = rows.i16();
    r.hitSeVolume = rows.f32();
    r.vibrationStrength = rows.f32();
    r.vibrationTime = rows.f32();
    // Depends on shotFlags being read already. A power of 100 becomes 112 for a player's shot and
    // 85 for others; a hitRadius of 2.0 becomes 2.7 or 1.9.
    if (r.isPlayerShot()) {
        r.power *= 1.12f;
        r.hitRadius *= 1.35f;
    } else {
        r.power *= 0.85f;
        r.hitRadius *= 0.95f;
    }
    // The vibration factors apply to both sorts of shot: a strength of 1.0 ends as 0.85 and a time
    // of 1.0 as 0.75.
    r.vibrationStrength *= 0.85f;
    r.vibrationTime *= 0.75f;
}

void readArrange(TableRowReader& rows, MG16Arrange& r) {
    r.group = rows.u16();
    r.interval = rows.u16();
    r.cellCount = 0;
    // Each of the nine strings is consumed even when it is empty, which keeps the column numbers
    // aligned. Filled cells are packed from the front: if only the third string holds an enemy, it
    // lands in cells[0] with column -2.
    for (std::int8_t column = -4; column <= 4; ++column) {
        ArrangeCell cell;
        if (parseArrangeCell(rows.view(), column, cell) && r.cellCount < MG16Arrange::kColumns) {
            r.cells[r.cellCount++] = cell;
        }
    }
}

void readMapPiece(TableRowReader& rows, MG16MapPiece& r, std::int32_t kind) {
    // Starts from a blank record because each kind fills only some of the fields. This also clears
    // the used mark that takeRow set, so readRows sets it again afterwards.
    r = MG16MapPiece();
    r.pieceKind = kind;
    r.stageId = rows.u16();
    if (kind == MG16MapPiece::kFloor) {
        rows.str(r.pieceName);
        r.blendKind = rows.u8();
        readFloats(rows, r.color, 4);
        readFloats(rows, r.addColor, 4);
        r.halfWidth = rows.f32();
        r.uSpan = rows.f32();
        r.vStep = rows.f32();
        r.uScrollSpeed = rows.f32();
        r.speed = rows.f32();
    } else if (kind == MG16MapPiece::kObject) {
        rows.str(r.pieceName);
        readFloats(rows, r.offset, 3);
        readFloats(rows, r.scale, 3);
        r.yawDegrees = rows.f32();
        r.rightSide = rows.f32();
        r.leftSide = rows.f32();
        r.speed = rows.f32();
        r.wrapParam = rows.f32();
        // A zero y or z scale means the same as x: 2, 0, 3 becomes 2, 2, 3. A zero x is kept as it
        // is.
        for (int axis = 1; axis < 3; ++axis) {
            if (r.scale[axis] == 0.0f) {
                r.scale[axis] = r.scale[0];
            }
        }
    } else {
        // An effect row has its id before the name and a single scale column, which is copied to
        // all three axes.
        r.pieceEffectId = rows.i32();
        rows.str(r.pieceName);
        readFloats(rows, r.offset, 3);
        r.scale[0] = rows.f32();
        r.scale[1] = r.scale[0];
        r.scale[2] = r.scale[0];
        r.speed = rows.f32();
        r.wrapParam = rows.f32();
    }
}

void readMapSet(TableRowReader& rows, MG16MapSet& r) {
    r.stageId = rows.u16();
    rows.str(r.mapSetName);
    r.rowCount = rows.i32();
    r.rowSpacing = rows.f32();
    r.nearDepth = rows.f32();
    r.farDepth = rows.f32();
    // From here the file order differs from the struct, which lists the maxima first; the columns
    // run hold, offset, then minimum and maximum for x and for y.
    r.swayHoldY = rows.f32();
    r.swayOffsetY = rows.f32();
    r.swayMinX = rows.f32();
    r.swayMaxX = rows.f32();
    r.swayMinY = rows.f32();
    r.swayMaxY = rows.f32();
    r.swaySpeed = rows.f32();
    r.swaySpeedLimit = rows.f32();
}

void readMapColor(TableRowReader& rows, MG16MapColor& r) {
    r.stageId = rows.u16();
    readFloats(rows, r.fogColor, 3);
    r.fogNear = rows.f32();
    r.fogFar = rows.f32();
    r.fogRate = rows.f32();
    // Corrected while reading: a ratio of 0.5 is stored as 1.0, a range of 10 as 6.5.
    r.dofRatio = rows.f32() * 2.0f;
    r.dofRange = rows.f32() * 0.65f;
    readFloats(rows, r.lightRotation, 3);
    readFloats(rows, r.chrLightRotation, 3);
    readFloats(rows, r.lightColor, 3);
    readFloats(rows, r.ambientColor, 3);
    r.glowScale = rows.f32();
}

void readComposition(TableRowReader& rows, MG16Composition& r) {
    // Clears the used mark too, as readMapPiece does; the caller restores it.
    r = MG16Composition();
    r.compositionId = rows.i32();
    readFloats(rows, r.compositionValues, MG16Composition::kValues);
}

// Sizes of the hit spheres and shots follow the character's scale.
void applyCharacterScales(DataTable& table) {
    // Multiplies in place, so it may run only once per reading; a second pass would scale
    // everything twice. A scale of 1.0 is skipped because it would change nothing.
    for (MG16Chara& c : table.charas) {
        if (!c.used || c.scale == 1.0f) {
            continue;
        }
        const float s = c.scale;
        // Sphere rows carry no owner pointer and are matched by key text, unlike the shots below,
        // which are matched by owner address.
        for (MG16Atari& a : table.ataris) {
            if (a.used && sameText(a.key, c.key.text())) {
                a.radius *= s;
                for (float& v : a.offset) {
                    v *= s;
                }
            }
        }
        // With a scale of 2.0 a height of 1.5 becomes 3.0. markerHeight and shadowScale are not
        // touched, so they keep the file's values.
        c.height *= s;
        c.standHeight *= s;
        c.standDepth *= s;
        c.aimHeight *= s;
        // Only the offset of a shot is scaled; its speed, power and hitRadius stay as readShot
        // left them.
        for (MG16Shot& shot : table.shots) {
            if (shot.used && shot.owner == &c) {
                for (float& v : shot.offset) {
                    v *= s;
                }
            }
        }
    }
}

// Collects, per group number, pointers to the formation lines. A line whose group is 6 or more
// appears in no list, though it stays in arranges.
void buildFormationGroups(DataTable& table) {
    for (std::uint32_t g = 0; g < DataTable::kFormationGroups; ++g) {
        Zizuz::PArray<const MG16Arrange*>& list = table.formationGroups[g];
        (void)list.reset();
        // Counts down with an unsigned index: the test comes before the decrement takes effect in
        // the body, so 3 rows are visited as 2, 1, 0 and an empty array is not entered.
        for (std::uint32_t i = table.arranges.count(); i-- > 0;) {
            const MG16Arrange& r = table.arranges[i];
            if (r.used && r.group == g) {
                (void)list.pushBack(&r);
            }
        }
    }
}

// Takes the next free record and marks it used before its columns are read; null means the array
// is full, and readRows then stops.
template <class T>
T* takeRow(Zizuz::PArray<T>& records, std::uint32_t& next) {
    T* r = takeRecord(records, next);
    if (r != nullptr) {
        r->used = true;
    }
    return r;
}

}  // namespace

// Letters combine in any order and repeats change nothing: "ME" gives 0x80 | 0x20 = 0xA0. A null
// text gives 0.
std::uint32_t charaFlagLetters(const char* text) {
    std::uint32_t flags = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        switch (*c) {
            case 'M': flags |= MG16Chara::kShielded; break;
            case 'A': flags |= MG16Chara::kIntangible; break;
            case 'S': flags |= MG16Chara::kFlagS; break;
            case 'D': flags |= MG16Chara::kFlagD; break;
            case 'L': flags |= MG16Chara::kDropsKind1; break;
            case 'E': flags |= MG16Chara::kDropsKind2; break;
            case 'F': flags |= MG16Chara::kDropsKind3; break;
            default: break;
        }
    }
    return flags;
}

// The first letter picks the enemy type and the rest adjust it: "bUz3" gives enemyType 1,
// heightStep 1, depthStep 1 and count 3. For an empty column cell is left untouched, so the caller
// must check the result.
bool parseArrangeCell(const char* text, std::int8_t column, ArrangeCell& cell) {
    if (text == nullptr || text[0] == '\0' || text[0] == '_') {
        return false;
    }
    cell = ArrangeCell();
    // A first character outside a to f falls back to 5, the same type as 'f'.
    cell.enemyType = text[0] >= 'a' && text[0] <= 'f' ? static_cast<std::uint8_t>(text[0] - 'a') : 5;
    cell.column = column;
    // Step letters add up while a digit replaces the one before: "aUu" has heightStep 3, and "a12"
    // has count 2. Without a digit count stays 0.
    for (const char* c = text + 1; *c != '\0'; ++c) {
        switch (*c) {
            case 'U': cell.heightStep = static_cast<std::int8_t>(cell.heightStep + 1); break;
            case 'S': cell.heightStep = static_cast<std::int8_t>(cell.heightStep - 1); break;
            case 'u': cell.heightStep = static_cast<std::int8_t>(cell.heightStep + 2); break;
            case 's': cell.heightStep = static_cast<std::int8_t>(cell.heightStep - 2); break;
            case 'z': cell.depthStep = static_cast<std::uint8_t>(cell.depthStep + 1); break;
            default:
                if (*c >= '0' && *c <= '9') {
                    cell.count = static_cast<std::uint8_t>(*c - '0');
                }
                break;
        }
    }
    return true;
}

bool isPlayerKey(const char* key) {
    for (const char* player : {"quill", "ravel", "orsela", "nerith"}) {
        if (std::strcmp(key, player) == 0) {
            return true;
        }
    }
    return false;
}

// The buffer is released only after readRows, which still reads from it. True means the table was
// loaded; it does not tell whether rows were dropped because an array was full.
bool DataTable::load() {
    if (!LoadTableData("t_mg16")) {
        return false;
    }
    readRows();
    releaseBuffer();
    return true;
}

// All arrays get their size before the first row is stored, so the owner pointers taken while
// reading are not moved by later growth. Floors, objects and effects share one array, hence the
// sum of three counts.
void DataTable::readRows() {
    // A failed sizing keeps the array as it was; its rows then overflow.
    (void)resizeRecords(charas, kindRows(*this, "MG16Chara"));
    (void)resizeRecords(ataris, kindRows(*this, "MG16Atari"));
    (void)resizeRecords(assists, kindRows(*this, "MG16Assist"));
    (void)resizeRecords(shots, kindRows(*this, "MG16Shot"));
    (void)resizeRecords(arranges, kindRows(*this, "MG16Arrange"));
    (void)resizeRecords(mapPieces, kindRows(*this, "MG16MapFloor") + kindRows(*this, "MG16MapObj") +
                                       kindRows(*this, "MG16MapEff"));
    (void)resizeRecords(mapSets, kindRows(*this, "MG16MapSet"));
    (void)resizeRecords(mapColors, kindRows(*this, "MG16MapColor"));
    (void)resizeRecords(compositions, kindRows(*this, "MG16Composition"));
    // Kept records of an earlier reading may point at character rows that
    // were sized again.
    for (MG16Shot& shot : shots) {
        shot.owner = nullptr;
    }
    std::uint32_t nextChara = 0;
    std::uint32_t nextAtari = 0;
    std::uint32_t nextAssist = 0;
    std::uint32_t nextShot = 0;
    std::uint32_t nextArrange = 0;
    std::uint32_t nextPiece = 0;
    std::uint32_t nextSet = 0;
    std::uint32_t nextColor = 0;
    std::uint32_t nextComposition = 0;
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        const char* overflowName = kind;
        bool stored = true;
        // Besides returning the record, notes in stored whether there was one. A null record skips
        // its reader in the chain below, and the check after the chain then ends the reading.
        const auto take = [&stored](auto& records, std::uint32_t& next) {
            auto* r = takeRow(records, next);
            stored = r != nullptr;
            return r;
        };
        if (tableKindMatches(kind, "MG16Chara", true)) {
            overflowName = "CharaData";
            if (MG16Chara* r = take(charas, nextChara)) {
                readChara(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16Atari", true)) {
            if (MG16Atari* r = take(ataris, nextAtari)) {
                readAtari(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16Assist", true)) {
            if (MG16Assist* r = take(assists, nextAssist)) {
                readAssist(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16Shot", true)) {
            if (MG16Shot* r = take(shots, nextShot)) {
                // nextChara tells readShot how many character rows this reading has filled.
                readShot(rows, *r, charas, nextChara);
            }
        } else if (tableKindMatches(kind, "MG16Arrange", true)) {
            if (MG16Arrange* r = take(arranges, nextArrange)) {
                readArrange(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16MapSet", true)) {
            if (MG16MapSet* r = take(mapSets, nextSet)) {
                readMapSet(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16MapColor", true)) {
            if (MG16MapColor* r = take(mapColors, nextColor)) {
                readMapColor(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG16Composition", true)) {
            if (MG16Composition* r = take(compositions, nextComposition)) {
                readComposition(rows, *r);
                r->used = true;
            }
        } else if (tableKindMatches(kind, "MG16MapFloor", true) || tableKindMatches(kind, "MG16MapObj", true) ||
                   tableKindMatches(kind, "MG16MapEff", true)) {
            // "MG16Map" is seven characters long, so index 7 is the first letter that differs
            // between the three kinds: F, O or E.
            const std::int32_t pieceKind = kind[7] == 'F' ? MG16MapPiece::kFloor
                                           : kind[7] == 'O' ? MG16MapPiece::kObject
                                                            : MG16MapPiece::kEffect;
            if (MG16MapPiece* r = take(mapPieces, nextPiece)) {
                readMapPiece(rows, *r, pieceKind);
                r->used = true;
            }
        } else {
            // A kind that is none of the eleven ends the reading.
            break;
        }
        if (!stored) {
            // The row that finds its array full is never passed: it stands
            // again for every row the header still counts, and no later row
            // is read.
            for (std::uint32_t n = rows.rowIndex(); n < rowCount(); ++n) {
                frameworkLog(1, "t_mg16:構造体件数をオーバーした。(%s)", overflowName);
            }
            break;
        }
    }
    // Has to wait until the rows are read, because sphere and shot rows may stand after their
    // character. It also runs when the reading stopped early, on whatever was stored.
    applyCharacterScales(*this);
    buildFormationGroups(*this);
}

// Id and key are tested together on each row, so an earlier row that matches by key wins over a
// later one that matches by id. A null key leaves only the id, and an id of -1 leaves only the
// key.
const MG16Chara* DataTable::findChara(std::int16_t id, const char* key) const {
    return findRecord(charas, [id, key](const MG16Chara& c) {
        return (id != -1 && c.charaId == id) || (key != nullptr && sameText(c.key, key));
    });
}

const MG16Composition* DataTable::findComposition(std::int32_t id) const {
    if (const MG16Composition* r =
            findRecord(compositions, [id](const MG16Composition& c) { return c.compositionId == id; })) {
        return r;
    }
    // The warning is logged before the fallback is tried, so it appears whether or not a row 0
    // exists. Callers still have to handle null.
    frameworkLog(1, "notfound: t_mg16 composition[%d]\n", id);
    return findRecord(compositions, [](const MG16Composition& c) { return c.compositionId == 0; });
}

const MG16MapSet* DataTable::findMapSet(std::uint32_t stage) const {
    return findRecord(mapSets, [stage](const MG16MapSet& r) { return r.stageId == stage; });
}

const MG16MapColor* DataTable::findMapColor(std::uint32_t stage) const {
    return findRecord(mapColors, [stage](const MG16MapColor& r) { return r.stageId == stage; });
}

// Empties pieces first, so nothing from an earlier stage remains. The entries point into mapPieces
// and must be collected anew after another readRows.
void DataTable::collectMapPieces(std::uint32_t stage, Zizuz::PArray<const MG16MapPiece*>& pieces) const {
    (void)pieces.reset();
    for (const MG16MapPiece& piece : mapPieces) {
        if (piece.used && piece.stageId == stage) {
            (void)pieces.pushBack(&piece);
        }
    }
}

const MG16Assist* DataTable::findAssist(std::int32_t assistId) const {
    return findRecord(assists, [assistId](const MG16Assist& r) { return r.assistId == assistId; });
}

}  // namespace Mg16
