// The picture slots' targets, sprites and drawing: each slot renders its
// clone into the application's render slot of the clone's id and draws that
// picture as its grid, with the tint, the border ring and the texture
// layers around it.
#include <cmath>

#include "engine/core/angles.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/window_images.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace {

// Render flags of the texture layers by blend kind.
std::uint32_t layerFlags(std::int32_t blendKind) { return blendKind == 19 ? 16u : blendKind == 20 ? 32u : 0u; }

struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

CustomSprite* makeSprite(std::uint32_t vertices, const std::uint16_t* indices, std::uint32_t indexCount) {
    auto* sprite = new CustomSprite(kSpriteVertexFormat);
    Vertex zero[CharaCloneMesh::kRingPoints] = {};
    (void)sprite->createSprite(nullptr, zero, vertices, indices, indexCount, 2, 1);
    sprite->setColor(1.0f, 1.0f, 1.0f, 0.0f);
    return sprite;
}

void fillGrid(Vertex* out, const CharaCloneMesh& mesh, const float (*colour)[4]) {
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        out[n] = {mesh.position[n][0], mesh.position[n][1], 0.0f, mesh.uv[n][0], mesh.uv[n][1],
                  colour[n][0],        colour[n][1],        colour[n][2], colour[n][3]};
    }
}

PTexture2D* layerTexture(const CharaCloneLayer& layer) {
    KX3App* app = getApp();
    if (app == nullptr || layer.name[0] == '\0') {
        return nullptr;
    }
    TextureEntry* entry = app->getTextureMgr().findTexture(layer.name);
    return entry != nullptr ? entry->texture : nullptr;
}

// A layer as a rectangle padded around the texture's size, its texture
// inset by the padding, white at the alpha.
void drawPaddedLayer(const CharaCloneLayer& layer, float alpha, std::uint32_t flags) {
    PTexture2D* texture = layerTexture(layer);
    if (texture == nullptr) {
        return;
    }
    const float w = static_cast<float>(texture->m_width) + 2.0f * layer.a;
    const float h = static_cast<float>(texture->m_height) + 2.0f * layer.b;
    const float du = std::fabs(layer.a) / 512.0f;
    const float dv = std::fabs(layer.b) / 512.0f;
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTextureRect(texture, layer.x, layer.y, layer.x + w, layer.y + h, du, dv + layer.scroll, 1.0f - du,
                          1.0f - dv + layer.scroll, 0.0f, colour, nullptr, nullptr, flags);
}

// The point the slot's camera looks at: the clone's look node, else its
// head node, else its position.
Zizuz::Math::Vector3 lookPoint(const CharaCloneSlot& slot, const CharWork& clone) {
    Zizuz::Math::Matrix4 world;
    const Zizuz::PScene::PNode* node = slot.lookNode[0] != '\0' ? clone.findNode(slot.lookNode) : nullptr;
    if (CharWork::nodeWorldMatrix(node != nullptr ? node : clone.getHeadNode(), world)) {
        return world.getTranslation();
    }
    return clone.getPosition();
}

// The slot's camera: the aim is the look point moved along the x and z
// axes turned by the yaw and the clone's facing and raised by the height;
// the rotation is (pitch, yaw + facing, roll) in radians.
void cloneCamera(const CharaCloneSlot& slot, const CharWork& clone, Zizuz::Math::Vector3& aim,
                 Zizuz::Math::Vector3& rotation) {
    const float facing = clone.getRotation().getY();
    const float yaw = slot.view[CharaCloneSlot::kYaw].current * kDegreesToRadians;
    const float turn = yaw + facing + kPi;
    const Zizuz::Math::Vector3 at = lookPoint(slot, clone);
    const float side = slot.view[CharaCloneSlot::kAimOffsetX].current;
    const float ahead = slot.view[CharaCloneSlot::kAimOffsetZ].current;
    aim = Zizuz::Math::Vector3(at.getX() + std::cos(turn) * side + std::sin(turn) * ahead,
                               at.getY() + slot.view[CharaCloneSlot::kHeight].current,
                               at.getZ() - std::sin(turn) * side + std::cos(turn) * ahead);
    rotation = Zizuz::Math::Vector3(slot.view[CharaCloneSlot::kPitch].current * kDegreesToRadians, yaw + facing,
                                    slot.view[CharaCloneSlot::kRoll].current * kDegreesToRadians);
}

// Where a world point lands on the 1920 x 1080 screen seen by the slot's
// camera (16:9, 35 degrees, near 0.1, far 20) from distance along the
// rotation's forward axis; false behind it.
bool projectThroughCamera(const Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3& aim,
                          const Zizuz::Math::Vector3& rotation, float distance, float out[2]) {
    using Zizuz::Math::Matrix4;
    using Zizuz::Math::Vector3;
    const Matrix4 turn = Matrix4::rotationY(rotation.getY()) * Matrix4::rotationX(-rotation.getX());
    const Vector3 eye = aim + turn.getCol(2).getXYZ() * distance;
    const Vector3 z = Zizuz::Math::normalize(eye - aim);
    Vector3 x = Zizuz::Math::normalize(Zizuz::Math::cross(Vector3(0.0f, 1.0f, 0.0f), z));
    Vector3 y = Zizuz::Math::cross(z, x);
    if (rotation.getZ() != 0.0f) {
        const float c = std::cos(rotation.getZ());
        const float s = std::sin(rotation.getZ());
        const Vector3 turnedX = x * c + y * s;
        y = y * c - x * s;
        x = turnedX;
    }
    const Matrix4 world(Zizuz::Math::Vector4(x, 0.0f), Zizuz::Math::Vector4(y, 0.0f), Zizuz::Math::Vector4(z, 0.0f),
                        Zizuz::Math::Vector4(eye, 1.0f));
    const Matrix4 viewProjection =
        Matrix4::perspective(kFieldOfView, 16.0f / 9.0f, 0.1f, 20.0f) * Zizuz::Math::affineInverse(world);
    float matrix[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            matrix[column * 4 + row] = viewProjection.getElem(column, row);
        }
    }
    const float at[3] = {point.getX(), point.getY(), point.getZ()};
    float screen[3] = {};
    if (worldToScreen(screen, at, matrix, false) <= 0.0f) {
        return false;
    }
    out[0] = screen[0];
    out[1] = screen[1];
    return true;
}

void drawNaturalLayer(const CharaCloneLayer& layer, float x, float y, float alpha, std::uint32_t flags) {
    PTexture2D* texture = layerTexture(layer);
    if (texture == nullptr) {
        return;
    }
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)drawTextureRect(texture, x, y, x + static_cast<float>(texture->m_width),
                          y + static_cast<float>(texture->m_height), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr,
                          nullptr, flags);
}

// The target's texture when it has a usable one.
PTexture2D* targetTexture(const PRenderTarget* target) {
    auto* texture = target != nullptr ? static_cast<PTexture2D*>(target->m_texture) : nullptr;
    return texture != nullptr && texture->m_width != 0 && texture->m_height != 0 ? texture : nullptr;
}

// Whether a grid box fits into the application's first portrait target
// (without one the portrait path is taken and reports the missing target).
bool fitsPortraitTarget(KX3App& app, float width, float height) {
    const PTexture2D* first = targetTexture(app.getCharacterRenderSlot(0).target);
    return first == nullptr ||
           (width <= static_cast<float>(first->m_width) && height <= static_cast<float>(first->m_height));
}

}  // namespace

void CharaCloneSlots::releaseTarget(CharaCloneSlot& slot) {
    if (slot.target == nullptr) {
        return;
    }
    if (slot.usesPortraitTarget != 0) {
        if (KX3App* app = getApp()) {
            app->releaseCharacterRenderSlot(slot.cloneId);
        }
    } else if (m_renderSlots != nullptr && slot.clone != nullptr) {
        m_renderSlots->release(slot.clone);
    }
    slot.target = nullptr;
    slot.usesPortraitTarget = 0;
}

bool CharaCloneSlots::rebuild(CharaCloneSlot& slot) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    // The box first: it decides which kind of target the picture needs.
    buildMesh(slot, 1.0f, 1.0f);
    // Full screen, a picture as wide as the screen is drawn at the screen's
    // own size, which only a render slot's target has.
    const bool screenWide = app->displaySettings.fullScreen != 0 && slot.bounds[0] == kScreenWidth;
    const bool portrait =
        slot.largeTarget == 0 && !screenWide && fitsPortraitTarget(*app, slot.bounds[0], slot.bounds[1]);
    if (slot.target != nullptr && (slot.usesPortraitTarget != 0) != portrait) {
        releaseTarget(slot);
    }
    PRenderTarget* target = nullptr;
    CharaRenderSlot* lent = nullptr;
    if (portrait) {
        const std::int32_t entry = app->acquireCharacterRenderSlot(slot.cloneId);
        if (entry < 0) {
            return false;
        }
        target = app->getCharacterRenderSlot(static_cast<std::uint32_t>(entry)).target;
        if (target == nullptr) {
            frameworkLog(1, "failed create render_target\n");
        }
        slot.usesPortraitTarget = 1;
    } else {
        // A render slot lends its full-screen target; transparent, it
        // neither renders the clone itself nor draws its own layer.
        lent = m_renderSlots != nullptr && slot.clone != nullptr
                   ? m_renderSlots->acquire(slot.clone, 0, 0, 1920, 1080, 0.0f, 0.0f, 0.0f)
                   : nullptr;
        if (lent == nullptr) {
            return false;
        }
        lent->setColourNow(0.0f, 0.0f, 0.0f, 0.0f);
        target = lent->target;
        if (target == nullptr) {
            frameworkLog(1, "failed create render_target\n");
        }
        slot.usesPortraitTarget = 0;
    }
    PTexture2D* texture = targetTexture(target);
    if (texture == nullptr) {
        // The entry goes back with the slot: a portrait entry by its id, a
        // render slot left without a target by letting its character go.
        if (portrait) {
            app->releaseCharacterRenderSlot(slot.cloneId);
        } else {
            lent->detach();
            lent->reset();
        }
        slot.target = nullptr;
        releaseSlot(slot);
        return false;
    }
    slot.target = target;
    buildMesh(slot, static_cast<float>(texture->m_width), static_cast<float>(texture->m_height));
    const CharaCloneMesh& mesh = slot.mesh;
    if (slot.picture == nullptr) {
        slot.picture = makeSprite(CharaCloneMesh::kGridPoints, mesh.gridIndices, CharaCloneMesh::kGridIndices);
        slot.tint = makeSprite(CharaCloneMesh::kGridPoints, mesh.gridIndices, CharaCloneMesh::kGridIndices);
        slot.border = makeSprite(CharaCloneMesh::kRingPoints, mesh.ringIndices, CharaCloneMesh::kRingIndices);
    }
    Vertex vertices[CharaCloneMesh::kRingPoints] = {};
    fillGrid(vertices, mesh, mesh.picture);
    (void)slot.picture->updateMeshData(vertices, CharaCloneMesh::kGridPoints, mesh.gridIndices,
                                       CharaCloneMesh::kGridIndices);
    fillGrid(vertices, mesh, mesh.tint);
    (void)slot.tint->updateMeshData(vertices, CharaCloneMesh::kGridPoints, mesh.gridIndices,
                                    CharaCloneMesh::kGridIndices);
    for (std::uint32_t n = 0; n < CharaCloneMesh::kRingPoints; ++n) {
        vertices[n] = {mesh.ring[n][0],       mesh.ring[n][1],       0.0f, 0.0f, 0.0f, mesh.ringColour[n][0],
                       mesh.ringColour[n][1], mesh.ringColour[n][2], mesh.ringColour[n][3]};
    }
    (void)slot.border->updateMeshData(vertices, CharaCloneMesh::kRingPoints, mesh.ringIndices,
                                      CharaCloneMesh::kRingIndices);
    return true;
}

void CharaCloneSlots::releaseSprites(CharaCloneSlot& slot) {
    for (CustomSprite** sprite : {&slot.picture, &slot.tint, &slot.border}) {
        if (*sprite != nullptr) {
            delete *sprite;
            *sprite = nullptr;
        }
    }
    releaseTarget(slot);
}

void CharaCloneSlots::placeSprites(CharaCloneSlot& slot) {
    if (slot.picture == nullptr) {
        return;
    }
    const float x = slot.view[CharaCloneSlot::kX].current;
    const float y = slot.view[CharaCloneSlot::kY].current;
    const float frame = slot.view[CharaCloneSlot::kFrameAlpha].current;
    slot.picture->setPosition(x, y, 0.0f);
    slot.picture->setColor(1.0f, 1.0f, 1.0f, slot.view[CharaCloneSlot::kPictureAlpha].current);
    for (CustomSprite* child : {slot.tint, slot.border}) {
        child->setPosition(x, y, 0.0f);
        child->setColor(1.0f, 1.0f, 1.0f, frame);
    }
}

bool CharaCloneSlots::isPictureShown(std::int32_t id) const {
    const CharaCloneSlot* slot = find(id);
    return slot != nullptr && slot->picture != nullptr && slot->view[CharaCloneSlot::kPictureAlpha].current > 0.0f;
}

void CharaCloneSlots::render() {
    const CharacterTargetRenderer renderer = getCharacterTargetRenderer();
    KX3App* app = getApp();
    for (CharaCloneSlot& slot : m_slots) {
        if (slot.clone == nullptr || slot.target == nullptr || renderer == nullptr || app == nullptr ||
            slot.view[CharaCloneSlot::kPictureAlpha].current <= 0.0f) {
            continue;
        }
        CharacterTargetRender render;
        render.colour = slot.target;
        render.depth = characterDepthTarget(render.colour);
        render.character = slot.clone;
        render.effect = slot.effect;
        cloneCamera(slot, *slot.clone, render.aim, render.rotation);
        render.distance = slot.view[CharaCloneSlot::kLookDistance].current;
        render.fieldOfView = kFieldOfView;
        render.nearClip = 0.1f;
        render.farClip = 20.0f;
        render.mode = 4;
        render.value1 = 0.0f;
        render.value2 = 0.001f;
        renderer(render);
    }
}

void CharaCloneSlots::draw(std::int32_t layer) {
    for (CharaCloneSlot& slot : m_slots) {
        if (slot.picture == nullptr || slot.layer != layer || slot.target == nullptr) {
            continue;
        }
        auto* picture = static_cast<PTexture2D*>(slot.target->m_texture);
        const float frame = slot.view[CharaCloneSlot::kFrameAlpha].current;
        if (slot.simpleDraw != 0) {
            const PTexture2D* back = layerTexture(slot.layerA);
            if (back != nullptr) {
                drawNaturalLayer(slot.layerA, slot.layerA.x + slot.layerA.a, slot.layerA.y + slot.layerA.b, frame, 0);
            } else {
                slot.tint->draw(WindowImages::get(WindowImages::kWhite, 1.0f, 1.0f).texture, nullptr);
            }
            slot.picture->draw(picture, nullptr);
            continue;
        }
        const std::uint32_t flags = layerFlags(slot.blendKind);
        drawPaddedLayer(slot.layerA, frame, flags);
        // The picture, then its children over it: the tint and the ring.
        slot.picture->draw(picture, nullptr);
        slot.tint->draw(WindowImages::get(WindowImages::kWhite, 1.0f, 1.0f).texture, nullptr);
        slot.border->draw(WindowImages::get(WindowImages::kWhite, 1.0f, 1.0f).texture, nullptr);
        drawPaddedLayer(slot.layerC, frame, flags);
        drawPaddedLayer(slot.layerD, frame, flags);
        drawNaturalLayer(slot.layerB, slot.layerB.x + slot.layerB.a, slot.layerB.y + slot.layerB.b, frame, flags);
    }
}

bool CharaCloneSlots::getPopupAnchor(std::int32_t id, float out[2]) const {
    const CharaCloneSlot* slot = find(id);
    if (slot == nullptr || !slot->mesh.built) {
        return false;
    }
    // The picture's place and its box centre, moved by where the clone's
    // head stands off the middle of its camera's view.
    float head[2] = {960.0f, 540.0f};
    if (slot->clone != nullptr) {
        Zizuz::Math::Vector3 aim;
        Zizuz::Math::Vector3 rotation;
        cloneCamera(*slot, *slot->clone, aim, rotation);
        const float raise = slot->bounds[0] * slot->bounds[1] / 2073600.0f * 0.08f;
        const Zizuz::Math::Vector3 point = slot->clone->getHeadPosition() + Zizuz::Math::Vector3(0.0f, raise, 0.0f);
        if (!projectThroughCamera(point, aim, rotation, slot->view[CharaCloneSlot::kLookDistance].current, head)) {
            head[0] = 960.0f;
            head[1] = 540.0f;
        }
    }
    out[0] = slot->view[CharaCloneSlot::kX].current + slot->bounds[2] - 960.0f + head[0] + slot->popupOffset[0];
    out[1] = slot->view[CharaCloneSlot::kY].current + slot->bounds[3] - 540.0f + head[1] + slot->popupOffset[1];
    return true;
}
