// Fuzz target of the map description reader: the input is a description,
// read by a field map as a generated text or, when its first byte is odd,
// from a file; then read again in the reapplying mode, and once more by the
// neighbour reader into an entry box; then the map is released. Nothing may
// crash, hang, overrun a record or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "framework/core/xml_reader.h"
#include "fuzz/fuzz_support.h"
#include "game/field/field_map.h"

namespace {

std::string inputPath() {
    return FuzzSupport::scratchPath("ops_fuzz", ".ops").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const std::string path = inputPath();
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    if (size > 4u << 20) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<std::uint32_t>(size);
    FieldMap field(0, nullptr);
    if (size > 0 && (data[0] & 1) != 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
        (void)field.readDescription(path.c_str(), nullptr, 0, false);
    } else {
        (void)field.readDescription(nullptr, text, length, false);
    }
    (void)field.readDescription(nullptr, text, length, true);
    EntryBox box;
    std::strncpy(box.entry, "EN_a", sizeof box.entry - 1);
    (void)parseXmlMemory(text, length, &box, &FieldMap::onNearOpsElementStart, nullptr);
    field.ReleaseMap();
    return 0;
}
