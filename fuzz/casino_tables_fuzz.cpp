// Fuzz target of the casino tables on a real field: the input chooses the
// table (blackjack or poker), the medals held and whether the table file is
// written from the input's numbers (the stake, both ladders, the double and
// redeal costs, the trick weights of every win level, the poker trick level,
// each at any 16- or 32-bit value, beside the dealers' lines) or is the
// input's own bytes; then up to 600 frames of held pad actions and game
// actions step the table as the mini-game manager does, and the table ends.
// No crash or hang; the state stays in the table's states, the ladder in its
// steps, the medals within 0..9,999,999; a table ends only from its leave
// state, and its end clears the application's mini-game flags.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "fuzz/field_rig.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/field/field_map.h"
#include "game/minigames/casino/minigame09.h"
#include "game/minigames/casino/minigame10.h"
#include "game/minigames/minigame_manager.h"
#include "game/missions/item_manager.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;

constexpr std::int32_t kFrames = 600;
constexpr float kFrame = 0.05f;
constexpr std::uint16_t kDealer = 9;
constexpr std::uint32_t kMedalCap = 9999999;
constexpr std::uint32_t kScreenFlag = 0x20000;
// Pad actions the tables read: info, both closes, the four directions.
constexpr std::uint32_t kPads[] = {0, 1, 2, 12, 13, 14, 15};

void fail(const char* what) { FuzzSupport::fail(std::string("casino_tables_fuzz: ") + what); }

template <class T>
T take(FuzzSupport::FieldReader& in) {
    T value{};
    in.take(&value, sizeof value);
    return value;
}

// The table file from the input's numbers, with a line for every situation
// of both dealers and the hints.
TblTool::Bytes tableFromNumbers(FuzzSupport::FieldReader& in) {
    TblTool::Table table;
    for (const char* kind : {"MG09CharMsg", "MG10CharMsg"}) {
        for (N situation = 0; situation < 28; ++situation) {
            table.rows.push_back(TblTool::schemaRow(kind, {{"chrId", N{kDealer}},
                                                           {"situation", situation},
                                                           {"text", std::string("line ") + std::to_string(situation)},
                                                           {"voice0", N{-1}},
                                                           {"voice1", N{-1}},
                                                           {"voice2", N{-1}}}));
        }
    }
    for (const char* kind : {"MG09Text", "MG10Text"}) {
        for (N id = 1; id <= 6; ++id) {
            table.rows.push_back(TblTool::schemaRow(kind, {{"id", id}, {"text", std::string("hint")}}));
        }
    }
    TblTool::NamedValues blackjack;
    for (int n = 0; n < 6; ++n) {
        blackjack.push_back({"medal" + std::to_string(n), N{take<std::int16_t>(in)}});
    }
    table.rows.push_back(TblTool::schemaRow("MG09Medal", blackjack));
    const std::uint8_t probRows = take<std::uint8_t>(in) % 7;
    for (std::uint8_t row = 0; row < probRows; ++row) {
        TblTool::NamedValues weights;
        for (int n = 0; n < 7; ++n) {
            weights.push_back({"weight" + std::to_string(n), N{take<std::int32_t>(in)}});
        }
        table.rows.push_back(TblTool::schemaRow("MG09Prob", weights));
    }
    TblTool::NamedValues poker;
    for (int n = 0; n < 10; ++n) {
        poker.push_back({"medal" + std::to_string(n), N{take<std::int16_t>(in)}});
    }
    table.rows.push_back(TblTool::schemaRow("MG10Medal", poker));
    table.rows.push_back(TblTool::schemaRow("MG10TrickLv", {{"trickLevel", N{take<std::int16_t>(in)}}}));
    return TblTool::writeTable(table);
}

void installTables() {
    installMiniGame09();
    installMiniGame10();
}

struct Field : FuzzSupport::FieldRig {
    Field() : FieldRig("casino_tables_fuzz", kDealer, &installTables) {}
};

template <class Table>
void checkTable(const Table& table, std::int32_t lastState, std::uint32_t topLevel, std::uint32_t medals) {
    if (table.state < 0 || table.state > lastState) {
        fail("the table left its states");
    }
    if (table.winLevel > topLevel) {
        fail("the ladder passed its top");
    }
    if (medals > kMedalCap) {
        fail("the medals grew past the cap");
    }
}

template <class Table>
void play(Field& rig, FuzzSupport::FieldReader& in, std::int32_t lastState, std::uint32_t topLevel) {
    KX3App& app = rig.app;
    MinigameMgr& games = app.getMinigameMgr();
    ItemManager* items = app.getItemManager();
    if (!games.start(Table::kGameId, kDealer)) {
        return;
    }
    auto* table = static_cast<Table*>(games.getGameObject(Table::kGameId));
    if (table == nullptr) {
        fail("a started table has no object");
    }
    for (std::int32_t frame = 0; frame < kFrames; ++frame) {
        const std::uint8_t pad = take<std::uint8_t>(in);
        const std::uint32_t action = kPads[pad % (sizeof kPads / sizeof kPads[0])];
        const bool press = (pad & 0x80) != 0;
        app.setActionHoldFrames(action, press ? 1 : 0);
        app.updateScreenFades(kFrame);
        for (DrawList& list : app.windowLists) {
            updateDrawList(list, kFrame);
        }
        // The step may end and free the table.
        const std::int32_t state = table->state;
        const bool setUp = table->setUpDone;
        const bool running = games.stepScript(kFrame) != 0;
        app.setActionHoldFrames(action, 0);
        if (games.getGameObject(Table::kGameId) == nullptr || !running) {
            if (state != Table::Leave && setUp) {
                fail("a table ended outside its leave state");
            }
            break;
        }
        checkTable(*table, lastState, topLevel, items->getMedals());
    }
    games.releaseGames();
    if (app.minigameActive != 0 || (app.getStateFlags() & kScreenFlag) != 0) {
        fail("the table's end left the mini-game flags set");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Field rig;
    if (rig.field == nullptr || size > 4096) {
        return 0;
    }
    const FuzzSupport::InRoot inRoot(rig.root);
    FuzzSupport::FieldReader in(data, size);
    const std::uint8_t mode = take<std::uint8_t>(in);
    const std::uint32_t medals = take<std::uint32_t>(in) % (kMedalCap + 1);
    TblTool::Bytes file;
    if ((mode & 1) != 0) {
        file.resize(take<std::uint8_t>(in) * 8u);
        in.take(file.data(), file.size());
    } else {
        file = tableFromNumbers(in);
    }
    if (!TblTool::writeFileBytes("data/text/dat/t_mgcasino.tbl", file)) {
        return 0;
    }
    ItemManager* items = rig.app.getItemManager();
    items->subMedals(items->getMedals());
    items->addMedal(medals);
    setRandomCounter(take<std::uint32_t>(in));
    if ((mode & 2) != 0) {
        play<MiniGame10>(rig, in, MiniGame10::Redeal, 7);
    } else {
        play<MiniGame09>(rig, in, MiniGame09::LeaveRequest, 5);
    }
    return 0;
}
