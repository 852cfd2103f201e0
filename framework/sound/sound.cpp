// The game's sound object: its channels and threads.
#include "framework/sound/sound.h"

#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_stream_params.h"

FSound::~FSound() = default;

int FSound::init() {
    int result = FSoundBase::init();
    if (result != 0) {
        return result;
    }
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(kSeChannels); ++id) {
        if (!addSeChannel(new FSoundChannelControllerWin32(this, id))) {
            return 13;
        }
    }
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(kBgmChannels); ++index) {
        auto* stream = new FSoundStreamParamsWin32(index);
        if (stream == nullptr || (result = stream->create()) != 0) {
            delete stream;
            return result != 0 ? result : 13;
        }
        auto* channel = new FSoundChannelControllerWin32(this, kFirstBgmId + index, stream);
        if (channel == nullptr) {
            delete stream;
            return 13;
        }
        if (!addBgmChannel(channel)) {
            delete channel;
            return 13;
        }
    }
    return startUpdateThread();
}

int FSound::terminate() {
    int result = stopUpdateThread();
    if (result != 0) {
        return result;
    }
    stopAllAndWait();
    return FSoundBase::terminate();
}
