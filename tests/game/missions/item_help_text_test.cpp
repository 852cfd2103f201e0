// Item and magic help texts compared as whole strings on marker texts: the
// merged status piece, percentage stats, quartz with one art or an art
// list, rarity words, a category-32 magic's type word and the item sets.
#include "tests/game/missions/inventory_fixture.h"

#include "game/tables/help_attach_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

using namespace InventoryTest;

TblTool::Row helpText(N id, const std::string& value) { return row("TextTableData", {{"id", id}, {"text", value}}); }

// Loads marker texts, items, sets, magics and help rows, then reads whole help strings back
// through two small helpers. The fixture owns the four tables and installs raw pointers to them;
// its item table takes the place of the application's for the length of a test.
class HelpTextFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Numbered markers such as T258 and T280 show in the result which text row was chosen.
        // PHYS[%s] and MAG[%s] have an opening part that can be searched for without knowing what
        // is put between the brackets.
        writeRows("t_text", {helpText(256, "HEAD"), helpText(257, "DESC"), helpText(258, "T258"), helpText(259, "&"),
                             helpText(266, "W266"), helpText(278, "%"), helpText(280, "T280"), helpText(281, "T281"),
                             helpText(282, "T282"), helpText(285, "R1"), helpText(288, "/"), helpText(289, "T289"),
                             helpText(290, "T290"), helpText(301, "PHYS[%s]"), helpText(303, "MAG[%s]"),
                             helpText(306, "T306")});
        // 0xFFFF in an art column means no art, and all six are written so that none defaults to
        // art 0. Quartz 710 and 711 share their one art and differ in range and param: range 1
        // adds the word R1, and param 1 switches to the art list.
        writeRows("t_item",
                  {item(700, 150, 9, {{"stat0", N{10}}, {"stat2", N{10}}, {"stat1", N{10}}, {"stat8", N{10}},
                                      {"help", S("desc")}}),
                   item(701, 190, 9, {{"stat4", N{-5}}, {"ownerId", N{0xF100}}, {"help", S("armour")}}),
                   item(702, 130, 9, {{"help", S("plain")}}),
                   item(710, 200, 9, {{"element", N{1}}, {"range", N{4}}, {"art0", N{30}}, {"art1", N{0xFFFF}},
                                      {"art2", N{0xFFFF}}, {"art3", N{0xFFFF}}, {"art4", N{0xFFFF}}, {"art5", N{0xFFFF}}},
                        "item_q"),
                   item(711, 200, 9, {{"element", N{1}}, {"range", N{1}}, {"param", N{1}}, {"art0", N{30}},
                                      {"art1", N{0xFFFF}}, {"art2", N{0xFFFF}}, {"art3", N{0xFFFF}},
                                      {"art4", N{0xFFFF}}, {"art5", N{0xFFFF}}},
                        "item_q")});
        // The two sets differ in the length of their text alone. Four bytes still count as no real
        // text and the first member's help is used; with five bytes the set's own text is shown.
        writeRows("t_itemset", {row("item_set", {{"setId", N{10010}}, {"itemId", N{700}}, {"count", N{1}},
                                                 {"help", S("abcd")}}),
                                row("item_set", {{"setId", N{10011}}, {"itemId", N{700}}, {"count", N{1}},
                                                 {"help", S("abcde")}})});
        writeRows("t_magic", {row("magic", {{"id", N{30}}, {"category", N{20}}, {"name", S("art30")},
                                            {"help", S("arthelp")}}),
                              row("magic", {{"id", N{800}}, {"category", N{32}}, {"magicKind", N{2}},
                                            {"effect0Type", N{300}}, {"help", S("mhelp")}}),
                              // Crafts whose first listed effect decides the area line: physical,
                              // magic (after an unlisted kind), recovery.
                              row("magic", {{"id", N{810}}, {"category", N{30}}, {"magicKind", N{1}},
                                            {"effect0Type", N{1}}, {"effect0Value0", N{150}}, {"help", S("c")}}),
                              row("magic", {{"id", N{811}}, {"category", N{30}}, {"magicKind", N{1}},
                                            {"effect0Type", N{500}}, {"effect1Type", N{3}}, {"help", S("c")}}),
                              row("magic", {{"id", N{812}}, {"category", N{30}}, {"magicKind", N{1}},
                                            {"effect0Type", N{100}}, {"help", S("c")}})});
        // The order column runs against the ids: effect 3 has order 1 and effect 1 has order 5. A
        // sort by id would therefore give a different result from a sort by this column.
        writeRows("t_itemhelp", {row("ItemHelpData", {{"id", N{3}}, {"sub", N{1}}, {"text", S("m")}}),
                                 row("ItemHelpData", {{"id", N{1}}, {"sub", N{5}}, {"text", S("p")}})});
        m_texts = std::make_unique<TextTable>();
        m_help = std::make_unique<ItemHelpTable>();
        m_magic = std::make_unique<MagicTable>();
        m_helpItems = std::make_unique<ItemTable>();
        m_app.getTables().text = m_texts.get();
        m_app.getTables().itemHelp = m_help.get();
        m_app.getTables().magic = m_magic.get();
        m_app.getTables().item = m_helpItems.get();
    }
    void TearDown() override {
        // Cleared before the owning members are destroyed, so that the application never keeps a
        // pointer to a table that is gone.
        m_app.getTables().text = nullptr;
        m_app.getTables().itemHelp = nullptr;
        m_app.getTables().magic = nullptr;
        m_app.getTables().item = nullptr;
        InventoryFixture::TearDown();
    }
    // The mark is asked of the manager, not written out, so the item help expectations do not
    // depend on its exact form.
    std::string mark(std::uint8_t element) {
        char out[256] = {};
        items().getElementMark(element, out, sizeof out);
        return out;
    }
    // The buffer starts as "old", so a lookup that fails without touching the output returns
    // "old", while a successful one shows no trace of it.
    std::string itemHelp(std::uint16_t id) {
        ComposedText out("old");
        items().getItemHelpStr(id, 0, &out);
        return out.c_str();
    }
    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<ItemHelpTable> m_help;
    std::unique_ptr<MagicTable> m_magic;
    std::unique_ptr<ItemTable> m_helpItems;
};

TEST_F(HelpTextFixture, ItemHelpTexts) {
    // Four stats have the value 10. Three share a single "+10" behind their joined names, and HP
    // prints its own.
    EXPECT_EQ(itemHelp(700), "#36s#0CHEAD #11CSTR&ATS&DEF+10 HP+10#36s#0C DESC\n  desc")
        << "STR, ATS and DEF of one value merge; HP never does";
    EXPECT_EQ(itemHelp(701), "#36s#0CHEAD #11CT280-5% T282#36s#0C DESC\n  armour")
        << "a negative percentage from its magnitude, then the group's user line";
    EXPECT_EQ(itemHelp(702), "plain");
    EXPECT_EQ(itemHelp(710), "#36s#0CHEAD " + mark(1) + " arthelp#36s#0C DESC\n  arthelp")
        << "rarity 4: no word, the blank still; one art shown embedded with its description";
    // The rarity word follows the mark directly. The art appears by its name from the magic row,
    // and the description at the end is empty because item 711 has no help text.
    EXPECT_EQ(itemHelp(711), "#36s#0CHEAD " + mark(1) + "R1 T290T258#11Cart30#36s#0C#36s#0C DESC\n  ")
        << "display value 1: the art list";
    EXPECT_EQ(itemHelp(10010), itemHelp(700)) << "a 4-byte set text stands for its first member";
    EXPECT_EQ(itemHelp(10011), "abcde");
    EXPECT_EQ(itemHelp(kNoRow), "old") << "not found: untouched";
    EXPECT_EQ(countLogged(1, "getItemHelpStr : item data(777) none \n"), 1u);
}

TEST_F(HelpTextFixture, MagicHelpTexts) {
    ComposedText out("old");
    // The calls share one buffer, and two kinds of failure differ: an unknown id empties the text,
    // while a null record leaves it as it was. Both write one message.
    items().getMagicHelpStr(800, &out, false, 0xFFFF);
    EXPECT_STREQ(out.c_str(), "#36s#0CHEAD T306#36s#0CW266#11C#36s#0C DESC\n  mhelp")
        << "the type word once, then #11C";
    items().getMagicHelpStr(30, &out, false, 0xFFFF);
    EXPECT_STREQ(out.c_str(), "arthelp") << "use kind 0: the description";
    items().getMagicHelpStr(31, &out, false, 0xFFFF);
    EXPECT_STREQ(out.c_str(), "");
    EXPECT_EQ(countLogged(1, "getMagicHelpStr : magic:31 is none \n"), 1u);
    ComposedText kept("kept");
    items().getMagicHelpStr(nullptr, 1, &kept, false);
    EXPECT_STREQ(kept.c_str(), "kept");
    EXPECT_EQ(countLogged(1, "getMagicHelpStr : data none \n"), 1u);
}

// The area line follows the effect class of the record (before the battle
// rules came every record counted as class 3 and had none).
TEST_F(HelpTextFixture, TheAreaLineFollowsTheEffectClass) {
    // Starts each lookup from a fresh buffer, so a marker found in the text can only come from the
    // magic asked for.
    const auto help = [&](std::uint16_t id) {
        ComposedText out;
        items().getMagicHelpStr(id, &out, false, 0xFFFF);
        return std::string(out.c_str());
    };
    // Kind 1 gives the physical line. Magic 811 begins with kind 500, which decides nothing, so
    // the kind 3 behind it gives the magic line. Kind 100 decides for neither.
    EXPECT_NE(help(810).find("PHYS["), std::string::npos);
    EXPECT_NE(help(811).find("MAG["), std::string::npos) << "an unlisted kind is passed over";
    EXPECT_EQ(help(812).find("PHYS["), std::string::npos);
    EXPECT_EQ(help(812).find("MAG["), std::string::npos) << "recovery has no area line";
}

TEST_F(HelpTextFixture, AnActionsEffectsInTheHelpTablesOrder) {
    MagicData record;
    // The orders in slot sequence are 5, 999, 1 and 5, so the kinds come out as 3, 1, 1, 77, with
    // the unused slot still last. The 42 marks the second effect of kind 1: found at index 2
    // afterwards, it shows that values travel with their effect and that equal orders keep their
    // slot sequence.
    record.effects[0].type = 1;   // order 5
    record.effects[1].type = 77;  // no row: 999
    record.effects[2].type = 3;   // order 1
    record.effects[3].type = 1;   // order 5, after the first by its slot
    record.effects[3].values[0] = 42;
    items().orderActionEffects(record);
    const std::uint16_t kinds[5] = {record.effects[0].type, record.effects[1].type, record.effects[2].type,
                                    record.effects[3].type, record.effects[4].type};
    EXPECT_EQ(std::vector<std::uint16_t>(kinds, kinds + 5), (std::vector<std::uint16_t>{3, 1, 1, 77, 0}));
    // Sorting also writes into the record: limitA receives the order number from the help row and
    // limitB the index of the slot the effect came from.
    EXPECT_EQ(record.effects[0].limitA, 1);
    EXPECT_EQ(record.effects[0].limitB, 2) << "the slot it came from";
    EXPECT_EQ(record.effects[2].values[0], 42);
    EXPECT_EQ(record.effects[4].limitB, 4);
}

}  // namespace
