// The sprite drawable: one primitive mesh (normally a four-vertex quad) with
// its texture, colours, placement, UV transform and render flags, drawn by
// the sprite renderer on the virtual screen or, with a 3D placement, in the
// scene; and the deferred release that keeps released meshes alive while a
// frame in flight may still draw them.
#pragma once

#include <cstdint>

#include "framework/core/sin_cos_memo.h"
#include "game/draw/draw_object.h"
#include "game/draw/sprite_renderer.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

struct TextureEntry;

class CustomSprite : public DrawObject {
public:
    explicit CustomSprite(std::uint32_t vertexFormat);
    ~CustomSprite() override;

    void render() override;
    void update(float) override {}
    void close(float) override {}
    void release() override {}
    void postUpdate() override {}
    // 0 made; 22 when a mesh exists (level-6 line, nothing made); 14 when
    // the mesh cannot be made. Primitive types 1 lines, 2 triangles, 3 a
    // strip; buffer usage 1 updatable.
    virtual int createSprite(Zizuz::PCluster* cluster, const void* vertices, std::uint32_t vertexCount,
                             const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitiveType,
                             std::uint32_t bufferUsage);
    // Draws with the given texture or colour in place of its own (either
    // may be null).
    virtual void draw(Zizuz::PRendering::PTexture2D* texture, const float* colour);
    virtual void releaseSprite();

    // Every field from the cluster on back to its default, the format stored.
    void init(std::uint32_t vertexFormat);
    // The four strip corners of the rectangle with their texture corners,
    // white; null texture: the application's default sprite texture.
    int setQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                Zizuz::PRendering::PTexture2D* texture);
    int setQuadSize(const void* vertices, float width, float height, Zizuz::PRendering::PTexture2D* texture);
    // Another texture on the made quad (null: the application's default
    // sprite texture); the mesh stays.
    void setTexture(Zizuz::PRendering::PTexture2D* texture);
    // Format 4101 only (a level-1 line otherwise).
    int setMeshDataBlock(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                         std::uint32_t indexCount);
    int updateMeshData(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                       std::uint32_t indexCount);

    // Inline: a widget sets all five on its sprite every frame.
    void setPosition(float x, float y, float z) {
        m_position[0] = x;
        m_position[1] = y;
        m_position[2] = z;
    }
    void setColor(float r, float g, float b, float a) {
        m_colour[0] = r;
        m_colour[1] = g;
        m_colour[2] = b;
        m_colour[3] = a;
    }
    void setSpecular(float r, float g, float b, float a) {
        m_specular[0] = r;
        m_specular[1] = g;
        m_specular[2] = b;
        m_specular[3] = a;
    }
    void setScale(float x, float y) {
        m_scale[0] = x;
        m_scale[1] = y;
    }
    void setAngle(float radians) { m_angle = radians; }
    void setUV(float scaleU, float scaleV, float offsetU, float offsetV);
    bool hasMesh() const { return m_mesh != nullptr; }
    // The placement of a sprite standing in the scene: position, rotation
    // (radians) and scale.
    void setPosition3D(float x, float y, float z);
    void setRotation3D(float x, float y, float z);
    void setScale3D(float x, float y, float z);

    // First, beside the base's links: what a widget's frame writes and a
    // draw tests before it gives up, in two cache lines.
    const float* m_camera3D = nullptr;
    TextureEntry* m_textureEntry = nullptr;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    Zizuz::PRendering::PMeshInstance* m_meshInstance = nullptr;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_specular[4] = {};
    float m_position[3] = {};
    float m_scale[2] = {1.0f, 1.0f};
    float m_angle = 0.0f;
    std::uint8_t m_secondView = 0;
    std::uint32_t m_renderFlags = 0;
    float m_uvScale[2] = {1.0f, 1.0f};
    float m_uvOffset[2] = {};
    Zizuz::PCluster* m_cluster = nullptr;
    Zizuz::PGeometry::PMesh* m_mesh = nullptr;
    std::uint32_t m_vertexFormat = 0;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_position3D[3] = {};
    float m_rotation3D[3] = {};
    float m_scale3D[3] = {1.0f, 1.0f, 1.0f};
    // Set while the mesh is the white quad setQuad made: its screen draws
    // may join the sprite renderer's quad batches.
    bool m_plainQuad = false;
    SpriteQuadShape m_quadShape;
    // Set while the mesh is these white quads one after another, as a list
    // of glyphs makes it (the owner keeps them): its screen draws may join
    // the quad batches as the plain quad's do. Any change of the mesh
    // forgets them.
    const SpriteQuadShape* m_quadList = nullptr;
    std::uint32_t m_quadListCount = 0;
    void setQuadList(const SpriteQuadShape* quads, std::uint32_t count) {
        m_quadList = quads;
        m_quadListCount = quads != nullptr ? count : 0;
    }

private:
    // The screen draw turns by m_angle every frame.
    SinCosMemo m_angleTurn;
    // The draw once nothing refuses it: colour's alpha times fade, on the
    // screen or, with a placement, in the scene.
    void drawPlaced(Zizuz::PRendering::PTexture2D* used, const float* colour, float fade, const float* placement);
    // The draw past its visible colour: the texture entry's refusal and
    // fade, then the mesh and renderer tests.
    [[gnu::noinline]] void drawVisible(Zizuz::PRendering::PTexture2D* texture, const float* tint);
    // The draw again with the application's texture into the second view.
    void drawSecondView();
};

// The application's default sprite texture, or its fallback; the view
// selector of the second view. The application installs them.
struct SpriteApplicationHooks {
    Zizuz::PRendering::PTexture2D* (*defaultTexture)() = nullptr;
    std::uint32_t (*getViewSelector)() = nullptr;
    void (*setViewSelector)(std::uint32_t) = nullptr;
};
void setSpriteApplicationHooks(const SpriteApplicationHooks& hooks);
Zizuz::PRendering::PTexture2D* getApplicationSpriteTexture();

// A heap quad of the sprite format standing in x/y for 3D draws: the corner
// (x1, y1) gets the texture coordinates (u1, v1), the corner (x0, y0) gets
// (u0, v0), the vertices white; its instance draws with the sprite
// renderer's material set. False, with nothing made, when a part cannot be
// made.
bool makeSpriteMesh3D(Zizuz::PGeometry::PMesh** meshOut, Zizuz::PRendering::PMeshInstance** instanceOut, float x0,
                      float y0, float x1, float y1, float u1, float v1, float u0, float v0);

// Destroys a heap sprite mesh and its instance at once.
void destroySpriteMesh(Zizuz::PGeometry::PMesh* mesh, Zizuz::PRendering::PMeshInstance* instance);

// Deferred release: while on (the default), a heap sprite's released
// instance and mesh wait until more than four frames of the 16-bit frame
// counter have passed.
void setDeferSpriteRelease(bool on);
bool getDeferSpriteRelease();
void setSpriteFrameCounter(std::uint16_t frame);
std::uint16_t getSpriteFrameCounter();
// Frees the records older than 4 frames, or every record when forced.
void purgeDeferredReleases(bool force);
std::uint32_t getDeferredReleaseCount();
