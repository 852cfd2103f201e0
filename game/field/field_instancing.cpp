// Instanced map objects: the groups repeated objects are sorted into each
// frame, their data blocks (made at the scene's set-up, freed at its exit),
// the cull and the fill jobs on the worker pool, and their draw.
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/visibility/visibility_query.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_occluder_use.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PMeshSegment;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;

namespace {

// Stream type given to all four instance streams in makeInstanceSegment. It belongs with the
// 16-byte step between their offsets, so the two change together.
constexpr std::uint8_t kFourFloats = 3;
// submitFillJobs kicks the pool after this many queued jobs, so workers begin on the first groups
// while later ones are still being queued. With 60 filled groups the kicks come after jobs 25 and
// 50.
constexpr std::uint32_t kKickEvery = 25;

}  // namespace

// Builds a segment with one block of `copies` buffers, or refits the one passed in. On failure it
// deletes the segment, even one the caller passed, and returns null, so the caller must overwrite
// its own pointer with the result.
PMeshSegment* makeInstanceSegment(PMeshSegment* segment, std::uint32_t copies, std::uint32_t elements) {
    if (segment == nullptr) {
        segment = new (std::nothrow) PMeshSegment();
        if (segment == nullptr) {
            return nullptr;
        }
    }
    // A reused segment that already has its single block keeps it; the resize is for new or
    // differently sized ones.
    if (segment->m_vertexData.count() != 1 && segment->m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete segment;
        return nullptr;
    }
    PDataBlockD3D11& block = segment->m_vertexData[0];
    if (block.m_buffers.count() != copies) {
        if (block.isBound()) {
            Zizuz::logPrintf(1, "Altering buffer count of PDataBlock whilst bound.  Rebind needed.\n");
        }
        (void)block.setBufferCount(copies);
        // The old index could lie past a smaller buffer count: going from 3 buffers to 2 would
        // leave an index of 2 out of range.
        block.m_currentBuffer = 0;
    }
    if (block.initialize(sizeof(InstanceElement), elements, 4, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete segment;
        return nullptr;
    }
    // Order matters: three transform rows, then the colour, at offsets 0, 16, 32 and 48.
    // InstanceElement must keep its rows and colour in this layout, since writeInstanceElement
    // fills it by member and the streams read it by offset.
    Zizuz::PGeometry::PRenderDataType* const meanings[4] = {
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform0, &Zizuz::PGeometry::g_renderDataTypeInstanceTransform1,
        &Zizuz::PGeometry::g_renderDataTypeInstanceTransform2, &Zizuz::PGeometry::g_renderDataTypeInstanceColor};
    for (std::uint32_t n = 0; n < 4; ++n) {
        block.m_streams[n].m_offset = 16 * n;
        block.m_streams[n].m_type = kFourFloats;
        block.m_streams[n].m_renderDataType = meanings[n];
    }
    Zizuz::PGeometry::recordBlockSize(block, static_cast<std::uint32_t>(sizeof(InstanceElement)) * elements);
    // The block holds no instances until a fill job stores the number it wrote.
    block.m_elementCount = 0;
    return segment;
}

namespace {

// The model an object's group is keyed on: its asset, else the cluster it was made from.
const void* modelHandle(const ObjectBase& object) {
    if (object.getModelAsset() != nullptr) {
        return object.getModelAsset();
    }
    // Null when the object has no model either; addInstanceObject turns such objects away before
    // they are grouped.
    return object.getModel() != nullptr ? object.getModel()->m_sourceCluster : nullptr;
}

// Gives the mesh list for one variant. A model without lod entries has its list looked up under -1
// whatever variant is asked for, so two different variants yield the same list. The pointer refers
// into the model and is null when there is no model.
const Zizuz::PArray<PMeshInstance*>* variantMeshes(const ObjectBase& object, std::int32_t variant) {
    const FDaeController* model = object.getModel();
    if (model == nullptr) {
        return nullptr;
    }
    return &model->getInstanceList(model->m_lodEntries.count() != 0 ? variant : -1);
}

bool contains(const Zizuz::PArray<PMeshInstance*>& meshes, const PMeshInstance* mesh) {
    for (const PMeshInstance* entry : meshes) {
        if (entry == mesh) {
            return true;
        }
    }
    return false;
}

// Stands in for the last job in the wait: a job gives its ring block back
// when it ends, so only its batch number may be kept.
class BatchMarker : public Zizuz::PThreadPoolJob {
public:
    // Empty because the marker is never queued; it is only handed to waitForJob with a copied
    // batch number.
    void execute(void*, std::uint32_t, std::uint32_t) override {}
};

// Passed to the ring's allocate with the pool as its argument, so that queued jobs can be started
// and give their blocks back.
void kickPool(void* pool) { static_cast<Zizuz::PThreadPool*>(pool)->kick(); }

// Takes the slot by reference and clears it, so releasing the same slot again deletes a null
// pointer, which does nothing.
void releaseSegment(PMeshSegment*& segment) {
    delete segment;
    segment = nullptr;
}

}  // namespace

// Stores the upper three rows and drops the fourth, so the transform has to be affine. A pure
// translation by (5, 0, 2) ends up as 5 in rows[0][3] and 2 in rows[2][3].
void writeInstanceElement(InstanceElement& out, const Matrix4& transform, float x, float y, float w) {
    // Memory of the transposed column-major matrix: the transform's rows,
    // translation in w, as the instance streams take them.
    for (int row = 0; row < 3; ++row) {
        const Zizuz::Math::Vector4 r = transform.getRow(row);
        for (int k = 0; k < 4; ++k) {
            out.rows[row][k] = r[k];
        }
    }
    // For map objects these are not a tint: the fill job passes the cross-fade amount as x and the
    // side of the fade as y.
    out.colour[0] = x;
    out.colour[1] = y;
    out.colour[2] = 0.0f;
    out.colour[3] = w;
}

void transposeMatrix(Matrix4& out, const Matrix4& matrix) { out = Zizuz::Math::transpose(matrix); }

// Null for a missing segment or one without blocks, so a caller has one pointer to test before
// mapping.
PDataBlockD3D11* slotBlock(PMeshSegment* segment) {
    return segment != nullptr && segment->m_vertexData.count() != 0 ? &segment->m_vertexData[0] : nullptr;
}

FieldInstancing::~FieldInstancing() {
    PlantFile::freeTransforms(plants);
    releaseGroups();
    releaseLights();
}

// Can run again, or after a set-up that stopped halfway: pointers are cleared as they are freed,
// and null ones pass through delete unharmed.
void FieldInstancing::releaseGroups() {
    for (InstanceGroup& group : groups) {
        for (PMeshSegment*& slot : group.slots) {
            releaseSegment(slot);
        }
        // Frees only the list of pointers; the objects in it belong to others. With the list null,
        // addToGroup passes this group over.
        delete[] group.objects;
        group.objects = nullptr;
        group.count = 0;
        group.visibleCount = 0;
    }
    // These lists hold pointers to bounds owned by the meshes, so nothing in them is deleted.
    instanceMeshes.reset();
    shadowMeshes.reset();
    reflectionMeshes.reset();
}

void FieldInstancing::releaseLights() {
    for (PMeshSegment*& slot : lightSlots) {
        releaseSegment(slot);
    }
    delete[] lightBounds;
    lightBounds = nullptr;
    lightCount = 0;
}

// Returns 0, or 13 when a block or an object list can't be made. Groups finished before the
// failure keep their memory until releaseGroups. Running it again reuses the segments and lists
// that exist.
int FieldMap::createInstanceBlocks() {
    noteStep("createInstanceBlocks");
    for (InstanceGroup& group : m_instancing.groups) {
        for (PMeshSegment*& slot : group.slots) {
            // The result goes straight back into the slot, null included, because a failed call
            // has already deleted the old segment.
            slot = makeInstanceSegment(slot, InstanceGroup::kBufferedCopies, InstanceGroup::kCapacity);
            if (slot == nullptr) {
                return 13;
            }
        }
        group.ringSlot = 0;
        if (group.objects == nullptr) {
            group.objects = new (std::nothrow) ObjectBase*[InstanceGroup::kCapacity];
            if (group.objects == nullptr) {
                return 13;
            }
        }
        group.count = 0;
        group.visibleCount = 0;
    }
    return 0;
}

void FieldMap::freeInstanceBlocks() {
    noteStep("freeInstanceBlocks");
    m_instancing.releaseGroups();
}

// Empties the groups before the frame's objects are added; otherwise they would keep last frame's
// pointers and models. visibleCount stays as it is: an empty group is skipped by its count, and a
// refilled one gets a new value from its fill job.
void FieldMap::clearInstanceGroups() {
    for (InstanceGroup& group : m_instancing.groups) {
        group.count = 0;
        group.variant = 0;
        group.background = 0;
    }
}

namespace {

// Joins the object to a group with the same model, variant and background, or opens the first
// empty group. The whole array is scanned before a new one is opened, since a match may stand
// behind an empty group. Returns false when neither is found.
bool addToGroup(FieldInstancing& instancing, ObjectBase* object, std::int32_t variant, std::uint8_t background) {
    const void* handle = modelHandle(*object);
    InstanceGroup* free = nullptr;
    for (InstanceGroup& group : instancing.groups) {
        if (group.objects == nullptr) {
            continue;
        }
        if (group.count == 0) {
            if (free == nullptr) {
                free = &group;
            }
            continue;
        }
        // The group's model is read from its first object, so no key is stored. A full group fails
        // this test, and further copies of the model spill into another group with the same key.
        if (group.count < InstanceGroup::kCapacity && modelHandle(*group.objects[0]) == handle &&
            group.variant == variant && group.background == background) {
            group.objects[group.count++] = object;
            return true;
        }
    }
    if (free == nullptr) {
        frameworkLog(1, "InstanceObjWork is full.\n");
        return false;
    }
    free->variant = variant;
    free->background = background;
    free->objects[0] = object;
    free->count = 1;
    return true;
}

}  // namespace

// Sorts an object into the group of its current variant. The result speaks for that variant alone:
// when the fading partner finds no room, the call still returns true.
bool FieldMap::addInstanceObject(ObjectWork* object) {
    if (object == nullptr || object->getModel() == nullptr) {
        return false;
    }
    // Set only for map objects that are flagged always visible. drawInstanceGroups draws the two
    // values in separate calls, and the shadow callback draws just the groups with 0.
    const std::uint8_t background =
        object->m_role == ObjectBase::kRoleMapObject && (object->getFlags() & ObjectWork::kFlagAlwaysVisible) != 0 ? 1 : 0;
    const FDaeController* model = object->getModel();
    const std::int32_t variant = model->m_currentLod;
    const bool added = addToGroup(m_instancing, object, variant, background);
    // With m_currentLod 1 and a fade of 0.3 the object goes into the groups for variants 1 and 2.
    if (model->m_lodFade > 0.0f) {
        // The next variant fades in over this one: the object is drawn in both.
        (void)addToGroup(m_instancing, object, variant + 1, background);
    }
    return added;
}

// Gathers the bounds that fillInstanceGroups culls, so it has to run after the frame's objects are
// added and before the fill. The shadow and reflection lists are subsets of the main list.
void FieldMap::collectInstanceMeshes() {
    FieldInstancing& in = m_instancing;
    (void)in.instanceMeshes.resize(0);
    (void)in.shadowMeshes.resize(0);
    (void)in.reflectionMeshes.resize(0);
    for (const InstanceGroup& group : in.groups) {
        for (std::uint32_t n = 0; n < group.count; ++n) {
            const ObjectBase& object = *group.objects[n];
            const Zizuz::PArray<PMeshInstance*>* meshes = variantMeshes(object, group.variant);
            if (meshes == nullptr) {
                continue;
            }
            const FDaeController& model = *object.getModel();
            // A cross-fading object is in its partner variant's group too;
            // meshes both variants share are culled once, else two culling
            // jobs would write one record's flags at the same time.
            const Zizuz::PArray<PMeshInstance*>* own =
                group.variant != model.m_currentLod ? variantMeshes(object, model.m_currentLod) : nullptr;
            for (PMeshInstance* mesh : *meshes) {
                PMeshInstanceBounds* bounds = mesh != nullptr ? mesh->getBounds() : nullptr;
                // Example: an object at variant 1 fades to 2 and both use mesh M. M is taken from
                // group 1 and skipped in group 2. A model without lod entries has equal lists, so
                // its partner group adds nothing.
                if (bounds == nullptr || (own != nullptr && contains(*own, mesh))) {
                    continue;
                }
                (void)in.instanceMeshes.pushBack(bounds);
                if (model.m_shadowCasting) {
                    (void)in.shadowMeshes.pushBack(bounds);
                }
                if (model.m_reflected) {
                    (void)in.reflectionMeshes.pushBack(bounds);
                }
            }
        }
    }
}

// The work is in run() so that submitFillJobs can also call it directly when a job can't be
// queued.
void FillInstanceObjDataBlockJob::execute(void*, std::uint32_t, std::uint32_t) { run(); }

namespace {

// What a fill reads of one object. A group's objects are read a stage at a
// time (their models, then each model's meshes and root, then the meshes'
// cull flags) so that the processor overlaps the objects' cache misses: read
// object by object, the chain object, model, meshes, bounds, root waits on
// each load in turn and the fill stands still on memory.
struct FillRead {
    const FDaeController* model;
    const Zizuz::PArray<PMeshInstance*>* meshes;
    // Points at the root node's local matrix; null without a root node, in which case run() uses
    // the identity.
    const Zizuz::PMatrix4* root;
    bool shown;
};

// Shown when one mesh of the variant passed the last cull.
bool anyMeshShown(const Zizuz::PArray<PMeshInstance*>& meshes) {
    // Reads flags the visibility query writes, so the query must be finished first;
    // fillInstanceGroups waits for it before submitting jobs. Meshes without bounds don't count as
    // shown.
    for (PMeshInstance* mesh : meshes) {
        const PMeshInstanceBounds* bounds = mesh != nullptr ? mesh->getBounds() : nullptr;
        if (bounds != nullptr && (bounds->m_visibilityFlags & Zizuz::PRendering::kVisibilityVisible) != 0) {
            return true;
        }
    }
    return false;
}

void readGroup(const InstanceGroup& group, std::uint32_t count, FillRead* reads) {
    for (std::uint32_t n = 0; n < count; ++n) {
        reads[n].model = group.objects[n]->getModel();
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        const FDaeController* model = reads[n].model;
        const Zizuz::PScene::PNode* root = model != nullptr ? model->getRootNode() : nullptr;
        reads[n].root = root != nullptr ? &root->m_localMatrix : nullptr;
        reads[n].meshes =
            model != nullptr ? &model->getInstanceList(model->m_lodEntries.count() != 0 ? group.variant : -1) : nullptr;
        if (reads[n].root != nullptr) {
            Zizuz::prefetchForRead(reads[n].root);
            // A matrix may straddle two cache lines, so its last byte is prefetched as well as its
            // first.
            Zizuz::prefetchForRead(reinterpret_cast<const char*>(reads[n].root) + sizeof(Zizuz::PMatrix4) - 1);
        }
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        reads[n].shown = reads[n].meshes != nullptr && anyMeshShown(*reads[n].meshes);
    }
}

}  // namespace

// Fills the group's next block with one element for each object that passed the cull and belongs
// in this pass, then publishes the number written. drawInstanceGroups later reads that block
// through ringSlot.
void FillInstanceObjDataBlockJob::run() {
    InstanceGroup& group = *m_group;
    // Every fill moves on a slot, even one that fails below, so it doesn't write into the block
    // the previous fill left for drawing. With three slots the order would be 1, 2, 0, 1.
    group.ringSlot = (group.ringSlot + 1) % InstanceGroup::kRingSlots;
    PDataBlockD3D11* block = slotBlock(group.slots[group.ringSlot]);
    Zizuz::PGeometry::PMappedRegion region;
    if (block == nullptr || group.count == 0 || block->mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR ||
        region.m_data == nullptr) {
        // The group draws nothing new this frame; the block goes back so the
        // submit loop never waits on it.
        if (block != nullptr) {
            block->m_mapState = Zizuz::PGeometry::PDataBlockBase::kMapNone;
        }
        group.visibleCount = 0;
        // Comes last on both ways out: a queued job lives inside this ring block, and once it is
        // given back a new job may be built over it.
        releaseRingBlock();
        return;
    }
    auto* out = static_cast<InstanceElement*>(region.m_data);
    // Number of whole elements the mapped memory holds; 6400 bytes at 64 bytes an element give
    // 100. The loop stops there even if more objects are shown.
    const std::uint32_t room = region.m_size / static_cast<std::uint32_t>(sizeof(InstanceElement));
    const std::uint32_t count = group.count < InstanceGroup::kCapacity ? group.count : InstanceGroup::kCapacity;
    FillRead reads[InstanceGroup::kCapacity];
    readGroup(group, count, reads);
    // Elements are stored relative to the first object, because drawInstanceGroups submits that
    // object's meshes for the whole group. With the first at x = 10 and another at x = 14, both
    // unrotated, the stored offsets are 0 and 4. The first object serves as the base even when it
    // is culled itself.
    const Matrix4 toGroup =
        Zizuz::Math::inverse(reads[0].root != nullptr ? reads[0].root->toMatrix4() : Matrix4::identity());
    std::uint32_t written = 0;
    for (std::uint32_t n = 0; n < count && written < room; ++n) {
        const FillRead& read = reads[n];
        // Hidden objects leave no gap, so an element's index is not its object's index. This test
        // also guards the model pointer used below: shown is true only when the model exists.
        if (!read.shown) {
            continue;
        }
        const FDaeController& model = *read.model;
        // A cross-fading object sits in two groups; only its current variant casts, so it isn't
        // written twice into the shadow pass.
        if (m_passKind == kInstancePassShadow && (!model.m_shadowCasting || model.m_currentLod != group.variant)) {
            continue;
        }
        if (m_passKind == kInstancePassReflection && !model.m_reflected) {
            continue;
        }
        const float fade = model.m_lodFade;
        // Both halves of a cross-fade carry the same amount and differ in sign. At a fade of 0.25
        // the current variant gets (0.75, 1) and its partner (0.75, -1); an object that isn't
        // fading gets (1, 1).
        const float side = group.variant == model.m_currentLod ? 1.0f : -1.0f;
        const Matrix4 world = read.root != nullptr ? read.root->toMatrix4() : Matrix4::identity();
        writeInstanceElement(out[written++], toGroup * world, fade > 0.0f ? 1.0f - fade : 1.0f,
                             fade > 0.0f ? side : 1.0f, 0.0f);
    }
    block->m_elementCount = written;
    (void)Zizuz::PGeometry::commitNextCopy(*block);
    group.visibleCount = written;
    releaseRingBlock();
}

// Culls the pass's mesh list against the camera, then fills the groups from the result. The flags
// live in the shared bounds, so the next pass overwrites them; submitFillJobs therefore finishes
// its jobs before this returns. A pass that is neither shadow nor reflection uses the main list.
void FieldMap::fillInstanceGroups(const Zizuz::PCamera& camera, bool useOccluders, std::uint32_t passKind) {
    FieldInstancing& in = m_instancing;
    const auto kind = static_cast<std::int32_t>(passKind);
    const Zizuz::PArray<PMeshInstanceBounds*>& list =
        kind == kInstancePassShadow ? in.shadowMeshes
                                    : (kind == kInstancePassReflection ? in.reflectionMeshes : in.instanceMeshes);
    {
        Zizuz::PRendering::PVisibilityQuery query(&camera);
        if (useOccluders) {
            addFieldOccluders(query, m_occluders);
        }
        if (list.count() != 0 && query.reserve(list.count()) == Zizuz::ZE_RESULT_NO_ERROR) {
            (void)query.addMeshInstances(list.begin(), list.count());
        }
        (void)query.waitAndCount();
    }
    submitFillJobs(kind);
}

// Runs one fill for each group in use and returns when the queued ones are done, so callers may
// draw or cull again at once.
void FieldMap::submitFillJobs(std::int32_t passKind) {
    FieldInstancing& in = m_instancing;
    Zizuz::PThreadPool* pool = Zizuz::PThreadPool::getDefault();
    Zizuz::PPreprocessRingBuffer& ring = Zizuz::getPreprocessRingBuffer();
    BatchMarker last;
    std::uint32_t submitted = 0;
    for (InstanceGroup& group : in.groups) {
        if (group.count == 0) {
            continue;
        }
        Zizuz::PPreprocessRingBufferBlock* block =
            ring.allocate(sizeof(FillInstanceObjDataBlockJob), &kickPool, pool);
        if (block == nullptr) {
            // A ring without memory: the fill runs here.
            FillInstanceObjDataBlockJob here(nullptr, this, &group, passKind);
            here.run();
            continue;
        }
        // Built in place in the ring's memory and never deleted; run() hands the block back at its
        // end.
        auto* job = ::new (block->data()) FillInstanceObjDataBlockJob(block, this, &group, passKind);
        if (pool->queueJob(job) != Zizuz::ZE_RESULT_NO_ERROR) {
            // Kicks off what is already queued to make room, then tries once more. If that fails
            // too, the job runs on this thread and is not counted as submitted.
            pool->kick();
            if (pool->queueJob(job) != Zizuz::ZE_RESULT_NO_ERROR) {
                job->run();
                continue;
            }
        }
        // Queued jobs start only with their batch, so the number is still there.
        last.m_batch = job->m_batch;
        // The kick has to follow the copy of the batch number above, because a started job may
        // finish and lose its block.
        if (++submitted % kKickEvery == 0) {
            pool->kick();
        }
    }
    // With nothing queued the marker never received a batch number, so there is nothing to wait
    // for.
    if (submitted != 0) {
        pool->waitForJob(&last);
    }
}

// Draws the filled groups of one background value. It carries on after a failed draw and returns
// the first failure, so one bad mesh doesn't hide the rest.
int FieldMap::drawInstanceGroups(std::uint32_t background) {
    if (app == nullptr) {
        return 0;
    }
    Zizuz::PResult failed = Zizuz::ZE_RESULT_NO_ERROR;
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    bool noted = false;
    for (InstanceGroup& group : m_instancing.groups) {
        if (group.count == 0 || group.background != background || group.visibleCount == 0) {
            continue;
        }
        // Noted once, and only when there is something to draw.
        if (!noted) {
            noted = true;
            noteStep(background != 0 ? "instanceGroups:1" : "instanceGroups:0");
        }
        // One draw per mesh of the first object covers the whole group; the segment supplies the
        // transforms of all its shown objects.
        const Zizuz::PArray<PMeshInstance*>* meshes = variantMeshes(*group.objects[0], group.variant);
        PMeshSegment* segment = group.slots[group.ringSlot];
        if (meshes == nullptr || segment == nullptr) {
            continue;
        }
        for (PMeshInstance* mesh : *meshes) {
            if (mesh == nullptr || (mesh->m_flags & kSkippedMesh) != 0) {
                continue;
            }
            const Zizuz::PResult drawn = Zizuz::PRendering::renderMeshInstance(
                renderer, mesh, nullptr, segment, Zizuz::PRendering::getFrameStamp(renderer));
            failed = failed != Zizuz::ZE_RESULT_NO_ERROR ? failed : drawn;
        }
    }
    return static_cast<int>(failed);
}

// Works in two calls: with a camera it culls and fills the shadow groups, and with null it draws
// them. The camera call must come first, since the draw uses the counts and blocks it leaves.
void FieldMap::shadowInstanceCallback(void* fieldMap, const Zizuz::PCamera* shadowCamera) {
    auto* field = static_cast<FieldMap*>(fieldMap);
    if (field == nullptr) {
        return;
    }
    if (shadowCamera != nullptr) {
        field->fillInstanceGroups(*shadowCamera, false, kInstancePassShadow);
    } else {
        (void)field->drawInstanceGroups(0);
    }
}
