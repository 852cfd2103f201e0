// Writes the seed corpus of the item-text fuzz target with tools/tbl: the
// help and effect texts of the inventory tests' tables (merged stats, a
// negative percentage, quartz with one art and an art list, a category-32
// magic, item sets, formatted, listed and tiered effects), the brave-order
// banner's texts with an order of two effects, and one row of every kind
// the target's tables hold.
//   zizuz_fuzz_item_text_seeds DIR
#include <cstdio>
#include <string>

#include "fuzz/item_text_input.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TblTool::schemaRow;

// The id is what other code looks a text up by; the value may be a printf format, such as "(%dT)"
// for 265.
TblTool::Row text(N id, const S& value) { return schemaRow("TextTableData", {{"id", id}, {"text", value}}); }

// Both arguments are always written, as 0 when the caller leaves them out: help(10, 0, "A%sB%s",
// 1, 2) stores 1 and 2, while help(34, 4, "P") stores 0 and 0.
TblTool::Row help(N id, N mode, const S& value, N a0 = 0, N a1 = 0) {
    return schemaRow("ItemHelpData", {{"id", id}, {"text", value}, {"mode", mode}, {"arg0", a0}, {"arg1", a1}});
}

// Takes the list by value, so the four common fields are added to a copy. Callers pass only what
// sets their item apart and leave out id, category, stackMax and name; item 700 is named "item
// 700". The kind must be one of the item kinds, here "item" or "item_q".
TblTool::Row item(N id, N category, TblTool::NamedValues more, const char* kind = "item") {
    more.push_back({"id", id});
    more.push_back({"category", category});
    more.push_back({"stackMax", N{9}});
    more.push_back({"name", S("item ") + std::to_string(id)});
    return schemaRow(kind, more);
}

// Joins the rows in order, with no count or file header; the target finds the next row from each
// row's length. A payload of 300 bytes (0x012C) is preceded by its table byte, its kind byte, 0x2C
// and 0x01, making 304 bytes. appendRow leaves out a row of an unlisted kind or with more than
// 65535 bytes, and the result here does not tell of it.
bool write(const std::string& path, const std::vector<TblTool::Row>& rows) {
    TblTool::Bytes input;
    for (const TblTool::Row& row : rows) {
        ItemTextFuzz::appendRow(input, row);
    }
    return TblTool::writeFileBytes(path, input);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Shared by the help and effect seeds. Each input is read on its own, so each needs its own
    // copy of these rows.
    const std::vector<TblTool::Row> texts = {text(256, "HEAD"), text(257, "DESC"), text(259, "&"),  text(260, "["),
                                             text(261, "]"),    text(265, "(%dT)"), text(278, "%"), text(280, "T280"),
                                             text(282, "T282"), text(285, "R1"),    text(288, "/"), text(306, "T306")};
    std::vector<TblTool::Row> helpTexts = texts;
    // Ids tie these rows together: quartz 710 and 711 both name art 30, which is the first magic
    // row, and the set row names item 700. Art 31 has no row in this seed. The target asks for the
    // help of the item and magic ids it finds, so a new row of those kinds is exercised without a
    // change there.
    for (const TblTool::Row& row :
         {item(700, 150, {{"stat0", N{10}}, {"stat2", N{10}}, {"stat1", N{10}}, {"stat8", N{10}}, {"help", S("desc")}}),
          item(701, 190, {{"stat4", N{-5}}, {"ownerId", N{0xF100}}, {"help", S("armour")}}),
          item(710, 200,
               {{"element", N{1}}, {"range", N{4}}, {"art0", N{30}}, {"art1", N{0xFFFF}}, {"art2", N{0xFFFF}},
                {"art3", N{0xFFFF}}, {"art4", N{0xFFFF}}, {"art5", N{0xFFFF}}},
               "item_q"),
          item(711, 200, {{"element", N{1}}, {"param", N{1}}, {"art0", N{30}}, {"art1", N{31}}}, "item_q"),
          item(720, 215, {{"effect0Type", N{10}}, {"effect0Value0", N{5}}, {"help", S("trigger %s")}}),
          schemaRow("item_set", {{"setId", N{10010}}, {"itemId", N{700}}, {"count", N{1}}, {"help", S("abcd")}}),
          schemaRow("magic", {{"id", N{30}}, {"category", N{20}}, {"name", S("art30")}, {"help", S("arthelp")},
                              {"effect0Type", N{10}}, {"effect0Value0", N{5}}, {"effect0Value1", N{3}}}),
          schemaRow("magic", {{"id", N{800}}, {"category", N{32}}, {"magicKind", N{2}}, {"effect0Type", N{300}},
                              {"help", S("mhelp")}})}) {
        helpTexts.push_back(row);
    }
    std::vector<TblTool::Row> effectTexts = texts;
    // The effect types of magics 40 and 41 match help ids in this list: 10, 20, 21, 34 and 61 for
    // the first, 36 and 16 for the second. Keep both sides in step when renumbering. Value 999992
    // lies one above the CompHelpData threshold of 999991, and help 61 has a text of 2000
    // characters.
    for (const TblTool::Row& row :
         {help(10, 0, "A%sB%s", 1, 2), help(12, 0, "D%s:%s", 11, 1), help(14, 0, "G%s", 20), help(16, 0, "%%%s%s%d", 22, 3),
          help(20, 1, "STR", 1), help(21, 1, "DEF", 1), help(34, 4, "P"), help(35, 4, "Q"), help(36, 5, "N%s", 1),
          help(40, 2, "x"), help(42, 3, "z"), help(50, 7, "m", 14), help(61, 0, std::string(2000, 'w')),
          schemaRow("CompHelpData", {{"kind", N{4}}, {"text", S("S")}, {"threshold", N{999991}}}),
          schemaRow("btcalc", {{"serial", N{40}}, {"value", N{10}}}),
          schemaRow("magic", {{"id", N{40}}, {"category", N{150}}, {"effect0Type", N{10}}, {"effect0Value0", N{5}},
                              {"effect0Value1", N{3}}, {"effect1Type", N{20}}, {"effect1Value0", N{10}},
                              {"effect2Type", N{21}}, {"effect2Value0", N{10}}, {"effect3Type", N{34}},
                              {"effect3Value0", N{5}}, {"effect4Type", N{61}}}),
          schemaRow("magic", {{"id", N{41}}, {"category", N{200}}, {"effect0Type", N{36}}, {"effect0Value0", N{999992}},
                              {"effect0Value1", N{3}}, {"effect1Type", N{16}}, {"effect1Value0", N{8}}})}) {
        effectTexts.push_back(row);
    }
    // The banner's texts as the demo words them, and two orders (kind 6).
    std::vector<TblTool::Row> orderTexts;
    // The position gives the id: entry 0 is text 1042, entry 4 ("now") is 1046 and entry 14 is
    // 1056. The loop's upper bound must follow the number of entries, or it would read past the
    // array.
    const char* wording[] = {"+%d%%", "x%.2f", "x%.2f", "x%.2f", "now", "+%d%%", "%d%%", "%d%%",
                             "%d%%",  "%d%%",  "%s",    "free",  "x%1.0f", "%5d", "%-8.3f%%"};
    for (N id = 1042; id <= 1056; ++id) {
        orderTexts.push_back(text(id, wording[id - 1042]));
    }
    // Order 600 fills both effects that the target formats, 314 and 312. The target also formats
    // the first effect's values under each kind from 300 to 329, so they meet other wordings than
    // their own.
    orderTexts.push_back(schemaRow("magic", {{"id", N{600}}, {"category", N{32}}, {"magicKind", N{6}},
                                             {"timeB", N{3}}, {"effect0Type", N{314}}, {"effect0Value0", N{25}},
                                             {"effect1Type", N{312}}, {"effect1Value0", N{40}},
                                             {"effect1Value1", N{10}}}));
    // Order 601 sets only its first effect and gives it a negative value.
    orderTexts.push_back(schemaRow("magic", {{"id", N{601}}, {"category", N{32}}, {"magicKind", N{6}},
                                             {"magicFlagA", N{1}}, {"effect0Type", N{326}},
                                             {"effect0Value0", N{-7}}}));
    std::vector<TblTool::Row> everyKind;
    // Walks the target's own table list, so a kind added there gets a row here, provided schemaRow
    // knows it. The rows name no field values.
    for (const ItemTextFuzz::TableKinds& table : ItemTextFuzz::tables()) {
        for (const std::string& kind : table.kinds) {
            everyKind.push_back(schemaRow(kind, {}));
        }
    }
    // The first failed write skips the files after it and makes the exit code 1.
    const bool written = write(dir + "/help_texts.bin", helpTexts) && write(dir + "/effect_texts.bin", effectTexts) &&
                         write(dir + "/brave_order_texts.bin", orderTexts) &&
                         write(dir + "/every_kind.bin", everyKind);
    return written ? 0 : 1;
}
