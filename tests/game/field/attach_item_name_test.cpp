// The asset a character's attachment slot names: the worn item's row, a
// shared costume for an empty costume slot, the scenario-conditioned then
// the plain default row, and the name-table row for costumes and faces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/game_data_tables.h"
#include "game/field/attach_item_name.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// An equipment slot holding 9999 counts as empty. The same number is the itemId of the CHR_PLAIN
// row, the one expected when character 1 wears nothing in slot 5.
constexpr std::uint16_t kNone = 9999;

// SetUp writes the attachment, name and item rows, hangs the three tables on m_app and empties
// each equipment slot. The test then changes only the slots and flag 900, so the rows stay the
// same from case to case.
class AttachItemName : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // The asset name a lookup should return goes into textB; textA and textC hold fixed
        // filler. condFlag is the flag a row depends on, 0 for none.
        const auto attach = [](N chrId, N slot, N item, N condFlag, N flags, const char* asset) {
            return row("AttachTableData", {{"chrId", chrId},
                                           {"slotKind", slot},
                                           {"itemId", item},
                                           {"condFlag", condFlag},
                                           {"flags", flags},
                                           {"textA", S("null")},
                                           {"textB", S(asset)},
                                           {"textC", S("NODE_CENTER")}});
        };
        // The AttachSameChangeData row ties character 4's slot 5 to character 3: while 3 wears
        // 402, an empty slot of 4 counts as item 400. That leads to the row (4, 5, 400) and so to
        // CHR_COAT4, not to the CHR_COAT of character 1.
        writeRows("t_attach", {attach(1, 5, 400, 0, 0, "CHR_COAT"), attach(1, 5, 9999, 0, 1, "CHR_PLAIN"),
                               attach(1, 5, 401, 900, 2, "CHR_FESTIVE"), attach(4, 5, 400, 0, 0, "CHR_COAT4"),
                               attach(2, 9, 500, 0, 0, "FACE_SMILE"),
                               row("AttachSameChangeData", {{"srcChrId", N{3}},
                                                            {"slotKind", N{5}},
                                                            {"srcItemId", N{402}},
                                                            {"chrId", N{4}},
                                                            {"itemId", N{400}}})});
        writeRows("t_name", {row("NameTableData", {{"id", N{5}}, {"model", S("CHR_FIVE")}, {"fifthName", S("FACE_FIVE")}})});
        std::vector<TblTool::Row> items;
        // The variants differ so that a result shows which item it came from: 3 means item 400 and
        // 7 means item 401. 255 stands for no variant, so item 500 must leave the caller's value
        // alone.
        for (const auto& [id, variant] : {std::pair<N, N>{400, 3}, {401, 7}, {402, 0}, {500, 255}}) {
            items.push_back(row("item", {{"id", id}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}, {"variant", variant}}));
        }
        writeRows("t_item", items);
        m_app.getTables().attachEquip = new AttachEquipTable();
        m_app.getTables().name = new NameTable();
        m_items = std::make_unique<ItemTable>();
        // The application gets a borrowed pointer here; m_items stays the owner of the item table.
        m_app.getTables().item = m_items.get();
        ASSERT_NE(m_app.getItemManager(), nullptr);
        // Zero would be read as an item number, so each slot needs the explicit empty mark before
        // a case runs.
        for (auto& slots : m_app.getItemManager()->area().equipment) {
            for (std::uint16_t& slot : slots) {
                slot = kNone;
            }
        }
    }
    void TearDown() override {
        // The borrowed item pointer is cleared before destroy(), which must not reach a table that
        // m_items still owns and frees two lines later.
        m_app.getTables().item = nullptr;
        m_app.getTables().destroy();
        m_items.reset();
        TableFixture::TearDown();
    }
    // Writes straight into the equipment array without a range check, so the caller has to keep
    // chrId below 64.
    void wear(std::uint16_t chrId, std::uint16_t slot, std::uint16_t item) {
        m_app.getItemManager()->area().equipment[chrId][slot] = item;
    }
    std::unique_ptr<ItemTable> m_items;
};

TEST_F(AttachItemName, TheWornItemTheSharedCostumeTheDefaultsAndTheNameRow) {
    struct Case {
        const char* what;
        std::uint16_t chrId;
        std::uint16_t slot;
        std::uint16_t worn;     // in the slot (kNone: nothing)
        std::uint16_t partner;  // character 3's costume
        bool flag900;
        const char* expected;   // null: none
        std::int32_t variant;   // -1: left as it was
    } cases[] = {
        {"the worn item's row, with its variant", 1, 5, 400, kNone, false, "CHR_COAT", 3},
        {"a worn item without a row names nothing", 1, 5, 999, kNone, false, nullptr, -1},
        {"nothing worn: the plain default", 1, 5, kNone, kNone, false, "CHR_PLAIN", -1},
        {"the conditioned default while its flag is set, its item's variant", 1, 5, kNone, kNone, true,
         "CHR_FESTIVE", 7},
        {"the shared costume while the partner wears its item", 4, 5, kNone, 402, false, "CHR_COAT4", 3},
        {"without the partner's item: the fallback", 4, 5, kNone, 400, false, "FALLBACK", -1},
        {"the name row's model for the costume", 5, 5, kNone, kNone, false, "CHR_FIVE", -1},
        {"the name row's face for the face slot", 5, 9, kNone, kNone, false, "FACE_FIVE", -1},
        {"another slot: the fallback", 5, 3, kNone, kNone, false, "FALLBACK", -1},
        {"a variant 255 is none", 2, 9, 500, kNone, false, "FACE_SMILE", -1},
        {"a character past 63 wears nothing", 70, 5, kNone, kNone, false, "FALLBACK", -1},
    };
    // Cases share one application, so each sets flag 900 one way or the other, rewrites character
    // 3's costume and empties its own slot again at the end.
    for (const Case& c : cases) {
        // Character 70 has no row in the equipment array. The guard skips the write, and the
        // lookup itself has to cope with the number.
        if (c.chrId < 64) {
            wear(c.chrId, c.slot, c.worn);
        }
        wear(3, 5, c.partner);
        c.flag900 ? m_app.setFlag(900) : m_app.resetFlag(900);
        // Starting from -1 shows whether the lookup wrote a variant at all: -1 afterwards means
        // the value was left untouched.
        std::int32_t variant = -1;
        const char* name = getAttachItemName(m_app, c.chrId, "FALLBACK", c.slot, &variant);
        // Null and "FALLBACK" are different answers: a worn item without a row gives null, while
        // an empty slot that nothing else resolves gives the caller's fallback text.
        if (c.expected == nullptr) {
            EXPECT_EQ(name, nullptr) << c.what;
        } else {
            ASSERT_NE(name, nullptr) << c.what;
            EXPECT_STREQ(name, c.expected) << c.what;
        }
        EXPECT_EQ(variant, c.variant) << c.what;
        if (c.chrId < 64) {
            wear(c.chrId, c.slot, kNone);
        }
    }
}

}  // namespace
