/*
 * Shows an animated name card built from slices of one texture. open finds the card's table row
 * and asks for a load; update fetches the texture through the asset loader, runs the clock and
 * finally gives everything back, while render turns the clock into positions and opacities. The
 * state carries a card from load requested through loading, showing and releasing to idle, and a
 * failed load goes directly to releasing. Only an idle object accepts a new card.
 */
#include "game/draw/windows/name_visual.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/angles.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kDegreesToRadians;

namespace {

// What a piece's value does within a segment: held at 0 or 1, rising with
// the progress (plain, smoothstep or ease-out) or falling.
enum Shape : std::uint8_t { Z, O, C, In, Ease, Out };

// Expects c from 0 to 1. At c = 0.25, In gives 0.15625, Ease 0.4375 and Out 0.75.
float shape(Shape s, float c) {
    switch (s) {
        case Z: return 0.0f;
        case O: return 1.0f;
        case C: return c;
        case In: return c * c * (3.0f - 2.0f * c);
        case Ease: return c * (2.0f - c);
        case Out: return 1.0f - c;
    }
    return 0.0f;
}

// Where the clock stands: a segment and the progress through it. The array given to value needs
// one shape per segment, so one fewer than the breakpoints. Past the end each value is 0, which
// makes the pieces transparent.
struct Timeline {
    std::int32_t segment = -1;  // -1 past the last breakpoint
    float c = 0.0f;
    float value(const Shape* shapes) const { return segment < 0 ? 0.0f : shape(shapes[segment], c); }
};

// Both ends of a segment count and the first match wins, so a time exactly on a breakpoint is the
// end of the earlier segment with c = 1. Neighbouring shapes must therefore meet at the same value
// or a piece would jump. With points 0, 0.25 and 1, t = 0.625 gives segment 1 and c = 0.5.
Timeline locate(const float* points, std::int32_t count, float t) {
    Timeline line;
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        if (points[i] <= t && t <= points[i + 1]) {
            line.segment = i;
            const float span = points[i + 1] - points[i];
            line.c = span > 0.0f ? (t - points[i]) / span : 0.0f;
            return line;
        }
    }
    return line;
}

class CardDrawer {
public:
    // Reads the texture's size at once, so the texture must not be null; render checks that first.
    CardDrawer(PTexture2D* texture, float x, float y) : m_texture(texture), m_x(x), m_y(y) {
        m_w = static_cast<float>(texture->m_width);
        m_h = static_cast<float>(texture->m_height);
    }
    // dx and dy move the piece from the card's position, l to b are its edges around that point,
    // and il to ib are the source edges in texture pixels, divided by the texture size for
    // drawTexture.
    void piece(float dx, float dy, float l, float t, float r, float b, float il, float it, float ir, float ib,
               float degrees, float opacity) const {
        const float colour[4] = {1.0f, 1.0f, 1.0f, opacity};
        (void)drawTexture(m_texture, m_x + dx, m_y + dy, l, t, r, b, il / m_w, it / m_h, ir / m_w, ib / m_h,
                          degrees * kDegreesToRadians, colour, nullptr, 0);
    }

private:
    PTexture2D* m_texture;
    float m_x, m_y, m_w, m_h;
};

}  // namespace

// Makes no loader call, so a request or group still held would be forgotten; finish is what gives
// them back.
void NameVisual::init() {
    row = nullptr;
    name[0] = '\0';
    loadRequest = nullptr;
    groupHash = 0;
    texture = nullptr;
    x = y = 0;
    state = kIdle;
    time = duration = endTime = 0.0f;
}

bool NameVisual::open(std::int32_t atX, std::int32_t atY, const char* cardName, float shownFor) {
    // A card in progress is left untouched, and the lookup below also fails before any member
    // changes.
    if (state != kIdle) {
        return false;
    }
    KX3App* app = getApp();
    const NameVisTable* table = app != nullptr ? app->getTables().nameVis : nullptr;
    const NameVisTable::Record* found = table != nullptr ? table->find(cardName) : nullptr;
    if (found == nullptr) {
        frameworkLog(1, "NameVisual::open( %s ): data not found in 't_namevis.tbl'.\n",
                     cardName != nullptr ? cardName : "");
        return false;
    }
    row = found;
    // The load starts in a later update, so the name is copied, cut to the buffer if too long. The
    // row stays a pointer into the table, which must outlive the card.
    std::snprintf(name, sizeof name, "%s", cardName);
    x = atX;
    y = atY;
    duration = shownFor;
    time = 0.0f;
    loadRequest = nullptr;
    groupHash = 0;
    texture = nullptr;
    // The tail extends the run past the shown time, because render places its closing breakpoints
    // after D.
    endTime = shownFor + kTail;
    state = kLoadRequested;
    return true;
}

// Works from every state: a pending request is cancelled and a loaded group unloaded. Both are
// cleared, so a second call has nothing left to give back. The texture came from the group and is
// only forgotten.
void NameVisual::finish() {
    FAssetLoader* loader = getAssetLoader();
    if (loader != nullptr && loadRequest != nullptr) {
        loader->cancelAsyncLoad(loadRequest, false);
    }
    loadRequest = nullptr;
    if (loader != nullptr && groupHash != 0) {
        (void)loader->unload(groupHash, 0);
    }
    texture = nullptr;
    groupHash = 0;
    state = kIdle;
}

void NameVisual::release() { finish(); }

void NameVisual::update(float dt) {
    FAssetLoader* loader = getAssetLoader();
    switch (state) {
        case kLoadRequested:
            loadRequest = loader != nullptr ? loader->loadAsync(name, nullptr, false) : nullptr;
            state = loadRequest != nullptr ? kLoading : kReleasing;
            break;
        case kLoading:
            if (loadRequest == nullptr || !loadRequest->m_done) {
                break;
            }
            if (loadRequest->m_result == 0) {
                // Kept even if no texture is found below, so that finish can still unload the
                // group.
                groupHash = loadRequest->m_groupHash;
                const FAsset* asset = loader->findAsset(name);
                texture = asset != nullptr ? findFirstObject<PTexture2D>(getFirstCluster(asset)) : nullptr;
            }
            // Runs for a finished request as well, after its result and hash have been read.
            // Clearing the pointer keeps finish from cancelling it again.
            loader->cancelAsyncLoad(loadRequest, false);
            loadRequest = nullptr;
            state = texture != nullptr ? kShowing : kReleasing;
            break;
        case kShowing:
            // The clock is clamped to endTime, so the difference ends at exactly 0 and the next
            // update releases the card. With endTime 5, time 4.99 and dt 0.016, this call sets 5
            // and the following one releases.
            if (std::fabs(time - endTime) >= 1.0f / 8388608.0f) {
                time = std::min(endTime, time + dt);
            } else {
                state = kReleasing;
            }
            break;
        case kReleasing: finish(); break;
        default: break;
    }
}

void NameVisual::render() {
    if (state != kShowing || texture == nullptr || row == nullptr) {
        return;
    }
    const CardDrawer draw(texture, static_cast<float>(x), static_cast<float>(y));
    const float t = std::min(time, endTime);
    const float W = static_cast<float>(width());
    const float h = static_cast<float>(width() / 2);
    const float D = duration;
    switch (layout()) {
        case 1: {
            const float points[] = {0.0f, 0.25f, 1.0f, 1.75f, D + 2.0f, D + 3.0f};
            const Timeline line = locate(points, 6, t);
            static constexpr Shape kShown[] = {Z, Z, In, O, Out};
            static constexpr Shape kWing[] = {C, O, O, O, Out};
            // The spread stays at 1 in the last segment, so the pieces fade out where they stand
            // instead of sliding back.
            static constexpr Shape kSpread[] = {Z, Ease, O, O, O};
            // Truncation keeps the travel in whole pixels. With h = 400, v runs from 0 to 323: the
            // first wing's offset goes from 323 to 0 and the turned one's from 77 to 400.
            const float v = std::trunc((h - 77.0f) * line.value(kSpread));
            const float band = line.value(kShown);
            const float wing = line.value(kWing);
            draw.piece(0, 0, -h, -90, h, 0, 0, 390, W, 480, 0, band);
            draw.piece(0, 0, -h, -90, h, 0, 0, 390, W, 480, 180, band);
            draw.piece(h - v - 77, 0, -h, -44, 0, 0, 0, 216, h, 260, 0, wing);
            draw.piece(v + 77, 0, 0, -44, h, 0, 0, 216, h, 260, 180, wing);
            // The source is v + 21 pixels wide, the same as the drawn piece, so the line grows
            // without stretching.
            draw.piece(0, 0, -v - 21, -2, 0, 2, 56, 288, v + 77, 292, 0, wing);
            draw.piece(0, 0, 0, -2, v + 21, 2, W - v - 77, 288, W - 56, 292, 0, wing);
            draw.piece(0, -65, -h, -68, h, 68, 0, 0, W, 136, 0, band);
            draw.piece(0, 30, -h, -24, h, 24, 0, 144, W, 192, 0, band);
            break;
        }
        case 2: {
            const float points[] = {0.0f, 0.8f, 1.35f, D + 2.0f, D + 3.0f};
            const Timeline line = locate(points, 5, t);
            static constexpr Shape kShown[] = {Z, In, O, Out};
            static constexpr Shape kSlide[] = {O, O, O, Out};
            static constexpr Shape kSpread[] = {Ease, O, O, O};
            // With W = 800, o runs from 0 to 646 and the bar's offset from 646 to 0. The thin line
            // keeps its right end at h - 56 and grows leftward from 42 to 688 pixels.
            const float o = std::trunc((W - 154.0f) * line.value(kSpread));
            const float shown = line.value(kShown);
            const float slide = line.value(kSlide);
            draw.piece(0, 0, -h, -90, h, 0, 0, 390, W, 480, 0, shown);
            draw.piece(W - o - 154, 0, -h, -44, h, 0, 0, 216, W, 260, 0, slide);
            draw.piece(0, 0, h - o - 98, -2, h - 56, 2, 56, 288, o + 98, 292, 0, slide);
            draw.piece(0, -65, -h, -68, h, 68, 0, 0, W, 136, 0, shown);
            break;
        }
        default: {
            const float points[] = {0.0f, 0.5f, 1.25f, 2.0f, D + 2.25f, D + 3.0f};
            const Timeline line = locate(points, 6, t);
            static constexpr Shape kShown[] = {Z, Z, In, O, Out};
            static constexpr Shape kRule[] = {O, O, O, O, Out};
            static constexpr Shape kHalf[] = {Ease, O, O, O, Out};
            static constexpr Shape kSpread[] = {Z, Ease, O, O, O};
            const float s = line.value(kSpread);
            // The three travels share one progress but leave different margins. With h = 400 and s
            // = 0.5 they are v = 120, u = 177 and k = 156.
            const float v = std::trunc((h - 160.0f) * s);
            const float u = std::trunc((h - 45.0f) * s);
            const float k = std::trunc((h - 88.0f) * s);
            const float shown = line.value(kShown);
            const float rule = line.value(kRule);
            const float half = line.value(kHalf);
            draw.piece(0, 0, -h, -87, h, 87, 0, 325, W, 499, 0, shown);
            // Each rule is two mirrored pieces growing from the centre; at v = 0 they have no
            // width.
            draw.piece(0, 85, -v, -5, 0, 5, 160, 297, v + 160, 307, 0, rule);
            draw.piece(0, 85, 0, -5, v, 5, W - v - 160, 297, W - 160, 307, 0, rule);
            draw.piece(0, 35, -u, -5, 0, 5, 45, 245, u + 45, 255, 0, rule);
            draw.piece(0, 35, 0, -5, u, 5, W - u - 45, 245, W - 45, 255, 0, rule);
            // The two halves start shifted 312 pixels across the centre when h = 400 and part
            // until both offsets are 0.
            draw.piece(h - k - 88, 0, -h, -22, 0, 22, 0, 194, h, 238, 0, half);
            draw.piece(-h + k + 88, 0, 0, -22, h, 22, h, 194, W, 238, 0, half);
            draw.piece(0, -10, -h, -35, h, 35, 0, 30, W, 100, 0, shown);
            if (extraLine()) {
                draw.piece(0, -80, -h, -35, h, 35, 0, 544, W, 614, 0, shown);
            }
            draw.piece(0, 60, -h, -25, h, 25, 0, 112, W, 162, 0, shown);
            break;
        }
    }
}
