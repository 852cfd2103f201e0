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

BattleCharWork::CharacterStatus& BattleCharWork::getStatus() {
    return const_cast<CharacterStatus&>(std::as_const(*this).getStatus());
}

const BattleCharWork::CharacterStatus& BattleCharWork::getStatus() const {
    // A linked proxy reads its owner's block; at most a few links are
    // followed, so owners that name each other end the walk.
    const BattleCharWork* at = this;
    for (int link = 0; link < 8 && (at->stateFlags & kLinkedProxy) != 0 && at->ownerId != -1 && battle != nullptr;
         ++link) {
        const BattleCharWork* owner = battle->findBattleChar(static_cast<std::uint16_t>(at->ownerId));
        if (owner == nullptr || owner == at) {
            break;
        }
        at = owner;
    }
    return at->status;
}

void BattleCharWork::getBattleStatus(CharacterStatus& out) const {
    out = getStatus();
    out.spd = std::max<std::int16_t>(out.spd, 5);
    out.mov = std::max<std::int16_t>(out.mov, 1);
}

bool BattleCharWork::isIncapacitated(bool second) const {
    if (noKnockOut != 0) {
        return false;
    }
    if (getStatus().hp == 0) {
        return true;
    }
    if ((magicWork->getConditionFlags(false) & COND_DEATH) != 0) {
        return true;
    }
    return second && (magicWork->getCond2Flags() & COND2_INCAPABLE) != 0;
}

bool BattleCharWork::hasKind16Condition() const {
    for (const ConditionSlot& slot : magicWork->conditions) {
        if (slot.kind == 16 && slot.active != 0 && slot.pendingRemoval == 0) {
            return true;
        }
    }
    return false;
}

void BattleCharWork::addHP(std::int32_t amount) {
    if (amount <= 0) {
        return;
    }
    CharacterStatus& s = getStatus();
    const std::uint64_t raised = std::uint64_t{s.hp} + static_cast<std::uint32_t>(amount);
    s.hp = static_cast<std::uint32_t>(std::min<std::uint64_t>(raised, s.maxHp));
    if (battle != nullptr) {
        battle->hpRaised = 1;
    }
}

void BattleCharWork::subEP(std::int32_t amount) {
    CharacterStatus& s = getStatus();
    const std::int32_t ep = std::clamp<std::int32_t>(static_cast<std::int32_t>(s.ep) - amount, 0, s.maxEp);
    s.ep = static_cast<std::uint16_t>(ep);
}

void BattleCharWork::subCP(std::int32_t amount) {
    CharacterStatus& s = getStatus();
    const std::int32_t cp = std::clamp<std::int32_t>(static_cast<std::int32_t>(s.cp) - amount, 0, s.maxCp);
    s.cp = static_cast<std::uint16_t>(cp);
}

bool BattleCharWork::setupFromRow(const StatusData& row, std::uint16_t level, float size) {
    const KX3App* app = getApp();
    KX3App::LevelStatus ls;
    if (app == nullptr || !app->getLevelStatus(row.name.c_str(), level, &ls)) {
        return false;
    }
    if (&row != &statusRow) {
        statusRow = row;
    }
    // The size as a whole percentage.
    const std::int64_t percent = std::isfinite(size) ? std::clamp<std::int64_t>(static_cast<std::int64_t>(size * 100.0f), 0, 10000) : 100;
    const auto scaled = [percent](std::int64_t value) { return value * percent / 100; };
    const auto scaled16 = [&](std::int64_t value) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled(value), INT16_MIN, INT16_MAX));
    };
    CharacterStatus& s = status;
    s = CharacterStatus();
    s.hp = s.maxHp = static_cast<std::uint32_t>(std::min<std::int64_t>(scaled(ls.maxHp), UINT32_MAX));
    s.ep = s.maxEp = static_cast<std::uint16_t>(std::clamp<std::int32_t>(ls.maxEp, 0, 0xFFFF));
    s.maxCp = 200;
    s.str = static_cast<std::int32_t>(scaled(ls.str));
    s.def = static_cast<std::int32_t>(scaled(ls.def));
    s.ats = static_cast<std::int32_t>(scaled(ls.ats));
    s.adf = static_cast<std::int32_t>(scaled(ls.adf));
    s.dex = scaled16(ls.dex);
    s.agl = scaled16(ls.agl);
    s.spd = scaled16(ls.spd);
    s.mov = scaled16(ls.mov);
    s.stat13 = ls.stat13;
    s.stat14 = ls.stat14;
    s.brk = ls.brk;
    s.level = level;
    return true;
}

void BattleCharWork::refreshFromGameData() {
    KX3App* app = getApp();
    const std::uint16_t id = getCharId();
    const CharacterStatus* record = app != nullptr && id < 64 ? app->getCharacterStatus(id) : nullptr;
    if (record == nullptr) {
        return;
    }
    status = *record;
    ++m_statusRevision;
}

void BattleCharWork::setTask(std::uint8_t id) {
    taskId = id;
    taskStep = 0;
    taskTimer = 0.0f;
}

void BattleCharWork::update(float dt) { taskTimer += dt; }

bool BattleCharWork::playAni(const char* name) { return chara != nullptr && chara->callAniFunction(name, 0); }

void BattleCharWork::setDirection(float angle, std::int32_t mode) {
    facing = angle;
    m_directionMode = mode;
}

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
