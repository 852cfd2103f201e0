// Character status on the tables: the level status of a t_status row, the
// base and effective status, the EXP curve with the growth of the character
// table, EXP and level changes, the status rank of the difficulty and the
// experience of enemies and master quartz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/rules/character_rules.h"
#include "game/app/save/save_image_inventory.h"
#include "game/tables/character_tables.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"

namespace {

// The tables store growths as raw 32-bit words. Copying the bytes reads them as a float without a
// conversion: 0x3F800000 gives 1.0, where a cast would give 1065353216.0. A pointer cast would
// break the aliasing rules.
float asFloat(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// base + L x growth in single precision, toward zero. A damaged row's
// growth can make the sum no number (the base is kept) or one past any
// status value (it stops at the 32-bit range); ok turns false for either.
std::int64_t growValue(std::int64_t base, std::uint32_t growthBits, std::uint32_t level, bool& ok) {
    // With base 100, a growth of 2.5 and level 3 the sum is 107.5, and the cast at the end makes
    // it 107. The level is counted from 0, so a level 1 character already has one step of growth.
    const float value = static_cast<float>(level) * asFloat(growthBits) + static_cast<float>(base);
    // Must be tested before the cast, since turning a NaN or an infinity into an integer is
    // undefined. Level 0 with an infinite growth gives such a NaN.
    if (!std::isfinite(value)) {
        ok = false;
        return base;
    }
    // This is 2 to the power 31, which a float holds exactly; the largest 32-bit integer,
    // 2147483647, would be rounded up to it. That is why the top is tested with >= and the bottom
    // with <.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit || value < -kLimit) {
        ok = false;
        return value > 0.0f ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace

// The columns of a t_status row that carry the growth: maxHP in dword1 and
// dword2, STR, DEF, ATS, ADF, DEX and AGL in the six pairs (the third pair's
// middle word is stat 17), SPD, MOV and the EXP reward as words 0, 1 and
// word2 with dwords 0, 3 and 4, stats 13 and 14 in words 2 and 3, BRK in
// byte1, maxEP in word1, and the eight further values as conditionRates 0-7 with
// dwords 5-7 and dwordsB 0-4. Growths are f32 bits.
bool KX3App::getLevelStatus(const char* name, std::uint32_t level, LevelStatus* out) const {
    const StatusTable* table = m_tables.status;
    // A null name takes the same path as an unknown one: a log line, unless messages are
    // suppressed, and false.
    const StatusData* row = table != nullptr && name != nullptr ? table->findByName(name) : nullptr;
    if (row == nullptr) {
        if (!m_suppressStatusMessage) {
            frameworkLog(1, "t_statusにデータが存在しません。(%s)\n", name != nullptr ? name : "");
        }
        return false;
    }
    // A null out makes the call a plain test for whether the name has a row.
    if (out == nullptr) {
        return true;
    }
    const StatusPairGroups& p = row->pairs;
    bool ok = true;
    // The lambda shares one ok flag among the grown values, so a damaged row produces a single log
    // line at the end, however many of its columns are out of range. The call still returns true
    // with the limited values.
    const auto grow = [&ok, level](std::int64_t base, std::uint32_t growthBits) {
        return growValue(base, growthBits, level, ok);
    };
    out->level = static_cast<std::uint16_t>(level);
    out->baseHp = static_cast<std::uint32_t>(grow(row->dword1, row->dword2));
    // maxEp is taken from the row as it is, as are stats 13, 14 and 17 and the break rate; the
    // level has no effect on them.
    out->maxEp = row->word1;
    out->baseStr = static_cast<std::uint16_t>(grow(p.a0, p.a1));
    out->baseDef = static_cast<std::uint16_t>(grow(p.b0, p.b1));
    out->baseAts = static_cast<std::uint16_t>(grow(p.c0, p.c2));
    out->baseAdf = static_cast<std::uint16_t>(grow(p.d0, p.d1));
    out->baseDex = static_cast<std::int16_t>(grow(p.e0, p.e1));
    out->baseAgl = static_cast<std::int16_t>(grow(p.f0, p.f1));
    out->stat17 = p.c1;
    out->baseSpd = static_cast<std::int16_t>(grow(row->words[0], row->dwords[0]));
    out->baseMov = static_cast<std::int16_t>(grow(row->words[1], row->dwords[3]));
    out->stat13 = static_cast<std::int16_t>(row->words[2]);
    out->stat14 = static_cast<std::int16_t>(row->words[3]);
    out->baseExp = static_cast<std::int32_t>(grow(row->word2, row->dwords[4]));
    out->breakRate = row->byte1;
    out->zero = 0;
    for (std::uint32_t n = 0; n < 8; ++n) {
        // The eight growths lie in two arrays: values 0 to 2 use dwords 5 to 7, and values 3 to 7
        // use dwordsB 0 to 4. For n = 4 that is dwordsB[1].
        const std::uint32_t growth = n < 3 ? row->dwords[5 + n] : row->dwordsB[n - 3];
        out->further[n] = static_cast<std::uint16_t>(grow(row->conditionRates[n], growth));
    }
    if (!ok) {
        frameworkLog(1, "t_status: the growth of %s at level %u is out of range; its values are kept in range\n", name,
                     level);
    }
    return true;
}

// Fills in what the table gives for an id and level. Where the id is out of range or has no row,
// out is left untouched, and ep, cp and exp are never written, so callers should pass a record
// that is already initialised.
void KX3App::getBaseStatus(std::uint32_t id, std::uint32_t level, CharacterStatus* out) const {
    // Besides the playable ids, 800 to 838 are accepted. Those have no entry in the per-character
    // arrays, which is why the other methods test against kCharacterCount alone.
    if (out == nullptr || !(id < kCharacterCount || (id >= 800 && id <= 838))) {
        return;
    }
    // Level 0 is read as 1 and higher levels stop at the cap, so with a cap of 50 a request for 60
    // gives the values of level 50. out->level then reads 50 too.
    level = level == 0 ? 1 : std::min<std::uint32_t>(level, m_levelCap);
    const StatusTable* table = m_tables.status;
    const StatusData* row = table != nullptr ? table->find(static_cast<std::int32_t>(id)) : nullptr;
    LevelStatus status;
    if (row == nullptr || !getLevelStatus(row->name.c_str(), level, &status)) {
        // Logs only when the id has no row; if the lookup by name fails, getLevelStatus() has
        // already written its own message.
        if (!m_suppressStatusMessage && row == nullptr) {
            frameworkLog(1, "t_statusにデータが存在しません。(chrid:%d)\n", static_cast<int>(id));
        }
        return;
    }
    // A row's HP past the signed range stops at its top.
    out->maxHp = static_cast<std::int32_t>(std::min<std::uint32_t>(status.baseHp, INT32_MAX));
    out->hp = out->maxHp;
    out->str = status.baseStr;
    out->def = status.baseDef;
    out->ats = status.baseAts;
    out->adf = status.baseAdf;
    out->dex = status.baseDex;
    out->agl = status.baseAgl;
    out->spd = status.baseSpd;
    out->mov = status.baseMov;
    out->sizeA = status.stat13;
    out->sizeB = status.stat14;
    out->breakRate = status.breakRate;
    out->extra[1] = static_cast<std::int16_t>(status.stat17);
    out->level = status.level;
    // The base EP already includes the character's slot bonus, so this value depends on the item
    // manager and not on the table alone.
    out->maxEp = static_cast<std::uint16_t>(status.maxEp + getSlotEpBonus(id));
    out->maxCp = 200;
}

// Without an item manager the bonus is 0, which leaves the table's EP unchanged.
std::int32_t KX3App::getSlotEpBonus(std::uint32_t id) const {
    const ItemManager* items = getItemManager();
    return items != nullptr ? items->getSlotValueTotal(id) : 0;
}

namespace {

// The item totals in their status record places; an item may lower max HP
// (callers that clamp work the sum out apart).
void addItemTotals(KX3App::CharacterStatus& out, const ItemStatTotals& gear) {
    // Added in 64 bits and then limited, since a plain 32-bit sum could overflow: 2147483647 plus
    // 100 stays at 2147483647. A negative result is allowed here.
    out.maxHp = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(out.maxHp) + gear.hp, INT32_MIN, INT32_MAX));
    out.maxEp = static_cast<std::uint16_t>(out.maxEp + gear.ep);
    out.str += gear.str;
    out.def += gear.def;
    out.ats += gear.ats;
    out.adf += gear.adf;
    out.dex = static_cast<std::int16_t>(out.dex + gear.stat280);
    out.agl = static_cast<std::int16_t>(out.agl + gear.stat281);
    out.spd = static_cast<std::int16_t>(out.spd + gear.spd);
    out.mov = static_cast<std::int16_t>(out.mov + gear.mov);
    out.sizeA = static_cast<std::int16_t>(out.sizeA + gear.extraA);
    out.sizeB = static_cast<std::int16_t>(out.sizeB + gear.extraB);
    out.extra[0] = static_cast<std::int16_t>(out.extra[0] + gear.effect206);
}

// A record with every field 0 (the default record starts at level 1).
KX3App::CharacterStatus zeroStatus() {
    KX3App::CharacterStatus status;
    status.level = 0;
    return status;
}

}  // namespace

// Gives what one item adds, as a record that can be shown or compared. It starts from zeroes with
// level 0, so no item, or no item manager, reads as no change at all.
void KX3App::getItemStatusBonus(CharacterStatus* out, std::uint16_t item, std::uint16_t variant) const {
    if (out == nullptr) {
        return;
    }
    *out = zeroStatus();
    const ItemManager* items = getItemManager();
    if (items == nullptr || item == ItemManager::kNoItem) {
        return;
    }
    ItemStatTotals totals;
    items->getEquipStats(item, variant, totals);
    addItemTotals(*out, totals);
}

void KX3App::getQuartzStatusBonus(CharacterStatus* out, std::uint32_t id, const CharacterStatus& status,
                                  std::uint16_t item) const {
    (void)status;
    if (out == nullptr) {
        return;
    }
    *out = zeroStatus();
    const ItemManager* items = getItemManager();
    if (items == nullptr || id >= kCharacterCount || item == ItemManager::kNoItem) {
        return;
    }
    ItemStatTotals totals;
    // The quartz values are asked for with the character's id, so the same item may give different
    // totals for different characters. That is also why an id outside the character range returns
    // the zero record.
    items->getQuartzStats(id, item, totals);
    // These two would end up in sizeA and sizeB; clearing them keeps a quartz from changing
    // either.
    totals.extraA = 0;
    totals.extraB = 0;
    addItemTotals(*out, totals);
}

// Builds the final values as table base, plus equipment and quartz, plus the character's own
// bonus, and limits them at the end. The hp field isn't raised with the gear;
// refreshCharacterStatus() puts the stored pools in afterwards.
void KX3App::getEffectiveStatus(std::uint32_t id, std::uint32_t level, CharacterStatus* out) const {
    if (out == nullptr) {
        return;
    }
    *out = CharacterStatus();
    if (id >= kCharacterCount) {
        return;
    }
    getBaseStatus(id, level, out);
    // What the equipment and quartz add, in the status record's places: the
    // item rows' two percentage stats are DEX and AGL, their range and
    // display values stats 13 and 14, and effect 206 is stat 16, which only
    // equipment gives.
    ItemStatTotals gear;
    if (const ItemManager* items = getItemManager()) {
        items->sumEquipmentStats(id, gear);
    }
    // Taken before addItemTotals(), which would limit the sum to 32 bits. The own bonus is added
    // in 64 bits as well, and the total is cut once to 0 to 99999: 99000 + 3000 - 5000 gives
    // 97000.
    const std::int64_t gearMaxHp = static_cast<std::int64_t>(out->maxHp) + gear.hp;
    addItemTotals(*out, gear);
    const StatusBonus& own = m_statusBonus[id];
    const std::int64_t maxHp = gearMaxHp + own.maxHp;
    out->str += own.str;
    out->def += own.def;
    out->ats += own.ats;
    out->adf += own.adf;
    // The bottom is 0, so equipment with penalties can't push a stat below zero: 5 with -8 becomes
    // 0.
    auto clamp16 = [](std::int16_t value, std::int16_t top) { return std::clamp<std::int16_t>(value, 0, top); };
    out->maxHp = static_cast<std::int32_t>(std::clamp<std::int64_t>(maxHp, 0, 99999));
    out->str = std::clamp(out->str, 0, 9999);
    out->def = std::clamp(out->def, 0, 9999);
    out->ats = std::clamp(out->ats, 0, 9999);
    out->adf = std::clamp(out->adf, 0, 9999);
    out->dex = clamp16(out->dex, 9999);
    out->agl = clamp16(out->agl, 9999);
    out->spd = clamp16(out->spd, 999);
    out->breakRate = clamp16(out->breakRate, 999);
    out->extra[0] = clamp16(out->extra[0], 999);
    out->extra[1] = clamp16(out->extra[1], 999);
    out->extra2 = clamp16(out->extra2, 999);
    out->mov = clamp16(out->mov, 99);
    out->sizeA = clamp16(out->sizeA, 99);
    out->sizeB = clamp16(out->sizeB, 99);
}

// Works the stored record out again after a change of level, equipment or bonus. The new values
// are built in a separate record, because the old pools and EXP are still needed to complete it.
void KX3App::refreshCharacterStatus(std::uint32_t id) {
    if (id >= kCharacterCount) {
        return;
    }
    CharacterStatus& status = m_characterStatus[id];
    CharacterStatus fresh;
    getEffectiveStatus(id, status.level, &fresh);
    // The pools stay where they were, within the new maxima.
    fresh.hp = std::min(status.hp, fresh.maxHp);
    // A smaller maximum cuts the pool and a larger one doesn't fill it: 80 of 100 becomes 60 when
    // the maximum falls to 60, but stays 80 when it rises to 120.
    fresh.ep = std::min(status.ep, fresh.maxEp);
    fresh.cp = std::min(status.cp, fresh.maxCp);
    fresh.exp = status.exp;
    // Restores the stored level, because getBaseStatus() has limited it. A level forced to 60
    // under a cap of 50 therefore keeps reading 60 while its stats are those of level 50.
    fresh.level = status.level;
    status = fresh;
}

// A character's EXP curve is scaled by this rate; without the character table it is 1, which
// leaves the curve unscaled.
float KX3App::getGrowthFactor(std::uint32_t id) const {
    return m_tables.charData != nullptr ? m_tables.charData->getExpRate(static_cast<std::int32_t>(id)) : 1.0f;
}

std::int32_t KX3App::getExpForLevel(std::uint32_t id, std::uint32_t level, bool force) const {
    // Past the cap the answer is 0, not the cap's EXP, unless force is set. Callers have to tell
    // this 0 from a real amount.
    if (level > m_levelCap && !force) {
        return 0;
    }
    return CharacterRules::expForLevel(level, getGrowthFactor(id));
}

std::int32_t KX3App::getExpToNextLevel(std::uint32_t id) const {
    if (id >= kCharacterCount) {
        return 0;
    }
    const CharacterStatus& status = m_characterStatus[id];
    // At the cap there is no next level and the answer is 0. The sum is made in 32 bits, so level
    // 65535 can't wrap round to 0.
    if (m_levelCap < status.level + 1u) {
        return 0;
    }
    const std::int64_t needed = getExpForLevel(id, status.level + 1u, false);
    // Gives 0 when the stored EXP is already past the next level's mark, where the unsigned
    // subtraction would otherwise go wrong. With 1200 needed and 900 held it gives 300.
    return needed > status.exp ? static_cast<std::int32_t>(needed - status.exp) : 0;
}

// Sets the EXP total and derives the level from it, then refreshes the stats. The other EXP
// methods end here, so the cap is applied in one place. It returns the stored record, or null for
// an id out of range.
KX3App::CharacterStatus* KX3App::setCharacterExp(std::uint32_t id, std::uint32_t exp, bool refill, bool notify) {
    if (id >= kCharacterCount) {
        return nullptr;
    }
    CharacterStatus& status = m_characterStatus[id];
    const float growth = getGrowthFactor(id);
    // EXP stops at the amount for the cap level, so nothing is banked for a later, higher cap. A
    // cap of 0 leaves no EXP.
    const std::int64_t top = m_levelCap != 0 ? CharacterRules::expForLevel(m_levelCap, growth) : 0;
    status.exp = static_cast<std::uint32_t>(std::min<std::int64_t>(exp, top));
    const std::uint16_t before = status.level;
    status.level = CharacterRules::levelForExp(status.exp, m_levelCap, growth, status.level);
    // Must follow the new level, which it reads, and come before the refill, which needs the new
    // maxima.
    refreshCharacterStatus(id);
    if (status.level != before) {
        if (refill) {
            status.hp = status.maxHp;
            status.ep = status.maxEp;
            status.cp = status.maxCp;
        }
        if (notify) {
            refreshPartyLevelConditions();
        }
    }
    return &status;
}

// Sets the level directly and makes the EXP match its start. Without force a lower level is
// ignored, though refill still fills the pools.
void KX3App::setCharacterLevel(std::uint32_t id, std::uint16_t level, bool refill, bool force) {
    if (id >= kCharacterCount) {
        return;
    }
    CharacterStatus& status = m_characterStatus[id];
    const std::uint16_t before = status.level;
    if (level >= status.level || force) {
        status.level = level;
        // A forced level above the cap has no place on the curve and gets 0 EXP.
        status.exp = level <= m_levelCap ? static_cast<std::uint32_t>(getExpForLevel(id, level, false)) : 0;
        refreshCharacterStatus(id);
    }
    if (refill) {
        status.hp = status.maxHp;
        status.ep = status.maxEp;
        status.cp = status.maxCp;
    }
    // The party's level conditions are worked out again only if the level really changed; setting
    // the same level again skips them.
    if (status.level != before) {
        refreshPartyLevelConditions();
    }
}

void KX3App::setCharacterStatus(std::uint32_t id, const CharacterStatus& status) {
    if (id < kCharacterCount) {
        m_characterStatus[id] = status;
    }
}

// Stores the bonus without touching the current stats. It takes effect when
// refreshCharacterStatus() next runs for this character.
void KX3App::setStatusBonus(std::uint32_t id, const StatusBonus& bonus) {
    if (id < kCharacterCount) {
        m_statusBonus[id] = bonus;
    }
}

KX3App::CharacterStatus* KX3App::addCharacterExp(std::uint32_t id, std::uint32_t amount, bool refill) {
    if (id >= kCharacterCount) {
        return nullptr;
    }
    // Summed in 64 bits and held at the 32-bit top. Otherwise 0xFFFFFFF0 plus 0x20 would wrap to
    // 0x10 and throw the character back to a low level.
    const std::uint64_t total = static_cast<std::uint64_t>(m_characterStatus[id].exp) + amount;
    return setCharacterExp(id, static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)), refill, true);
}

void KX3App::addCharacterLevels(std::uint32_t id, std::uint32_t levels, bool refill) {
    if (id >= kCharacterCount) {
        return;
    }
    const CharacterStatus& status = m_characterStatus[id];
    const float growth = getGrowthFactor(id);
    const std::int64_t base = m_levelCap >= status.level ? CharacterRules::expForLevel(status.level, growth) : 0;
    // If the target is past the cap, nothing is added at all: at level 48 with a cap of 50, a gain
    // of 3 leaves the character at 48.
    const std::uint64_t target = static_cast<std::uint64_t>(status.level) + levels;
    if (target > m_levelCap) {
        return;
    }
    const std::int64_t wanted = CharacterRules::expForLevel(static_cast<std::uint32_t>(target), growth);
    // Adds the distance between the two levels' marks and so keeps the progress inside the level.
    // With marks at 1000 and 1800, a character holding 1100 goes to 1900.
    if (base < wanted) {
        (void)setCharacterExp(id, static_cast<std::uint32_t>(status.exp + (wanted - base)), refill, true);
    }
}

std::uint32_t KX3App::scaleStatByRank(std::uint8_t stat, std::int8_t rank, std::uint32_t value,
                                      const std::uint16_t* row) const {
    // Work 13 picks the difficulty's row; without the status table null is passed and the rule has
    // to do without it. difficultyRate() looks the row up in the same way.
    const std::uint16_t* difficulty =
        m_tables.status != nullptr ? m_tables.status->findStatusRevise(getWork(13)) : nullptr;
    return CharacterRules::scaleStatByRank(stat, rank, value, difficulty, row);
}

std::uint32_t KX3App::difficultyRate(std::uint32_t table, std::int32_t step, std::uint32_t defaultRate,
                                    const std::uint16_t* rates) const {
    const std::uint16_t* difficulty =
        m_tables.status != nullptr ? m_tables.status->findStatusRevise(getWork(13)) : nullptr;
    return CharacterRules::difficultyRate(table, step, defaultRate, difficulty, rates);
}

std::int32_t KX3App::getDifficultyLevelOffset() const {
    const std::int32_t value = m_tables.status != nullptr ? m_tables.status->getDifficultyValue(getWork(13)) : 0;
    return CharacterRules::difficultyLevelOffset(value);
}

std::int32_t KX3App::getEnemyExp(std::int32_t receiverLevel, const char* enemy, std::int32_t enemyLevel) const {
    LevelStatus status;
    // A negative enemy level is read as 0 for the table lookup, since the cast would make it a
    // huge number. The rule below still receives the level as given. An unknown enemy is worth 0.
    if (!getLevelStatus(enemy, static_cast<std::uint32_t>(std::max(enemyLevel, 0)), &status)) {
        return 0;
    }
    std::int32_t percentages[4] = {};
    for (std::int32_t n = 0; n < 4; ++n) {
        percentages[n] = m_tables.status != nullptr ? m_tables.status->getStatusFactor(n) : 0;
    }
    // The EXP reward has already grown with the enemy's level; the rule then scales it by the two
    // levels and the four factors of the status table.
    return CharacterRules::scaledEnemyExp(receiverLevel, enemyLevel, status.baseExp, percentages);
}

// Translates a master quartz level into the character level that stands for it, so that quartz can
// use the character rules. A level without a row gives 0.
std::int32_t KX3App::getMasterQuartzChrLevel(std::int32_t quartzLevel) const {
    const MasterQuartzChrLvData* row =
        m_tables.masterQuartz != nullptr ? m_tables.masterQuartz->findChrLv(quartzLevel) : nullptr;
    return row != nullptr ? row->value : 0;
}

std::int32_t KX3App::correctMasterQuartzExp(std::int32_t exp, std::int32_t quartzLevel, std::int32_t enemyLevel,
                                         bool quarter, std::int32_t* corrected) const {
    return CharacterRules::masterQuartzExp(exp, quartzLevel, getMasterQuartzChrLevel(quartzLevel), enemyLevel, quarter,
                                           corrected);
}

std::int32_t KX3App::getExpDifference(std::int32_t quartzLevel) const {
    if (quartzLevel <= 0) {
        return 0;
    }
    // Measures the quartz's EXP on the character curve, between the character levels that stand
    // for quartz level 1 and for the one asked. The growth factor is always that of character 0,
    // so the result doesn't depend on who carries the quartz.
    return CharacterRules::expDifference(static_cast<std::uint32_t>(getMasterQuartzChrLevel(quartzLevel)),
                                         static_cast<std::uint32_t>(getMasterQuartzChrLevel(1)), getGrowthFactor(0));
}

void KX3App::getVardanUnitStatus(CharacterStatus* out, std::uint32_t pilot) const {
    if (out == nullptr) {
        return;
    }
    *out = CharacterStatus{};
    if (pilot >= kCharacterCount) {
        return;
    }
    // Starts from the base status, so the pilot's equipment stats don't count; the pilot's own
    // bonus is added below, ahead of the scaling.
    getBaseStatus(pilot, m_characterStatus[pilot].level, out);
    switch (pilot) {
        case 10: out->spd = 112; break;
        case 11: out->spd = 115; break;
        case 13: out->spd = 107; break;
        case 14: out->spd = 106; break;
        case 23: out->spd = 119; break;
        case 44: out->spd = 118; break;
        default: out->spd = 120; break;
    }
    out->maxEp = 1000;
    out->ep = 1000;
    out->cp = 0;
    out->sizeA = 10;
    const StatusBonus& bonus = m_statusBonus[pilot];
    // A bonus read from a save may be any 32-bit value: the product is held
    // to the 32-bit range.
    const auto scale = [](std::int64_t value, float factor) {
        return FMath::toInt32Saturated(static_cast<float>(value) * factor);
    };
    // The bonus is added before the multiplication and so is scaled too: STR 100 with a bonus of 5
    // gives 2100. DEF and ADF take twice the factor, so the same numbers give 4200.
    out->maxHp = scale(std::int64_t{out->maxHp} + bonus.maxHp, 20.0f);
    out->str = scale(std::int64_t{out->str} + bonus.str, 20.0f);
    out->def = scale(std::int64_t{out->def} + bonus.def, 40.0f);
    out->ats = scale(std::int64_t{out->ats} + bonus.ats, 20.0f);
    out->adf = scale(std::int64_t{out->adf} + bonus.adf, 40.0f);
    // Flag 1061 raises STR alone, on top of the scaled value: 2100 becomes 3150.
    if (checkFlag(1061)) {
        out->str = scale(out->str, 1.5f);
    }
    // Has to come after the scaling, or the unit would start with the pilot's unscaled HP.
    out->hp = out->maxHp;
}

void KX3App::addToOrderedCharacterList(std::uint16_t id) {
    // The guest list never repeats a support member: the battle would field
    // the character twice.
    const CharDataTable* table = m_tables.charData;
    // An id that the character table doesn't know is refused as well, since sorting asks the table
    // for its order.
    if (table == nullptr || table->find(id) == nullptr || m_orderedCharacters.contains(id) ||
        m_fixedMembers.contains(id)) {
        return;
    }
    // Sorting runs only if the list took the id; otherwise the last entry would not be a new one.
    if (m_orderedCharacters.add(id)) {
        sortLastByOrder(m_orderedCharacters, *table);
    }
}

void KX3App::sortLastByOrder(CharacterList& list, const CharDataTable& table) {
    std::uint16_t* ids = list.m_ids;
    // Moves the last entry forward to its place in one pass, which is enough because the entries
    // before it are already in order: 10, 30, 40 and a new 20 become 10, 20, 30, 40. Equal orders
    // don't swap, so the newer one stays behind. Lists of 0 or 1 skip the loop.
    for (std::uint32_t n = list.m_count; n > 1; --n) {
        if (table.getOrder(ids[n - 2]) > table.getOrder(ids[n - 1])) {
            std::swap(ids[n - 2], ids[n - 1]);
        }
    }
}

void KX3App::setRidePoint(std::int16_t id, std::int32_t row, std::int32_t seat, std::int32_t vehicle) {
    // Without the save areas there is nowhere to keep the seat, and the call does nothing.
    if (m_saveAreas != nullptr) {
        m_saveAreas->riderSeats.setRidePoint(id, row, seat, vehicle);
    }
}

std::uint32_t KX3App::unequipAllInSaveImage() {
    // The leading :: is needed: inside the class the plain name would find this method and not the
    // free function. With no save image loaded the result is 0.
    return m_saveImage != nullptr ? ::unequipAllInSaveImage(m_saveImage) : 0;
}
