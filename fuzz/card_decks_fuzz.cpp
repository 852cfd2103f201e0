// Fuzz target of the card game's deck menu: the input gives the card-game
// block of the save (288 bytes: decks, current deck, leaders, flags,
// counts), the copies owned of each card id 0-47, the tutorial flags, the
// preset slot and id, the mode the menu opens in and a run of frames with
// pad and game actions held; then every building choice and the sort of
// each deck. No crash or hang; a built deck is sorted, holds no card more
// than three times nor more often than owned.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/tables/item_table.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;

constexpr std::int32_t kCards = 48;
constexpr std::int32_t kFrames = 48;
constexpr std::uint32_t kActions[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15};

void fail(const char* what) { FuzzSupport::fail(std::string("card_decks_fuzz: ") + what); }

std::uint8_t take(FuzzSupport::FieldReader& in) {
    std::uint8_t b = 0;
    in.take(&b, 1);
    return b;
}

// Units 0-24, spells 25-33, leaders 34-47; every element and cost.
TblTool::Table cardTable() {
    TblTool::Table table;
    for (N id = 0; id < kCards; ++id) {
        const N kind = id >= 34 ? 2 : id >= 25 ? 1 : 0;
        table.rows.push_back(TblTool::schemaRow("MG08Card", {{"id", id},
                                                            {"kind", kind},
                                                            {"element", id % 6},
                                                            {"name", std::string("card")},
                                                            {"itemId", N{3400} + id},
                                                            {"cost", id % 10}}));
    }
    TblTool::NamedValues preset{{"presetId", N{1}}, {"leaderId", N{36}}};
    for (int n = 0; n < 20; ++n) {
        preset.push_back({"card" + std::to_string(n), N{(n * 5) % 40}});
    }
    table.rows.push_back(TblTool::schemaRow("MG08PresetDeck", preset));
    return table;
}

TblTool::Table itemTable() {
    TblTool::Table table;
    for (N id = 0; id < kCards; ++id) {
        table.rows.push_back(
            TblTool::schemaRow("item", {{"id", N{3400} + id}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}}));
    }
    return table;
}

void checkDeck(KX3App& app, const Mg08CardSave& save, std::uint8_t deck) {
    std::int32_t copies[256] = {};
    std::uint8_t previous = 0;
    for (std::uint8_t slot = 0; slot < 20; ++slot) {
        const std::uint8_t card = save.getSlot(deck, slot);
        if (card < previous) {
            fail("a built deck is not sorted");
        }
        previous = card;
        if (card != 99 && ++copies[card] > 3) {
            fail("a built deck holds a card more than three times");
        }
        if (card != 99 && copies[card] > app.getPartyItemCount(static_cast<std::uint16_t>(3400 + card))) {
            fail("a built deck holds more copies than owned");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzSupport::LinkedInputFolder folder("card_decks_fuzz", std::vector<const char*>{});
    static ItemTable* items = nullptr;
    static const bool started = [] {
        Zizuz::setTTYCallback(&sink);
        initFileSystem();
        (void)allocateSpriteTemporaryBuffers();
        const std::string cards = (folder.path / "t_mg08.tbl").string();
        const std::string itemRows = (folder.path / "t_item.tbl").string();
        if (!TblTool::writeFileBytes(cards, TblTool::writeTable(cardTable())) ||
            !TblTool::writeFileBytes(itemRows, TblTool::writeTable(itemTable()))) {
            return false;
        }
        loadMemoryFile(cards.c_str(), 0, 1);
        loadMemoryFile(itemRows.c_str(), 0, 1);
        items = new ItemTable();
        app.getTables().item = items;
        installMg08SelectMenu();
        return true;
    }();
    KX3App::SaveAreas* areas = app.getSaveAreas();
    if (!started || areas == nullptr || size > 2048) {
        return 0;
    }
    FuzzSupport::FieldReader in(data, size);
    in.take(areas->cardDecks, Mg08CardSave::kSize);
    for (std::int32_t id = 0; id < kCards; ++id) {
        app.setPartyItemCount(static_cast<std::uint16_t>(3400 + id), take(in) % 6);
    }
    const std::uint8_t flags = take(in);
    for (const auto& [bit, flag] : {std::pair<int, std::uint16_t>{0, 28112}, {1, 28113}, {2, 28115}, {3, 771}}) {
        if ((flags >> bit & 1) != 0) {
            app.setFlag(flag);
        } else {
            app.resetFlag(flag);
        }
    }
    Mg08CardSave save(areas->cardDecks);
    {
        Mg08SelectMenu menu;
        menu.presetSlot = take(in) % 5;
        menu.presetId = take(in) % 3;
        menu.mode = take(in) % 3;
        menu.open();
        menu.open();
        for (std::int32_t frame = 0; frame < kFrames && menu.isOpen(); ++frame) {
            const std::uint8_t held = take(in);
            const std::uint32_t action = kActions[held % (sizeof kActions / sizeof kActions[0])];
            app.setActionHoldFrames(action, (held & 0x80) != 0 ? 1 : 0);
            menu.update(0.04f);
            app.setActionHoldFrames(action, 0);
        }
        if (menu.isOpen() && menu.mode == Mg08SelectMenu::kEdit) {
            for (std::int32_t choice = 0; choice < 7; ++choice) {
                menu.buildDeck(choice);
                checkDeck(app, save, menu.deckIndex);
            }
        }
        (void)menu.forceClose();
        (void)menu.forceClose();
    }
    // The menu's sprites wait for a game frame that would let go of them
    // once no draw can hold them; these inputs run none.
    purgeDeferredReleases(true);
    for (std::uint8_t deck = 0; deck < 3; ++deck) {
        Mg08SelectMenu sorter;
        sorter.sortDeck(deck);
        std::uint8_t previous = 0;
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            if (save.getSlot(deck, slot) < previous) {
                fail("a sorted deck is out of order");
            }
            previous = save.getSlot(deck, slot);
        }
    }
    return 0;
}
