// An enemy's body parts and reactions from its AI script: the "PartTable"
// rows become fighters attached to the owner, the "ReactionTable" rows its
// reaction lists. Both entries are read only as far as they reach in the
// script image, and their names are copied within their 32-byte fields.
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/vardan_info_manager.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"

namespace {

constexpr std::uint32_t kPartRowSize = 68;
constexpr std::uint32_t kPartRows = 4;
constexpr std::uint32_t kPartEnd = 0xFFFF;
constexpr std::uint32_t kReactionRowSize = 60;
constexpr std::uint32_t kNameField = 32;

std::int16_t i16At(const std::uint8_t* p) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A 32-byte name field as a text, cut at its NUL or at its end.
void fieldText(char (&out)[kNameField + 1], const std::uint8_t* field) {
    const std::size_t length = strnlen(reinterpret_cast<const char*>(field), kNameField);
    std::memcpy(out, field, length);
    out[length] = '\0';
}

// The id of a part: ten times the owner's id, based at 1000 for a party
// owner and at -23390 for an enemy owner, one more for every row (16-bit).
std::uint16_t partIdOf(const BattleCharWork& owner, std::uint32_t row) {
    const std::uint16_t ownerId = owner.getCharId();
    const std::uint16_t base = owner.isEnemy() ? static_cast<std::uint16_t>(ownerId * 10u - 23390u)
                                               : static_cast<std::uint16_t>(ownerId * 10u + 1000u);
    return static_cast<std::uint16_t>(base + row + 1u);
}

}  // namespace

void BattleProc::AddPart(BattleProc* battle, BattleCharWork* owner, const ScriptScn* script) {
    if (battle == nullptr || owner == nullptr || script == nullptr ||
        (owner->stateFlags & BattleCharWork::kAlternateForm) != 0) {
        return;
    }
    std::uint32_t length = 0;
    if (const std::uint8_t* table = script->findDataEntry("PartTable", &length)) {
        for (std::uint32_t n = 0;; ++n) {
            const std::uint32_t at = n * kPartRowSize;
            if (at + 4 <= length && ScriptImage::readU32(table + at) == kPartEnd) {
                break;
            }
            // A fifth row, or a row the entry does not hold whole: no end code.
            if (n == kPartRows || (n + 1) * kPartRowSize > length) {
                frameworkLog(6, "PartTableテーブルに終了コードがありません。：%s\n", script->m_name);
                break;
            }
            const std::uint8_t* row = table + at;
            const std::uint32_t number = ScriptImage::readU32(row);
            char name[kNameField + 1];
            char node[kNameField + 1];
            fieldText(name, row + 4);
            fieldText(node, row + 4 + kNameField);
            const std::uint16_t id = partIdOf(*owner, n);
            frameworkLog(2, "AddPart(%d id=%d %s,%s )\n", static_cast<int>(id), static_cast<int>(number), name, node);
            static constexpr float kOrigin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            BattleCharWork* part =
                battle->spawnChar(id, name, kOrigin, 0.0f, static_cast<std::int16_t>(owner->getCharId()), node, -1.0f);
            if (part == nullptr) {
                continue;
            }
            part->partNumber = number;
            if (owner->parts.pushBack(part) != Zizuz::ZE_RESULT_NO_ERROR) {
                battle->releaseChar(part);
            }
        }
    }
    if (const std::uint8_t* table = script->findDataEntry("ReactionTable", &length)) {
        for (std::uint32_t n = 0; (n + 1) * kReactionRowSize <= length; ++n) {
            const std::uint8_t* row = table + n * kReactionRowSize;
            if (i16At(row) == -1) {
                break;
            }
            BattleReactionRow whole;
            std::memcpy(whole.bytes, row, kReactionRowSize);
            if (whole.kindWord() == 1) {
                (void)owner->shortReactions.pushBack({whole.id(), i16At(row + 2)});
                continue;
            }
            if (owner->reactionCount == BattleCharWork::kReactionCapacity) {
                frameworkLog(6, "ReactionTableテーブルに終了コードがありません。：%s\n", script->m_name);
                break;
            }
            owner->reactions[owner->reactionCount++] = whole;
        }
    }
    // The reactions the player has seen on this type keep what was learnt.
    VardanInfoManager::ofGame().apply(owner);
    for (BattleCharWork* part : owner->parts) {
        part->stateFlags = (part->stateFlags & ~0x100000u) | (owner->stateFlags & 0x100000u);
    }
}
