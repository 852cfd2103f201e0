// The event commands on a real field: wanted monsters registered by the map
// script on field characters, and the timed sounds the field advances,
// that follow its characters and that end with them and with the map.
#include <gtest/gtest.h>

#include <cmath>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "game/script/script_thread.h"
#include "game/script/timed_sounds.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

// Runs event commands from small map scripts on a real field and checks what they leave on
// characters, map objects, the environment and the timed sound list. The fixture writes two maps
// with their scripts and enters the first; run() then starts a function of the map script by name.
// Results come back through the field's getters, through work values the scripts set, and through
// the lines in the log sink. The timed sound list is reached by free functions and not through the
// field, so it is emptied around each test. Where time matters, a test steps the field itself, one
// sixtieth of a second at a time.
constexpr float kDt = 1.0f / 60.0f;

constexpr const char* kFlatMap = R"(Ops version=1
  MapSetting
)";

class FieldEventCommands : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kFlatMap);
        writeMap("m0200", kFlatMap);
        // AniSing only waits, so its thread stays busy for a known time; AniTurn adds one to work
        // 200 at each run, which lets a test count how often a turn played it.
        writeScript("scripts/ani/dat/chr0005.dat",
                    ".script chr0005\n.function \"AniSing\" @sing\n.function \"AniTurn\" @turn\n"
                    "sing:\n  wait 1000\n  return\n"
                    "turn:\n  set_work 200 [ work:200 1 + ]\n  return\n");
        // Wanted registers character 7 twice with different radii and positions, so the surviving
        // record shows which call won. Missing names character 8, which no test here adds.
        // TurnSlow and WaitSing set works 201 and 202 only after their waits, as proof that the
        // wait ended.
        writeScript("scripts/scena/dat/m0100.dat",
                    ".script m0100\n.function \"Wanted\" @wanted\n.function \"Missing\" @missing\n"
                    "wanted:\n"
                    "  set_wanted_monster 7 3.0 1.0 2 10.0 0.0 -4.0 90.0 5\n"
                    "  set_wanted_monster 7 4.0 1.0 2 11.0 0.0 -4.0 90.0 5\n"
                    "  return\n"
                    "missing:\n  set_wanted_monster 8 3.0 1.0 2 10.0 0.0 -4.0 90.0 5\n  return\n"
                    ".function \"TurnNow\" @now\n.function \"TurnSlow\" @slow\n.function \"WaitSing\" @sing\n"
                    "now:\n  turn_chr 5 90.0 0.0 0\n  return\n"
                    "slow:\n  turn_chr 5 180.0 0.5 0\n  wait_chr_turn 5 1.0\n  set_work 201 [ 1 ]\n  return\n"
                    "sing:\n  wait_chr_thread 5 1 \"\"\n  set_work 202 [ 1 ]\n  return\n"
                    ".function \"Shadows\" @shadows\n.function \"Crates\" @crates\n"
                    "shadows:\n  set_map_param 1 5.0\n  set_map_param 2000 1 2.5 0\n  return\n"
                    "crates:\n  map_object_collision 30 \"crate01\" \"BOX\" \"STATIC\" \"WALL\" 1 1 1\n"
                    "  set_map_param 4001 \"crate*\" 0.5 250 1\n  set_map_param 4001 \"barrel*\" 0.5 0 0\n  return\n");
        // The second map has a function of the same name and the same "crate*" pattern, but
        // another object and another target value, so a result from the wrong map can't pass.
        writeScript("scripts/scena/dat/m0200.dat",
                    ".script m0200\n.function \"Crates\" @crates\n"
                    "crates:\n  map_object_collision 30 \"crate02\" \"BOX\" \"STATIC\" \"WALL\" 1 1 1\n"
                    "  set_map_param 4001 \"crate*\" 0.75 0 0\n  return\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // Emptied before the map is entered, so that listed() counts only what the test itself
        // adds.
        clearTimedSounds();
        enter("m0100", "DefaultEntry");
    }
    void TearDown() override {
        // The records point at the field's characters, so the list goes first, while those
        // characters still exist.
        clearTimedSounds();
        FieldOnMaps::TearDown();
    }
    bool run(const char* function) {
        return runScriptFunction(&m_field->getScript(FieldMap::kMapScript), function, 0xFFFF);
    }
    // Counts by following the next links from the head; an empty list has a null head and gives 0.
    static std::size_t listed() {
        std::size_t n = 0;
        for (TimedSound* record = getTimedSounds(); record != nullptr; record = record->next) {
            ++n;
        }
        return n;
    }
};

TEST_F(FieldEventCommands, AWantedMonsterIsRegisteredOnceAndLeavesWithItsCharacter) {
    CharWork* monster = m_field->addCharacter(7);
    ASSERT_NE(monster, nullptr);
    ASSERT_TRUE(run("Wanted"));
    EXPECT_EQ(m_field->getWantedMonsterCount(), 1u) << "twice for one character keeps one record";
    const WantedMonsterRecord* record = m_field->findWantedMonster(monster);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->monsterId, 7);
    EXPECT_FLOAT_EQ(record->radius, 3.0f) << "the first registration stands";
    EXPECT_FLOAT_EQ(record->point[0], 10.0f);
    // The script gives the heading in degrees and the record holds radians: 90 becomes 1.5707963.
    EXPECT_NEAR(record->heading, 1.5707963f, 1e-5);
    EXPECT_EQ(record->d, 5);
    EXPECT_NE(monster->m_charFlags2 & 0x40000000u, 0u) << "the second word: bit 0x40000000 of the first is another mark";
    EXPECT_EQ(monster->getCharFlags() & 0x40000000u, 0u);

    // The encounter step reads the list every frame: a released monster
    // must leave no record pointing at it.
    m_field->releaseCharacter(static_cast<std::uint16_t>(7));
    EXPECT_EQ(m_field->getWantedMonsterCount(), 0u);
    // Three steps make the field go through its list after the release; a record left behind would
    // be followed here to a freed character.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(m_field->update(kDt), 0);
    }

    ASSERT_TRUE(run("Missing"));
    EXPECT_EQ(m_field->getWantedMonsterCount(), 0u);
    // A missing character is reported at level 1 with its id, and no record is made.
    EXPECT_TRUE(m_sink.contains(1, "set_wanted_monster( キャラID 8 ) キャラがいません\n"));
}

TEST_F(FieldEventCommands, TheFieldAdvancesTimedSoundsAndEndsThemWithTheirOwners) {
    CharWork* walker = m_field->addCharacter(3);
    CharWork* owner = m_field->addCharacter(4);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(owner, nullptr);
    ScriptCharacter* followed = walker;
    ScriptCharacter* owning = owner;
    // The fifth value, 5.0, is the delay in seconds and the seventh is the slot, here 0. One step
    // of 1/60 leaves a delay of about 4.983.
    TimedSound* sound = addTimedSound(1.0f, 0.1f, 0.0f, 0.0f, 5.0f, -1, 0, owning, 10, 1.0f, 0.0f, 0.0f, 0.0f, 0,
                                      nullptr, 0.0f, nullptr, followed);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(m_field->update(kDt), 0);
    EXPECT_NEAR(sound->delay, 5.0f - kDt, 1e-5) << "the field's step advances the list";

    // The followed character goes first: the record stays without it and
    // the next steps touch nothing freed (AddressSanitizer watches).
    m_field->releaseCharacter(static_cast<std::uint16_t>(3));
    // Only the owner's release removes a record. Losing the followed character merely clears the
    // pointer to it, so the record is still listed.
    ASSERT_EQ(listed(), 1u);
    EXPECT_EQ(getTimedSounds()->followed, nullptr);
    // With no delay left, the next three steps work on the sound itself, now without a character
    // to follow, and not only on its countdown.
    sound->delay = 0.0f;
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(m_field->update(kDt), 0);
    }
    m_field->releaseCharacter(static_cast<std::uint16_t>(4));
    EXPECT_EQ(listed(), 0u) << "the owner's records end with it";

    // An animation function restarted on a thread ends that thread's sounds.
    CharWork* singer = m_field->addCharacter(5);
    ASSERT_NE(singer, nullptr);
    ASSERT_TRUE(singer->loadAniScript("chr0005", false, false));
    ScriptCharacter* singing = singer;
    // Two records of one character, on slots 1 and 0: the function started on thread 1 must end
    // the first and leave the second.
    addTimedSound(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 1, singing, 10, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f,
                  nullptr, nullptr);
    addTimedSound(1.0f, 0.1f, 0.0f, 0.0f, 0.0f, -1, 0, singing, 10, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f,
                  nullptr, nullptr);
    ASSERT_TRUE(singer->play_ani(1, "AniSing", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    ASSERT_EQ(listed(), 1u);
    EXPECT_EQ(getTimedSounds()->slot, 0);

    // Leaving the map deletes them all.
    enter("m0200", "DefaultEntry");
    // The slot 0 record was still listed before the change of map, so 0 here means that the change
    // removed it.
    EXPECT_EQ(listed(), 0u);
}

TEST_F(FieldEventCommands, MapSettingsChangeTheEnvironmentAndRestoreTheMapsOwn) {
    FieldEnvironment& env = m_field->getEnvironment();
    // 30 becomes the map's own value. The script's 5.0 must change only the current one, or
    // nothing would be left to go back to.
    env.shadowHorizontal.set(30.0f);
    env.reflectionHeight.set(1.0f);
    env.mapFlags = 0;
    // The saved height 7.0 differs from the map's 1.0 and the script's 2.5, so the height read at
    // the end tells which of the three was restored.
    m_field->getScriptMapSettings().savedReflection = false;
    m_field->getScriptMapSettings().savedReflectionHeight = 7.0f;
    ASSERT_TRUE(run("Shadows"));
    EXPECT_EQ(env.shadowHorizontal.current, 5.0f);
    EXPECT_EQ(env.shadowHorizontal.map, 30.0f);
    EXPECT_NE(env.mapFlags & MapFlag::kReflection, 0u);
    EXPECT_EQ(env.reflectionHeight.current, 2.5f);
    EXPECT_EQ(m_field->getScriptMapSettings().savedReflectionHeight, 7.0f) << "save 0 keeps the saved state";

    // Applied directly, without a script: mode 1 is the shadow setting that Shadows used, and -1
    // asks for the map's value, 30.
    MapParam restore;
    restore.mode = 1;
    restore.values[0] = -1.0f;
    m_field->applyScriptMapParam(restore);
    EXPECT_EQ(env.shadowHorizontal.current, 30.0f) << "a negative value puts the map's own back";
    // Mode 2001 brings back the saved pair and not the map's: reflection off and height 7.0.
    restore.mode = 2001;
    m_field->applyScriptMapParam(restore);
    EXPECT_EQ(env.mapFlags & MapFlag::kReflection, 0u);
    EXPECT_EQ(env.reflectionHeight.current, 7.0f);
}

TEST_F(FieldEventCommands, ObjectStealthFindsTheObjectsOfTheMapNowEntered) {
    ASSERT_TRUE(run("Crates"));
    ObjectWork* first = m_field->findMapObject("crate01");
    ASSERT_NE(first, nullptr) << "a collision-only object joins the map objects";
    // The command's 0.5 is the target and its 250 is in milliseconds, kept as 0.25 seconds.
    EXPECT_FLOAT_EQ(first->getStealthTarget(), 0.5f);
    EXPECT_FLOAT_EQ(first->m_stealthSeconds, 0.25f);
    EXPECT_EQ(m_sink.lines().size() > 0, true);
    std::size_t notFound = 0;
    // Whole lines are compared and counted, so a message repeated for each object tried would fail
    // as well.
    for (const std::string& line : m_sink.lines()) {
        notFound += line == "set_obj_stealth : \"barrel*\" is not found\n" ? 1 : 0;
    }
    EXPECT_EQ(notFound, 1u) << "one line for the pattern that matches nothing";

    // The same pattern on the next map reaches its own objects, not the freed ones.
    enter("m0200", "DefaultEntry");
    // The map script slot now holds the second map's script, so the same name runs the other body.
    ASSERT_TRUE(runScriptFunction(&m_field->getScript(FieldMap::kMapScript), "Crates", 0xFFFF));
    ObjectWork* second = m_field->findMapObject("crate02");
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getStealthTarget(), 0.75f);
    EXPECT_EQ(m_field->findMapObject("crate01"), nullptr);
}

TEST_F(FieldEventCommands, TurnsAndWaitsOnARealCharacter) {
    CharWork* walker = m_field->addCharacter(5);
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(walker->loadAniScript("chr0005", false, false));
    ASSERT_TRUE(run("TurnNow"));
    // 90 degrees in the script is 1.5707963 radians on the character.
    EXPECT_NEAR(walker->getRotationY(), 1.5707963f, 1e-4) << "time 0 turns at once";
    EXPECT_EQ(m_app.getWork(200), 0) << "without AniTurn";

    KX3Script& map = m_field->getScript(FieldMap::kMapScript);
    ScriptScnThread& thread = m_field->getFieldThread(1);
    // Starting the function already runs it up to its first wait: work 200 is read right after,
    // before any step.
    ASSERT_TRUE(startScriptFunction(&map, &thread, "TurnSlow", true, true, false, true));
    EXPECT_EQ(m_app.getWork(200), 1) << "a timed turn plays AniTurn";
    int frames = 0;
    // The field steps its characters; the test resumes the script's thread.
    while (thread.isRunning() && frames < 2000) {
        // The field steps first, so the thread's wait looks at a turn that has already moved on
        // this frame. The cap of 2000 frames turns a wait that never ends into a failure and not a
        // hang.
        ASSERT_EQ(m_field->update(kDt), 0);
        thread.update(kDt);
        ++frames;
    }
    EXPECT_EQ(m_app.getWork(201), 1) << "the wait ends when the turn does";
    EXPECT_GT(frames, 2);
    EXPECT_FALSE(walker->isTurning(1.0f));

    // Thread 1 of the character is the one WaitSing names, so the script is held exactly as long
    // as AniSing runs there.
    ASSERT_TRUE(walker->play_ani(1, "AniSing", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    ASSERT_TRUE(startScriptFunction(&map, &thread, "WaitSing", true, true, false, true));
    EXPECT_TRUE(thread.isRunning()) << "the character's thread 1 still sings";
    frames = 0;
    while (thread.isRunning() && frames < 300) {
        ASSERT_EQ(m_field->update(kDt), 0);
        thread.update(kDt);
        ++frames;
    }
    EXPECT_EQ(m_app.getWork(202), 1);
    // A wait of 1000 is one second, or 60 steps of 1/60; 55 leaves room for where in a frame the
    // wait begins and ends.
    EXPECT_GE(frames, 55) << "about a second of singing";
}

}  // namespace
