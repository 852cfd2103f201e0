/*
 * Builds the card match that the rules and draw tests run on, and turns what the match shows into
 * values a test can compare. SetUp writes the fixture table to disk, starts a match that reads it,
 * fills both sides' cells with blank cards and hooks recorders for sounds and effects. Tests then
 * lay out a position with put and addListCard and drive one step handler through runStep. The
 * recorders append to m_sounds and m_effects, which runStep and the take functions empty again, so
 * a reading covers what happened since the last one.
 */
#include "tests/game/minigames/card/mg08_board.h"

#include <filesystem>

#include "game/ui/ui_num.h"

namespace Mg08Test {

// The name is made from the id, so card 21 is called "card 21". Tests that look for a card's name
// in drawn text rely on this form.
TblTool::Row unitRow(const UnitRow& u) {
    return TableTest::row("MG08Card", {{"id", u.id},
                                       {"kind", u.kind},
                                       {"element", u.element},
                                       {"name", S{"card " + std::to_string(u.id)}},
                                       {"cost", u.cost},
                                       {"attack", u.attack},
                                       {"hp", u.hp},
                                       {"range", u.range},
                                       {"haste", u.haste},
                                       {"skillKind", u.skillKind},
                                       {"skillCost", u.skillCost},
                                       {"skillPower", u.skillPower},
                                       {"passiveKind", u.passiveKind},
                                       {"passivePower", u.passivePower},
                                       {"spellKind", u.spellKind},
                                       {"spellPower", u.spellPower},
                                       {"spellPower2", u.spellPower2}});
}

// Fields left out keep UnitRow's defaults: kStriker names no cost or range, so its row has cost 1
// and range 1. The named fields must stay in the order UnitRow declares them, or the initialisers
// do not compile.
std::vector<TblTool::Row> fixtureRows() {
    std::vector<UnitRow> units = {
        {.id = kStriker, .element = 0, .attack = 5, .hp = 6},
        {.id = kActsTwice, .attack = 2, .hp = 3},
        {.id = kGuardPost, .element = 1, .attack = 3, .hp = 4},
        {.id = kThorn, .attack = 2, .hp = 5, .passiveKind = 1, .passivePower = 2},
        {.id = kLancer, .attack = 3, .hp = 5, .range = 2},
        {.id = kStone, .attack = 0, .hp = 5},
        {.id = kPebble, .attack = 1, .hp = 3},
        {.id = kWarden, .attack = 1, .hp = 4, .passiveKind = 4},
        {.id = kKeeper, .attack = 1, .hp = 4, .passiveKind = 10},
        {.id = kBannerman, .attack = 1, .hp = 3, .passiveKind = 6},
        {.id = kDrummer, .attack = 1, .hp = 3, .passiveKind = 22, .passivePower = 2},
        {.id = kDrummerB, .attack = 1, .hp = 3, .passiveKind = 22, .passivePower = 3},
        {.id = kSentinel, .attack = 2, .hp = 5, .passiveKind = 21},
        {.id = kSurvivor, .attack = 2, .hp = 6, .passiveKind = 11, .passivePower = 1},
        {.id = kHerald, .attack = 1, .hp = 2, .passiveKind = 8},
        {.id = kDecayer, .attack = 1, .hp = 2, .passiveKind = 16},
        {.id = kQuick, .attack = 2, .hp = 3, .haste = 2},
        {.id = kEmber, .element = 3, .attack = 1, .hp = 3},
        {.id = kFrontRow, .attack = 3, .hp = 4},
        {.id = kAuraCard, .element = 3, .attack = 2, .hp = 3},
        {.id = kQuake, .element = 0, .attack = 1, .hp = 4, .skillKind = 7, .skillPower = 3},
        {.id = kMender, .attack = 1, .hp = 4, .skillKind = 6, .skillPower = 3},
        {.id = kStorm, .element = 0, .attack = 1, .hp = 4, .skillKind = 12, .skillPower = 2},
        {.id = kBolt, .element = 0, .attack = 1, .hp = 4, .skillKind = 4, .skillPower = 2},
        {.id = kFullHealer, .attack = 1, .hp = 20, .cost = 0, .skillKind = 6, .skillPower = 4, .kind = 2},
        {.id = kHeavyLeader, .attack = 1, .hp = 20, .cost = 0, .kind = 2},
        {.id = kToken, .attack = 0, .hp = 1, .cost = 0},
        {.id = kLeader, .attack = 1, .hp = 20, .cost = 0, .skillKind = 1, .skillCost = 2, .skillPower = 3, .kind = 2},
        {.id = kLowLeader, .attack = 1, .hp = 20, .cost = 0, .kind = 2},
        {.id = kBlank, .attack = 0, .hp = 0, .cost = 0},
        // The spells whose rows hold the amounts of their kinds.
        {.id = 25, .attack = 0, .hp = 0, .cost = 2, .kind = 1, .spellKind = 3, .spellPower = 2, .spellPower2 = 1},
        {.id = 26, .attack = 0, .hp = 0, .cost = 2, .kind = 1, .spellKind = 4, .spellPower = 1, .spellPower2 = 2},
        {.id = 27, .attack = 0, .hp = 0, .cost = 2, .kind = 1, .spellKind = 5, .spellPower = 3, .spellPower2 = 5},
        {.id = 28, .attack = 0, .hp = 0, .cost = 3, .kind = 1, .spellKind = 6, .spellPower = 1, .spellPower2 = 1},
        {.id = 29, .attack = 0, .hp = 0, .cost = 1, .kind = 1, .spellKind = 12, .spellPower = 1, .spellPower2 = 2},
        {.id = 30, .attack = 0, .hp = 0, .cost = 1, .kind = 1, .spellKind = 13, .spellPower = 1, .spellPower2 = 2},
        {.id = 33, .attack = 0, .hp = 0, .cost = 3, .kind = 1, .spellKind = 16, .spellPower = 2},
    };
    std::vector<TblTool::Row> rows;
    for (const UnitRow& u : units) {
        rows.push_back(unitRow(u));
    }
    return rows;
}

// The ASSERT macros return from this function alone, so a derived SetUp that calls it has to check
// HasFatalFailure before touching m_game.
void BoardTest::SetUp() {
    WidgetTest::SetUp();
    // The folder comes first because the table is written below by a relative path.
    m_folder = std::make_unique<TestSupport::ScratchRoot>("mg08_board");
    std::vector<TblTool::Row> rows = fixtureRows();
    // The derived fixture's override is reached here because SetUp runs after construction; its
    // rows must be in the table before init reads it.
    for (const TblTool::Row& row : extraRows()) {
        rows.push_back(row);
    }
    TblTool::Table table;
    table.rows = rows;
    std::filesystem::create_directories("data/text/dat");
    ASSERT_TRUE(TblTool::writeFileBytes("data/text/dat/t_mg08.tbl", TblTool::writeTable(table)));
    // The draw tests multiply texture coordinates by 4096 to get texels back, so their constant
    // has to change along with this size.
    m_atlas = UITest::sizedTexture(4096, 4096);
    m_game = std::make_unique<MiniGame08>();
    // Without a field the set-up stops at the talk window, the tables read.
    ASSERT_EQ(m_game->init(9), MiniGame08::kNoTalkWindow);
    ASSERT_NE(m_game->dataTable, nullptr);
    // kBlank fills the cells below, so finding its row proves that the table loaded before the
    // loop depends on it.
    ASSERT_NE(record(kBlank), nullptr) << "the fixture table was not read";
    for (std::int32_t side = 0; side < 2; ++side) {
        MiniGame08::CardList& cells = m_game->cellsOf(side);
        for (std::int32_t n = 0; n < MiniGame08::kCellCount; ++n) {
            auto* card = new UIItem_Mg08_Card();
            card->createStatus(Mg08CardLayout::Cell, nullptr, kBlank, m_atlas.get(), m_atlas.get(), record(kBlank));
            card->status->liveValues = 1;
            card->location = Mg08Location::OnBoard;
            card->setCellCard(record(kBlank));
            ASSERT_EQ(cells.pushBack(card), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_game->sides[side].leaderId = kLeader;
        // The card lists start empty; addListCard raises this count as it adds cards.
        m_game->sides[side].deckSize = 0;
        m_game->sides[side].maxMana = 5;
        m_game->sides[side].mana = 5;
    }
    m_game->layoutCells();
    // The recorder is a plain function pointer with a user pointer, so the lambda captures nothing
    // and gets the fixture back from user. The match therefore must not outlive the fixture, and
    // TearDown destroys it first.
    m_game->setSoundRecorder(
        [](void* user, std::int32_t id) { static_cast<BoardTest*>(user)->m_sounds.push_back(id); }, this);
    m_game->setEffectRecorder(
        [](void* user, std::int32_t index, float x, float y) {
            static_cast<BoardTest*>(user)->m_effects.push_back({index, x, y});
        },
        this);
}

void BoardTest::TearDown() {
    m_game.reset();
    m_folder.reset();
    WidgetTest::TearDown();
}

// Negative hp or attack keeps the row's value, while 0 is a real override. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value. The overrides follow
// setCellCard, and the refreshes come last so that the faces show the final numbers.
UIItem_Mg08_Card& BoardTest::put(std::int32_t side, std::int32_t index, std::int16_t id, std::int16_t hp,
                                 std::int16_t attack) {
    UIItem_Mg08_Card& card = cell(side, index);
    const Mg08CardData* row = record(id);
    EXPECT_NE(row, nullptr) << "card " << id;
    card.setCellCard(row);
    if (hp >= 0) {
        card.hp = hp;
    }
    if (attack >= 0) {
        card.attack = attack;
    }
    card.refreshHp();
    card.refreshAttack();
    return card;
}

UIItem_Mg08_Card& BoardTest::addListCard(std::int32_t side, std::int16_t id, Mg08Location location,
                                         std::int16_t cost) {
    auto* card = new UIItem_Mg08_Card();
    const Mg08CardData* row = record(id);
    card->createStatus(Mg08CardLayout::Hand, nullptr, id, m_atlas.get(), m_atlas.get(), row);
    card->setCardData(row);
    // A cost of 0 is kept as given. With -1 the row decides, so spell 25 costs 2, and an id
    // without a row costs 0.
    card->cost = cost >= 0 ? cost : (row != nullptr ? row->cost : 0);
    card->location = location;
    MiniGame08::CardList& cards = m_game->cardsOf(side);
    EXPECT_EQ(cards.pushBack(card), Zizuz::ZE_RESULT_NO_ERROR);
    // The whole list is counted, whatever the cards' locations: two cards added in hand give a
    // deckSize of 2.
    m_game->sides[side].deckSize = static_cast<std::uint16_t>(cards.count());
    return *card;
}

// Changes are found by comparing the number widgets and the prompt with their state after the
// previous call. Within one call the entries are grouped as effects, sounds, numbers, then prompt,
// so their order across groups says nothing about which came first.
std::vector<std::string> BoardTest::runStep(void (MiniGame08::*handler)(), std::int32_t limit) {
    MiniGame08& g = *m_game;
    std::vector<std::string> record;
    float alphas[2][2][MiniGame08::kCellCount] = {};
    const auto numberOf = [&g](std::int32_t kind, std::int32_t side, std::int32_t cell) {
        return (kind == 0 ? (side == 0 ? g.playerHitNumbers : g.enemyHitNumbers)
                          : (side == 0 ? g.playerSkillNumbers : g.enemySkillNumbers))[cell];
    };
    // The starting state is taken before the first call, so numbers already visible are not
    // reported as new. The fade's target is read instead of its current value, which makes a fade
    // count as soon as it is started.
    for (std::int32_t kind = 0; kind < 2; ++kind) {
        for (std::int32_t side = 0; side < 2; ++side) {
            for (std::int32_t cell = 0; cell < MiniGame08::kCellCount; ++cell) {
                const UIItem_Num* number = numberOf(kind, side, cell);
                alphas[kind][side][cell] = number != nullptr ? number->getColorValue().target.getW() : 0.0f;
            }
        }
    }
    std::int16_t prompt = g.promptKind;
    (void)takeEffects();
    for (std::int32_t call = 0; call < limit; ++call) {
        (g.*handler)();
        for (const Effect& e : takeEffects()) {
            record.push_back("effect " + std::to_string(e.index));
        }
        for (const std::int32_t id : m_sounds) {
            record.push_back("sound " + std::to_string(id));
        }
        m_sounds.clear();
        for (std::int32_t kind = 0; kind < 2; ++kind) {
            for (std::int32_t side = 0; side < 2; ++side) {
                for (std::int32_t cell = 0; cell < MiniGame08::kCellCount; ++cell) {
                    const UIItem_Num* number = numberOf(kind, side, cell);
                    const float alpha = number != nullptr ? number->getColorValue().target.getW() : 0.0f;
                    const std::string at = std::to_string(side) + ":" + std::to_string(cell);
                    if (alpha != alphas[kind][side][cell]) {
                        // Hit and skill numbers of a cell share one damage value. A 7 shown over
                        // the opponent's cell 2 reads "number 1:2 7" for either kind.
                        const std::int16_t value = (side == 0 ? g.playerDamage : g.enemyDamage)[cell];
                        record.push_back(alpha > 0.0f ? "number " + at + " " + std::to_string(value) : "hide " + at);
                    }
                    alphas[kind][side][cell] = alpha;
                }
            }
        }
        if (g.promptKind != prompt) {
            prompt = g.promptKind;
            record.push_back("prompt " + std::to_string(prompt));
        }
        // Clearing both waits lets the next call go on at once, with no frame time passing.
        g.waitTime = 0.0f;
        g.waitForWidgets = 0;
        // Tested after recording, so the output of the call that hands on is still in the result.
        if (g.step == g.nextStep) {
            return record;
        }
    }
    ADD_FAILURE() << "the step did not hand on in " << limit << " calls";
    return record;
}

// The swap leaves m_effects empty, so a second call in a row returns nothing. takeEffectIndexes
// goes through here and uses up the same effects.
std::vector<BoardTest::Effect> BoardTest::takeEffects() {
    std::vector<Effect> out;
    out.swap(m_effects);
    return out;
}

std::vector<std::int32_t> BoardTest::takeEffectIndexes() {
    std::vector<std::int32_t> out;
    for (const Effect& e : takeEffects()) {
        out.push_back(e.index);
    }
    return out;
}

}  // namespace Mg08Test
