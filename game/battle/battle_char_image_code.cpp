// The short image code that names a fighter's pictures: a kind letter from
// the model name and the model's number, or a costume's own code; and the
// four battle picture names built on it.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

using AttachRow = AttachEquipTable::AttachTableData;

// Longest code without its terminator; the buffers here are one byte larger, 32 in all.
constexpr std::size_t kCodeLength = 31;
constexpr std::uint16_t kAnyItem = 9999;
constexpr std::uint16_t kCostumeSlot = 5;
// The figure whose pictures carry the "_B" mark.
constexpr const char* kMarkedResource = "mon195_c01_s_0";

const GameDataTables* tables() {
    const KX3App* app = getApp();
    return app != nullptr ? &app->getTables() : nullptr;
}

// Empty table text becomes null, so the callers need only one test to fall through to their next
// source.
const char* text(const TableString& s) { return s.empty() ? nullptr : s.c_str(); }

const char* statusModelName(std::int32_t id) {
    const GameDataTables* t = tables();
    const StatusData* row = t != nullptr && t->status != nullptr && id >= 0 ? t->status->find(id) : nullptr;
    return row != nullptr ? text(row->text2) : nullptr;
}

const char* nameModelName(std::int32_t id) {
    const GameDataTables* t = tables();
    const NameTableData* row = t != nullptr && t->name != nullptr && id >= 0 ? t->name->find(id) : nullptr;
    return row != nullptr ? text(row->m_model) : nullptr;
}

// The costume rows: by (id, model name, any item, the costume slot), and
// the id's row of a kind (0 or 1) of the costume slot.
const AttachRow* costumeByName(std::int32_t id, const char* name) {
    const GameDataTables* t = tables();
    if (t == nullptr || t->attachEquip == nullptr) {
        return nullptr;
    }
    // The id is not checked for being negative, unlike in costumeOfKind: the -1 that
    // getCharImageCode passes arrives in the table as 65535.
    return t->attachEquip->find(static_cast<std::uint16_t>(id), name, kAnyItem, kCostumeSlot);
}

const AttachRow* costumeOfKind(std::int32_t id, std::uint32_t kind) {
    const GameDataTables* t = tables();
    if (t == nullptr || t->attachEquip == nullptr || id < 0) {
        return nullptr;
    }
    return t->attachEquip->findForCharacter(static_cast<std::uint16_t>(id), nullptr, kCostumeSlot, kind, 0);
}

// A costume row's picture name, code string and costume number.
const char* imageName(const AttachRow& row) { return text(row.textB); }
const char* codeString(const AttachRow& row) { return text(row.textC); }
// Read as signed, because the costume step turns down a row found by name whose number is
// negative.
std::int32_t costumeNumber(const AttachRow& row) { return static_cast<std::int32_t>(row.attachParam); }

// The model the battle's field registered for the id.
const char* registeredModelName(std::int32_t id) {
    const BattleProc* battle = getBattleProc();
    const CharWork* chara = battle != nullptr && battle->fieldMap != nullptr && id >= 0
                                ? battle->fieldMap->findChara(static_cast<std::uint16_t>(id))
                                : nullptr;
    return chara != nullptr ? chara->getModelName() : nullptr;
}

bool present(const char* s) { return s != nullptr && s[0] != '\0'; }

// Kind letter and number of a model name.
void codeFromName(const char* name, bool full, char* code, std::size_t size) {
    // A marker may stand anywhere in the name, in this exact case, and the first one found in
    // table order wins. A name with none of them gets no kind letter.
    static constexpr struct {
        const char* marker;
        const char* prefix;
    } kKinds[] = {{"C_CHR", "C"}, {"C_MON", "M"}, {"O_E", "OE"}, {"C_NPC", "N"}, {"C_ROB", "R"}};
    const char* prefix = "";
    for (const auto& kind : kKinds) {
        if (std::strstr(name, kind.marker) != nullptr) {
            prefix = kind.prefix;
            break;
        }
    }
    // Skips to the first digit. C_CHR001_C02 gives C001_C02 with full and C001 without; a name
    // without digits gives the prefix alone.
    const char* digits = name;
    while (*digits != '\0' && std::isdigit(static_cast<unsigned char>(*digits)) == 0) {
        ++digits;
    }
    const std::size_t take = full ? kCodeLength : 3;
    std::snprintf(code, size, "%s%.*s", prefix, static_cast<int>(take), digits);
}

bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the end of the shorter string, so this holds only when both ended
    // together: "ab" and "abc" differ.
    return *a == *b;
}

const char* resourceName(const CharWork* chara) {
    const FAsset* asset = chara != nullptr ? chara->getModelAsset() : nullptr;
    return asset != nullptr ? asset->name() : nullptr;
}

}  // namespace

// Finds a model or picture name first, lets the icon character and the costume replace it, and
// only then builds the code. The order matters, since each step works on the name left by the one
// before. A null out or a size of 0 returns at once.
void getCharImageCode(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full, bool withCostume, bool useModel) {
    if (out == nullptr || size == 0) {
        return;
    }
    if (chara == nullptr && battleChar != nullptr) {
        chara = battleChar->chara;
    }
    // A model's own id replaces the one passed in, so id counts only when neither chara nor
    // battleChar supplies a model.
    if (chara != nullptr) {
        id = chara->getId();
    }
    // 1. The source name (and a costume's code string).
    const char* name = nullptr;
    const char* code = nullptr;
    if (useModel && chara != nullptr) {
        name = chara->getModelName();
    } else if (useModel && id != -1) {
        name = registeredModelName(id);
    }
    // Reached without useModel, or when the model's name is missing or empty. The kind 1 costume
    // row is asked first, then the status table, then the name table.
    if (!present(name)) {
        name = nullptr;
        // A kind 1 row settles this step even if its picture name is empty; the other tables are
        // not asked then.
        if (const AttachRow* row = costumeOfKind(id, 1)) {
            name = imageName(*row);
            code = codeString(*row);
        } else {
            name = statusModelName(id);
            if (name == nullptr) {
                name = nameModelName(id);
            }
        }
    }
    // 2. A model override by another character's status row.
    if (chara != nullptr && chara->getIconChrId() != chara->getId()) {
        if (const char* overridden = statusModelName(chara->getIconChrId())) {
            name = overridden;
        }
    }
    // 3. The costume.
    std::int32_t costume = -1;
    if (name != nullptr) {
        const AttachRow* row = nullptr;
        if (withCostume) {
            // The row found by name counts only with a number of 0 or more; otherwise the id's
            // kind 0 row is tried, then kind 1.
            const AttachRow* byName = costumeByName(-1, name);
            row = byName != nullptr && costumeNumber(*byName) >= 0 ? byName : nullptr;
            if (row == nullptr) {
                row = costumeOfKind(id, 0);
            }
            if (row == nullptr) {
                row = costumeOfKind(id, 1);
            }
            if (row != nullptr) {
                if (const char* image = imageName(*row)) {
                    name = image;
                }
                costume = costumeNumber(*row);
            }
        } else {
            if (useModel) {
                row = costumeByName(id, name);
                if (row == nullptr) {
                    row = costumeOfKind(id, 0);
                }
                if (row == nullptr) {
                    row = costumeOfKind(id, 1);
                }
            } else {
                // Kind 1 needs no second try here, because without useModel the first step has
                // already looked it up and taken its name and code.
                row = costumeOfKind(id, 0);
            }
            if (row != nullptr) {
                if (const char* image = imageName(*row)) {
                    name = image;
                }
                // An empty code string reads as null and leaves the code from the first step in
                // place.
                if (const char* own = codeString(*row)) {
                    code = own;
                }
            }
        }
    }
    // 4. The code: the costume's own, else kind letter and number.
    char result[kCodeLength + 1] = {};
    // With a costume number wanted, the costume's own code is passed over and the code is built
    // from the name.
    if (code != nullptr && !withCostume) {
        std::snprintf(result, sizeof result, "%s", code);
    } else {
        // With no name from any table the model's name is the last resort; without a model too,
        // the code stays empty.
        if (name == nullptr) {
            name = chara != nullptr && chara->getModelName() != nullptr ? chara->getModelName() : "";
        }
        codeFromName(name, full, result, sizeof result);
    }
    // 5. Without full the code ends before its last '_' (unless that is the first).
    if (!full) {
        // Needed mostly for a costume's own code, which was copied whole: C001_C02 becomes C001.
        // It has to run before the costume number is added, or it would cut that number off again.
        if (char* cut = std::strrchr(result, '_'); cut != nullptr && cut != result) {
            *cut = '\0';
        }
    }
    // 6. The costume number.
    if (withCostume) {
        char number[16];
        std::snprintf(number, sizeof number, "_%d", costume);
        // strncat writes its terminator after the characters it is allowed, so the room is counted
        // against 31 and the last byte stays free. C001 with costume 2 gives C001_2.
        std::strncat(result, number, kCodeLength - std::strlen(result));
    }
    // 7. The marked figure.
    if (const char* resource = resourceName(chara); resource != nullptr && equalsIgnoringCase(resource, kMarkedResource)) {
        // The mark is added whole or not at all: a code of 29 characters still takes it, one of 30
        // does not.
        if (std::strlen(result) + 2 <= kCodeLength) {
            std::strcat(result, "_B");
        }
    }
    // A smaller caller buffer gets a shortened but terminated code.
    std::snprintf(out, size, "%s", result);
}

void BattleCharWork::getStatusImageName(const CharWork* model, char* out, std::uint32_t size, bool full,
                                        bool withCostume) const {
    if (out == nullptr || size == 0) {
        return;
    }
    // A row of level -1 names no picture of its own: the model does.
    const bool useModel = isEnemy() && static_cast<std::int32_t>(getCharData().dwordsB[7]) == -1;
    char code[kCodeLength + 1] = {};
    // With id -1 the character comes from model or, if that is null, from the fighter's own chara.
    getCharImageCode(this, model, -1, code, sizeof code, full, withCostume, useModel);
    std::snprintf(out, size, "I_BTLS%s", code);
}

void makeBattlePictureName(const BattleCharWork* character, char* out, std::uint32_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    char code[kCodeLength + 1] = {};
    // A null character is allowed: every lookup then comes back empty and the name is the bare
    // prefix I_BTLCH. Otherwise the full code follows, as in I_BTLCHC001_C02.
    getCharImageCode(character, character != nullptr ? character->chara : nullptr, -1, code, sizeof code, true, false,
                     false);
    std::snprintf(out, size, "I_BTLCH%s", code);
}

void getLinkFaceImageName(const BattleCharWork* battleChar, const CharWork* chara, char* out, std::uint32_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    char code[kCodeLength + 1] = {};
    // Same choices as makeBattlePictureName, except that the caller may pass a model to use in
    // place of the fighter's own.
    getCharImageCode(battleChar, chara, -1, code, sizeof code, true, false, false);
    std::snprintf(out, size, "I_BTLLF%s", code);
}

void makeBattleFaceName(const BattleCharWork* battleChar, const CharWork* chara, std::int32_t id, char* out,
                      std::uint32_t size, bool full) {
    if (out == nullptr || size == 0) {
        return;
    }
    char code[kCodeLength + 1] = {};
    // The one name here that hands on a caller's id, which lets a face be named without a fighter
    // or a model. If either supplies a model, the model's id is used instead.
    getCharImageCode(battleChar, chara, id, code, sizeof code, full, false, false);
    std::snprintf(out, size, "I_BTLF%s", code);
}
