// The map's scene script and the field's dedicated threads over a real
// field: short map names and Infinity floors load no script, and each
// starter puts its script's function on its own thread.
#include <gtest/gtest.h>

#include "framework/sound/sound.h"
#include "game/field/char_work.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/support/sound_command_reader.h"

namespace {

std::string oneFunction(const char* script, const char* function, std::uint32_t work) {
    const std::string w = std::to_string(work);
    return std::string(".script ") + script + "\n.function \"" + function + "\" @f\nf:\n  set_work " + w +
           " [ work:" + w + " 1 + ]\n  wait 1000\n  return\n";
}

class MapScript : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeScript("scripts/ani/dat/btlcom.dat", oneFunction("btlcom", "BC_Go", 220));
        writeScript("scripts/battle/dat/btlsys.dat", oneFunction("btlsys", "BS_Go", 221));
        writeScript("scripts/battle/dat/btlwin.dat", oneFunction("btlwin", "BW_Go", 222));
        writeScript("scripts/scena/dat/infsys.dat", oneFunction("infsys", "IN_Go", 223));
        writeScript("scripts/scena/dat/m0100.dat", oneFunction("m0100", "TK_Talk", 224));
        writeScript("scripts/scena/dat/i0001.dat", oneFunction("i0001", "TK_Talk", 225));
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
    }
    void TearDown() override {
        FieldOnMaps::TearDown();
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
    }
    // The stream and fade of each stop queued since the last call.
    std::vector<std::pair<double, double>> bgmStops() {
        std::vector<std::pair<double, double>> out;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kStopBgm)) {
            out.emplace_back(command.values.at(1), command.values.at(0));
        }
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return out;
    }
    FSound m_sound;
};

TEST_F(MapScript, ShortNamesAndInfinityFloorsLoadNoScript) {
    KX3Script& script = m_field->getSceneScript();
    m_app.setCurrentMapName("m0100");
    m_field->loadMapScript();
    ASSERT_NE(script.m_image, nullptr);
    EXPECT_TRUE(bgmStops().empty());

    // An Infinity floor touches neither the script nor the music.
    const std::uint8_t* loaded = script.m_image;
    m_app.setFlag(29256);
    m_app.setCurrentMapName("i0001");
    m_field->loadMapScript();
    EXPECT_EQ(script.m_image, loaded);
    EXPECT_TRUE(bgmStops().empty());
    m_app.resetFlag(29256);

    // Four characters: no script file is tried; stream 0 fades out over 0.5 s.
    script.unload();
    m_app.setCurrentMapName("m010");
    m_field->loadMapScript();
    EXPECT_EQ(script.m_image, nullptr);
    const auto stops = bgmStops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].first, 0.0) << "stream";
    EXPECT_FLOAT_EQ(static_cast<float>(stops[0].second), 0.5f) << "fade";

    // A missing file: the same fade.
    m_app.setCurrentMapName("m0999");
    m_field->loadMapScript();
    EXPECT_EQ(script.m_image, nullptr);
    EXPECT_EQ(bgmStops().size(), 1u);
}

TEST_F(MapScript, EachStarterUsesItsScriptsThread) {
    EXPECT_TRUE(m_field->startBattleCommandFunction("BC_Go", 17, true));
    EXPECT_EQ(m_app.getWork(220), 1) << "run at once when asked";
    EXPECT_TRUE(m_field->startBattleSystemFunction("BS_Go"));
    EXPECT_TRUE(m_field->getTransitionThread().isCurrentFunction("BS_Go"));
    EXPECT_EQ(m_app.getWork(221), 0) << "the others start without running";
    EXPECT_TRUE(m_field->startBattleWindowFunction("BW_Go"));
    EXPECT_TRUE(m_field->startInfinityFunction("IN_Go"));
    EXPECT_TRUE(m_field->getFieldThread(FieldMap::kFieldThreadCount - 1).isCurrentFunction("IN_Go"));
    EXPECT_FALSE(m_field->startBattleSystemFunction("BC_Go")) << "another script's function";
    EXPECT_FALSE(m_field->getTransitionThread().isRunning());
    m_field->finishBattleCommandThread();
    m_field->finishBattleWindowThread();
    EXPECT_TRUE(m_field->startBattleCommandFunction("BC_Go", 18, false));
    EXPECT_EQ(m_app.getWork(220), 1);
}

TEST_F(MapScript, ACharactersEventContinuesWhenStartedAgain) {
    enter("m0100", "DefaultEntry");
    m_field->startCharaEvent(nullptr, "TK_Talk");
    ScriptScnThread& thread = m_field->getFieldThread(0);
    EXPECT_FALSE(thread.isRunning());
    CharWork* npc = m_field->addCharacter(300);
    ASSERT_NE(npc, nullptr);
    m_field->startCharaEvent(npc, "TK_Talk");
    ASSERT_TRUE(thread.isCurrentFunction("TK_Talk")) << "the map's script for a character without one";
    EXPECT_EQ(thread.getChrId(), 300);
    thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_app.getWork(224), 1);
    const std::uint32_t waiting = thread.m_codeOffset;
    thread.m_chrId = 0xFFFF;
    m_field->startCharaEvent(npc, "TK_Talk");
    EXPECT_EQ(thread.m_codeOffset, waiting) << "the running instance goes on";
    EXPECT_EQ(thread.getChrId(), 300) << "and the acting id is set again";
    m_field->startCharaEvent(npc, "TK_None");
    EXPECT_FALSE(thread.isRunning());
}

// Either chain gives up a script from its head, its middle or its end; the
// script's own link is cleared, a script in the other chain stays there.
TEST_F(MapScript, AUiScriptLeavesItsChain) {
    installFieldUiScriptStep();
    UIScript a(1, "a");
    UIScript b(1, "b");
    UIScript c(1, "c");
    UIScript other(1, "other");
    const auto chain = [](UIScript* head) {
        std::string names;
        for (UIScript* s = head; s != nullptr; s = s->m_next) {
            names += s->getName();
        }
        return names;
    };
    struct Case {
        std::int32_t chain;
        UIScript* script;
        const char* left;
    };
    const Case cases[] = {{1, &b, "ac"}, {1, &a, "bc"}, {1, &c, "ab"}, {0, &b, "abc"}, {2, &b, "abc"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.chain) + " " + k.script->getName());
        m_field->m_uiScriptChain = &a;
        a.m_next = &b;
        b.m_next = &c;
        c.m_next = nullptr;
        m_field->m_uiScriptChain0 = &other;
        other.m_next = nullptr;
        const bool removed = std::string(k.left).size() == 2;
        m_field->unlinkUiScript(k.script, k.chain);
        EXPECT_EQ(chain(m_field->m_uiScriptChain), k.left);
        EXPECT_EQ(chain(m_field->m_uiScriptChain0), "other");
        if (removed) {
            EXPECT_EQ(k.script->m_next, nullptr);
        }
    }
    m_field->unlinkUiScript(&other, 0);
    EXPECT_EQ(m_field->m_uiScriptChain0, nullptr);
    m_field->m_uiScriptChain = nullptr;
}

// With the widget library installed, as the program's start-up does, the
// scene's set-up makes the field's own UI script and puts it last in the
// UI-script chain; the chain's other scripts stay before it, chain 0 is not
// touched, the UI step updates it, and the scene's exit takes it out of the
// chain before deleting it.
class FieldUiScript : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", "Ops version=1\n  MapSetting\n"); }
    void SetUp() override {
        installFieldUiScriptStep();
        FieldOnMaps::SetUp();
    }
};

// Counts its updates.
class CountingItem : public UIItem {
public:
    explicit CountingItem(int* updates) : m_updates(updates) {}
    bool update(float) override {
        ++*m_updates;
        return true;
    }

private:
    int* m_updates;
};

TEST_F(FieldUiScript, TheFieldsUiScriptEndsTheChain) {
    UIScript* own = m_field->getFieldUiScript();
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->getName(), "FieldMap");
    EXPECT_EQ(own->getCount(), 5);
    EXPECT_EQ(m_field->m_uiScriptChain, own);
    EXPECT_EQ(own->m_next, nullptr);
    EXPECT_EQ(m_field->m_uiScriptChain0, nullptr);
    int updates = 0;
    ASSERT_TRUE(own->setItem(0, new CountingItem(&updates), 0, -1));
    m_field->updateUiScripts(1.0f / 60.0f);
    EXPECT_EQ(updates, 1) << "the UI step reaches it";

    // Made again over a chain that already holds two scripts: after them.
    UIScript a(1, "a");
    UIScript b(1, "b");
    m_field->deleteFieldUiScript();
    EXPECT_EQ(m_field->getFieldUiScript(), nullptr);
    EXPECT_EQ(m_field->m_uiScriptChain, nullptr) << "it left the chain";
    m_field->m_uiScriptChain = &a;
    a.m_next = &b;
    m_field->createFieldUiScript();
    own = m_field->getFieldUiScript();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(b.m_next, own);
    EXPECT_EQ(own->m_next, nullptr);
    EXPECT_EQ(m_field->m_uiScriptChain, &a);

    // The exit leaves the others linked and no pointer to the deleted one.
    ASSERT_EQ(m_field->exitScene(), 0);
    EXPECT_EQ(m_field->getFieldUiScript(), nullptr);
    EXPECT_EQ(b.m_next, nullptr);
    EXPECT_EQ(m_field->m_uiScriptChain, &a);
    m_field->m_uiScriptChain = nullptr;
}

}  // namespace
