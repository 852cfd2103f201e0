// Rows of "t_mg08" by field name, for the card game's tests.
#pragma once

#include <string>

#include "tests/game/tables/table_fixture.h"

namespace Mg08Test {

using N = std::int64_t;
using S = std::string;

// Seven columns are named here. A test that does not look at the name can leave it out and gets
// "card".
inline TblTool::Row card(N id, N kind, N element, N cost, N attack, N hp, const S& name = "card") {
    return TableTest::row("MG08Card", {{"id", id}, {"kind", kind}, {"element", element}, {"name", name},
                                       {"cost", cost}, {"attack", attack}, {"hp", hp}});
}

inline TblTool::Row text(N id, const S& value) { return TableTest::row("MG08Text", {{"id", id}, {"text", value}}); }

// Deck ids go to deck0 onward in the order given, and the names left up to deck19 get 99: three
// ids fill deck0 to deck2, then deck3 to deck19 hold 99. The list should hold at most 20 ids, as
// the first loop pushes a name for each one.
inline TblTool::Row enemy(N chrId, N variant, N leader, std::initializer_list<N> deck) {
    TblTool::NamedValues values{{"chrId", chrId}, {"variant", variant}, {"leaderCardId", leader},
                                {"swapCard1", N{99}}, {"swapCard2", N{99}}};
    N i = 0;
    for (N id : deck) {
        values.push_back({"deck" + std::to_string(i++), id});
    }
    // Goes on from the i the first loop reached, so no deck name is pushed twice.
    for (; i < 20; ++i) {
        values.push_back({"deck" + std::to_string(i), N{99}});
    }
    return TableTest::row("MG08EnemyAi", values);
}

inline TblTool::Row message(N chrId, N situation, const S& line, N v0 = -1, N v1 = -1, N v2 = -1) {
    return TableTest::row("MG08CharMsg", {{"chrId", chrId}, {"situation", situation}, {"text", line},
                                          {"voice0", v0}, {"voice1", v1}, {"voice2", v2}});
}

}  // namespace Mg08Test
