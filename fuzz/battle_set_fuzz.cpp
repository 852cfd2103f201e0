// Fuzz target of the battle sets: the input is a compiled map script loaded
// into a field's map script; every function index is fetched as a battle set
// and searched for its monster sets. Nothing may be read past the image.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "game/field/field_map.h"
#include "game/script/script_image.h"
#include "tools/tbl/tbl_writer.h"

namespace {

class DiscardingSink : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return true; }
};

std::string inputPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("battle_set_fuzz_" + std::to_string(::getpid()) + ".dat")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static FieldMap field(0, nullptr);
    (void)started;
    if (size > 1u << 20 || !TblTool::writeFileBytes(inputPath(), TblTool::Bytes(data, data + size))) {
        return 0;
    }
    KX3Script& script = field.getScript(FieldMap::kMapScript);
    if (Script::Load(&script, inputPath().c_str(), 2, true) == nullptr) {
        return 0;
    }
    const std::uint32_t entries = ScriptImage::functionTableSize(script.m_image) / 4;
    for (std::uint32_t index = 0; index <= entries && index < 1024; ++index) {
        const std::int32_t id = static_cast<std::int32_t>(index);
        (void)field.getBattleSet(id);
        const std::uint8_t* level = nullptr;
        for (const std::int32_t set : {-2, 0, 3, 4, 5, 7}) {
            (void)field.findMonsterSet(id, set, &level);
        }
    }
    script.unload();
    return 0;
}
