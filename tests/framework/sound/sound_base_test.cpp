/*
 * Drives FSound and reads back the operations it records, along with the rates, volumes and stream
 * states it keeps. No sound needs to be heard: the record list shows which calls were accepted, in
 * what order and with which values. init() has to come first, since playing before it is refused.
 */
#include "framework/sound/sound_base.h"

#include <gtest/gtest.h>

namespace {

using Operation = FSoundBase::Operation;

TEST(SoundBase, RecordsEveryOperationInOrder) {
    FSound sound;
    // Refused with 9 and not recorded: the expected list starts with Init.
    EXPECT_EQ(sound.playBgm("bgm_title", 0, 0, 1.0f, 0.5f, 0.5f, 0), 9) << "not initialised";
    ASSERT_EQ(sound.init(), 0);
    EXPECT_EQ(sound.playBgm("bgm_title", 0, 0, 0.8f, 0.5f, 0.5f, 0), 0);
    EXPECT_EQ(sound.playSe("se_ok", false, 1, 1.0f, 0, 0, 0, 0.0f, 0, nullptr, -1, false, 0.0f), 0);
    sound.setSePitch("se_ok", 24.0f, 0.0f, 0);
    sound.setSePitch("se_ok", -24.0f, 0.0f, 0);
    // 1e-8 is below float precision near 1, so the sum is exactly 1.0f. No change means no record,
    // and only the 1.5 call appears in the list.
    sound.setPlaybackRate(1.0f + 1e-8f);
    sound.setPlaybackRate(1.5f);
    sound.setCategoryVolume(2, 0.25f);
    EXPECT_EQ(sound.terminate(), 0);
    const Operation expected[] = {Operation::Init,       Operation::PlayBgm,          Operation::PlaySe,
                                  Operation::SetSePitch, Operation::SetSePitch,       Operation::SetPlaybackRate,
                                  Operation::SetCategoryVolume, Operation::Terminate};
    ASSERT_EQ(sound.recordCount(), std::size(expected));
    for (std::uint32_t index = 0; index < sound.recordCount(); ++index) {
        EXPECT_EQ(sound.record(index).m_operation, expected[index]) << index;
    }
    EXPECT_STREQ(sound.record(1).m_name, "bgm_title");
    EXPECT_FLOAT_EQ(sound.record(3).m_values[0], 2.0f) << "upwards at most one octave";
    EXPECT_FLOAT_EQ(sound.record(4).m_values[0], 0.5f) << "downwards at most half";
    EXPECT_FLOAT_EQ(sound.playbackRate(), 1.5f);
    EXPECT_FLOAT_EQ(sound.categoryVolume(2), 0.25f);
}

TEST(SoundBase, BgmStateFollowsStartsAndStops) {
    FSound sound;
    sound.init();
    EXPECT_EQ(sound.getBgmState(0, "bgm_field"), 0);
    sound.playBgm("bgm_field", 0, 0, 1.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(sound.getBgmState(1, "bgm_field"), 1);
    EXPECT_EQ(sound.getBgmState(0, "bgm_field"), 0);
    EXPECT_EQ(sound.getBgmState(1, nullptr), 0);
    sound.stopBgm(2.0f, 1);
    // The states seen here are 0 for not playing, 1 for playing and 2 for fading out. A stop with
    // no fade goes straight to 0.
    EXPECT_EQ(sound.getBgmState(1, "bgm_field"), 2);
    const std::uint32_t before = sound.recordCount();
    sound.setBgmVolume(0.2f, 1.0f, 1);
    EXPECT_EQ(sound.recordCount(), before) << "a stream fading out to stop keeps its fade";
    sound.stopBgm(0.0f, 1);
    EXPECT_EQ(sound.getBgmState(1, "bgm_field"), 0);
    EXPECT_EQ(sound.playBgm("x", 0, 0, 1.0f, 0.0f, 0.0f, 5), 9);
    EXPECT_FALSE(sound.isSoundActive("bgm_field")) << "nothing plays";
}

TEST(SoundBase, KeepsTheLatestRecordsWhenFull) {
    FSound sound;
    sound.init();
    // Init and the preloads make capacity + 11 records, so the oldest 11 drop out. The last name,
    // s265, is capacity + 9, which puts the capacity at 256.
    for (std::uint32_t index = 0; index < FSoundBase::kRecordCapacity + 10; ++index) {
        sound.preloadSound(("s" + std::to_string(index)).c_str());
    }
    EXPECT_STREQ(sound.record(0).m_name, "s10") << "the init record and s0-s9 went first";
    EXPECT_STREQ(sound.record(FSoundBase::kRecordCapacity - 1).m_name, "s265");
}

}  // namespace
