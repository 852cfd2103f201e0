/*
 * Turns a list of particles into instance records and draws them as copies of one quad. The
 * renderer, effect, material, quad and sampler sit in a single Shared state, so draw does nothing
 * until initializeShared has succeeded. Each ParticleInstancing owns its particles and its own
 * instance block, which setup must size first. In a frame, update ages the particles and deletes
 * the finished ones, fillInstances writes the rest into the next buffered copy, and draw submits
 * the count that the fill left behind.
 */
#include "game/objects/particle_instancing.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "game/draw/generic_shader.h"
#include "game/objects/game_context_switches.h"
#include "game/objects/object_world.h"
#include "game/objects/position_texture_mesh.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

using Zizuz::PResult;
using Zizuz::Math::Vector3;
namespace PRendering = Zizuz::PRendering;
namespace PGeometry = Zizuz::PGeometry;

constexpr std::uint8_t kFourFloats = 3;
// (x, y, z, u, v): a strip of two triangles.
constexpr float kQuad[4][5] = {
    {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, -0.5f, 0.0f, 1.0f, 0.0f},
    {-0.5f, 0.5f, 0.0f, 0.0f, 1.0f},  {0.5f, 0.5f, 0.0f, 1.0f, 1.0f}};

// Renderer state codes of the draw.
constexpr std::uint32_t kCompareGreaterEqual = 6;
constexpr std::uint32_t kCompareLess = 1;
// With a source factor of one and a destination factor of one minus source alpha, an output alpha
// of 0 adds the colour to the target, while an alpha of 1 replaces it.
constexpr std::uint32_t kBlendOne = 1;
constexpr std::uint32_t kBlendSourceAlpha = 6;
constexpr std::uint32_t kBlendInverseSourceAlpha = 7;
constexpr std::uint32_t kCullNone = 0;

// The mesh instance points at quad and materials in this same struct, so the struct has to stay at
// one address. The instance and the material belong to cluster and go when its contents are
// released.
struct Shared {
    PRendering::PRendererBase* renderer = nullptr;
    PRendering::PEffectVariant* effect = nullptr;
    PRendering::PMaterial* material = nullptr;
    PGeometry::PMesh quad;
    PGeometry::PMaterialSet materials;
    PRendering::PMeshInstance* instance = nullptr;
    PRendering::PSamplerState sampler;
    Zizuz::PCluster cluster;
    float screenWidth = 1920.0f;
    float screenHeight = 1080.0f;
};

Shared& shared() {
    static Shared state;
    return state;
}

}  // namespace

// ---- Shared state ----

PResult ParticleInstancing::initializeShared(PRendering::PRendererBase* renderer, const FAssetLoader* loader,
                                             const char* assetName) {
    PRendering::PEffectVariant* effect = nullptr;
    // A failed lookup returns before the shared state is touched, so an earlier set-up stays
    // usable.
    if (findShaderEffect(loader, assetName, "ParticleInstancing", &effect) != Zizuz::ZE_RESULT_NO_ERROR) {
        return Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    return initializeShared(renderer, effect);
}

PResult ParticleInstancing::initializeShared(PRendering::PRendererBase* renderer, PRendering::PEffectVariant* effect) {
    Shared& s = shared();
    if (effect == nullptr) {
        return Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Releases any earlier set-up first, so that calling this twice does not pile up a second
    // material and mesh instance in the cluster.
    terminateShared();
    s.renderer = renderer;
    s.effect = effect;
    if (!buildPositionTextureMesh(s.quad, kQuad, 4)) {
        terminateShared();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    s.material = effect->createMaterial(&s.cluster);
    Zizuz::PClassDescriptor* instanceClass = PRendering::PMeshInstance::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = s.cluster.allocateInstances(1, instanceClass, 0);
    if (s.material == nullptr || list == nullptr) {
        terminateShared();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // Built in place in the cluster's storage, so the pointer must never be passed to delete;
    // terminateShared releases the cluster instead.
    s.instance = ::new (instanceClass->objectStart(list->m_firstInstance)) PRendering::PMeshInstance(&s.quad);
    s.materials.m_materials.reset();
    s.materials.m_materials.m_count = 1;
    s.materials.m_materials.m_u.m_single = s.material;
    s.instance->m_materialSet = &s.materials;
    // Linear filtering, wrapped in U and V.
    if (!s.sampler.isCreated()) {
        (void)s.sampler.setMinFilter(1);
        (void)s.sampler.setMagFilter(1);
        (void)s.sampler.setWrapS(1);
        (void)s.sampler.setWrapT(1);
        (void)s.sampler.createResource();
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Takes effect at the next fillInstances, for every screen-space instance; records already written
// keep the old scale. Both values are used as divisors and must not be 0. terminateShared leaves
// them as they are.
void ParticleInstancing::setScreenSize(float width, float height) {
    shared().screenWidth = width;
    shared().screenHeight = height;
}

// Also the clean-up for a half-finished initializeShared, hence the tests on the instance and the
// sampler. The order matters: the instance lets go of its segment and material set before the
// cluster frees it, and the quad is cleared only once the instance that refers to it is gone.
void ParticleInstancing::terminateShared() {
    Shared& s = shared();
    if (s.instance != nullptr) {
        s.instance->m_instanceSegment = nullptr;
        s.instance->m_materialSet = nullptr;
    }
    s.materials.m_materials.m_count = 0;
    s.materials.m_materials.m_u.m_single = nullptr;
    s.cluster.releaseContents();
    s.instance = nullptr;
    s.material = nullptr;
    s.quad.clear();
    if (s.sampler.isCreated()) {
        (void)s.sampler.releaseResource();
    }
    s.effect = nullptr;
    s.renderer = nullptr;
}

bool ParticleInstancing::isSharedInitialized() { return shared().effect != nullptr && shared().instance != nullptr; }

PRendering::PMeshInstance* ParticleInstancing::getSharedMeshInstance() { return shared().instance; }

PRendering::PSamplerState* ParticleInstancing::getSharedSamplerState() { return &shared().sampler; }

PRendering::PMaterial* ParticleInstancing::getSharedMaterial() { return shared().material; }

// ---- The instance ----

ParticleInstancing::~ParticleInstancing() { ParticleInstancing::clear(); }

// Can be called again to change texture or capacity: particles already in the list are kept, and
// the instance count drops to 0 so that draw skips until the next fill. The texture is borrowed
// and must outlive its use in draw.
PResult ParticleInstancing::setup(PRendering::PTexture2D* texture, std::uint32_t capacity, bool screenSpace) {
    m_texture = texture;
    m_capacity = capacity;
    m_maxInstances = capacity;
    m_screenSpace = screenSpace ? 1 : 0;
    PGeometry::PMeshSegment& segment = m_drawDescription;
    if (segment.m_vertexData.count() != 1) {
        segment.m_vertexData.reset();
        if (segment.m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PGeometry::PDataBlockD3D11& block = segment.m_vertexData[0];
    if (block.m_buffers.count() != kBufferCopies) {
        if (block.isBound()) {
            Zizuz::logPrintf(1, "Altering buffer count of PDataBlock whilst bound.  Rebind needed.\n");
        }
        if (const PResult set = block.setBufferCount(kBufferCopies); set != Zizuz::ZE_RESULT_NO_ERROR) {
            return set;
        }
        block.m_currentBuffer = 0;
    }
    if (const PResult made = block.initialize(kRecordBytes, capacity, 4, nullptr); made != Zizuz::ZE_RESULT_NO_ERROR) {
        return made;
    }
    PGeometry::PRenderDataType* const meanings[4] = {
        &PGeometry::g_renderDataTypeInstanceTransform0, &PGeometry::g_renderDataTypeInstanceTransform1,
        &PGeometry::g_renderDataTypeInstanceTransform2, &PGeometry::g_renderDataTypeInstanceColor};
    for (std::uint32_t n = 0; n < 4; ++n) {
        // Offsets 0, 16, 32 and 48 follow the four float[4] fields of ParticleInstanceRecord; a
        // change to that struct has to be repeated here.
        block.m_streams[n].m_offset = 16 * n;
        block.m_streams[n].m_type = kFourFloats;
        block.m_streams[n].m_renderDataType = meanings[n];
    }
    // A bound block of another size is recreated at the next map.
    PGeometry::recordBlockSize(block, kRecordBytes * capacity);
    block.m_elementCount = 0;
    m_instanceCount = 0;
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Without a vertex block both fillInstances and draw return early, so setup must run again before
// anything shows.
void ParticleInstancing::clear() {
    m_drawDescription.m_vertexData.reset();
    m_instanceCount = 0;
    clearElements();
}

void ParticleInstancing::addElement(ParticleElementBase* element) {
    if (element != nullptr) {
        m_elements.append(element);
    }
}

void ParticleInstancing::removeElement(ParticleElementBase* element) {
    if (element != nullptr && m_elements.remove(element)) {
        delete element;
    }
}

void ParticleInstancing::clearElements() {
    // Each particle is unlinked before it is deleted, so the list never holds a freed pointer.
    while (ParticleElementBase* element = m_elements.popFront()) {
        delete element;
    }
}

std::uint32_t ParticleInstancing::getElementCount() const {
    std::uint32_t count = 0;
    for (const ParticleElementBase* element = m_elements.first(); element != nullptr; element = element->m_next) {
        ++count;
    }
    return count;
}

void ParticleInstancing::update(float dt) {
    m_elements.removeIf([dt](ParticleElementBase* element) { return element->update(dt) == -1; },
                        [](ParticleElementBase* element) { delete element; });
}

// Two limits apply, since a skipped particle uses up a visit but no record. With a capacity of 4
// and alphas 1, 0, 1, 1, 1, the first four are visited, three records are written and the fifth
// particle is left out.
std::uint32_t ParticleInstancing::writeRecords(ParticleInstanceRecord* out, std::uint32_t maxRecords) const {
    const Shared& s = shared();
    const float width = s.screenWidth;
    const float height = s.screenHeight;
    // Without a texture this is 0, which makes every screen-space size 0.
    const float textureHeight = m_texture != nullptr ? static_cast<float>(m_texture->m_height) : 0.0f;
    Vector3 eye(0.0f, 0.0f, 0.0f);
    const bool haveEye = m_screenSpace == 0 && getObjectWorld().getCameraEye(eye);
    std::uint32_t written = 0;
    std::uint32_t visited = 0;
    for (const ParticleElementBase* p = m_elements.first(); p != nullptr && visited < m_capacity && written < maxRecords;
         p = p->m_next, ++visited) {
        if (p->m_alpha == 0.0f) {
            continue;
        }
        ParticleInstanceRecord& record = out[written++];
        float x = p->m_position.getX();
        float y = p->m_position.getY();
        float z = p->m_position.getZ();
        float sizeX = p->m_size[0];
        float sizeY = p->m_size[1];
        float yOnly = 0.0f;
        if (m_screenSpace != 0) {
            // Maps pixels to a space where the screen's half height is 1 and Y points up. At 1920
            // x 1080, x = 1440 gives 0.5 * 1.778 = 0.889, and y = 270 gives 0.5.
            x = (x / width * 2.0f - 1.0f) * (width / height);
            y = -(y / height * 2.0f - 1.0f);
            z = 0.0f;
            // Texture height times texel height is the rectangle's height in pixels, and the
            // factor 2 matches a screen two units high. A rectangle covering 0.25 of a 256-pixel
            // texture is 64 pixels, so the scale is 128 / 1080, about 0.119. Width and height
            // share this factor.
            const float scale = 2.0f * textureHeight * p->m_texel[1] / height;
            sizeX *= scale;
            sizeY *= scale;
        } else {
            if (haveEye && p->m_zBias != 0.0f) {
                Vector3 toEye = eye - p->m_position;
                const float length = std::sqrt(Zizuz::Math::lengthSqr(toEye));
                // Guards the division when the particle sits exactly at the eye. Otherwise the
                // shift is m_zBias units long whatever the distance: a particle 10 units away with
                // a bias of 2 is drawn 8 units away.
                if (length > 0.0f) {
                    toEye = toEye * (p->m_zBias / length);
                    x += toEye.getX();
                    y += toEye.getY();
                    z += toEye.getZ();
                }
            }
            yOnly = p->m_yOnly != 0 ? 1.0f : 0.0f;
        }
        record.m_transform0[0] = x;
        record.m_transform0[1] = y;
        record.m_transform0[2] = z;
        // The draw uses one blend state for the whole list, so this value is what lets additive
        // and alpha-blended particles mix in it.
        record.m_transform0[3] = p->m_additive != 0 ? 0.0f : 1.0f;
        record.m_transform1[0] = sizeX;
        record.m_transform1[1] = sizeY;
        record.m_transform1[2] = p->m_rotation * kDegreesToRadians;
        record.m_transform1[3] = yOnly;
        record.m_transform2[0] = p->m_texel[0];
        record.m_transform2[1] = p->m_texel[1];
        record.m_transform2[2] = p->m_texel[2];
        // The rectangle's lower edge measured from the bottom of the texture: top 0.25 and height
        // 0.25 give 0.5.
        record.m_transform2[3] = 1.0f - (p->m_texel[3] + p->m_texel[1]);
        record.m_colour[0] = p->m_colour[0];
        record.m_colour[1] = p->m_colour[1];
        record.m_colour[2] = p->m_colour[2];
        record.m_colour[3] = p->m_alpha;
    }
    return written;
}

void ParticleInstancing::fillInstances() {
    if (m_drawingEnabled == 0) {
        m_instanceCount = 0;
        return;
    }
    if (m_drawDescription.m_vertexData.count() == 0) {
        return;
    }
    PGeometry::PDataBlockD3D11& block = m_drawDescription.m_vertexData[0];
    PGeometry::PMappedRegion region;
    if (block.mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    // The map call succeeded but this path never reaches commitNextCopy, so the mapped state has
    // to be put back by hand.
    if (region.m_data == nullptr) {
        // Nothing to write into without a device.
        block.m_mapState = PGeometry::PDataBlockBase::kMapNone;
        return;
    }
    // Only whole records that the mapped region can hold are written: 6400 bytes take 100, even if
    // m_maxInstances is 128.
    const std::uint32_t fits = region.m_size / kRecordBytes;
    const std::uint32_t written =
        writeRecords(static_cast<ParticleInstanceRecord*>(region.m_data), fits < m_maxInstances ? fits : m_maxInstances);
    block.m_elementCount = written;
    // The drawn count changes only after a successful commit, so it keeps describing data that was
    // really handed over.
    if (PGeometry::commitNextCopy(block) == Zizuz::ZE_RESULT_NO_ERROR) {
        m_instanceCount = written;
    }
}

// The blend mode and colour mask are put back at the end; the alpha test, depth and cull settings
// stay as set here, so later draws must choose their own.
void ParticleInstancing::draw(bool colourWriteAlpha) {
    Shared& s = shared();
    if (m_instanceCount == 0 || s.renderer == nullptr || s.instance == nullptr ||
        m_drawDescription.m_vertexData.count() == 0) {
        return;
    }
    PRendering::PRendererBase& renderer = *s.renderer;
    g_contextSwitchSPSpriteMode.setValue(m_screenSpace != 0);
    (void)renderer.setAlphaTest(true, kCompareGreaterEqual, 0.01f);
    (void)renderer.setBlendModeSeparate(true, kBlendOne, kBlendInverseSourceAlpha, kBlendOne, kBlendOne);
    (void)renderer.setDepthTest(m_screenSpace == 0, kCompareLess);
    (void)renderer.setDepthWrite(false);
    (void)renderer.setCullMode(kCullNone);
    (void)renderer.setColourWriteMask(true, true, true, colourWriteAlpha);
    // The material is shared by every instance, so each draw has to put its own texture in before
    // rendering.
    if (s.material != nullptr) {
        if (const PRendering::PShaderParameterDefinition* slot =
                PRendering::findMaterialParameter(s.effect, "TextureSampler")) {
            PRendering::PShaderParameterCaptureBufferTexture2D record;
            record.m_samplerState = &s.sampler;
            record.m_texture = m_texture;
            (void)PRendering::setMaterialParameter(s.material->m_parameterBuffer, slot, &record, sizeof record);
        }
    }
    // A fill whose commit failed has already changed the block's element count; this returns it to
    // the count that belongs to the last committed copy.
    m_drawDescription.m_vertexData[0].m_elementCount = m_instanceCount;
    // World and screen space pick different shaders of one pass: the choice
    // is made again for every draw.
    for (PRendering::PMeshInstanceSegmentContext& context : s.instance->m_segmentContext) {
        context.m_cachedPassIndex = -1;
    }
    (void)PRendering::renderMeshInstance(renderer, s.instance, nullptr, &m_drawDescription, 1);
    (void)renderer.setColourWriteMask(true, true, true, true);
    (void)renderer.setBlendModeSeparate(true, kBlendSourceAlpha, kBlendInverseSourceAlpha, kBlendOne, kBlendOne);
}
