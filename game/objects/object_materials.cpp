// Shader parameters written straight into the model's material buffers
// through a per-object cache, and textures replaced by game material id.
#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/scene/node.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/text_helpers.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

namespace {

// Gives the shader parameter behind a cache key. An unknown key gives null, and
// setShaderParameterCache then creates no entry.
const char* cacheKeyName(std::int32_t key) {
    switch (key) {
        case 0:
            return "";
        case ObjectBase::kOutlineColourKey:
            return "OutlineColorFactor";
        default:
            return nullptr;
    }
}

// The instance's own set takes precedence over the mesh's default one. Materials from the default
// set belong to the mesh, so a change to them is not confined to this instance.
Zizuz::PGeometry::PMaterialSet* materialsOf(const PMeshInstance* instance) {
    if (instance->m_materialSet != nullptr) {
        return instance->m_materialSet;
    }
    return instance->m_mesh != nullptr ? &instance->m_mesh->m_defaultMaterials : nullptr;
}

}  // namespace

ObjectBase::ShaderCacheEntry::~ShaderCacheEntry() { Zizuz::PMemoryBase::operator delete(m_name); }

// Entries keep the buffers found on the model at their first use. They have to be cleared when the
// model or its materials change, or later calls would go on writing to the old buffers.
void ObjectBase::clearShaderParameterCache() {
    for (ShaderCacheEntry* entry : m_shaderCache) {
        delete entry;
    }
    m_shaderCache.reset();
}

// A known key is written straight to its stored buffers. A new key searches the model's materials
// once, writes the value along the way and keeps what it found.
void ObjectBase::setShaderParameterCache(std::int32_t key, const void* value) {
    for (ShaderCacheEntry* entry : m_shaderCache) {
        if (entry->m_key != key) {
            continue;
        }
        // The two arrays run in parallel: definition n describes the parameter inside buffer n.
        for (std::uint32_t n = 0; n < entry->m_buffers.count(); ++n) {
            if (Zizuz::PRendering::setMaterialParameter(entry->m_buffers[n], entry->m_definitions[n], value) !=
                Zizuz::ZE_RESULT_NO_ERROR) {
                Zizuz::logPrintf(2, "setShaderParameterCache::update error\n");
            }
        }
        return;
    }
    const char* name = cacheKeyName(key);
    if (name == nullptr || value == nullptr || m_model == nullptr) {
        return;
    }
    auto* entry = new ShaderCacheEntry;
    if (entry == nullptr) {
        return;
    }
    entry->m_key = key;
    for (std::uint32_t n = 0; n < m_model->getModelInstanceCount(); ++n) {
        Zizuz::PGeometry::PMaterialSet* set = materialsOf(m_model->getModelInstance(n));
        if (set == nullptr) {
            continue;
        }
        for (std::uint32_t m = 0; m < set->getMaterialCount(); ++m) {
            PMaterial* material = set->getMaterial(m);
            const Zizuz::PRendering::PShaderParameterDefinition* definition =
                material != nullptr && name[0] != '\0' ? Zizuz::PRendering::findMaterialParameter(material->m_effectVariant, name)
                                                       : nullptr;
            // Materials whose effect lacks the parameter are passed over, so an entry lists only
            // buffers that can take the value.
            if (definition == nullptr || material->m_parameterBuffer == nullptr) {
                continue;
            }
            // A buffer without its definition would break the pairing, so a failed append discards
            // the whole entry. Values already written to earlier materials stay.
            if (entry->m_buffers.pushBack(material->m_parameterBuffer) != Zizuz::ZE_RESULT_NO_ERROR ||
                entry->m_definitions.pushBack(definition) != Zizuz::ZE_RESULT_NO_ERROR) {
                entry->m_buffers.reset();
                entry->m_definitions.reset();
                delete entry;
                return;
            }
            if (Zizuz::PRendering::setMaterialParameter(material->m_parameterBuffer, definition, value) !=
                Zizuz::ZE_RESULT_NO_ERROR) {
                Zizuz::logPrintf(2, "setShaderParameterCache::update error\n");
            }
        }
    }
    // Nothing found: the next call searches again.
    if (entry->m_buffers.count() == 0) {
        delete entry;
        return;
    }
    entry->m_name = Zizuz::stringDuplicate(name);
    // If the list cannot take the entry, the value has still been written; only the shortcut is
    // lost, and the next call searches again.
    if (m_shaderCache.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete entry;
    }
}

// Loads the package and then looks the texture up under the same name. Null covers an empty name,
// a failed load and a package without such a texture.
Zizuz::PRendering::PTexture2D* ObjectBase::loadTexturePackage(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    if (loadPackage(name, 0, -1) == 0) {
        return nullptr;
    }
    return findAssetObject<Zizuz::PRendering::PTexture2D>(getObjectWorld().getAssetLoader(), name);
}

// Adds to out without clearing it. An id of -1 takes every material, also those without a game
// material id. The walk covers the node and, if recursive, its subtree, but not the node's
// siblings.
void ObjectBase::collectMaterialsById(FDaeController* model, PNode* node, std::int32_t materialId,
                                      std::uint8_t recursive, Zizuz::PArray<PMaterial*>& out) {
    if (model == nullptr || node == nullptr) {
        return;
    }
    if (const PMeshInstance* instance = model->findMeshInstanceEntry(node)) {
        if (Zizuz::PGeometry::PMaterialSet* set = materialsOf(instance)) {
            for (std::uint32_t m = 0; m < set->getMaterialCount(); ++m) {
                PMaterial* material = set->getMaterial(m);
                std::uint32_t id = 0;
                // A material shared by several meshes is collected once, so callers change it
                // once.
                if (material == nullptr || out.contains(material)) {
                    continue;
                }
                // id has a meaning only when readGameMaterialID succeeds, hence the order of the
                // two tests.
                if (materialId == -1 ||
                    (Zizuz::PRendering::readGameMaterialID(material, &id) && id == static_cast<std::uint32_t>(materialId))) {
                    out.pushBack(material);
                }
            }
        }
    }
    if (recursive != 0) {
        for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
            collectMaterialsById(model, child, materialId, 1, out);
        }
    }
}

// Returns 1 for an id of 0 or a null texture, 0 without a model and 19 when no material matches;
// otherwise the result of setting the texture.
int ObjectBase::changeTexture(std::int32_t materialId, Zizuz::PRendering::PTexture2D* texture) {
    if (materialId == 0 || texture == nullptr) {
        return 1;
    }
    if (m_model == nullptr) {
        return 0;
    }
    Zizuz::PArray<PMaterial*> found;
    collectMaterialsById(m_model, m_model->getRootNode(), materialId, 1, found);
    if (found.count() == 0) {
        return 19;
    }
    int result = 0;
    for (PMaterial* material : found) {
        result = setTextureByName(material->m_parameterBuffer, "DiffuseMapSampler", texture, nullptr, 0);
        // The first failure ends the loop; materials handled before it keep the new texture.
        if (result != 0) {
            break;
        }
    }
    return result;
}

int ObjectBase::changeTexture(std::int32_t materialId, const char* texture1, const char* texture2,
                              const char* texture3, Zizuz::PArray<PMaterial*>* materials) {
    if (materialId == 0) {
        return 1;
    }
    if (m_model == nullptr) {
        return 0;
    }
    // Names and samplers pair by position: texture2 goes to DiffuseMap2Sampler.
    static const char* const kSamplers[3] = {"DiffuseMapSampler", "DiffuseMap2Sampler", "DiffuseMap3Sampler"};
    const char* names[3] = {texture1, texture2, texture3};
    Zizuz::PArray<PMaterial*> found;
    collectMaterialsById(m_model, m_model->getRootNode(), materialId, 1, found);
    if (found.count() == 0) {
        return 19;
    }
    FAssetLoader* loader = getObjectWorld().getAssetLoader();
    int result = 0;
    for (PMaterial* material : found) {
        if (result != 0) {
            break;
        }
        for (std::uint32_t j = 0; j < 3; ++j) {
            // An empty name leaves that slot's present texture in place.
            if (names[j] == nullptr || names[j][0] == '\0') {
                continue;
            }
            const bool hasSampler = Zizuz::PRendering::findMaterialParameter(material->m_effectVariant, kSamplers[j]) != nullptr;
            // With -1 the materials are a mixed lot, so those without the sampler are skipped
            // quietly. For a particular id the set is still attempted, and a result of 19 is
            // logged.
            if (materialId == -1 && !hasSampler) {
                continue;
            }
            // The texture is only looked up here, not loaded; setMaterialTextures loads the
            // packages before it calls this.
            auto* texture = findAssetObject<Zizuz::PRendering::PTexture2D>(loader, names[j]);
            result = setTextureByName(material->m_parameterBuffer, kSamplers[j], texture, nullptr, 0);
            if (result == 19) {
                const char* name = getName();
                Zizuz::logPrintf(1, "changeTexture %s(%s) : multi texture%u is not found. materialId(%d).\n",
                                 name != nullptr ? name : "", m_modelName, j + 1, static_cast<int>(materialId));
            }
        }
    }
    // The caller's list is filled even when setting a texture failed, but stays untouched on the
    // early returns above.
    if (materials != nullptr) {
        materials->assign(found);
    }
    return result;
}

// Loads the new packages, updates the record of names, changes the textures and only then unloads
// what the record held before.
int ObjectBase::setMaterialTextures(std::int32_t materialId, const char* texture1, const char* texture2,
                                    const char* texture3) {
    const char* names[3] = {texture1, texture2, texture3};
    bool any = false;
    for (const char* name : names) {
        // The load stands left of the || so that it runs for each name. The other way round, the
        // first success would keep the remaining packages from loading.
        any = loadTexturePackage(name) != nullptr || any;
    }
    if (!any) {
        return 19;
    }
    // Room for three names of up to 25 characters, each with its terminator.
    char previous[3][26] = {};
    bool replaced = false;
    bool matched = false;
    for (TextureChange& record : m_textureChanges) {
        if (record.m_materialId != materialId) {
            continue;
        }
        matched = true;
        bool same = true;
        for (int j = 0; j < 3; ++j) {
            // Null counts as an empty name and case is ignored. If all three slots agree, the call
            // returns 0 and the materials are left alone.
            same = same && _stricmp(record.m_names[j], names[j] != nullptr ? names[j] : "") == 0;
        }
        if (same) {
            return 0;
        }
        // The old names are saved before the record is overwritten, since the unloading at the end
        // needs them.
        std::memcpy(previous, record.m_names, sizeof previous);
        for (int j = 0; j < 3; ++j) {
            // Longer names are cut: of 30 characters the record keeps the first 25, and the next
            // line adds the terminator.
            std::strncpy(record.m_names[j], names[j] != nullptr ? names[j] : "", 25);
            record.m_names[j][25] = '\0';
        }
        replaced = true;
        break;
    }
    // Appended only to an empty list, as the records were always kept.
    if (!matched && m_textureChanges.count() == 0) {
        TextureChange record;
        record.m_materialId = materialId;
        for (int j = 0; j < 3; ++j) {
            std::strncpy(record.m_names[j], names[j] != nullptr ? names[j] : "", 25);
        }
        m_textureChanges.pushBack(record);
    }
    // The change comes before the unloading, so the old packages are still loaded while the
    // materials move to the new textures.
    const int result = changeTexture(materialId, texture1, texture2, texture3, nullptr);
    if (replaced) {
        for (const char* old : previous) {
            if (old[0] == '\0') {
                continue;
            }
            const std::uint32_t hash = hashAssetName(old, true);
            // Unloads only a package that is still found under its old name; one that has gone
            // already is skipped.
            if (findLoadedPackage(old) == hash) {
                unloadPackage(nullptr, hash, 1);
            }
        }
    }
    return result;
}
