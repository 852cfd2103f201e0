// The sprite renderer: the one place where 2D drawing becomes engine draws.
// Its global state (default texture, sampler choice, shared material set and
// world matrix, pending shader parameters, the built-in meshes, the three
// temporary buffers the mesh builders borrow), the two submit operations and
// the immediate quads, fills, 3D quads, full-screen and clear passes.
//
// Matrices are 16 floats of row vectors (a vertex multiplied from the left,
// the translation in the last row). The 2D view space runs from -1 (bottom)
// to 1 (top) in y and from -a to a in x, a the screen's width over height,
// 540 virtual pixels a unit. Texture rectangles are top-down in the image;
// UV shifts (su, sv, ou, ov) sample the mesh's (u, v) at (u su + ou,
// v sv + ov) in the engine's bottom-up V.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PWorldMatrix;
namespace PGeometry {
class PMesh;
class PMaterialSet;
}  // namespace PGeometry
namespace PRendering {
class PMeshInstance;
class PSamplerState;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// A sprite-renderer result: 0 drawn or skipped; 1 no instance, renderer or
// parameter source; 3 a parameter outside the material's buffer; 5 a
// texture slot of the wrong kind; 17 no primitive-renderer material.
constexpr int kSpriteDrawNoMaterial = 17;

// Flags of drawSpriteMesh.
constexpr std::uint32_t kSpriteFlagToneSepia = 0x10;
constexpr std::uint32_t kSpriteFlagToneGrey = 0x20;
constexpr std::uint32_t kSpriteFlagToneNegative = 0x40;
constexpr std::uint32_t kSpriteFlagToneFaded = 0x80;
constexpr std::uint32_t kSpriteFlagTones = 0xF0;
constexpr std::uint32_t kSpriteFlagMultiTexture = 0x100;
constexpr std::uint32_t kSpriteFlagZoomBlur = 0x200;
constexpr std::uint32_t kSpriteFlagDrawAtZeroAlpha = 0x800;

// Vertex formats: position, one texture coordinate and one colour (9
// floats); the same with a normal after the position (12 floats).
constexpr std::uint32_t kSpriteVertexFormat = 4101;
constexpr std::uint32_t kSpriteVertexFormat3D = 4103;
struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
};
struct SpriteVertex3D {
    float x, y, z, nx, ny, nz, u, v, r, g, b, a;
};

// One temporary buffer lent to the mesh builders.
struct SpriteTemporaryBuffer {
    std::uint8_t inUse = 0;
    std::uint8_t* buffer = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t sizeInUse = 0;
};
constexpr std::uint32_t kSpriteTemporaryBufferCount = 3;
extern const std::uint32_t kSpriteTemporaryBufferSizes[kSpriteTemporaryBufferCount];

// A texture of the pending multi-texture layers.
struct SpritePendingTexture {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::int32_t samplerIndex = 0;
    float uvShift[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    float uvRotation[2] = {1.0f, 0.0f};
};

// Values other subsystems set just before one drawSpriteMesh3D (reset after
// every draw: every member before softDepthParam), and the persistent ones
// their owners set back.
struct SpritePendingParameters {
    float shaderParam[4] = {};
    float screenOffset[2] = {};
    float nearFadeClip[3] = {0.0f, 0.0f, 1.0f};
    float uvRotation[2] = {1.0f, 0.0f};
    float distortion[2] = {};
    float centre[4] = {0.0f, 0.0f, 0.0f, 1000.0f};
    SpritePendingTexture second;
    SpritePendingTexture third;
    float dudvParam[2] = {1.0f, 1.0f};
    // Persistent.
    float softDepthParam[2] = {10.0f, 0.0f};
    float blurParam[4] = {};
    float lightDirection[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float lightColour[4] = {0.55f, 0.55f, 0.55f, 1.0f};
    float ambientColour[4] = {0.55f, 0.55f, 0.55f, 1.0f};
    std::uint8_t alternativeDepth = 0;
};

// What the application hands the 3D techniques: its scene depth texture (a
// resolved copy when multi-sampled), the alternative depth texture, the
// downscale factor and the camera's inverse projection scale.
struct SpriteSceneInputs {
    Zizuz::PRendering::PTexture2D* depthTexture = nullptr;
    Zizuz::PRendering::PTexture2D* resolvedDepthTexture = nullptr;
    Zizuz::PRendering::PTexture2D* alternativeDepthTexture = nullptr;
    std::uint32_t sampleCount = 1;
    std::uint32_t depthWidth = 0;
    std::uint32_t depthHeight = 0;
    float downscaleFactor = 1.0f;
    float invProjection[2] = {1.0f, 1.0f};
};

// Built-in meshes, each a mesh and its instance made at start-up.
enum class SpriteBuiltInMesh : std::uint32_t {
    kQuad,
    kFadingQuad,
    kScreenQuad,
    kCentredQuad,
    kPlane,
    kBox,
    kLine,
    kDisc,
    kStar,
    kSplitStar,
    kCount
};

// Once, after the primitive renderer has its techniques and the
// application its system textures and temporary buffers.
void initSpriteRenderer(Zizuz::PRendering::PTexture2D* defaultTexture);
// Frees the deferred releases, the samplers, the built-in meshes and the
// temporary buffers.
void terminateSpriteRenderer();
bool isSpriteRendererInitialized();

// The application's three buffers (524,288, 2,097,664 and 2,097,664 bytes);
// false, keeping none, when one cannot be had.
bool allocateSpriteTemporaryBuffers();
SpriteTemporaryBuffer* getSpriteTemporaryBuffers();
// The first free buffer, in order, larger than the size (cleared, marked in
// use), or null; giving one back clears it again.
std::uint8_t* borrowSpriteTemporaryBuffer(std::uint32_t size);
void returnSpriteTemporaryBuffer(std::uint8_t* buffer);

Zizuz::PRendering::PTexture2D* getSpriteDefaultTexture();
// The screen's width over height that sprites are placed by (16:9 unless
// the application says otherwise).
void setSpriteScreenAspect(float aspect);
float getSpriteScreenAspect();
void setSpriteSceneInputs(const SpriteSceneInputs& inputs);

const float* getSpriteCamera();
void setSpriteCamera(const float* matrix);
// Sets the sprite camera back when the scope ends.
class SpriteCameraGuard {
public:
    SpriteCameraGuard() : m_saved(getSpriteCamera()) {}
    ~SpriteCameraGuard() { setSpriteCamera(m_saved); }
    SpriteCameraGuard(const SpriteCameraGuard&) = delete;
    SpriteCameraGuard& operator=(const SpriteCameraGuard&) = delete;

private:
    const float* m_saved;
};
void restoreDrawMatrix(const float* saved);

void setSpriteSampler(std::int32_t index);
std::int32_t getSpriteSampler();
// Indexes at or beyond the count give sampler 0.
Zizuz::PRendering::PSamplerState* getSampler(std::int32_t index);

// The blend factors of the renderer the sprites draw through: (6, 1) adds,
// (6, 7) blends by alpha.
void setSpriteBlendMode(std::uint32_t source, std::uint32_t destination);
void setSpriteAlphaThreshold(float threshold);
float getSpriteAlphaThreshold();
void setSpriteDepth(float depth);
float getSpriteDepth();
// 63 is none; 62 turns a requested technique 5 into 9.
void setSpriteTechniqueOverride(std::int32_t technique);
std::int32_t getSpriteTechniqueOverride();
// Per-instance data for the next drawSpriteMesh3D only.
void setSpriteInstanceData(void* data);
SpritePendingParameters& getSpritePendingParameters();

Zizuz::PRendering::PMeshInstance* getSpriteBuiltInInstance(SpriteBuiltInMesh mesh);
Zizuz::PGeometry::PMaterialSet* getSpriteMaterialSet();
Zizuz::PWorldMatrix* getSpriteSharedWorldMatrix();

int drawSpriteMesh(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture, float su,
                   float sv, float ou, float ov, const float* colour, const float* specular, const float* matrix,
                   std::uint32_t flags);
// The checks every draw starts with (an instance, a renderer, its material,
// a ready texture; null: the default): -1 when it can draw, else the draw's
// result, the pending values reset as the refused draw leaves them.
int refuseSpriteDraw(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture);
// drawSpriteMesh after refuseSpriteDraw said -1 for the same instance and
// texture: a caller that builds its matrix only for a draw that happens.
int drawAcceptedSpriteMesh(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture,
                           float su, float sv, float ou, float ov, const float* colour, const float* specular,
                           const float* matrix, std::uint32_t flags);
// A white quad mesh over a rectangle, as its four corners make it: the
// mesh's x and y at corner (a, b) of the unit square are x + a width and
// y + b height, its texture coordinate u + a uWidth and v + b vHeight.
struct SpriteQuadShape {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float uWidth = 0.0f;
    float vHeight = 0.0f;
};
// drawAcceptedSpriteMesh of an instance whose mesh is that quad. Without
// flags (kSpriteFlagDrawAtZeroAlpha aside) or UV rotation, inside a scene,
// the quad is gathered: the quads gathered one after another through one
// renderer with one texture, sampler, depth, alpha threshold and specular
// are drawn as the instances of one draw, before the renderer records its
// next command and before the next draw of this renderer. Otherwise it is
// drawn alone.
int drawAcceptedSpriteQuad(const SpriteQuadShape& shape, Zizuz::PRendering::PMeshInstance* instance,
                           Zizuz::PRendering::PTexture2D* texture, float su, float sv, float ou, float ov,
                           const float* colour, const float* specular, const float* matrix, std::uint32_t flags);
// drawAcceptedSpriteQuad of an instance whose mesh is those quads, one after
// another: gathered quad by quad when the draw can be, else the mesh drawn
// alone. A quad no batch is free for is drawn alone in its turn.
int drawAcceptedSpriteQuads(const SpriteQuadShape* shapes, std::uint32_t count,
                            Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture,
                            float su, float sv, float ou, float ov, const float* colour, const float* specular,
                            const float* matrix, std::uint32_t flags);
// Draws the gathered quads now.
void drawSpriteQuadsNow();
// The number of the draw list sprites are recorded into now: the kicks of
// the renderer they draw through so far (0 without one). A texture drawn in
// this list stays in use until the list has gone to the render thread.
std::uint32_t getSpriteDrawListNumber();
// Counted since the sprite renderer started: draws of gathered quads and the
// quads they drew.
std::uint32_t getSpriteQuadBatchCount();
std::uint32_t getSpriteQuadInstanceCount();
int drawSpriteMesh3D(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture, float su,
                     float sv, float ou, float ov, const float* colour, const float* specular, const float* matrix,
                     std::int32_t technique);

int drawTextureRect(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1, float u0,
                    float v0, float u1, float v1, float angle, const float* colour, const float* specular,
                    const float* matrix, std::uint32_t flags);
int drawTexture(Zizuz::PRendering::PTexture2D* texture, float x, float y, float left, float top, float right,
                float bottom, float u0, float v0, float u1, float v1, float angle, const float* colour,
                const float* specular, std::uint32_t flags);
int fillRect(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height,
             const float* colour);
void drawTextureRectFade(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1,
                         float u0, float v0, float u1, float v1, float angle, const float* colour,
                         const float* specular, const float* matrix, std::uint32_t flags);
int drawQuad3D(Zizuz::PRendering::PTexture2D* texture, float u0, float v0, float u1, float v1,
               const float* colour, const float* specular, const float* matrix, std::int32_t technique);
int drawDecalBox(Zizuz::PRendering::PTexture2D* texture, float u0, float v0, float u1, float v1,
                 const float* colour, const float* specular, const float* matrix);
int drawPlane3D(Zizuz::PRendering::PTexture2D* texture, float u0, float v0, float u1, float v1,
                const float* colour, const float* specular, const float* matrix);
int drawFullScreen(Zizuz::PRendering::PTexture2D* texture, std::int32_t technique);
int primeSpriteParameters();
void resetSpriteParameters();
// Bit 0 clears the colour to transparent black, bit 1 writes the far depth.
void clearPass(std::uint32_t flags);
// The point through the view-projection onto the virtual screen; returns w
// (not positive: behind the camera; out is untouched when w is 0).
float worldToScreen(float* out, const float* point, const float* viewProjection, bool absoluteW);

// Row-vector matrix helpers the 2D layer shares.
namespace SpriteMatrix {
void identity(float* out);
void translation(float* out, float x, float y, float z);
void scaling(float* out, float x, float y, float z);
// out = a then b (a vertex goes through a first).
void multiply(float* out, const float* a, const float* b);
}  // namespace SpriteMatrix
