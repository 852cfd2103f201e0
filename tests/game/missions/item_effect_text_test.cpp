// Effect texts composed from the help table's descriptions, compared as
// whole strings on short marker texts; the MAGADD tiers; the bounded
// table-text formatter.
#include "tests/game/missions/inventory_fixture.h"

#include "game/missions/table_text_format.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

using namespace InventoryTest;

// The elements of args become the columns arg0, arg1 and so on in list order, so {1, 2, 0, 0}
// writes arg0 = 1 and arg1 = 2. The default list writes four explicit zeros rather than leaving
// the columns out.
TblTool::Row help(N id, N mode, const std::string& text, std::initializer_list<N> args = {0, 0, 0, 0}) {
    TblTool::NamedValues values = {{"id", id}, {"text", text}, {"mode", mode}};
    int n = 0;
    for (N arg : args) {
        values.push_back({"arg" + std::to_string(n++), arg});
    }
    return row("ItemHelpData", values);
}

TblTool::Row text(N id, const std::string& value) { return row("TextTableData", {{"id", id}, {"text", value}}); }

// Writes the text, help and magic rows, builds the three tables from them and installs raw
// pointers in the application. The fixture keeps ownership through its unique_ptr members, so the
// pointers are valid only between SetUp and TearDown. The tests then compose texts from small
// MagicData records built by record().
class EffectTextFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Each marker is short and distinct, so an expected string shows which rows supplied its
        // pieces. "Q:[STR&DEF10%]", for instance, is built from 276, 260, 259, 278 and 261 around
        // two effect names. Changing a marker changes the expected strings of many cases.
        writeRows("t_text", {text(259, "&"), text(260, "["), text(261, "]"), text(262, "!"), text(263, "<2"),
                             text(264, "<3"), text(265, "(%dT)"), text(276, "Q:"), text(277, "ALL"), text(278, "%"),
                             text(279, "x"), text(288, "/"), text(293, "up"), text(294, "down"), text(298, "lv"),
                             text(326, "Fire"), text(1578, "SP")});
        // The args are codes that say what fills each placeholder. Codes 1, 2 and 3 pick the
        // effect's first, second and third value, so row 10 with values 5 and 3 gives "A5B3". Code
        // 11 takes the second value out as the "(2T)" prefix and leaves 0 in its own place, code
        // 20 prints a reduced fraction of 100 and code 21 a multiple such as "1.5x".
        writeRows("t_itemhelp",
                  {help(10, 0, "A%sB%s", {1, 2, 0, 0}), help(11, 0, "never", {1, 0xFFFF, 0, 0}),
                   help(12, 0, "D%s:%s", {11, 1, 0, 0}), help(13, 0, "E%s|%s", {0, 13, 0, 0}),
                   help(14, 0, "G%s", {20, 0, 0, 0}), help(15, 0, "H%s", {21, 0, 0, 0}),
                   help(16, 0, "%%%s%s%d", {22, 3, 0, 0}), help(20, 1, "STR", {1, 0, 0, 0}),
                   help(21, 1, "DEF", {1, 0, 0, 0}), help(23, 1, "ATS", {1, 0, 0, 0}), help(24, 1, "SPD", {2, 0, 0, 0}),
                   help(22, 0, "own%s", {1, 0, 0, 0}), help(500, 0, "R%s", {1, 0, 0, 0}),
                   help(34, 4, "P"), help(35, 4, "Q"), help(36, 5, "N%s", {1, 0, 0, 0}), help(40, 2, "x"),
                   help(41, 2, "y"), help(42, 3, "z"), help(50, 7, "m", {14, 0, 0, 0}), help(51, 7, "n", {14, 0, 0, 0}),
                   help(52, 7, "o", {1, 0, 0, 0}), help(100, 0, "F"), help(60, 9, "nothing"),
                   help(61, 0, std::string(2000, 'w')), row("CompHelpData", {{"kind", N{4}}, {"text", S("S")}, {"threshold", N{999991}}}),
                   row("CompHelpData", {{"kind", N{4}}, {"text", S("M")}, {"threshold", N{999992}}}),
                   row("CompHelpData", {{"kind", N{4}}, {"text", S("L")}, {"threshold", N{999993}}})});
        std::vector<TblTool::Row> constants;
        for (N serial = 0; serial <= 60; ++serial) {
            // Each ailment's constants: small 10, medium 20, large 30.
            constants.push_back(row("btcalc", {{"serial", serial}, {"value", 10 * (1 + (serial - 40 + 60) % 3)}}));
        }
        writeRows("t_magic", constants);
        // The tables are built after their rows are written. The sorting test at the end follows
        // the same order: new rows, then a new table, then the pointer.
        m_texts = std::make_unique<TextTable>();
        m_help = std::make_unique<ItemHelpTable>();
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().text = m_texts.get();
        m_app.getTables().itemHelp = m_help.get();
        m_app.getTables().magic = m_magic.get();
    }
    void TearDown() override {
        // The unique_ptr members die with the derived fixture, before the members of its base
        // classes, so the application must let go of the tables here first.
        m_app.getTables().text = nullptr;
        m_app.getTables().itemHelp = nullptr;
        m_app.getTables().magic = nullptr;
        InventoryFixture::TearDown();
    }
    struct Effect {
        std::uint16_t id;
        std::int32_t v1, v2, v3;
    };
    // Fills the slots from index 0 in list order and leaves the others as MagicData constructs
    // them. Nothing checks the list's length, so it must fit the effects array. Category 200 makes
    // the cases below a quartz; the default 150 does not.
    static MagicData record(std::initializer_list<Effect> effects, std::uint8_t category = 150,
                            std::uint8_t element = 0) {
        MagicData r;
        r.category = category;
        r.element = element;
        std::uint32_t n = 0;
        for (const Effect& e : effects) {
            r.effects[n].type = e.id;
            r.effects[n].values[0] = e.v1;
            r.effects[n].values[1] = e.v2;
            r.effects[n].values[2] = e.v3;
            ++n;
        }
        return r;
    }
    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<ItemHelpTable> m_help;
    std::unique_ptr<MagicTable> m_magic;
};

TEST_F(EffectTextFixture, LinesOfEveryKind) {
    struct Case {
        const char* what;
        MagicData record;
        std::int32_t filter;
        const char* text;
    };
    // In the merged case SPD also has the value 10, but its row carries argument code 2 where STR,
    // DEF and ATS carry 1, so it stays apart while DEF and ATS join STR from the slots behind it.
    // In the tier pair, 5 becomes S and 25 becomes L, and effect 35 is printed before 34 although
    // its slot comes second. In the decrease case 999992 shows up twice, as the constant 20 and as
    // the letter M, and the second value 3 gives "(3T)".
    const Case cases[] = {
        {"formatted, unnamed positions are 0", record({{10, 5, 3, 0}}), 0, "A5B3"},
        {"0xFFFF anywhere drops the line", record({{11, 5, 0, 0}, {10, 1, 2, 0}}), 0, "A1B2"},
        {"the duration prefix", record({{12, 7, 2, 0}}), 0, "(2T)D0:7"},
        {"an element name; position 1 keeps its number", record({{13, 1, 0, 0}}, 150, 3), 0, "EFire|1"},
        {"a reduced fraction", record({{14, 25, 0, 0}}), 0, "G1/4"},
        {"a decimal and a whole number", record({{15, 150, 0, 0}, {15, 300, 0, 0}}), 0, "H1.5x H3x"},
        {"MAX and %%", record({{16, 8, 0, 4}}), 0, "%MAX40"},
        {"effect 22 of 1000 is row 500's", record({{22, 1000, 0, 0}, {22, 999, 0, 0}}), 0, "R1000 own999"},
        {"merged stats of one value", record({{20, 10, 0, 0}, {24, 10, 0, 0}, {21, 10, 0, 0}, {23, 10, 0, 0}}), 0,
         "STR&DEF&ATS10% SPD10%"},
        {"a quartz's merged stats", record({{20, 10, 0, 0}, {21, 10, 0, 0}}, 200), 0, "Q:[STR&DEF10%]"},
        {"a quartz whose first slot is 206", record({{206, 1, 0, 0}, {20, 10, 0, 0}}, 200), 0, "SP10%"},
        {"listed effects", record({{40, 0, 0, 0}, {42, 0, 0, 0}, {41, 0, 0, 0}}), 0, "[x&y]<2 [z]<3"},
        {"a reordered tier pair", record({{34, 5, 0, 0}, {35, 25, 0, 0}}), 0, "QupL&PupS"},
        {"a quartz's decrease with its chance", record({{36, 999992, 3, 0}}, 200), 0, "Q:[(3T)N20downM(100%)]"},
        {"listed with one value", record({{50, 100, 0, 0}, {51, 100, 0, 0}}), 0, "m&nALL!"},
        {"the row that ends the scan chooses the value's form",
         record({{50, 100, 0, 0}, {51, 100, 0, 0}, {52, 30, 0, 0}}), 0, "m&n100! o30!"},
        {"the filters", record({{100, 0, 0, 0}, {10, 1, 2, 0}}), 1, "F"},
        {"the filters", record({{100, 0, 0, 0}, {10, 1, 2, 0}}), 2, "A1B2"},
        {"quartz lines are separated by 288", record({{10, 1, 2, 0}, {10, 3, 4, 0}}, 200), 0, "A1B2/A3B4"},
    };
    for (const Case& c : cases) {
        // Starting from "old" proves that the composed text replaces what the buffer held instead
        // of being appended to it.
        ComposedText out("old");
        EXPECT_TRUE(items().buildEffectText(&c.record, out, false, c.filter)) << c.what;
        EXPECT_STREQ(out.c_str(), c.text) << c.what;
    }
}

TEST_F(EffectTextFixture, NothingToSayLeavesTheTextEmpty) {
    // Five ways to end with nothing: no effects, a mode that prints nothing (row 60), a line
    // dropped by 0xFFFF (row 11), an id without a row (777), and row 100, which filter 2 leaves
    // out. The buffer must be emptied even though the call returns false.
    for (const MagicData& r : {record({}), record({{60, 1, 0, 0}}), record({{11, 1, 0, 0}}), record({{777, 1, 0, 0}}),
                               record({{100, 1, 0, 0}})}) {
        ComposedText out("old");
        EXPECT_FALSE(items().buildEffectText(&r, out, false, 2));
        EXPECT_STREQ(out.c_str(), "");
    }
    EXPECT_TRUE(m_log.contains(1, "[777]")) << "a missing description is reported";
    ComposedText out;
    EXPECT_FALSE(items().buildEffectText(nullptr, out, false, 0));
}

TEST_F(EffectTextFixture, TheComposedTextStopsAt1023Characters) {
    // Row 61 holds 2000 characters, so the text has to be cut; the call still counts as a success.
    const MagicData r = record({{61, 0, 0, 0}});
    ComposedText out;
    EXPECT_TRUE(items().buildEffectText(&r, out, false, 0));
    EXPECT_EQ(out.size(), 1023u);
    EXPECT_EQ(std::string(out.c_str()), std::string(1023, 'w'));
}

TEST_F(EffectTextFixture, MagAddTiersAndTheirConstants) {
    // The three calls sit on the tier limits: values up to 10 are small, 11 starts medium and 21
    // starts large. The result is the threshold code of the tier, the same number the CompHelpData
    // rows carry. Effect 33 lies outside the range, so its value comes back as it was.
    EXPECT_EQ(items().getMagAddTier(34, 10), 999991);
    EXPECT_EQ(items().getMagAddTier(65, 11), 999992);
    EXPECT_EQ(items().getMagAddTier(39, 21), 999993);
    EXPECT_EQ(items().getMagAddTier(33, 21), 21) << "not a MAGADD effect";
    // The sign survives the lookup: -999993 is resolved by its magnitude to the large constant 30
    // and returned as -30. For effects 40 and 90 the code comes back unresolved, and the message
    // for 90 names the caller's text, the effect and the parameter.
    EXPECT_EQ(items().resolveMagAdd("x", 35, -999993), -30);
    EXPECT_EQ(items().resolveMagAdd("x", 40, 999991), 999991);
    EXPECT_EQ(items().resolveMagAdd("Bolt", 90, 999992), 999992);
    EXPECT_EQ(countLogged(6, "MAGADD のパラメータに異常な値が入っています。CO_Sなどが間違ってい指定されている可能性。"
                             "(Bolt)(MAGADD_ID:90)(param:999992) \n"),
              1u);
}

TEST_F(EffectTextFixture, TriggerEffectTextsLeadWithABlankInModeOne) {
    ItemData weapon;
    weapon.action = record({{10, 5, 3, 0}});
    PieceText out("old");
    EXPECT_TRUE(items().buildTriggerEffectText(out, &weapon, 1));
    EXPECT_STREQ(out.c_str(), " A5B3");
    // The same buffer is used again, so the missing blank also shows that the second call replaced
    // the first call's text.
    EXPECT_TRUE(items().buildTriggerEffectText(out, &weapon, 0));
    EXPECT_STREQ(out.c_str(), "A5B3");
    weapon.action.effects[0].values[0] = 0;
    for (std::uint32_t n = 0; n < 40; ++n) {
        // n % 5 visits slots 0 to 4 again and again, so every one of the five ends up with type 61
        // and the joined text far exceeds the buffer.
        weapon.action.effects[n % 5].type = 61;  // 2000 characters each
    }
    EXPECT_TRUE(items().buildTriggerEffectText(out, &weapon, 0));
    EXPECT_EQ(out.size(), 511u) << "the whole text is cut at 511";
}

TEST(TableTextFormat, OnlyTypedArgumentsAreSubstituted) {
    ComposedText out;
    // Only %s and %d take an argument here: "it" and 7. The forms %x, %n and %+d are copied as
    // they stand and use none up. The last %s and %5d find no argument left and print nothing,
    // which leaves the two blanks at the end of the expected text.
    out.appendf("%s has %d%% and %x %n %+d %s %5d", "it", std::int64_t{7});
    EXPECT_STREQ(out.c_str(), "it has 7% and %x %n %+d  ") << "missing arguments give nothing";
    // Widths, flags and precisions of two digits at most; reals and
    // integers take each other's conversion.
    struct Case {
        const char* format;
        TableTextArg arg;
        const char* expected;
    };
    // 12.25 is exact in binary, so one decimal is a true tie and rounds to the even digit, 12.2. A
    // precision on %d and a width of three digits are not accepted and are copied unchanged. A
    // null expectation marks the cases checked by length alone. In the last case the digits are
    // those of 1e30, not 1e300: 31 digits, the point and 31 zeros make the 63 characters kept.
    const Case cases[] = {
        {"[%5d]", TableTextArg::of(42), "[   42]"},
        {"[%-4d]", TableTextArg::of(-3), "[-3  ]"},
        {"[%05d]", TableTextArg::of(-42), "[-0042]"},
        {"[%3s]", TableTextArg::of("ab"), "[ ab]"},
        {"[%1.0f]", TableTextArg::of(99.6), "[100]"},
        {"[%.1f%%]", TableTextArg::of(12.25f), "[12.2%]"},
        {"[%6.2f]", TableTextArg::of(std::int64_t{3}), "[  3.00]"},
        {"[%f]", TableTextArg::of(0.5), "[0.500000]"},
        {"[%d]", TableTextArg::of(7.9), "[7]"},
        {"[%.2d]", TableTextArg::of(1), "[%.2d]"},
        {"[%123d]", TableTextArg::of(1), "[%123d]"},
        {"[%99d]", TableTextArg::of(1), nullptr},
        {"[%-99s]", TableTextArg::of("x"), nullptr},
        {"[%.99f]", TableTextArg::of(1e300), "[1000000000000000019884624838656.0000000000000000000000000000000]"},  // cut to 63
    };
    for (const Case& c : cases) {
        ParamText text;
        text.appendFormat(c.format, &c.arg, 1);
        if (c.expected != nullptr) {
            EXPECT_STREQ(text.c_str(), c.expected) << c.format;
        } else {
            // A width of 99 plus the two brackets gives 101, so the 63-character cut does not
            // apply to padding.
            EXPECT_EQ(text.size(), 101u) << c.format << ": padded, not cut";
        }
    }
    PieceText cut;
    cut.append(std::string(600, 'a').c_str());
    EXPECT_EQ(cut.size(), 511u);
    ParamText utf8;
    // The next character needs three bytes. It goes in whole or not at all, so the size stays at
    // 254 instead of ending in part of a character.
    utf8.append(std::string(254, 'a').c_str());
    utf8.append("\xe3\x81\x82");  // a three-byte character that does not fit
    EXPECT_EQ(utf8.size(), 254u) << "not cut inside a character";
}

}  // namespace

namespace {

// The effect slots in the order of their help rows' priorities; equal
// priorities keep their slot order; a slot without a row keeps the
// priority it carried.
TEST_F(EffectTextFixture, EffectSlotsSortByTheirHelpPriority) {
    auto prioritised = [](N id, N priority) {
        return row("ItemHelpData", {{"id", id}, {"sub", priority}, {"text", S("t")}, {"mode", N{0}}});
    };
    writeRows("t_itemhelp", {prioritised(70, 30), prioritised(71, 10), prioritised(72, 20), prioritised(73, 10)});
    // Assigning the new table destroys the old one, and the application points at freed memory
    // until the next line installs the replacement. Nothing may compose or sort in between.
    m_help = std::make_unique<ItemHelpTable>();
    m_app.getTables().itemHelp = m_help.get();
    // The first values 1 to 5 mark the starting slots. The priorities in slot order are 30, 10,
    // 20, 10 and 15, the last one from limitA. Sorted, they run 10, 10, 15, 20, 30, which gives
    // the marks 2, 4, 5, 3, 1; the two tens keep their order.
    MagicData r = record({{70, 1, 0, 0}, {73, 2, 0, 0}, {72, 3, 0, 0}, {71, 4, 0, 0}, {99, 5, 0, 0}});
    r.effects[4].limitA = 15;  // no row: its own priority
    EXPECT_TRUE(items().sortEffectsByPriority(r));
    const std::int32_t order[5] = {2, 4, 5, 3, 1};
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(r.effects[n].values[0], order[n]) << n;
    }
    EXPECT_EQ(countLogged(2, ": 技効果テーブルを効果優先度順にソートしました。\n"), 1u);
    // In order already: nothing moves, nothing is logged.
    EXPECT_FALSE(items().sortEffectsByPriority(r));
    EXPECT_EQ(countLogged(2, ": 技効果テーブルを効果優先度順にソートしました。\n"), 1u);
}

}  // namespace
