// Fuzz target of the card match's rules. Every input gives every card row
// of the table (ids 0-47 and the blank 99, each field a byte of its own, so
// kinds, elements and powers fall outside the catalogue too), then its first
// byte chooses what is played on a real field:
// - one action: the fourteen cells (card, hp, attack, barrier, guard,
//   frozen turns, counters), both sides' lists and mana, and one action (an
//   attack, a skill, a spell, a placing or a move), which is dispatched and
//   its steps run to their end, then the dead are counted, their triggers
//   resolved and they are taken off. No step may run past a bound of
//   sub-steps, no shown hp leaves 0..99, no mana 0..10;
// - a whole match: both leaders and decks, the tutorials' flags, quick
//   mode and the random counter, then the match from its set-up to its end
//   at a fixed step, the player's side played by the match driver's policy.
//   It ends (at turn 99 at the latest) within a frame bound, no step holds
//   for a minute, and every frame of play keeps the driver's invariants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "framework/core/math_helpers.h"
#include "fuzz/field_rig.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "tests/game/minigames/card/mg08_match_driver.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr std::int32_t kRowIds = 48;
constexpr std::int32_t kListCards = 20;
// Calls of a step before it counts as a hang.
constexpr std::int32_t kStepBound = 400;
constexpr std::uint16_t kOpponent = 9;
// A whole match: its frame step, the frames it may take (99 turns at their
// longest waits fit), and the frames one step may hold.
constexpr float kMatchFrame = 0.1f;
constexpr std::int32_t kMatchFrames = 60000;
constexpr std::int32_t kStallFrames = 600;
constexpr std::uint16_t kFirstTutorialFlag = 28113;
constexpr std::uint16_t kLastTutorialFlag = 28141;
constexpr const char* kTablePath = "data/text/dat/t_mg08.tbl";

using N = std::int64_t;

std::int8_t byteOf(FuzzSupport::FieldReader& in) {
    std::int8_t value = 0;
    in.take(&value, 1);
    return value;
}

// The card table of the input: every row of a fixed set of ids, its
// fields bytes of the input.
TblTool::Table cardTable(FuzzSupport::FieldReader& in) {
    TblTool::Table table;
    for (std::int32_t n = 0; n <= kRowIds; ++n) {
        const N id = n < kRowIds ? n : Mg08Cards::kBlank;
        TblTool::NamedValues values{{"id", id}, {"name", std::string("card")}};
        for (const char* field : {"kind", "element", "cost", "attack", "hp", "range", "haste", "skillKind", "skillCost",
                                  "skillPower", "passiveKind", "passivePower", "spellKind", "spellPower",
                                  "spellPower2", "startMana"}) {
            values.push_back({field, N{byteOf(in)}});
        }
        table.rows.push_back(TblTool::schemaRow("MG08Card", values));
    }
    return table;
}

std::int16_t cardId(FuzzSupport::FieldReader& in) {
    const std::uint8_t b = static_cast<std::uint8_t>(byteOf(in));
    return static_cast<std::int16_t>(b % (kRowIds + 8) >= kRowIds ? Mg08Cards::kBlank : b % (kRowIds + 8));
}

// Runs the match's current step until it hands on; false after the bound.
bool runToEnd(MiniGame08& g) {
    for (std::int32_t n = 0; n < kStepBound; ++n) {
        if (g.step == g.nextStep || !g.runEffectStep()) {
            return true;
        }
        g.waitTime = 0.0f;
        g.waitForWidgets = 0;
    }
    return false;
}

void checkShown(MiniGame08& g) {
    for (std::int32_t s = 0; s < 2; ++s) {
        if (g.sides[s].mana < 0 || g.sides[s].mana > MiniGame08::kMaxMana) {
            FuzzSupport::fail("card_rules_fuzz: mana outside 0..10");
        }
        for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
            const UIItem_Mg08_Card* card = g.cellCard(s, n);
            if (card == nullptr || card->status == nullptr || card->isToken()) {
                continue;
            }
            if (card->status->liveValues != 0 && (card->status->liveHp < 0 || card->status->liveHp > 99)) {
                FuzzSupport::fail("card_rules_fuzz: a shown hp outside 0..99");
            }
        }
    }
}

// One action on a board of the input's cells and lists.
void playAction(FuzzSupport::FieldReader& in) {
    MiniGame08 g;
    // The set-up up to the match's first frame: the tables read, no cards.
    (void)g.init(kOpponent);
    const Mg08CardData* blank = g.dataTable != nullptr ? g.dataTable->findCard(Mg08Cards::kBlank) : nullptr;
    if (blank != nullptr) {
        for (std::int32_t s = 0; s < 2; ++s) {
            for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
                auto* card = new UIItem_Mg08_Card();
                const std::int16_t id = cardId(in);
                const Mg08CardData* row = g.dataTable->findCard(id);
                card->createStatus(Mg08CardLayout::Cell, nullptr, id, nullptr, nullptr, row != nullptr ? row : blank);
                card->status->liveValues = 1;
                card->location = Mg08Location::OnBoard;
                card->setCellCard(row != nullptr ? row : blank);
                card->hp = static_cast<std::int16_t>(card->hp + byteOf(in) % 4);
                card->attack = static_cast<std::int16_t>(card->attack + byteOf(in) % 4);
                const std::uint8_t marks = static_cast<std::uint8_t>(byteOf(in));
                card->barrier = marks & 1;
                card->guarded = (marks >> 1) & 1;
                card->frozenTurns = static_cast<std::int16_t>((marks >> 2) & 3);
                card->bonuses.rowAuraHp = static_cast<std::int16_t>((marks >> 4) & 1);
                card->bonuses.elementAuraAttack = static_cast<std::int16_t>((marks >> 5) & 1);
                card->refreshHp();
                card->refreshAttack();
                (void)g.cellsOf(s).pushBack(card);
            }
            const std::int32_t listed = static_cast<std::uint8_t>(byteOf(in)) % (kListCards + 1);
            for (std::int32_t n = 0; n < listed; ++n) {
                const Mg08CardData* row = g.dataTable->findCard(cardId(in));
                auto* card = new UIItem_Mg08_Card();
                card->createStatus(Mg08CardLayout::Hand, nullptr, row != nullptr ? row->id : 99, nullptr, nullptr,
                                   row != nullptr ? row : blank);
                card->setCardData(row != nullptr ? row : blank);
                card->cost = row != nullptr ? row->cost : 0;
                card->location = static_cast<Mg08Location>(static_cast<std::uint8_t>(byteOf(in)) % 6);
                (void)g.cardsOf(s).pushBack(card);
            }
            g.sides[s].deckSize = static_cast<std::uint16_t>(g.cardsOf(s).count());
            g.sides[s].maxMana = static_cast<std::int16_t>(static_cast<std::uint8_t>(byteOf(in)) % 11);
            g.sides[s].mana = static_cast<std::int16_t>(static_cast<std::uint8_t>(byteOf(in)) % 11);
            g.sides[s].leaderId = static_cast<std::uint8_t>(34 + static_cast<std::uint8_t>(byteOf(in)) % 14);
        }
        g.layoutCells();
        g.countHands();
        // The action.
        const std::uint8_t action = static_cast<std::uint8_t>(byteOf(in));
        g.side = action & 1;
        g.actorCell = static_cast<std::int16_t>(static_cast<std::uint8_t>(byteOf(in)) % MiniGame08::kCellCount);
        g.targetCell = static_cast<std::int16_t>(static_cast<std::uint8_t>(byteOf(in)) % MiniGame08::kCellCount);
        const std::int32_t listed = static_cast<std::int32_t>(g.cardsOf(g.side).count());
        g.handCursor = static_cast<std::int16_t>(listed > 0 ? static_cast<std::uint8_t>(byteOf(in)) % listed : 0);
        g.nextStep = g.side == 0 ? 13 : 19;
        g.step = g.nextStep;
        g.subStep = 0;
        switch ((action >> 1) % 5) {
            case 0:
                g.attackKind = 0;
                g.step = 31;
                break;
            case 1:
                g.startSkill();
                break;
            case 2: {
                const UIItem_Mg08_Card* cast = listed > 0 ? g.cardsOf(g.side)[static_cast<std::uint32_t>(g.handCursor)] : nullptr;
                g.selectedCardId = static_cast<std::int16_t>(cast != nullptr ? cast->cardId : Mg08Cards::kBlank);
                g.startSpell();
                break;
            }
            case 3:
                if (listed > 0) {
                    UIItem_Mg08_Card* played = g.cardsOf(g.side)[static_cast<std::uint32_t>(g.handCursor)];
                    played->chosen = 1;
                    g.selectedCardId = static_cast<std::int16_t>(played->cardId);
                    g.step = 22;
                }
                break;
            default:
                g.step = g.cellCard(g.side, g.targetCell)->isToken() ? 24 : 23;
                break;
        }
        bool ended = runToEnd(g);
        // The passes after an action: the dead counted, their triggers
        // and the steps they start, then the removal.
        for (std::int32_t pass = 0; ended && pass < 32; ++pass) {
            g.playerDeadCount = static_cast<std::int16_t>(g.countDeadUnits(0));
            g.enemyDeadCount = static_cast<std::int16_t>(g.countDeadUnits(1));
            g.nextStep = g.side == 0 ? 13 : 19;
            g.step = g.nextStep;
            if (g.resolveDeathTriggers()) {
                break;
            }
            // Not done yet: it must have started a step to wait for.
            if (g.step == g.nextStep) {
                FuzzSupport::fail("card_rules_fuzz: the death pass is not done and started no step");
            }
            ended = runToEnd(g);
        }
        if (!ended) {
            FuzzSupport::fail("card_rules_fuzz: a step did not end within its bound");
        }
        g.step = 40;
        (void)runToEnd(g);
        g.updateLeaderHp();
        checkShown(g);
    }
    g.release();
}

// The opponent's rows: its deck and leader from the input, its title row,
// and the texts the match shows.
void addOpponentRows(TblTool::Table& table, FuzzSupport::FieldReader& in, std::int16_t leader) {
    TblTool::NamedValues enemy{{"chrId", N{kOpponent}}, {"variant", N{0}}, {"leaderCardId", N{leader}},
                               {"swapCard1", N{cardId(in)}}, {"swapCard2", N{cardId(in)}}};
    for (N n = 0; n < 20; ++n) {
        enemy.push_back({"deck" + std::to_string(n), N{cardId(in)}});
    }
    table.rows.push_back(TblTool::schemaRow("MG08EnemyAi", enemy));
    table.rows.push_back(TblTool::schemaRow("MG08Title", {{"chrId", N{kOpponent}}, {"motion0", std::string("AniWait")}}));
    for (const auto& [id, line] : {std::pair<N, const char*>{84, "End the turn?"}, {94, "Give up"}, {95, "Help"}}) {
        table.rows.push_back(TblTool::schemaRow("MG08Text", {{"id", id}, {"text", std::string(line)}}));
    }
}

// A whole match between the input's decks.
void playMatch(FuzzSupport::FieldRig& rig, FuzzSupport::FieldReader& in, TblTool::Table& table) {
    KX3App& app = rig.app;
    const std::uint8_t options = static_cast<std::uint8_t>(byteOf(in));
    const std::int16_t playerLeader = static_cast<std::int16_t>(34 + static_cast<std::uint8_t>(byteOf(in)) % 14);
    const std::int16_t enemyLeader = static_cast<std::int16_t>(34 + static_cast<std::uint8_t>(byteOf(in)) % 14);
    std::uint32_t counter = 0;
    in.take(&counter, sizeof counter);
    std::uint8_t* bytes = Mg08CardSave::current();
    if (bytes == nullptr) {
        return;
    }
    Mg08CardSave save(bytes);
    for (std::uint8_t slot = 0; slot < Mg08Cards::kDeckCards; ++slot) {
        save.setSlot(save.playedDeck(), slot, static_cast<std::uint8_t>(cardId(in)));
    }
    save.setLeader(save.playedDeck(), static_cast<std::uint8_t>(playerLeader));
    save.setQuickMode((options & 2) != 0);
    for (std::uint16_t flag = kFirstTutorialFlag; flag <= kLastTutorialFlag; ++flag) {
        if ((options & 1) != 0) {
            app.setFlag(flag);
        } else {
            app.resetFlag(flag);
        }
    }
    addOpponentRows(table, in, enemyLeader);
    if (!TblTool::writeFileBytes(kTablePath, TblTool::writeTable(table))) {
        return;
    }
    setRandomCounter(counter);
    MiniGame08 g;
    if (g.init(kOpponent) != 0) {
        g.release();
        return;
    }
    const Mg08Drive::MatchRun run = Mg08Drive::playMatch(app, g, kMatchFrame, kMatchFrames, kStallFrames);
    if (!run.fault.empty()) {
        FuzzSupport::fail("card_rules_fuzz: " + run.fault);
    }
    if (!run.ended) {
        FuzzSupport::fail("card_rules_fuzz: the match did not end within its frame bound");
    }
    if (g.turnCount > 99) {
        FuzzSupport::fail("card_rules_fuzz: the match went past turn 99");
    }
    g.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::FieldRig rig("card_rules_fuzz", kOpponent);
    if (rig.field == nullptr || size > 4096) {
        return 0;
    }
    const FuzzSupport::InRoot inRoot(rig.root);
    FuzzSupport::FieldReader in(data, size);
    const std::uint8_t mode = static_cast<std::uint8_t>(byteOf(in));
    TblTool::Table table = cardTable(in);
    if ((mode & 1) != 0) {
        playMatch(rig, in, table);
    } else if (TblTool::writeFileBytes(kTablePath, TblTool::writeTable(table))) {
        playAction(in);
    }
    return 0;
}
