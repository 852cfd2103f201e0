// Fuzz target of what -auto_load takes at start-up: the input is a flags
// byte, a system save block and a save image (zero-padded, as a short file
// reads). Flag 1 reseals the system save's hash and flag 2 the image's before
// the checks, so changed bytes behind the headers reach what is taken. Taken
// data is then used as a start-up uses it: the system settings
// applied, the image restored in its three phases, three frames of the
// restored field's threads run, the image built again, and its
// map name named as the next map, which must stay a plain name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/core/name_hash.h"
#include "fuzz/save_game_setup.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/system_save_data.h"

namespace {

bool isPlainMapName(const char* name) {
    for (const char* c = name; *c != '\0'; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KX3App& app = SaveFuzz::fuzzGame();
    if (size < 1 || app.getSaveImage() == nullptr) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    ++data;
    --size;

    SystemSaveData system;
    const std::size_t systemBytes = size < SystemSaveData::kSize ? size : SystemSaveData::kSize;
    std::memcpy(system.bytes, data, systemBytes);
    if ((flags & 1) != 0) {
        const std::uint32_t hash = nameHash(system.data(), SystemSaveData::kDataSize);
        std::memcpy(system.bytes + 12, &hash, sizeof hash);
    }
    static std::vector<std::uint8_t> image(kSaveImageSize);
    const std::size_t imageBytes = size - systemBytes < kSaveImageSize ? size - systemBytes : kSaveImageSize;
    std::memcpy(image.data(), data + systemBytes, imageBytes);
    std::memset(image.data() + imageBytes, 0, kSaveImageSize - imageBytes);
    if ((flags & 2) != 0) {
        sealSaveImage(image.data());
    }

    app.setNextMapName("");
    if (app.takeAutoLoadedSystemSave(system.bytes, SystemSaveData::kSize)) {
        (void)app.applySystemSettings();
    }
    if (app.takeAutoLoadedSaveImage(image.data(), kSaveImageSize)) {
        if (!isPlainMapName(app.getNextMapName())) {
            std::abort();
        }
        for (std::int32_t phase = 0; phase < 3; ++phase) {
            (void)app.restoreSaveData(phase);
        }
        SaveFuzz::runRestoredFrames();
        app.buildSaveImage(0);
    } else if (std::memcmp(app.getNextMapName(), "", 1) != 0) {
        // A refused image names no map.
        std::abort();
    }
    return 0;
}
