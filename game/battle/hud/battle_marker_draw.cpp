// The ground pass of the battle's markers: the pictures laid flat on the
// battlefield under the characters, drawn through the field's decal pass
// with the depth test off so that no slope or figure hides them, and the
// custom meshes of the link beams and target lines with the depth test on.
#include "game/battle/hud/battle_marker_mgr.h"

#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/ui/ui_script.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Used with the greater-than compare, so fully transparent texels are dropped.
constexpr float kPlainAlphaReference = 1.0f / 255.0f;
constexpr float kLargePicture = 6.0f;
// The quad is one unit wide, so twice the radius covers the fighter and the extra 0.04 adds a 2
// percent rim: radius 5 gives a disc 10.2 across.
constexpr float kFootprintScale = 2.04f;
constexpr float kFootprintShade = 0.5f;
constexpr float kFootprintOutlineAlpha = 0.01f;
constexpr float kPlainLift = 0.01f;
constexpr float kMeshLift = 0.1f;
// The renderer's numbering.
constexpr std::uint32_t kCompareGreater = 4;
constexpr std::uint32_t kCompareNever = 1;
constexpr std::uint32_t kCompareLessEqual = 2;
constexpr std::uint32_t kCullNone = 0;
constexpr std::uint32_t kCullFront = 1;
constexpr std::uint32_t kCullBack = 2;
constexpr std::uint32_t kBlendSourceAlpha = 6;
constexpr std::uint32_t kBlendInverseSourceAlpha = 7;

// The renderer the sprites draw through: its states are the markers'.
Zizuz::PRendering::PRendererBase* markerRenderer() { return FPrimitiveRenderer::getRenderer(); }

// The unit quad of the sprite renderer stands in the x-y plane facing +z;
// laid on the ground it spans x and z, its picture's top towards -z and its
// front towards the sky.
void layFlat(float out[16], const float world[16]) {
    // Each row is the image of one local axis, with the translation in the last row. The corner
    // (0.5, 0.5, 0) becomes (0.5, 0, -0.5) before the world matrix applies, so the world's x and z
    // scales size the picture on the ground.
    const float flat[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    SpriteMatrix::multiply(out, flat, world);
}

// The matrix's translation moved towards the camera by the distance.
void liftTowardsCamera(float m[16], float distance) {
    // Without an app or a camera the matrix stays as it is and the marker is drawn unlifted.
    const KX3App* app = getApp();
    const KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const Vector3 view = camera->getViewDirection();
    m[12] += distance * view.getX();
    m[13] += distance * view.getY();
    m[14] += distance * view.getZ();
}

Zizuz::PRendering::PTexture2D* battleImage(std::int32_t slot) {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->ui != nullptr ? battle->ui->getImage(slot) : nullptr;
}

// States for the flat pictures. The depth test is switched off here, so the compare value passed
// with it does not decide what is drawn.
void plainStates(Zizuz::PRendering::PRendererBase& renderer) {
    (void)renderer.setAlphaTest(true, kCompareGreater, kPlainAlphaReference);
    (void)renderer.setDepthWrite(false);
    (void)renderer.setDepthTest(false, kCompareNever);
    (void)renderer.setCullMode(kCullBack);
}

// Puts back culling, depth write and depth test after the flat pictures. Blending is not covered,
// so the callers set it themselves.
void sceneStates(Zizuz::PRendering::PRendererBase& renderer) {
    (void)renderer.setCullMode(kCullFront);
    (void)renderer.setDepthWrite(true);
    (void)renderer.setDepthTest(true, kCompareLessEqual);
}

}  // namespace

// The choice follows the current scale, so a growing marker changes picture as it passes the
// limit. Either axis is enough: x 6 with z 7 is large, while 6 by 6 is still small. Shapes other
// than the disc use the square.
std::int32_t BattleGroundMarker::plainImageSlot() const {
    const bool large = scale.current.getX() > kLargePicture || scale.current.getZ() > kLargePicture;
    if (shape == kDisc) {
        return large ? kLargeDiscSlot : kSmallDiscSlot;
    }
    return large ? kLargeSquareSlot : kSmallSquareSlot;
}

// Draws a marker in one of two ways: as its custom mesh when instanceA is set, otherwise as a flat
// picture chosen by shape and size. A marker with no alpha left returns before any renderer state
// is touched.
void BattleGroundMarker::draw(bool managerPass) const {
    if (colour.current.getW() <= 0.0f) {
        return;
    }
    Zizuz::PRendering::PRendererBase* renderer = markerRenderer();
    const Vector4& a = colour.current;
    const Vector4& b = colour2.current;
    const float c1[4] = {a.getX(), a.getY(), a.getZ(), a.getW()};
    const float c2[4] = {b.getX(), b.getY(), b.getZ(), b.getW()};
    if (instanceA != nullptr) {
        if (renderer != nullptr) {
            (void)renderer->setCullMode(kCullNone);
            (void)renderer->setDepthTest(true, kCompareLessEqual);
            (void)renderer->setDepthWrite(drawMode == 0);
        }
        float m[16];
        // The lift changes the matrix, so it works on a copy; otherwise the offset would add up
        // with every draw.
        for (int n = 0; n < 16; ++n) {
            m[n] = worldMatrix[n];
        }
        liftTowardsCamera(m, kMeshLift);
        SpritePendingParameters& pending = getSpritePendingParameters();
        // These parameters are shared by the sprite draws, so the manager pass's soft depth values
        // are set for this mesh only and the old ones are put back after it.
        const float keptSoft[2] = {pending.softDepthParam[0], pending.softDepthParam[1]};
        if (managerPass) {
            pending.softDepthParam[0] = 0.1f;
            pending.softDepthParam[1] = 1.0f;
        }
        // The rectangle's v runs upwards and is flipped here: {0.25, 0.75, 0.5, 0.25} gives a size
        // of 0.25 by 0.5 and an offset of 0.25, 1 - 0.75 = 0.25.
        const float su = textureRect[2] - textureRect[0];
        const float sv = textureRect[1] - textureRect[3];
        (void)drawSpriteMesh3D(instanceA, texture, su, sv, textureRect[0], 1.0f - textureRect[1], c1, c2, m,
                               managerPass ? GenericTechnique::kSoft : GenericTechnique::kPositionNormalTextureColor3D);
        pending.softDepthParam[0] = keptSoft[0];
        pending.softDepthParam[1] = keptSoft[1];
    } else {
        if (renderer != nullptr) {
            plainStates(*renderer);
        }
        float m[16];
        layFlat(m, worldMatrix);
        liftTowardsCamera(m, kPlainLift);
        // The shader's own threshold matches the test's for this draw only.
        const float keptThreshold = getSpriteAlphaThreshold();
        setSpriteAlphaThreshold(kPlainAlphaReference);
        (void)drawQuad3D(battleImage(plainImageSlot()), 0.0f, 0.0f, 1.0f, 1.0f, c1, c2, m,
                         GenericTechnique::kDeferredDecal);
        setSpriteAlphaThreshold(keptThreshold);
        if (renderer != nullptr) {
            sceneStates(*renderer);
        }
    }
    // Both ways end with ordinary alpha blending, so the next draw does not inherit a blend left
    // by this one.
    if (renderer != nullptr) {
        (void)renderer->setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
        (void)renderer->setBlendOperation(0, 0);
    }
}

// The order decides what covers what, since the flat pictures ignore depth: footprints lie lowest,
// then the field outline, the range and reach circles, and last the pooled markers. Empty pointers
// are skipped.
void BattleMarkerMgr::draw() const {
    drawFootprints();
    for (const BattleGroundMarker* m : {fieldOutline, rangeCircle, reachCircle}) {
        if (m != nullptr) {
            m->draw(true);
        }
    }
    for (const BattleGroundMarker* m : pool) {
        if (m != nullptr) {
            m->draw(true);
        }
    }
}

// Footprints belong to the field outline: they need it visible above 0.01 alpha, and a current
// actor whose chosen action has target kind 16 or 18 or category 3. A true result also guarantees
// that battle and fieldOutline are not null, which drawFootprints relies on.
bool BattleMarkerMgr::showsFootprints() const {
    if (battle == nullptr || fieldOutline == nullptr || fieldOutline->colour.current.getW() <= kFootprintOutlineAlpha) {
        return false;
    }
    const BattleCharWork* actor = battle->getCurrentActor();
    if (actor == nullptr || actor->magicWork == nullptr) {
        return false;
    }
    const MagicData& action = actor->magicWork->action;
    const std::uint32_t type = action.targetKind();
    return type == 16 || type == 18 || action.category == 3;
}

// Picks enemies that the battle's list search does not find and whose radius is strictly above
// kFootprintRadius.
bool BattleMarkerMgr::hasFootprint(const BattleCharWork& fighter) const {
    if (battle == nullptr || battle->findCharInLists(&fighter, true, true, true) || !fighter.isEnemy()) {
        return false;
    }
    // A fighter without a field character skips this flag test and can still have a footprint.
    if (fighter.chara != nullptr && (fighter.chara->getCharFlags() & 0x40u) != 0) {
        return false;
    }
    return fighter.getRadius() > kFootprintRadius;
}

void BattleMarkerMgr::drawFootprints() const {
    if (!showsFootprints()) {
        return;
    }
    Zizuz::PRendering::PRendererBase* renderer = markerRenderer();
    if (renderer != nullptr) {
        (void)renderer->setDepthWrite(false);
        (void)renderer->setDepthTest(false, kCompareNever);
        (void)renderer->setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    }
    // The discs fade together with the outline at half its strength: an outline alpha of 0.8 gives
    // 0.4.
    const float shade[4] = {1.0f, 1.0f, 1.0f, fieldOutline->colour.current.getW() * kFootprintShade};
    for (const BattleCharWork* c : battle->chars) {
        if (c == nullptr || !hasFootprint(*c)) {
            continue;
        }
        const float r = c->getRadius();
        const Vector3 at = c->getPosition();
        float world[16];
        SpriteMatrix::scaling(world, kFootprintScale * r, 10.0f, kFootprintScale * r);
        // The position is written after the scaling is built, so it is not scaled itself.
        world[12] = at.getX();
        world[13] = at.getY();
        world[14] = at.getZ();
        float m[16];
        layFlat(m, world);
        (void)drawQuad3D(battleImage(BattleGroundMarker::kSmallDiscSlot), 0.0f, 0.0f, 1.0f, 1.0f, shade, nullptr, m,
                         GenericTechnique::kDeferredDecal);
    }
    // The states are shared by the whole loop, so they are put back once, after the last disc.
    if (renderer != nullptr) {
        sceneStates(*renderer);
        (void)renderer->setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
    }
}
