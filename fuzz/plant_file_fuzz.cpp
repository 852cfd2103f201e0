// Fuzz target of the plant placement reader: the input is a file image.
// Nothing may crash, overrun the image or leak; a refused image leaves no
// record, an accepted one has every count within its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/field/plant_file.h"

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
    return 0;
}
