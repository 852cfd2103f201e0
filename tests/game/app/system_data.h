// The files the game's start-up reads, written into a game root for tests
// from the demo data's pieces: the five save icons and the five system
// packages (a texture for every system image, sized by its slot, the shader
// effects, the shared mesh instance), with chosen files or assets left out so
// each start-up step can be made to fail.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace GameAppTest {

struct SystemDataOptions {
    // Folder suffix of the language: "", "_tc" or "_ko".
    std::string language;
    // Files under the root that are not written ("data/system/win32/autoicon.bmp",
    // "data/asset/D3D11/S_SHADER.pkg").
    std::set<std::string> missingFiles;
    // Assets left out of their package ("GENERIC_SHADER", "I_BLACK").
    std::set<std::string> missingAssets;
    // Folders written so the development archive is not wanted.
    bool mapAndCharacterFolders = true;
};

// The size of the generated texture of each system image slot: (slot + 1) x 2.
inline std::uint32_t systemImageWidth(std::uint32_t slot) { return slot + 1; }
constexpr std::uint32_t kSystemImageHeight = 2;

// The rendering classes and the cluster reader, and the null device that
// textures are created on; once per process.
void startSystemDataReading();

// False with the problem in *problem when a file cannot be written.
bool writeSystemData(const std::string& root, const SystemDataOptions& options, std::string* problem = nullptr);

}  // namespace GameAppTest
