// The file interface on std::filesystem and file streams.
#include "src/tool/Tessaly/settings_storage.h"

#include "platform/os/user_folders.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Tessaly {

bool readFileStart(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(maxBytes, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return Platform::replaceUserFile(path, bytes.data(), bytes.size());
}

bool folderExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool createFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && folderExists(path);
}

}  // namespace Tessaly
