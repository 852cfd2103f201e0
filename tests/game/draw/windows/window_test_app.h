// An application for the window tests: a scratch game root with the text
// and sound-effect tables written by tools/tbl, the real sound layer in
// lock step (its queued plays are the record the tests read), a font
// written by tools/itf, pad presses and the frames of the window list.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "game/app/kx3_app.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/support/sound_command_reader.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace WindowTest {

// Half-width ASCII of 24 pixels at 48, the full-width "あ", the check marks
// and U+3000.
inline std::vector<ItfTool::Glyph> windowGlyphs() {
    std::vector<ItfTool::Glyph> glyphs;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        glyphs.push_back(FontTest::glyph(c, 20, 30, 10, 2, 24, FontTest::kHalf));
    }
    for (std::uint32_t c : {0x3042u, 0x25A0u, 0x25A1u}) {
        glyphs.push_back(FontTest::glyph(c, 40, 40, 4, 4, 48));
    }
    glyphs.push_back(FontTest::glyph(0x3000, 0, 0, 0, 0, 48));
    return glyphs;
}

class WindowApp : public ::testing::Test {
protected:
    using N = std::int64_t;
    using S = std::string;

    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("windows");
        std::vector<TblTool::Row> texts;
        for (const auto& [id, text] : std::vector<std::pair<N, S>>{{32, "Yes"}, {33, "No"}, {900, "Continue?"}}) {
            texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        writeRows("t_text", texts);
        std::vector<TblTool::Row> effects;
        for (N id : {35002, 35003, 35004, 35005, 35008}) {
            effects.push_back(TblTool::schemaRow("se", {{"id", id},
                                                        {"label", S("system")},
                                                        {"fileName", S("se") + std::to_string(id)},
                                                        {"flags", N{0}},
                                                        {"volumeScale", 1.0},
                                                        {"defaultValue", 0.0},
                                                        {"value", N{0}},
                                                        {"timeValue", N{0}},
                                                        {"distance", 15.0}}));
        }
        writeRows("t_se", effects);
        GameDataTables& tables = m_app.getTables();
        tables.text = new TextTable();
        tables.se = new SeTable(0);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 4, 0));
        ASSERT_EQ(fonts.loadFont(m_files.font("window_48.itf", 48, windowGlyphs()).c_str()), 0);
        (void)fonts.selectFont(0);
    }
    void TearDown() override {
        m_app.releaseWindowLists();
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getFontMgr().terminate(true);
        m_app.getTables().destroy();
        m_scratch.reset();
    }
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_scratch->path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    // The system sounds queued since the last call, by id ("data/se/wav/se<id>.wav").
    std::vector<int> takeSounds() { return takePlayedSoundEffects(m_sound, 1.0f / 60.0f); }
    // One frame of the window list.
    void frame(float dt = 1.0f / 60.0f) { updateDrawList(m_app.windowLists[0], dt); }
    // A fresh press held for one frame of the list, then let go.
    void press(std::uint32_t action, float dt = 1.0f / 60.0f) {
        m_app.setActionHoldFrames(action, 1);
        frame(dt);
        m_app.setActionHoldFrames(action, 0);
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    FontTest::Files m_files;
    KX3App m_app;
    FSound m_sound;
};

// Logical pad actions: confirm and cancel (game actions 1000 and 1001 with
// the default assignment), up, down and the two page keys.
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kPageUp = 15;
constexpr std::uint32_t kPageDown = 13;

}  // namespace WindowTest
