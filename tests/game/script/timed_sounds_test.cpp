// Timed sounds on the real sound layer in lock step: the windows, repeats
// and intervals, the fades, a followed character's position, the state bit
// that blocks scheduling and the removals by id, owner and release.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/script/timed_sounds.h"
#include "game/tables/sound_tables.h"
#include "tests/game/script/fake_world.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// The sound id whose row SetUp writes. Ids 11, 12, 13 and 4444 get no row, which is no matter to
// tests that only count records.
constexpr std::uint16_t kSound = 10;

class TimedSounds : public TableTest::TableFixture {
protected:
    // The row and the wave are on disk before the table is made and the sound layer starts. Lock
    // step is chosen before init, so that sound time moves through step(). The last clear empties
    // a list that lives outside the fixture and may hold an earlier test's records.
    void SetUp() override {
        TableFixture::SetUp();
        soundMixSettings().reset();
        writeRows("t_se", {row("se", {{"id", N{kSound}},
                                      {"label", S("bell")},
                                      {"fileName", S("se10")},
                                      {"flags", N{0}},
                                      {"volumeScale", 1.0},
                                      {"distance", 15.0}})});
        std::filesystem::create_directories("data/se/wav");
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(880.0, 48000, 4800, 1, 0.3);
        ASSERT_TRUE(SoundTool::writeFile("data/se/wav/se10.wav", SoundTool::writeWav(spec)));
        m_app.getTables().se = new SeTable(0);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        clearTimedSounds();
    }
    // Undoes SetUp with the records first. The manager pointer is dropped before the sound layer
    // terminates, so the app is not left pointing at a layer that has shut down.
    void TearDown() override {
        clearTimedSounds();
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().destroy();
        soundMixSettings().reset();
        TableFixture::TearDown();
    }
    TimedSound* add(float window, float interval, float fadeIn, float fadeOut, float delay, std::int16_t repeats,
                    std::uint16_t id = kSound, const void* owner = nullptr, std::uint16_t slot = 0,
                    ScriptCharacter* followed = nullptr, const float* position = nullptr) {
        // The order differs from the helper's own: slot and owner come before the id here. Slot
        // and id are both 16-bit numbers, so swapping them would still compile.
        return addTimedSound(window, interval, fadeIn, fadeOut, delay, repeats, slot, owner, id, 1.0f, 0.0f, 0.0f,
                             0.0f, 0, position, 0.0f, nullptr, followed);
    }
    // One field step: the list advances, and the plays it queued are taken.
    std::vector<QueuedSoundCommand> step(float dt) {
        updateTimedSounds(dt);
        // Read between the update and the advance: the queue holds this step's plays now, and the
        // advance lets the sound layer take them.
        auto plays = queuedSoundCommands(m_sound, FSoundBase::kPlaySe);
        m_sound.advanceLockStep(dt, nullptr);
        return plays;
    }
    std::size_t refusalsTold() {
        std::size_t told = 0;
        for (const std::string& line : m_log.lines()) {
            told += line.find("addTimedSound: the list holds") != std::string::npos ? 1 : 0;
        }
        return told;
    }
    // Counts by walking the links, apart from getTimedSoundCount(), so the capacity test can check
    // both against the same bound.
    static std::size_t listed() {
        std::size_t n = 0;
        for (TimedSound* record = getTimedSounds(); record != nullptr; record = record->next) {
            ++n;
        }
        return n;
    }

    FSound m_sound;
};

TEST_F(TimedSounds, WindowsRepeatAsOftenAsAsked) {
    struct Case {
        std::int16_t repeats;
        int plays;        // over the 12 steps of 0.25 s
        bool kept;
    };
    // Window 1 s, a play every 0.5 s: two plays in the first window; each
    // new window plays at its start (steps 4 and 8), so for ever gives 7.
    for (const Case& c : {Case{1, 2, false}, Case{0, 2, false}, Case{2, 4, false}, Case{-1, 7, true}}) {
        clearTimedSounds();
        ASSERT_NE(add(1.0f, 0.5f, 0.0f, 0.0f, 0.0f, c.repeats), nullptr);
        int plays = 0;
        for (int n = 0; n < 12; ++n) {
            // For -1 the twelve steps make 3 s: two plays in each of three windows are six, and
            // step 12 opens a fourth window with the seventh.
            plays += static_cast<int>(step(0.25f).size());
        }
        EXPECT_EQ(plays, c.plays) << "repeats " << c.repeats;
        EXPECT_EQ(listed(), c.kept ? 1u : 0u) << "repeats " << c.repeats;
    }
}

TEST_F(TimedSounds, TheDelayComesFirstAndIntervalZeroPlaysEveryFrame) {
    ASSERT_NE(add(0.5f, 0.0f, 0.0f, 0.0f, 0.25f, 1), nullptr);
    int frames = 0;
    int plays = 0;
    while (listed() != 0 && frames < 200) {
        const std::size_t now = step(1.0f / 60.0f).size();
        // The delay is 15 frames of 1/60 s. Up to frame 13 at most 14/60 s, about 0.233 s, has
        // passed, so those frames must be silent. Frame 14 lands on the limit itself, where
        // rounding could decide, and is left unchecked.
        if (frames < 14) {
            EXPECT_EQ(now, 0u) << "still in the delay at frame " << frames;
        }
        plays += static_cast<int>(now);
        ++frames;
    }
    // Half a second is 30 frames; the range leaves room for a frame gained or lost to rounding at
    // the ends of the window.
    EXPECT_GE(plays, 28) << "every frame of the half-second window";
    EXPECT_LE(plays, 31);
}

TEST_F(TimedSounds, FadesFollowTheElapsedTimeAndAreClampedToTheWindow) {
    TimedSound* in = add(1.0f, 0.25f, 5.0f, 0.0f, 0.0f, -1);
    ASSERT_NE(in, nullptr);
    // A fade of 5 s in a window of 1 s is cut to 1 s. The first step then plays at 0.25 / 1 =
    // 0.25, where the uncut fade would give 0.25 / 5 = 0.05.
    EXPECT_EQ(in->fadeIn, 1.0f) << "clamped to the window";
    std::vector<double> volumes;
    for (int n = 0; n < 3; ++n) {
        const auto plays = step(0.25f);
        ASSERT_EQ(plays.size(), 1u);
        volumes.push_back(plays[0].values[2]);
    }
    EXPECT_NEAR(volumes[0], 0.25, 1e-6);
    EXPECT_NEAR(volumes[1], 0.5, 1e-6);
    EXPECT_NEAR(volumes[2], 0.75, 1e-6);

    clearTimedSounds();
    ASSERT_NE(add(1.0f, 0.25f, 0.0f, 0.5f, 0.0f, -1), nullptr);
    // The fade out covers the last 0.5 s. At the second step 0.5 s is left, 0.5 / 0.5 = 1; at the
    // third 0.25 s is left, 0.25 / 0.5 = 0.5.
    const double expected[] = {1.0, 1.0, 0.5};
    for (double volume : expected) {
        const auto plays = step(0.25f);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NEAR(plays[0].values[2], volume, 1e-6);
    }
}

TEST_F(TimedSounds, AFollowedCharacterGivesItsPositionUntilItIsReleased) {
    auto* character = new ScriptTest::FakeCharacter(7);
    character->m_position[0] = 4.0f;
    character->m_position[1] = 5.0f;
    character->m_position[2] = 6.0f;
    const float start[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_NE(add(10.0f, 0.25f, 0.0f, 0.0f, 0.0f, -1, kSound, nullptr, 0, character, start), nullptr);
    auto plays = step(0.25f);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].values[8], 0.0) << "a point";
    EXPECT_EQ(plays[0].values[10], 4.0) << "the character's position, not the given one";
    EXPECT_EQ(plays[0].values[12], 6.0);
    character->m_position[0] = -8.0f;
    plays = step(0.25f);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].values[10], -8.0) << "it moves with the character";

    // Released and deleted: the sound stays where the character was last.
    releaseTimedSoundCharacter(character);
    // The release has to come before the delete, or the record would go on following a character
    // that no longer exists. The record itself stays because its owner is null: following a
    // character does not make it the owner.
    delete character;
    plays = step(0.25f);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].values[10], -8.0);
    EXPECT_EQ(listed(), 1u) << "only the character's own records go";
}

TEST_F(TimedSounds, StateBit4000BlocksSchedulingAndUnknownIdsStaySilent) {
    m_app.setStateFlags(0x4000);
    EXPECT_EQ(add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1), nullptr);
    EXPECT_EQ(listed(), 0u);
    m_app.setStateFlags(0);

    // With interval 0 a known id would play on every step, so the empty queue below comes from the
    // missing row.
    ASSERT_NE(add(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1, 4444), nullptr);
    EXPECT_TRUE(step(0.25f).empty());
    EXPECT_EQ(listed(), 1u) << "kept alive without a row";
}

TEST_F(TimedSounds, RemovalsTakeTheRecordsTheyName) {
    int owner = 0;
    int other = 0;
    add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, kSound, &owner, 0);
    add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, kSound, &owner, 1);
    add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 11, &owner, 1);
    add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 11, &other, 1);
    // Owner and slot must both match: the second and third records go, while the first has slot 0
    // and the fourth another owner. The removal by id 11 then takes that fourth record, whoever
    // owns it.
    removeTimedSoundsOfCharacter(&owner, 1);
    ASSERT_EQ(listed(), 2u);
    EXPECT_EQ(getTimedSounds()->owner, &owner);
    EXPECT_EQ(getTimedSounds()->slot, 0);
    removeTimedSoundsById(11);
    ASSERT_EQ(listed(), 1u);
    add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 11, &owner, 3);
    removeTimedSoundsOfCharacter(&owner, -1);
    EXPECT_EQ(listed(), 0u) << "-1 takes every slot of the owner";
}

// A script that schedules in a loop meets the list's bound: one line, then
// refusals; room made anywhere in the list takes appends at its end again.
TEST_F(TimedSounds, TheListIsBoundedAndAppendsAtItsEndAfterRemovals) {
    int owner = 0;
    for (std::uint32_t n = 0; n < kTimedSoundCapacity; ++n) {
        // The first record gets id 11 and the last one an owner, so that each end of the list can
        // be removed by itself later.
        ASSERT_NE(add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, static_cast<std::uint16_t>(n == 0 ? 11 : kSound),
                      n + 1 == kTimedSoundCapacity ? &owner : nullptr),
                  nullptr)
            << n;
    }
    m_log.clear();
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1), nullptr);
    }
    EXPECT_EQ(listed(), kTimedSoundCapacity);
    EXPECT_EQ(getTimedSoundCount(), kTimedSoundCapacity);
    EXPECT_EQ(refusalsTold(), 1u) << "told once while full";
    EXPECT_TRUE(logged(1, "addTimedSound: the list holds 256 records"));

    // The first and the last record go; new ones follow the last kept one.
    removeTimedSoundsById(11);
    // Removing the last record checks where appends go next: one linked behind the removed record
    // would drop out of the chain. Two of the 256 records are gone, so two adds fit and the third
    // is refused.
    removeTimedSoundsOfCharacter(&owner, -1);
    TimedSound* first = add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 12);
    TimedSound* second = add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 13);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1), nullptr) << "full again";
    EXPECT_EQ(listed(), kTimedSoundCapacity);
    TimedSound* last = getTimedSounds();
    while (last->next != nullptr && last->next != first) {
        last = last->next;
    }
    EXPECT_EQ(last->next, first) << "appended behind the records kept";
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(refusalsTold(), 2u) << "told again once it had had room";

    // Records the field's step ends make room as well.
    clearTimedSounds();
    EXPECT_EQ(getTimedSoundCount(), 0u);
    // The single step of 0.5 s passes the whole window of 0.25 s, so the update itself deletes the
    // record.
    ASSERT_NE(add(0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 1), nullptr);
    step(0.5f);
    EXPECT_EQ(listed(), 0u);
    ASSERT_NE(add(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1), nullptr);
    EXPECT_EQ(getTimedSounds()->next, nullptr) << "the list's end follows the deletion";
}

}  // namespace
