// A sound object over fake voices for the front end's rules: a voice holds a
// buffer from its preparation until it is stopped or the test drains it, and
// every level and ratio handed to the platform is kept. The update thread
// never starts; tests run the executor and the ticks themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/sound/sound_base.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_stream_params.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"

namespace SoundTest {

class FakeVoiceSound : public FSoundBase {
public:
    static constexpr std::int32_t kVoices = 66;

    int init() override {
        int result = FSoundBase::init();
        for (std::int32_t id = 0; result == 0 && id < 64; ++id) {
            if (!addSeChannel(new FSoundChannelControllerWin32(this, id))) {
                result = 13;
            }
        }
        for (std::int32_t index = 0; result == 0 && index < 2; ++index) {
            auto* stream = new FSoundStreamParamsWin32(index);
            result = stream->create();
            if (result != 0 || !addBgmChannel(new FSoundChannelControllerWin32(this, kFirstBgmId + index, stream))) {
                result = result != 0 ? result : 13;
            }
        }
        return result;
    }

    int startVoice(std::int32_t id) override {
        ++starts[id];
        return failStart ? 9 : 0;
    }
    int stopVoice(std::int32_t id) override {
        ++stops[id];
        busy[id] = false;
        return 0;
    }
    int pauseVoice(std::int32_t id) override {
        ++pauses[id];
        if (FSoundChannelController* channel = findChannel(id)) {
            channel->m_paused = true;
        }
        return 0;
    }
    int resumeVoice(std::int32_t id) override {
        ++resumes[id];
        if (FSoundChannelController* channel = findChannel(id)) {
            channel->m_paused = false;
        }
        return 0;
    }
    int setMasteringVolume(float volume) override {
        mastering = volume;
        return 0;
    }
    int setOutputLevels(std::int32_t id, float l, float r) override {
        left[id] = l;
        right[id] = r;
        ++levelCalls[id];
        return 0;
    }
    int setFrequencyRatio(std::int32_t id, float ratio) override {
        ratios[id] = ratio;
        return 0;
    }
    bool isVoiceFree(std::int32_t id) override { return id >= 0 && id < kVoices && !busy[id]; }
    int prepareSeVoice(FSoundChannelController* channel, FSoundData*, float, std::int32_t reverb, bool) override {
        if (failPrepare) {
            return 9;
        }
        busy[channel->m_id] = true;
        reverbs[channel->m_id] = reverb;
        return 0;
    }
    int prepareBgmVoice(FSoundChannelController* channel, FSoundData*, std::uint32_t startFrame) override {
        if (failPrepare) {
            return 9;
        }
        busy[channel->m_id] = true;
        bgmStarts.push_back(startFrame);
        return 0;
    }

    // The voice has played its buffers out.
    void drain(std::int32_t id) { busy[id] = false; }
    // Commands, then n ticks of the fixed step.
    void run(std::uint32_t ticks = 0) {
        executeCommands();
        for (std::uint32_t n = 0; n < ticks; ++n) {
            tick(kTickSeconds);
        }
    }
    FSoundChannelController& se(std::uint32_t index) { return *getSeChannel(index); }
    FSoundChannelController& bgm(std::uint32_t index) { return *getBgmChannel(index); }

    bool busy[kVoices] = {};
    bool failStart = false;
    bool failPrepare = false;
    float left[kVoices] = {};
    float right[kVoices] = {};
    float ratios[kVoices] = {};
    std::int32_t reverbs[kVoices] = {};
    std::uint32_t levelCalls[kVoices] = {};
    std::uint32_t starts[kVoices] = {};
    std::uint32_t stops[kVoices] = {};
    std::uint32_t pauses[kVoices] = {};
    std::uint32_t resumes[kVoices] = {};
    float mastering = -1.0f;
    std::vector<std::uint32_t> bgmStarts;
};

// A fresh sound object with the mix settings back at their start, in a
// scratch folder for the sound files a test writes.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        soundMixSettings().reset();
        ASSERT_EQ(m_sound.init(), 0);
    }
    void TearDown() override {
        m_sound.terminate();
        soundMixSettings().reset();
    }
    // Writes the file into the scratch folder; its path.
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes);

    TestSupport::ScratchRoot m_root{"sound"};
    ZizuzTest::RecordingSink m_sink;
    FakeVoiceSound m_sound;
};

}  // namespace SoundTest
