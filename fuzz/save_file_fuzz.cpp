// Fuzz target of the save files: any bytes, as a game and as a system
// image, sealed or bare, are accepted or refused without a read past the
// file, and a file accepted as it is stays accepted in the menu's
// zero-filled read buffer; then the same bytes as a slot picture, whose
// pixels are read only when its header holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/title/save_seal.h"
#include "game/title/save_thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > SaveSeal::kBufferSize) {
        return 0;
    }
    // An exact-size copy, so that any read past the file is seen by the sanitizer.
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[size]);
    if (size != 0) {
        std::memcpy(exact.get(), data, size);
    }
    static std::vector<std::uint8_t> buffer(SaveSeal::kBufferSize);
    std::memset(buffer.data(), 0, buffer.size());
    if (size != 0) {
        std::memcpy(buffer.data(), data, size);
    }
    for (std::int32_t kind : {SaveSeal::kCheckGame, SaveSeal::kCheckSystem}) {
        SaveSeal::CheckResult alone;
        SaveSeal::CheckResult read;
        const std::uint8_t* payload = nullptr;
        if (!SaveSeal::checkImageBytes(exact.get(), static_cast<std::uint32_t>(size), kind, alone, &payload) ||
            !SaveSeal::checkImageBytes(buffer.data(), SaveSeal::kBufferSize, kind, read, &payload)) {
            std::abort();
        }
        if (alone.accepted() && !read.accepted()) {
            std::abort();
        }
    }
    ThumbnailLayout layout;
    if (readThumbnailLayout(exact.get(), static_cast<std::uint32_t>(size), layout)) {
        std::vector<std::uint8_t> pixels(std::size_t{layout.width} * 4 * layout.height);
        copyThumbnailPixels(exact.get(), layout, pixels.data(), layout.width * 4);
    }
    return 0;
}
