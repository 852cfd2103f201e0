// Fuzz target of the WebM movie stream: the input is a movie file in memory.
// It is opened, stepped a bounded number of times with its pictures copied
// into two textures on the null device and its sound queue drained, then
// closed; no input may crash, hang, leak or write past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/video/video_stream_webm.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kStepLimit = 60;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzSupport::DiscardingSink sink;
    Zizuz::setTTYCallback(&sink);
    setenv("KORVANE_D3D11_DEVICE", "null", 1);
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::getRenderInterfaceLocked().createDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Zizuz::PVideo::PVideoStreamWebM stream;
    if (stream.open(data, size, "fuzz.webm")) {
        Zizuz::PRendering::PTexture2D luma;
        Zizuz::PRendering::PTexture2D chroma;
        std::int16_t samples[4096];
        for (int step = 0; step < kStepLimit && stream.isPlaying(); ++step) {
            stream.readFrame(step == 0 ? 0.0f : 0.1f);
            stream.uploadFrame(luma, chroma);
            while (stream.popAudioSamples(samples, 4096) != 0) {
            }
        }
    }
    stream.close();
    return 0;
}
