/*
 * Takes a text window through a talk: create builds the mesh and name plate, prepare records the
 * old size and resets the text, openWithMotion sets the target, and update finishes the motion
 * before the text advances. drawBack rebuilds the frame from the current size and anchor, then
 * draws the name and wait cursor over it. A tail slot from 0 to 5 links the bubble kind to the
 * mesh, where buildBubble folds away the unused tails. Face slots belong to the application, so
 * release has to give back the one showFace took.
 */
#include "game/draw/windows/popup_msg_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/window_images.h"

namespace {

constexpr std::uint32_t kNameColour = 0xFFFFF9B5u;
// The grid has to match the header's sizes: 7 by 6 gives 42 vertices, and 6 by 5 quads of 6
// indices give 180. bubbleIndices also writes the row step as the literals 7 and 8, so a new
// column count must change those too.
constexpr std::uint32_t kColumns = 7;
constexpr std::uint32_t kRows = 6;

void bubbleIndices(std::uint16_t out[PopupMsgWindow::kBubbleIndices]) {
    std::uint32_t n = 0;
    for (std::uint16_t r = 0; r < kRows - 1; ++r) {
        for (std::uint16_t c = 0; c < kColumns - 1; ++c) {
            const std::uint16_t i = static_cast<std::uint16_t>(r * kColumns + c);
            // At row 0, column 0 this gives the triangles 0, 7, 1 and 1, 7, 8, which share the
            // edge between vertices 1 and 7.
            const std::uint16_t quad[6] = {i, static_cast<std::uint16_t>(i + 7), static_cast<std::uint16_t>(i + 1),
                                           static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 7),
                                           static_cast<std::uint16_t>(i + 8)};
            std::memcpy(out + n, quad, sizeof quad);
            n += 6;
        }
    }
}

// The grid of a bubble with the collapses that hide the unused tail slots.
void buildBubble(WindowVertex (&out)[PopupMsgWindow::kBubbleVertices], const float x[kColumns], const float y[kRows],
                 const float u[kColumns], const float v[kRows], float imageW, float imageH, std::int32_t t, bool tail) {
    for (std::uint32_t r = 0; r < kRows; ++r) {
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            out[r * kColumns + c] = {x[c], y[r], 0.0f, u[c] / imageW, v[r] / imageH, 1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    // A vertex moved onto column 3 leaves its piece without width, so a tail disappears while the
    // index list stays the same. Slots 0 and 1 are the top pieces between columns 2 and 3 and
    // columns 3 and 4. Slots 4 and 3 are the same pieces at the bottom, and slots 2 and 5 are the
    // right and left sides.
    auto toX3 = [&](std::uint32_t r, std::uint32_t c) { out[r * kColumns + c].x = x[3]; };
    for (std::uint32_t r : {0u, 1u}) {
        // getTailSlot reports slot 0 for a hidden tail as well, so the flag decides whether the
        // top piece stays open.
        if (t == 0 && tail) {
            toX3(r, 4);
        } else if (t == 1) {
            toX3(r, 2);
        } else {
            toX3(r, 2);
            toX3(r, 4);
        }
    }
    if (t != 4) {
        toX3(4, 2);
        toX3(5, 2);
    }
    if (t != 3) {
        toX3(3, 4);
        toX3(4, 4);
        toX3(5, 4);
    }
    // Side tails lie between rows 2 and 3. Lifting row 3 to row 2 on the outer columns closes that
    // band, and the quad below stretches over the gap.
    if (t != 2) {
        out[3 * kColumns + 5].y = y[2];
        out[3 * kColumns + 6].y = y[2];
    }
    if (t != 5) {
        out[3 * kColumns + 0].y = y[2];
        out[3 * kColumns + 1].y = y[2];
    }
}

}  // namespace

std::int32_t bubbleKindToStyle(std::int32_t kind) {
    switch (kind) {
        case 1: return 11;
        case 2: return 12;
        case 3: return 100;
        default: return 10;
    }
}

// A tag is '#', at most one digit and one more character. "#2F" gives face side 2, but in "#12F"
// the 2 is taken as the letter and the F is read as plain text. A later tag overrides an earlier
// one, and fields without a tag keep the caller's values.
void scanTextOptions(const char* text, PopupTextOptions& out) {
    if (text == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const bool alternative = app != nullptr && app->checkFlag(804);
    bool skipNext = false;
    const char* p = text;
    for (std::uint32_t step = 0; step < 10000 && *p != '\0'; ++step) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        std::uint32_t payload = 0;
        if (c == 16 || c == 23 || c == 25) {
            payload = 2;
        } else if (c == 17 || c == 18) {
            payload = 4;
        }
        // The payload is stepped over as a whole, so a byte in it that equals '#' does not start a
        // tag.
        if (payload != 0) {
            ++p;
            // A payload cut short by the end of the text ends the walk there.
            for (std::uint32_t n = 0; n < payload && *p != '\0'; ++n) {
                ++p;
            }
            continue;
        }
        ++p;
        if (c != '#') {
            continue;
        }
        std::int32_t digit = -1;
        char letter = *p;
        if (letter >= '0' && letter <= '9') {
            digit = letter - '0';
            ++p;
            letter = *p;
        }
        if (letter == '\0') {
            break;
        }
        ++p;
        // The tag after an R is consumed without effect whatever its letter. Even a second R is
        // dropped this way and skips nothing further.
        if (skipNext) {
            skipNext = false;
            continue;
        }
        switch (letter) {
            case 'R': skipNext = true; break;
            case 'K':
                // With flag 804 set, K and F tags are still consumed but change nothing, while k,
                // U and R keep working.
                if (!alternative) {
                    out.wait = digit < 0 ? 0 : digit;
                }
                break;
            case 'F':
                if (!alternative) {
                    // F without a digit means side 1, as does each digit other than 0 and 2.
                    out.faceSide = digit == 0 ? 0 : (digit == 2 ? 2 : 1);
                }
                break;
            case 'k': out.flag = true; break;
            case 'U': out.style = digit == 1 ? 11 : (digit == 2 ? 12 : (digit == 3 ? 100 : 10)); break;
            default: break;
        }
    }
}

PopupMsgWindow::PopupMsgWindow() { style = 10; }

PopupMsgWindow::~PopupMsgWindow() = default;

// The plate is kept across repeated create calls until release deletes it.
void PopupMsgWindow::createPlate() {
    if (namePlate != nullptr) {
        return;
    }
    namePlate = new NameWindow();
    namePlate->reset();
    namePlate->createStrip();
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    namePlate->m_texture = image.texture;
    namePlate->barU = 624.0f;
    namePlate->barV = 48.0f;
    namePlate->layout(image.texture, image.width, image.height, "", 0);
    // layout sets the width itself, so this value has to be written after it. It lasts until the
    // next buildFrame lays the plate out again.
    namePlate->m_width = 24.0f;
}

bool PopupMsgWindow::create(DrawList* list) {
    reset();
    if (!hasMesh()) {
        std::memset(vertices, 0, sizeof vertices);
        for (WindowVertex& v : vertices) {
            v.r = v.g = v.b = v.a = 1.0f;
        }
        std::uint16_t indices[kBubbleIndices];
        bubbleIndices(indices);
        (void)createSprite(nullptr, vertices, kBubbleVertices, indices, kBubbleIndices, 2, 1);
    }
    name[0] = '\0';
    setOrigin(60.0f, 51.0f, 60.0f, 51.0f);
    startW = startH = 0.0f;
    startX = targetX = m_position[0];
    startY = targetY = m_position[1];
    startZ = targetZ = m_position[2];
    targetW = m_width;
    targetH = m_height;
    createPlate();
    faceSlot = -1;
    faceShown = 0;
    // Direction 7 is outside 1 to 6, so getTailSlot goes by the bubble kind and, with kind 0, by
    // the side the anchor is on.
    tailDirection = 7;
    bubbleKind = 0;
    bubbleStyle = 10;
    tailShown = 1;
    style = 10;
    (void)addToDrawList(this, list);
    return true;
}

bool PopupMsgWindow::prepare(DrawList* list) {
    // The present size and position become the start of the next opening motion, so they are read
    // before the text reset runs.
    startW = m_width;
    startH = m_height;
    startX = m_position[0];
    startY = m_position[1];
    startZ = m_position[2];
    (void)Window::resetText(list);
    voiceSync = 0;
    name[0] = '\0';
    setOrigin(60.0f, 51.0f, 60.0f, 51.0f);
    // A window with kPopup set and a face shown does not ask for a motion. For the others the flag
    // holds the text back in update until the motion has run.
    if (!((m_flags & kPopup) != 0 && faceShown != 0)) {
        m_flags |= kMotionPending;
    }
    // A new talk: no monitor holds the bubble until the talk binds one.
    monitor = -1;
    anchorFixed = false;
    return true;
}

int PopupMsgWindow::open(float fadeTime) {
    (void)TextWindow::open(fadeTime);
    // Set after the base open, so typing starts from the first unit whatever that call left here.
    progress = kTypingStart;
    m_typedUnits = 0;
    talkTime = voiceEnd = 0.0f;
    return 0;
}

void PopupMsgWindow::openWithMotion(float fadeTime) {
    openPopup(fadeTime);
    // openPopup has to come first, because the size and position it leaves are taken as the
    // target. The start values are still those from prepare.
    if ((m_flags & kMotionPending) != 0) {
        targetX = m_position[0];
        targetY = m_position[1];
        targetZ = m_position[2];
        targetW = m_width;
        targetH = m_height;
        motionTimer = motionDuration = kMotionTime;
    }
}

void PopupMsgWindow::close(float time) {
    KX3App* app = getApp();
    if (speaker != nullptr && app != nullptr) {
        app->getTextSpeaker().endTalking(*speaker, true);
        app->stopCharacterVoice(app->getTextSpeaker().getCharacterId(*speaker), 0.0f);
    }
    Window::close(time);
}

void PopupMsgWindow::release() {
    if (namePlate != nullptr) {
        namePlate->release();
        delete namePlate;
        namePlate = nullptr;
    }
    KX3App* app = getApp();
    if (speaker != nullptr && app != nullptr) {
        app->getTextSpeaker().setFaceMark(*speaker, false);
    }
    // The value -1 marks a slot as free for showFace. Without this the slot would stay taken after
    // the bubble is gone.
    if (faceSlot >= 0 && app != nullptr) {
        app->setPopupFaceSlot(static_cast<std::uint32_t>(faceSlot), -1);
    }
    faceSlot = -1;
    faceShown = 0;
    monitor = -1;
    anchorFixed = false;
    removeFromList();
    m_flags = 0;
}

// Resets the bubble kind and style, so setBubble calls it before setBubbleKind. A negative side
// keeps the side already shown. A slot once claimed is kept; otherwise the first of the three
// holding -1 gets the character's id. If none is free, faceSlot stays -1 but the side remains set,
// so the frame still leaves room for a face.
void PopupMsgWindow::showFace(std::int32_t side) {
    bubbleKind = 0;
    bubbleStyle = 10;
    if (side >= 0) {
        faceShown = side;
    }
    KX3App* app = getApp();
    if (speaker == nullptr || app == nullptr) {
        return;
    }
    TextSpeaker& ops = app->getTextSpeaker();
    ops.setFaceMark(*speaker, true);
    if (faceSlot >= 0) {
        return;
    }
    const std::int32_t id = ops.getCharacterId(*speaker);
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (app->getPopupFaceSlot(n) == -1) {
            app->setPopupFaceSlot(n, id);
            faceSlot = static_cast<std::int32_t>(n);
            return;
        }
    }
    frameworkLog(1, "PopupMsgWindow::ウィンドウ顔用レンダーターゲットが足りません。(最大%d個) (chr:%s)\n", 3,
                 name[0] != '\0' ? name : "-");
}

void PopupMsgWindow::setBubble(std::int32_t kind) {
    if (kind == 0) {
        showFace(kFaceAuto);
        return;
    }
    if (kind < 1 || kind > 8) {
        return;
    }
    showFace(kind % 2 == 1 ? kFaceLeft : kFaceRight);
    setBubbleKind(kind);
    // These kinds hide the tail. setBubbleKind has just given them a direction, so clearing it has
    // to follow that call.
    if (kind == 3 || kind == 4 || kind == 7 || kind == 8) {
        tailShown = 0;
        tailDirection = 0;
    }
}

// The direction is the tail slot plus 1: kind 1 sets 4, which getTailSlot turns into slot 3. A
// kind outside 1 to 8 leaves the direction as it was.
void PopupMsgWindow::setBubbleKind(std::int32_t kind) {
    bubbleKind = kind;
    setOrigin(60.0f, 51.0f, 60.0f, 51.0f);
    switch (kind) {
        case 1: case 5: tailDirection = 4; break;
        case 2: case 6: tailDirection = 5; break;
        case 3: case 7: tailDirection = 2; break;
        case 4: case 8: tailDirection = 1; break;
        default: break;
    }
}

bool PopupMsgWindow::getFixedTextSize(float* width, float* height) const {
    *width = fixedTextW;
    *height = fixedTextH;
    return true;
}

void PopupMsgWindow::update(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    bool moving = false;
    if ((m_flags & kMotionPending) != 0) {
        // The text does not advance while the motion is pending, even before openWithMotion has
        // set the timer. With a duration of 0.1 and steps of 0.04, the timer goes to 0.06, to 0.02
        // and then to 0. That last step still counts as moving, so the window lands on its target.
        if (motionTimer != 0.0f) {
            if (dt < motionTimer) {
                motionTimer -= dt;
            } else {
                m_flags &= ~kMotionPending;
                motionTimer = motionDuration = 0.0f;
            }
            moving = true;
        }
    } else {
        TextWindow::update(dt);
    }
    // Runs before the motion block, which then overwrites the width, height, x and y for as long
    // as the window moves.
    calcPos(false, false);
    if (moving) {
        // With 0.06 left of 0.1, t is 0.4. The last step has zeroed the duration, which selects 1
        // here and avoids dividing by zero.
        const float t = motionDuration != 0.0f ? std::min(1.0f, 1.0f - motionTimer / motionDuration) : 1.0f;
        m_width = DrawMath::lerpCosine(t, startW, targetW);
        m_height = targetH;
        float x = std::trunc(DrawMath::lerpCosine(t, startX, targetX));
        m_position[1] = targetY;
        // With a target from 100 to 500 and a current width of 250 at x 100, the new x is 500 -
        // 350 + 100 = 250, so the right edge is at 500.
        if (faceShown == kFaceRight) {
            // The right edge stays put while the width grows.
            x = std::trunc(targetX + targetW) - std::trunc(x + m_width) + x;
        }
        m_position[0] = x;
    }
    if (namePlate != nullptr) {
        namePlate->update(dt);
    }
    KX3App* app = getApp();
    // Repeated on each update while typed text is showing, and no longer once the whole text is
    // out.
    if (speaker != nullptr && app != nullptr && shownUnits > 0 && progress < kWholeText) {
        app->getTextSpeaker().setTalking(*speaker, true);
    }
}

std::int32_t PopupMsgWindow::getTailSlot() const {
    if (tailShown == 0) {
        return 0;
    }
    // Directions 0 and 7 fall through to the kind. Without a kind, an anchor x above 960 picks
    // slot 4 and the rest slot 3.
    if (tailDirection >= 1 && tailDirection <= 6) {
        return tailDirection - 1;
    }
    switch (bubbleKind) {
        case 2: case 6: return 4;
        case 3: case 7: return 1;
        case 4: case 8: return 0;
        case 1: case 5: return 3;
        default: return textAnchor[0] > 960.0f ? 4 : 3;
    }
}

void PopupMsgWindow::storeMesh(const WindowVertex (&built)[kBubbleVertices]) {
    // The member array mirrors the last mesh handed over, so an unchanged bubble costs no upload.
    // Colours are not compared, because buildBubble and create both write 1 to all of them.
    bool changed = false;
    for (std::uint32_t n = 0; n < kBubbleVertices && !changed; ++n) {
        changed = built[n].x != vertices[n].x || built[n].y != vertices[n].y || built[n].u != vertices[n].u ||
                  built[n].v != vertices[n].v;
    }
    if (!changed) {
        return;
    }
    std::memcpy(vertices, built, sizeof vertices);
    std::uint16_t indices[kBubbleIndices];
    bubbleIndices(indices);
    (void)setMeshDataBlock(vertices, kBubbleVertices, indices, kBubbleIndices);
}

void PopupMsgWindow::buildFrame() {
    if (style >= 10 && style <= 12) {
        buildFrameAlt();
        return;
    }
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    std::int32_t t = getTailSlot();
    const bool tail = tailShown != 0;
    // Offset of the tail from the left corner piece. With the window at x 100, the anchor at 400
    // and slot 3, it is 400 - 16 - 160 - 32 = 192.
    float w = textAnchor[0] - 16.0f - (m_position[0] + 60.0f);
    if (t == 0 || t == 4) {
        w += 32.0f;
    } else if (t == 1 || t == 3) {
        w -= 32.0f;
    }
    // The 168 is two corners of 60 and a tail of 48, so this is the furthest right a tail can go.
    // Past either end the tail swaps to the other piece on the same edge, 4 with 3 and 0 with 1.
    if (w > m_width - 168.0f) {
        if (tail) {
            t = t == 4 ? 3 : (t == 0 ? 1 : t);
        }
        w = m_width - 168.0f;
    }
    if (w < -48.0f) {
        t = t == 3 ? 4 : (t == 1 ? 0 : t);
        w = 0.0f;
    }
    float d = textAnchor[0] > 1812.0f ? m_width - 168.0f : ((textAnchor[0] < 60.0f || w < 0.0f) ? 0.0f : w);
    if (!tail) {
        d = 0.0f;
    }
    d += 60.0f;
    // Only the piece of the chosen slot gets the 48 of width. In a window 600 wide with slot 3 and
    // an offset of 192, d is 252 and the columns from x3 on are 252, 300, 540 and 600.
    const float x3 = (t == 0 || t == 4) ? d + 48.0f : d;
    const float x4 = (t == 1 || t == 3) ? x3 + 48.0f : x3;
    const float x5 = m_width - (d + 108.0f) + x4;
    const float x[kColumns] = {0.0f, 60.0f, d, x3, x4, x5, x5 + 60.0f};
    // Height above 168 goes into the band between rows 2 and 3, and height below it is taken from
    // the two gaps. A height of 268 gives j 24 and s 100; a height of 148 gives j 14 and s 0. The
    // last row equals the height in both cases.
    const float j = m_height < 168.0f ? (m_height - 168.0f) / 2.0f + 24.0f : 24.0f;
    const float s = std::max(0.0f, m_height - 168.0f);
    const float y[kRows] = {0.0f, 60.0f, 60.0f + j, 60.0f + j + s, 60.0f + 2.0f * j + s, 120.0f + 2.0f * j + s};
    const float u[kColumns] = {384.0f, 444.0f, 456.0f, 504.0f, 552.0f, 564.0f, 624.0f};
    const float v[kRows] = {0.0f, 60.0f, 72.0f, 120.0f, 132.0f, 192.0f};
    WindowVertex built[kBubbleVertices];
    buildBubble(built, x, y, u, v, image.width, image.height, t, tail);
    storeMesh(built);
    if (namePlate != nullptr) {
        namePlate->layout(image.texture, image.width, image.height, name, 0);
    }
}

void PopupMsgWindow::buildFrameAlt() {
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
    std::int32_t t = getTailSlot();
    const bool tail = tailShown != 0;
    const float h = m_height - (marginTop + marginBottom);
    // The image holds three frame heights stacked without gaps. A frame is 168 + 2k high, so k 12
    // covers 0 to 192, k 33 covers 192 to 426 and k 54 starts at 426. k and rowOrigin therefore
    // have to change together.
    const float k = h > 105.0f ? 54.0f : (h > 63.0f ? 33.0f : 12.0f);
    const float rowOrigin = h > 105.0f ? 426.0f : (h > 63.0f ? 192.0f : 0.0f);
    const float columnOrigin = style == 11 ? 384.0f : (style == 12 ? 768.0f : 0.0f);
    const float x0 = -32.0f + (faceShown == kFaceLeft ? 81.84f : 0.0f);
    // The frame reaches 32 past the window on both sides, less 81.84 on the side of a face. A
    // width of 600 spans -32 to 632 without a face and 49.84 to 632 with one on the left. The
    // minimum of 312 is two corners of 128 and a tail of 56.
    const float a = std::max(312.0f, m_width + 64.0f - (faceShown != 0 ? 81.84f : 0.0f));
    float w = textAnchor[0] - 16.0f - (m_position[0] + 128.0f) - x0;
    if (t == 0 || t == 4) {
        w += 32.0f;
    } else if (t == 1 || t == 3) {
        w -= 32.0f;
    }
    w = std::min(w, a - 312.0f);
    if (w < -56.0f) {
        w = 0.0f;
    }
    float b = 0.0f;
    if (tail) {
        b = textAnchor[0] > 1736.0f ? a - 312.0f : ((textAnchor[0] < 128.0f || w < 0.0f) ? 0.0f : w);
    }
    const float x2 = x0 + 128.0f + b;
    const float x3 = (t == 0 || t == 4) ? x2 + 56.0f : x2;
    const float x4 = (t == 1 || t == 3) ? x3 + 56.0f : x3;
    const float x5 = x4 + a - (b + 312.0f);
    const float x[kColumns] = {x0, x0 + 128.0f, x2, x3, x4, x5, x5 + 128.0f};
    // Rows 2 and 3 coincide, so this frame has no stretching middle band and its height moves in
    // the three steps of k.
    const float y[kRows] = {-24.0f, 60.0f, 60.0f + k, 60.0f + k, 60.0f + 2.0f * k, 144.0f + 2.0f * k};
    float u[kColumns] = {0.0f, 128.0f, 136.0f, 192.0f, 248.0f, 256.0f, 384.0f};
    float v[kRows] = {0.0f, 84.0f, 84.0f + k, 84.0f + k, 84.0f + 2.0f * k, 168.0f + 2.0f * k};
    for (float& value : u) {
        value += columnOrigin;
    }
    for (float& value : v) {
        value += rowOrigin;
    }
    WindowVertex built[kBubbleVertices];
    buildBubble(built, x, y, u, v, image.width, image.height, t, tail);
    storeMesh(built);
    if (namePlate != nullptr) {
        namePlate->layout(image.texture, image.width, image.height, name, style);
    }
}

void PopupMsgWindow::drawBack() {
    KX3App* app = getApp();
    if (style >= 10 && style <= 12) {
        drawBackAlt();
        return;
    }
    const bool waiting = progress == kWholeText || progress == kPageShown;
    if (style == 100) {
        // Style 100 has no frame, name or face. Its cursor appears only with flag 804 set and the
        // text fully shown.
        if (app != nullptr && app->checkFlag(804) && waiting) {
            Window::drawWaitCursor();
        }
        return;
    }
    buildFrame();
    // Only the colour is forced to white; the alpha in m_colour[3] is kept and also passed on to
    // the name text.
    m_colour[0] = m_colour[1] = m_colour[2] = 1.0f;
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    drawFrame(image.texture);
    (void)drawTexture(image.texture, m_position[0] + 24.0f, m_position[1] + 24.0f, 0.0f, 0.0f, 144.0f, 48.0f,
                      624.0f / image.width, 0.0f, 768.0f / image.width, 48.0f / image.height, 0.0f, m_colour, nullptr,
                      0);
    if (name[0] != '\0' && namePlate != nullptr && app != nullptr) {
        // The name is drawn relative to the plate, so the plate has to be placed first.
        namePlate->setPosition(m_position[0] + marginLeft - 12.0f, m_position[1] + marginTop - 48.0f, 0.0f);
        namePlate->draw(image.texture, m_colour);
        (void)app->drawPlainTextAt(namePlate->m_position[0] + 48.0f, namePlate->m_position[1] + 3.0f, name,
                                   kNameColour, 0.0f, m_colour[3], 42.0f, 1.0f, 0, 0, 3);
    }
    if (faceShown != 0 && speaker != nullptr) {
        drawFace();
    }
    if (waiting) {
        drawWaitCursor();
    }
}

void PopupMsgWindow::drawBackAlt() {
    KX3App* app = getApp();
    buildFrame();
    m_colour[0] = m_colour[1] = m_colour[2] = 1.0f;
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
    // Style 13 leaves out the frame, the plate's bar and the face, but still positions the plate
    // because the name text is placed from it.
    if (style != 13) {
        drawFrame(image.texture);
    }
    if (name[0] != '\0' && namePlate != nullptr && app != nullptr) {
        const bool placed = placement != nullptr;
        // With a placement block the window position is left out, and the margins alone place the
        // plate.
        namePlate->setPosition((placed ? 0.0f : m_position[0]) + marginLeft - 60.0f,
                               (placed ? 0.0f : m_position[1]) + marginTop - 56.0f, 0.0f);
        if (style != 13) {
            namePlate->draw(image.texture, m_colour);
        }
        if (!(app->checkFlag(804) && style == 100)) {
            (void)app->drawPlainTextAt(namePlate->m_position[0] + 48.0f, namePlate->m_position[1] + 3.0f, name,
                                       kNameColour, 0.0f, m_colour[3], 42.0f, 1.0f, 0, 0xFF000000u, 3);
        }
    }
    if (style != 13 && faceShown != 0 && speaker != nullptr) {
        drawFace();
    }
    if ((progress == kWholeText || progress == kPageShown) && app != nullptr && app->messageWaiting != 0 &&
        app->windowsHidden == 0) {
        Window::drawWaitCursor();
    }
}

// The face comes from the application's face render targets, which the
// field renders the speaker into; without one loaded nothing is drawn.
void PopupMsgWindow::drawFace() {}
