/*
 * Supplies ChrFaces with a pair of callbacks: one builds an asset name from a character id, loads
 * it and returns the texture with its handle, the other gives that handle back.
 */
#include "game/battle/chr_face_loader.h"

#include <cstdio>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/camp/chr_face.h"

using Zizuz::PRendering::PTexture2D;

namespace {

PTexture2D* loadChrFace(std::int16_t id, std::uint32_t* handle) {
    *handle = 0;
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (loader == nullptr || id < 0) {
        return nullptr;
    }
    char name[48];
    getChrFaceAssetName(id, name, sizeof name);
    // A nonzero result counts as failure, and the handle goes back to 0 in case the call wrote to
    // it.
    if (loader->load(name, handle, nullptr, nullptr) != 0) {
        *handle = 0;
        return nullptr;
    }
    return findAssetObject<PTexture2D>(loader, name);
}

void unloadChrFace(std::uint32_t handle) {
    KX3App* app = getApp();
    if (FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr; loader != nullptr) {
        (void)loader->unload(handle, 0);
    }
}

}  // namespace

void getChrFaceAssetName(std::int16_t id, char* out, std::uint32_t size) {
    char code[32] = {};
    getCharImageCode(nullptr, nullptr, id, code, sizeof code, false, false, false);
    std::snprintf(out, size, "I_FC_%s", code);
}

void installChrFaceLoader() {
    // Static, so the address handed to setLoader stays valid after this function returns.
    static const ChrFaces::Loader loader = {&loadChrFace, &unloadChrFace};
    ChrFaces::setLoader(&loader);
}
