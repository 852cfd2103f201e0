// Fuzz target of the save image's restore: the input, zero-padded to a whole
// image, is restored in phases 0, 1 and 2 into a field with characters and
// then built again. The restore trusts nothing of the image: no id, count or
// text in it may lead a write or a read outside its area.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "fuzz/save_game_setup.h"
#include "game/app/save/save_image_layout.h"

namespace {

class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DiscardingSink sink;
    static const bool quiet = (Zizuz::setTTYCallback(&sink), KX3Script::CommonInit(), true);
    static KX3App app;
    static FieldMap field(0, &app);
    static const bool ready = (SaveFuzz::setUpField(app, field), true);
    (void)quiet;
    (void)ready;
    std::uint8_t* image = app.getSaveImage();
    if (image == nullptr) {
        return 0;
    }
    const std::size_t used = size < kSaveImageSize ? size : kSaveImageSize;
    std::memcpy(image, data, used);
    std::memset(image + used, 0, kSaveImageSize - used);
    for (std::int32_t phase = 0; phase < 3; ++phase) {
        (void)app.restoreSaveData(phase);
    }
    app.buildSaveImage(0);
    return 0;
}
