// A field entered for the message commands: the field's six real bubbles
// and its message window with a font written by tools/itf, the real sound
// layer in lock step (its queued plays are the record the tests read),
// characters 301-307 of the map's list and a stand-in for the face command
// of the bubble chains.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/missions/msg_log.h"
#include "game/script/command_table.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/sound_tables.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/tbl/tbl_writer.h"

namespace FieldMessageTest {


using N = std::int64_t;
using S = std::string;

constexpr float kDt = 1.0f / 60.0f;
// Pad actions of game actions 1000 (confirm) and 12 (the auto toggle).
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kAutoToggle = 5;

constexpr const char* kMap = R"(Ops version=1
  MapSetting
)";

inline std::vector<ItfTool::Glyph> glyphs() {
    std::vector<ItfTool::Glyph> out;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        out.push_back(FontTest::glyph(c, 20, 30, 10, 2, 24, FontTest::kHalf));
    }
    return out;
}

// The face command of the chain as a stand-in: it reads its sub-operation,
// character and strings and goes on.
inline int faceStandIn(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    (void)thread.readCode<std::uint16_t>(pos);
    const int strings = op == 1 ? 2 : op == 3 || op == 5 ? 5 : op == 4 ? 1 : 0;
    for (int n = 0; n < strings; ++n) {
        (void)thread.readCodeString(pos);
    }
    thread.m_codeOffset = pos;
    return 1;
}

// An event control that reports a running skip.
class SkippingControl : public ScriptEventControl {
public:
    void watch(std::uint8_t, ScriptThread*) override {}
    bool isBusy() override { return true; }
    bool skipCurrentEvent() override { return false; }
    void setLookFlags(bool) override {}
    void clearSavedFlags() override {}
    void saveFlags(ScriptCharacter*) override {}
    void restoreSavedFlags() override {}
};

class FieldMessages : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kMap);
        TblTool::Table effects;
        for (N id : {35006, 35008, 35009}) {
            effects.rows.push_back(TblTool::schemaRow("se", {{"id", id},
                                                             {"label", S("system")},
                                                             {"fileName", S("se") + std::to_string(id)},
                                                             {"flags", N{0}},
                                                             {"volumeScale", 1.0},
                                                             {"defaultValue", 0.0},
                                                             {"value", N{0}},
                                                             {"timeValue", N{0}},
                                                             {"distance", 15.0}}));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(effects);
        writeText("data/text/dat/t_se.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        GameDataTables& tables = m_app.getTables();
        delete tables.se;
        tables.se = new SeTable(0);
        m_previousSound = m_app.m_soundManager;
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        FontMgr& fonts = m_app.getFontMgr();
        // The message font in slot 0 as the application's start-up loads it;
        // slot 1 is free for a test's menu font.
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 2, 4, 0));
        fonts.defaultFont = fonts.loadFont(m_files.font("popup_48.itf", 48, glyphs()).c_str());
        ASSERT_EQ(fonts.defaultFont, 0);
        (void)fonts.selectFont(0);
        auto* entries = const_cast<ScriptCommand*>(sceneCommandTable().entries);
        m_face = entries[60];
        entries[60] = faceStandIn;
        enter("m0100", "DefaultEntry");
        ASSERT_NE(m_field->createMessageLog(), nullptr);
        for (std::uint16_t id = 301; id <= 307; ++id) {
            ASSERT_NE(m_field->addCharacter(id), nullptr);
        }
    }
    void TearDown() override {
        const_cast<ScriptCommand*>(sceneCommandTable().entries)[60] = m_face;
        m_app.m_soundManager = m_previousSound;
        m_sound.terminate();
        m_app.getFontMgr().terminate(true);
        FieldOnMaps::TearDown();
    }
    void load(const std::string& lines, const char* function = "Main") {
        writeScript("scripts/scena/dat/talk.dat", ".script talk\n.function " + std::string(function) + "\n" +
                                                      function + ":\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/talk.dat", 2, true), nullptr);
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, function, true, true, false, true));
    }
    // One frame: the windows, then the thread.
    // What the frame reads of the player before the field's step.
    virtual void readInput() {}
    void frame(std::uint32_t press = 0xFFFFFFFF) {
        readInput();
        updateDrawList(m_app.windowLists[0], kDt);
        // The field's 2D layers: drawing a text is what shows its pages.
        for (PopupMsgWindow& window : m_field->m_popupWindows) {
            if (window.isShown()) {
                window.render();
            }
        }
        if (m_field->m_msgWindow.isShown()) {
            m_field->m_msgWindow.render();
        }
        if (press != 0xFFFFFFFF) {
            m_app.setActionHoldFrames(press, 1);
        }
        if (m_thread.isRunning()) {
            m_thread.update(kDt);
        }
        if (press != 0xFFFFFFFF) {
            m_app.setActionHoldFrames(press, 0);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    std::vector<int> takeSounds() { return takePlayedSoundEffects(m_sound, kDt); }
    bool played(int id) {
        for (int sound : takeSounds()) {
            if (sound == id) {
                return true;
            }
        }
        return false;
    }
    PopupMsgWindow& bubble(std::uint32_t n) { return m_field->m_popupWindows[n]; }
    std::uint32_t shownBubbles() {
        std::uint32_t n = 0;
        for (const PopupMsgWindow& window : m_field->m_popupWindows) {
            n += window.isShown() ? 1 : 0;
        }
        return n;
    }
    PopupMsgWindow* bubbleOf(std::uint16_t id) {
        for (PopupMsgWindow& window : m_field->m_popupWindows) {
            if (window.isShown() && window.speaker != nullptr && window.speaker->getId() == id) {
                return &window;
            }
        }
        return nullptr;
    }
    std::string shownText(const PopupMsgWindow& window) { return window.getShownText(); }

    FontTest::Files m_files;
    FSound m_sound;
    FSoundBase* m_previousSound = nullptr;
    ScriptCommand m_face = nullptr;
    ScriptScn m_script;
    ScriptScnThread m_thread;
    SkippingControl m_skipping;
};

}  // namespace FieldMessageTest
