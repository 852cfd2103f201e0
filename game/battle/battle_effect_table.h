// The battle system's own effects as data: the 67 rows of files and the ids
// they are registered under (preload 0: loaded only on request), and the 72
// ids the controller's release gives back. The battle's effect loading and
// the demo's effect files both read them.
#pragma once

#include <cstddef>
#include <cstdint>

// One effect file with the id it is registered under. BattleProc::loadEffect walks the rows and
// picks them by id or by the preload mark.
struct BattleEffectRow {
    // Holds at most 31 characters and the closing NUL; the longest name in the table has 27. The
    // loader passes over a name of three characters or fewer.
    char file[32];
    // Must not be 0, because loadEffect takes a key of 0 as a request for the whole preload set.
    std::int32_t id;
    // Looked at only when the key is 0; a request by id loads the row whatever stands here. The
    // two rows with 0, ids 2070 and 2071, are released at the end of each battle, so they have to
    // be requested again in the next one.
    std::uint8_t preload;
};

// The rows need not be in id order, since the loader goes through the whole table. Ids should be
// unique: a row whose id is already registered is skipped.
inline constexpr BattleEffectRow kBattleEffectRows[] = {
    {"battle_sys/shardel00.eff", 2000, 1},    {"battle_sys/shardel01.eff", 2001, 1},
    {"battle_sys/shardel02.eff", 2002, 1},    {"battle_sys/dropitem.eff", 2003, 1},
    {"battle_sys/cpmax01.eff", 2004, 1},      {"battle_sys/cpmax02.eff", 2005, 1},
    {"battle_sys/cpmaxc1.eff", 2006, 1},      {"battle_sys/cpmaxc2.eff", 2007, 1},
    {"battle_sys/sbricon.eff", 2008, 1},      {"battle/arts_aria1.eff", 2009, 1},
    {"battle/arts_aria2.eff", 2010, 1},       {"battle/arts_use.eff", 2011, 1},
    {"battle_sys/txtcount.eff", 2012, 1},     {"battle_sys/txtlinka.eff", 2014, 1},
    {"battle_sys/btnext.eff", 2015, 1},       {"battle_sys/bonus_h.eff", 2016, 1},
    {"battle_sys/bonus_cp.eff", 2017, 1},     {"battle_sys/bonus_bp.eff", 2018, 1},
    {"battle_sys/m_quartz.eff", 2019, 1},     {"battle/damage02.eff", 2021, 1},
    {"battle_sys/sacrifice.eff", 2022, 1},    {"battle_sys/sysbreak.eff", 2023, 1},
    {"battle_sys/useitem.eff", 1017, 1},      {"battle_sys/btbreak.eff", 2024, 1},
    {"battle_sys/btbreak_b.eff", 2025, 1},    {"battle_sys/btabsheal.eff", 2026, 1},
    {"battle_sys/btvanreco.eff", 2034, 1},    {"battle_sys/sbinsert.eff", 2033, 1},
    {"battle_sys/syspoisn.eff", 2050, 1},     {"battle_sys/sysblind.eff", 2051, 1},
    {"battle_sys/sysburn.eff", 2052, 1},      {"battle_sys/sysfreze.eff", 2053, 1},
    {"battle_sys/sysnight.eff", 2054, 1},     {"battle_sys/sysstone.eff", 2055, 1},
    {"battle_sys/sysdeath.eff", 2056, 1},     {"battle_sys/syscancel.eff", 2057, 1},
    {"battle_sys/syslinkbrk.eff", 2058, 1},   {"battle_sys/syscuntr.eff", 2059, 1},
    {"battle_sys/sysmirr.eff", 2060, 1},      {"battle_sys/sysguard.eff", 2061, 1},
    {"battle_sys/stealth_on.eff", 2062, 1},   {"battle_sys/stealth_off.eff", 2063, 1},
    {"battle_sys/sysflame.eff", 2065, 1},     {"battle_sys/systension.eff", 2066, 1},
    {"battle_sys/btbrkdown.eff", 2067, 1},    {"battle_sys/btbrkreco.eff", 2068, 1},
    {"battle_sys/sysparaz.eff", 2069, 1},     {"battle_sys/sysposse_c.eff", 2070, 0},
    {"battle_sys/sysposse_h.eff", 2071, 0},   {"battle_sys/link_s.eff", 2075, 1},
    {"battle_sys/link_e.eff", 2076, 1},       {"battle_sys/link_cone.eff", 2077, 1},
    {"battle_sys/txtslash.eff", 2078, 1},     {"battle_sys/txtlunge.eff", 2079, 1},
    {"battle_sys/txtshoot.eff", 2080, 1},     {"battle_sys/txtsmash.eff", 2081, 1},
    {"battle_sys/txtflash.eff", 2082, 1},     {"battle_sys/rushback1.eff", 2083, 1},
    {"battle_sys/rushback2.eff", 2084, 1},    {"battle_sys/burstback1.eff", 2085, 1},
    {"battle_sys/burstback2.eff", 2086, 1},   {"battle/damage03.eff", 2101, 1},
    {"battle/kiflash.eff", 2102, 1},          {"battle_sys/sysogres_k.eff", 2103, 1},
    {"battle_sys/sysspirit_k.eff", 2104, 1},  {"battle_sys/systension_k.eff", 2105, 1},
    {"battle_sys/sysblind_k.eff", 2106, 1},
};
// A new or removed row must change this count too, and the release list below should be checked
// with it.
static_assert(sizeof kBattleEffectRows / sizeof kBattleEffectRows[0] == 67, "the battle effect table has 67 rows");

// Not a copy of the table's ids. It leaves out 2018, 2033, 2034 and 2106 and names nine ids
// without a row: 2020, 2027 to 2032, 2040 and 2041. That gives 67 - 4 + 9 = 72.
inline constexpr std::uint32_t kBattleEffectReleaseIds[] = {
    2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2014, 2015, 2016, 2017, 2019,
    2020, 2021, 2022, 2023, 1017, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2031, 2032, 2040, 2041, 2050, 2051,
    2052, 2053, 2054, 2055, 2056, 2057, 2058, 2059, 2060, 2061, 2062, 2063, 2065, 2066, 2067, 2068, 2069, 2070,
    2071, 2075, 2076, 2077, 2078, 2079, 2080, 2081, 2082, 2083, 2084, 2085, 2086, 2101, 2102, 2103, 2104, 2105,
};
static_assert(sizeof kBattleEffectReleaseIds / sizeof kBattleEffectReleaseIds[0] == 72,
              "the battle effect release list has 72 ids");

