// Reading one effect file: the whole file through one shared temporary
// buffer, then the layout reader and the texture registration.
#include <cstring>

#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"

bool KX3EffectMgr::loadEffectData(KX3EffectData& data, const char* path, bool loadTextures) {
    frameworkLog(2, "KX3EffectMgr::loadEffectData(%s):\n", path);
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(EffectFile::kMaxFileSize);
    if (buffer == nullptr) {
        frameworkLog(1, "エフェクトを読み込むための一時バッファが不足しています: %s\n", path);
        return false;
    }
    std::uint32_t size = 0;
    FFile file;
    if (!file.open(path, 0)) {
        frameworkLog(1, "存在しないエフェクトファイルを読み込もうとしました: %s\n", path);
    } else {
        // A file of exactly kMaxFileSize bytes is refused too. size then stays 0, which leads to
        // the same failure exit as a file that is empty or cannot be opened.
        if (file.m_size < EffectFile::kMaxFileSize) {
            size = file.read(buffer, file.m_size);
        } else {
            frameworkLog(1, "エフェクトを読み込むための一時バッファが不足しています: %s\n", path);
        }
        file.close();
    }
    if (size == 0) {
        returnSpriteTemporaryBuffer(buffer);
        frameworkLog(2, "KX3EffectMgr::File read failed.\n");
        return false;
    }
    const bool ok = EffectFile::readEffectImage(data, buffer, size, path);
    // Parsing copies what it needs into data, so the buffer can go back before textures are
    // loaded. Each exit after a successful borrow has to return it.
    returnSpriteTemporaryBuffer(buffer);
    // Textures are registered only after a complete parse, and a texture that fails to load does
    // not change the result.
    if (ok && loadTextures) {
        for (const EffectTextureRef& texture : data.textures) {
            (void)loadTexture(texture.name, path);
        }
    }
    return ok;
}
