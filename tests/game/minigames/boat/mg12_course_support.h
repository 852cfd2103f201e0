// What the boat course's field tests share: a map entered on a running
// field, and a host that records what the course's objects ask of the game
// (sounds, scripts, popups, pad) and hands out effect works it can end.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/camera_effects/effect_play_work.h"
#include "game/app/kx3_app.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/field_app_fixture.h"

namespace Mg12Test {

// Stands in for the game behind the course's objects. A test sets stickX, stickY, voicePlaying and
// failingFile to choose the answers, then reads the public containers to see what was asked for.
// Nothing is cleared between calls, so the records grow over the host's whole life.
class RecordingHost : public Mg12::CourseHost {
public:
    void stick(float& x, float& y) override {
        x = stickX;
        y = stickY;
    }
    // Returning the lower bound makes random choices repeatable: a call with 2 and 5 gives 2.
    float randomRange(float a, float) override { return a; }
    void vibrate(float, float, float) override { ++vibrations; }
    void playSe(std::int32_t id, const Zizuz::Math::Vector3*, const CharWork*) override { sounds.push_back(id); }
    void stopSe(std::int32_t id) override { stopped.push_back(id); }
    bool riderVoicePlaying(const CharWork*, const CharWork*) override { return voicePlaying; }
    void callScript(const char* function) override { scripts.push_back(function); }
    EffectPlayWork* playEffect(std::int32_t file, const Zizuz::Math::Vector3&, float, float) override {
        // The file is noted before the failure check, so count() includes effects that were
        // refused.
        files.push_back(file);
        if (file == failingFile) {
            return nullptr;
        }
        // Pointers into the deque stay valid as more works are appended at its end; a vector could
        // move them and break the keys in playing and alphas.
        works.emplace_back();
        playing.insert(&works.back());
        return &works.back();
    }
    EffectPlayWork* playEffectOn(std::int32_t file, CharWork*, const char* node) override {
        nodes.push_back(node);
        // Going through playEffect lets failingFile refuse attached effects too; the node name is
        // recorded even then.
        return playEffect(file, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f);
    }
    void placeEffect(EffectPlayWork*, const Zizuz::Math::Vector3&, float) override {}
    void fadeEffect(EffectPlayWork* work, float alpha, float) override {
        if (work != nullptr) {
            // Keeps the last alpha per work. A fade to zero does not end the effect; stopEffect
            // does that.
            alphas[work] = alpha;
        }
    }
    void stopEffect(EffectPlayWork* work) override { playing.erase(work); }
    bool isEffectPlaying(const EffectPlayWork* work) override {
        // The cast is for the lookup in a set of non-const pointers. A null work counts as not
        // playing, since null is never inserted.
        return playing.count(const_cast<EffectPlayWork*>(work)) != 0;
    }
    void showScorePopup(std::int32_t points) override { popups.push_back("+" + std::to_string(points)); }
    int count(std::int32_t file) const {
        int n = 0;
        for (std::int32_t f : files) {
            n += f == file ? 1 : 0;
        }
        return n;
    }

    float stickX = 0.0f;
    float stickY = 0.0f;
    bool voicePlaying = false;
    std::int32_t failingFile = -1;
    int vibrations = 0;
    std::vector<std::int32_t> sounds;
    std::vector<std::int32_t> stopped;
    std::vector<std::string> scripts;
    std::vector<std::string> popups;
    std::vector<std::string> nodes;
    std::vector<std::int32_t> files;
    std::deque<EffectPlayWork> works;
    std::set<EffectPlayWork*> playing;
    std::map<EffectPlayWork*, float> alphas;
};

// A field on a plain map with characters of the given ids.
class CourseFieldTest : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n"); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked
        // before the map is entered.
        if (!HasFatalFailure()) {
            enter("m0100", "EN_a");
        }
    }
    void TearDown() override {
        // The application holds a plain pointer to m_texts, so it is cleared before the base
        // teardown. With m_texts empty, the table was not set here and is left alone.
        if (m_texts != nullptr) {
            m_app.getTables().text = nullptr;
        }
        FieldOnMaps::TearDown();
    }
    // The application reads its texts from the test's text file.
    void useTextTable() {
        if (m_app.getTables().text == nullptr) {
            m_texts = std::make_unique<TextTable>();
            m_app.getTables().text = m_texts.get();
        }
    }
    // Characters that keep their height (no ground below them).
    void addCharacters(std::initializer_list<std::uint16_t> ids, std::vector<CharWork*>& made) {
        for (const std::uint16_t id : ids) {
            CharWork* character = m_field->addCharacter(id);
            // A failed assertion leaves this helper early with made shorter than ids, so callers
            // check HasFatalFailure() before indexing it.
            ASSERT_NE(character, nullptr) << id;
            character->setFlags(CharWork::kFlagNoGroundSnap, false);
            made.push_back(character);
        }
    }

    std::unique_ptr<TextTable> m_texts;
};

}  // namespace Mg12Test
