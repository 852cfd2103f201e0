// Fuzz target of the recorded-input reader: the input is read as a recorded
// file and every event is applied as a replay would apply it, embedded
// commands included. No line may crash or write past the event's fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/framework_fuzz_application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Zizuz::PFramework;
    FrameworkFuzz::FuzzApplication& app = FrameworkFuzz::application();
    FrameworkFuzz::installScript(app, "", 0);
    FrameworkFuzz::recordedText().assign(reinterpret_cast<const char*>(data), size);
    FrameworkFuzz::loadRecordedText(app, nullptr);
    PRecordedInput& input = getRecordedInput();
    // Embedded commands may load the events again or run frames; each pass
    // applies one event.
    for (int pass = 0; pass < 2000 && input.m_events != nullptr && input.m_cursor < input.m_count; ++pass) {
        const PRecordedInputEvent event = input.m_events[input.m_cursor++];
        applyInputEvent(app, event, event.m_frame);
    }
    FrameworkFuzz::resetApplication(app);
    return 0;
}
