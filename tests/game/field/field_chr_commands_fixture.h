// A real field entered on a Bullet ground whose characters are made of the
// model kit: the map's script commands create, move and dress real
// CharWorks. Name rows and monster rows come from the test's tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "game/draw/window_family.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/cluster/model_kit.h"
#include "tools/tbl/tbl_writer.h"

namespace FieldTest {

// Every model name binds the kit; characters are the field's.
class KitCharWorld : public CharWorld {
public:
    explicit KitCharWorld(Zizuz::PCluster* source) : m_source(source) {}
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return character.createModel(m_source, modelName, nullptr, 0);
    }
    CharWork* findChara(std::uint16_t id, std::uint32_t flags) override {
        return m_field != nullptr ? m_field->findChara(id, flags) : nullptr;
    }
    // A few popups for the balloons.
    Popup* getPopupWork() override {
        for (Popup& popup : m_popups) {
            if (popup.isFree()) {
                return &popup;
            }
        }
        return nullptr;
    }
    Popup m_popups[2];
    KX3Script* getFaceScript() override {
        return m_field != nullptr ? &m_field->getScript(FieldMap::kFaceScript) : nullptr;
    }
    Zizuz::PCluster* m_source;
    FieldMap* m_field = nullptr;
};

class FieldChrCommands : public FieldOnMaps {
protected:
    using N = std::int64_t;
    using S = std::string;

    // Subclasses add their rows, scripts and maps, then call this.
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
        writeTable("t_name", m_nameRows);
        writeTable("t_mons", m_monsterRows);
    }
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/" + name + ".tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, kitOptions()));
        m_world = std::make_unique<KitCharWorld>(&m_source);
        m_world->m_field = m_field;
        setCharWorld(m_world.get());
        m_boxes = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(40, 1, 40), 2);  // ground, top at 0
        m_boxes->world()->updateAabbs();
        enter("m0100", "DefaultEntry");
    }
    void TearDown() override {
        m_field->m_player = nullptr;
        while (m_field->getCharacterCount() != 0) {
            m_field->releaseCharacter(m_field->getCharacter(m_field->getCharacterCount() - 1));
        }
        FieldOnMaps::TearDown();
        m_boxes.reset();
        setCharWorld(nullptr);
        m_world.reset();
        m_source.releaseContents();
    }
    // The kit's field-object nodes, and what a test adds to them.
    virtual ZizuzTools::ModelKitOptions kitOptions() const {
        ZizuzTools::ModelKitOptions options;
        options.m_objectNodes = true;
        return options;
    }
    // A map object, with the kit as its model unless told otherwise.
    ObjectWork* addMapObject(const char* name, bool withModel = true) {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        ObjectWork* object = m_field->createMapObject("kit", name, 0, zero, zero, one);
        EXPECT_NE(object, nullptr);
        if (object != nullptr && withModel) {
            EXPECT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
        }
        return object;
    }
    // Runs the lines as the function Main of a scene script of the map's name.
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    static TblTool::Row nameRow(N id, const char* name, const char* model, const char* aniScript = "",
                                const char* talkName = "") {
        return TblTool::schemaRow("NameTableData", {{"id", N{id}}, {"name", S(name)}, {"model", S(model)},
                                                    {"animationScript", S(aniScript)}, {"talkName", S(talkName)}});
    }

    std::vector<TblTool::Row> m_nameRows;
    std::vector<TblTool::Row> m_monsterRows;
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::unique_ptr<KitCharWorld> m_world;
    std::unique_ptr<GameAppTest::BulletBoxes> m_boxes;
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

}  // namespace FieldTest
