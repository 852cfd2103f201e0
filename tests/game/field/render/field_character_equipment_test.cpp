// A character's worn models kept in step with the items in its slots 6 to 8
// through the attach-equipment table, on real packages: the first row per
// attach point, rows for every character and rows of slot kind 67, the
// weapon functions of its ani script run under their guard (reached from a
// script command through the field's command world), flag 809 emptying
// every slot and the asset references given back.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/game_data_tables.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_attached_equip.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

// The weapon function asks for the update again from inside, as a
// character's script may: that call is refused. A changed model's hook
// asks for it too, and that one is made.
const char* const kEquipAniSource = R"(
.script chr_eq
.function AniAttachMainWeapon
.function EraseEquip
.function OnChangeAttach
OnChangeAttach:
  set_chr_appearance 0 1 1 0
  end
AniAttachMainWeapon:
  set_chr_appearance 0 1 1 0
  end
EraseEquip:
  end
)";

constexpr std::uint16_t kSword = 300;
constexpr std::uint16_t kHat = 301;
constexpr std::uint16_t kCoat = 410;

class WornItems : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (const char* asset : {"CHR_TOVIN", "CHR_MEREL", "EQ_SWORD", "EQ_HAT", "EQ_SHIELD"}) {
            writeFigurePackage(asset);
        }
        ScriptTool::Bytes script;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(kEquipAniSource, script, &error)) << error;
        writeBytes("data/scripts/ani/dat/chr_eq.dat", script);
        using TblTool::schemaRow;
        using N = std::int64_t;
        using S = std::string;
        const auto attach = [](N chrId, N slot, N item, N flags, const char* asset, const char* point, N wornFlag = 0) {
            return schemaRow("AttachTableData", {{"chrId", chrId},
                                                 {"slotKind", slot},
                                                 {"itemId", item},
                                                 {"flags", flags},
                                                 {"wornFlag", wornFlag},
                                                 {"textA", S("null")},
                                                 {"textB", S(asset)},
                                                 {"textC", S(point)}});
        };
        TblTool::Table rows;
        rows.rows = {attach(0xFFFF, 67, kSword, 0, "EQ_SWORD", "NODE_HEAD"),
                     attach(2, 7, kHat, 0, "EQ_SHIELD", "NODE_HEAD"),
                     attach(1, 7, kHat, 4, "EQ_HAT", "NODE_CENTER"),
                     attach(1, 7, kHat, 0, "EQ_SHIELD", "NODE_CENTER"),
                     attach(1, 5, kCoat, 0, "CHR_MEREL", "", 950)};
        writeBytes("data/text/dat/t_attach.tbl", TblTool::writeTable(rows));
        delete m_app.getTables().attachEquip;
        m_app.getTables().attachEquip = new AttachEquipTable();
        ASSERT_EQ(m_app.getTables().attachEquip->attachRows.count(), 5u);

        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_app.getLogConsole().forwardTo(&m_sink);
        m_assetsBefore = m_field->getLoadedAssetCount();
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        m_chara = m_field->createChara("CHR_TOVIN", "Tovin", 1, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0,
                                       1, 3, 8, true, 0, false);
        ASSERT_NE(m_chara, nullptr);
        ASSERT_TRUE(m_chara->loadAniScript("chr_eq", false, false));
        ASSERT_NE(m_app.getItemManager(), nullptr);
        m_app.getItemManager()->area().equipment[1][5] = 9999;
    }
    void TearDown() override {
        if (m_chara != nullptr) {
            (void)Zizuz::PRendering::getRenderThread().sync();
            m_field->releaseCharacter(m_chara);
            EXPECT_EQ(m_field->getLoadedAssetCount(), m_assetsBefore) << "every reference given back";
        }
        FieldRenderPixels::TearDown();
    }
    void wear(std::uint16_t slot6, std::uint16_t slot7, std::uint16_t slot8) {
        std::uint16_t* slots = m_app.getItemManager()->area().equipment[1];
        slots[6] = slot6;
        slots[7] = slot7;
        slots[8] = slot8;
    }
    // The worn models as "slot:asset@point", in array order.
    std::vector<std::string> worn() const {
        std::vector<std::string> out;
        for (std::uint32_t n = 0; n < m_chara->getEquipmentCount(); ++n) {
            if (const EquipObject* object = m_chara->getEquipment(n)) {
                out.push_back(std::to_string(object->m_slotKind) + ":" + object->getAssetName() + "@" +
                              object->getAttachPointName());
            }
        }
        return out;
    }

    ZizuzTest::RecordingSink m_sink;
    CharWork* m_chara = nullptr;
    std::uint32_t m_assetsBefore = 0;
};

TEST_F(WornItems, EachSlotWearsTheFirstRowPerPointOfItsItem) {
    wear(kSword, kHat, 9999);
    update_attached_equip(*m_field, m_chara);
    EXPECT_EQ(worn(), (std::vector<std::string>{"6:EQ_SWORD@NODE_HEAD", "7:EQ_HAT@NODE_CENTER"}))
        << "kind 67 serves slot 6; the other character's row and the second row at a point are not used";
    const EquipObject* hat = m_field->findAttachment(m_chara, "NODE_CENTER", "EQ_HAT");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->m_itemId, kHat);
    EXPECT_EQ(hat->m_variant, 2) << "flag bit 2 takes the model's variant 1";
    EXPECT_STREQ(hat->getName(), "EquipObject");
    EXPECT_TRUE(m_chara->holdsAsset("EQ_SWORD"));
    EXPECT_TRUE(m_chara->holdsAsset("EQ_HAT"));
    EXPECT_FALSE(m_chara->holdsAsset("EQ_SHIELD"));
    EXPECT_EQ(m_chara->m_attachGuard, 0);
    EXPECT_TRUE(m_sink.contains(6, "update_attached_equip()が AniAttachMainWeapon から呼ばれています。(Tovin: chr_eq)"))
        << "the weapon function's own request is refused";

    // The sword moves to slot 8: the slots are emptied first, so it is worn
    // once, now as slot 8's; the hat's slot is empty and its asset goes.
    wear(9999, 9999, kSword);
    update_attached_equip(*m_field, m_chara);
    EXPECT_EQ(worn(), (std::vector<std::string>{"8:EQ_SWORD@NODE_HEAD"}));
    EXPECT_FALSE(m_chara->holdsAsset("EQ_HAT"));
    EXPECT_TRUE(m_chara->holdsAsset("EQ_SWORD"));
}

TEST_F(WornItems, AMadeCharacterComesWearingItsItems) {
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->releaseCharacter(m_chara);
    wear(kSword, 9999, 9999);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    m_chara = m_field->createChara("CHR_TOVIN", "Tovin", 1, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1,
                                   3, 8, true, 0, false);
    ASSERT_NE(m_chara, nullptr);
    EXPECT_EQ(worn(), (std::vector<std::string>{"6:EQ_SWORD@NODE_HEAD"}));
}

TEST_F(WornItems, FlagEightHundredNineEmptiesEverySlotAndBothFlagsClear) {
    wear(kSword, kHat, kSword);
    update_attached_equip(*m_field, m_chara);
    ASSERT_EQ(worn().size(), 2u);
    m_app.setFlag(808);
    m_app.setFlag(809);
    update_attached_equip(*m_field, m_chara);
    EXPECT_TRUE(worn().empty());
    EXPECT_FALSE(m_chara->holdsAsset("EQ_SWORD"));
    EXPECT_FALSE(m_chara->holdsAsset("EQ_HAT"));
    EXPECT_FALSE(m_app.checkFlag(808));
    EXPECT_FALSE(m_app.checkFlag(809));
    // Without the flags the items come back.
    update_attached_equip(*m_field, m_chara);
    EXPECT_EQ(worn().size(), 2u);
}

// While the character's set-up runs nothing is taken off first and a row
// already worn stays; flag 808 forces the row again, which takes the worn
// model off, and attachments wait for the set-up's end.
TEST_F(WornItems, DuringTheSetUpAWornRowStaysUnlessForced) {
    wear(9999, kHat, 9999);
    update_attached_equip(*m_field, m_chara);
    const EquipObject* first = m_field->findAttachment(m_chara, "NODE_CENTER", "EQ_HAT");
    ASSERT_NE(first, nullptr);
    m_chara->m_aniSetUpRunning = 1;
    update_attached_equip(*m_field, m_chara);
    EXPECT_EQ(m_field->findAttachment(m_chara, "NODE_CENTER", "EQ_HAT"), first) << "kept";
    m_app.setFlag(808);
    update_attached_equip(*m_field, m_chara);
    EXPECT_TRUE(worn().empty());
    EXPECT_FALSE(m_app.checkFlag(808));
    m_chara->m_aniSetUpRunning = 0;
    update_attached_equip(*m_field, m_chara);
    EXPECT_EQ(worn(), (std::vector<std::string>{"7:EQ_HAT@NODE_CENTER"}));
}

// The worn costume names the model: after the slots the character changes
// to it (its worn flag set), and the changed model's hook puts the
// equipment back on it. With nothing worn it keeps the model it has.
TEST_F(WornItems, TheWornCostumeIsPutOnAfterTheSlots) {
    wear(9999, kHat, 9999);
    update_attached_equip(*m_field, m_chara);
    EXPECT_STREQ(m_chara->getModelName(), "CHR_TOVIN") << "no costume worn, no row: the model stays";
    m_app.getItemManager()->area().equipment[1][5] = kCoat;
    update_attached_equip(*m_field, m_chara);
    EXPECT_STREQ(m_chara->getModelName(), "CHR_MEREL");
    ASSERT_NE(m_chara->getModel(), nullptr);
    EXPECT_TRUE(m_app.checkFlag(950)) << "the costume's worn flag";
    EXPECT_EQ(worn(), (std::vector<std::string>{"7:EQ_HAT@NODE_CENTER"})) << "worn again on the new model";
    EXPECT_FALSE(m_app.checkFlag(808));
    EXPECT_EQ(m_field->getLoadedAssetCount(), m_assetsBefore + 2) << "the new model and the hat; the old model's went";
}

}  // namespace

namespace {

// The costume's own attachments (its rows that name an attach point) are
// made again for the costume worn, or for the costume a model name belongs
// to; refreshing twice wears each once, and another costume, or none,
// takes the old ones off with their asset references.
TEST_F(WornItems, TheCostumesOwnAttachmentsAreMadeAgain) {
    constexpr std::uint16_t kCape = 411;
    const auto costumeRow = [](std::int64_t chrId, std::int64_t item, const char* asset, const char* point) {
        return TblTool::schemaRow("AttachTableData", {{"chrId", chrId},
                                                      {"slotKind", std::int64_t{5}},
                                                      {"itemId", item},
                                                      {"textA", std::string("null")},
                                                      {"textB", std::string(asset)},
                                                      {"textC", std::string(point)}});
    };
    TblTool::Table rows;
    rows.rows = {costumeRow(1, kCoat, "CHR_MEREL", ""), costumeRow(1, kCoat, "EQ_SHIELD", "NODE_HEAD"),
                 costumeRow(0xFFFF, kCoat, "EQ_HAT", "NODE_CENTER"), costumeRow(2, kCoat, "EQ_SWORD", "NODE_HEAD"),
                 costumeRow(1, kCape, "EQ_SWORD", "NODE_HEAD")};
    writeBytes("data/text/dat/t_attach.tbl", TblTool::writeTable(rows));
    delete m_app.getTables().attachEquip;
    m_app.getTables().attachEquip = new AttachEquipTable();
    ASSERT_EQ(m_app.getTables().attachEquip->attachRows.count(), 5u);
    std::uint16_t& costume = m_app.getItemManager()->area().equipment[1][5];

    struct Case {
        const char* what;
        std::uint16_t worn;
        const char* model;
        std::vector<std::string> expected;
        std::uint32_t references;  // asset references the character holds beyond its model's
    };
    const Case cases[] = {
        {"the coat worn", kCoat, nullptr, {"5:EQ_SHIELD@NODE_HEAD", "5:EQ_HAT@NODE_CENTER"}, 2},
        {"refreshed again", kCoat, nullptr, {"5:EQ_SHIELD@NODE_HEAD", "5:EQ_HAT@NODE_CENTER"}, 2},
        {"the cape worn", kCape, nullptr, {"5:EQ_SWORD@NODE_HEAD"}, 1},
        {"the coat's model named", kCape, "CHR_MEREL", {"5:EQ_SHIELD@NODE_HEAD", "5:EQ_HAT@NODE_CENTER"}, 2},
        {"nothing worn", 9999, nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        costume = c.worn;
        m_chara->refreshCostumeAttachment(c.model);
        EXPECT_EQ(worn(), c.expected);
        EXPECT_EQ(m_field->getLoadedAssetCount(), m_assetsBefore + 1 + c.references);
    }
}

}  // namespace
