// The coaster ride's timelines against a recording ride: the finish of an
// empty timeline, events at time 0 and at equal times, the exchange sort,
// the stop event with and without its work bit, the ride-speed sounds, the
// targets and the gargoyle's hook, the finish effect, the riders' voices
// and the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/minigames/coaster/mg11_timeline.h"

namespace {

struct Ride : Mg11TimelineOwner {
    float rideTime() const override { return time; }
    std::uint32_t rideWork() const override { return work; }
    std::int16_t seatCharaId(std::int32_t seat) const override { return seat == 1 ? 11 : 22; }
    const Mg11DataTable* table() const override { return riders; }
    bool activateTarget(std::int32_t index, float appear, float leave) override {
        // Refuses without a log line, so an event for a place outside the list leaves no trace in
        // the log.
        if (index < 0 || index >= targets) {
            return false;
        }
        say("target %d %.1f %.1f", index, appear, leave);
        return true;
    }
    bool isGargoyle(std::int32_t index) const override { return index == gargoyleAt; }
    void startScriptHook(std::int32_t kind) override { say("hook %d", kind); }
    void playVoice(std::int16_t voice, std::int16_t chara) override { say("voice %d by %d", voice, chara); }
    bool openMapObject(const char* name, float speed) override {
        say("open %s %.2f", name, speed);
        return true;
    }
    void resetMapObject(const char* name) override { say("wait %s", name); }
    void playSe(std::uint16_t id) override { say("se %d", id); }
    void playSeAtCar(std::uint16_t id, float fadeIn) override { say("car se %d %.1f", id, fadeIn); }
    void stopSe(std::uint16_t id, float fadeOut) override { say("stop se %d %.1f", id, fadeOut); }
    void moveScenePlaySpeed(float speed, float seconds) override {
        say("speed %.2f over %.1f", speed, seconds);
        last = speed;
    }
    float lastPlaySpeed() const override { return last; }
    std::int32_t startScreenEffect(const char* file, float x, float y, float scale) override {
        say("effect %s %.0f %.0f %.1f", file, x, y, scale);
        // The line is logged before this choice, so failed starts can be counted in the log as
        // well.
        return effectStarts ? 7 : -1;
    }
    bool isEffectPlaying(std::int32_t) const override { return effectPlaying; }
    void stopEffect(std::int32_t work) override { say("stop effect %d", work); }

    // Formats like printf into a fixed buffer; a line longer than 127 characters is cut, not
    // overrun.
    template <class... A>
    void say(const char* format, A... args) {
        char line[128];
        (void)std::snprintf(line, sizeof line, format, args...);
        log.push_back(line);
    }
    // The log since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // The swap leaves the log empty, so the next call returns only newer lines.
        out.swap(log);
        return out;
    }

    float time = 0.0f;
    std::uint32_t work = 0;
    std::int32_t targets = 3;
    // The list index of the gargoyle's row; -1 for none.
    std::int32_t gargoyleAt = -1;
    const Mg11DataTable* riders = nullptr;
    // Set by each speed event, so the next one can tell a ride that is moving from one at rest.
    float last = 0.0f;
    bool effectStarts = true;
    bool effectPlaying = true;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// Fields not set keep their defaults. The types used in these tests: 0 voice, 1 target, 2 map
// object, 3 finish, 4 ride speed, 5 sound, 6 stop.
MG11TimeData event(float time, std::int16_t type) {
    MG11TimeData e;
    e.time = time;
    e.type = type;
    return e;
}

MG11TimeData sound(float time, std::int16_t id) {
    MG11TimeData e = event(time, 5);
    e.soundId = id;
    return e;
}

class Mg11TimelineTest : public ::testing::Test {
protected:
    // The timeline on the rows; the ride's time set before each step.
    void make(std::vector<MG11TimeData> list, bool stopped = false) {
        // The timeline points into these rows, so the fixture holds them for as long as the
        // timeline uses them.
        rows = std::move(list);
        line.create(rows.data(), static_cast<std::uint16_t>(rows.size()), stopped);
    }
    // One call is one frame and fires at most one event, however many are due.
    bool at(float t) {
        ride.time = t;
        return line.advance();
    }
    Ride ride;
    std::vector<MG11TimeData> rows;
    // Declared after the ride it points to, and so destroyed before it.
    Mg11Timeline line{&ride};
};

TEST_F(Mg11TimelineTest, AnEmptyTimelineFinishesOnTheFirstFrame) {
    make({});
    EXPECT_EQ(line.lastIndex, -1);
    EXPECT_TRUE(at(0.0f));
}

// An event fires only when the time is greater than its own: one at 2.0 is silent at exactly 2.0.
// The frame that fires the last event still returns false; the finish comes on the next.
TEST_F(Mg11TimelineTest, EventsFireAboveTheirTimeOneAFrame) {
    make({sound(0.0f, 1), sound(2.0f, 2), sound(2.0f, 3)});
    EXPECT_FALSE(at(0.0f));
    EXPECT_TRUE(ride.take().empty()) << "time 0 does not fire at exactly 0";
    EXPECT_FALSE(at(0.01f));
    EXPECT_EQ(ride.take(), Lines{"se 1"});
    EXPECT_FALSE(at(2.0f));
    EXPECT_TRUE(ride.take().empty());
    // Equal times fire on consecutive frames, then the timeline is past its end.
    EXPECT_FALSE(at(5.0f));
    EXPECT_EQ(ride.take(), Lines{"se 2"});
    EXPECT_FALSE(at(5.0f));
    EXPECT_EQ(ride.take(), Lines{"se 3"});
    EXPECT_TRUE(at(5.0f));
}

// The first slot is exchanged with the sound at time 0, which turns 1, 2, 3 into 3, 2, 1. The two
// equal times are left in that order, where a stable sort would give 3, 1, 2.
TEST_F(Mg11TimelineTest, TheExchangeSortIsNotStable) {
    make({sound(1.0f, 1), sound(1.0f, 2), sound(0.0f, 3)});
    ASSERT_EQ(line.events.count(), 3u);
    EXPECT_EQ(line.events[0]->soundId, 3);
    EXPECT_EQ(line.events[1]->soundId, 2);
    EXPECT_EQ(line.events[2]->soundId, 1);
    EXPECT_EQ(line.lastIndex, 2);
}

// With the bit the index stays on the stop event and the sound at 2.0 never comes; without it the
// event is simply passed.
TEST_F(Mg11TimelineTest, AStopEventStopsOnlyWithItsWorkBit) {
    for (const bool bit : {false, true}) {
        make({event(1.0f, 6), sound(2.0f, 9)});
        ride.work = bit ? Mg11Timeline::kStopBit : 0;
        EXPECT_FALSE(at(1.5f));
        EXPECT_EQ(line.stopped, bit);
        EXPECT_EQ(line.currentIndex, bit ? 0 : 1);
        EXPECT_FALSE(at(3.0f));
        EXPECT_EQ(ride.take(), bit ? Lines{} : Lines{"se 9"});
    }
    // A timeline made stopped (the event timeline) fires nothing until it is released.
    make({sound(0.0f, 4)}, true);
    // The time is past the event already, so only the stopped flag holds it back; once released it
    // fires at the same time value.
    EXPECT_FALSE(at(1.0f));
    EXPECT_TRUE(ride.take().empty());
    line.stopped = false;
    EXPECT_FALSE(at(1.0f));
    EXPECT_EQ(ride.take(), Lines{"se 4"});
}

// The sounds depend on the change: from 0 to 1.5 starts the run sound, from 1.5 to 3 adds none,
// and a fall to 0 stops it. They come before the speed change in the log.
TEST_F(Mg11TimelineTest, RideSpeedEventsPlayTheRunAndBrakeSounds) {
    MG11TimeData start = event(1.0f, 4);
    start.playSpeed = 1.5f;
    start.speedTime = 2.0f;
    MG11TimeData faster = start;
    faster.time = 2.0f;
    faster.playSpeed = 3.0f;
    faster.speedTime = 0.0f;
    MG11TimeData halt = event(3.0f, 4);
    make({start, faster, halt});
    (void)at(1.5f);
    EXPECT_EQ(ride.take(), (Lines{"car se 35766 0.6", "car se 35765 0.0", "speed 1.50 over 2.0"}));
    (void)at(2.5f);
    EXPECT_EQ(ride.take(), Lines{"speed 3.00 over 0.0"}) << "already moving: no sounds";
    (void)at(3.5f);
    EXPECT_EQ(ride.take(), (Lines{"stop se 35766 0.6", "car se 35765 0.0", "speed 0.00 over 0.0"}));
}

// The place in the list is the id less 4103: 4104 gives 1, 4173 gives 70, 4200 gives 97, beyond a
// list of 3, and 4000 falls below 0.
TEST_F(Mg11TimelineTest, TargetsComeIntoPlayAndTheGargoyleStartsItsHook) {
    const auto targetEvent = [](std::int16_t id) {
        MG11TimeData e = event(1.0f, 1);
        e.targetCharaId = id;
        e.appearTime = 1.5f;
        e.leaveTime = -1.0f;
        return e;
    };
    const struct {
        const char* what;
        std::int32_t targets;
        std::int32_t gargoyleAt;
        std::int16_t id;
        Lines fired;
    } kCases[] = {
        {"a target by its place", 3, -1, 4104, {"target 1 1.5 -1.0"}},
        {"past the list", 3, -1, 4200, {}},
        {"below the first id", 3, -1, 4000, {}},
        // A short list holds its gargoyle early: its row names it.
        {"the gargoyle's row at place 2", 5, 2, 4105, {"target 2 1.5 -1.0", "hook 4"}},
        {"a target beside the gargoyle", 5, 2, 4104, {"target 1 1.5 -1.0"}},
        {"the id 4173 at place 70", 71, 70, Mg11Timeline::kGargoyleId, {"target 70 1.5 -1.0", "hook 4"}},
        {"the id 4173 past a short list", 5, 2, Mg11Timeline::kGargoyleId, {}},
    };
    for (const auto& c : kCases) {
        ride.targets = c.targets;
        ride.gargoyleAt = c.gargoyleAt;
        make({targetEvent(c.id)});
        EXPECT_FALSE(at(2.0f)) << c.what;
        EXPECT_EQ(ride.take(), c.fired) << c.what;
        EXPECT_TRUE(at(2.0f)) << c.what << ": the event is passed either way";
    }
}

// A finish event holds the timeline until its effect has ended. The sound at the same time
// therefore waits, and comes one frame after the finish is reported.
TEST_F(Mg11TimelineTest, TheFinishWaitsForItsEffectAndReportsOnce) {
    make({event(1.0f, 3), sound(1.0f, 5), event(2.0f, 3)});
    ride.effectStarts = false;
    EXPECT_FALSE(at(1.5f));
    EXPECT_FALSE(at(1.5f)) << "an effect that could not start is tried again";
    ride.effectStarts = true;
    EXPECT_FALSE(at(1.5f));
    EXPECT_FALSE(at(1.6f));
    // Two failed tries and the start that worked; the frame at 1.6 only waits and adds no line.
    EXPECT_EQ(ride.take().size(), 3u);
    ride.effectPlaying = false;
    EXPECT_TRUE(at(1.7f)) << "a finish mid-way reports once";
    EXPECT_EQ(line.effect, -1);
    EXPECT_FALSE(at(1.8f));
    EXPECT_EQ(ride.take(), Lines{"se 5"});
    ride.effectPlaying = true;
    EXPECT_FALSE(at(2.5f));
    EXPECT_EQ(ride.take(), Lines{"effect minigame/mini11_04.eff 960 540 1.0"});
    // The second finish effect is still playing, so releasing the timeline has to stop it by the
    // number the ride gave.
    line.release();
    EXPECT_EQ(ride.take(), Lines{"stop effect 7"});
}

// The rows stand in the opposite order to the seats, so a voice can only be right if its row is
// found by charaId and not by place.
TEST_F(Mg11TimelineTest, VoicesComeFromTheSpeakersRow) {
    Mg11DataTable riders;
    ASSERT_EQ(riders.characters.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    riders.characters[0].charaId = 22;
    riders.characters[0].voiceId = 220;
    riders.characters[1].charaId = 11;
    riders.characters[1].voiceId = 110;
    riders.charaCount = 2;
    ride.riders = &riders;
    MG11TimeData speak = event(0.0f, 0);
    MG11TimeData silent = speak;
    silent.soundId = 3;
    make({speak, silent});
    (void)at(1.0f);
    (void)at(1.0f);
    EXPECT_EQ(ride.take(), Lines{"voice 220 by 22"}) << "seat 2 speaks; a sound id other than 0 says nothing";
    // With bit 3 either seat, by the random counter's lowest bit.
    ride.work = Mg11Timeline::kBothSeatsSpeak;
    std::vector<std::string> heard;
    for (std::uint32_t counter = 0; counter < 8; ++counter) {
        // The counter is set anew each round and the reset brings the first voice event back, so
        // the rounds differ only in the draw.
        setRandomCounter(counter);
        line.reset();
        (void)at(1.0f);
        for (const std::string& l : ride.take()) {
            heard.push_back(l);
        }
    }
    EXPECT_NE(std::find(heard.begin(), heard.end(), "voice 110 by 11"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "voice 220 by 22"), heard.end());
    // A rider without a row says nothing.
    riders.charaCount = 0;
    line.reset();
    (void)at(1.0f);
    EXPECT_TRUE(ride.take().empty());
}

// The object is opened at 1.5 and the stop event holds the timeline at 2.5. The reset then puts
// the object back to waiting, clears the stop and starts again from index 0.
TEST_F(Mg11TimelineTest, ResetRewindsRestartsAndClosesTheObjects) {
    MG11TimeData open = event(1.0f, 2);
    open.objectName = "O_GATE";
    open.animSpeed = 0.5f;
    make({open, event(2.0f, 6)});
    ride.work = Mg11Timeline::kStopBit;
    (void)at(1.5f);
    (void)at(2.5f);
    EXPECT_EQ(ride.take(), Lines{"open O_GATE 0.50"});
    ASSERT_TRUE(line.stopped);
    line.reset();
    EXPECT_EQ(ride.take(), Lines{"wait O_GATE"});
    EXPECT_FALSE(line.stopped);
    EXPECT_EQ(line.currentIndex, 0);
    // An empty timeline stays as it was.
    make({}, true);
    line.reset();
    EXPECT_TRUE(line.stopped);
}

}  // namespace
