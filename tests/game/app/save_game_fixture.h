// A game to save and restore: an application with a field map in a scratch
// game root, a scene script with a waiting function for the characters'
// threads to resume, a sink that keeps every log line, and a filler that
// gives every area a save holds values of its own. The hand-written image
// of tests/data is read from its text of offsets and bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/script/function_work.h"
#include "game/script/script_thread.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace SaveGameTest {

using Image = std::vector<std::uint8_t>;

inline std::string dataPath(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/data/" + name;
}

// Lines "OFFSET: BYTE BYTE ..." (hex; "HH*N" repeats a byte N times, "#"
// starts a comment) over a zeroed image.
inline bool readImageText(const std::string& path, Image& image, std::string* error) {
    image.assign(kSaveImageSize, 0);
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::size_t offset = std::stoul(line.substr(0, colon), nullptr, 16);
        std::istringstream bytes(line.substr(colon + 1));
        std::string token;
        while (bytes >> token) {
            const std::size_t star = token.find('*');
            const unsigned value = std::stoul(token.substr(0, star), nullptr, 16);
            const std::size_t repeat = star == std::string::npos ? 1 : std::stoul(token.substr(star + 1));
            if (value > 0xFF || offset + repeat > image.size()) {
                *error = "bad byte or offset in: " + line;
                return false;
            }
            for (std::size_t n = 0; n < repeat; ++n) {
                image[offset++] = static_cast<std::uint8_t>(value);
            }
        }
    }
    return true;
}

// A field with the scene and second scripts loaded (function "FC_Wait"
// waits long, so a thread started on it stays on it).
class SaveGame {
public:
    explicit SaveGame(const std::filesystem::path& root) {
        m_app = std::make_unique<KX3App>();
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        m_app->m_currentScene = m_field.get();
        loadScript(root, m_field->getSceneScript(), "scene");
        loadScript(root, m_field->getSecondScript(), "second");
    }
    ~SaveGame() {
        m_app->m_currentScene = nullptr;
        m_field.reset();
        m_app.reset();
    }

    KX3App& app() { return *m_app; }
    FieldMap& field() { return *m_field; }
    KX3App::SaveAreas& areas() { return *m_app->getSaveAreas(); }
    std::uint8_t* image() { return m_app->getSaveImage(); }
    Image copyImage() { return Image(image(), image() + kSaveImageSize); }
    void setImage(const Image& bytes) { std::memcpy(image(), bytes.data(), kSaveImageSize); }
    // Drops the field (as a map change does); the application stays.
    void leaveField() {
        m_app->m_currentScene = nullptr;
        m_field.reset();
    }

    bool restoreAll() {
        return m_app->restoreSaveData(0) && m_app->restoreSaveData(1) && m_app->restoreSaveData(2);
    }

private:
    static void loadScript(const std::filesystem::path& root, KX3Script& script, const std::string& name) {
        ScriptTool::Bytes bytes;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(".script " + name + "\n.function FC_Wait\nFC_Wait:\n  wait 100000\n  end\n",
                                         bytes, &error))
            << error;
        const std::string path = "data/scripts/scena/dat/" + name + ".dat";
        std::filesystem::create_directories((root / path).parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes((root / path).string(), bytes));
        ASSERT_NE(Script::Load(&script, path.c_str(), 2, true), nullptr);
    }

    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<FieldMap> m_field;
};

// Values of their own in every area a save holds, from a seed.
void fillGame(SaveGame& game, std::uint32_t seed, std::uint32_t characters);

class SaveGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("savegame");
        KX3Script::CommonInit();
    }
    void TearDown() override {
        Script::resetFunctionWorks();
        m_scratch.reset();
    }
    std::unique_ptr<SaveGame> makeGame() { return std::make_unique<SaveGame>(m_scratch->path()); }
    bool logged(std::uint32_t level, const std::string& text) { return m_log.contains(level, text); }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    ZizuzTest::RecordingSink m_log;
};

}  // namespace SaveGameTest
