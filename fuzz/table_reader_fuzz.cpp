// Fuzz target of the data-table reader: the input is registered as a memory
// file under every table's file name and every table class is built from it.
// Nothing may be read past the file, and no table may crash or hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "tests/game/tables/every_table.h"
#include "tools/tbl/tbl_writer.h"

namespace {

struct FuzzFolder {
    FuzzFolder() {
        path = FuzzSupport::scratchPath("table_fuzz");
        std::filesystem::create_directories(path);
        input = (path / "input.bin").string();
        for (const char* name : TableTest::kEveryTableFile) {
            std::error_code ignored;
            std::filesystem::create_symlink("input.bin", path / (std::string(name) + ".tbl"), ignored);
        }
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
    std::string input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzFolder folder;
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), app.setFlag(1), true);
    (void)started;
    if (size > 1u << 20) {
        return 0;
    }
    if (!TblTool::writeFileBytes(folder.input, TblTool::Bytes(data, data + size))) {
        return 0;
    }
    for (const char* name : TableTest::kEveryTableFile) {
        loadMemoryFile((folder.path / (std::string(name) + ".tbl")).string().c_str(), 0, 1);
    }
    TableTest::buildEveryTable();
    for (const char* name : TableTest::kEveryTableFile) {
        releaseMemoryFile((std::string(name) + ".tbl").c_str());
    }
    return 0;
}
