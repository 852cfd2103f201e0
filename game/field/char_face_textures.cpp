// A character's face textures: the "FC_" textures of its face package, each
// with the priority its name's end gives, bound into the model's face
// materials (GameMaterialID 11-16) by the face value shown.
#include <cstdlib>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "framework/core/text_helpers.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_work.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_world.h"
#include "game/tables/text_tables.h"

using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PTexture2D;

namespace {

// Loads a set of face textures and keeps them in a list keyed by a priority number, which is how
// the materials find theirs. A change releases the old set, loads the new one and binds it; the
// face step later calls applyFaceMaterials again with the current face value. The material table
// remembers what was last bound, so repeated calls touch a sampler only when its texture differs.
// rebuildGameMaterialTable has to have filled that table before any binding can happen.
constexpr std::int32_t kNoSecondTexture = -100;
constexpr std::size_t kSetNameMinimum = 5;

std::int32_t lastTwoDigits(const char* name, std::size_t length) {
    // Names shorter than two characters are handled apart so that the pointer never starts before
    // the text.
    return length >= 2 ? std::atoi(name + length - 2) : (length == 1 ? std::atoi(name) : 0);
}

const char* faceFieldOf(const NameTableData* row) {
    const char* name = row != nullptr ? row->m_fifthName.c_str() : nullptr;
    // The name has to be longer than five characters; anything shorter counts as no face set. The
    // pointer returned still belongs to the table row.
    return name != nullptr && std::strlen(name) > kSetNameMinimum ? name : nullptr;
}

void bindSampler(PMaterial* material, const char* sampler, PTexture2D* texture) {
    if (material != nullptr && material->m_parameterBuffer != nullptr) {
        (void)setTextureByName(material->m_parameterBuffer, sampler, texture, nullptr, 0);
    }
}

}  // namespace

// Reads the kind letter third from the end and, for some kinds, the two digits after it. A name
// ending in "C05" gives 105, one ending in "HR00" gives 200 and one ending in "E00" gives 50. With
// no known letter the digits alone are the priority. The numbers have to match those that
// applyFaceMaterials asks for.
std::int32_t CharWork::faceTexturePriority(const char* assetName) {
    const std::size_t length = assetName != nullptr ? std::strlen(assetName) : 0;
    // Too short to hold a kind letter; an empty or null name gives 0.
    if (length < 3) {
        return length != 0 ? lastTwoDigits(assetName, length) : 0;
    }
    const char kind = assetName[length - 3];
    if (kind == 'E') {
        return 50;
    }
    if (kind == 'C') {
        return 100 + lastTwoDigits(assetName, length);
    }
    if (kind == 'H') {
        return 150;
    }
    if (kind == 'R' && length >= 4 && assetName[length - 4] == 'H') {
        return 200;
    }
    if (kind == 'F') {
        return 250;
    }
    return lastTwoDigits(assetName, length);
}

PTexture2D* CharWork::findFaceTexture(std::int32_t priority) const {
    // If two textures share a priority, the one added first is used.
    for (const FaceTexture& entry : m_faceTextures) {
        if (entry.m_priority == priority) {
            return entry.m_texture;
        }
    }
    return nullptr;
}

// Adds to m_faceTextures without clearing it, so the old set has to be released first; otherwise
// its entries would come first and win the lookup. A null name falls back to the name table.
void CharWork::setFaceTextureSet(const char* name, std::int32_t dlcIndex) {
    if (name == nullptr) {
        const KX3App* app = getApp();
        const NameTable* table = app != nullptr ? app->getNameTable() : nullptr;
        // The model name is tried first and the character id only when it has no row.
        const NameTableData* row = table != nullptr ? table->findByName(m_modelName) : nullptr;
        if (row == nullptr && table != nullptr) {
            row = table->find(m_chrId);
        }
        name = faceFieldOf(row);
        if (name == nullptr) {
            // 255 becomes -1 as a signed byte, which asks for priority 99 as the second texture.
            // The diffuse textures are bound as usual.
            applyFaceMaterials(255);
            return;
        }
    }
    ObjectText::copyBounded(m_faceTextureSetName, sizeof m_faceTextureSetName - 1, name);
    FAssetLoader* loader = getObjectWorld().getAssetLoader();
    const char* pathFormat = dlcPackagePathFormat(static_cast<std::int16_t>(dlcIndex));
    // Covers a set that is already in memory as well as one that still has to be loaded.
    if (loader != nullptr && (loader->findAsset(m_faceTextureSetName) != nullptr ||
                              loader->exists(m_faceTextureSetName, pathFormat))) {
        // A package that is already loaded is addressed by the hash of its name; otherwise
        // loadPackage gives the group.
        const std::uint32_t group = findLoadedPackage(m_faceTextureSetName) != 0
                                        ? hashAssetName(m_faceTextureSetName, true)
                                        : loadPackage(m_faceTextureSetName, -1, static_cast<std::int16_t>(dlcIndex));
        Zizuz::PArray<FAsset*> assets;
        if (group != 0 && loader->collectAssets(assets, group, "FC_") == 0) {
            for (FAsset* asset : assets) {
                FaceTexture entry;
                entry.m_priority = faceTexturePriority(asset->name());
                entry.m_texture = findFirstObject<PTexture2D>(getFirstCluster(asset));
                // Assets without a texture are left out, so a lookup never finds an entry that has
                // nothing to bind.
                if (entry.m_texture != nullptr) {
                    (void)m_faceTextures.pushBack(entry);
                }
            }
        }
    }
    applyFaceMaterials(255);
}

void CharWork::releaseFaceTextures() {
    FAssetLoader* loader = getObjectWorld().getAssetLoader();
    // Unloads wait for the frames still drawing with the textures.
    const bool deferred = loader != nullptr && loader->m_deferUnloads;
    // The flag belongs to the shared loader, so its earlier value is put back after the unloads.
    if (loader != nullptr) {
        loader->m_deferUnloads = true;
    }
    for (char* name : {m_faceTextureSetName, m_faceTextureSecondName}) {
        if (std::strlen(name) > 1) {
            unloadPackage(name, 0, 1);
        }
        // Clearing the name keeps a second release from unloading the same package again.
        name[0] = '\0';
    }
    if (loader != nullptr) {
        loader->m_deferUnloads = deferred;
    }
    m_faceTextures.reset();
}

void CharWork::changeFaceTexture(const char* name) {
    std::int32_t dlcIndex = -1;
    // Null or a name of up to two characters means the face item the character wears. If there is
    // none either, both it and its sub character go back to the name table's set.
    if (name == nullptr || std::strlen(name) <= 2) {
        const KX3App* app = getApp();
        name = app != nullptr ? getAttachItemName(*app, getEffectiveChrId(), nullptr, kFaceSlot, &dlcIndex) : nullptr;
        if (name == nullptr) {
            for (CharWork* c : {this, m_subCharacter}) {
                if (c != nullptr) {
                    c->releaseFaceTextures();
                    c->setFaceTextureSet(nullptr, dlcIndex);
                }
            }
            return;
        }
    }
    // Asking for the set already in use, whatever its case, does nothing, which spares an unload
    // and a reload.
    if (m_gatherAssetsOnly != 0 || Zizuz::compareFoldingAsciiCase(name, m_faceTextureSetName) == 0 ||
        std::strlen(name) < kSetNameMinimum) {
        return;
    }
    // The name may be our own set name, which the release clears.
    char chosen[26];
    ObjectText::copyBounded(chosen, sizeof chosen - 1, name);
    for (CharWork* c : {this, m_subCharacter}) {
        if (c != nullptr) {
            c->releaseFaceTextures();
            c->setFaceTextureSet(chosen, dlcIndex);
        }
    }
}

// Has to run again when the model changes, because the entries hold plain pointers to its
// materials.
void CharWork::rebuildGameMaterialTable() {
    for (GameMaterial& entry : m_gameMaterials) {
        // This also forgets the textures last bound, so the next applyFaceMaterials binds them to
        // the new materials.
        entry = GameMaterial();
    }
    if (m_model == nullptr) {
        return;
    }
    std::uint32_t filled = 0;
    Zizuz::PArray<PMaterial*> seen;
    for (std::int32_t id = 11; id <= 16 && filled < kGameMaterialCount; ++id) {
        Zizuz::PArray<PMaterial*> found;
        collectMaterialsById(m_model, m_model->getRootNode(), id, 1, found);
        for (PMaterial* material : found) {
            if (filled == kGameMaterialCount) {
                break;
            }
            // A material found under several ids gets one entry, at the lowest of them.
            if (seen.contains(material)) {
                continue;
            }
            (void)seen.pushBack(material);
            m_gameMaterials[filled].m_material = material;
            m_gameMaterials[filled].m_id = static_cast<float>(id);
            ++filled;
        }
    }
}

// Binds by material id. A texture missing from the set leaves the sampler as it was, so a partial
// set never blanks a face.
void CharWork::applyFaceMaterials(std::int32_t frame) {
    // Only the low byte counts, read as signed: 5 stays 5, while 255 and -1 both become -1.
    const std::int32_t signedFrame = static_cast<std::int8_t>(frame & 0xFF);
    for (GameMaterial& entry : m_gameMaterials) {
        if (entry.m_material == nullptr) {
            continue;
        }
        PTexture2D* diffuse = nullptr;
        PTexture2D* second = nullptr;
        const char* secondSampler = "DiffuseMap2Sampler";
        switch (static_cast<std::int32_t>(entry.m_id)) {
            case 0:
                frameworkLog(1, "顔マテリアルが見つからない:%s\n", getName());
                break;
            case 11: diffuse = findFaceTexture(50); break;
            case 12:
            case 13: diffuse = findFaceTexture(250); break;
            case 14:
                diffuse = findFaceTexture(250);
                if (signedFrame >= kNoSecondTexture) {
                    // Frame 5 asks for priority 105, which is the texture whose name ends in
                    // "C05".
                    second = findFaceTexture(signedFrame + 100);
                }
                break;
            case 15:
                diffuse = findFaceTexture(150);
                second = findFaceTexture(200);
                secondSampler = "SphereMapSampler";
                break;
            case 16: diffuse = findFaceTexture(150); break;
            default: break;
        }
        if (diffuse != nullptr && diffuse != entry.m_diffuse) {
            bindSampler(entry.m_material, "DiffuseMapSampler", diffuse);
            entry.m_diffuse = diffuse;
        }
        if (second != nullptr && second != entry.m_second) {
            bindSampler(entry.m_material, secondSampler, second);
            entry.m_second = second;
        }
    }
}
