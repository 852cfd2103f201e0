// The game's reader run over a plant placement file.
#include "tools/plt/plt_dump.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/field/plant_file.h"

namespace PltTool {

// The text is filled in either way: a file that cannot be opened gives only "result 10", without
// calling the reader. After a refusal by the reader, its code is still followed by the records it
// left in the array.
bool dumpFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        text = "result 10\n";
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Zizuz::PArray<PlantRecord> records;
    const std::int32_t result =
        PlantFile::readImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), records);
    char line[512];
    std::snprintf(line, sizeof line, "result %d\nrecords %u\n", static_cast<int>(result), records.count());
    text = line;
    for (std::uint32_t n = 0; n < records.count(); ++n) {
        const PlantHeader& h = records[n].header;
        std::snprintf(line, sizeof line, "plant %s %s 0x%x %g %g transforms %u\n", h.name, h.asset, h.flags,
                      static_cast<double>(h.fadeStart), static_cast<double>(h.fadeEnd), h.transformCount);
        text += line;
        for (std::uint32_t t = 0; t < h.transformCount; ++t) {
            text += "t";
            for (int k = 0; k < 16; ++k) {
                // The transforms lie in one flat array, 16 values each: value 3 of transform 2 is
                // at 2 x 16 + 3 = 35.
                std::snprintf(line, sizeof line, " %g", static_cast<double>(records[n].transforms[t * 16 + k]));
                text += line;
            }
            text += "\n";
        }
    }
    // Must come after the last use of the transforms above.
    PlantFile::freeTransforms(records);
    return result == 0;
}

}  // namespace PltTool
