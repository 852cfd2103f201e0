// The valiant rage's cut-in wedges: n sectors of the screen round its
// centre, each a picture with its two backs, flying out along its own
// direction; their meshes are built in the shared scratch buffers.
#include <cmath>

#include "engine/core/angles.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/draw/temp_mesh_buffers.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

// Builds pie-slice meshes and assembles one flying panel from three of them. A free function fills
// vertex and index scratch, makes a textured sprite from it and gives the scratch back. The panel
// makes its picture first, because both backs are parented to it and so move with it. Starting
// colours, scrolls and zero alpha are set during the build. Afterwards update and render handle
// the second back beside the pieces the base class drives.
constexpr float kAspect = 1920.0f / 1080.0f;
constexpr float kScrollTime = 10.0f;

float radians(float degrees) { return degrees * Zizuz::Math::kPi / 180.0f; }

// Rotates from +y towards -x: (0, 1) turned by 90 becomes (-1, 0). The wedge code measures its
// directions from (0, 1) this way.
Vector2 turned(const Vector2& v, float degrees) {
    const float c = std::cos(radians(degrees));
    const float s = std::sin(radians(degrees));
    return Vector2(v.getX() * c - v.getY() * s, v.getX() * s + v.getY() * c);
}

// fmod keeps the sign of its input, hence the added turn: 480 gives 120 and -30 gives 330.
float wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

// Layer 0 is the picture and layer 2 the second back, both a plain triangle stored as a 2 by 2
// grid; layer 1 is the fine grid of the first back. Null comes back when scratch runs out.
UIItem_Sprite* buildWedgeSprite(PTexture2D* texture, float radius, std::int32_t count, float widthDegrees,
                                float angleDegrees, std::int32_t layer, float* rimAngle) {
    // The fine grid has 65 * 33 = 2145 vertices, so its indices fit 16 bits, but each vertex takes
    // 9 floats: the vertex scratch must hold 77220 bytes. Count this again before raising either
    // number.
    const std::uint32_t columns = layer == 1 ? 65 : 2;
    const std::uint32_t rows = layer == 1 ? 33 : 2;
    auto* vertices = static_cast<float*>(TempMeshBuffers::take());
    auto* indices = static_cast<std::uint16_t*>(TempMeshBuffers::take());
    // One of the two may have been obtained, so both are handed back before giving up.
    if (vertices == nullptr || indices == nullptr) {
        releaseTempMeshBuffer(vertices);
        releaseTempMeshBuffer(indices);
        return nullptr;
    }
    // Sideways stretch, narrower with more wedges: 4 give the full 1.78, 10 give 0.7 of it, about
    // 1.24. Positions and texture points share it.
    const float k = kAspect * (1.0f - 0.3f * static_cast<float>(count - 4) / 6.0f);
    float s1 = -0.1f;
    float s2 = 0.1f;
    // The picture's framing depends on where the wedge points: s1 shifts along the wedge before
    // the turn, s2 vertically after it. In the sideways ranges s2 follows the sine of the angle,
    // 0.2 at 90 degrees and about 0.14 at 45.
    if (layer == 0) {
        const float a = wrap360(angleDegrees);
        if (a > 140.0f && a < 220.0f) {
            s1 = -0.15f;
            s2 = 0.2f;
        } else if (a < 45.0f || a > 315.0f) {
            s1 = 0.0f;
            s2 = 0.2f;
        } else {
            s1 = -0.1f;
            s2 = 0.2f * std::fabs(turned(Vector2(0.0f, 1.0f), a).getX());
        }
    }
    const auto textureOf = [&](Vector2 t) {
        t = Vector2(t.getX() * k, t.getY() + s1);
        // The picture's texture points turn by the same angle as its vertices, so the image keeps
        // its orientation while the wedge round it points elsewhere. The backs skip this and turn
        // with their wedge.
        if (layer == 0) {
            t = turned(t, angleDegrees);
        }
        t = Vector2(t.getX() * 0.8f, t.getY() * 0.8f + s2);
        t = Vector2(t.getX() * 2.0f, t.getY() * 2.0f - 0.5f);
        return Vector2((t.getX() + 1.0f) / 2.0f, (t.getY() + 1.0f) / 2.0f);
    };
    const Vector2 rims[2] = {turned(Vector2(0.0f, 1.0f), -widthDegrees / 2.0f),
                             turned(Vector2(0.0f, 1.0f), widthDegrees / 2.0f)};
    for (std::uint32_t j = 0; j < rows; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rows - 1);
        for (std::uint32_t i = 0; i < columns; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(columns - 1);
            // Round the rim from the first point to the second, in to the
            // apex down the rows.
            const Vector2 rim = turned(Vector2(0.0f, 1.0f), -widthDegrees / 2.0f + s * widthDegrees);
            // In the last row every vertex falls on the apex, on the grid as on the plain
            // triangle.
            const Vector2 unit = layer == 1 ? rim * (1.0f - t) : (j == 0 ? rims[i] : Vector2(0.0f, 0.0f));
            Vector2 uvPoint = unit;
            // The apex row keeps a texture width of 0.8 against the rim's 1.0, so the back's
            // pattern runs down the wedge almost as a straight strip instead of pinching to a
            // point.
            if (layer == 1) {
                const Vector2 rimUv(-0.5f + s, 1.0f);
                const Vector2 apexUv(-0.4f + 0.8f * s, 0.0f);
                uvPoint = rimUv * (1.0f - t) + apexUv * t;
            }
            // The stretch comes before the turn, so it widens the wedge across its own direction,
            // whatever way that points.
            const Vector2 at = turned(Vector2(unit.getX() * k * radius, unit.getY() * radius), angleDegrees);
            const Vector2 uv = textureOf(uvPoint);
            float* out = &vertices[(j * columns + i) * 9];
            out[0] = at.getX();
            out[1] = at.getY();
            out[2] = 0.0f;
            out[3] = uv.getX();
            out[4] = uv.getY();
            out[5] = out[6] = out[7] = out[8] = 1.0f;
        }
    }
    std::uint32_t n = 0;
    for (std::uint32_t j = 0; j + 1 < rows; ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            const auto at = [&](std::uint32_t c, std::uint32_t r) { return static_cast<std::uint16_t>(r * columns + c); };
            indices[n++] = at(i, j);
            indices[n++] = at(i + 1, j);
            indices[n++] = at(i, j + 1);
            indices[n++] = at(i + 1, j);
            indices[n++] = at(i + 1, j + 1);
            indices[n++] = at(i, j + 1);
        }
    }
    // Read from the first rim vertex while the scratch is still held. It includes the stretch:
    // with 4 wedges at angle 0 the rim lies at about 60.6 degrees, not 45. Here positive runs from
    // +y towards +x, opposite to the turn.
    if (rimAngle != nullptr) {
        *rimAngle = std::atan2(vertices[0], vertices[1]) * 180.0f / Zizuz::Math::kPi;
    }
    UIItem_Sprite* item = makeCutInMesh(nullptr, vertices, columns * rows, indices, n, texture);
    releaseTempMeshBuffer(vertices);
    releaseTempMeshBuffer(indices);
    return item;
}

UIBtlCutIn_VRage::~UIBtlCutIn_VRage() {
    delete secondBack;
    secondBack = nullptr;
}

// False means a piece is missing; those already made stay in their members.
bool UIBtlCutIn_VRage::build(PTexture2D* texture, PTexture2D* back0, PTexture2D* back1, std::int32_t index,
                             std::int32_t count, float offsetDegrees) {
    if (count <= 0) {
        return false;
    }
    panelIndex = index;
    const float width = 360.0f / static_cast<float>(count);
    // An odd count starts at 135 degrees, an even one at 120: index 1 of 4 points to 90 + 120 =
    // 210 before the offset.
    const float a = static_cast<float>(index) * width + ((count & 1) != 0 ? 135.0f : 120.0f) + offsetDegrees;
    const Vector2 direction = turned(Vector2(0.0f, 1.0f), a);
    flyDirection = Vector4(direction.getX(), direction.getY(), 0.0f, 0.0f);
    // 1213200 is 960 squared plus 540 squared, so the radius is 0.95 of the half diagonal of a
    // 1920 by 1080 screen, about 1046.
    const float radius = 0.95f * std::sqrt(1213200.0f);
    picture = buildWedgeSprite(texture, radius, count, width, a, 0, &rimAngle);
    if (picture == nullptr) {
        return false;
    }
    picture->setParent(this);
    // The apex sits 1.08 off the screen's centre along the wedge's own direction.
    const Vector2 at = Vector2(960.0f, 540.0f) + turned(Vector2(0.0f, 1.08f), a);
    picture->moveTo(at.getX(), at.getY(), 0.0f, 0);
    // The flash, as the rush's.
    picture->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    picture->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0);
    scrollPicture(0.0f, 0.0f, 0.0f, 0);
    // Starts from the zero scroll just set, so the order of the two calls matters; so it does for
    // the overlay below.
    scrollPicture(100.0f * direction.getX(), 100.0f * direction.getY(), kScrollTime, 0);
    overlay = buildWedgeSprite(back0, radius, count, width, a, 1, nullptr);
    secondBack = buildWedgeSprite(back1, radius, count, width, a, 2, nullptr);
    if (overlay == nullptr || secondBack == nullptr) {
        return false;
    }
    overlay->setParent(picture);
    secondBack->setParent(picture);
    scrollOverlay(0.0f, 0.0f, 0.0f, 0);
    scrollOverlay(0.0f, 100.0f, kScrollTime, 0);
    // The panel starts at zero alpha; nothing in the build fades it in.
    fadeTo(0.0f, 0.0f, 0);
    return true;
}

void UIBtlCutIn_VRage::setColors(const Vector4& colour, const Vector4& addColour) {
    if (overlay != nullptr) {
        overlay->colorTo4(colour, 0.0f, 0);
        overlay->addColorTo4(addColour, 0.0f, 0);
    }
}

// Only the base's result decides whether the panel goes on; the second back's is dropped.
bool UIBtlCutIn_VRage::update(float dt) {
    const bool shown = UIBtlCutIn_RushBase::update(dt);
    if (secondBack != nullptr) {
        (void)secondBack->update(dt);
    }
    return shown;
}

// Back to front: the two backs first, then the picture over them.
void UIBtlCutIn_VRage::render() {
    if (overlay != nullptr) {
        overlay->render();
    }
    if (secondBack != nullptr) {
        secondBack->render();
    }
    renderPicture();
}
