// Scene gathering, culling and the background pass: what the frame can
// draw, collected from the map objects, the characters with their
// attachments and the application's further objects; the visible list of a
// camera through the engine's visibility jobs; the map's background drawn
// first with a far clip of 20000.
#include <cstdio>
#include <cstring>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_list_walk.h"
#include "game/field/field_map.h"
#include "game/field/field_occluder_use.h"
#include "game/field/map_records.h"
#include "game/objects/object_work.h"

using Zizuz::PRendering::PMeshInstance;

// Can be called again without harm: the block goes back once and every pointer into it is cleared
// with it. A list held in a fallback array has no block, so its memory stays with that array and
// only the view of it is dropped.
void FieldVisibleList::release() {
    if (block != nullptr) {
        block->release();
        block = nullptr;
    }
    begin = end = nullptr;
    count = 0;
    masks = nullptr;
    listMasks = 0;
}

namespace {

// The models of one gather, in the order they were offered.
struct GatheredModels {
    // Borrowed scratch with room for kGatherModelLimit pointers; gatherMeshes provides it and
    // gives it back, so it must be set before the first add.
    FDaeController** models = nullptr;
    std::uint32_t count = 0;
    // Takes null, so callers can hand over a getModel() result untested. Repeats are not filtered:
    // a model offered twice is listed twice.
    void add(FDaeController* model) {
        if (model == nullptr) {
            return;
        }
        // Past the limit a model is logged and dropped while those added earlier stay, so the
        // order of the walks in gatherMeshes decides which ones survive.
        if (count >= FieldRenderState::kGatherModelLimit) {
            frameworkLog(1, "too much dae\n");
            return;
        }
        models[count++] = model;
    }
};

// An instance without a mesh can sit in a model's list; it is left out when the mesh list is
// filled.
bool drawable(const PMeshInstance* instance) { return instance != nullptr && instance->m_mesh != nullptr; }

}  // namespace

// The bits of sources choose what is walked: 1 for map objects with flag 0x4000, 2 for those
// without it, 4 for the characters with what they wear and carry. A value of 5, for example, takes
// the flagged map objects and the characters. Either output may be null, and its part is then
// skipped. Map objects accepted by addInstanceObject leave through that call and do not appear in
// meshList.
void FieldMap::gatherMeshes(FieldRenderState::MeshList* meshList, Zizuz::PArray<void*>* occluderOut,
                            std::uint32_t sources) {
    // Scratch for the model pointers from the frame's ring; the heap only
    // when the ring has no memory.
    constexpr std::uint32_t kScratchBytes = FieldRenderState::kGatherModelLimit * 8;
    Zizuz::PPreprocessRingBufferBlock* block = Zizuz::getPreprocessRingBuffer().allocate(kScratchBytes);
    Zizuz::PArray<FDaeController*> heapModels;
    GatheredModels gathered;
    if (block != nullptr) {
        gathered.models = static_cast<FDaeController**>(block->data());
    } else if (heapModels.resize(FieldRenderState::kGatherModelLimit) == Zizuz::ZE_RESULT_NO_ERROR) {
        gathered.models = heapModels.begin();
    } else {
        return;
    }
    // Models are noted here rather than their occluders, because the total has to be known before
    // the output array can be sized.
    FDaeController* occluderModels[FieldRenderState::kOccluderListLimit];
    std::uint32_t occluderLists = 0;
    // Rebuilt whole: a former frame's pointers may name released models.
    if (occluderOut != nullptr) {
        (void)occluderOut->reset();
    }

    if ((sources & 3) != 0) {
        for (ObjectWork* object : m_mapObjects) {
            if (object == nullptr || !object->isVisible() || object->getModel() == nullptr) {
                continue;
            }
            const std::uint32_t flags = object->getFlags();
            // Each map object belongs to exactly one source, so asking for 1 and 2 in separate
            // calls splits the objects without overlap.
            const std::uint32_t source = (flags & 0x4000) != 0 ? 1 : 2;
            if ((sources & source) == 0) {
                continue;
            }
            FDaeController* model = object->getModel();
            // Done before the instancing choice below, so an object drawn instanced still hides
            // what is behind it. Flag 0x20000 keeps an object out of the occluders without
            // affecting its drawing.
            if (occluderOut != nullptr && (flags & 0x20000) == 0 && model->getOccluderCount() != 0) {
                // A full table costs only the occluders: the model itself is still gathered and
                // drawn.
                if (occluderLists < FieldRenderState::kOccluderListLimit) {
                    occluderModels[occluderLists++] = model;
                } else {
                    char message[1024];
                    std::snprintf(message, sizeof message, "too much occluder.\n");
                    frameworkLog(1, "%s", message);
                }
            }
            // Only a fully shown object is drawn instanced: an instance
            // carries no fade of its own.
            if ((flags & 0x2000) != 0 && object->getFadeAlpha().current >= 1.0f && addInstanceObject(object)) {
                // The object is already taken as an instance, and adding its model too would draw
                // it twice. When addInstanceObject returns false the object falls through to the
                // ordinary list.
                continue;
            }
            gathered.add(model);
        }
    }
    if ((sources & 4) != 0) {
        for (void* entry : m_objectLists[0]) {
            auto* character = static_cast<CharWork*>(entry);
            // A hidden character takes its equipment and attachments with it, since neither is
            // reached. They are not tested for visibility on their own.
            if (character == nullptr || !character->isVisible()) {
                continue;
            }
            gathered.add(character->getModel());
            for (std::uint32_t n = 0; n < character->getEquipmentCount(); ++n) {
                if (const ObjectBase* worn = character->getEquipment(n)) {
                    gathered.add(worn->getModel());
                }
            }
            for (std::uint32_t n = 0; n < character->getAttachmentCount(); ++n) {
                const ObjectBase* child = character->getAttachedChild(n);
                if (child != nullptr) {
                    gathered.add(child->getModel());
                }
            }
        }
    }
    if (meshList != nullptr) {
        // An upper bound, as it also counts null entries and instances without a mesh, which the
        // walk below leaves out.
        std::uint32_t listed = 0;
        for (std::uint32_t m = 0; m < gathered.count; ++m) {
            listed += gathered.models[m]->getInstanceList(-2).count();
        }
        (void)fillListInOneWalk(*meshList, listed, [&](auto emit) {
            for (std::uint32_t m = 0; m < gathered.count; ++m) {
                for (PMeshInstance* instance : gathered.models[m]->getInstanceList(-2)) {
                    if (drawable(instance)) {
                        emit(instance);
                    }
                }
            }
        });
    }
    // The map's occlusion boxes follow the models' lists: they are occluders
    // of the map as much as those, and the culls read only this array.
    std::uint32_t boxes = 0;
    // This test must stay the same as the one in the copying loop further down: the count sizes
    // the array, and a box copied but not counted would be written past its end.
    if (occluderOut != nullptr) {
        for (const OcclusionBox* box : m_occlusionBoxes) {
            boxes += box != nullptr && box->occluder != nullptr ? 1 : 0;
        }
    }
    if (occluderOut != nullptr && (occluderLists != 0 || boxes != 0)) {
        // With 3 boxes and two models of 2 and 4 occluders the total is 9: the models fill slots 0
        // to 5 and the boxes 6 to 8.
        std::uint32_t total = boxes;
        for (std::uint32_t n = 0; n < occluderLists; ++n) {
            total += occluderModels[n]->getOccluderCount();
        }
        if (occluderOut->resize(total) == Zizuz::ZE_RESULT_NO_ERROR) {
            std::uint32_t at = 0;
            for (std::uint32_t n = 0; n < occluderLists; ++n) {
                for (std::uint32_t k = 0; k < occluderModels[n]->getOccluderCount(); ++k) {
                    (*occluderOut)[at++] = occluderModels[n]->getOccluder(k);
                }
            }
            for (const OcclusionBox* box : m_occlusionBoxes) {
                if (box != nullptr && box->occluder != nullptr) {
                    (*occluderOut)[at++] = box->occluder;
                }
            }
        }
    }
    // The model pointers were last read while the mesh list was filled, so the scratch can go back
    // now. The occluder models are in a local array and do not depend on it.
    if (block != nullptr) {
        block->release();
    }
}

// Returns the end of out, one past the last kept instance. The instances keep their order from in,
// whose entries must not be null because their flags are read untested.
PMeshInstance** FieldMap::selectByFlags(const FieldRenderState::MeshList& in, FieldRenderState::MeshList& out,
                                        std::uint32_t required, std::uint32_t excluded) {
    // Either test is enough to keep an instance, and a zero mask switches its test off. With
    // required 0x3 and excluded 0x4, flags 0x1 miss the first test but pass the second and are
    // kept; flags 0x5 fail both. Two zero masks keep nothing.
    const auto keep = [required, excluded](const PMeshInstance* instance) {
        const std::uint32_t flags = instance->m_flags;
        return (required != 0 && (flags & required) == required) || (excluded != 0 && (flags & excluded) == 0);
    };
    // Sized exactly, so that a list as long as last frame's keeps its buffer.
    if (!fillListInOneWalk(out, in.count(), [&](auto emit) {
            for (PMeshInstance* instance : in) {
                if (keep(instance)) {
                    emit(instance);
                }
            }
        })) {
        (void)out.reset();
    }
    return out.end();
}

// Works on a copy so that the caller's camera keeps its own far plane. The new plane is set before
// the update, which then runs with it. The returned reference is out itself.
Zizuz::PCameraPerspective& FieldMap::perspectiveCopy(Zizuz::PCameraPerspective& out,
                                                     const Zizuz::PCameraPerspective& camera) {
    out = camera;
    out.setFarPlane(FieldRenderState::kBackgroundFarClip);
    out.updateFromTransform();
    return out;
}

namespace {

// Every scene pass the field draws a visible list in (main view, background,
// reflection, characters): the cull works out once which of them each
// visible instance draws in, so that a pass visits only its own instances.
constexpr const char* kVisibleListPasses[] = {"Opaque",           "OpaqueAlphaTest",       "OpaqueReflection",
                                              "OpaqueChr",        "OpaqueChrAlphaTest",    "Transparent",
                                              "ForceTransparentDepth", "ForceTransparent", "TransparentNoDepthMask",
                                              "TransparentDelay"};
// A pass's place in the table is its number everywhere: in the types given to the collector and in
// the index drawVisible passes on. Both read this one table, so they cannot drift apart.
constexpr std::uint32_t kVisibleListPassCount = sizeof kVisibleListPasses / sizeof kVisibleListPasses[0];
static_assert(kVisibleListPassCount <= 16, "a pass mask holds 16 passes");

// The array must have room for kVisibleListPassCount entries; they are written in table order.
void visibleListPassTypes(Zizuz::PRendering::PSceneRenderPassType** types) {
    for (std::uint32_t n = 0; n < kVisibleListPassCount; ++n) {
        types[n] = Zizuz::PRendering::findOrCreateSceneRenderPassType(kVisibleListPasses[n]);
    }
}

// Rounds up to a multiple of 16: 10 gives 25 & ~15 = 16, while 16 stays 16 and 0 stays 0.
constexpr std::uint32_t round16(std::uint32_t bytes) { return (bytes + 15) & ~15u; }

}  // namespace

// Puts the instances the jobs found visible first and those without bounds after them. The result
// lies either in a ring block, with pass masks, or in fallback, without them. The caller must
// release it after drawing, and a list in fallback holds only until that array is used again. With
// nothing visible, or no memory for the result, the list comes back empty.
FieldVisibleList FieldMap::cull(const Zizuz::PCamera& camera, const FieldRenderState::MeshList& list,
                                FieldRenderState::MeshList& fallback) {
    FieldVisibleList visible;
    Zizuz::PRendering::PVisibleBoundsCollector collector;
    collector.initialize(&camera, 1);
    // Occluders and pass types both go in before any instance is added, because the jobs use them
    // while they test.
    FieldCollectorOccluders occluding{collector};
    addFieldOccluders(occluding, m_occluders);
    // The jobs work out each visible instance's passes as they find it.
    Zizuz::PRendering::PSceneRenderPassType* types[kVisibleListPassCount];
    visibleListPassTypes(types);
    collector.setPassTypes(types, kVisibleListPassCount);
    const std::uint32_t listCount = list.count();
    // The bounds the jobs read, from the frame's ring (the heap only when
    // the ring has no room); what carries none cannot be tested and is kept.
    Zizuz::PPreprocessRingBufferBlock* boundsBlock =
        listCount != 0 ? Zizuz::getPreprocessRingBuffer().allocate(listCount * 8) : nullptr;
    // Declared at this level so that the array outlives the jobs that read from it.
    Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*> heapBounds;
    Zizuz::PRendering::PMeshInstanceBounds** bounds = nullptr;
    if (boundsBlock != nullptr) {
        bounds = static_cast<Zizuz::PRendering::PMeshInstanceBounds**>(boundsBlock->data());
    } else if (listCount != 0 && heapBounds.resize(listCount) == Zizuz::ZE_RESULT_NO_ERROR) {
        bounds = heapBounds.begin();
    }
    std::uint32_t bounded = 0;
    std::uint32_t unbounded = 0;
    for (PMeshInstance* instance : list) {
        if (instance->getBounds() == nullptr) {
            // Only counted here; a second walk appends them behind the collected ones.
            ++unbounded;
        } else if (bounds != nullptr) {
            bounds[bounded++] = instance->getBounds();
        }
    }
    if (bounded != 0) {
        (void)collector.addMeshInstanceList(bounds, bounded);
    }
    // Serves as the capacity for collectVisible, so the result can be sized before anything is
    // copied.
    const std::uint32_t jobs = collector.waitForJobs();
    const std::uint32_t total = jobs + unbounded;
    // Every way out from here on calls this. It clears the pointer, so the block cannot be given
    // back twice.
    const auto releaseBounds = [&]() {
        if (boundsBlock != nullptr) {
            boundsBlock->release();
            boundsBlock = nullptr;
        }
    };
    if (total == 0) {
        releaseBounds();
        return visible;
    }
    // The list and its pass masks in one block.
    PMeshInstance** out = nullptr;
    std::uint16_t* masks = nullptr;
    // Pointers first, masks behind them: for a total of 5 that is 40 bytes of pointers plus 10
    // bytes of masks rounded to 16, so 56 in all, with the masks starting at byte 40.
    visible.block = Zizuz::getPreprocessRingBuffer().allocate(total * 8 + round16(total * 2));
    if (visible.block != nullptr) {
        out = static_cast<PMeshInstance**>(visible.block->data());
        masks = reinterpret_cast<std::uint16_t*>(out + total);
    } else if (fallback.resize(total) == Zizuz::ZE_RESULT_NO_ERROR) {
        // No masks on this path. They stay null, which sends drawVisible to the draw calls that
        // work without them.
        out = fallback.begin();
    } else {
        releaseBounds();
        return visible;
    }
    const Zizuz::PRendering::PVisibleRange range = collector.collectVisible(out, jobs, masks);
    releaseBounds();
    std::uint32_t count = range.m_first != nullptr ? static_cast<std::uint32_t>(range.m_end - range.m_first) : 0;
    // Marks where the appended instances begin, so that masks are worked out for those alone and
    // the collector's own are left as they are.
    const std::uint32_t collected = count;
    // Only while some are left: the walk reads every instance again.
    std::uint32_t unboundedLeft = unbounded;
    for (PMeshInstance* instance : list) {
        if (unboundedLeft == 0) {
            break;
        }
        if (instance->getBounds() == nullptr) {
            out[count++] = instance;
            --unboundedLeft;
        }
    }
    visible.begin = out;
    visible.end = out + count;
    visible.count = count;
    // The list's mask joins the collector's gate with the passes found for the appended instances,
    // so it covers both parts of the list.
    if (masks != nullptr) {
        // The kept ones without bounds get theirs here.
        visible.listMasks = collector.getPassGate() | Zizuz::PRendering::findPassMasks(out + collected, visible.end, types,
                                                                                       kVisibleListPassCount, masks + collected);
        visible.masks = masks;
    }
    return visible;
}

// Returns 0 when there is nothing to draw, otherwise the renderer's result, which callers read as
// a failure when it is not 0. The scene pass is set on the renderer first and stays set
// afterwards.
int FieldMap::drawVisible(const FieldVisibleList& visible, const char* pass, bool reverse) {
    if (app == nullptr || visible.count == 0) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(pass);
    noteStep(pass);
    if (m_stepRecorder != nullptr) {
        // The longest text is "drawn:" with ten digits and the terminator, 17 characters, so it
        // fits.
        char drawn[48];
        std::snprintf(drawn, sizeof drawn, "drawn:%u", visible.count);
        noteStep(drawn);
    }
    if (visible.masks != nullptr) {
        for (std::uint32_t n = 0; n < kVisibleListPassCount; ++n) {
            // Compared by text, so the caller need not pass the table's own pointer. A pass
            // missing from the table matches nothing and goes on to the draw calls below, which
            // need no masks.
            if (std::strcmp(pass, kVisibleListPasses[n]) == 0) {
                return static_cast<int>(Zizuz::PRendering::renderMeshInstancesByMask(
                    renderer, visible.begin, visible.end, visible.masks, visible.listMasks, n, reverse));
            }
        }
    }
    // Reached by lists without masks, such as those in a fallback array or the one eye 1 takes
    // from the cache.
    Zizuz::PResult result = reverse
                                ? Zizuz::PRendering::renderMeshInstances(renderer, visible.begin, visible.end, nullptr, nullptr)
                                : Zizuz::PRendering::renderMeshInstancesInOrder(renderer, visible.begin, visible.end, nullptr,
                                                                                nullptr);
    return static_cast<int>(result);
}

// A negative eye is the plain view. Eye 0 culls and stores its list, and a higher eye draws that
// stored list without culling, so eye 0 has to come first. Needs app to be set. Returns the first
// failure, or 0; the targets are unbound and the camera is put back either way.
int FieldMap::renderBackground(Zizuz::PRendering::PRenderTarget* colour, Zizuz::PRendering::PRenderTarget* depth,
                               const FieldRenderState::MeshList& list, Zizuz::PCameraPerspective& camera, std::int32_t x,
                               std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t eye) {
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    Zizuz::PCameraPerspective far;
    perspectiveCopy(far, camera);
    Zizuz::PCamera* drawCamera = &far;
    if (eye >= 0) {
        // The eye's camera is taken from the far copy, so the background's far clip holds in both
        // eyes.
        drawCamera = &getEyeCamera(far, eye);
    }
    renderer.setCamera(drawCamera, 0);
    FieldVisibleList visible;
    // Never released: it is a view of the cache or a copy of visible, and visible alone owns the
    // ring block.
    FieldVisibleList cached;
    if (eye > 0) {
        cached.begin = m_render.vrBackgroundCache;
        cached.count = m_render.vrBackgroundCount;
        cached.end = cached.begin + cached.count;
    } else {
        visible = cull(*drawCamera, list, m_render.backgroundVisibleFallback);
        if (eye == 0) {
            storeVrCache(visible, m_render.vrBackgroundCache, m_render.vrBackgroundCount);
            // Eye 0 draws what it keeps for eye 1.
            visible.count = m_render.vrBackgroundCount;
            visible.end = visible.begin + visible.count;
        }
        cached = visible;
    }
    const PostProcessTargets& t = app->getPostProcessTargets();
    // True only when drawing into the scene's own targets. It decides on the clears for slots 1
    // and 2 and on the USE_MRT switch.
    const bool sceneTargets = colour != nullptr && colour == t.sceneAuxiliary[0];
    int result = bindSceneTargets(colour, sceneTargets, depth);
    const float* c = m_render.clearColour;
    if (result == 0) {
        (void)renderer.setClearColour(c[0], c[1], c[2], c[3]);
        (void)renderer.setClearDepth(1.0f);
        (void)renderer.setClearStencil(0);
        if (sceneTargets) {
            (void)renderer.setClearColourForTarget(0.0f, 1.0f, 0.0f, 0.4666667f + app->getSceneClearBias(), 1);
            // 1.0 packed over red, green and blue in 8-bit steps.
            const float v = 1.0f;
            // For v = 1 the product is 256, so red is 256 / 256 = 1 and the remainder f1 is 0.
            // Green and f2 are then 0 too, and slot 2 is cleared to 1, 0, 0, 0.
            const float red = static_cast<float>(static_cast<int>(256.0f * v)) / 256.0f;
            const float f1 = 256.0f * v - static_cast<float>(static_cast<int>(256.0f * v));
            const float green = static_cast<float>(static_cast<int>(256.0f * f1)) / 256.0f;
            const float f2 = 256.0f * f1 - static_cast<float>(static_cast<int>(256.0f * f1));
            (void)renderer.setClearColourForTarget(red, green, f2, 0.0f, 2);
        }
        // The begin clears over the viewport it finds: only one that covers
        // the targets clears each slot with its own colour (a smaller one
        // is cleared by drawing, in slot 0's colour everywhere).
        (void)renderer.setViewport(x, y, width, height);
        // The clear values must all be set by now, since the begin does the clearing.
        result = static_cast<int>(renderer.beginScene(3));
    }
    if (result == 0) {
        (void)renderer.setViewport(x, y, width, height);
        (void)renderer.setScissor(x, y, width, height);
        (void)renderer.setCullMode(1);
        // With nothing visible the scene is still begun and ended, so the targets get their clear.
        if (cached.count != 0) {
            Zizuz::PRendering::PContextSwitch* mrt = Zizuz::PRendering::findOrCreateContextSwitch("USE_MRT");
            const bool setMrt = sceneTargets && mrt != nullptr;
            if (setMrt) {
                mrt->setValue(true);
            }
            const struct {
                const char* pass;
                bool reverse;
            } passes[] = {{"Opaque", false}, {"OpaqueAlphaTest", false}, {"Transparent", true},
                          {"TransparentNoDepthMask", true}};
            for (const auto& pass : passes) {
                // The order of the passes matters: the switch is on for the two opaque ones and
                // goes off here, so TransparentNoDepthMask runs with it off as well.
                if (setMrt && std::strcmp(pass.pass, "Transparent") == 0) {
                    mrt->setValue(false);
                }
                // Each pass: the visible list (reversed in the transparent
                // ones), then the background's instance groups.
                if ((result = drawVisible(cached, pass.pass, pass.reverse)) != 0 || (result = drawInstanceGroups(1)) != 0) {
                    // Leaves only the loop, so the switch is still turned off and the scene still
                    // ended after a failed draw.
                    break;
                }
            }
            // Needed when an opaque pass failed: the loop then ended before the switch was turned
            // off, and later draws would find it on.
            if (setMrt) {
                mrt->setValue(false);
            }
        }
        // Runs after every successful begin, even when a draw failed. An earlier failure is kept
        // and not overwritten by this result.
        const Zizuz::PResult ended = renderer.endScene();
        if (result == 0) {
            result = static_cast<int>(ended);
        }
    }
    // Only after the last draw, as cached points into the same block.
    visible.release();
    unbindSceneTargets(sceneTargets);
    // The far copy ends with this call, so the renderer must not be left pointing at it.
    renderer.setCamera(&camera, 0);
    return result;
}
