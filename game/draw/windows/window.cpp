/*
 * Runs a window from fade-in to release and draws it as a stretched nine-slice frame with text on
 * top. open and close only set flags and a fade; update carries the fade on, and its end clears
 * the flags or releases the window. render picks the sprite camera, then calls drawBack and
 * drawText, which derived windows override. A window stands at m_position on the screen unless a
 * matrix has been set, in which case placement points to drawMatrix and the drawing is local to
 * it.
 */
#include "game/draw/windows/window.h"

#include <cmath>
#include <cstring>

#include "framework/animation/node_matrices.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/wait_marker.h"
#include "game/draw/windows/window_images.h"
#include "game/draw/windows/window_view_placement.h"

namespace {

// The nine-slice grid: two triangles for each quad with top-left vertex i.
void frameIndices(std::uint16_t out[Window::kFrameIndices]) {
    // The grid is four rows of four vertices, so 3 and 7 are skipped: they end a row and start no
    // quad. Vertex 0 gives the triangles 0, 4, 5 and 0, 5, 1; nine quads make 54 indices.
    std::uint32_t n = 0;
    for (std::uint16_t i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        const std::uint16_t quad[6] = {i, static_cast<std::uint16_t>(i + 4), static_cast<std::uint16_t>(i + 5),
                                       i, static_cast<std::uint16_t>(i + 5), static_cast<std::uint16_t>(i + 1)};
        std::memcpy(out + n, quad, sizeof quad);
        n += 6;
    }
}

void fillGrid(WindowVertex out[Window::kFrameVertices], const float x[4], const float y[4], const float u[4],
              const float v[4], float imageW, float imageH) {
    for (std::uint32_t r = 0; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            // Row by row, the order frameIndices counts on. u and v come in as pixels: 48 on an
            // image 256 wide becomes 0.1875.
            out[4 * r + c] = {x[c], y[r], 0.0f, u[c] / imageW, v[r] / imageH, 1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
}

void storeFrame(Window& window, const WindowVertex vertices[Window::kFrameVertices]) {
    std::uint16_t indices[Window::kFrameIndices];
    frameIndices(indices);
    (void)window.setMeshDataBlock(vertices, Window::kFrameVertices, indices, Window::kFrameIndices);
}

bool isVrView() {
    KX3App* app = getApp();
    const FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    return field != nullptr && field->isVrMode();
}

}  // namespace

// Alpha starts at 0, so nothing shows until updateFade writes the fade into the colour.
Window::Window() : CustomSprite(kSpriteVertexFormat) { setColor(1.0f, 1.0f, 1.0f, 0.0f); }

Window::~Window() { freeMatrices(); }

void Window::freeMatrices() {
    delete[] baseMatrix;
    delete[] drawMatrix;
    baseMatrix = drawMatrix = nullptr;
    // placement points into drawMatrix, so it must be cleared together with it.
    placement = nullptr;
}

void Window::ensureMatrices() {
    if (baseMatrix == nullptr) {
        baseMatrix = new float[16];
        SpriteMatrix::identity(baseMatrix);
    }
    if (drawMatrix == nullptr) {
        drawMatrix = new float[16];
        SpriteMatrix::identity(drawMatrix);
    }
}

void Window::reset() {
    m_flags = 0;
    marginLeft = marginTop = marginRight = marginBottom = 0.0f;
    style = 0;
    subState = 0;
    m_position[0] = m_position[1] = 0.0f;
    m_scale[0] = m_scale[1] = 1.0f;
    alpha.start = alpha.target = alpha.current = 0.0f;
    alpha.duration = alpha.elapsed = 0.0f;
    holdTime = 0.0f;
    freeMatrices();
}

bool Window::create(DrawList* list) {
    // reset is virtual: a derived window's own reset runs here and a text window loses its text,
    // so contents are set after create.
    reset();
    // A window created again without a release keeps its mesh; buildFrame then fills in the real
    // vertices.
    if (!hasMesh()) {
        WindowVertex vertices[kFrameVertices] = {};
        std::uint16_t indices[kFrameIndices];
        frameIndices(indices);
        (void)createSprite(nullptr, vertices, kFrameVertices, indices, kFrameIndices, 2, 1);
    }
    buildFrame();
    (void)addToDrawList(this, list);
    return true;
}

int Window::open(float fadeTime) {
    // Any headset placement is dropped here, so setVrPlacement has to be called after open.
    m_flags &= ~(kClosing | kClearedByOpen | kVrPlacement | kVrOverlay);
    m_flags |= kVisible | kOpening | kOpen;
    alpha.target = 1.0f;
    if (fadeTime != 0.0f) {
        alpha.kind = 0;
        // Fading from the current alpha avoids a jump: a window reopened while closing at 0.4 goes
        // from 0.4 to 1 over the full fadeTime.
        alpha.start = alpha.current;
        alpha.duration = fadeTime;
    } else {
        // kOpening stays set even without a fade; the next updateFade finds elapsed equal to
        // duration, copies the alpha of 1 into the colour and clears the flag.
        alpha.start = alpha.current = 1.0f;
        alpha.duration = 0.0f;
    }
    alpha.elapsed = 0.0f;
    return 0;
}

void Window::close(float) {
    // A window on no draw list is released at once instead of being faded.
    if (getList() == nullptr) {
        release();
        return;
    }
    if (m_flags == 0) {
        return;
    }
    m_flags &= ~(kOpening | kOpen | kActive | kVrPlacement | kVrOverlay);
    // kVisible stays set, so the window is still drawn until updateFade ends the fade. The time
    // passed in is ignored in favour of kFadeTime.
    m_flags |= kClosing;
    alpha.start = alpha.current;
    alpha.target = 0.0f;
    alpha.kind = 0;
    alpha.duration = kFadeTime;
    alpha.elapsed = 0.0f;
}

void Window::release() {
    // The window's own mesh; what a derived window keeps in the release
    // slot (a button menu's arrow) outlives a release.
    CustomSprite::releaseSprite();
    removeFromList();
    m_flags = 0;
    freeMatrices();
}

// Returns true only when the window has just released itself; the caller must then leave it alone,
// as update does.
bool Window::updateFade(float dt) {
    if ((m_flags & kOpening) != 0) {
        if (alpha.elapsed != alpha.duration) {
            (void)alpha.update(dt);
        }
        m_colour[3] = alpha.current;
        if (alpha.elapsed == alpha.duration) {
            m_flags &= ~kOpening;
        }
    } else if ((m_flags & kClosing) != 0) {
        if (alpha.elapsed != alpha.duration) {
            (void)alpha.update(dt);
        }
        m_colour[3] = alpha.current;
        if (alpha.elapsed == alpha.duration) {
            m_flags &= ~(kVisible | kClosing);
            if ((m_flags & kReleaseWhenClosed) != 0) {
                removeFromList();
                release();
                return true;
            }
        }
    }
    return false;
}

void Window::update(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    if (updateFade(dt)) {
        return;
    }
    // The hold stops at exactly 0; until then isReady is false and no wait marker shows.
    holdTime = holdTime > dt ? holdTime - dt : 0.0f;
}

void Window::render() {
    if ((m_flags & kVisible) == 0) {
        return;
    }
    KX3App* app = getApp();
    const bool vr = isVrView();
    // In the headset view a window of style 13 lies on a plane just in front
    // of the field camera for this draw; one with its headset placement is
    // placed in front of the camera again at each draw.
    float plane[16];
    const float* spriteCamera = placement;
    if (vr) {
        const KX3CameraMngr* fieldCamera = app != nullptr ? app->getCameraMngr() : nullptr;
        if ((m_flags & kVrPlacement) != 0) {
            (void)placeWindowInView(*this, vrDistance, vrOffsetX, vrOffsetY, vrScale, m_width, true);
            // Read again, since setting a matrix assigns placement and the pointer taken above may
            // be out of date.
            spriteCamera = placement;
        }
        if (style == 13 && fieldCamera != nullptr) {
            headsetScreenPlane(fieldCamera->getWorldMatrix(), plane);
            // The plane replaces any placement for this draw only. It is a local array, so it must
            // outlive the guarded block below.
            spriteCamera = plane;
        }
    }
    // If technique 62 is already in force, both this switch and the one after drawing are skipped,
    // and whoever set it keeps control. Otherwise the draw ends by setting 63, not the earlier
    // value.
    const bool overlay = vr && (m_flags & kVrOverlay) != 0 && getSpriteTechniqueOverride() != 62;
    if (overlay) {
        setSpriteTechniqueOverride(62);
        getSpritePendingParameters().softDepthParam[0] = 0.02f;
        getSpritePendingParameters().softDepthParam[1] = 0.0f;
    }
    {
        SpriteCameraGuard camera;
        setSpriteCamera(spriteCamera);
        drawBack();
        // The outline colour belongs to the application, so it is put back after the text;
        // otherwise the forced black would reach the windows drawn next.
        const std::uint32_t outline = app != nullptr ? app->textOutlineColor : 0;
        if (app != nullptr && (style == 13 || app->checkFlag(806))) {
            app->textOutlineColor = 0xff000000u;
        }
        drawText();
        if (app != nullptr) {
            app->textOutlineColor = outline;
        }
    }
    if (overlay) {
        setSpriteTechniqueOverride(63);
        getSpritePendingParameters().softDepthParam[0] = 10.0f;
        getSpritePendingParameters().softDepthParam[1] = 0.0f;
    }
}

void Window::drawBack() {
    if (style == 1 || style == 2) {
        drawBackAlt();
        return;
    }
    drawFrame(WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f).texture);
}

void Window::drawBackAlt() { drawFrame(WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f).texture); }

void Window::drawFrame(Zizuz::PRendering::PTexture2D* image) {
    // backAlpha thins the frame without the text: at a fade of 0.5 and a backAlpha of 0.6 the
    // frame is drawn at 0.3.
    const float colour[4] = {m_colour[0], m_colour[1], m_colour[2], m_colour[3] * backAlpha};
    draw(image, colour);
}

// The order is left, right, top, bottom, as computeFrame reads it.
void Window::getFrameCorner(std::int16_t out[4]) const { out[0] = out[1] = out[2] = out[3] = 48; }

void Window::buildFrame() {
    if (style == 1 || style == 2) {
        buildFrameAlt();
        return;
    }
    WindowVertex vertices[kFrameVertices];
    computeFrame(vertices);
    storeFrame(*this, vertices);
}

void Window::storeFrameGrid(const float x[4], const float y[4], const float u[4], const float v[4], float imageW,
                            float imageH) {
    WindowVertex vertices[kFrameVertices];
    fillGrid(vertices, x, y, u, v, imageW, imageH);
    storeFrame(*this, vertices);
}

void Window::buildFrameAlt() {
    WindowVertex vertices[kFrameVertices];
    computeFrameAlt(vertices);
    storeFrame(*this, vertices);
}

void Window::computeFrame(WindowVertex out[kFrameVertices]) const {
    if (style == 1 || style == 2) {
        computeFrameAlt(out);
        return;
    }
    // The 32s matter only where an override leaves an entry unwritten; the base sets all four to
    // 48.
    std::int16_t corner[4] = {32, 32, 32, 32};
    getFrameCorner(corner);
    // Corners keep their size and the middle stretches: a width of 600 gives 0, 48, 552 and 600. A
    // width below the two corners together would make the inner columns cross.
    const float x[4] = {0.0f, static_cast<float>(corner[0]), m_width - corner[1], m_width};
    const float y[4] = {0.0f, static_cast<float>(corner[2]), m_height - corner[3], m_height};
    // Cells A, B and C of the window image.
    float u[4] = {0.0f, 48.0f, 96.0f, 144.0f};
    float v[4] = {0.0f, 48.0f, 96.0f, 144.0f};
    // Styles 3 and 99 take the cell 144 pixels further down the image, style 4 the one 144 right
    // and down.
    if (style == 3 || style == 99) {
        for (float& value : v) {
            value += 144.0f;
        }
    } else if (style == 4) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            u[n] += 144.0f;
            v[n] += 144.0f;
        }
    }
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    fillGrid(out, x, y, u, v, image.width, image.height);
}

void Window::computeFrameAlt(WindowVertex out[kFrameVertices]) const {
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
    float x[4] = {};
    float y[4] = {};
    float u[4] = {};
    float v[4] = {};
    if (style == 1) {
        // Style 1 does not stretch in height but picks one of three sizes. A height of 150 with
        // margins of 30 leaves 90, so ch is 117 and the frame runs from -51 to 183; the middle row
        // has no height.
        const float inner = m_height - (marginTop + marginBottom);
        const float ch = inner > 105.0f ? 138.0f : (inner > 63.0f ? 117.0f : 96.0f);
        // The three sizes lie under each other in the image, each two halves high: 2 * 96 = 192,
        // and 192 + 2 * 117 = 426.
        const float vTop = ch == 96.0f ? 0.0f : (ch == 117.0f ? 192.0f : 426.0f);
        // Only the middle column grows: at width 600 s is 440 and x runs from -48 to 648, 48
        // beyond the window on either side. Below 160 the frame stays 256 wide.
        const float s = m_width - 160.0f > 0.0f ? m_width - 160.0f : 0.0f;
        const float xs[4] = {-48.0f, 80.0f, 80.0f + s, 208.0f + s};
        const float ys[4] = {-51.0f, -51.0f + ch, -51.0f + ch, -51.0f + 2.0f * ch};
        const float us[4] = {1152.0f, 1280.0f, 1408.0f, 1536.0f};
        const float vs[4] = {vTop, vTop + ch, vTop + ch, vTop + 2.0f * ch};
        std::memcpy(x, xs, sizeof x);
        std::memcpy(y, ys, sizeof y);
        std::memcpy(u, us, sizeof u);
        std::memcpy(v, vs, sizeof v);
    } else if (style == 2) {
        // Style 2 stretches both ways and reaches 55 beyond the window: at width 600 s is 486 and
        // the right edge is 655. The clamps keep the 112-pixel corners from overlapping in a small
        // window.
        const float s = m_width - 114.0f > 0.0f ? m_width - 114.0f : 0.0f;
        const float t = m_height - 114.0f > 0.0f ? m_height - 114.0f : 0.0f;
        const float xs[4] = {-55.0f, 57.0f, 57.0f + s, 169.0f + s};
        const float ys[4] = {-55.0f, 57.0f, 57.0f + t, 169.0f + t};
        const float us[4] = {1536.0f, 1648.0f, 1680.0f, 1792.0f};
        const float vs[4] = {0.0f, 112.0f, 144.0f, 256.0f};
        std::memcpy(x, xs, sizeof x);
        std::memcpy(y, ys, sizeof y);
        std::memcpy(u, us, sizeof u);
        std::memcpy(v, vs, sizeof v);
    } else {
        const float xs[4] = {0.0f, 48.0f, m_width - 48.0f, m_width};
        const float ys[4] = {0.0f, 48.0f, m_height - 48.0f, m_height};
        std::memcpy(x, xs, sizeof x);
        std::memcpy(y, ys, sizeof y);
    }
    fillGrid(out, x, y, u, v, image.width, image.height);
}

void Window::centerOnScreen(bool horizontal, bool vertical) {
    if (horizontal) {
        // Centres on a 1920 by 1080 layout. Truncating the half keeps whole pixels: a width of 601
        // gives 960 - 300 = 660.
        m_position[0] = 960.0f - std::trunc(m_width / 2.0f);
    }
    if (vertical) {
        m_position[1] = 540.0f - std::trunc(m_height / 2.0f);
    }
}

// Derives the drawn matrix from the base one: the x and y axes are scaled from pixels, and y is
// negated because window coordinates run downwards. The base itself is not changed, so repeated
// calls do not add up. The callers allocate it first.
void Window::drawWithBase() {
    float values[16];
    for (int n = 0; n < 4; ++n) {
        values[n] = baseMatrix[n] * kPixelUnit;
        values[4 + n] = -baseMatrix[4 + n] * kPixelUnit;
        values[8 + n] = baseMatrix[8 + n];
        values[12 + n] = baseMatrix[12 + n];
    }
    setMatrixValues(values);
}

void Window::setMatrix(const float* matrix) {
    if (matrix == nullptr) {
        return;
    }
    float values[16];
    // The copy goes through a local array, so the window's own drawMatrix may be passed in.
    // baseMatrix is not touched, and the next setPlacement call overwrites what is set here.
    std::memcpy(values, matrix, sizeof values);
    setMatrixValues(values);
}

void Window::setMatrixValues(const float values[16]) {
    ensureMatrices();
    // From here on the window counts as placed, and text windows leave m_position out of their
    // drawing.
    placement = drawMatrix;
    std::memcpy(drawMatrix, values, sizeof(float) * 16);
}

void Window::setPlacementPosition(const Zizuz::Math::Vector3& position) {
    ensureMatrices();
    baseMatrix[12] = position.getX();
    baseMatrix[13] = position.getY();
    baseMatrix[14] = position.getZ();
    drawWithBase();
}

namespace {

float placementAxisLength(const float* row) { return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]); }

}  // namespace

void Window::setPlacementRotation(const Zizuz::Math::Vector3& angles) {
    ensureMatrices();
    // Row i of the rotation in row-vector form is column i of the engine's
    // column-vector matrix.
    const Zizuz::Math::Matrix3 rotation = eulerToMatrix3(angles.getX(), angles.getY(), angles.getZ());
    for (int axis = 0; axis < 3; ++axis) {
        float* row = baseMatrix + 4 * axis;
        const float length = placementAxisLength(row);
        // The unit axis is replaced and only its length kept, so the angles are absolute: setting
        // the same ones twice turns the window once, and an earlier scale survives.
        const Zizuz::Math::Vector3 turned = rotation.getCol(axis) * length;
        row[0] = turned.getX();
        row[1] = turned.getY();
        row[2] = turned.getZ();
    }
    drawWithBase();
}

void Window::setPlacementScale(const Zizuz::Math::Vector3& scale) {
    ensureMatrices();
    for (int axis = 0; axis < 3; ++axis) {
        float* row = baseMatrix + 4 * axis;
        const float length = placementAxisLength(row);
        // An axis scaled to nothing has lost its direction: it takes its
        // unturned one again rather than dividing by zero.
        float direction[3] = {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
        if (length > 0.0f && std::isfinite(length)) {
            for (int n = 0; n < 3; ++n) {
                direction[n] = row[n] / length;
            }
        }
        for (int n = 0; n < 3; ++n) {
            // The scale replaces the old length instead of multiplying it: an axis (0, 2, 0)
            // scaled by 3 becomes (0, 3, 0).
            row[n] = scale[axis] * direction[n];
        }
    }
    drawWithBase();
}

void Window::setOrigin(float left, float top, float right, float bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
}

void Window::setActive(bool on) {
    if (on) {
        m_flags |= kActive;
    } else {
        m_flags &= ~kActive;
    }
}

std::uint32_t Window::setNoInput(bool on) {
    // The flags as they were before the change, with kActive always left out, so the result does
    // not tell whether the window was active.
    const std::uint32_t old = m_flags & ~kActive;
    setActive(on);
    return old;
}

bool Window::resetText(DrawList* list) {
    // Everything but the popup flag goes, so the window is hidden and closed until it is opened
    // again; margins, matrices and mesh stay, unlike in reset.
    m_flags &= kPopup;
    subState = 0;
    (void)addToDrawList(this, list);
    return true;
}

void Window::setVrPlacement(float offsetX, float offsetY, float distance, float scale) {
    // The values are used at the next render in the headset view; open and close both clear the
    // flag.
    m_flags |= kVrPlacement;
    vrOffsetX = offsetX;
    vrOffsetY = offsetY;
    vrDistance = distance;
    vrScale = scale;
}

bool Window::isReady() const {
    // Both kOpen and kActive must be set, hence the comparison with the pair rather than with
    // zero.
    return (m_flags & (kOpening | kClosing)) == 0 && holdTime <= 0.0f && (m_flags & (kOpen | kActive)) == (kOpen | kActive);
}

void Window::drawWaitCursor() {
    KX3App* app = getApp();
    // The conditions of isReady, and also no marker ban on this window and windows not hidden as a
    // whole.
    if (app == nullptr || (m_flags & (kOpening | kClosing)) != 0 || holdTime > 0.0f ||
        (m_flags & (kOpen | kActive)) != (kOpen | kActive) || (m_flags & kNoWaitMarker) != 0 || app->windowsHidden != 0) {
        return;
    }
    float x = m_position[0] + m_width - marginRight + 4.0f;
    float y = m_position[1] + m_height - marginBottom;
    if (app->checkFlag(804)) {
        if (isVrView()) {
            x = m_position[0] + m_width - marginRight + 10.0f;
            y = m_position[1] + m_height - 60.0f;
        } else {
            // With flag 804 on a flat screen the marker sits on a fixed line at 1012, and never
            // further left than 1440.
            x = x > 1440.0f ? x : 1440.0f;
            y = 1012.0f;
        }
    }
    drawWaitMarker(x, y, m_colour, (m_flags & kTalkWindow) != 0 && app->isFieldIdleInState());
}
