// Fuzz target of the play-session reader: the input is read as a replay's
// file, then the recorded answers are asked for over the frames the file
// names, as a replay asks for them. No line may crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/framework/session/play_session.h"
#include "platform/input/input_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Platform::startInputSession(Platform::InputSessionMode::kReplay, nullptr, nullptr);
    if (Zizuz::PFramework::readPlaySessionText(reinterpret_cast<const char*>(data), size, "fuzz") ==
        Zizuz::ZE_RESULT_NO_ERROR) {
        namespace Session = Platform::InputSession;
        std::uint8_t keys[256];
        Platform::MouseState mouse;
        Platform::PadState pad;
        for (std::uint32_t frame = 0; frame < 64; ++frame) {
            Platform::setInputSessionFrame(frame == 0 ? Platform::kInputSessionStartFrame : frame - 1);
            Session::replayEnumeration([](const Platform::InputDeviceInstance&, void*) { return true; }, nullptr);
            Session::replayXInput();
            Session::replayAcquire(Platform::kDeviceTypeKeyboard);
            Session::replayKeyboard(keys);
            Session::replayMouse(mouse);
            for (std::uint32_t index = 0; index < 5; ++index) {
                Session::replayPad(index, pad);
            }
        }
    }
    Zizuz::PFramework::stopPlaySession();
    Platform::stopInputSession();
    return 0;
}
