/*
 * Runs the two timed inputs of the mini-game, a swinging needle on a dial and a ring of changing
 * size, and the prompt line that goes with them. For both inputs, build() makes the sprites and
 * copies the table's values, and the start method arms a state stack. From then on each update
 * runs one state: running until confirm is pressed, showing the judged result with an effect,
 * fading out, and done, which clears active. The position judged at the press comes from the same
 * clock and formula that place the sprite, so the two must be changed together. Update and draw
 * return at once while active is 0.
 */
#include "game/minigames/mg13/mg13_widgets.h"

#include <cmath>
#include <cstring>

#include "framework/core/lerped_value.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/minigames/mg13/mg13_data_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace Mg13 {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegrees = 0.017453292f;
constexpr std::int32_t kConfirm = 1000;
constexpr const char* kEffectFile = "minigame/mini13_02.eff";
// One step below 0.2 in single precision (0x3E4CCCCC).
constexpr float kRingFadeSpan = 0.19999999f;

const float kDialEffectAt[3] = {13.29f, -0.93f, 27.85f};
const float kRingEffectAt[3] = {14.58f, -1.33f, 27.86f};
const float kDialPlaneAt[3] = {13.36f, -1.73f, 27.89f};

// A point of the stage where the stage shift puts it.
struct ShiftedPoint {
    // Adds the shift to the point axis by axis; the result lives as long as this object.
    ShiftedPoint(const float (&at)[3], const float (&shift)[3]) {
        for (int n = 0; n < 3; ++n) {
            value[n] = at[n] + shift[n];
        }
    }
    float value[3];
};

// Without an app, this helper and the next ones do nothing and confirmPressed() reads false, so a
// running input simply keeps running.
void sound(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

void vibrate(float left, float right, float seconds) {
    if (KX3App* app = getApp(); app != nullptr) {
        app->vibrate(left, right, seconds);
    }
}

bool confirmPressed() {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(kConfirm, 1);
}

void loadEffect(KX3EffectData** slot) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->getEffectMgr().loadEffectFile(slot, kEffectFile, true);
    }
}

// Clears the caller's pointer even without an app, so releasing the same slot twice does no harm.
void releaseEffect(KX3EffectData*& file) {
    if (KX3App* app = getApp(); app != nullptr && file != nullptr) {
        app->getEffectMgr().releaseEffectFile(file, true);
    }
    file = nullptr;
}

// Null counts as finished. An effect that could not be started therefore does not hold up the show
// states.
bool effectPlaying(const EffectPlayWork* work) { return work != nullptr && work->isPlaying(false); }

// The stack indexes this table by state number, so the order must match the values used with go():
// off, running, show, fade out, done. The ring's table follows the same order.
const StateStack<Roulette>::StateFunction kDialStates[kInputStates] = {
    Roulette::stateOff, Roulette::stateSpin, Roulette::stateShow, Roulette::stateFadeOut, Roulette::stateDone};
const StateStack<PowerRing>::StateFunction kRingStates[kInputStates] = {
    PowerRing::stateOff, PowerRing::stateRun, PowerRing::stateShow, PowerRing::stateFadeOut, PowerRing::stateDone};

// A fan of 20 slices of a texture region around its centre (cx, 224),
// spanning angle about straight up, as a triangle list.
UIItem_Sprite* buildFan(Zizuz::PRendering::PTexture2D* texture, float cx, float angle) {
    // A missing texture or a zero size divides by 1 instead of 0.
    const float w = texture != nullptr && texture->m_width != 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float h = texture != nullptr && texture->m_height != 0 ? static_cast<float>(texture->m_height) : 1.0f;
    // Twenty slices need 21 rim points, because neighbouring slices share one.
    float rim[Roulette::kFanSteps + 1][2];
    for (std::uint32_t j = 0; j <= Roulette::kFanSteps; ++j) {
        // The start point is straight up, as y runs down here. A fan of 90 degrees goes from -45
        // to 45 in steps of 4.5, with step 10 upright.
        Vector2 p(0.0f, -Roulette::kRadius);
        (void)rotate2D(p, static_cast<float>(j) * angle / static_cast<float>(Roulette::kFanSteps) - angle / 2.0f);
        rim[j][0] = p.getX();
        rim[j][1] = p.getY();
    }
    float vertices[Roulette::kFanSteps * 3 * 9];
    std::uint32_t n = 0;
    const auto put = [&](float x, float y) {
        // Nine floats a vertex: position, texture coordinates, then four ones. Offsets from the
        // hub serve for both position and texture, so the region is mapped one texel to one unit,
        // unscaled.
        const float v[9] = {x, y, 0.0f, (cx + x) / w, (224.0f + y) / h, 1.0f, 1.0f, 1.0f, 1.0f};
        for (float value : v) {
            vertices[n++] = value;
        }
    };
    for (std::uint32_t k = 1; k <= Roulette::kFanSteps; ++k) {
        put(0.0f, 0.0f);
        put(rim[k][0], rim[k][1]);
        // Taking point k before k - 1 gives all slices the same winding.
        put(rim[k - 1][0], rim[k - 1][1]);
    }
    return UIItem_Sprite::createMesh(nullptr, vertices, Roulette::kFanSteps * 3, texture);
}

}  // namespace

// Starts the effect for a result kind from 0 to 4, shared by both inputs: the dial uses 0 to 2,
// the ring 0, 2, 3 and 4. Gives null when the file, the app or the node is missing or the kind is
// out of range, which callers treat as an effect already over.
EffectPlayWork* playResultEffect(KX3EffectData* file, const float position[3], std::int32_t kind) {
    static const std::uint32_t kNodes[5] = {10, 30, 20, 40, 50};
    KX3App* app = getApp();
    if (file == nullptr || app == nullptr || kind < 0 || kind > 4) {
        return nullptr;
    }
    // The table holds node ids, but playEffect is given an index, so the id is looked up in the
    // file first.
    const std::int32_t node = file->findNodeIndexById(kNodes[kind]);
    if (node < 0) {
        return nullptr;
    }
    const Vector3 at(position[0], position[1], position[2]);
    const Vector3 scale(0.3f, 0.3f, 0.3f);
    return app->getEffectMgr().playEffect(nullptr, nullptr, &at, nullptr, &scale, file, node, nullptr, nullptr,
                                          nullptr, 0, 0, 0.0f);
}

// ---- Dial ----

Roulette::Roulette() : stack(this, kDialStates, kInputStates) {}

Roulette::~Roulette() { release(); }

// Maps the cosine from -1..1 to 0..1 and then to a quarter turn either side of upright. The needle
// stands at +90 degrees when speed * clock is 0, upright at pi / 2 and at -90 degrees at pi; it
// slows at both ends and is fastest in the middle.
float Roulette::needleAngle(float speed, float clock) {
    return FMath::lerp((std::cos(speed * clock) + 1.0f) / 2.0f, -kPi / 2.0f, kPi / 2.0f);
}

// Judges an angle in radians by its distance from upright. centre and side are full widths, hence
// the halves: with 20 and 60 degrees, a needle 5 degrees off is a centre hit, 25 off is left or
// right, and 40 off is a miss. An angle exactly on an edge falls into the outer zone.
std::uint32_t Roulette::classify(float theta, float centre, float side) {
    Vector2 v(0.0f, 1.0f);
    (void)rotate2D(v, theta);
    // Rounding can push y just past 1, where acos gives NaN and both comparisons below would fail;
    // the clamp prevents that.
    const float y = v.getY() > 1.0f ? 1.0f : v.getY() < -1.0f ? -1.0f : v.getY();
    const float deviation = std::acos(y);
    if (deviation < centre / 2.0f) {
        return kResultCenter;
    }
    const bool left = v.getX() < 0.0f;
    if (deviation < side / 2.0f) {
        return left ? kResultLeft : kResultRight;
    }
    // A miss keeps its side bit, so test the miss bit rather than comparing with kResultMiss.
    return kResultMiss | (left ? kResultLeft : kResultRight);
}

void Roulette::build(Zizuz::PRendering::PTexture2D* texture, const DataTable& table) {
    // The faces' layout stands at (-224, 224) with y up; the pixel plane's y
    // runs down, so their quads hang from (-224, -224), centred on the hub.
    faceA = UIItem_Sprite::create(nullptr, 0, 0, 448, 448, 0, 448, 448, 896, -224, -224, texture, 1.0f);
    faceB = UIItem_Sprite::create(nullptr, 0, 0, 448, 448, 448, 448, 896, 896, -224, -224, texture, 1.0f);
    needle = UIItem_Sprite::create(nullptr, -24, -167, 24, 73, 896, 448, 944, 688, 0, 0, texture, 1.0f);
    needleOverlay = UIItem_Sprite::create(nullptr, -24, -167, 24, 73, 944, 448, 992, 688, 0, 0, texture, 1.0f);
    // The table has degrees, while classify() and buildFan() work in radians. Both use these
    // members, so the drawn zones are the judged ones.
    sideAngle = table.game.sideAngle * kDegrees;
    centerAngle = table.game.centerAngle * kDegrees;
    needleSpeed = table.game.needleSpeed;
    // drawDial() renders the fans in index order, so the centre zone must come last to lie over
    // the side zone, and that over the whole fan.
    fans[0] = buildFan(texture, 1120.0f, wholeAngle);
    fans[1] = buildFan(texture, 672.0f, sideAngle);
    fans[2] = buildFan(texture, 224.0f, centerAngle);
    loadEffect(&effect);
}

void Roulette::release() {
    for (UIItem_Sprite*& fan : fans) {
        deleteItem(fan);
    }
    deleteItem(faceA);
    deleteItem(faceB);
    deleteItem(needle);
    deleteItem(needleOverlay);
    releaseEffect(effect);
    // The running effect is only forgotten here, not stopped.
    effectPlay = nullptr;
    active = 0;
}

// Starts a new round on sprites that build() has made; it can be called again after each round.
void Roulette::startDial(bool partner) {
    active = 1;
    partnerSide = partner ? 1 : 0;
    // A random clock start puts the needle at a different point of its swing each round.
    time = randomFloatRange(0.0f, 5.0f);
    stack.top = stack.current = 0;
    // With previous at kNone, the next run() sees a change of state and resets the frame count, so
    // stateSpin gets its first frame even if the last round stopped in the same state.
    stack.levels[0].previous = StateStack<Roulette>::kNone;
    stack.levels[0].state = kRunning;
}

void Roulette::stateOff(Roulette& dial, StateStack<Roulette>&, float) { dial.active = 0; }

void Roulette::stateSpin(Roulette& dial, StateStack<Roulette>& stack, float dt) {
    UIItem_Sprite* sprites[4] = {dial.faceA, dial.faceB, dial.needle, dial.needleOverlay};
    if (stack.firstFrame()) {
        for (UIItem_Sprite* s : sprites) {
            if (s != nullptr) {
                // The instant fade to 0 gives the 0.2 second fade-in a fixed starting point,
                // whatever alpha the last round left.
                s->fadeTo(0.0f, 0.0f, 0);
                s->fadeTo(1.0f, 0.2f, 3);
            }
        }
    }
    // The clock moves before the press is tested, so the angle judged is the one placed later in
    // this same update. No other state advances it, which is what freezes the needle after the
    // press.
    dial.time += dt;
    if (!confirmPressed()) {
        return;
    }
    const float theta = needleAngle(dial.needleSpeed, dial.time);
    dial.result = classify(theta, dial.centerAngle, dial.sideAngle);
    if (dial.result == kResultCenter) {
        frameworkLog(2, "MG13: Roulette Result = MG13_RESULT_CENTER\n");
    } else if ((dial.result & kResultMiss) == 0) {
        frameworkLog(2, "MG13: Roulette Result = %s\n",
                     dial.result == kResultLeft ? "MG13_RESULT_LEFT" : "MG13_RESULT_RIGHT");
    } else {
        frameworkLog(2, "MG13: Roulette Result = MG13_RESULT_MISS\n");
    }
    // A press during the fade-in would leave the sprites half visible, so they go to full alpha at
    // once.
    for (UIItem_Sprite* s : sprites) {
        if (s != nullptr) {
            s->fadeTo(1.0f, 0.0f, 0);
        }
    }
    sound(dial.result == kResultCenter ? 35827 : 35002);
    if (dial.result == kResultCenter) {
        vibrate(0.8f, 0.8f, 0.2f);
    } else if ((dial.result & kResultMiss) == 0) {
        vibrate(0.3f, 0.3f, 0.2f);
    } else {
        vibrate(0.1f, 0.1f, 0.2f);
    }
    // Only the request is written; stateShow first runs at the next update.
    stack.go(kShow);
}

void Roulette::stateShow(Roulette& dial, StateStack<Roulette>& stack, float) {
    if (stack.firstFrame()) {
        if (dial.needle != nullptr) {
            // Adds full white at once, then takes it back over half a second: a flash on the
            // needle.
            dial.needle->addColorTo4(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
            dial.needle->addColorTo4(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.5f, 3);
        }
        // A miss carries a side bit too, so it has to be told apart by its bit before the rest
        // counts as a side hit.
        const std::int32_t kind = dial.result == kResultCenter ? 0 : (dial.result & kResultMiss) != 0 ? 1 : 2;
        // The temporary point lasts until the call returns, which is enough because
        // playResultEffect copies its three numbers.
        dial.effectPlay = playResultEffect(dial.effect, ShiftedPoint(kDialEffectAt, dial.stageShift).value, kind);
        return;
    }
    // The state ends when both the flash and the effect are over; a missing needle counts as
    // still.
    const bool moving = dial.needle != nullptr && UIItem::isAnimating(dial.needle);
    if (!moving && !effectPlaying(dial.effectPlay)) {
        dial.effectPlay = nullptr;
        stack.go(kFadeOut);
    }
}

// Fades the four sprites alike, so the needle alone can tell when all are done. The fans get no
// fade here, since placeSprites() copies the needle's alpha to them.
void Roulette::stateFadeOut(Roulette& dial, StateStack<Roulette>& stack, float) {
    if (stack.firstFrame()) {
        UIItem_Sprite* sprites[4] = {dial.needle, dial.needleOverlay, dial.faceA, dial.faceB};
        for (UIItem_Sprite* s : sprites) {
            if (s != nullptr) {
                s->fadeTo(0.0f, 0.5f, 3);
            }
        }
        return;
    }
    if (dial.needle == nullptr || !UIItem::isAnimating(dial.needle)) {
        stack.go(kDone);
    }
}

void Roulette::stateDone(Roulette& dial, StateStack<Roulette>&, float) { dial.active = 0; }

// Runs the state first, then updates the sprites, then places them. placeSprites() reads the clock
// and the needle's alpha, so it has to come after both have moved for this frame.
void Roulette::updateDial(float dt) {
    if (active == 0) {
        return;
    }
    stack.run(dt);
    // rotateTo is given degrees, so the radians are multiplied by 180 / pi.
    const float degrees = needleAngle(needleSpeed, time) * 57.295776f;
    UIItem_Sprite* sprites[4] = {faceA, faceB, needle, needleOverlay};
    for (UIItem_Sprite* s : sprites) {
        if (s == nullptr) {
            continue;
        }
        if (s == needle || s == needleOverlay) {
            s->rotateTo(degrees, 0.0f, 0);
        }
        (void)s->update(dt);
    }
    placeSprites();
    for (UIItem_Sprite* fan : fans) {
        if (fan != nullptr) {
            (void)fan->update(dt);
        }
    }
}

// Uses the matrix given to standAt() if there is one, otherwise a plane worked out from the stage
// shift and the side whose turn it is.
void Roulette::placeSprites() {
    // The dial's pixel plane stands in the scene beside the target, turned
    // towards the side whose turn it is.
    Matrix4 base;
    if (planeGiven) {
        for (int column = 0; column < 4; ++column) {
            // plane is stored column by column, the same layout that store() writes below: floats
            // 4 to 7 are the second column.
            base.setCol(column, Vector4(plane[column * 4], plane[column * 4 + 1], plane[column * 4 + 2],
                                        plane[column * 4 + 3]));
        }
    } else {
        Vector3 angles;
        (void)degreesToRadians(angles, Vector3(-70.0f, -90.0f + (partnerSide != 0 ? 20.0f : -20.0f), 0.0f));
        // The layout's y is up where the pixel plane's runs down: the scale
        // turns it over, so the half disc stands above its hub.
        const ShiftedPoint at(kDialPlaneAt, stageShift);
        (void)composeTransform(base, Vector3(at.value[0], at.value[1], at.value[2]), angles,
                               Vector3(0.003f, -0.003f, 0.003f));
    }
    const auto store = [](const Matrix4& m, float* out) {
        for (int column = 0; column < 4; ++column) {
            const Vector4 c = m.getCol(column);
            for (int n = 0; n < 4; ++n) {
                out[column * 4 + n] = c[n];
            }
        }
    };
    float matrix[16];
    store(base, matrix);
    // A sprite placed by a matrix is drawn without its own angle: the
    // needle's swing is turned into its matrix about the hub (a positive
    // angle swings the tip to the left, as the classifier reads it).
    float swung[16];
    // The rotation stands on the right of the product, so it turns the needle within the dial's
    // own plane before the plane is put into the scene.
    store(base * Matrix4::rotationZ(-needleAngle(needleSpeed, time)), swung);
    // Without a needle the fans are drawn opaque.
    const float alpha = needle != nullptr ? needle->getWorldAlpha(true) : 1.0f;
    for (UIItem_Sprite* s : {faceB, faceA}) {
        if (s != nullptr) {
            s->setWorldMatrix(matrix);
        }
    }
    for (UIItem_Sprite* s : {needleOverlay, needle}) {
        if (s != nullptr) {
            s->setWorldMatrix(swung);
        }
    }
    for (UIItem_Sprite* fan : fans) {
        if (fan != nullptr) {
            fan->setWorldMatrix(matrix);
            fan->colorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
        }
    }
}

// Copies the matrix, so the caller may drop its own; it must hold as many floats as plane. Null
// returns to the computed place. The sprites are moved at once, so a draw before the next update
// already shows the new position.
void Roulette::standAt(const float* matrix) {
    planeGiven = matrix != nullptr;
    if (matrix != nullptr) {
        std::memcpy(plane, matrix, sizeof plane);
    }
    placeSprites();
}

void Roulette::drawDial() {
    if (active == 0) {
        return;
    }
    // Nothing here tests depth: the zones lie on the back face, under the
    // needle's shadow, the front face and the needle.
    const auto draw = [](UIItem_Sprite* s) {
        if (s != nullptr) {
            s->render();
        }
    };
    draw(faceB);
    for (UIItem_Sprite* fan : fans) {
        draw(fan);
    }
    for (UIItem_Sprite* s : {needleOverlay, faceA, needle}) {
        draw(s);
    }
}

// ---- Ring ----

PowerRing::PowerRing() : stack(this, kRingStates, kInputStates) {}

PowerRing::~PowerRing() { release(); }

// Bends the progress by the power, then goes from scaleStart to scaleEnd. With power 2, start 2
// and end 0.5, progress 0.5 becomes 0.25 and gives 1.625. Progress must stay within 0 to 1 to
// remain between the two scales.
float PowerRing::scaleAt(float at) const { return FMath::lerp(std::pow(at, power), scaleStart, scaleEnd); }

// The limits must descend from A to D, or some bands cannot be reached. With 1.5, 1.2, 1.0 and
// 0.8, a scale of 1.1 is best, 1.3 and 0.9 are both near, and 0.8 is low, since a value equal to a
// limit belongs to the band below.
std::uint32_t PowerRing::classify(float s) const {
    if (s > limitA) {
        return kRingTop;
    }
    if (s > limitB) {
        return kRingNear;
    }
    if (s > limitC) {
        return kRingBest;
    }
    if (s > limitD) {
        return kRingNear;
    }
    return kRingLow;
}

// Rises over the first 60 percent of a pass, holds until 80 percent and falls to about 0 at the
// end: 0.3 and 0.9 both give about one half. This hides the jump in size when a pass starts over.
float PowerRing::runAlpha(float at) {
    if (at < 0.6f) {
        return at / 0.6f;
    }
    if (at > 0.8f) {
        return 1.0f - (at - 0.8f) / kRingFadeSpan;
    }
    return 1.0f;
}

void PowerRing::build(Zizuz::PRendering::PTexture2D* texture, const DataTable& table) {
    container = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    targetRing = UIItem_Sprite::create(container, -169, -169, 169, 169, 1344, 0, 1682, 338, 1050, 860, texture, 1.0f);
    movingRing = UIItem_Sprite::create(container, -169, -169, 169, 169, 1344, 338, 1682, 676, 1050, 860, texture, 1.0f);
    flash = UIItem_Sprite::create(container, -169, -169, 169, 169, 1682, 0, 2020, 338, 1050, 860, texture, 0.0f);
    if (flash != nullptr) {
        flash->fadeTo(0.0f, 0.0f, 0);
    }
    loadEffect(&effect);
    limitA = table.game.ringLimitA;
    limitB = table.game.ringLimitB;
    limitC = table.game.ringLimitC;
    limitD = table.game.ringLimitD;
    // Progress grows by this much a second, so a speed of 0.5 makes a pass of two seconds.
    speed = table.game.ringSpeed;
    power = table.game.ringPower;
    scaleEnd = table.game.ringScaleEnd;
    scaleStart = table.game.ringScaleStart;
}

void PowerRing::release() {
    delete container;
    container = nullptr;
    deleteItem(movingRing);
    deleteItem(targetRing);
    deleteItem(flash);
    releaseEffect(effect);
    effectPlay = nullptr;
    active = 0;
}

// Starts a new round and undoes what the last one left behind: the faded container and, after a
// best hit, the visible flash.
void PowerRing::startRing() {
    active = 1;
    progress = randomFloatRange(0.0f, 1.0f);
    if (container != nullptr) {
        container->fadeTo(1.0f, 0.0f, 0);
    }
    if (flash != nullptr) {
        flash->fadeTo(0.0f, 0.0f, 0);
    }
    stack.top = stack.current = 0;
    stack.levels[0].previous = StateStack<PowerRing>::kNone;
    stack.levels[0].state = kRunning;
}

void PowerRing::stateOff(PowerRing& ring, StateStack<PowerRing>&, float) { ring.active = 0; }

void PowerRing::stateRun(PowerRing& ring, StateStack<PowerRing>& stack, float dt) {
    ring.progress += dt * ring.speed;
    // The overshoot is dropped, not carried over: 0.98 plus 0.05 starts the next pass at 0, so
    // progress does not pass 1.
    if (ring.progress > 1.0f) {
        ring.progress = 0.0f;
    }
    if (!confirmPressed()) {
        return;
    }
    // Judged from the progress just advanced, which updateRing() also uses for the scale it sets
    // after this state returns.
    ring.result = ring.classify(ring.scaleAt(ring.progress));
    sound(ring.result == kRingBest ? 35827 : 35002);
    switch (ring.result) {
        case kRingTop:
            vibrate(0.0f, 0.2f, 0.05f);
            break;
        case kRingNear:
            vibrate(0.5f, 0.5f, 0.1f);
            break;
        case kRingBest:
            vibrate(0.5f, 0.9f, 0.15f);
            if (ring.flash != nullptr) {
                // Only a best hit lights the flash, and it stays lit until the container fades;
                // startRing() hides it again.
                ring.flash->fadeTo(1.0f, 0.1f, 0);
            }
            break;
        default:
            vibrate(0.9f, 0.9f, 0.3f);
            break;
    }
    if (ring.movingRing != nullptr) {
        // Pins the ring at the scale and colour it has now, with changes of zero length.
        const Vector2 s = ring.movingRing->getWorldScale();
        ring.movingRing->scaleTo3D(Vector3(s.getX(), s.getY(), 1.0f), 0.0f, 0);
        ring.movingRing->colorTo4(ring.movingRing->getWorldColor(false), 0.0f, 0);
    }
    stack.go(kShow);
}

void PowerRing::stateShow(PowerRing& ring, StateStack<PowerRing>& stack, float) {
    if (stack.firstFrame()) {
        if (ring.movingRing != nullptr) {
            ring.movingRing->addColorTo4(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
            ring.movingRing->addColorTo4(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.5f, 3);
        }
        // Best shares its effect with the dial's centre hit and near with a side hit; low is the
        // last case.
        const std::int32_t kind = ring.result == kRingTop    ? 3
                                  : ring.result == kRingNear ? 2
                                  : ring.result == kRingBest ? 0
                                                             : 4;
        ring.effectPlay = playResultEffect(ring.effect, ShiftedPoint(kRingEffectAt, ring.stageShift).value, kind);
        return;
    }
    const bool moving = ring.movingRing != nullptr && UIItem::isAnimating(ring.movingRing);
    if (!moving && !effectPlaying(ring.effectPlay)) {
        ring.effectPlay = nullptr;
        stack.go(kFadeOut);
    }
}

void PowerRing::stateFadeOut(PowerRing& ring, StateStack<PowerRing>& stack, float) {
    if (stack.firstFrame()) {
        // The three sprites were created under the container, so one fade serves them all and one
        // animation test ends the state.
        if (ring.container != nullptr) {
            ring.container->fadeTo(0.0f, 0.5f, 3);
        }
        return;
    }
    if (ring.container == nullptr || !UIItem::isAnimating(ring.container)) {
        stack.go(kDone);
    }
}

void PowerRing::stateDone(PowerRing& ring, StateStack<PowerRing>&, float) { ring.active = 0; }

void PowerRing::updateRing(float dt) {
    if (active == 0) {
        return;
    }
    stack.run(dt);
    if (container != nullptr) {
        (void)container->update(dt);
    }
    if (movingRing != nullptr) {
        const float s = scaleAt(progress);
        // ran() gives the state that ran this frame, not the one requested. On the frame of the
        // press it is still kRunning, so the ring takes the judged scale once more and then holds
        // it.
        if (stack.ran() == kRunning) {
            movingRing->scaleTo3D(Vector3(s, s, s), 0.0f, 0);
            movingRing->fadeTo(runAlpha(progress), 0.0f, 0);
        } else if (stack.ran() != kShow) {
            movingRing->fadeTo(1.0f, 0.0f, 0);
        }
        (void)movingRing->update(dt);
    }
    if (targetRing != nullptr) {
        (void)targetRing->update(dt);
    }
    if (flash != nullptr) {
        (void)flash->update(dt);
    }
}

void PowerRing::draw() {
    if (active == 0) {
        return;
    }
    // The moving ring is rendered last, after the target ring and the flash.
    UIItem_Sprite* sprites[3] = {targetRing, flash, movingRing};
    for (UIItem_Sprite* s : sprites) {
        if (s != nullptr) {
            s->render();
        }
    }
}

// ---- Key help ----

KeyHelp::~KeyHelp() { release(); }

void KeyHelp::build() {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    for (std::uint32_t i = 0; i < 2; ++i) {
        // The two prompts are the consecutive texts 1431 and 1432. A missing text gives an empty
        // label, so its plate is still made.
        const char* text = texts != nullptr ? texts->find(static_cast<std::int32_t>(1431 + i)) : nullptr;
        labels[i] = UIItem_Text::create(this, text != nullptr ? text : "", 32.0f, false, true, 0.0f, 0.0f, 1.0f);
        const float width = labels[i] != nullptr ? labels[i]->getTextSize().getX() : 0.0f;
        // The plate is made after the label because it needs the measured width. It is 32 wider
        // and moved 16 to the left, leaving 16 on each side: a text of 200 gets a plate from -16
        // to 216.
        plates[i] = UIItem_Line::create(this, width + 32.0f, 28.0f, 802.0f, 482.0f, 32, 4, 32,
                                        UIServices::systemTexture(UIServices::kImageWindow1));
        if (plates[i] != nullptr) {
            plates[i]->moveTo(-16.0f, 0.0f, 0.0f, 0);
        }
    }
    moveTo(100.0f, 950.0f, 0.0f, 0);
}

void KeyHelp::release() {
    for (std::uint32_t i = 0; i < 2; ++i) {
        delete labels[i];
        // Cleared so that the destructor can run after an explicit release() without deleting
        // twice.
        labels[i] = nullptr;
        delete plates[i];
        plates[i] = nullptr;
    }
}

void KeyHelp::showPrompt(std::uint32_t prompt) {
    // A prompt out of range shows the first one, which keeps index valid for the arrays in
    // update() and renderHelp().
    index = prompt < 2 ? prompt : 0;
    visible = 1;
}

bool KeyHelp::update(float dt) {
    // Only the chosen label and plate are stepped, and only when the base update returns true; the
    // result passed on is false either way.
    if (UIItem::update(dt)) {
        if (labels[index] != nullptr) {
            (void)labels[index]->update(dt);
        }
        if (plates[index] != nullptr) {
            (void)plates[index]->update(dt);
        }
    }
    return false;
}

void KeyHelp::renderHelp() {
    if (visible == 0) {
        return;
    }
    // The plate goes first so that the text lies on top of it.
    if (plates[index] != nullptr) {
        plates[index]->render();
    }
    if (labels[index] != nullptr) {
        labels[index]->render();
    }
}

}  // namespace Mg13
