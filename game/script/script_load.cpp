// Script::Load: finds the compiled file (language folder first), reads it
// whole, deciphers the container and checks the image before a script keeps it.
#include <cstring>

#include "engine/core/memory_base.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/kx3_script.h"
#include "game/script/script_text.h"
#include "game/script/script_image.h"
#include "game/tables/table_cipher.h"

namespace {

constexpr const char* kScriptsFolder = "/scripts/";

// The language folder's form of a path under "/scripts/", or the path itself.
void buildLanguagePath(char* out, std::uint32_t capacity, const char* path) {
    const KX3App* app = getApp();
    const std::int32_t language = app != nullptr ? app->getLanguage() : 0;
    const char* folder = std::strstr(path, kScriptsFolder);
    // Without an app the language counts as 0, and a path is then passed through as it is, like
    // one outside the scripts folder.
    if (folder == nullptr || language == 0) {
        snprintf_s(out, capacity, "%s", path);
        return;
    }
    const char* replacement = language == 1 ? "/scripts_tc/" : language == 2 ? "/scripts_ko/" : kScriptsFolder;
    // Joins the text before the folder, the replacement and the text after it: data/scripts/a.bin
    // in language 2 becomes data/scripts_ko/a.bin.
    snprintf_s(out, capacity, "%.*s%s%s", static_cast<int>(folder - path), path, replacement,
               folder + std::strlen(kScriptsFolder));
}

// For failures after the block was stored in m_image: Load does not free the block itself there
// but leaves it to the script's unload.
void failLoad(KX3Script* script) {
    script->unload();
    script->reset();
}

}  // namespace

namespace Script {

const std::uint8_t* Load(KX3Script* script, const char* path, std::int32_t kindId, bool reportMissing) {
    const KX3App* app = getApp();
    if (app != nullptr && app->isPrintOn()) {
        frameworkLog(2, "Script::Load( %s ) isDisable=%d\n", path, script->m_disabled);
    }
    // Comes before the path check, so a null or too short path still leaves the script unloaded
    // and reset.
    script->unload();
    script->reset();
    if (path == nullptr || std::strlen(path) < 3) {
        return nullptr;
    }
    char fileName[128];
    buildLanguagePath(fileName, sizeof fileName, path);
    if (!FFile::fileExists(fileName, 0, nullptr)) {
        snprintf_s(fileName, sizeof fileName, "%s", path);
    }

    FFile file;
    if (!file.open(fileName, 0)) {
        if (reportMissing) {
            frameworkLog(1, "Script::load: %s がありません。\n", path);
        }
        return nullptr;
    }
    const std::uint32_t size = file.m_size;
    // An empty file still asks for one byte; its read then gives 0 and ends in the read-error
    // branch.
    auto* block = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size != 0 ? size : 1, 1));
    if (block == nullptr) {
        file.close();
        frameworkLog(3, "Script::load: メモリを確保できません");
        return nullptr;
    }
    const std::uint32_t got = file.read(block, size);
    file.close();
    // Handed over before the checks, with the count really read, so that failLoad can deal with
    // the block and a short read is judged by its true length.
    script->m_image = block;
    script->m_imageSize = got;
    if (got == 0) {
        frameworkLog(3, "Script::load: %sが読み込みエラー\n", path);
        failLoad(script);
        return nullptr;
    }
    // The length test comes first because the next two read header words. The second word must
    // equal the bytes behind the header, so a 108-byte file needs 100 there; otherwise the block
    // is checked as a plain image.
    if (got >= TableCipher::kContainerHeaderSize && ScriptImage::readU32(block) == TableCipher::kContainerMagic &&
        ScriptImage::readU32(block + 4) == got - TableCipher::kContainerHeaderSize) {
        // The block keeps its size; the image is the payload alone, so the
        // checks below never read the 8 bytes left over behind it.
        const std::uint32_t payload = got - TableCipher::kContainerHeaderSize;
        // Source and target overlap, hence memmove; deciphering follows once the payload stands at
        // the start of the block.
        std::memmove(block, block + TableCipher::kContainerHeaderSize, payload);
        TableCipher::decipher(block, payload);
        script->m_imageSize = payload;
    }
    if (!ScriptImage::isValid(block, script->m_imageSize)) {
        frameworkLog(3, "Script::load: %sがスクリプトファイルではないか壊れています。\n", path);
        failLoad(script);
        return nullptr;
    }
    script->m_kindId = kindId;
    // Read only after isValid has proved that the name lies inside the image.
    copyBounded(script->m_name, sizeof script->m_name, ScriptImage::scriptName(block));
    return block;
}

}  // namespace Script
