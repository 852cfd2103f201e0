// The condition kinds of a fighter's two lists of condition slots: one bit
// each, with the name the battle log prints, the turns a kind lasts when
// the inflicting action gives none, and the icon shown over the fighter's
// status meter.
#pragma once

#include <cstdint>

// First list ("conditions").
constexpr std::uint32_t COND_POISON = 0x1;
constexpr std::uint32_t COND_SEAL = 0x2;
constexpr std::uint32_t COND_MUTE = 0x4;
constexpr std::uint32_t COND_BLIND = 0x8;
constexpr std::uint32_t COND_SLEEP = 0x10;
constexpr std::uint32_t COND_BURN = 0x20;
constexpr std::uint32_t COND_FREEZE = 0x40;
constexpr std::uint32_t COND_PETRIFY = 0x80;
constexpr std::uint32_t COND_FAINT = 0x100;
constexpr std::uint32_t COND_CONFUSE = 0x200;
constexpr std::uint32_t COND_CHARM = 0x400;
constexpr std::uint32_t COND_DEATHBLOW = 0x800;
constexpr std::uint32_t COND_NIGHTMARE = 0x1000;
constexpr std::uint32_t COND_DELAY = 0x2000;
constexpr std::uint32_t COND_VANISH = 0x4000;
constexpr std::uint32_t COND_STR = 0x8000;
constexpr std::uint32_t COND_DEF = 0x10000;
constexpr std::uint32_t COND_ATS = 0x20000;
constexpr std::uint32_t COND_ADF = 0x40000;
constexpr std::uint32_t COND_SPD = 0x80000;
constexpr std::uint32_t COND_MOV = 0x100000;
constexpr std::uint32_t COND_INSIGHT = 0x200000;
constexpr std::uint32_t COND_HP_REGEN = 0x400000;
constexpr std::uint32_t COND_CP_REGEN = 0x800000;
constexpr std::uint32_t COND_PHYS_NULLIFY = 0x1000000;
constexpr std::uint32_t COND_MAGIC_REFLECT = 0x2000000;
constexpr std::uint32_t COND_PHYS_REFLECT = 0x4000000;
constexpr std::uint32_t COND_UNITY = 0x8000000;
constexpr std::uint32_t COND_CLING = 0x10000000;
constexpr std::uint32_t COND_STEALTH = 0x20000000;
constexpr std::uint32_t COND_BALANCE_DOWN = 0x40000000;
constexpr std::uint32_t COND_DEATH = 0x80000000u;
// Groups: the abnormal conditions, the stat changes, and both.
constexpr std::uint32_t COND_ABNORMAL_MASK = 0x7fff;
constexpr std::uint32_t COND_STAT_MASK = 0x1f8000;
constexpr std::uint32_t COND_ABNORMAL_AND_STAT_MASK = 0x1fffff;

// Second list ("cond2").
constexpr std::uint32_t COND2_FERVOR = 0x1;
constexpr std::uint32_t COND2_MAX_HP = 0x2;
constexpr std::uint32_t COND2_HELLFIRE = 0x4;
constexpr std::uint32_t COND2_TEMP_HP = 0x8;
constexpr std::uint32_t COND2_GUARD_BREAK = 0x10;
constexpr std::uint32_t COND2_LINK_BREAK = 0x20;
constexpr std::uint32_t COND2_ELATION = 0x40;
constexpr std::uint32_t COND2_SWORD_FLASH = 0x80;
constexpr std::uint32_t COND2_SWORD_FLASH_B = 0x100;
constexpr std::uint32_t COND2_PERFECT_GUARD = 0x200;
constexpr std::uint32_t COND2_ABS_REFLECT = 0x400;
constexpr std::uint32_t COND2_ABS_DEFENSE = 0x800;
constexpr std::uint32_t COND2_INCAPABLE = 0x1000;
constexpr std::uint32_t COND2_BERSERK = 0x2000;
constexpr std::uint32_t COND2_ELEMENT_WEAK = 0x4000;
constexpr std::uint32_t COND2_EXCHANGE = 0x8000;
constexpr std::uint32_t COND2_HIDDEN = 0x10000;
constexpr std::uint32_t COND2_POSSESSED = 0x20000;
constexpr std::uint32_t COND2_MARKING = 0x40000;
constexpr std::uint32_t COND2_FLAME_DEMON = 0x80000;
// The second-list debuffs a resistance can stop.
constexpr std::uint32_t COND2_RESISTIBLE_MASK = 0x44024;

// The ailments a nightmare turns into (at its end, or when a hit wakes the
// sleeper): drawn by randomUint() % 9.
constexpr std::uint32_t kNightmareAilments[9] = {COND_POISON, COND_SEAL,    COND_MUTE,  COND_BLIND,  COND_BURN,
                                                 COND_FREEZE, COND_PETRIFY, COND_FAINT, COND_CONFUSE};

// The turns a kind lasts by default (0: none, the caller or the slot's
// count mode decides). The kind is one bit; any other value gives 0.
std::uint16_t conditionDefaultTurns(std::uint32_t kind, bool secondList);
// The icon over the status meter for a slot of the kind and value; 0 when
// the kind has none. Stat changes pick one of three sizes each way by the
// magic table's btcalc thresholds (0 counts as raised).
std::int32_t conditionIconId(std::uint32_t kind, std::int32_t value, bool secondList);
// The name the battle log prints for the kind ("不明な状態異常" for a bit
// neither list knows).
const char* conditionDebugName(std::uint32_t kind, bool secondList);
