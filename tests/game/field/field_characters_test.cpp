// The field's character factory reading its name-table rows (written by
// tools/tbl): which model a character is made of, and the refusals.
#include <gtest/gtest.h>

#include <memory>

#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TblTool::schemaRow;
using Zizuz::Math::Vector3;

class FieldCharacters : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        writeRows("t_name", {schemaRow("NameTableData", {{"id", std::int64_t{10}},
                                                         {"name", std::string("Rixia")},
                                                         {"model", std::string("CH_ROW10")},
                                                         {"fifthName", std::string("set10")}}),
                             schemaRow("NameTableData", {{"id", std::int64_t{11}},
                                                         {"name", std::string("Guard")},
                                                         {"model", std::string("CH_GUARD*")}})});
        m_names = std::make_unique<NameTable>();
        m_app.setNameTable(m_names.get());
        m_field = std::make_unique<FieldMap>(0, &m_app);
    }
    void TearDown() override {
        m_field.reset();
        m_app.setNameTable(nullptr);
        m_names.reset();
        TableFixture::TearDown();
    }
    CharWork* make(const char* model, std::uint16_t id) {
        return m_field->createChara(model, nullptr, id, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                    1.8f, 0, 1, 3, 8, true, 0, false);
    }
    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<FieldMap> m_field;
};

TEST_F(FieldCharacters, ShortModelNamesGiveWayToTheRowsModel) {
    struct Case {
        const char* model;
        std::uint16_t id;
        const char* line;
    } const cases[] = {
        {"C1", 10, "  createChara( CH_ROW10, id=10 )\n"},
        {nullptr, 10, "  createChara( CH_ROW10, id=10 )\n"},
        {"CH_OWN77", 10, "  createChara( CH_OWN77, id=10 )\n"},
        // No row for the id: the row is looked up by the model name.
        {"CH_GUARD_B", 500, "  createChara( CH_GUARD_B, id=500 )\n"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        // Nothing binds models here: the character is refused after its line.
        EXPECT_EQ(make(c.model, c.id), nullptr) << c.line;
        EXPECT_TRUE(logged(2, c.line)) << c.line;
    }
    EXPECT_EQ(m_field->getCharacterCount(), 0u) << "a failed load leaves no character behind";
}

// A worn costume puts its model on the character whatever model it is
// asked for; without one the model asked for stands (the name row's own
// model does not replace it).
TEST_F(FieldCharacters, AWornCostumeGivesItsModel) {
    using N = std::int64_t;
    writeRows("t_attach", {TableTest::row("AttachTableData", {{"chrId", N{10}},
                                                              {"slotKind", N{5}},
                                                              {"itemId", N{400}},
                                                              {"condFlag", N{0}},
                                                              {"flags", N{0}},
                                                              {"textA", std::string("null")},
                                                              {"textB", std::string("CH_COAT10")},
                                                              {"textC", std::string("NODE_CENTER")}})});
    m_app.getTables().attachEquip = new AttachEquipTable();
    ASSERT_NE(m_app.getItemManager(), nullptr);
    std::uint16_t& costume = m_app.getItemManager()->area().equipment[10][5];
    struct Case {
        std::uint16_t worn;
        const char* model;
        const char* line;
    } const cases[] = {
        {400, "CH_OWN77", "  createChara( CH_COAT10, id=10 )\n"},
        {400, nullptr, "  createChara( CH_COAT10, id=10 )\n"},
        {9999, "CH_OWN77", "  createChara( CH_OWN77, id=10 )\n"},
        // A worn item whose row names nothing leaves the model as it was.
        {401, "CH_OWN77", "  createChara( CH_OWN77, id=10 )\n"},
    };
    for (const Case& c : cases) {
        costume = c.worn;
        m_log.clear();
        EXPECT_EQ(make(c.model, 10), nullptr) << c.line;
        EXPECT_TRUE(logged(2, c.line)) << c.line;
    }
    costume = 9999;
    delete m_app.getTables().attachEquip;
    m_app.getTables().attachEquip = nullptr;
}

TEST_F(FieldCharacters, WithoutAnyModelNameNoCharacterIsMade) {
    m_log.clear();
    EXPECT_EQ(make(nullptr, 900), nullptr);
    EXPECT_TRUE(logged(1, "createChara assetId is null\n"));
    EXPECT_EQ(make("C1", 900), nullptr) << "a placeholder without a row";
}

}  // namespace
