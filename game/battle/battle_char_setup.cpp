// A fighter's status set-up: from its status row at a level and size, from
// the game data for party members with their level and experience made to
// agree, the level and difficulty scaling of enemies, and the status with
// the battle's equipment.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/status_table.h"

namespace {

// Builds a fighter's status in stages. setupFromRow copies the status row, fetches the figures for
// the level, scales them by size and passes them to setStatus. That stores them and splits:
// enemies get level and difficulty scaling, the others have level and experience checked against
// each other. refreshFromGameData takes the same way with the stored record, while
// recomputeWithBattleEquipment writes the status directly. The refresh and the equipment methods
// use the game data only for ids below this limit.
constexpr std::uint32_t kPartyIds = 64;

// Truncated, plus 1 when the dropped fraction is above 0.4 (taken in
// thousandths, so that a float's 2.4000001 still counts as 2.4).
std::int16_t roundSize(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // The bounds leave room for the step of one, so the cast to 16 bits can't overflow.
    const float clamped = std::clamp(value, -32767.0f, 32766.0f);
    const float whole = std::trunc(clamped);
    const float fraction = std::fabs(clamped - whole);
    // 2.4 gives 400 thousandths, which is not above the limit, and stays 2; 2.5 gives 500 and
    // becomes 3.
    const bool up = std::lround(fraction * 1000.0f) > 400;
    return static_cast<std::int16_t>(static_cast<std::int32_t>(whole) + (up ? (whole < 0 ? -1 : 1) : 0));
}

// The size as a whole percentage; a size that is not finite counts as 1.
std::int64_t sizePercent(float size) {
    // 1.25 becomes 125, and a negative size becomes 0.
    return std::isfinite(size) ? std::clamp<std::int64_t>(static_cast<std::int64_t>(size * 100.0f), 0, 10000) : 100;
}

// The product is taken in 64 bits and clamped before it is narrowed, so large values stop at the
// bounds instead of wrapping. The division drops the fraction: 55 at 150 percent is 8250 / 100,
// which gives 82.
template <typename T>
T scaledBy(std::int64_t value, std::int64_t percent, std::int64_t low, std::int64_t high) {
    return static_cast<T>(std::clamp<std::int64_t>(value * percent / 100, low, high));
}

}  // namespace

// Returns false when there is no app or no figures for the row's name and level. By then the row,
// the model's size and its display name are already replaced, but the status is still the old one.
bool BattleCharWork::setupFromRow(const StatusData& row, std::uint16_t level, float size, bool applyScaling,
                                  bool adjustLevel) {
    const KX3App* app = getApp();
    if (&row != &statusRow) {
        statusRow = row;
    }
    const float rowScale = statusRow.paramFloat(StatusData::kScale);
    const float sized = std::isfinite(size) ? size : 1.0f;
    if (chara != nullptr) {
        chara->setSize(0, statusRow.paramFloat(StatusData::kHeightFactor) * rowScale * sized);
        chara->setCollisionRadius(statusRow.paramFloat(StatusData::kWidthFactor) * rowScale * sized);
        if (!statusRow.text3.empty()) {
            chara->setDisplayName(statusRow.text3.c_str());
        }
    }
    const CharacterStatus& current = getStatus();
    std::uint16_t baseLevel = current.baseLevel;
    // The requested level is kept as the base level and only the working level takes the offset:
    // 50 with an offset of 5 gives base 50 and level 55, if the maximum allows it. The row flag
    // tested here exempts a fighter from the offset.
    if (adjustLevel) {
        baseLevel = level;
        if (app != nullptr && (row.flags & 0x8000000u) == 0) {
            const std::int32_t adjusted = static_cast<std::int32_t>(level) + app->getLevelOffset();
            // The upper bound is raised to at least 1, since std::clamp needs its bounds in order.
            level = static_cast<std::uint16_t>(std::clamp<std::int32_t>(adjusted, 1, std::max<std::int32_t>(app->getMaxLevel(), 1)));
        }
    }
    KX3App::LevelStatus& ls = levelStatus;
    if (app == nullptr || !app->getLevelStatus(row.name.c_str(), level, &ls)) {
        return false;
    }
    const std::int64_t percent = sizePercent(size);
    CharacterStatus s;
    s.hp = s.maxHp = scaledBy<std::int32_t>(ls.baseHp, percent, 0, INT32_MAX);
    s.str = scaledBy<std::int32_t>(ls.baseStr, percent, INT32_MIN, INT32_MAX);
    s.def = scaledBy<std::int32_t>(ls.baseDef, percent, INT32_MIN, INT32_MAX);
    s.ats = scaledBy<std::int32_t>(ls.baseAts, percent, INT32_MIN, INT32_MAX);
    s.adf = scaledBy<std::int32_t>(ls.baseAdf, percent, INT32_MIN, INT32_MAX);
    s.dex = scaledBy<std::int16_t>(ls.baseDex, percent, INT16_MIN, INT16_MAX);
    s.agl = scaledBy<std::int16_t>(ls.baseAgl, percent, INT16_MIN, INT16_MAX);
    s.spd = scaledBy<std::int16_t>(ls.baseSpd, percent, INT16_MIN, INT16_MAX);
    s.mov = scaledBy<std::int16_t>(ls.baseMov, percent, INT16_MIN, INT16_MAX);
    // EP does not follow the size; it is only clamped to what 16 bits hold.
    s.ep = s.maxEp = static_cast<std::uint16_t>(std::clamp<std::int32_t>(ls.maxEp, 0, 0xFFFF));
    s.maxCp = 200;
    // The size values grow with the fighter's random size and the row's
    // scale (a row without a scale counts as 1, as its model does).
    const float scale = baseScale * (rowScale > 0.0f ? rowScale : 1.0f);
    // Size A is lifted to at least 1 before scaling, size B is not. A 2 at scale 1.25 is 2.5 and
    // rounds to 3.
    s.sizeA = roundSize(static_cast<float>(std::max<std::int16_t>(1, ls.stat13)) * scale);
    s.sizeB = roundSize(static_cast<float>(ls.stat14) * scale);
    s.breakRate = ls.breakRate;
    // Taken from the max HP already scaled by size: 2000 HP at a rate of 50 gives a gauge of 1000.
    s.breakGauge = s.maxBreakGauge =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{s.maxHp} * s.breakRate / 100, 0, INT32_MAX));
    s.extra[1] = static_cast<std::int16_t>(ls.stat17);
    s.exp = static_cast<std::uint32_t>(std::max(ls.baseExp, 0));
    // A level of 0 in the fetched figures means the level worked out above is used.
    s.level = ls.level != 0 ? ls.level : level;
    s.baseLevel = baseLevel;
    setStatus(&s, applyScaling);
    // A radius that is a whole size A would stand exactly on its cells: the
    // width factor gives way by a tenth.
    const float widthFactor = statusRow.paramFloat(StatusData::kWidthFactor);
    // The radius is compared without its fraction: with both scales at 1 and size A 3, a width
    // factor of 3.5 matches and becomes 3.4. This follows setStatus because it reads the size
    // stored there.
    const float radius = std::trunc(baseScale * rowScale * widthFactor);
    if (std::isfinite(radius) && radius == static_cast<float>(status.sizeA)) {
        statusRow.setParamFloat(StatusData::kWidthFactor, widthFactor - 0.1f);
    }
    turnSpeed = statusRow.paramFloat(StatusData::kTurnSpeed);
    return true;
}

// A null source changes nothing. For an enemy the scaling is applied to whatever the source holds,
// so the source must carry unscaled figures; handing in a scaled status would scale it again.
void BattleCharWork::setStatus(const CharacterStatus* source, bool applyScaling) {
    if (source == nullptr) {
        return;
    }
    status = *source;
    KX3App* app = getApp();
    if (isEnemy()) {
        // A Vardan battle leaves out the level scaling only; the difficulty scaling below still
        // applies.
        if (applyScaling && (battle == nullptr || !battle->isVardanBattle())) {
            scaleEnemyByLevel(status);
        }
        const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
        if (table != nullptr) {
            CharReviseValues rates;
            table->getCharRevise(statusRow.name.c_str(), rates);
            std::copy(rates.values, rates.values + 8, difficultyRates);
            difficultyRates[8] = rates.extra;
        }
        if (app != nullptr) {
            // The battle's own step wins over the app's offset, which is clamped first so that the
            // cast to 8 bits keeps its sign.
            const auto step = static_cast<std::int8_t>(battle != nullptr ? battle->difficultyStep
                                                                           : std::clamp(app->getDifficultyLevelOffset(), -128, 127));
            // The rank scaling takes an unsigned value, so a negative stat goes in as 0 instead of
            // a huge number.
            const auto scale = [&](std::uint8_t kind, std::int64_t value) {
                return app->scaleStatByRank(kind, step, static_cast<std::uint32_t>(std::max<std::int64_t>(value, 0)),
                                            difficultyRates);
            };
            // The result is unsigned; without the cap, one above INT32_MAX would turn into
            // negative HP.
            const auto scaleHp = [&](std::int32_t hp) {
                return static_cast<std::int32_t>(std::min<std::uint32_t>(scale(0, hp), INT32_MAX));
            };
            status.maxHp = scaleHp(status.maxHp);
            status.hp = scaleHp(status.hp);
            status.maxBreakGauge = static_cast<std::int32_t>(scale(6, status.maxBreakGauge));
            status.breakGauge = static_cast<std::int32_t>(scale(6, status.breakGauge));
            status.str = static_cast<std::int32_t>(scale(1, status.str));
            status.def = static_cast<std::int32_t>(scale(2, status.def));
            status.ats = static_cast<std::int32_t>(scale(3, status.ats));
            status.adf = static_cast<std::int32_t>(scale(4, status.adf));
            status.spd = static_cast<std::int16_t>(std::min<std::uint32_t>(scale(5, status.spd), INT16_MAX));
        }
        return;
    }
    const std::uint16_t id = getCharId();
    if (app == nullptr) {
        return;
    }
    const std::int32_t cap = std::max<std::int32_t>(app->getMaxLevel(), 1);
    // No experience marks a party member as new, who starts at level 1 with that level's
    // experience. Other ids keep the status as copied.
    if (status.exp == 0) {
        if (id < kPartyIds) {
            status.level = 1;
            status.exp = static_cast<std::uint32_t>(std::max(app->getExpForLevel(id, 1, true), 0));
        }
        return;
    }
    std::int32_t level = std::clamp<std::int32_t>(status.level, 1, cap);
    const std::int64_t exp = status.exp;
    const std::int64_t need = app->getExpForLevel(id, static_cast<std::uint32_t>(level), true);
    // At the level cap this is the same figure as need, so experience above the cap's threshold is
    // brought back to it.
    const std::int64_t next = app->getExpForLevel(id, static_cast<std::uint32_t>(level < cap ? level + 1 : level), true);
    std::int64_t newExp = exp;
    // Surplus experience does not raise the level. If the level needs 1000 and the next 1200, 1300
    // falls back to 1000.
    if (exp >= next) {
        frameworkLog(2, "setStatus：キャラ(%d)現在の経験値が次のレベルの必要経験値を超えています！(%d >= %d)\n",
                     static_cast<int>(id), static_cast<int>(exp), static_cast<int>(next));
        newExp = need;
    }
    if (exp < need) {
        frameworkLog(2, "setStatus：キャラ(%d)現在の経験値が現在のレベルの必要経験値を下回っています！(%d < %d)\n",
                     static_cast<int>(id), static_cast<int>(exp), static_cast<int>(need));
        // A shortfall of up to 10 is made good, a larger one costs levels. With 1000 needed, 995
        // becomes 1000, while 900 stays and the level drops to the highest one it pays for.
        if (need - exp > 10) {
            std::int32_t found = 1;
            // Runs through to the cap, so the last level that fits wins; if none fits, level 1
            // remains.
            for (std::int32_t l = 1; l <= cap; ++l) {
                if (app->getExpForLevel(id, static_cast<std::uint32_t>(l), true) <= exp) {
                    found = l;
                }
            }
            level = found;
        } else {
            newExp = need;
        }
    }
    // Compared with the unclamped level, so a stored level outside 1 to the cap also leads to the
    // recompute below.
    if (level == status.level && newExp == exp) {
        return;
    }
    frameworkLog(2, "setStatus：Level(%d⇒%d),Exp(%d⇒%d)\n", static_cast<int>(status.level), level,
                 static_cast<int>(exp), static_cast<int>(newExp));
    CharacterStatus computed;
    app->getEffectiveStatus(id, static_cast<std::uint32_t>(level), &computed);
    // The new maximum may be lower than the HP carried over, so HP is cut to it; EP and CP are
    // taken over as they are.
    computed.hp = std::min(status.hp, computed.maxHp);
    computed.ep = status.ep;
    computed.cp = status.cp;
    computed.exp = static_cast<std::uint32_t>(newExp);
    computed.level = static_cast<std::uint16_t>(level);
    status = computed;
}

// Without a status table the target stays unchanged. The four values go in as str, def, ats and
// adf and must be read back in that order.
void BattleCharWork::scaleEnemyByLevel(CharacterStatus& target) const {
    const KX3App* app = getApp();
    const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
    if (table == nullptr) {
        return;
    }
    StatusLevelStats stats;
    stats.level = target.level;
    stats.first = target.maxHp;
    stats.values[0] = target.str;
    stats.values[1] = target.def;
    stats.values[2] = target.ats;
    stats.values[3] = target.adf;
    table->applyLevelRevise(stats, &statusRow);
    // Current HP is set to the new maximum too, so any damage held in the target is lost.
    target.maxHp = target.hp = std::max(stats.first, 0);
    target.str = stats.values[0];
    target.def = stats.values[1];
    target.ats = stats.values[2];
    target.adf = stats.values[3];
}

// Lends the battle's equipment to the shared item area while the effective status is worked out,
// then puts the area's own back. Without a party id or an item manager only the level changes,
// though the flag is set either way.
void BattleCharWork::recomputeWithBattleEquipment(std::uint16_t level) {
    workFlags |= kBattleEquipment;
    const std::uint16_t id = getModelId();
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (id >= kPartyIds || items == nullptr) {
        status.level = level;
        return;
    }
    ItemArea& area = items->area();
    std::uint16_t kept[ItemArea::kEquipSlots];
    for (std::uint32_t n = 0; n < ItemArea::kEquipSlots; ++n) {
        kept[n] = area.equipment[id][n];
        // The fighter carries ten pieces; slots beyond them keep the area's own items during the
        // calculation.
        if (n < 10) {
            area.equipment[id][n] = equipment[n];
        }
    }
    const CharacterStatus before = status;
    CharacterStatus computed;
    app->getEffectiveStatus(id, level, &computed);
    computed.hp = std::min(before.hp, computed.maxHp);
    computed.ep = std::min(before.ep, computed.maxEp);
    computed.cp = std::min(before.cp, computed.maxCp);
    status = computed;
    // Must be reached after every swap above, so no return may come between, or the battle's
    // equipment would stay in the shared area.
    for (std::uint32_t n = 0; n < ItemArea::kEquipSlots; ++n) {
        area.equipment[id][n] = kept[n];
    }
}

void BattleCharWork::refreshFromGameData() {
    KX3App* app = getApp();
    const std::uint16_t id = getCharId();
    const CharacterStatus* record = app != nullptr && id < kPartyIds ? app->getCharacterStatus(id) : nullptr;
    if (record == nullptr) {
        return;
    }
    CharacterStatus fresh = *record;
    const CharacterStatus& live = status;
    // A fighter already set up keeps its current HP, EP and CP with their maxima; one with no max
    // HP yet takes the record's.
    if (live.maxHp > 0) {
        fresh.hp = live.hp;
        fresh.maxHp = live.maxHp;
        fresh.ep = live.ep;
        fresh.maxEp = live.maxEp;
        fresh.cp = live.cp;
        fresh.maxCp = live.maxCp;
    }
    setStatus(&fresh, true);
    ++m_statusRevision;
}

void BattleCharWork::copyEquipmentFromGameData(std::uint16_t id) {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (isEnemy() || id >= kPartyIds || items == nullptr) {
        return;
    }
    // The same ten slots that recomputeWithBattleEquipment lends to the item area.
    for (std::uint32_t n = 0; n < 10; ++n) {
        equipment[n] = items->getEquip(id, n);
    }
    for (std::uint32_t n = 0; n < 9; ++n) {
        quartz[n] = items->getQuartz(id, n);
    }
    // Built from the first two quartz slots, so this has to follow the loop that fills them.
    masterQuartz[0].setMasterQuartz(quartz[0], 0);
    masterQuartz[1].setMasterQuartz(quartz[1], 1);
}
