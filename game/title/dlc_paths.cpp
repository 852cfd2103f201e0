/*
 * Chooses a package path pattern by item index and language, leaving the package name for the
 * caller to fill in.
 */
#include "game/title/dlc_paths.h"

#include "framework/core/file.h"

const char* getDlcAssetPathFormat(std::int32_t dlcIndex, std::uint32_t language) {
    if (dlcIndex == -1 || dlcIndex == 0xFFFF) {
        return nullptr;
    }
    static const char* const kLanguagePatterns[] = {"data/dlc/asset_tc/D3D11/%s.pkg", "data/dlc/asset_ko/D3D11/%s.pkg"};
    // Language 1 takes entry 0 and language 2 entry 1; other values never index the array.
    if ((language == 1 || language == 2) && FFile::fileExists(kLanguagePatterns[language - 1], 0, nullptr)) {
        return kLanguagePatterns[language - 1];
    }
    return "data/dlc/asset/D3D11/%s.pkg";
}
