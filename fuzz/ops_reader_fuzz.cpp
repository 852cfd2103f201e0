// Fuzz target of the map description reader: the input is a description,
// read by a field map as a generated text or, when its first byte is odd,
// from a file; then read again in the reapplying mode, and once more by the
// neighbour reader into an entry box; then the map is released. The input
// is then the current map's description file of a field with its
// application, loaded as a map change loads it (its plants and the entry
// boxes' neighbours too), its instance and light blocks made and its point
// lights gathered for a frame, and released. Nothing may crash, hang,
// overrun a record or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "framework/core/xml_reader.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "tools/tbl/tbl_writer.h"

namespace {

std::string inputPath() {
    return FuzzSupport::scratchPath("ops_fuzz", ".ops").string();
}

// The game root the map loads "data/ops/fz.ops" below, as the current folder.
const std::filesystem::path& gameRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path path = FuzzSupport::scratchPath("ops_fuzz_root");
        std::filesystem::create_directories(path / "data" / "ops");
        std::filesystem::create_directories(path / "data" / "plt");
        std::filesystem::current_path(path);
        return path;
    }();
    return root;
}

void loadAsTheMap(const std::uint8_t* data, std::size_t size) {
    static KX3App app;
    static const bool named = (app.setCurrentMapName("fz"), true);
    (void)named;
    if (!TblTool::writeFileBytes((gameRoot() / "data" / "ops" / "fz.ops").string(), TblTool::Bytes(data, data + size))) {
        return;
    }
    FieldMap field(0, &app);
    (void)field.LoadMap();
    if (field.createInstanceBlocks() == 0 && field.createLightBlocks() == 0) {
        field.collectPointLights();
        field.updateMapTime(1.0f / 30.0f);
        field.updatePlants(1.0f / 30.0f);
    }
    field.freeLightBlocks();
    field.freeInstanceBlocks();
    field.ReleaseMap();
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
    loadAsTheMap(data, size);
    return 0;
}
