// What the game answers a mission manager in the missions' own tests: work
// values, scenario flags (set through the manager's write, as the
// application's setFlag is), the party's item counts and the characters'
// menu flags; and the rows those tests build.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "game/missions/mission_mgr.h"

namespace MissionTest {

struct Game {
    std::int32_t works[512] = {};
    std::set<std::uint32_t> flags;
    std::map<std::uint32_t, std::int32_t> items;
    std::set<std::uint32_t> available;
    // Flags set through the manager, in order.
    std::vector<std::uint32_t> setFlags;

    MissionMgr::WorkAccess access() {
        MissionMgr::WorkAccess a;
        a.owner = this;
        a.get = [](void* g, std::uint32_t n) { return n < 512 ? static_cast<Game*>(g)->works[n] : 0; };
        a.set = [](void* g, std::uint32_t n, std::int32_t v) {
            if (n < 512) {
                static_cast<Game*>(g)->works[n] = v;
            }
        };
        a.flag = [](void* g, std::uint32_t n) { return static_cast<Game*>(g)->flags.count(n) != 0; };
        a.menuFlags = [](void* g, std::uint32_t chr, std::uint32_t bits) {
            return (bits & 0x20000000u) != 0 && static_cast<Game*>(g)->available.count(chr) != 0;
        };
        a.setFlag = [](void* g, std::uint32_t n) {
            static_cast<Game*>(g)->flags.insert(n);
            static_cast<Game*>(g)->setFlags.push_back(n);
        };
        a.itemCount = [](void* g, std::uint32_t item) {
            const auto& items = static_cast<Game*>(g)->items;
            const auto at = items.find(item);
            return at != items.end() ? at->second : 0;
        };
        return a;
    }
};

inline MissionMgr::Condition cond(std::uint16_t code, std::uint16_t a = 0, std::uint16_t b = 0) {
    MissionMgr::Condition c;
    c.code = code;
    c.a = a;
    c.b = b;
    return c;
}

// A master mission that always opens and never clears unless told.
inline MissionMgr::MasterMission master(std::int16_t id, MissionMgr::Condition clear = cond(1),
                                        std::int16_t prerequisite = -1) {
    MissionMgr::MasterMission m;
    m.id = id;
    m.prerequisite = prerequisite;
    m.unlock[0] = cond(0);
    m.unlock[1] = cond(0);
    m.clear = clear;
    return m;
}

inline MissionMgr::LimitedMission limited(std::int16_t id, std::int16_t kind, std::uint16_t code,
                                          std::initializer_list<std::uint16_t> counts = {3, 3, 3, 3, 3}) {
    MissionMgr::LimitedMission m;
    m.id = id;
    m.kind = kind;
    m.drawable = 1;
    m.code = code;
    std::uint32_t n = 0;
    for (const std::uint16_t count : counts) {
        m.counts[n++] = count;
    }
    return m;
}

}  // namespace MissionTest
