// The card game's deck menu on a real field: a card table of ids 0-47
// (units 0-24 with elements id mod 6 and costs 1 + id mod 8, spells 25-33,
// leaders 34-47), each card's party item 3400 + id, a ready-made deck, the
// menu's texts, a script with the select screen's tutorial page, and the
// frame, press and answer helpers a test drives the menu with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/tables/item_table.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/minigames/card/mg08_rows.h"

namespace Mg08DeckTest {

using Mg08Test::N;
using Mg08Test::S;

// At 25 frames a second, the tutorial script's wait of 1000 takes 25 frames.
inline constexpr float kFrame = 0.04f;
// Framework actions: confirm 2, cancel 1; pads as the menu reads them.
inline constexpr std::uint32_t kConfirm = 2;
// The numbers are the action indices that setActionHoldFrames takes; press and pressTogether hand
// them over unchanged.
inline constexpr std::uint32_t kCancel = 1;
inline constexpr std::uint32_t kToEdit = 3;
inline constexpr std::uint32_t kFilterLeft = 4;
inline constexpr std::uint32_t kFilterRight = 5;
inline constexpr std::uint32_t kDeckLeft = 6;
inline constexpr std::uint32_t kDeckRight = 7;
inline constexpr std::uint32_t kMenu = 9;
inline constexpr std::uint32_t kUp = 12;
inline constexpr std::uint32_t kRight = 13;
inline constexpr std::uint32_t kDown = 14;
inline constexpr std::uint32_t kLeft = 15;
inline constexpr std::uint8_t kPresetId = 7;
// The id lies in the leaders' range of 34 to 47, so the card never counts among the 20 slots.
inline constexpr std::uint8_t kPresetLeader = 36;
// The ready-made deck, unsorted.
inline const std::vector<std::uint8_t> kPreset = {9, 3, 30, 3, 12, 0, 7, 7, 25, 1, 2, 4, 5, 6, 8, 10, 11, 13, 14, 15};

// The title's opponent rows read these scenario flags.
inline constexpr std::uint16_t kListFlag = 5000;
inline constexpr std::uint16_t kMarkFlag = 5001;
inline constexpr std::uint16_t kNameFlag = 5002;

// The blank card 99 also comes out as 2, a leader, so callers that count kinds have to drop the
// blanks first.
inline N kindOf(N id) { return id >= 34 ? 2 : id >= 25 && id <= 33 ? 1 : 0; }

// The tables are written by writeFiles and SetUp expects them loaded once the base class is set
// up, so a test can change the save and the party's items but not the rows. Each test starts from
// four empty decks without leaders and with deck 0 current.
class DeckMenu : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        std::vector<TblTool::Row> rows;
        std::vector<TblTool::Row> items;
        // For example card 26 is a spell (kind 1) of element 2 that costs 1 + 2 = 3 and is owned
        // through party item 3426.
        for (N id = 0; id < 48; ++id) {
            rows.push_back(TableTest::row("MG08Card", {{"id", id},
                                                      {"kind", kindOf(id)},
                                                      {"element", id % 6},
                                                      {"name", S{"Card"}},
                                                      {"itemId", N{3400} + id},
                                                      {"cost", N{1} + id % 8},
                                                      {"attack", N{1}},
                                                      {"hp", N{2}}}));
            items.push_back(TblTool::schemaRow(
                "item", {{"id", N{3400} + id}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}}));
        }
        // The blank card has a row of its own with an empty name, so looking up 99 finds
        // something.
        rows.push_back(TableTest::row("MG08Card", {{"id", N{99}}, {"name", S{""}}}));
        // Each text carries its own id, so a test can tell from the words on the screen which row
        // the menu asked for.
        for (N id : {0, 1, 2, 3, 4, 5, 6, 13, 14, 50, 51, 52, 53, 54, 55, 56, 80, 81, 82, 83, 88, 90, 91, 92, 93, 96,
                     101, 180, 187, 188}) {
            rows.push_back(Mg08Test::text(id, "Text " + std::to_string(id)));
        }
        TblTool::NamedValues preset{{"presetId", N{kPresetId}}, {"leaderId", N{kPresetLeader}}};
        // The columns are named card0 to card19, one for each entry of kPreset, in the unsorted
        // order given there.
        for (std::size_t n = 0; n < kPreset.size(); ++n) {
            preset.push_back({"card" + std::to_string(n), N{kPreset[n]}});
        }
        rows.push_back(TblTool::schemaRow("MG08PresetDeck", preset));
        // The title's opponents: listed, marked and named; listed only; not
        // listed; and one without a name row.
        for (const auto& [chr, show, mark, name] :
             {std::tuple<N, N, N, N>{9, kListFlag, kMarkFlag, kNameFlag}, {12, kListFlag, 0, 0},
              {9, 0, 0, 0}, {3999, kListFlag, 0, 0}}) {
            rows.push_back(TblTool::schemaRow(
                "MG08ChrList", {{"chrId", chr}, {"showFlag", show}, {"markFlag", mark}, {"nameFlag", name}}));
        }
        TblTool::Table table;
        table.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        // The string is built from both ends of the buffer, because the table is binary and a zero
        // byte would cut a C string short.
        writeText("data/text/dat/t_mg08.tbl", std::string(bytes.begin(), bytes.end()));
        TblTool::Table names;
        for (const auto& [id, name] : {std::pair<N, S>{9, "Nine"}, {12, "Twelve"}}) {
            names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", id}, {"name", name}}));
        }
        const TblTool::Bytes nameBytes = TblTool::writeTable(names);
        writeText("data/text/dat/t_name.tbl", std::string(nameBytes.begin(), nameBytes.end()));
        TblTool::Table itemTable;
        itemTable.rows = items;
        const TblTool::Bytes itemBytes = TblTool::writeTable(itemTable);
        writeText("data/text/dat/t_item.tbl", std::string(itemBytes.begin(), itemBytes.end()));
        // The tutorial counts its runs in work 200 and lasts a second.
        writeScript("scripts/minigame/dat/mg08.dat",
                    ".script mg08\n.function \"Mg08_Tutorial_Select00\" @page\npage:\n"
                    "  set_work 200 [ work:200 1 + ]\n  wait 1000\n  return\n");
    }
    // The base class comes first, since everything after it needs the app and the field, and the
    // menu must be installed before menu() is used.
    void SetUp() override {
        FieldOnMaps::SetUp();
        installMg08SelectMenu();
        ASSERT_NE(m_app.getTables().item, nullptr) << "the party's items need their rows";
        m_app.resetFades(255);
        ASSERT_NE(Mg08CardSave::current(), nullptr);
        for (std::uint8_t deck = 0; deck < 4; ++deck) {
            setDeck(deck, {});
            save().setLeader(deck, 99);
        }
        Mg08CardSave::current()[Mg08CardSave::kCurrentDeck] = 0;
        // The first opening's ready-made deck is its own test.
        m_app.setFlag(28112);
        // A fixed counter makes whatever is drawn from it the same in every run; tests that need
        // another one set it themselves.
        setRandomCounter(1234);
    }
    void TearDown() override {
        (void)menu().forceClose();
        // The menu is closed before this call, while the field that holds it still exists.
        FieldOnMaps::TearDown();
    }

    Mg08SelectMenu& menu() { return *m_field->getHeapMembers().mg08SelectMenu; }
    // Each call makes a new wrapper round the same current save, so what one of them writes the
    // next one reads.
    Mg08CardSave save() { return Mg08CardSave(Mg08CardSave::current()); }
    // The count is set and not added to, so 0 takes the card away again.
    void own(std::uint8_t card, std::int32_t copies) { m_app.setPartyItemCount(3400 + card, copies); }
    // The slots are written straight to the save, with no check of copies owned, no sorting and no
    // leader test. Slots past the end of the list get 99, and cards after the twentieth are
    // ignored: {0, 1} fills slots 0 and 1 and blanks 2 to 19.
    void setDeck(std::uint8_t deck, const std::vector<std::uint8_t>& cards) {
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            save().setSlot(deck, slot, slot < cards.size() ? cards[slot] : 99);
        }
    }
    std::vector<std::uint8_t> deck(std::uint8_t d) {
        std::vector<std::uint8_t> cards;
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            cards.push_back(save().getSlot(d, slot));
        }
        return cards;
    }
    std::int32_t filled(std::uint8_t d) {
        std::int32_t n = 0;
        for (std::uint8_t card : deck(d)) {
            n += card != 99 ? 1 : 0;
        }
        return n;
    }
    void open(std::uint32_t mode) {
        // The mode is set before opening, so the menu comes up on the wanted screen.
        menu().mode = mode;
        menu().open();
        ASSERT_TRUE(menu().isOpen());
    }
    // One frame of the field: the menu, then the dialogs' UI step.
    void frame(std::int32_t n = 1) {
        for (std::int32_t k = 0; k < n; ++k) {
            // The menu runs before the dialogs, so what a dialog settles in one frame reaches the
            // menu only in the next.
            m_app.updateScreenFades(kFrame);
            menu().update(kFrame);
            m_field->updateUiScripts(kFrame);
        }
    }
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        frame();
        // The hold goes back to 0, so the action lasts one frame and the next press of it counts
        // as new.
        m_app.setActionHoldFrames(action, 0);
    }
    // Both actions are set before the single frame runs, so the menu meets them in the same
    // update.
    void pressTogether(std::uint32_t a, std::uint32_t b) {
        m_app.setActionHoldFrames(a, 1);
        m_app.setActionHoldFrames(b, 1);
        frame();
        m_app.setActionHoldFrames(a, 0);
        m_app.setActionHoldFrames(b, 0);
    }
    // The question answered once its window is up: 1 the first entry, 0
    // the second, -2 cancelled.
    void answer(std::int32_t entry) {
        // Only the dialogs run here, for 20 frames or 0.8 seconds, which gives the window time to
        // come up while the menu stands still.
        for (int n = 0; n < 20; ++n) {
            m_field->updateUiScripts(kFrame);
        }
        ASSERT_EQ(m_app.getChoiceResult(true), -1) << "a question waits";
        // Unlike press, this leaves the menu out, so the key that answers the question is not also
        // read by the menu as its own input.
        const auto uiPress = [this](std::uint32_t action) {
            m_app.setActionHoldFrames(action, 1);
            m_field->updateUiScripts(kFrame);
            m_app.setActionHoldFrames(action, 0);
        };
        if (entry == 0) {
            // The choice starts on the first entry, so the second one needs a step down before the
            // confirm.
            uiPress(kDown);
        }
        uiPress(entry == -2 ? kCancel : kConfirm);
        // The menu has not run since the answer; these frames let it fetch the result and act on
        // it.
        frame(2);
    }
    // The message of the menu dismissed.
    void dismiss() {
        ASSERT_TRUE(m_app.isSystemMessageOpen(false));
        press(kConfirm);
    }
    bool logged(const std::string& line) { return m_sink.contains(2, line); }
    std::int32_t loggedCount(const std::string& line) {
        std::int32_t n = 0;
        // Only a whole line counts, its line break included, so the text looked for must end in
        // one.
        for (const std::string& l : m_sink.lines()) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    std::string messageText() { return m_app.messageWindow.text; }
};

}  // namespace Mg08DeckTest
