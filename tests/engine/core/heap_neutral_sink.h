// A test sink that leaves out the process heap's start-up line. The engine's
// own heap writes it whenever it sets its arena up again (after its last block
// was freed) and the system allocator's stand-in does not, so the lines and
// levels a test compares read the same with either heap.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/memory.h"
#include "tests/engine/core/recording_sink.h"

namespace ZizuzTest {

class HeapNeutralSink : public RecordingSink {
public:
    void output(std::uint32_t level, const char* text) override {
        static const std::string startUp = "AllocMem: " + std::to_string(Zizuz::kHeapArenaSize) + " bytes\n";
        if (level != 7 || startUp != text) {
            RecordingSink::output(level, text);
        }
    }
};

}  // namespace ZizuzTest
