#include "game/battle/battle_char_work.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"

std::int16_t BattleReactionRow::id() const {
    std::int16_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

std::int32_t BattleReactionRow::kindWord() const {
    std::int32_t v;
    std::memcpy(&v, bytes + 56, sizeof v);
    return v;
}

BattleCharWork::BattleCharWork(BattleProc* battle) : battle(battle) {
    statusRow.chrId = 0xFFFF;
    magicWork = new BattleMagic(this);
    aiWork = new BattleAiWork(this);
}

BattleCharWork::~BattleCharWork() {
    delete aiWork;
    delete magicWork;
    delete aiScript;
}

std::uint16_t BattleCharWork::getModelId() const { return chara != nullptr ? chara->getId() : kNoCharacter; }

std::uint16_t BattleCharWork::getCharId() const { return aliasCharId != kNoCharacter ? aliasCharId : getModelId(); }

bool BattleCharWork::isParked() const { return chara != nullptr && chara->getPosition().getX() >= 9999.0f; }

Zizuz::Math::Vector3 BattleCharWork::getPosition() const {
    return chara != nullptr ? chara->getPosition() : Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
}

void BattleCharWork::setTask(std::uint8_t id) {
    taskId = id;
    taskStep = 0;
    taskTimer = 0.0f;
}

void BattleCharWork::update(float dt) { taskTimer += dt; }

bool BattleCharWork::playAni(const char* name) { return chara != nullptr && chara->callAniFunction(name, 0); }

namespace {

bool holds(const Zizuz::PArray<std::uint16_t>& ids, std::uint16_t id) {
    for (std::uint16_t held : ids) {
        if (held == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void BattleCharWork::copyCrafts(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft) {
    (void)craftIds.reset();
    for (std::uint32_t n = 0; ids != nullptr && n < count && n < kCraftCapacity; ++n) {
        if (craftIds.pushBack(ids[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    sBreakCraftId = sCraft;
}

bool BattleCharWork::addExtraEntry(std::uint16_t id) {
    if (holds(extraCraftIds, id) || extraCraftIds.count() >= kCraftCapacity) {
        return false;
    }
    return extraCraftIds.pushBack(id) == Zizuz::ZE_RESULT_NO_ERROR;
}

void BattleCharWork::addCraftEntry(std::uint16_t id) {
    if (id != kNoMagic) {
        if (!holds(sealedCraftIds, id) && sealedCraftIds.count() < kCraftCapacity) {
            (void)sealedCraftIds.pushBack(id);
        }
        return;
    }
    for (std::uint16_t craft : craftIds) {
        if (craft != kNoMagic) {
            addCraftEntry(craft);
        }
    }
}

void BattleCharWork::removeCraftEntry(std::uint16_t id) {
    const std::uint32_t n = sealedCraftIds.count();
    for (std::uint32_t k = 0; k < n; ++k) {
        if (sealedCraftIds[k] == id) {
            sealedCraftIds[k] = sealedCraftIds[n - 1];
            sealedCraftIds.adopt(sealedCraftIds.begin(), n - 1);
            return;
        }
    }
}
