// The field's object services on a field map of a real application: item,
// sound and character tables written by tools/tbl, the real sound layer in
// lock step (what is played is read back from its queue), and the pick-up
// particle definitions of tools/inf loaded into the simple particles.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/field/field_map.h"
#include "game/objects/simple_particles.h"
#include "game/tables/character_tables.h"
#include "game/tables/sound_tables.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/inf/field_particle_presets.h"
#include "tools/sound/sound_writer.h"

namespace ObjectServicesTest {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

class ObjectServices : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        soundMixSettings().reset();
        std::vector<TblTool::Row> effects;
        for (int id : soundIds()) {
            effects.push_back(row("se", {{"id", N{id}},
                                         {"label", S("se") + std::to_string(id)},
                                         {"fileName", S("se") + std::to_string(id)},
                                         {"volumeScale", 1.0},
                                         {"distance", 15.0}}));
            wav("data/se/wav/se" + std::to_string(id) + ".wav");
        }
        writeRows("t_se", effects);
        std::vector<TblTool::Row> voices;
        for (int id : voiceIds()) {
            voices.push_back(row("voice", {{"id", N{id}}, {"fileName", S("v") + std::to_string(id)}, {"volumeScale", 1.0}}));
            wav("data/voice/wav/v" + std::to_string(id) + ".wav");
        }
        writeRows("t_voice", voices);
        writeFiles();
        GameDataTables& tables = m_app.getTables();
        tables.se = new SeTable(0);
        tables.voice = new SeTable(1);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        m_app.getLogConsole().forwardTo(&m_log);
        const std::string text = InfTool::writeDocument(InfTool::fieldParticleDocument());
        SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));
        m_field = std::make_unique<FieldMap>(0, &m_app);
    }
    void TearDown() override {
        m_field.reset();
        SimpleParticleManager::freeDefinitions();
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().item = nullptr;
        m_app.getTables().destroy();
        soundMixSettings().reset();
        TableFixture::TearDown();
    }
    // Further tables before the sound layer starts.
    virtual void writeFiles() {}
    virtual std::vector<int> soundIds() const { return {35010, 14085}; }
    virtual std::vector<int> voiceIds() const { return {}; }

    static void wav(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SoundTool::WavSpec spec;
        spec.channels = 1;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(440.0, 48000, 480, 1, 0.3);
        ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
    }
    // The files of the sounds and voices queued since the last call, in order.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlaySe)) {
            names.push_back(std::filesystem::path(command.name).stem().string());
        }
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return names;
    }

    FSound m_sound;
    std::unique_ptr<FieldMap> m_field;
};

}  // namespace ObjectServicesTest
