// Flags, works and menu-character flags inside a save image.
#include "game/app/save/save_image_flags.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"

// Flags are handled as single bits inside the image's bytes, so a change takes effect in the image
// at once and there is no parsed copy to write back. Setting and clearing pass through one range
// check that logs, while reading tests the range silently. The asserts tie the public counts to
// the section sizes, so a number below its count also stays inside its section.
static_assert(SaveImage::kScenarioFlags.size * 8 == kSaveImageFlagCount);
static_assert(SaveImage::kWorks.size == kSaveImageWorkCount * 4);
static_assert(SaveImage::kMenuChrFlags.size == kMenuChrFlagSets * kMenuChrFlagCharacters * 4);

namespace {

// Flags 0-255 are the current map's own.
constexpr std::uint32_t kMapFlagBytes = 32;

bool flagInRange(std::uint32_t flag, const char* operation) {
    if (flag < kSaveImageFlagCount) {
        return true;
    }
    frameworkLog(1, "%s: flag %u is outside the %u flags\n", operation, flag, kSaveImageFlagCount);
    return false;
}

}  // namespace

bool checkSaveImageFlag(const std::uint8_t* image, std::uint32_t flag) {
    // The range test stands first so that && skips the read for a bad number. Flag 300 is bit 4 of
    // byte 37.
    return flag < kSaveImageFlagCount && ((image[SaveImage::kScenarioFlags.offset + flag / 8] >> (flag % 8)) & 1u) != 0;
}

void setSaveImageFlag(std::uint8_t* image, std::uint32_t flag) {
    if (flagInRange(flag, "setSaveImageFlag")) {
        image[SaveImage::kScenarioFlags.offset + flag / 8] |= static_cast<std::uint8_t>(1u << (flag % 8));
    }
}

void clearSaveImageFlag(std::uint8_t* image, std::uint32_t flag) {
    if (flagInRange(flag, "clearSaveImageFlag")) {
        // The cast keeps the low byte of the inverted mask: flag 10 gives 0xFB on byte 1.
        image[SaveImage::kScenarioFlags.offset + flag / 8] &= static_cast<std::uint8_t>(~(1u << (flag % 8)));
    }
}

std::int32_t getSaveImageWork(const std::uint8_t* image, std::uint32_t work) {
    return work < kSaveImageWorkCount ? SaveBytes::getI32(image + SaveImage::kWorks.offset + 4 * work) : 0;
}

void refreshSaveImageFlags(std::uint8_t* image, const std::uint8_t* liveFlags,
                           const std::uint32_t liveMenuChrFlags[kMenuChrFlagSets][kMenuChrFlagCharacters]) {
    // Both sides skip the same 32 bytes, so 4,704 bytes are copied and liveFlags must be the full
    // table.
    std::memcpy(image + SaveImage::kScenarioFlags.offset + kMapFlagBytes, liveFlags + kMapFlagBytes,
                SaveImage::kScenarioFlags.size - kMapFlagBytes);
    std::uint8_t* out = image + SaveImage::kMenuChrFlags.offset;
    for (std::uint32_t set = 0; set < kMenuChrFlagSets; ++set) {
        for (std::uint32_t id = 0; id < kMenuChrFlagCharacters; ++id) {
            SaveBytes::putU32(out, liveMenuChrFlags[set][id]);
            out += 4;
        }
    }
}
