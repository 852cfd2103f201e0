#include "game/battle/battle_ai_work.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_string.h"

namespace {

float f32At(const std::uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A text field of n bytes (at most 63), cut at its NUL or at its end.
void copyField(char (&text)[64], const std::uint8_t* field, std::size_t n) {
    const std::size_t length = strnlen(reinterpret_cast<const char*>(field), n < sizeof text ? n : sizeof text - 1);
    std::memcpy(text, field, length);
    text[length] = '\0';
}

void assignField(TableString& into, const std::uint8_t* field, std::size_t n) {
    char text[64];
    copyField(text, field, n);
    (void)into.assign(text);
}

bool isActionEnd(const std::uint8_t* row) {
    if (ScriptImage::readU16(row) != 0xFFFF) {
        return false;
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        if (ScriptImage::readU16(row + 24 + 2 * k) != k + 1) {
            return false;
        }
    }
    return true;
}

bool isAlgoEnd(const std::uint8_t* row) {
    return ScriptImage::readU16(row) == 0xFFFF && ScriptImage::readU32(row + 8) == 1 && ScriptImage::readU32(row + 12) == 2 && ScriptImage::readU32(row + 16) == 3 &&
           ScriptImage::readU32(row + 20) == 4;
}

const char* scriptNameOf(const KX3Script* script) { return script->m_name; }

}  // namespace

BattleAiWork::BattleAiWork(BattleCharWork* owner) : owner(owner) {}

BattleAiWork::~BattleAiWork() { release(); }

void BattleAiWork::release() {
    for (AlgoRow* row : algoRows) {
        delete row;
    }
    for (BattleActionRow* row : actionRows) {
        delete row;
    }
    (void)algoRows.reset();
    (void)actionRows.reset();
    (void)enhanceRows.reset();
    current = nullptr;
    lastAction = nullptr;
}

void BattleAiWork::loadTables(const KX3Script* script, bool log) {
    release();
    loadActionTable(script, log);
    loadAlgoTable(script);
}

void BattleAiWork::loadActionTable(const KX3Script* script, bool) {
    std::uint32_t length = 0;
    const std::uint8_t* table = script != nullptr ? script->findDataEntry("ActionTable", &length) : nullptr;
    if (table == nullptr) {
        return;
    }
    const bool enemy = owner != nullptr && (owner->stateFlags & 0x1u) != 0;
    for (std::uint32_t n = 0;; ++n) {
        if (n == kTableRows || (n + 1) * kActionRowSize > length) {
            frameworkLog(6, "ActionTableテーブルに終了コードがありません。：%s\n", scriptNameOf(script));
            return;
        }
        const std::uint8_t* r = table + n * kActionRowSize;
        if (isActionEnd(r)) {
            return;
        }
        auto* row = new BattleActionRow();
        MagicData& a = row->data;
        a.id = ScriptImage::readU16(r);
        a.ownerId = 0xFFFF;
        a.category = r[2];
        a.element = r[3];
        a.area = r[4];
        a.range = static_cast<float>(r[5]);
        a.rangeParam2 = static_cast<float>(r[6]);
        a.rangeParam3 = f32At(r + 8);
        a.timeA = r[20];
        a.timeB = r[22];
        for (std::uint32_t k = 0; k < 5; ++k) {
            a.effects[k].type = ScriptImage::readU16(r + 24 + 2 * k);
            for (std::uint32_t v = 0; v < 3; ++v) {
                a.effects[k].values[v] = static_cast<std::int32_t>(ScriptImage::readU32(r + 36 + 12 * k + 4 * v));
            }
        }
        row->cost = ScriptImage::readU16(r + 96);
        char letters[64];
        copyField(letters, r + 100, 32);
        a.flags = parseFlagLetters(letters);
        if (a.area == 19 || a.area == 20) {
            a.flags |= 0x80000000u;
        }
        assignField(row->aniName, r + 132, 32);
        assignField(a.name, r + 164, 48);
        if (actionRows.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete row;
            continue;
        }
        if (a.category == 32) {
            (void)enhanceRows.pushBack(makeBraveOrderRecord(a, a.timeB, enemy ? 1 : 0));
        }
    }
}

void BattleAiWork::loadAlgoTable(const KX3Script* script) {
    std::uint32_t length = 0;
    const std::uint8_t* table = script != nullptr ? script->findDataEntry("AlgoTable", &length) : nullptr;
    if (table == nullptr) {
        const bool enemyAlternate = owner != nullptr && (owner->stateFlags & 0x4001u) == 0x4001u;
        if (!enemyAlternate) {
            auto* row = new AlgoRow();
            if (algoRows.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
                delete row;
            }
        }
        return;
    }
    for (std::uint32_t n = 0;; ++n) {
        if (n == kTableRows || (n + 1) * kAlgoRowSize > length) {
            frameworkLog(6, "AlgoTableテーブルに終了コードがありません。：%s\n", scriptNameOf(script));
            return;
        }
        const std::uint8_t* r = table + n * kAlgoRowSize;
        if (isAlgoEnd(r)) {
            return;
        }
        auto* row = new AlgoRow();
        static_assert(sizeof(AlgoRow) == kAlgoRowSize, "an algorithm row is stored as the script holds it");
        std::memcpy(static_cast<void*>(row), r, kAlgoRowSize);
        if (algoRows.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete row;
        }
    }
}

const BattleActionRow* BattleAiWork::findAction(std::uint16_t id) const {
    for (const BattleActionRow* row : actionRows) {
        if (row->data.id == id) {
            return row;
        }
    }
    return nullptr;
}

const BraveOrderRecord* BattleAiWork::findActionRecord(std::uint16_t id) const {
    if (id >= 1000 && id <= 1999) {
        for (const BraveOrderRecord& record : enhanceRows) {
            if (static_cast<std::uint16_t>(record.orderId) == id) {
                return &record;
            }
        }
        return nullptr;
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->findBraveOrder(id) : nullptr;
}

void BattleAiWork::setAction(const BattleActionRow* row) {
    current = row;
    prepareFlag = 0;
    decided = 0;
}

void BattleAiWork::resetCurrentAction() {
    if (current != nullptr) {
        lastAction = current;
    }
    current = nullptr;
    state = kStateIdle;
    chargeAt = 0;
    waitAt = 0;
    decided = 0;
}

bool BattleAiWork::canPayCost(const BattleActionRow* row, ActionCosts* costs, std::int32_t) const {
    ActionCosts need;
    if (row != nullptr) {
        const std::uint8_t category = row->data.category;
        if (category == 32) {
            need.bp = row->cost;
        } else if (category == 23 || category == 30 || category == 31) {
            (row->costKind == 2 ? need.ep : need.cp) = row->cost;
        } else if (category >= 20 && category <= 22) {
            need.ep = row->cost;
        }
    }
    if (costs != nullptr) {
        *costs = need;
    }
    if (owner == nullptr) {
        return true;
    }
    const KX3App::CharacterStatus& status = owner->getStatus();
    return status.cp >= need.cp && status.ep >= need.ep;
}

void BattleAiWork::getWaitValues(const BattleActionRow* row, std::int32_t* first, std::int32_t* second) const {
    KX3App::CharacterStatus status;
    if (owner != nullptr) {
        owner->getBattleStatus(status);
    }
    const auto delay = [&status](std::uint8_t base) {
        return status.spd > 0 ? static_cast<std::int32_t>(base) * 100 / status.spd : 10000;
    };
    if (first != nullptr) {
        *first = row != nullptr ? delay(row->data.timeA) : 0;
    }
    if (second != nullptr) {
        *second = row != nullptr ? delay(row->data.timeB) : 0;
    }
}

void BattleAiWork::addAtToCounters(std::int32_t amount) {
    for (AlgoRow* row : algoRows) {
        if (row->usesLeft != 0 && (row->condition == 1 || row->condition == 71)) {
            row->counter = static_cast<std::uint16_t>(row->counter + amount);
        }
    }
}
