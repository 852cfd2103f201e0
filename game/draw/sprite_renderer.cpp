// The sprite renderer's state, its built-in meshes and its draws.
#include "game/draw/sprite_renderer.h"
#include "game/draw/sprite_view.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "engine/core/memory.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/serialization/world_matrix.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/primitive_util.h"
#include "framework/core/text_helpers.h"
#include "game/draw/custom_mesh.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_quad_batch.h"
#include "platform/os/critical_section.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PSamplerState;
using Zizuz::PRendering::PTexture2D;

// A borrower's size must be smaller than the capacity, not equal to it: the first buffer serves up
// to 524287 bytes, the other two up to 2097663.
const std::uint32_t kSpriteTemporaryBufferSizes[kSpriteTemporaryBufferCount] = {524288, 2097664, 2097664};

namespace {

constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr std::uint32_t kSamplerCount = 4;
constexpr std::uint32_t kTriangleStrip = 3;
constexpr std::uint32_t kTriangleList = 2;
constexpr std::uint32_t kLineList = 1;
constexpr std::uint32_t kUpdatable = 1;

// A mesh and the instance that draws it. They are made together and released together, and both
// are null when the mesh could not be made.
struct BuiltIn {
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
};

// What the draws share. A reset after a draw returns the alpha threshold, the depth and the first
// part of the pending parameters to their defaults, while the sampler index, the camera and the
// technique override stay until someone changes them.
struct SpriteRendererState {
    PTexture2D* defaultTexture = nullptr;
    std::int32_t samplerIndex = 0;
    float alphaThreshold = 0.0f;
    float reserved = 0.0f;
    float depth = 0.0f;
    PSamplerState samplers[kSamplerCount];
    bool samplersCreated = false;
    // Borrowed, not copied: the 16 floats must outlive their use here. While it is set, rectangles
    // are placed through it and drawn by the 3D path.
    const float* spriteCamera = nullptr;
    Zizuz::PWorldMatrix sharedWorldMatrix;
    std::int32_t techniqueOverride = GenericTechnique::kNone;
    // Handed to the next 3D draw that gets as far as submitting, which clears it. Refused and
    // skipped draws leave it set.
    void* instanceData = nullptr;
    SpritePendingParameters pending;
    // True while nobody has been handed the pending parameters since they
    // were last reset: every refused or finished draw resets them, and
    // most find nothing to put back.
    bool pendingUntouched = true;
    SpriteSceneInputs scene;
    SpriteTemporaryBuffer buffers[kSpriteTemporaryBufferCount];
    BuiltIn builtIns[static_cast<std::uint32_t>(SpriteBuiltInMesh::kCount)];
    float aspect = kScreenWidth / kScreenHeight;
    bool initialized = false;
    SpriteQuadBatches quads;
    // The plain 2D technique the quads were last checked for, and whether
    // it has a shader that draws instances.
    const Zizuz::PRendering::PSceneRenderPass* quadTechnique = nullptr;
    bool quadTechniqueInstanced = false;
};

// Inline: every draw asks for it several times.
inline SpriteRendererState& state() {
    // Made on the first call, so code running during static initialisation can use it in whatever
    // order that happens.
    static SpriteRendererState s;
    return s;
}

const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};

Matrix4 toEngine(const float* m) {
    // The engine's columns are the row vectors' rows.
    return Matrix4(Vector4(m[0], m[1], m[2], m[3]), Vector4(m[4], m[5], m[6], m[7]), Vector4(m[8], m[9], m[10], m[11]),
                   Vector4(m[12], m[13], m[14], m[15]));
}

Zizuz::PRendering::PRendererBase* renderer() { return FPrimitiveRenderer::getRenderer(); }

// The parameter buffer, the primitive instance and a material set with at least one material must
// all be there before a sprite can be drawn.
bool hasMaterial() {
    const PMeshInstance* primitive = FPrimitiveRenderer::getPrimitiveInstance();
    return FPrimitiveRenderer::getParameterBuffer() != nullptr && primitive != nullptr &&
           primitive->m_materialSet != nullptr && primitive->m_materialSet->m_materials.m_count != 0;
}

// Created through the GPU data step, or made on the device directly.
bool isReady(PTexture2D* texture) {
    // A texture made directly on the device does not report itself as created, so the device
    // texture of its current buffer is looked at as well.
    return texture != nullptr && (texture->isCreated() || texture->getTexture(texture->m_currentBuffer) != nullptr);
}

void drawGatheredQuads();
void bindDefaultTextures(PTexture2D* texture);

// The parameter writes of a draw: the gathered quads go first, since their
// draw writes the same parameters.
inline void drawGatheredQuadsFirst() {
    if (state().quads.hasOpen()) {
        drawGatheredQuads();
    }
}

// The three functions ending in Now write without drawing the gathered quads first. The gathered
// draw itself needs them: through setVector and its companions it would start another flush in the
// middle of its own parameter writes.
int setVectorNow(std::int32_t parameter, const float* values) {
    return static_cast<int>(FPrimitiveRenderer::setParameter(parameter, values));
}

int setFloatNow(std::int32_t parameter, float value) {
    return static_cast<int>(FPrimitiveRenderer::setFloatParameter(parameter, value));
}

int bindTextureNow(std::int32_t slot, PTexture2D* texture, std::int32_t sampler) {
    return static_cast<int>(FPrimitiveRenderer::setTextureParameter(slot, texture, getSampler(sampler), 0));
}

int setVector(std::int32_t parameter, const float* values) {
    drawGatheredQuadsFirst();
    return setVectorNow(parameter, values);
}

int setFloat(std::int32_t parameter, float value) {
    drawGatheredQuadsFirst();
    return setFloatNow(parameter, value);
}

int bindTexture(std::int32_t slot, PTexture2D* texture, std::int32_t sampler) {
    drawGatheredQuadsFirst();
    return bindTextureNow(slot, texture, sampler);
}

// The instance placed by the shared matrix with the shared materials.
void placeInstance(PMeshInstance* instance, const float* matrix) {
    SpriteRendererState& s = state();
    if (matrix != nullptr) {
        // One matrix serves all instances, and each placement overwrites it. An instance must
        // therefore be placed directly before its own draw, with no other placement in between.
        s.sharedWorldMatrix.setMatrix(toEngine(matrix));
    } else {
        s.sharedWorldMatrix.setMatrix(Matrix4::identity());
    }
    instance->m_localToWorldMatrix = &s.sharedWorldMatrix;
    // With this flag left set, the matrix assigned above would be ignored and the sprite would
    // stay where its vertices are.
    instance->m_flags &= ~PMeshInstance::kFlagIgnoreWorldMatrix;
    // Drawn in whichever technique's pass the draw selects.
    instance->m_renderPassAttr = 0xFFFFFFFFu;
    // Without a shared material set the instance keeps the one it already has.
    if (Zizuz::PGeometry::PMaterialSet* set = getSpriteMaterialSet()) {
        instance->m_materialSet = set;
    }
}

// The technique is global state of the primitive renderer, so it is chosen right before the draw
// that uses it. The draw's result comes back as an int, 0 meaning no error.
int submit(PMeshInstance* instance, std::int32_t technique) {
    FPrimitiveRenderer::setTechnique(technique);
    return static_cast<int>(FPrimitiveRenderer::drawTechnique(instance, renderer()));
}

// ---- the gathered quads ----

// Whether the plain 2D technique has a shader for instances (effects made
// before it had one draw every quad alone).
bool quadTechniqueDrawsInstances() {
    SpriteRendererState& s = state();
    const Zizuz::PRendering::PSceneRenderPass* technique =
        FPrimitiveRenderer::getTechnique(GenericTechnique::kPositionTextureColor2D);
    // The answer is kept per technique pointer, since this is asked for every candidate quad.
    // Clearing quadTechnique, as init does, makes the next technique found be examined anew.
    if (technique != s.quadTechnique) {
        s.quadTechnique = technique;
        // The second shader counts as the instanced one when it defines more streams than the
        // first. A technique with a single shader gives false, and its quads are then drawn by the
        // ordinary mesh path.
        s.quadTechniqueInstanced = technique != nullptr && technique->m_shaders.count() >= 2 &&
                                   technique->m_shaders[1].m_streamDefinitionsForPasses.count() >
                                       technique->m_shaders[0].m_streamDefinitionsForPasses.count();
    }
    return s.quadTechniqueInstanced;
}

// Gives drawGatheredQuads the signature that deferDraws calls back; neither argument is needed,
// because the open batch's key names its renderer.
void drawGatheredQuadsOf(void*, Zizuz::PRendering::PRendererBase&) { drawGatheredQuads(); }

// The open batch in one draw of the unit quad through the renderer it was
// gathered for. Only the parameter buffer changes: the sprite state the
// next draw has set stays as it is.
// One draw of the built-in quad for gathered quads: one instance (single,
// placed by its axes about the quad's centre, with no upload) or a batch
// uploaded into segment.
void drawQuadInstances(const SpriteQuadKey& key, const float* single, Zizuz::PGeometry::PMeshSegment* segment) {
    // Exactly one of single and segment is given. The settings come from the key and not from the
    // sprite state, which may already belong to a later draw.
    SpriteRendererState& s = state();
    PMeshInstance* quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kQuad);
    if (quad == nullptr) {
        return;
    }
    // In a batch the texture scale, the offset and the colour travel with each instance, so the
    // shared parameters get the neutral scale 1, offset 0 and white. A single quad has no instance
    // stream and takes its values from the packed floats: 6 to 9 for scale and offset, 12 to 15
    // for the colour.
    const float shift[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // Cosine 1 and sine 0: gathered quads have unturned texture coordinates, which
    // drawAcceptedSpriteQuads checks before it gathers them.
    const float rotation[2] = {1.0f, 0.0f};
    (void)setVectorNow(GenericParameter::kUVShift, single != nullptr ? single + 6 : shift);
    (void)setVectorNow(GenericParameter::kColor, single != nullptr ? single + 12 : kWhite);
    (void)setVectorNow(GenericParameter::kSpecular, key.specular);
    (void)setFloatNow(GenericParameter::kDepth, key.depth);
    (void)setFloatNow(GenericParameter::kAlphaThreshold, key.alphaThreshold);
    (void)setVectorNow(GenericParameter::kUVTranspose, rotation);
    (void)bindTextureNow(GenericTextureSlot::kTexture, key.texture, key.sampler);
    FPrimitiveRenderer::setTechnique(GenericTechnique::kPositionTextureColor2D);
    if (single != nullptr) {
        const float* e = single;
        // The packed origin is a corner, while the built-in quad is centred on zero, so half of
        // both axes is added. With axes (2, 0) and (0, 1) and origin (-1, -0.5) the centre comes
        // to (-1 + 0.5 * 2, -0.5 + 0.5 * 1) = (0, 0).
        const float placed[16] = {e[0], e[1], 0.0f, 0.0f, e[2], e[3], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                  e[4] + 0.5f * (e[0] + e[2]), e[5] + 0.5f * (e[1] + e[3]), 0.0f, 1.0f};
        placeInstance(quad, placed);
        (void)FPrimitiveRenderer::drawTechnique(quad, key.renderer);
    } else {
        // Identity, because packQuad has already put the axes and the origin through each quad's
        // own matrix.
        placeInstance(quad, nullptr);
        quad->m_instanceSegment = segment;
        (void)FPrimitiveRenderer::drawTechnique(quad, key.renderer);
        // The quad is shared with ordinary draws, so the segment is detached at once; a later draw
        // of the quad would otherwise repeat this batch's instances.
        quad->m_instanceSegment = nullptr;
    }
    // A reset made while quads were gathered skipped binding the default textures. It is made up
    // for here, so the batch's texture does not stay bound.
    bindDefaultTextures(s.defaultTexture);
}

void drawGatheredQuads() {
    SpriteRendererState& s = state();
    SpriteQuadBatches::Taken taken;
    const SpriteQuadKey key = s.quads.openKey();
    // The callback is withdrawn before anything is drawn. The commands issued below go to the same
    // renderer and would otherwise call back into this function.
    if (key.renderer != nullptr && key.renderer->hasDeferredDraws()) {
        key.renderer->deferDraws(nullptr, nullptr);
    }
    // A batch of one quad is drawn as that instance alone.
    float single[SpriteQuadBatches::kElementFloats];
    SpriteQuadKey singleKey;
    // One quad is cheaper to draw through the parameters than through an upload, and it leaves the
    // batch unused for later. When neither call hands anything out, the quads are gone and there
    // is nothing to draw.
    const bool alone = s.quads.takeSingle(singleKey, single);
    if (!alone && !s.quads.take(taken)) {
        return;
    }
    drawQuadInstances(key, alone ? single : nullptr, alone ? nullptr : taken.segment);
}

// Forgets the open batch without drawing it.
void dropGatheredQuads() {
    SpriteRendererState& s = state();
    if (!s.quads.hasOpen()) {
        return;
    }
    // The renderer would otherwise still hold a callback for quads that no longer exist.
    if (Zizuz::PRendering::PRendererBase* target = s.quads.openKey().renderer) {
        target->deferDraws(nullptr, nullptr);
    }
    // take() is called only because it closes the batch; whatever it uploads is not drawn.
    SpriteQuadBatches::Taken dropped;
    (void)s.quads.take(dropped);
}

// The quad's instance: the view-space axes of its corner's two steps and
// its origin, the texture coordinate's scale and offset, the colour.
void packQuad(float* out, const SpriteQuadShape& shape, float su, float sv, float ou, float ov, const float* colour,
              const float* matrix) {
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* m = matrix != nullptr ? matrix : kIdentity;
    // Only the x and y parts of the matrix rows are used, as the quad is flat. For the built-in
    // quad covering the whole screen, rectangleMatrix gives the diagonal 3.556 and 2 with no
    // shift, so the axes are (3.556, 0) and (0, 2) and the origin is (-1.778, -1).
    out[0] = shape.width * m[0];
    out[1] = shape.width * m[1];
    out[2] = shape.height * m[4];
    out[3] = shape.height * m[5];
    out[4] = shape.x * m[0] + shape.y * m[4] + m[12];
    out[5] = shape.x * m[1] + shape.y * m[5] + m[13];
    // The shape's own texture range is passed through the draw's scale and offset. With su = 0.5
    // and ou = 0.25 a shape spanning 0 to 1 has scale 0.5 and offset 0.25, and so covers 0.25 to
    // 0.75.
    out[6] = shape.uWidth * su;
    out[7] = shape.vHeight * sv;
    out[8] = shape.u * su + ou;
    out[9] = shape.v * sv + ov;
    out[10] = 0.0f;
    out[11] = 0.0f;
    std::memcpy(out + 12, colour, 4 * sizeof(float));
}

// The tones of flags 0xf0, the first present flag in this order winning.
struct Tone {
    std::uint32_t flag;
    float mul[4];
    float add[4];
};
// The order of the rows is the order of precedence. Multiplying by -1 and adding 1 makes the
// negative: 0.2 becomes 0.8.
const Tone kTones[] = {
    {kSpriteFlagToneSepia, {1.0f, 0.91f, 0.62f, 0.65f}, {0.08f, 0.025f, 0.105f, 0.0f}},
    {kSpriteFlagToneFaded, {1.0f, 0.95f, 0.88f, 0.4f}, {0.08f, 0.025f, 0.105f, 0.0f}},
    {kSpriteFlagToneNegative, {-1.0f, -1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
    {kSpriteFlagToneGrey, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
};

// Relies on the numbering of the techniques: one inserted between kSoft and kDeferredFakeLight is
// given the depth inputs too.
bool needsDepth(std::int32_t technique) {
    return (technique >= GenericTechnique::kSoft && technique <= GenericTechnique::kDeferredFakeLight) ||
           technique == GenericTechnique::kFootPrint || technique == GenericTechnique::kSoft3D;
}

// Most rectangles stand upright: the sine of either zero is that zero, its
// cosine 1, without the library's call.
float turnSine(float angle) { return angle == 0.0f ? angle : std::sin(angle); }
float turnCosine(float angle) { return angle == 0.0f ? 1.0f : std::cos(angle); }

// The 2D matrix of a rectangle on the 1920 x 1080 screen, turned about its
// centre.
void rectangleMatrix(float* out, float x0, float y0, float w, float h, float angle) {
    const float s = turnSine(angle);
    const float c = turnCosine(angle);
    // Width and height are both divided by half the screen's height, so a square stays square. The
    // visible area then spans -1.778 to 1.778 across and -1 to 1 upwards.
    const float e = 2.0f * w / kScreenHeight;
    const float a = 2.0f * h / kScreenHeight;
    // The last row places the rectangle's centre. For a 100 x 100 rectangle at (0, 0) the centre
    // is pixel (50, 50), which gives x = 1.778 * (50 / 960 - 1) = -1.685 and y = 1 - 50 / 540 =
    // 0.907; y is turned over because screen rows count downwards.
    const float m[16] = {e * c,
                         e * s,
                         0.0f,
                         0.0f,
                         -a * s,
                         a * c,
                         0.0f,
                         0.0f,
                         0.0f,
                         0.0f,
                         1.0f,
                         0.0f,
                         (kScreenWidth / kScreenHeight) * ((x0 + w / 2.0f) / (kScreenWidth / 2.0f) - 1.0f),
                         1.0f - (y0 + h / 2.0f) / (kScreenHeight / 2.0f),
                         0.0f,
                         1.0f};
    std::memcpy(out, m, sizeof m);
}

// The quad placed through the sprite camera at (x0, y0) with size (w, h):
// shifted to span x 0..1 and y -1..0, scaled, the caller's matrix, moved.
void cameraRectangleMatrix(float* out, float x0, float y0, float w, float h, const float* caller, const float* turn) {
    float step[16];
    float work[16];
    // Vectors are rows, so the matrix multiplied in first acts first: the turn, the shift, the
    // scale, the caller's matrix, the move, and the camera last. Changing this order changes where
    // the quad lands.
    SpriteMatrix::identity(work);
    if (turn != nullptr) {
        std::memcpy(work, turn, sizeof work);
    }
    SpriteMatrix::translation(step, 0.5f, -0.5f, 0.0f);
    SpriteMatrix::multiply(work, work, step);
    // The negative height turns y over. With h = 100 and y0 = 20 the quad's lower edge goes from
    // -0.5 to -1 by the shift, to 100 by the scale and to 120 by the move, while its upper edge
    // ends at 20.
    SpriteMatrix::scaling(step, w, -h, 1.0f);
    SpriteMatrix::multiply(work, work, step);
    if (caller != nullptr) {
        SpriteMatrix::multiply(work, work, caller);
    }
    SpriteMatrix::translation(step, x0, y0, 0.0f);
    SpriteMatrix::multiply(work, work, step);
    // The camera is read without a test for null: come here only while one is set, as both callers
    // make sure.
    SpriteMatrix::multiply(out, work, state().spriteCamera);
}

bool makeBuiltIn(SpriteBuiltInMesh which, std::uint32_t format, const void* vertices, std::uint32_t vertexCount,
                 const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitive) {
    // The results are written straight into the slot, so the slot must be empty beforehand or its
    // old mesh is lost. initSpriteRenderer releases the built-in meshes first for this reason.
    BuiltIn& built = state().builtIns[static_cast<std::uint32_t>(which)];
    return createPrimitiveBuffers(nullptr, &built.mesh, &built.instance, format, vertexCount, vertices, indexCount, indices,
                                  primitive, kUpdatable, false);
}

void buildBuiltIns() {
    // The texture's v grows with y here, from 0 at the lower edge to 1 at the upper. The rectangle
    // draws count v from the top and therefore pass 1 - v1 as their offset.
    const SpriteVertex quad[4] = {{-0.5f, -0.5f, 0, 0, 0, 1, 1, 1, 1},
                                  {0.5f, -0.5f, 0, 1, 0, 1, 1, 1, 1},
                                  {-0.5f, 0.5f, 0, 0, 1, 1, 1, 1, 1},
                                  {0.5f, 0.5f, 0, 1, 1, 1, 1, 1, 1}};
    (void)makeBuiltIn(SpriteBuiltInMesh::kQuad, kSpriteVertexFormat, quad, 4, nullptr, 0, kTriangleStrip);
    SpriteVertex fading[4];
    std::memcpy(fading, quad, sizeof quad);
    // Vertices 1 and 3 are the right-hand ones, so the quad fades from its full alpha at the left
    // to nothing at the right.
    fading[1].a = 0.0f;
    fading[3].a = 0.0f;
    (void)makeBuiltIn(SpriteBuiltInMesh::kFadingQuad, kSpriteVertexFormat, fading, 4, nullptr, 0, kTriangleStrip);
    SpriteVertex3D corners[4];
    for (std::uint32_t n = 0; n < 4; ++n) {
        corners[n] = {quad[n].x, quad[n].y, 0, 0, 0, 1, quad[n].u, quad[n].v, 1, 1, 1, 1};
    }
    (void)makeBuiltIn(SpriteBuiltInMesh::kCentredQuad, kSpriteVertexFormat3D, corners, 4, nullptr, 0, kTriangleStrip);
    // Doubled, the corners reach from -1 to 1, which lets drawFullScreen cover the target with an
    // identity matrix.
    for (SpriteVertex3D& corner : corners) {
        corner.x *= 2.0f;
        corner.y *= 2.0f;
    }
    (void)makeBuiltIn(SpriteBuiltInMesh::kScreenQuad, kSpriteVertexFormat3D, corners, 4, nullptr, 0, kTriangleStrip);
    // The line runs from the origin one unit along z; direction, length and position come from the
    // matrix it is drawn with.
    const SpriteVertex3D line[2] = {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1}};
    (void)makeBuiltIn(SpriteBuiltInMesh::kLine, kSpriteVertexFormat3D, line, 2, nullptr, 0, kLineList);
    // x, y: u, v of the two stars in the plane z = 0.
    const float star[9][4] = {{0, 0, 1, 0},        {0, 0.5f, 1, 1},      {-0.5f, 0.5f, 0, 1},
                              {-0.5f, 0, 0, 0},    {-0.5f, -0.5f, 0, 1}, {0, -0.5f, 1, 1},
                              {0.5f, -0.5f, 0, 1}, {0.5f, 0, 0, 0},      {0.5f, 0.5f, 0, 1}};
    // Eight triangles fan out from vertex 0 at the centre, the last one closing the ring at vertex
    // 1. The rim vertices are shared, so the texture is mirrored from one triangle to the next.
    const std::uint16_t starIndices[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 1};
    const float split[13][4] = {{0, 0, 1, 0},       {0, 0.5f, 1, 1},      {-0.5f, 0.5f, 0, 1}, {-0.5f, 0, 0, 0},
                                {-0.5f, 0, 1, 1},   {-0.5f, -0.5f, 0, 1}, {0, -0.5f, 0, 0},    {0, -0.5f, 1, 1},
                                {0.5f, -0.5f, 0, 1}, {0.5f, 0, 0, 0},     {0.5f, 0, 1, 1},     {0.5f, 0.5f, 0, 1},
                                {0, 0.5f, 0, 0}};
    // The four edge midpoints occur twice here with different texture coordinates, which makes 1 +
    // 4 * 3 = 13 vertices. Each quarter thus starts again at (1, 1) and shows the same picture,
    // turned, without the mirroring of the shared star.
    const std::uint16_t splitIndices[24] = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 6, 0, 7, 8, 0, 8, 9, 0, 10, 11, 0, 11, 12};
    SpriteVertex3D points[13];
    // The same array serves both stars; the second loop overwrites the first nine points, so the
    // first mesh has to be made before it runs.
    for (std::uint32_t n = 0; n < 9; ++n) {
        points[n] = {star[n][0], star[n][1], 0, 0, 0, 0, star[n][2], star[n][3], 1, 1, 1, 1};
    }
    (void)makeBuiltIn(SpriteBuiltInMesh::kStar, kSpriteVertexFormat3D, points, 9, starIndices, 24, kTriangleList);
    for (std::uint32_t n = 0; n < 13; ++n) {
        points[n] = {split[n][0], split[n][1], 0, 0, 0, 0, split[n][2], split[n][3], 1, 1, 1, 1};
    }
    (void)makeBuiltIn(SpriteBuiltInMesh::kSplitStar, kSpriteVertexFormat3D, points, 13, splitIndices, 24, kTriangleList);
    auto adopt = [](SpriteBuiltInMesh which, Zizuz::PGeometry::PMesh* mesh, PMeshInstance* instance) {
        BuiltIn& built = state().builtIns[static_cast<std::uint32_t>(which)];
        built.mesh = mesh;
        built.instance = instance;
    };
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
    // A mesh that cannot be made leaves its slot empty. Draws through that slot are then refused
    // by the test for a null instance, and the other meshes still work.
    if (CustomMesh::CreateMesh_Plane(&mesh, &instance, 4, 4, false)) {
        adopt(SpriteBuiltInMesh::kPlane, mesh, instance);
    }
    if (CustomMesh::CreateMesh_Box(&mesh, &instance, nullptr, nullptr, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, false)) {
        adopt(SpriteBuiltInMesh::kBox, mesh, instance);
    }
    if (CustomMesh::CreateMesh_Cylinder2(&mesh, &instance, nullptr, false, 32, 2, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                         1.0f, 0.0f, 1.0f, 0.0f, 0.0f, false, 1)) {
        adopt(SpriteBuiltInMesh::kDisc, mesh, instance);
    }
    // This prepares each instance for use outside the draws in this code; those place the instance
    // again themselves.
    for (BuiltIn& built : state().builtIns) {
        if (built.instance != nullptr) {
            placeInstance(built.instance, nullptr);
        }
    }
}

void releaseBuiltIns() {
    for (BuiltIn& built : state().builtIns) {
        destroySpriteMesh(built.mesh, built.instance);
        // Emptying the slot keeps getSpriteBuiltInInstance from handing out a destroyed instance,
        // and a second release from destroying it twice.
        built = BuiltIn();
    }
}

void setTone(std::uint32_t flags) {
    for (const Tone& tone : kTones) {
        // Returning at the first match keeps the multiplier and the added colour from the same
        // row. With no tone flag set, neither parameter is written.
        if ((flags & tone.flag) != 0) {
            (void)setVector(GenericParameter::kMonotoneMul, tone.mul);
            (void)setVector(GenericParameter::kMonotoneAdd, tone.add);
            return;
        }
    }
}

}  // namespace

namespace SpriteMatrix {

void identity(float* out) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(out, m, sizeof m);
}

void translation(float* out, float x, float y, float z) {
    identity(out);
    // Points are row vectors, so the shift sits in the last row, in elements 12 to 14.
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

void scaling(float* out, float x, float y, float z) {
    identity(out);
    out[0] = x;
    out[5] = y;
    out[10] = z;
}

void multiply(float* out, const float* a, const float* b) {
    // Summed in a separate array, so that out may be the same memory as a or b;
    // cameraRectangleMatrix multiplies its work matrix in place this way. For row vectors a acts
    // before b.
    float r[16];
    for (std::uint32_t row = 0; row < 4; ++row) {
        for (std::uint32_t column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (std::uint32_t k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            r[row * 4 + column] = sum;
        }
    }
    std::memcpy(out, r, sizeof r);
}

}  // namespace SpriteMatrix

// Leaves either the full set of buffers or none. It takes no lock, so it has to run before another
// thread starts borrowing.
bool allocateSpriteTemporaryBuffers() {
    SpriteTemporaryBuffer* buffers = state().buffers;
    for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
        // A buffer from an earlier call is kept, which makes repeated calls harmless to whoever is
        // using one.
        if (buffers[n].buffer != nullptr) {
            continue;
        }
        auto* memory = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(kSpriteTemporaryBufferSizes[n]));
        if (memory == nullptr) {
            // One failure gives back the buffers already made as well, so a later call can start
            // from empty slots.
            for (SpriteTemporaryBuffer& buffer : state().buffers) {
                Zizuz::PMemoryBase::operator delete(buffer.buffer);
                buffer = SpriteTemporaryBuffer();
            }
            return false;
        }
        buffers[n] = {0, memory, kSpriteTemporaryBufferSizes[n], 0};
    }
    return true;
}

SpriteTemporaryBuffer* getSpriteTemporaryBuffers() { return state().buffers; }

// The effect loading thread borrows buffers too.
Platform::CriticalSection& temporaryBufferLock() {
    static Platform::CriticalSection lock;
    return lock;
}

// Hands out the first free buffer that is large enough, zeroed over its whole capacity, or null
// when there is none, which the caller has to expect. A request for 524288 bytes does not fit the
// first buffer, since the comparison is strict, and goes to the second. The lock covers the search
// and the marking, so two threads cannot take the same buffer.
std::uint8_t* borrowSpriteTemporaryBuffer(std::uint32_t size) {
    temporaryBufferLock().enter();
    for (SpriteTemporaryBuffer& buffer : state().buffers) {
        if (buffer.capacity > size && buffer.buffer != nullptr && buffer.inUse == 0) {
            buffer.inUse = 1;
            buffer.sizeInUse = size;
            temporaryBufferLock().leave();
            // Once marked, the buffer is the borrower's alone.
            std::memset(buffer.buffer, 0, buffer.capacity);
            return buffer.buffer;
        }
    }
    temporaryBufferLock().leave();
    return nullptr;
}

// Takes the start address that was borrowed; null or an address that belongs to no buffer does
// nothing.
void returnSpriteTemporaryBuffer(std::uint8_t* memory) {
    for (SpriteTemporaryBuffer& buffer : state().buffers) {
        if (memory != nullptr && buffer.buffer == memory) {
            // Zeroed before it is marked free. In the other order another thread could borrow the
            // buffer and have its first data wiped.
            std::memset(buffer.buffer, 0, buffer.capacity);
            temporaryBufferLock().enter();
            buffer.inUse = 0;
            buffer.sizeInUse = 0;
            temporaryBufferLock().leave();
        }
    }
}

// May be called again while running: what an earlier call made is dropped or released before it is
// made anew, except for the samplers, which are kept. A failure to make the quad batches does not
// stop the start-up, as quads are then drawn one by one.
void initSpriteRenderer(PTexture2D* defaultTexture) {
    SpriteRendererState& s = state();
    // Comes before the batches are made again, because the open batch's renderer still holds a
    // callback that must be withdrawn.
    dropGatheredQuads();
    (void)s.quads.init();
    s.quadTechnique = nullptr;
    s.defaultTexture = defaultTexture;
    s.sharedWorldMatrix.setMatrix(Matrix4::identity());
    releaseBuiltIns();
    buildBuiltIns();
    // Made once and kept over later calls until terminateSpriteRenderer. The index in these tables
    // is the number that setSpriteSampler takes, so the order must not change.
    if (!s.samplersCreated) {
        // Linear wrapping, linear clamped, linear mirrored, point wrapping.
        const std::uint8_t filters[kSamplerCount] = {1, 1, 1, 0};
        const std::uint8_t wraps[kSamplerCount] = {1, 0, 4, 1};
        for (std::uint32_t n = 0; n < kSamplerCount; ++n) {
            PSamplerState& sampler = s.samplers[n];
            (void)sampler.setMinFilter(filters[n]);
            (void)sampler.setMagFilter(filters[n]);
            (void)sampler.setWrapS(wraps[n]);
            (void)sampler.setWrapT(wraps[n]);
            // A failure is only logged: the remaining samplers are still made and the renderer
            // starts.
            if (sampler.createResource() != Zizuz::ZE_RESULT_NO_ERROR) {
                frameworkLog(1, "initSpriteRenderer: sampler %u was not created\n", n);
            }
        }
        s.samplersCreated = true;
    }
    s.initialized = true;
    // Comes last, since it binds the default texture and the first sampler, which are set up
    // above.
    resetSpriteParameters();
}

void terminateSpriteRenderer() {
    SpriteRendererState& s = state();
    // The gathered quads go first, while their segments and their renderer's callback can still be
    // taken back; the batches themselves follow.
    dropGatheredQuads();
    s.quads.terminate();
    s.quadTechnique = nullptr;
    // Releases still waiting are purged while the samplers and built-in meshes below are in place.
    purgeDeferredReleases(true);
    if (s.samplersCreated) {
        for (PSamplerState& sampler : s.samplers) {
            (void)sampler.releaseResource();
        }
        s.samplersCreated = false;
    }
    releaseBuiltIns();
    for (SpriteTemporaryBuffer& buffer : s.buffers) {
        Zizuz::PMemoryBase::operator delete(buffer.buffer);
        buffer = SpriteTemporaryBuffer();
    }
    s.defaultTexture = nullptr;
    // The camera, the default texture and the instance data are borrowed, so they are forgotten
    // here and not freed.
    s.spriteCamera = nullptr;
    s.instanceData = nullptr;
    s.initialized = false;
}

bool isSpriteRendererInitialized() { return state().initialized; }

PTexture2D* getSpriteDefaultTexture() { return state().defaultTexture; }
// Zero, a negative number and NaN all fail the comparison and give 16:9, so the ratio read back is
// above zero.
void setSpriteScreenAspect(float aspect) { state().aspect = aspect > 0.0f ? aspect : kScreenWidth / kScreenHeight; }
float getSpriteScreenAspect() { return state().aspect; }
void setSpriteSceneInputs(const SpriteSceneInputs& inputs) { state().scene = inputs; }

const float* getSpriteCamera() { return state().spriteCamera; }
void setSpriteCamera(const float* matrix) { state().spriteCamera = matrix; }
// Puts back a pointer that getSpriteCamera returned earlier; the matrix behind it must still
// exist.
void restoreDrawMatrix(const float* saved) { setSpriteCamera(saved); }

void setSpriteSampler(std::int32_t index) { state().samplerIndex = index; }
std::int32_t getSpriteSampler() { return state().samplerIndex; }

PSamplerState* getSampler(std::int32_t index) {
    SpriteRendererState& s = state();
    // An index outside 0 to 3, such as -1 or 4, gives the first sampler, so the result is never
    // null.
    return &s.samplers[index >= 0 && static_cast<std::uint32_t>(index) < kSamplerCount ? index : 0];
}

void setSpriteAlphaThreshold(float threshold) { state().alphaThreshold = threshold; }
float getSpriteAlphaThreshold() { return state().alphaThreshold; }
void setSpriteDepth(float depth) { state().depth = depth; }
float getSpriteDepth() { return state().depth; }
void setSpriteTechniqueOverride(std::int32_t technique) { state().techniqueOverride = technique; }
std::int32_t getSpriteTechniqueOverride() { return state().techniqueOverride; }
// The pointer is later cast to a PMeshSegment without a check, so nothing else may be passed, and
// it must stay valid until the draw that uses it.
void setSpriteInstanceData(void* data) { state().instanceData = data; }
// Clears the untouched flag even when the caller only reads. Ask for the reference again before
// each change: values written through one kept from before a reset do not clear the flag, and the
// next reset would leave them in place.
SpritePendingParameters& getSpritePendingParameters() {
    SpriteRendererState& s = state();
    s.pendingUntouched = false;
    return s.pending;
}

// Null for a number out of range and also for a mesh that could not be made; the draws accept that
// null and refuse.
PMeshInstance* getSpriteBuiltInInstance(SpriteBuiltInMesh mesh) {
    const auto index = static_cast<std::uint32_t>(mesh);
    return index < static_cast<std::uint32_t>(SpriteBuiltInMesh::kCount) ? state().builtIns[index].instance : nullptr;
}

Zizuz::PGeometry::PMaterialSet* getSpriteMaterialSet() {
    PMeshInstance* primitive = FPrimitiveRenderer::getPrimitiveInstance();
    return primitive != nullptr ? primitive->m_materialSet : nullptr;
}

Zizuz::PWorldMatrix* getSpriteSharedWorldMatrix() { return &state().sharedWorldMatrix; }

namespace {

// Out of line: only a reset with the parameter buffer binds, and the
// registers the loop needs would otherwise be saved by every reset.
[[gnu::noinline]] void bindDefaultTextures(PTexture2D* texture) {
    // Relies on the texture slots being numbered in one run from kTexture to kTexture2.
    for (std::int32_t slot = GenericTextureSlot::kTexture; slot <= GenericTextureSlot::kTexture2; ++slot) {
        (void)bindTextureNow(slot, texture, 0);
    }
}

}  // namespace

void resetSpriteParameters() {
    SpriteRendererState& s = state();
    // Every refused or finished draw resets: the defaults are made once,
    // and the values reset lie together before the persistent ones.
    if (!s.pendingUntouched) {
        static const SpritePendingParameters fresh;
        // Copies only the fields declared before softDepthParam. That field and those after it
        // keep their values from draw to draw, so where a new field is declared decides whether it
        // is reset.
        std::memcpy(static_cast<void*>(&s.pending), &fresh, offsetof(SpritePendingParameters, softDepthParam));
        s.pendingUntouched = true;
    }
    // The threshold and the depth last for one draw: set them again before each draw that needs
    // them.
    s.alphaThreshold = 0.0f;
    s.reserved = 0.0f;
    s.depth = 0.0f;
    // With quads gathered the defaults are bound once their draw is made.
    if (!s.quads.hasOpen() && FPrimitiveRenderer::getParameterBuffer() != nullptr) {
        bindDefaultTextures(s.defaultTexture);
    }
}

int refuseSpriteDraw(PMeshInstance* instance, PTexture2D* texture) {
    // A sprite without a mesh is told first, before any renderer query.
    if (instance == nullptr || renderer() == nullptr) {
        // A refusal also resets, so that the values meant for this sprite do not reach the next
        // one.
        resetSpriteParameters();
        return 1;
    }
    // A null texture stands for the default one and is judged by whether that is ready.
    if (texture == nullptr) {
        texture = state().defaultTexture;
    }
    // -1 lets the draw go ahead; 0 and above are final answers for the caller. A texture that is
    // not ready gives 0, as it is no error but a sprite to leave out for now, whereas a missing
    // instance or renderer gives 1.
    int result = -1;
    if (!hasMaterial()) {
        result = kSpriteDrawNoMaterial;
    } else if (!isReady(texture)) {
        result = 0;
    }
    if (result >= 0) {
        resetSpriteParameters();
    }
    return result;
}

int drawSpriteMesh(PMeshInstance* instance, PTexture2D* texture, float su, float sv, float ou, float ov,
                   const float* colour, const float* specular, const float* matrix, std::uint32_t flags) {
    if (const int refused = refuseSpriteDraw(instance, texture); refused >= 0) {
        return refused;
    }
    return drawAcceptedSpriteMesh(instance, texture, su, sv, ou, ov, colour, specular, matrix, flags);
}

// For callers that have had -1 from refuseSpriteDraw: the instance, the renderer and the material
// are not tested again here.
int drawAcceptedSpriteMesh(PMeshInstance* instance, PTexture2D* texture, float su, float sv, float ou, float ov,
                           const float* colour, const float* specular, const float* matrix, std::uint32_t flags) {
    SpriteRendererState& s = state();
    PTexture2D* used = texture != nullptr ? texture : s.defaultTexture;
    if (colour == nullptr) {
        resetSpriteParameters();
        return 1;
    }
    // Only an alpha of exactly 0 is skipped; 0.001 is still drawn. The flag is for draws whose
    // effect does not depend on their alpha, such as the one in clearPass.
    if (colour[3] == 0.0f && (flags & kSpriteFlagDrawAtZeroAlpha) == 0) {
        resetSpriteParameters();
        return 0;
    }
    const float shift[4] = {su, sv, ou, ov};
    int result = 0;
    // The first write that fails ends the chain, and its result is returned. The first write also
    // draws the quads gathered so far, which keeps them below this sprite.
    if ((result = setVector(GenericParameter::kUVShift, shift)) != 0 ||
        (result = setVector(GenericParameter::kColor, colour)) != 0 ||
        (result = setVector(GenericParameter::kSpecular, specular != nullptr ? specular : kZero)) != 0 ||
        (result = setFloat(GenericParameter::kDepth, s.depth)) != 0 ||
        (result = setFloat(GenericParameter::kAlphaThreshold, s.alphaThreshold)) != 0 ||
        (result = setVector(GenericParameter::kUVTranspose, s.pending.uvRotation)) != 0 ||
        (result = bindTexture(GenericTextureSlot::kTexture, used, s.samplerIndex)) != 0) {
        // The pending values stay until the next draw that succeeds or skips.
        return result;
    }
    // Has to follow the parameter writes: the gathered quads they may draw go through
    // placeInstance too and would overwrite the shared matrix.
    placeInstance(instance, matrix);
    std::int32_t technique = GenericTechnique::kPositionTextureColor2D;
    // One technique is chosen, with zoom blur ahead of the second texture and that ahead of the
    // tones. Flags of a lower rank are ignored, not combined.
    if ((flags & kSpriteFlagZoomBlur) != 0) {
        technique = GenericTechnique::kZoomBlur2D;
        (void)setVector(GenericParameter::kBlurParam, s.pending.blurParam);
    } else if ((flags & kSpriteFlagMultiTexture) != 0) {
        technique = GenericTechnique::kMultiTexture2D;
        // Without a second texture nothing is bound here and the slot keeps what it holds,
        // normally the default texture from the last reset.
        if (s.pending.second.texture != nullptr) {
            (void)bindTexture(GenericTextureSlot::kTexture1, s.pending.second.texture, s.pending.second.samplerIndex);
            (void)setVector(GenericParameter::kUVShift1, s.pending.second.uvShift);
        }
    } else if ((flags & kSpriteFlagTones) != 0) {
        technique = GenericTechnique::kMonotone2D;
        setTone(flags);
    }
    result = submit(instance, technique);
    resetSpriteParameters();
    return result;
}

// The number changes when the renderer kicks its list, so two equal numbers mean that the same
// list is still being recorded. Without a renderer it is 0.
std::uint32_t getSpriteDrawListNumber() {
    const Zizuz::PRendering::PRendererBase* target = renderer();
    return target != nullptr ? target->m_kickCount : 0;
}

int drawAcceptedSpriteQuad(const SpriteQuadShape& shape, PMeshInstance* instance, PTexture2D* texture, float su,
                           float sv, float ou, float ov, const float* colour, const float* specular,
                           const float* matrix, std::uint32_t flags) {
    return drawAcceptedSpriteQuads(&shape, 1, instance, texture, su, sv, ou, ov, colour, specular, matrix, flags);
}

// Gathers the quads where it can and otherwise draws the instance once. The instance must
// therefore show the same quads as the shapes do.
int drawAcceptedSpriteQuads(const SpriteQuadShape* shapes, std::uint32_t count, PMeshInstance* instance,
                            PTexture2D* texture, float su, float sv, float ou, float ov, const float* colour,
                            const float* specular, const float* matrix, std::uint32_t flags) {
    SpriteRendererState& s = state();
    Zizuz::PRendering::PRendererBase* target = renderer();
    // A quad can be gathered when it uses the plain 2D technique, its texture is not turned and
    // the renderer is inside a scene. Both (1, 0) and (0, 0) pass as unturned; the gathered draw
    // writes (1, 0) for either. The technique is looked up last, after the cheaper tests.
    const bool plain = (flags & ~kSpriteFlagDrawAtZeroAlpha) == 0 && colour != nullptr &&
                       ((s.pending.uvRotation[0] == 1.0f || s.pending.uvRotation[0] == 0.0f) &&
                        s.pending.uvRotation[1] == 0.0f) &&
                       target != nullptr && target->isInsideScene() && s.quads.isReady() &&
                       quadTechniqueDrawsInstances();
    if (!plain) {
        return drawAcceptedSpriteMesh(instance, texture, su, sv, ou, ov, colour, specular, matrix, flags);
    }
    if (colour[3] == 0.0f && (flags & kSpriteFlagDrawAtZeroAlpha) == 0) {
        resetSpriteParameters();
        return 0;
    }
    // The settings are copied now, because the reset at the end clears the depth and the threshold
    // long before the batch is drawn.
    SpriteQuadKey key;
    key.renderer = target;
    key.texture = texture != nullptr ? texture : s.defaultTexture;
    key.sampler = s.samplerIndex;
    key.depth = s.depth;
    key.alphaThreshold = s.alphaThreshold;
    // With no added colour the key keeps its zeros, so such quads share a batch with those that
    // pass zeros.
    if (specular != nullptr) {
        std::memcpy(key.specular, specular, sizeof key.specular);
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        float element[SpriteQuadBatches::kElementFloats];
        packQuad(element, shapes[n], su, sv, ou, ov, colour, matrix);
        // A refusal means another key, a full batch or no free one. Drawing what is open and
        // trying again settles the first two. Starting with nothing open, 300 shapes fill one
        // batch with 256; the 257th causes the draw, and the last 44 stay gathered.
        if (!s.quads.add(key, element)) {
            drawGatheredQuadsFirst();
            if (!s.quads.add(key, element)) {
                // No batch is free in this list: this quad is drawn alone.
                drawQuadInstances(key, element, nullptr);
            }
        }
    }
    // Registered again on each call, because a draw inside the loop has withdrawn the earlier
    // callback.
    if (s.quads.hasOpen()) {
        // Drawn before the renderer's next command.
        target->deferDraws(&drawGatheredQuadsOf, nullptr);
    }
    resetSpriteParameters();
    // Gathered quads have not been drawn at this point, so an error in their later draw is not
    // reported to this caller.
    return 0;
}

// For callers about to do something that the deferred callback does not notice; with nothing
// gathered it does nothing.
void drawSpriteQuadsNow() { drawGatheredQuadsFirst(); }

std::uint32_t getSpriteQuadBatchCount() { return state().quads.takenBatches(); }
std::uint32_t getSpriteQuadInstanceCount() { return state().quads.takenInstances(); }

int drawSpriteMesh3D(PMeshInstance* instance, PTexture2D* texture, float su, float sv, float ou, float ov,
                     const float* colour, const float* specular, const float* matrix, std::int32_t technique) {
    SpriteRendererState& s = state();
    PTexture2D* used = texture != nullptr ? texture : s.defaultTexture;
    if (const int refused = refuseSpriteDraw(instance, used); refused >= 0) {
        return refused;
    }
    // Null means white here, whereas the 2D draw refuses a null colour with 1.
    const float* tint = colour != nullptr ? colour : kWhite;
    // Instances bring colours of their own, so with instance data set a tint of zero alpha does
    // not end the draw.
    if (tint[3] == 0.0f && s.instanceData == nullptr) {
        resetSpriteParameters();
        return 0;
    }
    // The override replaces whatever technique was asked for. The one exception is kSoft3D over a
    // mesh with normals, which becomes kSoft.
    if (s.techniqueOverride != GenericTechnique::kNone) {
        technique = s.techniqueOverride == GenericTechnique::kSoft3D && technique == GenericTechnique::kPositionNormalTextureColor3D
                        ? GenericTechnique::kSoft
                        : s.techniqueOverride;
    }
    const float shift[4] = {su, sv, ou, ov};
    int result = 0;
    // As in the 2D draw, the first failing write ends the call, and the pending values and the
    // instance data remain for the next one.
    if ((result = setVector(GenericParameter::kColor, tint)) != 0 ||
        (result = setVector(GenericParameter::kSpecular, specular != nullptr ? specular : kZero)) != 0 ||
        (result = setFloat(GenericParameter::kAlphaThreshold, s.alphaThreshold)) != 0 ||
        (result = setFloat(GenericParameter::kDepth, s.depth)) != 0 ||
        (result = bindTexture(GenericTextureSlot::kTexture, used, s.samplerIndex)) != 0 ||
        (result = setVector(GenericParameter::kUVShift, shift)) != 0 ||
        (result = setVector(GenericParameter::kUVTranspose, s.pending.uvRotation)) != 0) {
        return result;
    }
    SpritePendingParameters& p = s.pending;
    // Depends on the multi-texture techniques being numbered in one run from kFootPrint. Each
    // further texture is bound only when it has been set.
    if (technique >= GenericTechnique::kFootPrint && technique <= GenericTechnique::kLastMultiTexture3D) {
        if (p.second.texture != nullptr) {
            (void)bindTexture(GenericTextureSlot::kTexture1, p.second.texture, p.second.samplerIndex);
            (void)setVector(GenericParameter::kUVShift1, p.second.uvShift);
            (void)setVector(GenericParameter::kUVTranspose1, p.second.uvRotation);
            (void)setVector(GenericParameter::kDUDVParam1, p.dudvParam);
        }
        if (p.third.texture != nullptr) {
            (void)bindTexture(GenericTextureSlot::kTexture2, p.third.texture, p.third.samplerIndex);
            (void)setVector(GenericParameter::kUVShift2, p.third.uvShift);
            (void)setVector(GenericParameter::kUVTranspose2, p.third.uvRotation);
            (void)setVector(GenericParameter::kDUDVParam1, p.dudvParam);
        }
    }
    if (needsDepth(technique)) {
        const SpriteSceneInputs& scene = s.scene;
        // These three techniques read the alternative depth in any case; others do so when the
        // pending parameters ask for it.
        const bool alternative = technique == GenericTechnique::kDeferredDecal ||
                                 technique == GenericTechnique::kDeferredFakeLight ||
                                 technique == GenericTechnique::kFootPrint || p.alternativeDepth != 0;
        // The alternative goes before the sample count. After that a count of 4, for example,
        // selects the resolved texture and a count of 1 the plain one. The texture is bound with
        // sampler 3, the unfiltered one, so that neighbouring depths are not mixed.
        PTexture2D* depth = alternative ? scene.alternativeDepthTexture
                            : (scene.sampleCount == 2 || scene.sampleCount == 4 || scene.sampleCount == 8)
                                ? scene.resolvedDepthTexture
                                : scene.depthTexture;
        // Without the application's depth the default (white) texture reads
        // as the far plane: nothing stands in front of the drawing.
        if (depth == nullptr) {
            depth = s.defaultTexture;
        }
        (void)FPrimitiveRenderer::setTextureParameter(GenericTextureSlot::kDepthBuffer, depth, getSampler(3), 0);
        (void)setFloat(GenericParameter::kDownscaleFactor, scene.downscaleFactor);
        (void)setVector(GenericParameter::kSoftCheckDepthParam, p.softDepthParam);
    }
    // The range is written in plain numbers, so a renumbering of the techniques has to be carried
    // over here by hand.
    if (technique >= 6 && technique <= 8) {
        (void)setVector(GenericParameter::kDistortion, p.distortion);
    }
    if (technique == GenericTechnique::kZoomBlur3D) {
        (void)setVector(GenericParameter::kBlurParam, p.blurParam);
    }
    (void)setVector(GenericParameter::kShaderParam, p.shaderParam);
    (void)setVector(GenericParameter::kScreenOffset, p.screenOffset);
    (void)setVector(GenericParameter::kNearFadeClip, p.nearFadeClip);
    if (technique == GenericTechnique::kDeferredDecal || technique == GenericTechnique::kDeferredFakeLight ||
        technique == GenericTechnique::kFootPrint) {
        (void)setVector(GenericParameter::kInvProjXY, s.scene.invProjection);
        if (technique == GenericTechnique::kFootPrint) {
            (void)setVector(GenericParameter::kDirectionalLightVec, p.lightDirection);
            (void)setVector(GenericParameter::kDirectionalLightColor, p.lightColour);
            (void)setVector(GenericParameter::kAmbientColor, p.ambientColour);
        }
    }
    // Placed after the writes above, since the first of them may draw gathered quads and so
    // overwrite the shared matrix. The centre written next finds nothing gathered any more.
    placeInstance(instance, matrix);
    (void)setVector(GenericParameter::kCenter, p.centre);
    if (s.instanceData != nullptr) {
        // The instances' data goes with this draw only.
        instance->m_instanceSegment = static_cast<Zizuz::PGeometry::PMeshSegment*>(s.instanceData);
        // Cleared before the draw and detached after it, so neither the next 3D draw nor the next
        // use of this mesh repeats these instances.
        s.instanceData = nullptr;
        result = submit(instance, technique);
        instance->m_instanceSegment = nullptr;
    } else {
        result = submit(instance, technique);
    }
    resetSpriteParameters();
    return result;
}

int drawTextureRect(PTexture2D* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    float angle, const float* colour, const float* specular, const float* matrix, std::uint32_t flags) {
    PMeshInstance* quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kQuad);
    const float w = x1 - x0;
    const float h = y1 - y0;
    const float su = u1 - u0;
    const float sv = v1 - v0;
    // Callers count v from the top, the mesh from the bottom. For v0 = 0 and v1 = 0.25 the scale
    // is 0.25 and the offset 0.75, so the quad's upper edge reads 1 and its lower edge 0.75.
    const float ov = 1.0f - v1;
    // With a camera the corners are placed in the camera's space and the caller's matrix is
    // applied before the move to (x0, y0). The angle and the flags are not used on this path.
    if (state().spriteCamera != nullptr) {
        float placed[16];
        cameraRectangleMatrix(placed, x0, y0, w, h, matrix, nullptr);
        return drawSpriteMesh3D(quad, texture, su, sv, u0, ov, colour, specular, placed,
                                GenericTechnique::kPositionTextureColor3D);
    }
    // Tested here because drawAcceptedSpriteQuad gathers without testing the texture or the
    // material again.
    if (const int refused = refuseSpriteDraw(quad, texture); refused >= 0) {
        return refused;
    }
    // The built-in quad: corners half a unit about its centre.
    static const SpriteQuadShape kBuiltInQuad{-0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    // A matrix without a camera places the unit quad by itself: the corners and the angle then
    // have no effect.
    if (matrix != nullptr) {
        return drawAcceptedSpriteQuad(kBuiltInQuad, quad, texture, su, sv, u0, ov, colour, specular, matrix, flags);
    }
    float placed[16];
    rectangleMatrix(placed, x0, y0, w, h, angle);
    return drawAcceptedSpriteQuad(kBuiltInQuad, quad, texture, su, sv, u0, ov, colour, specular, placed, flags);
}

int drawTexture(PTexture2D* texture, float x, float y, float left, float top, float right, float bottom, float u0,
                float v0, float u1, float v1, float angle, const float* colour, const float* specular,
                std::uint32_t flags) {
    // Under a camera the anchor (x, y) becomes a translation, which drawTextureRect applies to the
    // rectangle before moving it to its corner.
    if (state().spriteCamera != nullptr) {
        float moved[16];
        SpriteMatrix::translation(moved, x, y, 0.0f);
        return drawTextureRect(texture, left, top, right, bottom, u0, v0, u1, v1, angle, colour, specular, moved, flags);
    }
    const float s = turnSine(angle);
    const float c = turnCosine(angle);
    // The same scale as in rectangleMatrix, since w / 540 equals 2 * w / 1080.
    const float v = (right - left) / 540.0f;
    const float u = (bottom - top) / 540.0f;
    const float cx = (left + right) / 2.0f;
    const float cy = -(top + bottom) / 2.0f;
    // The rectangle turns about the anchor (x, y) and not about its own centre, so the centre's
    // offset is turned too. With the anchor (960, 540), edges 0 to 100 across and 0 to 50 down and
    // no turn, the offset is (50, -25), and the centre lands at x = 1.778 * (1010 / 960 - 1) =
    // 0.093 and y = 1 - 565 / 540 = -0.046.
    const float tx = cx * c - cy * s;
    const float ty = cx * s + cy * c;
    const float m[16] = {v * c,  v * s, 0.0f, 0.0f, -u * s, u * c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                         (16.0f / 9.0f) * ((x + tx) / 960.0f - 1.0f), 1.0f - (y - ty) / 540.0f, 0.0f, 1.0f};
    // The matrix alone places the quad on this path, so the corners passed along do not affect the
    // result.
    return drawTextureRect(texture, left, -top, right, -bottom, u0, v0, u1, v1, angle, colour, specular, m, flags);
}

// Stretches the whole texture over the rectangle, with null standing for the default texture. No
// flags are passed, so in 2D a colour of zero alpha draws nothing.
int fillRect(PTexture2D* texture, float x, float y, float width, float height, const float* colour) {
    return drawTextureRect(texture, x, y, x + width, y + height, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, nullptr, 0);
}

void drawTextureRectFade(PTexture2D* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, float angle, const float* colour, const float* specular, const float* matrix,
                         std::uint32_t flags) {
    // The fade lies in this mesh's vertex colours, which a gathered quad could not carry; that is
    // why this function uses the mesh draws and never the batches.
    PMeshInstance* quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kFadingQuad);
    const float w = x1 - x0;
    const float h = y1 - y0;
    if (state().spriteCamera != nullptr) {
        // The turn works in the quad's own unit square.
        float turn[16];
        SpriteMatrix::identity(turn);
        turn[0] = std::cos(angle);
        turn[1] = std::sin(angle);
        turn[4] = -std::sin(angle);
        turn[5] = std::cos(angle);
        float placed[16];
        cameraRectangleMatrix(placed, x0, y0, w, h, nullptr, turn);
        (void)drawSpriteMesh3D(quad, texture, u1 - u0, v1 - v0, u0, 1.0f - v1, colour, specular, placed,
                               GenericTechnique::kPositionTextureColor3D);
        return;
    }
    float placed[16];
    // The rectangle's own matrix is worked out only when it is needed; a matrix from the caller
    // replaces the corners and the angle.
    if (matrix == nullptr) {
        rectangleMatrix(placed, x0, y0, w, h, angle);
    }
    (void)drawSpriteMesh(quad, texture, u1 - u0, v1 - v0, u0, 1.0f - v1, colour, specular,
                         matrix != nullptr ? matrix : placed, flags);
}

namespace {

int draw3DBuiltIn(SpriteBuiltInMesh mesh, PTexture2D* texture, float u0, float v0, float u1, float v1,
                  const float* colour, const float* specular, const float* matrix, std::int32_t technique) {
    // The one place where the 3D built-in draws turn corner coordinates into a scale and an
    // offset, with v counted from the top as in drawTextureRect.
    return drawSpriteMesh3D(getSpriteBuiltInInstance(mesh), texture, u1 - u0, v1 - v0, u0, 1.0f - v1, colour, specular,
                            matrix, technique);
}

}  // namespace

int drawQuad3D(PTexture2D* texture, float u0, float v0, float u1, float v1, const float* colour, const float* specular,
               const float* matrix, std::int32_t technique) {
    return draw3DBuiltIn(SpriteBuiltInMesh::kCentredQuad, texture, u0, v0, u1, v1, colour, specular, matrix, technique);
}

int drawDecalBox(PTexture2D* texture, float u0, float v0, float u1, float v1, const float* colour, const float* specular,
                 const float* matrix) {
    // The box is drawn with a technique that reads the scene's depth, so the scene inputs should
    // be set before; without them the default texture takes their place.
    return draw3DBuiltIn(SpriteBuiltInMesh::kBox, texture, u0, v0, u1, v1, colour, specular, matrix,
                         GenericTechnique::kDeferredDecal);
}

int drawPlane3D(PTexture2D* texture, float u0, float v0, float u1, float v1, const float* colour, const float* specular,
                const float* matrix) {
    return draw3DBuiltIn(SpriteBuiltInMesh::kPlane, texture, u0, v0, u1, v1, colour, specular, matrix,
                         GenericTechnique::kPositionNormalTextureColor3D);
}

// Tests the material and the renderer itself and does not reset afterwards: pending parameters,
// depth and threshold stay as they were for the next sprite.
int drawFullScreen(PTexture2D* texture, std::int32_t technique) {
    SpriteRendererState& s = state();
    if (!hasMaterial()) {
        return kSpriteDrawNoMaterial;
    }
    PMeshInstance* screen = getSpriteBuiltInInstance(SpriteBuiltInMesh::kScreenQuad);
    if (screen == nullptr || renderer() == nullptr) {
        return 1;
    }
    // A depth copy reads its source through the depth slot, the other techniques through the
    // ordinary texture slot.
    const std::int32_t slot = technique == GenericTechnique::kCopyDepthToDepth ? GenericTextureSlot::kDepthBuffer
                                                                                : GenericTextureSlot::kTexture;
    (void)bindTexture(slot, texture != nullptr ? texture : s.defaultTexture, s.samplerIndex);
    (void)setFloat(GenericParameter::kDownscaleFactor, s.scene.downscaleFactor);
    const float size[2] = {static_cast<float>(s.scene.depthWidth), static_cast<float>(s.scene.depthHeight)};
    (void)setVector(GenericParameter::kDepthBufferSize, size);
    // The mesh already spans -1 to 1, so it needs no placement beyond the identity.
    placeInstance(screen, nullptr);
    return submit(screen, technique);
}

// Gives the shared parameters a defined value before the first draw. Without a parameter buffer
// there is nothing to write to, which counts as success.
int primeSpriteParameters() {
    if (FPrimitiveRenderer::getParameterBuffer() == nullptr) {
        return 0;
    }
    SpriteRendererState& s = state();
    // Comes first, so that the threshold, the depth and the pending values written below are the
    // defaults and not left over from a draw.
    resetSpriteParameters();
    (void)setVector(GenericParameter::kColor, kZero);
    (void)setVector(GenericParameter::kSpecular, kZero);
    (void)setFloat(GenericParameter::kAlphaThreshold, s.alphaThreshold);
    (void)setFloat(GenericParameter::kDepth, s.depth);
    for (std::int32_t slot = GenericTextureSlot::kTexture; slot <= GenericTextureSlot::kTexture2; ++slot) {
        (void)bindTexture(slot, s.defaultTexture, 0);
    }
    const float rotation[2] = {1.0f, 0.0f};
    // Adding n to the parameter number reaches the values of the three textures, so each set of
    // three must stay numbered in a row.
    for (std::int32_t n = 0; n < 3; ++n) {
        (void)setVector(GenericParameter::kUVShift + n, kZero);
        (void)setVector(GenericParameter::kUVTranspose + n, rotation);
    }
    (void)setVector(GenericParameter::kShaderParam, s.pending.shaderParam);
    (void)setVector(GenericParameter::kDUDVParam1, s.pending.dudvParam);
    (void)setVector(GenericParameter::kDistortion, s.pending.distortion);
    return 0;
}

void setSpriteBlendMode(std::uint32_t source, std::uint32_t destination) {
    // Quads gathered before this call are drawn before the renderer's next command and so still
    // use the blend mode they were given under. Without a renderer the call does nothing.
    if (Zizuz::PRendering::PRendererBase* target = renderer()) {
        (void)target->setBlendMode(true, source, destination);
    }
}

void setSpriteBlendModeSeparate(std::uint32_t colourSource, std::uint32_t colourDestination,
                                std::uint32_t alphaSource, std::uint32_t alphaDestination) {
    if (Zizuz::PRendering::PRendererBase* target = renderer()) {
        (void)target->setBlendModeSeparate(true, colourSource, colourDestination, alphaSource, alphaDestination);
    }
}

void clearPass(std::uint32_t flags) {
    Zizuz::PRendering::PRendererBase* target = renderer();
    if (target == nullptr) {
        return;
    }
    SpriteCameraGuard guard;
    // The rectangle below is in screen pixels; with a camera set it would be placed in the
    // camera's space and miss part of the target.
    setSpriteCamera(nullptr);
    SpriteRendererState& s = state();
    // Bit 0 clears the colour and bit 1 the depth: 1 touches only the colour, 2 only the depth and
    // 3 both. The write masks keep the other one unchanged.
    const bool depth = (flags & 2) != 0;
    const bool colour = (flags & 1) != 0;
    (void)target->setBlendModeSeparate(true, 0, 0, 0, 0);
    (void)target->setDepthTest(depth, depth ? 7 : 1);
    (void)target->setDepthWrite(depth);
    (void)target->setColourWriteMask(colour, colour, colour, colour);
    (void)target->setAlphaTest(true, 7, 0.0f);
    // The depth the rectangle is drawn at. It is set immediately before the draw because a reset
    // would put it back to 0.
    s.depth = 1.0f;
    s.alphaThreshold = 0.0f;
    // The clear colour has zero alpha, so the draw needs the flag passed below, or it would be
    // skipped as invisible.
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    (void)drawTextureRect(nullptr, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, clear, nullptr,
                          nullptr, kSpriteFlagDrawAtZeroAlpha);
    // What follows sets fixed values and does not bring back the caller's earlier state. If the
    // rectangle was gathered, the first of these commands makes the renderer draw it before the
    // state changes.
    s.depth = 0.0f;
    (void)target->setBlendMode(true, 6, 7);
    (void)target->setDepthTest(true, 1);
    (void)target->setDepthWrite(true);
    (void)target->setColourWriteMask(true, true, true, true);
}

float worldToScreen(float* out, const float* point, const float* m, bool absoluteW) {
    const float x = point[0];
    const float y = point[1];
    const float z = point[2];
    const float cx = x * m[0] + y * m[4] + z * m[8] + m[12];
    const float cy = x * m[1] + y * m[5] + z * m[9] + m[13];
    const float cz = x * m[2] + y * m[6] + z * m[10] + m[14];
    float w = x * m[3] + y * m[7] + z * m[11] + m[15];
    // Without this a point behind the viewer has a negative w, and its screen position is
    // mirrored. For cx = 1 and w = -2 the plain result is 960 - 480 = 480, while with the absolute
    // value it is 1440.
    if (absoluteW) {
        w = std::fabs(w);
    }
    // At w = 0 out is left as it was, so the caller must look at the returned w before using it.
    if (w != 0.0f) {
        // Maps -1 to 1 onto 1920 x 1080 pixels with y downwards: 0.5 in both directions gives
        // (1440, 270).
        out[0] = 960.0f * (cx / w) + 960.0f;
        out[1] = 540.0f - 540.0f * (cy / w);
        out[2] = cz / w;
    }
    return w;
}
