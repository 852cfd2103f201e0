// Field control rows on an entered field map: the system script's exit
// functions run once for each event character, and the rows that change a
// character's scale, colour offset and shown name reach the field's
// characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/map_records.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr const char* kMap = R"(Ops version=1
  Entrys
    EntryBox name="EN_a" flag=0x1
  LookPoints
    LookPoint name="LP_a" pos=1.0,0.0,3.0 type=2
)";

// Each exit function counts its calls and keeps the last character's id.
constexpr const char* kSystem = R"(.script system
.function FC_chr_exit
.function FC_chr_exit_tk
FC_chr_exit:
  set_int_var 6 [ var:6 1 + ]
  end
FC_chr_exit_tk:
  set_int_var 7 [ var:7 1 + ]
  end
)";

class FieldControlRows : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kMap);
        writeScript("scripts/scena/dat/sys_test.dat", kSystem);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
    }
    void TearDown() override {
        m_app.setSystemScript(nullptr);
        FieldOnMaps::TearDown();
    }
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/rows.dat", ".script rows\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/rows.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    CharWork* character(std::uint16_t id, std::uint32_t flags) {
        CharWork* made = m_field->addCharacter(id);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) {
            made->setFlags(flags);
        }
        return made;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    ScriptScn m_system;
};

TEST_F(FieldControlRows, TheExitFunctionsRunOnceForEachEventCharacter) {
    ASSERT_NE(Script::Load(&m_system, "data/scripts/scena/dat/sys_test.dat", 2, true), nullptr);
    m_app.setSystemScript(&m_system);
    ASSERT_NE(character(301, 0x20000), nullptr);
    ASSERT_NE(character(302, 0x20000), nullptr);
    ASSERT_NE(character(303, 0), nullptr);
    run("  field_ctrl 45");
    EXPECT_EQ(m_system.getVar(6), 2) << "the event characters only";
    EXPECT_EQ(m_system.getVar(7), 0);
    run("  field_ctrl 46\n  field_ctrl 46");
    EXPECT_EQ(m_system.getVar(7), 4);

    // Without a system script the rows change nothing and the script goes on.
    m_app.setSystemScript(nullptr);
    run("  field_ctrl 45\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_system.getVar(6), 2);
}

TEST_F(FieldControlRows, CharacterRowsChangeTheFieldsCharacter) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    run("  field_ctrl 72 301 1.5\n  field_ctrl 95 301 0.25 0.5 0.75\n"
        "  field_ctrl 81 301 \"A name far longer than the forty-seven letters the override holds\"");
    EXPECT_FLOAT_EQ(chara->getScale().getX(), 1.5f);
    EXPECT_FLOAT_EQ(chara->getScale().getZ(), 1.5f);
    Vector4 colour;
    Vector4 additive;
    chara->getFinalColors(colour, additive);
    EXPECT_FLOAT_EQ(additive.getX(), 0.25f);
    EXPECT_FLOAT_EQ(additive.getY(), 0.5f);
    EXPECT_FLOAT_EQ(additive.getZ(), 0.75f);
    EXPECT_EQ(std::string(chara->getDisplayName()), std::string("A name far longer than the forty-seven letters the override holds").substr(0, 47));

    // An unknown character changes nothing.
    run("  field_ctrl 72 999 3.0\n  field_ctrl 81 999 \"x\"\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FLOAT_EQ(chara->getScale().getX(), 1.5f);
}

TEST_F(FieldControlRows, ATalkBoundToTheCallingScriptIsNeverReleasedWithTheCharacter) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    chara->loadTalkScript("tk_none");
    ASSERT_NE(chara->getTalkScript(), nullptr);
    run("  field_ctrl 84 301 0x10007");
    EXPECT_EQ(chara->getTalkScript(), &m_script) << "its own talk script goes, the caller's takes its place";
    EXPECT_EQ(chara->m_talkValue, 7);
    // Dropping the talk lets the caller's script live on.
    chara->setTalkScript("null");
    EXPECT_EQ(chara->getTalkScript(), nullptr);
    run("  field_ctrl 84 301 3");
    m_field->releaseCharacter(301);
    run("  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
}

TEST_F(FieldControlRows, LookPointValuesAndFieldValues) {
    run("  field_ctrl 43 0 \"LP_a\" 12\n  field_ctrl 43 0 \"LP_none\" 5\n  field_ctrl 80 2.5");
    const LookPoint* look = m_field->findLookPoint("LP_a");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->type, 12);
    EXPECT_EQ(getFieldMap()->m_scriptValues.valueG, 2.5f);
}

}  // namespace
