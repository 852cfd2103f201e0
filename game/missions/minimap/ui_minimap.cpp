// The minimap window's meshes and their drawing order.
#include "game/missions/minimap/ui_minimap.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Builds the window's flat meshes once and draws them each frame as layers in one plane. build
// must run first: it cuts the frame pieces out of the window sheet in pixel units and puts the map
// on a disc. render then needs the image, angle and flag from setFrame, scales the pixels into
// sprite-camera units, and uses one matrix for the fixed pieces and a second one, turned by the
// dial angle, for the dial, ring and marks.
constexpr std::uint32_t kMinimapItemFlag = 1u << 22;
// The primitive types given to FMesh::create: a strip for the four-cornered quads, a list for the
// indexed disc.
constexpr std::uint32_t kStrip = 3;
constexpr std::uint32_t kList = 2;
constexpr std::int32_t kMinimapMeshTechnique = 5;
constexpr float kMinimapTwoPi = 6.2831855f;
// The mode label's place below the window, in sprite-camera units
// (50 and -122 pixels).
constexpr float kModeLabelX = 0.0925926f;
constexpr float kModeLabelY = -0.2259259f;

// A texel rectangle of "I_WINDOW1": upright puts its top at the quad's
// top, turned puts it at the bottom, mirrored left to right.
struct MinimapTexels {
    float left, top, right, bottom;
    bool turned;
};

// x0..x1, y0..y1 in pixels (y up); the strip's corners top left, bottom
// left, top right, bottom right.
void makeQuad(FMesh& mesh, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    // Each corner has its position, a normal along +z, its texture coordinates and white, which
    // leaves the tint to the colour passed at draw time. v0 belongs to the upper edge y1.
    const SpriteVertex3D vertices[4] = {
        {x0, y1, 0.0f, 0.0f, 0.0f, 1.0f, u0, v0, 1.0f, 1.0f, 1.0f, 1.0f},
        {x0, y0, 0.0f, 0.0f, 0.0f, 1.0f, u0, v1, 1.0f, 1.0f, 1.0f, 1.0f},
        {x1, y1, 0.0f, 0.0f, 0.0f, 1.0f, u1, v0, 1.0f, 1.0f, 1.0f, 1.0f},
        {x1, y0, 0.0f, 0.0f, 0.0f, 1.0f, u1, v1, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    (void)FMesh::create(&mesh, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kStrip, false);
}

void makeTexelQuad(FMesh& mesh, float x0, float y0, float x1, float y1, const MinimapTexels& t, float width,
                   float height) {
    // Texels become fractions of the sheet: on a 1024 sheet, 704 to 960 becomes 0.6875 to 0.9375.
    const float l = t.left / width;
    const float r = t.right / width;
    const float top = t.top / height;
    const float bottom = t.bottom / height;
    // Swapping both pairs turns the picture by half a circle. The dial's rest angle of pi turns it
    // back.
    if (t.turned) {
        makeQuad(mesh, x0, y0, x1, y1, r, bottom, l, top);
    } else {
        makeQuad(mesh, x0, y0, x1, y1, l, top, r, bottom);
    }
}

// A centre point and a rim form a fan of 32 triangles. There are 33 rim points because the last
// repeats the first at a full turn, which lets the last triangle close without wrapping its index.
void makeDisc(FMesh& mesh) {
    SpriteVertex3D vertices[1 + UIMinimap::kDiscRimPoints];
    vertices[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (std::uint32_t n = 0; n < UIMinimap::kDiscRimPoints; ++n) {
        const float a = kMinimapTwoPi * static_cast<float>(n) / 32.0f;
        const float p = std::cos(a);
        const float q = std::sin(a);
        // The texture coordinates follow the unit circle, so the disc shows the largest circle
        // that fits the image whatever its radius. Point 0 at the right gets (1, 0.5), and point 8
        // at the top gets (0.5, 0).
        vertices[1 + n] = {UIMinimap::kDiscRadius * p, UIMinimap::kDiscRadius * q, 0.0f, 0.0f, 0.0f, 1.0f,
                           (p + 1.0f) / 2.0f, 1.0f - (q + 1.0f) / 2.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    }
    std::uint16_t indices[96];
    for (std::uint16_t n = 0; n < 32; ++n) {
        indices[3 * n] = 0;
        indices[3 * n + 1] = static_cast<std::uint16_t>(1 + n);
        // At n = 31 this is 33, the last vertex, so no index leaves the array.
        indices[3 * n + 2] = static_cast<std::uint16_t>(2 + n);
    }
    (void)FMesh::create(&mesh, kSpriteVertexFormat3D, vertices, 1 + UIMinimap::kDiscRimPoints, indices, 96, kList,
                        false);
}

// Row-vector matrices (translation in the last row): a x b applies a first.
void multiplyRows(const float* a, const float* b, float* out) {
    // out must be neither a nor b, since its entries are written while both are still being read.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[r * 4 + k] * b[k * 4 + c];
            }
            out[r * 4 + c] = sum;
        }
    }
}

}  // namespace

UIMinimap::~UIMinimap() {
    for (std::uint32_t n = kMeshCount; n-- > 0;) {
        meshes[n].release();
    }
}

bool UIMinimap::build() {
    // A holder set earlier is kept, so build does not replace the item's existing 3D state.
    if (holder3D == nullptr) {
        setHolder3D(new UIItem3Info(this));
    }
    addFlags(kMinimapItemFlag);
    KX3App* app = getApp();
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    // Without the sheet the texel rectangles are still divided by a size of 1024, so the meshes
    // can be made before the texture is there.
    const float w = window != nullptr ? UIDraw::textureWidth(window) : 1024.0f;
    const float h = window != nullptr ? UIDraw::textureHeight(window) : 1024.0f;
    makeDisc(meshes[kMapImage]);
    makeTexelQuad(meshes[kDial], -128.0f, -128.0f, 128.0f, 128.0f, {704, 384, 960, 640, true}, w, h);
    // The marks are built at the lower edge and upside down. The rest angle of pi carries them to
    // the top and sets them upright.
    makeTexelQuad(meshes[kNorthMark], -32.0f, -128.0f, 32.0f, -96.0f, {928, 944, 992, 976, true}, w, h);
    makeTexelQuad(meshes[kNorthMarkFlagged], -32.0f, -128.0f, 32.0f, -96.0f, {928, 984, 992, 1016, true}, w, h);
    makeTexelQuad(meshes[kOuterRing], -128.0f, -128.0f, 128.0f, 128.0f, {192, 384, 448, 640, true}, w, h);
    makeTexelQuad(meshes[kSecondMark], -32.0f, -128.0f, 32.0f, -96.0f, {928, 864, 992, 896, true}, w, h);
    makeTexelQuad(meshes[kSecondMarkFlagged], -32.0f, -128.0f, 32.0f, -96.0f, {928, 904, 992, 936, true}, w, h);
    makeTexelQuad(meshes[kBackPlate], -128.0f, -128.0f, 128.0f, 128.0f, {448, 384, 704, 640, false}, w, h);
    makeTexelQuad(meshes[kButtonPlate], 64.0f, -128.0f, 128.0f, -64.0f, {960, 576, 1024, 640, false}, w, h);
    makeTexelQuad(meshes[kModeLabel], 0.0f, -32.0f, 80.0f, 0.0f, {8, 344, 88, 376, false}, w, h);
    // The whole texture is the default when there is no application to ask for the button icon's
    // rectangle.
    float l = 0.0f;
    float t = 0.0f;
    float r = 1.0f;
    float b = 1.0f;
    if (app != nullptr) {
        (void)app->getIconTexture(app->getButtonIcon(kMapAction, 0), &l, &t, &r, &b, 0.0f, 0.0f, false);
    }
    makeQuad(meshes[kButtonIcon], 95.0f, -119.0f, 119.0f, -95.0f, l, t, r, b);
    // The results of the single creations are ignored above. This one pass finds a failure in any
    // of them, after all have been tried.
    for (const FMesh& mesh : meshes) {
        if (mesh.getInstance() == nullptr) {
            return false;
        }
    }
    return true;
}

// The mesh number is an unchecked index into meshes, so callers pass a value of the Mesh enum.
void UIMinimap::drawMesh(std::uint32_t mesh, const float* matrix, PTexture2D* texture, const float* colour,
                         const float* addColour) {
    // The meshes' texture coordinates run top down in the image, as the
    // sprites' do: the shift turns them the way the 3D draw samples.
    (void)UIDraw::mesh3D(meshes[mesh].getInstance(), texture, 1.0f, -1.0f, 0.0f, 1.0f, colour, addColour, matrix,
                         kMinimapMeshTechnique);
}

void UIMinimap::render() {
    // Without a map image nothing is drawn, not even the frame.
    if (m_mapImage == nullptr) {
        return;
    }
    const Vector4 c = getWorldColor(true);
    const Vector4 add = getWorldAddColor();
    // The item's world alpha multiplies the alpha of its colour, so a fade reaches all the layers
    // alike.
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), getWorldAlpha(true) * c.getW()};
    const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    // The meshes are in pixels: W scales them into sprite-camera units.
    const float* world = getWorldMatrix();
    float placed[16];
    const float toUnits[16] = {1.0f / kPixelsPerUnit, 0, 0, 0, 0, 1.0f / kPixelsPerUnit, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Scaling comes first, then the item's own placement. A 118.4 pixel radius becomes about 0.219
    // units before the world matrix acts on it.
    if (world != nullptr) {
        multiplyRows(toUnits, world, placed);
    } else {
        for (int n = 0; n < 16; ++n) {
            placed[n] = toUnits[n];
        }
    }
    const float s = std::sin(m_dialAngle);
    const float co = std::cos(m_dialAngle);
    // A counter-clockwise turn for row vectors. It is applied ahead of the placement, so the dial
    // spins about the window's centre rather than the screen's. At pi the point (0, -112) goes to
    // (0, 112).
    const float turn[16] = {co, s, 0, 0, -s, co, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float turned[16];
    multiplyRows(turn, placed, turned);
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    // The pieces share one plane, so this order decides what covers what: the map image goes over
    // the dial and the first mark, and the outer ring and second mark go over the map. The map and
    // back plate use the unturned matrix.
    drawMesh(kBackPlate, placed, window, colour, addColour);
    drawMesh(kDial, turned, window, colour, addColour);
    drawMesh(m_flaggedPlace ? kNorthMarkFlagged : kNorthMark, turned, window, colour, addColour);
    drawMesh(kMapImage, placed, m_mapImage, colour, addColour);
    drawMesh(kOuterRing, turned, window, colour, addColour);
    drawMesh(m_flaggedPlace ? kSecondMarkFlagged : kSecondMark, turned, window, colour, addColour);
    KX3App* app = getApp();
    if ((hintOff & 1u) == 0) {
        drawMesh(kButtonPlate, placed, window, colour, addColour);
        PTexture2D* sheet = nullptr;
        if (app != nullptr) {
            float l = 0.0f;
            float t = 0.0f;
            float r = 0.0f;
            float b = 0.0f;
            sheet = app->getIconTexture(app->getButtonIcon(kMapAction, 0), &l, &t, &r, &b, 0.0f, 0.0f, false);
        }
        // With no icon sheet the plate stays and only the icon is left out.
        if (sheet != nullptr) {
            drawMesh(kButtonIcon, placed, sheet, colour, addColour);
        }
    }
    const KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    // The mode label shows while the camera's zoom blend is under 0.1, and also when there is no
    // camera to ask.
    if (camera == nullptr || camera->getZoomBlend() < 0.1f) {
        float moved[16];
        for (int n = 0; n < 16; ++n) {
            moved[n] = placed[n];
        }
        // Added to the translation row after the item's placement, so the offset keeps its length
        // while the item itself is scaled or tilted.
        moved[12] += kModeLabelX;
        moved[13] += kModeLabelY;
        drawMesh(kModeLabel, moved, window, colour, addColour);
    }
}
