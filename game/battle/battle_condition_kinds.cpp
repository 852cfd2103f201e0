/*
 * Answers questions about a condition kind from two constant tables, one for each list, whose rows
 * are found by the number of the kind's single bit. The three public functions go through infoOf,
 * which gives null for 0, for a mask of several bits and for a bit past the second table; they
 * turn that into 0 or the unknown name. Stat changes are the exception: their icon is worked out
 * from the value and thresholds read from the magic table at each call. Nothing is stored between
 * calls.
 */
#include "game/battle/battle_condition_kinds.h"

#include "game/app/kx3_app.h"
#include "game/tables/magic_table.h"

namespace {

// The stat rows carry icon 0 because conditionIconId works theirs out before it reads the table.
struct KindInfo {
    const char* name;
    std::uint16_t turns;
    std::int16_t icon;
};

// Indexed by bit number.
constexpr KindInfo kFirst[32] = {
    {"毒", 7, 256},
    {"封技", 4, 257},
    {"封魔", 4, 258},
    {"暗闇", 4, 259},
    {"睡眠", 5, 260},
    {"炎傷", 3, 261},
    {"凍結", 4, 262},
    {"石化", 0, 263},
    {"気絶", 3, 264},
    {"混乱", 3, 265},
    {"魅了", 3, 303},
    {"即死", 0, 0},
    {"悪夢", 3, 266},
    {"遅延", 0, 0},
    {"消滅", 7, 267},
    {"STR UPDONW", 3, 0},
    {"DEF UPDONW", 3, 0},
    {"ATS UPDONW", 3, 0},
    {"ADF UPDONW", 3, 0},
    {"SPD UPDONW", 3, 0},
    {"MOV UPDONW", 3, 0},
    {"心眼", 3, 273},
    {"徐々にHP回復", 4, 274},
    {"徐々にCP回復", 4, 275},
    {"物理無効", 1, 277},
    {"魔法反射", 1, 279},
    {"物理反射", 1, 278},
    {"覚醒", 3, 282},
    {"取り付く", 0, 0},
    {"ステルス", 2, 281},
    {"バランスダウン", 3, 271},
    {"死亡", 0, 0},
};

// Rows follow the bits, so a new second-list kind needs its row at its bit number and this count
// raised, or infoOf finds nothing for it.
constexpr std::uint32_t kSecondKinds = 20;
constexpr KindInfo kSecond[kSecondKinds] = {
    {"闘志", 3, 0},
    {"HPアップダウン　体力", 3, 0},
    {"業火", 3, 284},
    {"一時的にHP上昇", 0, 0},
    {"ガードブレイク", 1, 0},
    {"リンクブレイク", 4, 272},
    {"高揚", 5, 285},
    {"剣閃", 3, 287},
    {nullptr, 3, 287},
    {"完全防御", 1, 276},
    {"絶対反射", 1, 280},
    {"絶対防御", 1, 276},
    {"行動不能", 1, 0},
    {nullptr, 0, 302},
    {"エレメントウィーク", 4, 283},
    {nullptr, 3, 0},
    {"隠れ", 255, 0},
    {nullptr, 0, 0},
    {"マーキング", 3, 301},
    {"炎化身", 0, 319},
};

const char* const kUnknown = "不明な状態異常";

// The bit number of a one-bit kind, or -1.
int bitOf(std::uint32_t kind) {
    // Clearing the lowest set bit must leave 0: 0x18 & 0x17 is 0x10, so that mask gives -1. The
    // loop below relies on exactly one bit being set; 0x8000 ends it at 15.
    if (kind == 0 || (kind & (kind - 1)) != 0) {
        return -1;
    }
    int bit = 0;
    while ((kind >> bit) != 1u) {
        ++bit;
    }
    return bit;
}

const KindInfo* infoOf(std::uint32_t kind, bool secondList) {
    const int bit = bitOf(kind);
    if (bit < 0) {
        return nullptr;
    }
    if (secondList) {
        return static_cast<std::uint32_t>(bit) < kSecondKinds ? &kSecond[bit] : nullptr;
    }
    return &kFirst[bit];
}

// Stat kinds STR to MOV (bits 15 to 20): the btcalc rows of the large and
// medium thresholds, and the first of the six icons (large up, large down,
// medium up, medium down, small up, small down at +0, +1, +16, +17, +32, +33).
struct StatIcons {
    std::int32_t largeRow;
    std::int32_t mediumRow;
    std::int32_t firstIcon;
};
constexpr StatIcons kStatIcons[6] = {
    {42, 41, 288}, {48, 47, 290}, {45, 44, 292}, {51, 50, 294}, {54, 53, 296}, {57, 56, 298},
};

// Without the app or the magic table every threshold is 0, and any stat change then shows its
// large icon.
std::int32_t btCalc(std::int32_t row) {
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->getBtCalc(row) : 0;
}

}  // namespace

std::uint16_t conditionDefaultTurns(std::uint32_t kind, bool secondList) {
    const KindInfo* info = infoOf(kind, secondList);
    return info != nullptr ? info->turns : 0;
}

std::int32_t conditionIconId(std::uint32_t kind, std::int32_t value, bool secondList) {
    const int bit = bitOf(kind);
    if (!secondList && bit >= 15 && bit <= 20) {
        const StatIcons& stat = kStatIcons[bit - 15];
        const std::int32_t large = btCalc(stat.largeRow);
        const std::int32_t medium = btCalc(stat.mediumRow);
        const bool raised = value >= 0;
        // The large threshold is tested first. With thresholds of 20 and 40, a COND_STR value of
        // -25 is medium and lowered: 288 + 16 + 1 = 305.
        const std::int32_t size = raised ? (value >= large ? 0 : value >= medium ? 16 : 32)
                                         : (value <= -large ? 0 : value <= -medium ? 16 : 32);
        return stat.firstIcon + size + (raised ? 0 : 1);
    }
    const KindInfo* info = infoOf(kind, secondList);
    return info != nullptr ? info->icon : 0;
}

const char* conditionDebugName(std::uint32_t kind, bool secondList) {
    const KindInfo* info = infoOf(kind, secondList);
    return info != nullptr && info->name != nullptr ? info->name : kUnknown;
}
