/*
 * Sets up and tears down the pools that all effects draw from, and brackets the drawing of each
 * effect list with known render state. The constructor makes the play and node works, which live
 * as long as the manager; create and destroy merely reset them, while meshes, models, trails and
 * draw lists are made and freed in each cycle. drawList runs beginDrawList, the items and
 * endDrawList in that order, so state set for one list does not leak into the next. The camera
 * given to setEffectCamera feeds the billboard matrix and camera position.
 */
#include "game/camera_effects/kx3_effect_mgr.h"

#include <cstring>

#include "framework/animation/matrix_helpers.h"
#include "framework/app/primitive_renderer.h"
#include "framework/core/text_helpers.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_effect_object.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"

// A list's number is its position here, and beginDrawList knows the glow list by index 4, so
// reordering rows changes behaviour. The second value is the number of node pointers the list can
// hold.
const EffectDrawListInfo kEffectDrawLists[kEffectDrawListCount] = {
    {"normal", 1600}, {"back", 400},     {"front1", 200}, {"front2", 300},    {"glow", 400},
    {"mapalpha", 1600}, {"stealth", 400}, {"front3", 200}, {"prechr", 1600},  {"blur", 200},
    {"after map", 10}, {"soft", 1600},    {"decal", 300},  {"sys_blur", 200}, {"rendernow", 1600},
};

namespace {

constexpr std::uint32_t kFillSolid = 2;

// Zeroes the whole layer first, so just the values that differ from 0 are set; the uv rectangle
// becomes (0, 0, 1, 1).
EffectTextureLayer defaultTextureLayer() {
    EffectTextureLayer layer = {};
    layer.uvRect[2] = 1.0f;
    layer.uvRect[3] = 1.0f;
    layer.mode = 2;
    return layer;
}

}  // namespace

KX3EffectMgr::KX3EffectMgr()
    : m_playWorks(new EffectPlayWork[kPlayWorkCount]),
      m_nodeWorks(new EffectNodeWork[kNodeWorkCount]),
      m_defaultLayer(defaultTextureLayer()) {
    // The manager stays usable as an object after a failure: playWorks and nodeWorks then give
    // empty ranges, so the loops over them do nothing.
    if (m_playWorks == nullptr || m_nodeWorks == nullptr) {
        frameworkLog(1, "KX3EffectMgr: the play and node works could not be allocated\n");
    }
}

// destroy still resets the play and node works through their pools, so the two arrays can be
// deleted only after it.
KX3EffectMgr::~KX3EffectMgr() {
    // The application's loader may be gone by now; what it loaded goes with it.
    m_assetLoader = nullptr;
    destroy();
    m_ids.reset();
    delete[] m_nodeWorks;
    delete[] m_playWorks;
}

// Keeps the pointer, not a copy: the image must outlive its use here or be replaced with null. A
// kind out of range is ignored.
void KX3EffectMgr::setRuntimeImage(RuntimeImageKind kind, const EffectRuntimeImage* image) {
    if (kind < kRuntimeImageCount) {
        m_images[kind] = image;
    }
}

const EffectRuntimeImage* KX3EffectMgr::getRuntimeImage(RuntimeImageKind kind) const {
    return kind < kRuntimeImageCount ? m_images[kind] : nullptr;
}

// Calling it on a created manager tears the old state down first, so loaded effects and registered
// ids do not survive.
Zizuz::PResult KX3EffectMgr::create(Zizuz::PRendering::PTexture2D* defaultTexture) {
    if (m_created) {
        destroy();
    }
    m_groundCollision = 1;
    (void)m_loadThread.start(*this);
    (void)CustomMesh::CreateMesh_Cylinder2(&m_cylinderMesh, &m_cylinderInstance, nullptr, false, 64, 4, 0.0f, 1.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.1f, false, 1);
    m_defaultLayer = defaultTextureLayer();
    if (defaultTexture != nullptr) {
        m_defaultTexture = defaultTexture;
    }
    std::memset(m_loaded, 0, sizeof m_loaded);
    for (EffectPlayWork& work : playWorks()) {
        work.reset();
    }
    for (EffectNodeWork& work : nodeWorks()) {
        work.reset();
    }
    // Every node work has just been freed, so a "full" mark left from before would wrongly stop
    // the search for one.
    m_nodeWorksFull = false;
    for (TextureEntry& entry : m_textures) {
        entry = TextureEntry();
    }
    createDrawLists();
    // Both loops run to the end even after a failure, so each slot holds either null or its own
    // entry and destroy can delete them all.
    bool entriesMade = true;
    for (EffectMeshEntry*& entry : m_meshEntries) {
        entry = new EffectMeshEntry();
        entriesMade = entriesMade && entry != nullptr;
    }
    for (EffectModelEntry*& entry : m_modelEntries) {
        entry = new EffectModelEntry();
        entriesMade = entriesMade && entry != nullptr;
    }
    m_created = true;
    if (!entriesMade) {
        // Registration and the model lookup need every entry.
        frameworkLog(1, "KX3EffectMgr::create: the mesh and model entries could not be allocated\n");
        // Also stops the loading thread started above and clears m_created again.
        destroy();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    createInstanceBatches(kInstanceBatchElements);
    if (m_trails == nullptr) {
        m_trails = new EffectTrailWork[kTrailWorkCount];
    }
    for (std::uint32_t n = 0; m_trails != nullptr && n < kTrailWorkCount; ++n) {
        m_trails[n].reset();
        m_trails[n].release();
    }
    for (EffectLightningWork& work : m_lightning) {
        work.inUse = 0;
        work.ready = 0;
    }
    for (EffectLightSlot& slot : m_lights) {
        slot = EffectLightSlot();
    }
    // Installs the built-in hooks on each create, so custom query, move or ground hooks must be
    // set afterwards. The colour hook is not touched.
    m_queryHook = &KX3EffectMgr::queryTarget;
    m_moveHook = &KX3EffectMgr::homingMove;
    m_groundQuery = &KX3EffectMgr::queryGround;
    m_drawEnabled = 1;
    m_objectList = nullptr;
    // A missing mutex is logged but does not fail the creation.
    if (m_mutex.create("KX3EffectMgr") != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(2, "KX3EffectMgr::create mutex is failed\n");
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// The loading thread has to end before the effects and pools go, as it could otherwise still be
// working on them. The destructor calls this again after an earlier destroy, so freed pointers are
// set to null.
void KX3EffectMgr::destroy() {
    m_loadThread.stop();
    if (m_mutex.m_handle != nullptr) {
        (void)m_mutex.destroy();
    }
    destroySpriteMesh(m_cylinderMesh, m_cylinderInstance);
    m_cylinderMesh = nullptr;
    m_cylinderInstance = nullptr;
    for (KX3EffectData*& effect : m_loaded) {
        if (effect != nullptr) {
            releaseEffectData(*effect);
            delete effect;
            effect = nullptr;
        }
    }
    // The effects are already deleted, so the rows drop their pointers instead of releasing a
    // reference through them.
    for (EffectIdEntry& row : m_ids) {
        row.data = nullptr;
    }
    m_ids.reset();
    destroyPools();
    for (std::uint32_t n = 0; m_trails != nullptr && n < kTrailWorkCount; ++n) {
        for (EffectStripMesh& mesh : m_trails[n].meshes) {
            mesh.destroy();
        }
    }
    // Lightning works are part of the manager itself, so just their meshes are freed; the trail
    // works lose their meshes and then their array.
    for (EffectLightningWork& work : m_lightning) {
        work.mesh.destroy();
    }
    delete[] m_trails;
    m_trails = nullptr;
    m_objectList = nullptr;
    m_created = false;
}

// Entries are deleted, but play and node works are only reset, since their arrays belong to the
// constructor and destructor. The draw lists hold borrowed node pointers, so clearing them frees
// no node.
void KX3EffectMgr::destroyPools() {
    for (EffectInstanceBatch& batch : m_batches) {
        batch.segment.m_vertexData.reset();
        batch.memberCount = 0;
    }
    m_batchesUsed = 0;
    m_batchedInstances = 0;
    for (EffectDrawList& list : m_drawLists) {
        list.items.reset();
        list.used = 0;
    }
    for (EffectMeshEntry*& entry : m_meshEntries) {
        delete entry;
        entry = nullptr;
    }
    for (EffectModelEntry*& entry : m_modelEntries) {
        delete entry;
        entry = nullptr;
    }
    for (EffectNodeWork& work : nodeWorks()) {
        work.reset();
    }
    m_nodeWorksFull = false;
    for (EffectPlayWork& work : playWorks()) {
        work.reset();
    }
}

void KX3EffectMgr::createDrawLists() {
    for (std::uint32_t n = 0; n < kEffectDrawListCount; ++n) {
        EffectDrawList& list = m_drawLists[n];
        list.index = static_cast<std::int32_t>(n);
        // Copies at most 15 characters of the name, plus the terminator.
        snprintf_s(list.name, sizeof list.name, "%.15s", kEffectDrawLists[n].name);
        list.items.reset();
        if (list.items.resize(kEffectDrawLists[n].capacity) == Zizuz::ZE_RESULT_NO_ERROR) {
            for (EffectNodeWork*& item : list.items) {
                item = nullptr;
            }
        }
    }
    // A list without memory is reported, but create carries on with the others.
    for (const EffectDrawList& list : m_drawLists) {
        if (list.capacity() == 0) {
            frameworkLog(6, "EffectMgr:: Draw list count is zero\n");
        }
    }
}

// An empty list returns before beginDrawList, so it costs no render state changes.
void KX3EffectMgr::drawList(std::uint32_t index) {
    if (index >= kEffectDrawListCount || m_drawEnabled == 0 || m_drawLists[index].used == 0) {
        return;
    }
    beginDrawList(index);
    drawListItems(m_drawLists[index]);
    endDrawList();
}

// The glow mark and the alpha threshold are set before the renderer is looked up, so they are
// right even when there is none.
void KX3EffectMgr::beginDrawList(std::uint32_t index) {
    m_glowPass = index == 4 ? 1 : 0;
    setSpriteAlphaThreshold(0.004f);
    Zizuz::PRendering::PRendererBase* renderer = FPrimitiveRenderer::getRenderer();
    if (renderer == nullptr) {
        return;
    }
    renderer->m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Transparent");
    (void)renderer->setPolygonMode(kFillSolid);
    (void)renderer->setAlphaTest(true, 6, 0.01f);
}

// Undoes what beginDrawList and the node draws may have left behind, including the sprite view and
// sampler, so later drawing starts from fixed values.
void KX3EffectMgr::endDrawList() {
    resetDrawSwitches();
    m_spriteViewIndex = 0;
    m_glowPass = 0;
    setSpriteAlphaThreshold(0.0f);
    setSpriteSampler(0);
    Zizuz::PRendering::PRendererBase* renderer = FPrimitiveRenderer::getRenderer();
    if (renderer == nullptr) {
        return;
    }
    (void)renderer->setPolygonMode(kFillSolid);
    (void)renderer->setCullMode(1);
    (void)renderer->setBlendOperation(0, 0);
    (void)renderer->setBlendMode(true, 6, 7);
    (void)renderer->setAlphaTest(true, 7, 0.0f);
}

// The camera is borrowed. After null, updateBillboardMatrix returns early and the last matrix and
// position stay in use.
void KX3EffectMgr::setEffectCamera(Zizuz::PCamera* camera, bool culling) {
    m_effectCamera = camera;
    m_culling = culling ? 1 : 0;
}

void KX3EffectMgr::updateBillboardMatrix() {
    if (m_effectCamera == nullptr) {
        return;
    }
    const Zizuz::Math::Matrix4 view = m_effectCamera->m_viewMatrix.toMatrix4();
    // Billboards face the camera: the view's rotation undone.
    const Zizuz::Math::Matrix4 rotation(view.getUpper3x3(), Zizuz::Math::Vector3::zero());
    Zizuz::Math::Matrix4 billboard;
    inverseWithUnitW(billboard, rotation);
    // No translation, and a last row of (0, 0, 0, 1).
    m_billboard = Zizuz::Math::Matrix4(Zizuz::Math::Vector4(billboard.getCol(0).getXYZ(), 0.0f),
                                       Zizuz::Math::Vector4(billboard.getCol(1).getXYZ(), 0.0f),
                                       Zizuz::Math::Vector4(billboard.getCol(2).getXYZ(), 0.0f),
                                       Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // Without a world matrix the previous camera position is kept.
    if (m_effectCamera->getLocalToWorldMatrix() != nullptr) {
        m_cameraPosition = m_effectCamera->getWorldMatrix().getTranslation();
    }
}

// Maps pixels to a space with y up and the centre at 0; 1.7777778 is 1920 / 1080, so units are
// square. Pixel (960, 540) gives (0, 0), and the top right corner (1920, 0) gives (1.7777778, 1).
Zizuz::Math::Vector3 KX3EffectMgr::pixelToScreen(float x, float y) {
    return Zizuz::Math::Vector3((2.0f * x / 1920.0f - 1.0f) * 1.7777778f, -(2.0f * y / 1080.0f - 1.0f), 0.0f);
}
