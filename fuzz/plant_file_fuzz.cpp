// Fuzz target of the plant placement reader: the input is a file image.
// Nothing may crash, overrun the image or leak; a refused image leaves no
// record, an accepted one has every count within its bytes. The image is
// then the map's placement file: the field loads it, makes the plants' map
// objects by the names the records hold, shows and hides them by name, runs
// a frame of their fades and releases them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "tools/tbl/tbl_writer.h"
#include "fuzz/fuzz_support.h"
#include "game/field/plant_file.h"

namespace {

// The game root the field reads "data/plt//fz.plt" below, as the current folder.
const std::filesystem::path& gameRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path path = FuzzSupport::scratchPath("plant_file_fuzz");
        std::filesystem::create_directories(path / "data" / "plt");
        std::filesystem::current_path(path);
        return path;
    }();
    return root;
}

void throughTheField(const std::uint8_t* data, std::size_t size) {
    static KX3App app;
    static FieldMap field(0, &app);
    static const bool named = (app.setCurrentMapName("fz"), true);
    (void)named;
    if (!TblTool::writeFileBytes((gameRoot() / "data" / "plt" / "fz.plt").string(), TblTool::Bytes(data, data + size))) {
        return;
    }
    if (field.loadPlantFile() == 0) {
        field.createPlantObjects();
        const FieldInstancing& instancing = field.getInstancing();
        for (std::uint32_t n = 0; n < instancing.plants.count() && n < 8; ++n) {
            // The record's own name, however the file ends it.
            char name[sizeof(PlantHeader::name) + 1] = {};
            std::memcpy(name, instancing.plants[n].header.name, sizeof(PlantHeader::name));
            field.showPlants(name, (n & 1) != 0);
            (void)field.plantDistanceFade(instancing.plants[n]);
        }
        (void)field.countDrawnPlants(false);
        (void)field.countDrawnPlants(true);
        field.updatePlants(1.0f / 30.0f);
    }
    field.releasePlants();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    Zizuz::PArray<PlantRecord> records;
    const std::int32_t result = PlantFile::readImage(data, size, records);
    std::uint64_t bytes = PlantFile::kPreambleSize;
    for (const PlantRecord& record : records) {
        bytes += sizeof(PlantHeader) + std::uint64_t{record.header.transformCount} * PlantFile::kTransformSize;
        if (record.header.transformCount != 0 && record.transforms == nullptr) {
            std::abort();
        }
    }
    if ((result != 0 && records.count() != 0) || (result == 0 && bytes > size)) {
        std::abort();
    }
    PlantFile::freeTransforms(records);
    throughTheField(data, size);
    return 0;
}
