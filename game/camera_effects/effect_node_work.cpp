/*
 * Connects an effect instance to what it is drawn with: textures, a mesh and, for some nodes, an
 * animated model object. Everything is looked up from the node data, so node must be set first.
 * During setup the texture slots are filled early and a model is attached near the end; destroy
 * detaches it again. The filled slots later decide whether the model gets its textures changed,
 * which is tried once per instance.
 */
#include "game/camera_effects/effect_node_work.h"

#include <cstring>

#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"

namespace {

// The image's texture while it is usable; the mark is set whenever the
// game has the image at all.
Zizuz::PRendering::PTexture2D* runtimeTexture(const EffectRuntimeImage* image, std::uint8_t* mark) {
    if (image == nullptr) {
        return nullptr;
    }
    // Marking comes before the usability test, so update goes on requesting the picture even when
    // this call returns no texture.
    if (mark != nullptr) {
        *mark = 1;
    }
    return image->notUsable == 0 ? image->texture : nullptr;
}

// Siblings are walked by the loop and children by recursion, and a node is updated before its
// children so that they can build on its new matrix.
void refreshNodes(Zizuz::PScene::PNode* node) {
    for (; node != nullptr; node = node->m_next) {
        node->updateWorldMatrix();
        refreshNodes(const_cast<Zizuz::PScene::PNode*>(node->getFirstChild()));
    }
}

}  // namespace

// Overwrites the pointers without returning what they refer to, so a model, trail, lightning or
// light slot has to be released beforehand.
void EffectNodeWork::reset() { *this = EffectNodeWork(); }

// Slots past the end are ignored, so a node with more layers than slots simply loses the extra
// ones.
void EffectNodeWork::setOverrideTexture(std::uint32_t slot, Zizuz::PRendering::PTexture2D* texture) {
    if (slot < kOverrideTextureCount) {
        overrideTextures[slot] = texture;
    }
}

void EffectNodeWork::resolveTextures(const KX3EffectMgr& manager) {
    if (node == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < node->textureLayers.count(); ++n) {
        char name[sizeof node->textureLayers[n].name + 1] = {};
        std::memcpy(name, node->textureLayers[n].name, sizeof node->textureLayers[n].name);
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        // The node's render kind overrides the layer name, and the tests run in order: a layer
        // named "SCREEN" on a node of render kind 2 gets the stealth image, not the screen copy.
        if (_stricmp(name, "STEALTH") == 0 || node->renderKind == 2) {
            texture = runtimeTexture(manager.getRuntimeImage(KX3EffectMgr::kStealthImage), &needsStealthImage);
        } else if (_stricmp(name, "SCREEN") == 0 || node->renderKind == 9 || node->nodeType == 28) {
            texture = runtimeTexture(manager.getRuntimeImage(KX3EffectMgr::kScreenCopyImage), &needsScreenCopy);
        } else if (_stricmp(name, "CAPTURE") == 0) {
            // No mark is passed, so using this image does not make update request anything.
            texture = runtimeTexture(manager.getRuntimeImage(KX3EffectMgr::kCaptureImage), nullptr);
        } else {
            // "RENDERDAE" is never registered, so it binds nothing here.
            texture = manager.findTexture(name);
        }
        setOverrideTexture(n, texture);
    }
}

Zizuz::PRendering::PMeshInstance* EffectNodeWork::getMesh(const KX3EffectMgr& manager) const {
    return node != nullptr ? EffectMesh::meshOfNode(*node, manager.getSharedCylinder()) : nullptr;
}

bool EffectNodeWork::attachModel(KX3EffectMgr& manager) {
    if (node == nullptr) {
        return false;
    }
    char modelName[sizeof node->modelName + 1] = {};
    std::memcpy(modelName, node->modelName, sizeof node->modelName);
    KX3EffectObject* object = nullptr;
    if (EffectModelEntry* entry = manager.findModelEntry(modelName)) {
        // Takes the first listed object not in use; a new one is created only when all are busy.
        // An unknown model name skips both and ends in the log line below.
        for (std::uint32_t n = 0; n < entry->objects.count() && object == nullptr; ++n) {
            if (entry->objects[n] != nullptr && !entry->objects[n]->isInUse()) {
                object = entry->objects[n];
            }
        }
        if (object == nullptr) {
            object = KX3EffectObject::create(manager, *entry, modelName, effect);
        }
    }
    if (object == nullptr) {
        frameworkLog(1, "Effect: %sが作成されてない／もしくは空きがない", modelName);
        return false;
    }
    model = object;
    manager.listObject(object);
    // The object is handed the address of this instance's matrix, so detachModel has to break that
    // link before the instance is reused.
    object->follow(&worldMatrix);
    object->updateModelMatrix(0);
    object->setMeshVisible("", 0, 1);
    object->update(0.0f, -1);
    object->stopAnimation(0.0f, 0);
    const EffectModelAnimBlock* block = node->modelAnimBlock;
    // sizeof does not evaluate its operand, so a null block does no harm here; clip then stays
    // empty.
    char clip[sizeof block->clipName + 1] = {};
    if (block != nullptr) {
        std::memcpy(clip, block->clipName, sizeof block->clipName);
    }
    if (clip[0] != '\0' && _stricmp(clip, "null") != 0) {
        (void)object->playAnimation(clip, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    } else {
        // Only a clip named "null" with a positive frame count sets a start value, at 30 frames
        // per second: 45 frames give 1.5. Otherwise -1 is passed.
        const bool timed = block != nullptr && _stricmp(clip, "null") == 0 && block->frames > 0.0f;
        const float start = timed ? block->frames / 30.0f : -1.0f;
        object->playAnimationByIndex(0, 0.0f, 0, 1, start, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0);
        if (FDaeController* controller = object->getModel()) {
            controller->playUvAnimations("UVANIME");
        }
    }
    // Done after the animation calls, so the node matrices are recomputed from the state those
    // calls left.
    if (FDaeController* controller = object->getModel()) {
        refreshNodes(controller->getRootNode());
    }
    return true;
}

void EffectNodeWork::detachModel(KX3EffectMgr& manager) {
    if (model == nullptr) {
        return;
    }
    model->follow(nullptr);
    model->removeFromWorld();
    manager.unlistObject(model);
    model = nullptr;
}

bool EffectNodeWork::applyModelTextures() {
    if (model == nullptr || node == nullptr || modelTexturesTried != 0) {
        return false;
    }
    // Set before the attempt, so a failure is not retried. A call made without a model or node
    // returns earlier and does not use up the attempt.
    modelTexturesTried = 1;
    char names[3][sizeof node->textureLayers[0].name + 1] = {};
    bool any = false;
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (overrideTextures[n] != nullptr && n < node->textureLayers.count()) {
            std::memcpy(names[n], node->textureLayers[n].name, sizeof node->textureLayers[n].name);
            any = true;
        }
    }
    if (!any) {
        return false;
    }
    // A result of 19 is logged, yet the function still returns true: true means a change was
    // attempted, not that it worked. The precision in %.16s limits the read of a name that may
    // lack a terminator.
    if (model->changeTexture(60, names[0], names[1], names[2], nullptr) == 19) {
        frameworkLog(1, "changeTexture failed:effect[%s][%.16s]\n", effect != nullptr ? effect->name : "", node->name);
    }
    return true;
}
