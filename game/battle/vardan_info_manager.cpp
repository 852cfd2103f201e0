/*
 * Maps enemy type names to action flag words inside a byte block that the object points to but
 * does not own. Names pass through normaliseTypeName before they are stored or searched, so
 * numbered variants of a type share one entry. add() finds or claims an entry and then a record in
 * it, query() tests bits of a stored word, and apply() writes stored words into a fighter's
 * reaction rows. Because the block is the only state, two managers over the same block see each
 * other's changes; with a null block, lookups find nothing.
 */
#include "game/battle/vardan_info_manager.h"

#include <cctype>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/battle/battle_char_work.h"

namespace {

constexpr std::uint32_t kRowFlagsByte = 52;

// Built byte by byte, low byte first, so the stored format does not depend on the machine's byte
// order and p needs no alignment. Bytes 04 01 00 00 give 0x104.
std::uint32_t u32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int n = 0; n < 4; ++n) {
        p[n] = static_cast<std::uint8_t>(v >> (8 * n));
    }
}

// The writable counterpart of the address step in readRecord; both must follow the same layout.
// Index 2 lands on byte 16 + 2 * 16 = 48 of the entry.
std::uint8_t* recordAt(std::uint8_t* entry, std::uint32_t index) {
    return entry + VardanInfoManager::kNameBytes + index * VardanInfoManager::kRecordBytes;
}

bool sameName(const std::uint8_t* entry, const char* name) {
    const std::uint32_t length = VardanInfoManager::nameLength(entry);
    if (std::strlen(name) != length) {
        return false;
    }
    for (std::uint32_t n = 0; n < length; ++n) {
        if (std::tolower(entry[n]) != std::tolower(static_cast<unsigned char>(name[n]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Ties the layout constants to the saved block: 4 * (16 + 8 * 16) = 576. A changed count stops the
// build instead of reaching past the block.
static_assert(VardanInfoManager::kStorageBytes == sizeof(KX3App::SaveAreas::namedRecords));

VardanInfoManager VardanInfoManager::ofGame() {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    return VardanInfoManager(areas != nullptr ? areas->namedRecords : nullptr);
}

std::uint32_t VardanInfoManager::nameLength(const std::uint8_t* entry) {
    std::uint32_t length = 0;
    while (length < kNameBytes && entry[length] != 0) {
        ++length;
    }
    return length;
}

void VardanInfoManager::normaliseTypeName(const char* name, char* out) {
    // Clearing all 16 bytes supplies the terminator and makes add() store zeros behind a short
    // name, not leftover stack bytes.
    std::memset(out, 0, kNameBytes);
    if (name == nullptr) {
        return;
    }
    std::uint32_t length = 0;
    while (length < kNameBytes - 1 && name[length] != 0) {
        out[length] = name[length];
        ++length;
    }
    // From the last character back to the second: an underscore followed by
    // a digit ends the name.
    for (std::uint32_t n = length; n-- > 1;) {
        // Only one cut is made: "boss_1_2" becomes "boss_1", while "boss_01_x" becomes "boss", as
        // everything behind the underscore goes too.
        if (out[n] == '_' && n + 1 < length && std::isdigit(static_cast<unsigned char>(out[n + 1]))) {
            std::memset(out + n, 0, kNameBytes - n);
            break;
        }
    }
}

ReactionRecord VardanInfoManager::readRecord(const std::uint8_t* entry, std::uint32_t index) {
    const std::uint8_t* p = entry + kNameBytes + index * kRecordBytes;
    return {static_cast<std::uint16_t>(p[0] | p[1] << 8), u32At(p + 4)};
}

VardanInfoManager::Entry VardanInfoManager::find(const char* typeName) const {
    if (m_storage == nullptr || typeName == nullptr) {
        return nullptr;
    }
    char name[kNameBytes];
    normaliseTypeName(typeName, name);
    for (std::uint32_t n = 0; n < kEntries; ++n) {
        std::uint8_t* entry = m_storage + n * kEntryBytes;
        if (sameName(entry, name)) {
            return entry;
        }
    }
    return nullptr;
}

VardanInfoManager::Entry VardanInfoManager::add(const char* typeName, std::uint16_t actionId, std::uint32_t flags) {
    if (m_storage == nullptr || typeName == nullptr) {
        return nullptr;
    }
    Entry entry = find(typeName);
    if (entry == nullptr) {
        for (std::uint32_t n = 0; n < kEntries && entry == nullptr; ++n) {
            std::uint8_t* candidate = m_storage + n * kEntryBytes;
            // A name shorter than three characters marks the entry as free, which covers the
            // zeroed state.
            if (nameLength(candidate) < 3) {
                entry = candidate;
            }
        }
        if (entry == nullptr) {
            Zizuz::logPrintf(1, "VardanInfoManager::add [%s] add failed\n", typeName);
            return nullptr;
        }
        char name[kNameBytes];
        normaliseTypeName(typeName, name);
        std::memcpy(entry, name, kNameBytes);
    }
    std::uint8_t* free = nullptr;
    for (std::uint32_t n = 0; n < kRecords; ++n) {
        std::uint8_t* record = recordAt(entry, n);
        const ReactionRecord known = readRecord(entry, n);
        if (known.actionId == actionId) {
            putU32(record + 4, flags);
            return entry;
        }
        // The first free record is only noted here. The scan has to go on, since the same action
        // id may sit in a later record and must be updated there, not stored twice.
        if (known.actionId == 0 && free == nullptr) {
            free = record;
        }
    }
    if (free != nullptr) {
        free[0] = static_cast<std::uint8_t>(actionId);
        free[1] = static_cast<std::uint8_t>(actionId >> 8);
        putU32(free + 4, flags);
    }
    // Also reached when no record was free, so a non-null result proves that the type has an
    // entry, not that the action was stored.
    return entry;
}

bool VardanInfoManager::query(const char* typeName, std::uint16_t actionId, std::int32_t kind) const {
    const std::uint8_t* entry = find(typeName);
    if (entry == nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; n < kRecords; ++n) {
        const ReactionRecord record = readRecord(entry, n);
        // Id 0 marks an unused record, so a query for action 0 is false.
        if (record.actionId == 0 || record.actionId != actionId) {
            continue;
        }
        // With a stored word of 0x5, kinds 0, 1 and 3 are true and kind 2 is false. A record whose
        // word is 0 answers false even for kind 0.
        switch (kind) {
        case 0:
            return record.flags != 0;
        case 1:
            return (record.flags & 0x4) != 0;
        case 2:
            return (record.flags & 0x2) != 0;
        case 3:
            return (record.flags & 0x1) != 0;
        default:
            return false;
        }
    }
    return false;
}

void VardanInfoManager::apply(BattleCharWork* character) const {
    if (character == nullptr) {
        return;
    }
    const std::uint8_t* entry = find(character->statusRow.name.c_str());
    if (entry == nullptr) {
        return;
    }
    for (std::uint32_t row = 0; row < character->reactionCount && row < BattleCharWork::kReactionCapacity; ++row) {
        BattleReactionRow& reaction = character->reactions[row];
        // Narrowed to 16 bits because records store ids in that width. Rows without a matching
        // record keep the flags they have.
        const std::uint16_t id = static_cast<std::uint16_t>(reaction.id());
        for (std::uint32_t n = 0; n < kRecords; ++n) {
            const ReactionRecord record = readRecord(entry, n);
            if (record.actionId != 0 && record.actionId == id) {
                setReactionRowFlags(reaction, record.flags);
                break;
            }
        }
    }
}

std::uint32_t reactionRowFlags(const BattleReactionRow& row) { return u32At(row.bytes + kRowFlagsByte); }

void setReactionRowFlags(BattleReactionRow& row, std::uint32_t flags) { putU32(row.bytes + kRowFlagsByte, flags); }
