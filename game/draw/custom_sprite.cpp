// Sprites: their quads, their draw and the deferred release of their meshes.
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_view.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/app/primitive_util.h"
#include "framework/core/text_helpers.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"

using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint32_t kCreateMeshExists = 22;
constexpr std::uint32_t kCreateMeshFailed = 14;
constexpr std::uint32_t kAgeLimit = 4;

// Null members are allowed: each use tests its hook first, then falls back or does nothing.
SpriteApplicationHooks s_hooks;

// Holds the instance alone. purgeDeferredReleases reaches the mesh through the instance's m_mesh,
// so that link must stay intact while the record waits.
struct DeferredRelease {
    DeferredRelease* next;
    PMeshInstance* instance;
    std::uint16_t stamp;
};

// A singly linked queue, appended at the tail. first and last are both null when it is empty, and
// count equals the number of linked records.
struct DeferredReleases {
    DeferredRelease* first = nullptr;
    DeferredRelease* last = nullptr;
    std::uint32_t count = 0;
    std::uint16_t frame = 0;
    bool defer = true;
};

// A function-local static with nothing to destroy, so a sprite of static lifetime can still
// release its mesh here during start-up or exit.
DeferredReleases& deferred() {
    static DeferredReleases d;
    return d;
}

// Takes the pointer by reference and nulls it, so a second release finds nothing left to delete.
template <class T>
void removeFromCluster(Zizuz::PCluster* cluster, T*& object) {
    if (object != nullptr) {
        (void)cluster->deleteObject(T::getStaticClassDescriptor()->basePointerOf(object));
        object = nullptr;
    }
}

}  // namespace

void setSpriteApplicationHooks(const SpriteApplicationHooks& hooks) { s_hooks = hooks; }

PTexture2D* getApplicationSpriteTexture() {
    // The fallback depends on the hook being absent, not on its result: a null returned by the
    // hook is handed on.
    if (s_hooks.defaultTexture != nullptr) {
        return s_hooks.defaultTexture();
    }
    return getSpriteDefaultTexture();
}

// The texture corners arrive as u1, v1, u0, v0, the reverse of setQuad's order. Both outputs are
// nulled first and set only on success.
bool makeSpriteMesh3D(Zizuz::PGeometry::PMesh** meshOut, PMeshInstance** instanceOut, float x0, float y0, float x1,
                      float y1, float u1, float v1, float u0, float v0) {
    *meshOut = nullptr;
    *instanceOut = nullptr;
    // A strip: the lower edge, then the upper one.
    const SpriteVertex corners[4] = {{x0, y0, 0.0f, u0, v0, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x1, y0, 0.0f, u1, v0, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x0, y1, 0.0f, u0, v1, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x1, y1, 0.0f, u1, v1, 1.0f, 1.0f, 1.0f, 1.0f}};
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
    // The null cluster puts both objects on the heap, where destroySpriteMesh can delete them. As
    // a strip the four vertices need no indices. After a failure, whichever part was made is
    // deleted.
    if (!createPrimitiveBuffers(nullptr, &mesh, &instance, kSpriteVertexFormat, 4, corners, 0, nullptr, 3, 1, false)) {
        destroySpriteMesh(mesh, instance);
        return false;
    }
    // A missing material set is not a failure; the instance then stays as createPrimitiveBuffers
    // made it.
    if (Zizuz::PGeometry::PMaterialSet* set = getSpriteMaterialSet()) {
        instance->m_materialSet = set;
    }
    *meshOut = mesh;
    *instanceOut = instance;
    return true;
}

// The instance goes before the mesh it points to. Either may be null, since delete ignores null,
// so failed builds can pass a half-made pair.
void destroySpriteMesh(Zizuz::PGeometry::PMesh* mesh, PMeshInstance* instance) {
    delete instance;
    delete mesh;
}

// Affects later releases only; records already queued still wait for purgeDeferredReleases.
void setDeferSpriteRelease(bool on) { deferred().defer = on; }
bool getDeferSpriteRelease() { return deferred().defer; }
// Only stores the number. Records age by it, but nothing is freed until purgeDeferredReleases
// runs.
void setSpriteFrameCounter(std::uint16_t frame) { deferred().frame = frame; }
std::uint16_t getSpriteFrameCounter() { return deferred().frame; }
std::uint32_t getDeferredReleaseCount() { return deferred().count; }

void purgeDeferredReleases(bool force) {
    DeferredReleases& d = deferred();
    const std::uint32_t now = d.frame;
    DeferredRelease* previous = nullptr;
    for (DeferredRelease* record = d.first; record != nullptr;) {
        // Read now, because the record itself may be deleted below.
        DeferredRelease* next = record->next;
        // The counter wraps from 65535 to 0.
        const std::uint32_t age = now >= record->stamp ? now - record->stamp : now + 65535u - record->stamp;
        // The age must exceed the limit: a record stamped at frame 10 stays at frame 14 (age 4)
        // and goes at frame 15 (age 5).
        if (age > kAgeLimit || force) {
            // Fetched before the call, which deletes the instance first and the link with it.
            Zizuz::PGeometry::PMesh* mesh = record->instance != nullptr ? record->instance->m_mesh : nullptr;
            destroySpriteMesh(mesh, record->instance);
            if (previous != nullptr) {
                previous->next = next;
            } else {
                d.first = next;
            }
            // When the tail goes, last steps back to the last record kept, or to null once the
            // queue is empty, so that the next release starts a new list.
            if (d.last == record) {
                d.last = previous;
            }
            delete record;
            --d.count;
        } else {
            // Advances only past kept records, so it is still linked when a later one has to be
            // cut out.
            previous = record;
        }
        record = next;
    }
}

CustomSprite::CustomSprite(std::uint32_t vertexFormat) : m_vertexFormat(vertexFormat) {}

// Virtual calls made in a destructor stop at this class, so a derived override of releaseSprite
// does not run here. With deferral on, a heap mesh outlives its sprite until a purge.
CustomSprite::~CustomSprite() { CustomSprite::releaseSprite(); }

// Overwrites the mesh pointers without freeing them, so a sprite that holds a mesh must go through
// releaseSprite first.
void CustomSprite::init(std::uint32_t vertexFormat) {
    m_cluster = nullptr;
    m_textureEntry = nullptr;
    m_texture = nullptr;
    m_mesh = nullptr;
    m_meshInstance = nullptr;
    m_plainQuad = false;
    setQuadList(nullptr, 0);
    m_vertexFormat = vertexFormat;
    m_camera3D = nullptr;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(m_colour, white, sizeof m_colour);
    std::memset(m_specular, 0, sizeof m_specular);
    m_width = m_height = 0.0f;
    std::memset(m_position, 0, sizeof m_position);
    m_scale[0] = m_scale[1] = 1.0f;
    m_uvScale[0] = m_uvScale[1] = 1.0f;
    m_uvOffset[0] = m_uvOffset[1] = 0.0f;
    m_angle = 0.0f;
    m_renderFlags = 0;
    m_secondView = 0;
    setPosition3D(0.0f, 0.0f, 0.0f);
    setRotation3D(0.0f, 0.0f, 0.0f);
    setScale3D(1.0f, 1.0f, 1.0f);
}

int CustomSprite::createSprite(Zizuz::PCluster* cluster, const void* vertices, std::uint32_t vertexCount,
                               const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitiveType,
                               std::uint32_t bufferUsage) {
    m_cluster = cluster;
    if (m_mesh != nullptr) {
        frameworkLog(6, "createSprite is failed. mesh is not NULL\n");
        return kCreateMeshExists;
    }
    // Both shortcuts describe the previous mesh. Left set, they would make drawPlaced batch quads
    // that the new mesh does not hold.
    m_plainQuad = false;
    setQuadList(nullptr, 0);
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
    if (!createPrimitiveBuffers(cluster, &mesh, &instance, m_vertexFormat, vertexCount, vertices, indexCount, indices,
                                primitiveType, bufferUsage, false)) {
        // Only heap parts may go through delete; objects made in a cluster are the cluster's to
        // free.
        if (cluster == nullptr) {
            destroySpriteMesh(mesh, instance);
        }
        return kCreateMeshFailed;
    }
    m_mesh = mesh;
    m_meshInstance = instance;
    if (Zizuz::PGeometry::PMaterialSet* set = getSpriteMaterialSet()) {
        m_meshInstance->m_materialSet = set;
    }
    return 0;
}

int CustomSprite::setQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                          PTexture2D* texture) {
    const SpriteVertex corners[4] = {{x0, y1, 0.0f, u0, v1, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x1, y1, 0.0f, u1, v1, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x0, y0, 0.0f, u0, v0, 1.0f, 1.0f, 1.0f, 1.0f},
                                     {x1, y0, 0.0f, u1, v0, 1.0f, 1.0f, 1.0f, 1.0f}};
    const int result = setQuadSize(corners, x1 - x0, y1 - y0, texture);
    // Width and height are signed steps from the first corner. For x 0 to 100, y 0 to 50 and
    // texture corners 0 to 1, the shape is (0, 50, 100, -50) with texture (0, 1, 1, -1). Other
    // vertex formats get no shape and draw through the mesh.
    if (result == 0 && m_vertexFormat == kSpriteVertexFormat) {
        // The corners as the unit quad's: (0, 0) is the first corner.
        m_quadShape = SpriteQuadShape{x0, y1, x1 - x0, y0 - y1, u0, v1, u1 - u0, v0 - v1};
        // Has to follow setQuadSize, whose createSprite call clears the flag.
        m_plainQuad = true;
    }
    return result;
}

// Expects four vertices in strip order, laid out as m_vertexFormat says. The size is only stored,
// not applied to them. The null cluster makes a heap mesh, whose release can be deferred.
int CustomSprite::setQuadSize(const void* vertices, float width, float height, PTexture2D* texture) {
    m_width = width;
    m_height = height;
    m_uvScale[0] = m_uvScale[1] = 1.0f;
    m_uvOffset[0] = m_uvOffset[1] = 0.0f;
    m_texture = texture != nullptr ? texture : getApplicationSpriteTexture();
    return createSprite(nullptr, vertices, 4, nullptr, 0, 3, 1);
}

void CustomSprite::setTexture(PTexture2D* texture) {
    m_texture = texture != nullptr ? texture : getApplicationSpriteTexture();
}

int CustomSprite::setMeshDataBlock(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                                   std::uint32_t indexCount) {
    // New vertices would no longer match the recorded quads, so both records go, even if the
    // update is then refused. An owner of a quad list must set it again afterwards, or draws take
    // the plain mesh path.
    m_plainQuad = false;
    setQuadList(nullptr, 0);
    if (m_mesh == nullptr || m_meshInstance == nullptr || m_vertexFormat != kSpriteVertexFormat) {
        frameworkLog(1, "setMeshDataBlock():vertex format is different.\n");
        return 0;
    }
    return static_cast<int>(updateDynamicPrimitive(m_meshInstance, m_vertexFormat, vertices, vertexCount, indices, indexCount));
}

// Unlike setMeshDataBlock this accepts any vertex format, so the data must match m_vertexFormat.
// Without a mesh it returns 0 and logs nothing.
int CustomSprite::updateMeshData(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                                 std::uint32_t indexCount) {
    m_plainQuad = false;
    setQuadList(nullptr, 0);
    if (m_mesh == nullptr || m_meshInstance == nullptr) {
        return 0;
    }
    return static_cast<int>(updateDynamicPrimitive(m_meshInstance, m_vertexFormat, vertices, vertexCount, indices, indexCount));
}

void CustomSprite::setPosition3D(float x, float y, float z) {
    m_position3D[0] = x;
    m_position3D[1] = y;
    m_position3D[2] = z;
}

void CustomSprite::setRotation3D(float x, float y, float z) {
    m_rotation3D[0] = x;
    m_rotation3D[1] = y;
    m_rotation3D[2] = z;
}

void CustomSprite::setScale3D(float x, float y, float z) {
    m_scale3D[0] = x;
    m_scale3D[1] = y;
    m_scale3D[2] = z;
}

// The draws hand V on as -scaleV and 1 - offsetV, so the defaults 1 and 0 go out as -1 and 1.
void CustomSprite::setUV(float scaleU, float scaleV, float offsetU, float offsetV) {
    m_uvScale[0] = scaleU;
    m_uvScale[1] = scaleV;
    m_uvOffset[0] = offsetU;
    m_uvOffset[1] = offsetV;
}

// The tests that end a draw come first, out of the way of the matrix work:
// most frames' refused draws pay only for them.
void CustomSprite::draw(PTexture2D* texture, const float* colour) {
    const float* tint = colour != nullptr ? colour : m_colour;
    // Only an alpha of exactly 0 stops here, and it leaves before the parameter reset below.
    if (tint[3] == 0.0f) {
        return;
    }
    // A sprite without a mesh that no texture entry can refuse ends in the
    // reset the whole draw would reach, without the frame the rest needs.
    if (m_meshInstance == nullptr && (texture != nullptr || m_textureEntry == nullptr)) {
        resetSpriteParameters();
        return;
    }
    drawVisible(texture, tint);
}

void CustomSprite::drawVisible(PTexture2D* texture, const float* tint) {
    PTexture2D* used = texture;
    // 1 leaves the alpha as it is, bit for bit.
    float fade = 1.0f;
    // A texture given by the caller bypasses the texture entry completely: neither its refusal nor
    // its fade applies.
    if (used == nullptr) {
        if (m_textureEntry != nullptr) {
            used = m_textureEntry->texture;
            // An entry that has no texture yet hides the sprite; m_texture is not used in its
            // place.
            if (used == nullptr) {
                return;
            }
            fade = m_textureEntry->fadeProgress();
        } else {
            used = m_texture;
        }
    }
    // Without a mesh both draws below refuse at their first test, which
    // only resets the renderer's draw parameters.
    if (m_meshInstance == nullptr) {
        resetSpriteParameters();
        return;
    }
    // The sprite's own placement wins over the renderer's camera. With neither, the sprite is
    // drawn on the virtual screen.
    const float* placement = m_camera3D != nullptr ? m_camera3D : getSpriteCamera();
    // A draw that cannot happen (no renderer or material) is told before
    // its matrix is built.
    if (placement == nullptr && refuseSpriteDraw(m_meshInstance, used) >= 0) {
        // A result of 0 or more means refused. Placed sprites skip this test and go to
        // drawSpriteMesh3D.
        return;
    }
    drawPlaced(used, tint, fade, placement);
}

void CustomSprite::drawPlaced(PTexture2D* used, const float* colour, float fade, const float* placement) {
    const float tint[4] = {colour[0], colour[1], colour[2], colour[3] * fade};
    // In the scene only position, tint and UV transform count; scale, angle, specular colour and
    // render flags are not passed on.
    if (placement != nullptr) {
        // The translation to the position, then the placement.
        float world[16];
        float moved[16];
        SpriteMatrix::translation(moved, m_position[0], m_position[1], m_position[2]);
        SpriteMatrix::multiply(world, moved, placement);
        (void)drawSpriteMesh3D(m_meshInstance, used, m_uvScale[0], -m_uvScale[1], m_uvOffset[0], 1.0f - m_uvOffset[1],
                               tint, nullptr, world, GenericTechnique::kPositionTextureColor3D);
        return;
    }
    const float a = getSpriteScreenAspect();
    float c;
    float s;
    m_angleTurn.of(m_angle, c, s);
    // Row vectors, translation in the last row. Virtual coordinates run over 1920 x 1080 from the
    // top left with y downwards, clip space from -1 to 1 with y upwards, hence the minus on y.
    // With an aspect factor of 1, position (1440, 270) lands at (0.5, 0.5) and (960, 540) at the
    // centre.
    const float world[16] = {a * m_scale[0] * c / 960.0f,
                             a * m_scale[0] * s / 960.0f,
                             0.0f,
                             0.0f,
                             m_scale[1] * s / 540.0f,
                             -m_scale[1] * c / 540.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             1.0f,
                             0.0f,
                             a * (m_position[0] / 960.0f - 1.0f),
                             1.0f - m_position[1] / 540.0f,
                             0.0f,
                             1.0f};
    // The quad forms are valid only while the mesh really consists of those quads, which is why
    // each mesh change clears them. The instance is passed along in either case.
    if (m_plainQuad) {
        (void)drawAcceptedSpriteQuad(m_quadShape, m_meshInstance, used, m_uvScale[0], -m_uvScale[1], m_uvOffset[0],
                                     1.0f - m_uvOffset[1], tint, m_specular, world, m_renderFlags);
        return;
    }
    if (m_quadList != nullptr) {
        (void)drawAcceptedSpriteQuads(m_quadList, m_quadListCount, m_meshInstance, used, m_uvScale[0], -m_uvScale[1],
                                      m_uvOffset[0], 1.0f - m_uvOffset[1], tint, m_specular, world, m_renderFlags);
        return;
    }
    (void)drawAcceptedSpriteMesh(m_meshInstance, used, m_uvScale[0], -m_uvScale[1], m_uvOffset[0],
                                 1.0f - m_uvOffset[1], tint, m_specular, world, m_renderFlags);
}

void CustomSprite::render() {
    draw(nullptr, nullptr);
    if (m_secondView != 0) {
        drawSecondView();
    }
}

void CustomSprite::drawSecondView() {
    // Both hooks are required, since the selector could not be put back without reading it first.
    if (s_hooks.getViewSelector != nullptr && s_hooks.setViewSelector != nullptr) {
        const std::uint32_t saved = s_hooks.getViewSelector();
        s_hooks.setViewSelector(1);
        // A non-null texture here also keeps the texture entry from hiding or fading this second
        // draw.
        draw(getApplicationSpriteTexture(), nullptr);
        s_hooks.setViewSelector(saved);
    }
}

void setSpriteViewIndex(std::uint32_t index) {
    if (s_hooks.setViewSelector != nullptr) {
        s_hooks.setViewSelector(index);
    }
}

std::uint32_t getSpriteViewIndex() { return s_hooks.getViewSelector != nullptr ? s_hooks.getViewSelector() : 0; }

void CustomSprite::releaseSprite() {
    // Cluster objects are deleted at once, whatever the deferral setting, and the instance goes
    // before its mesh.
    if (m_cluster != nullptr) {
        removeFromCluster(m_cluster, m_meshInstance);
        removeFromCluster(m_cluster, m_mesh);
        return;
    }
    if (m_meshInstance != nullptr) {
        // The allocation must not throw, because the destructor comes through here. If it fails,
        // or deferral is off, the pair is destroyed immediately.
        DeferredRelease* record = deferred().defer ? new (std::nothrow) DeferredRelease{nullptr, m_meshInstance, 0} : nullptr;
        if (record != nullptr) {
            DeferredReleases& d = deferred();
            record->stamp = d.frame;
            if (d.last != nullptr) {
                d.last->next = record;
            } else {
                d.first = record;
            }
            d.last = record;
            ++d.count;
        } else {
            destroySpriteMesh(m_mesh, m_meshInstance);
        }
    } else {
        // Without an instance the mesh could not be drawn by this sprite, so there is nothing to
        // wait for.
        delete m_mesh;
    }
    // The queue record now owns the pair. With the pointers cleared, createSprite can build a new
    // mesh at once, without waiting for the purge.
    m_meshInstance = nullptr;
    m_mesh = nullptr;
    m_plainQuad = false;
    setQuadList(nullptr, 0);
}
