// The widget base: construction and texts, the easing setters, the world
// state composed up the parent chain, and the per-frame update.
#include "game/ui/ui_item.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/draw_math.h"
#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;

namespace {

// Holds the id the next widget will get, since the constructor takes the value and then adds one.
std::int32_t s_serialCounter = 0;
// Stamps of composed world states, unique for the program's life (UI runs on
// the main thread): an item made where a deleted one stood never inherits
// its stamp.
std::uint64_t s_worldStamp = 0;

// Texts follow the owned-string rule: bit 0 of the pointer marks a text the
// widget does not own.
bool isBorrowed(const char* text) { return (reinterpret_cast<std::uintptr_t>(text) & 1u) != 0; }

// The holder's turn (degrees) whose matrix, rotation y then x then z (the
// 3D holder's order), has these columns: right, up and back.
Vector3 holderTurnOf(const float* right, const float* up, const float* back) {
    // Dividing by the length removes any scale from the axes. A zero vector stays zero instead of
    // producing NaN.
    const auto unit = [](float* out, const float* v) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int n = 0; n < 3; ++n) {
            out[n] = length > 0.0f ? v[n] / length : 0.0f;
        }
    };
    float r[3];
    float u[3];
    float b[3];
    unit(r, right);
    unit(u, up);
    unit(b, back);
    // In this rotation order the back axis has -sin(x) as its y component. Rounding can push it
    // slightly past 1, where asin would return NaN, hence the clamp.
    const float s = std::fmax(-1.0f, std::fmin(1.0f, -b[1]));
    const float x = std::asin(s);
    float y;
    float z;
    if (std::fabs(s) > 0.999999f) {
        // Straight up or down: the turn about z folds into the one about y.
        y = std::atan2(-r[2], r[0]);
        z = 0.0f;
    } else {
        // For example, a back axis of (1, 0, 0) gives a y turn of 90 degrees and an x turn of 0.
        // Both atan2 calls share a factor of cos(x), which vanishes when looking straight up or
        // down, so that case is handled apart.
        y = std::atan2(b[0], b[2]);
        z = std::atan2(r[1], u[1]);
    }
    return Vector3(x / kDegreesToRadians, y / kDegreesToRadians, z / kDegreesToRadians);
}

const char* clearBorrowBit(const char* text) {
    // A borrowed text's pointer is off by its mark, so the bit must be cleared before the
    // characters are read.
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(text) & ~std::uintptr_t{1});
}

void freeText(char*& text) {
    // A borrowed text is only forgotten, since its memory belongs to someone else.
    if (text != nullptr && !isBorrowed(text)) {
        std::free(text);
    }
    text = nullptr;
}

// 0, or 13 with the old text kept when the copy cannot be made.
int assignText(char*& member, const char* text) {
    if (text == nullptr) {
        freeText(member);
        return 0;
    }
    const std::size_t length = std::strlen(text);
    // The copy is made before the old text is freed, so passing in the widget's own current name
    // or tag works. malloc's alignment leaves bit 0 clear, which marks the copy as owned, and
    // freeText() releases it with the matching free.
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) {
        return UIItem::kOutOfMemory;
    }
    std::memcpy(copy, text, length + 1);
    freeText(member);
    member = copy;
    return 0;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Differs from stepsAgain() for a value whose elapsed time exceeds its duration: it still counts
// as running here, though the step would not move it.
template <typename T>
bool isEaseRunning(const LerpedValue<T>& value) {
    return value.elapsed != value.duration;
}

// The step's own test: a value it would leave untouched is settled for it.
template <typename T>
bool stepsAgain(const LerpedValue<T>& value) {
    return value.duration > value.elapsed;
}

}  // namespace

UIItem3Info::UIItem3Info() {
    std::memcpy(worldMatrix, kIdentity, sizeof(worldMatrix));
    std::memcpy(rotation, kIdentity, sizeof(rotation));
    std::memcpy(localMatrix, kIdentity, sizeof(localMatrix));
}

UIItem3Info::UIItem3Info(UIItem* owner) : UIItem3Info() { this->owner = owner; }

// The matrix is copied, so the caller's array need not outlive the call.
void UIItem3Info::setWorldMatrix(const float* matrix) { std::memcpy(worldMatrix, matrix, sizeof(worldMatrix)); }

UIItem::UIItem() : serialId(s_serialCounter++) {
    // A widget made where a deleted one stood is new to every kept answer
    // that named the old one.
    ++worldEpoch;
    ++hiddenEpoch;
    ++easeStartEpoch;
    (void)assignText(name, "");
    (void)assignText(tag, "");
    // Scale and colour are multiplied down the parent chain, so they have to start at one; a zero
    // here would wipe out every descendant that inherits them.
    scale.set(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    color.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
}

UIItem::~UIItem() {
    // The holder is owned by the item. worldMatrix itself is not freed because it only points at
    // the holder's matrix or the item's own storage. Children are not told, so they must be given
    // another parent or destroyed before their parent goes.
    delete holder3D;
    holder3D = nullptr;
    std::free(worldMatrixStorage);
    worldMatrixStorage = nullptr;
    freeText(tag);
    freeText(name);
}

std::int32_t UIItem::getSerialCounter() { return s_serialCounter; }

UIItem* UIItem::createNode(UIItem* parent, float x, float y, float alpha) {
    UIItem* item = new UIItem;
    if (item == nullptr) {
        return nullptr;
    }
    // The parent only gets pointed at and takes no ownership, so whoever called createNode() has
    // to delete the item.
    item->setParent(parent);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    return item;
}

// Can be null after setName(nullptr), so callers that print it need a fallback.
const char* UIItem::getName() const { return name != nullptr ? clearBorrowBit(name) : nullptr; }
const char* UIItem::getTag() const { return tag != nullptr ? clearBorrowBit(tag) : nullptr; }
int UIItem::setName(const char* text) { return assignText(name, text); }
int UIItem::setTag(const char* text) { return assignText(tag, text); }

// The setters of the six inputs that feed the world state go through here, so that kept states are
// dropped whenever one really changes. Writing such a value directly would leave the item and its
// children showing old results.
template <typename T>
void UIItem::setWorldInput(LerpedValue<T>& value, const T& to, float duration, std::int32_t curve) {
    // Bit for bit: an instant set of the value an input already rests at
    // changes nothing, so the kept world states stay as they are (menus set
    // their settled colours every frame).
    if (duration == 0.0f && value.duration == 0.0f && value.elapsed == 0.0f &&
        std::memcmp(&value.current, &to, sizeof to) == 0 && std::memcmp(&value.start, &to, sizeof to) == 0 &&
        std::memcmp(&value.target, &to, sizeof to) == 0) {
        return;
    }
    // The set has to be marked as well as stored, because isAnimating() examines the six eases
    // only while worldInputsEasing is on.
    value.set(to, duration, curve);
    markWorldInputSet();
    // An instant set starts no ease, so answers that depend on eases starting stay valid.
    if (duration != 0.0f) {
        ++easeStartEpoch;
    }
}

void UIItem::moveTo(float x, float y, float duration, std::int32_t curve) {
    // The depth is reset to 0; use moveTo3D() for an item that must keep its z.
    setWorldInput(position, Vector3(x, y, 0.0f), duration, curve);
}
void UIItem::moveTo3D(const Vector3& value, float duration, std::int32_t curve) {
    setWorldInput(position, value, duration, curve);
}
void UIItem::rotateTo3D(const Vector3& value, float duration, std::int32_t curve) {
    setWorldInput(rotation, value, duration, curve);
}
void UIItem::rotateTo(float degrees, float duration, std::int32_t curve) {
    // The turns about x and y are cleared along with setting z.
    setWorldInput(rotation, Vector3(0.0f, 0.0f, degrees), duration, curve);
}
void UIItem::scaleTo(float sx, float sy, float duration, std::int32_t curve) {
    setWorldInput(scale, Vector3(sx, sy, 0.0f), duration, curve);
}
void UIItem::scaleTo3D(const Vector3& value, float duration, std::int32_t curve) {
    setWorldInput(scale, value, duration, curve);
}
// This value is not part of the composed world state, so nothing has to be marked stale.
void UIItem::setVector2(const Vector3& value, float duration, std::int32_t curve) { extra.set(value, duration, curve); }
void UIItem::colorTo4(const Vector4& value, float duration, std::int32_t curve) {
    setWorldInput(color, value, duration, curve);
}
void UIItem::colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) {
    setWorldInput(color, Vector4(r, g, b, a), duration, curve);
}
void UIItem::addColorTo4(const Vector4& value, float duration, std::int32_t curve) {
    setWorldInput(addColor, value, duration, curve);
}
void UIItem::addColorTo(float r, float g, float b, float a, float duration, std::int32_t curve) {
    setWorldInput(addColor, Vector4(r, g, b, a), duration, curve);
}
void UIItem::fadeTo(float alpha, float duration, std::int32_t curve) {
    // The target takes the red, green and blue showing right now. A colour ease still under way is
    // therefore stopped where it is: halfway from white to red, the item keeps (1, 0.5, 0.5) while
    // its alpha fades. Use colorTo() to change both together.
    const Vector4& c = color.current;
    setWorldInput(color, Vector4(c.getX(), c.getY(), c.getZ(), alpha), duration, curve);
}
void UIItem::sizeTo(float width, float height, float duration, std::int32_t curve) {
    // Size is not inherited and leaves the world state alone, but isAnimating() counts its ease,
    // so a timed change still has to be announced.
    size.set(Vector2(width, height), duration, curve);
    if (duration != 0.0f) {
        ++easeStartEpoch;
    }
}
void UIItem::offsetTo3D(const Vector3& value, float duration, std::int32_t curve) {
    setWorldInput(offset, value, duration, curve);
}
void UIItem::offsetTo(float x, float y, float duration, std::int32_t curve) {
    offsetTo3D(Vector3(x, y, 0.0f), duration, curve);
}

void UIItem::setParent(UIItem* item) {
    // The pointer decides what is inherited, whether an ancestor hides the item, and which eases
    // matter above it, so all three kinds of kept answer are dropped. Setting the same parent
    // again costs nothing.
    if (item != parent) {
        parent = item;
        markWorldStale();
        ++hiddenEpoch;
        ++easeStartEpoch;
    }
}

void UIItem::writeFlags(std::uint32_t value) {
    if (value == flags) {
        return;
    }
    // The hidden answers are dropped only when the hidden bit itself flips. Any other change still
    // makes the world state stale, because the inheritance flags steer how it is composed.
    if (((value ^ flags) & kHidden) != 0) {
        ++hiddenEpoch;
    }
    flags = value;
    markWorldStale();
    ++easeStartEpoch;
}

// An item with a track point has this pair overwritten by each successful projection.
void UIItem::setScreenOffset(float x, float y) { writeWorldPair(screenOffset, x, y); }

void UIItem::setColorMultiplier(float r, float g, float b, float a) {
    // Bit for bit: the same factor leaves the kept world states as they are.
    const float factor[4] = {r, g, b, a};
    if (std::memcmp(colorMultiplier, factor, sizeof factor) != 0) {
        std::memcpy(colorMultiplier, factor, sizeof factor);
        markWorldStale();
    }
}

void UIItem::writeWorldPair(float (&to)[2], float x, float y) {
    const float pair[2] = {x, y};
    // Compared bit for bit, so writing the same pair each frame does not force the item and its
    // children to be composed again.
    if (std::memcmp(to, pair, sizeof pair) != 0) {
        std::memcpy(to, pair, sizeof pair);
        markWorldStale();
    }
}

template <typename T>
void UIItem::stepWorldInput(LerpedValue<T>& value, float dt) {
    // A settled value is left untouched by the step.
    if (stepsAgain(value)) {
        (void)value.update(dt);
        // Marking only this item is enough: once it is composed again its stamp changes, and its
        // children notice that by themselves.
        markWorldStale();
    }
}

void UIItem::setCursorRect(float left, float top, float third, float bottom) {
    // The rectangle is only stored. It feeds the cursor position and the top clamp of tracked
    // items, not the world state.
    cursorRect[0] = left;
    cursorRect[1] = top;
    cursorRect[2] = third;
    cursorRect[3] = bottom;
}

const float* UIItem::getWorldMatrix() const {
    // The answer is the holder's matrix or the identity. A matrix given to setWorldMatrix() is
    // reached through the worldMatrix member instead.
    return holder3D != nullptr ? holder3D->getWorldMatrix() : kIdentity;
}

void UIItem::setWorldMatrix(const float* matrix) {
    // Null only detaches the matrix; the storage is kept for the next call and freed by the
    // destructor.
    if (matrix == nullptr) {
        worldMatrix = nullptr;
        return;
    }
    if (worldMatrixStorage == nullptr) {
        // aligned_alloc wants a size that is a multiple of the alignment, which 64 bytes against
        // 16 satisfies. If it fails, worldMatrix keeps what it pointed at before.
        worldMatrixStorage = static_cast<float*>(std::aligned_alloc(16, 16 * sizeof(float)));
        if (worldMatrixStorage == nullptr) {
            Zizuz::logPrintf(1, "UIItem(%s)::setWorldMatrix(): out of memory\n", getName());
            return;
        }
    }
    std::memcpy(worldMatrixStorage, matrix, 16 * sizeof(float));
    worldMatrix = worldMatrixStorage;
}

void UIItem::setHolder3D(UIItem3Info* holder) {
    // The item takes ownership and deletes the holder it replaces. Passing the current holder
    // again is allowed and only points worldMatrix back at its matrix.
    if (holder3D != holder) {
        delete holder3D;
    }
    holder3D = holder;
    // Without a holder the item falls back to its own stored matrix, which is null if none was
    // ever stored.
    worldMatrix = holder != nullptr ? holder->getWorldMatrix() : worldMatrixStorage;
    ++worldEpoch;
}

void UIItem::moveToEffectPoint(float screenX, float screenY, float duration, std::int32_t curve) {
    setWorldInput(position, KX3EffectMgr::pixelToScreen(screenX, screenY), duration, curve);
}

void UIItem::placeBeforeCamera(float distance, float yOffset) {
    UIServices::CameraView view;
    // Without a camera the item stays where it was.
    if (!UIServices::getCameraView(&view)) {
        return;
    }
    // A negative distance asks for the one at which half the field of view spans one unit: 1 for
    // 90 degrees, about 3.73 for the 30 degree fallback used when the view reports 0.
    if (distance < 0.0f) {
        const float fov = view.fov != 0.0f ? view.fov : 30.0f * kDegreesToRadians;
        distance = 1.0f / std::tan(fov / 2.0f);
    }
    // The camera looks down its negative third axis.
    const float* back = &view.axes[6];
    const Vector3 at(view.eye[0] - back[0] * distance, view.eye[1] - back[1] * distance + yOffset,
                     view.eye[2] - back[2] * distance);
    // Position and turn are both set instantly from the camera as it is now, so following a moving
    // camera takes a new call each time.
    moveTo3D(at, 0.0f, 0);
    rotateTo3D(holderTurnOf(&view.axes[0], &view.axes[3], &view.axes[6]), 0.0f, 0);
}

// ---- World state ----

void UIItem::turnByParent(float degrees, float& x, float& y) const {
    // The common unrotated case skips the trigonometry and leaves the coordinates bit for bit as
    // they were.
    if (degrees == 0.0f) {
        return;
    }
    float c;
    float s;
    // The angle is negated, so a parent turned by 90 degrees moves a child at (10, 0) to (0, -10).
    parentRotation.of(-degrees * kDegreesToRadians, c, s);
    // The new x waits in a local because the next line still needs the old one.
    const float rx = x * c - y * s;
    y = x * s + y * c;
    x = rx;
}

Vector2 UIItem::getWorldPosition(bool withOffset, bool inherit) const {
    float x = position.current.getX();
    float y = position.current.getY();
    Vector2 p(0.0f, 0.0f);
    if (inherit && parent != nullptr) {
        // Whether the parent's offset counts is decided by this item's flag, not by the caller's
        // withOffset, which concerns only this item's own offset.
        if ((flags & kInheritPosition) != 0) {
            p = parent->getWorldPosition((flags & kInheritOffset) != 0, true);
        }
        if ((flags & kInheritScale) != 0) {
            // Asked once: each ask walks the parent chain again.
            const Vector2 s = parent->getWorldScale();
            // Scaling comes before turning, and the parent's position is added last: a child at 10
            // under a parent at 100 with scale 2 ends at 120. The screen offset and the item's
            // offset are neither scaled nor turned. composeWorldState() must keep the same order.
            x *= s.getX();
            y *= s.getY();
        }
        if ((flags & kInheritRotation) != 0) {
            turnByParent(parent->getWorldRotation(), x, y);
        }
    }
    Vector2 result(x + screenOffset[0] + p.getX(), y + screenOffset[1] + p.getY());
    if (withOffset) {
        result = result + Vector2(offset.current.getX(), offset.current.getY());
    }
    return result;
}

Vector2 UIItem::getTargetWorldPosition(bool withOffset, bool inherit) const {
    Vector2 p(0.0f, 0.0f);
    if (inherit && parent != nullptr) {
        // Unlike getWorldPosition(), this adds up the whole chain whatever the inherit flags say
        // and leaves out scale and rotation. It reads the targets, so an item still moving reports
        // where it will end.
        p = parent->getTargetWorldPosition(withOffset, true);
    }
    Vector2 result(position.target.getX() + screenOffset[0] + p.getX(),
                   position.target.getY() + screenOffset[1] + p.getY());
    if (withOffset) {
        result = result + Vector2(offset.current.getX(), offset.current.getY());
    }
    return result;
}

Vector3 UIItem::getWorldPosition3D(bool withOffset, bool inherit) const {
    (void)withOffset;
    Vector3 result = position.current;
    if (inherit && parent != nullptr && (flags & kInheritPosition) != 0) {
        result += parent->getWorldPosition3D((flags & kInheritOffset) != 0, true);
    }
    return result;
}

Vector2 UIItem::getLocalPosition(bool withOffset) const {
    Vector2 result(position.current.getX() + screenOffset[0], position.current.getY() + screenOffset[1]);
    if (withOffset) {
        result = result + Vector2(offset.current.getX(), offset.current.getY());
    }
    return result;
}

Vector2 UIItem::getWorldShake() const {
    Vector2 result(shakeOffset[0], shakeOffset[1]);
    // Shake has no inherit flag: a shaking ancestor moves everything below it.
    if (parent != nullptr) {
        result = result + parent->getWorldShake();
    }
    return result;
}

float UIItem::getWorldRotation() const {
    float degrees = rotation.current.getZ();
    if (parent != nullptr && (flags & kInheritRotation) != 0) {
        degrees += parent->getWorldRotation();
    }
    return degrees;
}

Vector2 UIItem::getWorldScale() const {
    float sx = scale.current.getX();
    float sy = scale.current.getY();
    if (parent != nullptr && (flags & kInheritScale) != 0) {
        const Vector2 s = parent->getWorldScale();
        sx *= s.getX();
        sy *= s.getY();
    }
    return Vector2(sx, sy);
}

float UIItem::getWorldAlpha(bool inherit) const {
    const float own = color.current.getW();
    if (parent != nullptr && inherit && (flags & kInheritAlpha) != 0) {
        // Alphas multiply, so 0.5 under a parent at 0.5 gives 0.25.
        return own * parent->getWorldAlpha(true);
    }
    return own;
}

float UIItem::getWorldTargetAlpha(bool inherit) const {
    // Reads the target, so a widget fading out already reports its final alpha while still
    // visible.
    const float own = color.target.getW();
    if (parent != nullptr && inherit && (flags & kInheritAlpha) != 0) {
        return own * parent->getWorldTargetAlpha(true);
    }
    return own;
}

Vector4 UIItem::getColorMultiplier() const {
    Vector4 m(colorMultiplier[0], colorMultiplier[1], colorMultiplier[2], colorMultiplier[3]);
    if (parent != nullptr && (flags & kInheritColour) != 0) {
        const Vector4 p = parent->getColorMultiplier();
        // Only red, green and blue are combined with the parent's; the fourth factor stays the
        // item's own.
        m = Vector4(m.getX() * p.getX(), m.getY() * p.getY(), m.getZ() * p.getZ(), m.getW());
    }
    return m;
}

Vector4 UIItem::getWorldColor(bool inherit) const {
    Vector4 c = color.current;
    // Alpha follows its own flag and takes in the parent chain even when inherit is false, which
    // limits the colour channels only.
    c.setW(getWorldAlpha(true));
    if (!inherit) {
        return c;
    }
    if (parent != nullptr) {
        // The two flags exclude each other here, and the world colour wins. It brings the parent's
        // finished colour with everything that one inherited, while the other flag brings just the
        // parent's plain channels.
        if ((flags & kInheritWorldColour) != 0) {
            const Vector4 p = parent->getWorldColor(true);
            c = Vector4(c.getX() * p.getX(), c.getY() * p.getY(), c.getZ() * p.getZ(), c.getW());
        } else if ((flags & kInheritColour) != 0) {
            const Vector4 p = parent->getWorldColor(false);
            c = Vector4(c.getX() * p.getX(), c.getY() * p.getY(), c.getZ() * p.getZ(), c.getW());
        }
    }
    const Vector4 m = getColorMultiplier();
    return Vector4(c.getX() * m.getX(), c.getY() * m.getY(), c.getZ() * m.getZ(), c.getW());
}

// Each ask of the queries above walks the whole parent chain again, and a
// colour asks for the alpha and the multiplier chains once more at every
// level; an update that needs them all pays the chain once here. Operations
// keep the queries' order so the floats come out the same.
const UIItem::WorldState& UIItem::recomposeWorldState(const WorldState* up, std::uint64_t parentStamp) const {
    WorldMemo& m = worldMemo;
    m.state = composeWorldState(up);
    m.parentStamp = parentStamp;
    m.stale = false;
    // The new stamp is what tells the children to compose again, since they compare it with the
    // one they kept.
    m.stamp = ++s_worldStamp;
    return m.state;
}

const UIItem::WorldState& UIItem::checkWorldState() const {
    const WorldState* up = nullptr;
    std::uint64_t parentStamp = 0;
    if (parent != nullptr) {
        // The parent must be brought up to date before its stamp is read; otherwise a change
        // further up would go unnoticed.
        up = &parent->getWorldState();
        parentStamp = parent->worldMemo.stamp;
    }
    // If the parent went from stamp 7 to 12, a child that kept 7 composes again even though
    // nothing of its own changed. Without a parent the stamp is 0, which no composed state has,
    // since they start at 1.
    if (worldMemo.stale || worldMemo.parentStamp != parentStamp) {
        (void)recomposeWorldState(up, parentStamp);
    }
    worldMemo.epoch = worldEpoch;
    return worldMemo.state;
}

// Every value is built whole and the state put together at the end: a state
// cleared first and filled after costs more than the arithmetic.
UIItem::WorldState UIItem::composeWorldState(const WorldState* up) const {
    float sx = scale.current.getX();
    float sy = scale.current.getY();
    if (up != nullptr && (flags & kInheritScale) != 0) {
        sx *= up->scale.getX();
        sy *= up->scale.getY();
    }

    float rotationDegrees = rotation.current.getZ();
    if (up != nullptr && (flags & kInheritRotation) != 0) {
        rotationDegrees += up->rotation;
    }

    float x = position.current.getX();
    float y = position.current.getY();
    float px = 0.0f;
    float py = 0.0f;
    if (up != nullptr) {
        if ((flags & kInheritPosition) != 0) {
            // The state keeps position and offset apart so that each child can choose by its own
            // flag whether the parent's offset moves it.
            const Vector2 p = (flags & kInheritOffset) != 0 ? up->positionWithOffset() : up->position;
            px = p.getX();
            py = p.getY();
        }
        if ((flags & kInheritScale) != 0) {
            // The parent's scale and rotation apply to the position here; the item's own affect
            // only its children and its drawing.
            x *= up->scale.getX();
            y *= up->scale.getY();
        }
        if ((flags & kInheritRotation) != 0) {
            turnByParent(up->rotation, x, y);
        }
    }

    float alpha = color.current.getW();
    if (up != nullptr && (flags & kInheritAlpha) != 0) {
        alpha = alpha * up->alpha;
    }

    float mr = colorMultiplier[0];
    float mg = colorMultiplier[1];
    float mb = colorMultiplier[2];
    if (up != nullptr && (flags & kInheritColour) != 0) {
        mr *= up->multiplier.getX();
        mg *= up->multiplier.getY();
        mb *= up->multiplier.getZ();
    }

    float r = color.current.getX();
    float g = color.current.getY();
    float b = color.current.getZ();
    if (up != nullptr) {
        // The same precedence as in getWorldColor(). The multiplier is applied once more at the
        // end, on top of whichever parent colour was taken.
        if ((flags & kInheritWorldColour) != 0) {
            r *= up->color.getX();
            g *= up->color.getY();
            b *= up->color.getZ();
        } else if ((flags & kInheritColour) != 0) {
            // The parent's colour without its own inheritance: its plain
            // channels.
            const Vector4& q = parent->color.current;
            r *= q.getX();
            g *= q.getY();
            b *= q.getZ();
        }
    }

    const Vector2 shake = up != nullptr ? Vector2(shakeOffset[0], shakeOffset[1]) + up->shake
                                        : Vector2(shakeOffset[0], shakeOffset[1]);
    // The initialisers must follow the order in which WorldState declares its members. The add
    // colour is not mixed: it is either the parent's or the item's own.
    return WorldState{.multiplier = Vector4(mr, mg, mb, colorMultiplier[3]),
                      .color = Vector4(r * mr, g * mg, b * mb, alpha),
                      .addColor = up != nullptr && (flags & kParentAddColour) != 0 ? up->addColor : addColor.current,
                      .position = Vector2(x + screenOffset[0] + px, y + screenOffset[1] + py),
                      .offset = Vector2(offset.current.getX(), offset.current.getY()),
                      .scale = Vector2(sx, sy),
                      .shake = shake,
                      .rotation = rotationDegrees,
                      .alpha = alpha};
}

Vector4 UIItem::getWorldAddColor() const {
    if (parent != nullptr && (flags & kParentAddColour) != 0) {
        return parent->getWorldAddColor();
    }
    return addColor.current;
}

Vector2 UIItem::getCursorPosition() const {
    const Vector2 t = getTargetWorldPosition(true, true);
    // The point lies on the rectangle's left edge, halfway down: a top of 10 and a bottom of 50
    // put it 30 below the item. It uses target positions, so it does not chase an item still
    // easing into place.
    return Vector2(t.getX() + cursorRect[0], t.getY() + cursorRect[1] + (cursorRect[3] - cursorRect[1]) * 0.5f);
}

// Tested from the parent upwards, each level's answer kept for its own
// later asks.
bool UIItem::checkHiddenInTree() const {
    // Asking the parent first fills the kept answers of the whole chain above, which siblings can
    // then reuse. A hidden parent settles the matter without looking at the item's own flag.
    const bool hidden = (parent != nullptr && parent->isHiddenInTree()) || (getFlags() & kHidden) != 0;
    hiddenMemo = HiddenMemo{hiddenEpoch, hidden};
    return hidden;
}

bool UIItem::isAtRest() const {
    std::uint64_t shakeBits;
    // Both shake floats are tested as one 64 bit value. A negative zero has its sign bit set and
    // therefore does not count as at rest.
    std::memcpy(&shakeBits, shakeOffset, sizeof shakeBits);
    // A track point or a 3D holder rules out rest even when nothing eases, because both depend on
    // things that change outside the item.
    return !worldInputsEasing && !(size.duration > size.elapsed) && delay == 0.0f && shakeTime == 0.0f &&
           shakeBits == 0 && (flags & kAutoHide) == 0 && trackPoint == nullptr && holder3D == nullptr;
}

bool UIItem::isAnimating(const UIItem* item) {
    // A hidden item does not count as animating, even with eases still unfinished.
    if (isUIItemHidden(item) || (item->flags & kNeverAnimating) != 0) {
        return false;
    }
    // The six world inputs all stand still unless one was set since the
    // update last found them so.
    if (!item->worldInputsEasing) {
        // Size is not one of the world inputs, so the flag says nothing about it and it has to be
        // looked at separately.
        return isEaseRunning(item->size);
    }
    return isEaseRunning(item->position) || isEaseRunning(item->rotation) || isEaseRunning(item->scale) ||
           isEaseRunning(item->color) || isEaseRunning(item->addColor) || isEaseRunning(item->size) ||
           isEaseRunning(item->offset);
}

// ---- Per-frame update ----

// The steps below are out of line: most frames of most widgets take none
// of them, and their calls would make every update save registers.
void UIItem::stepWorldInputs(float dt) {
    // An input written through setWorldInput() belongs in both lists here. Left out of the first
    // it would stop easing; left out of the second, isAnimating() could call it settled too early.
    stepWorldInput(position, dt);
    stepWorldInput(offset, dt);
    stepWorldInput(rotation, dt);
    stepWorldInput(scale, dt);
    stepWorldInput(color, dt);
    stepWorldInput(addColor, dt);
    // Running as the busy test counts it (an input whose time differs from
    // its duration), which covers every input the step would move.
    worldInputsEasing = isEaseRunning(position) || isEaseRunning(offset) || isEaseRunning(rotation) ||
                        isEaseRunning(scale) || isEaseRunning(color) || isEaseRunning(addColor);
}

void UIItem::stepSize(float dt) { (void)size.update(dt); }

void UIItem::stepShake(float dt) {
    // The time stops at exactly 0: with 0.05 left and a step of 0.1 it would otherwise go
    // negative, and isAtRest(), which compares with 0, would not see the shake as over.
    shakeTime = shakeTime - dt > 0.0f ? shakeTime - dt : 0.0f;
    float shaken[2] = {shakeOffset[0], shakeOffset[1]};
    for (int axis = 0; axis < 2; ++axis) {
        // An axis without amplitude keeps its present offset; the others get a fresh random one at
        // each step.
        if (shakeAmplitude[axis] != 0.0f) {
            shaken[axis] = randomFloatRange(-shakeAmplitude[axis], shakeAmplitude[axis]);
        }
    }
    writeWorldPair(shakeOffset, shaken[0], shaken[1]);
}

void UIItem::updateHolder3D(float dt) {
    // The caller has to make sure there is a holder, as it is used unchecked.
    holder3D->update(dt);
    // setHolder3D() already points worldMatrix at the holder, so the message concerns an item
    // whose matrix was cleared afterwards. kQuiet3D silences it.
    if ((flags & kQuiet3D) == 0 && worldMatrix == nullptr) {
        Zizuz::logPrintf(2, "UIItem(%s)::update(): 2D用のUIItemを3Dで扱う場合は、setWorldMatrix()を併用して下さい。 \n",
                         getName() != nullptr ? getName() : "");
    }
}

void UIItem::hideWhenSettled() {
    const std::uint32_t f = getFlags();
    // The offset and the add colour are not waited for, so either may still be easing when the
    // item hides.
    if (position.elapsed == position.duration && rotation.elapsed == rotation.duration &&
        scale.elapsed == scale.duration && color.elapsed == color.duration && size.elapsed == size.duration) {
        // Clearing the request in the same write that hides the item makes this happen once per
        // request. onAutoHidden() comes after it, so an override sees the item already hidden and
        // can show it again.
        setFlags((f & ~kAutoHide) | kHidden);
        onAutoHidden();
    }
}

void UIItem::trackProjectedPoint() {
    // The point is read through its pointer at each call, so it must stay alive for as long as the
    // item tracks it.
    const float point[3] = {trackPoint->getX() + trackOffset.getX(), trackPoint->getY() + trackOffset.getY(),
                            trackPoint->getZ() + trackOffset.getZ()};
    float screen[2] = {};
    float depthValue = 0.0f;
    // When the projection fails, the last screen offset and inFront both stay as they were.
    if (!UIServices::projectToScreen(point, screen, &depthValue)) {
        return;
    }
    inFront = depthValue >= 0.0f ? 1 : 0;
    // Keeps the rectangle's top edge on screen: with a top of -20 and a projected y of 5, the edge
    // would sit at -15, so y becomes 20 and the edge 0.
    if ((getFlags() & kTrackClampTop) != 0 && screen[1] + cursorRect[1] < 0.0f) {
        screen[1] = -cursorRect[1];
    }
    writeWorldPair(screenOffset, screen[0], screen[1]);
}
