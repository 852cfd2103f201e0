// The widget base class: a node with a parent pointer and eight eased
// properties, composed with its parent's by its flags each time it is asked
// (world position, rotation, scale, alpha, colours), with start delay, shake,
// tracking of a 3D point and auto-hide in its per-frame update.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "framework/core/sin_cos_memo.h"
#include "game/objects/object_base.h"

class CustomSprite;
class UIItem3Info;

// The pointer as the hit test reads it: a position on the virtual screen.
struct UIPointerState {
    float x = 0.0f;
    float y = 0.0f;
};

// Deletes a widget (with its children) and clears the owner's pointer.
template <class T>
void deleteItem(T*& item) {
    delete item;
    item = nullptr;
}

class UIItem : public KX3Interface, public Zizuz::PSimpleListElement<UIItem>, public Zizuz::PMemoryBase {
public:
    using Vector2 = Zizuz::Math::Vector2;
    using Vector3 = Zizuz::Math::Vector3;
    using Vector4 = Zizuz::Math::Vector4;

    static constexpr std::uint32_t kGuard = 0x89ABCDEFu;
    static constexpr std::uint32_t kInitialFlags = 0x57000u;

    // Flag bits of the base.
    static constexpr std::uint32_t kHidden = 0x1;
    static constexpr std::uint32_t kUpdateWhileHidden = 0x4;
    static constexpr std::uint32_t kAutoHide = 0x8;
    static constexpr std::uint32_t kTrackClampTop = 0x20;
    static constexpr std::uint32_t kNoTracking = 0x100;
    static constexpr std::uint32_t kNeverAnimating = 0x800;
    static constexpr std::uint32_t kInheritScale = 0x1000;
    static constexpr std::uint32_t kInheritPosition = 0x2000;
    static constexpr std::uint32_t kInheritRotation = 0x4000;
    static constexpr std::uint32_t kInheritOffset = 0x8000;
    static constexpr std::uint32_t kInheritAlpha = 0x10000;
    static constexpr std::uint32_t kInheritColour = 0x40000;
    static constexpr std::uint32_t kParentAddColour = 0x80000;
    static constexpr std::uint32_t kQuiet3D = 0x400000;
    static constexpr std::uint32_t kInheritWorldColour = 0x800000;

    // Framework result codes of the text setters.
    static constexpr int kOutOfMemory = 13;

    UIItem();
    virtual ~UIItem();
    UIItem(const UIItem&) = delete;
    UIItem& operator=(const UIItem&) = delete;

    // A bare anchor that groups children.
    static UIItem* createNode(UIItem* parent, float x, float y, float alpha);

    virtual const char* getName() const;
    virtual const char* getTag() const;
    // Final: the hidden walks and the update read it at every level.
    virtual std::uint32_t getFlags() const final { return flags; }
    UIItem* getParent() const { return parent; }
    // The widget does not own its parent; null makes it a root.
    void setParent(UIItem* item);
    virtual float getDelay() const { return delay; }
    virtual Vector3* getTrackTarget() { return trackPoint; }
    virtual Vector3* getTrackOffset() { return &trackOffset; }
    // Read only: the screen offset is a world input, written by
    // setScreenOffset and tracking so the kept world state sees it.
    virtual const float* getScreenOffset() const { return screenOffset; }
    virtual Vector4 getParam0() const { return Vector4::zero(); }
    virtual Vector4 getParam1() const { return Vector4::zero(); }
    virtual CustomSprite* getSprite() { return nullptr; }
    virtual Vector2 getWorldPosition(bool withOffset, bool inherit) const;
    virtual Vector2 getTargetWorldPosition(bool withOffset, bool inherit) const;
    virtual Vector3 getWorldPosition3D(bool withOffset, bool inherit) const;
    virtual Vector2 getWorldShake() const;
    virtual float getWorldRotation() const;
    virtual Vector3 getRotation() const { return rotation.current; }
    virtual Vector2 getWorldScale() const;
    virtual Vector4 getWorldColor(bool inherit) const;
    virtual Vector4 getColorMultiplier() const;
    virtual float getWorldAlpha(bool inherit) const final;
    virtual float getWorldTargetAlpha(bool inherit) const;
    virtual Vector2 getLocalPosition(bool withOffset) const;
    virtual Vector2 getCursorPosition() const;
    virtual Vector4 getWorldAddColor() const;
    // The 2D world values a widget's per-frame update reads, in one walk up
    // the parent chain; each agrees bit for bit with its own query above
    // (getWorldPosition(true, true), getWorldColor(true) and so on).
    // The alpha last: a render reads it beside the members after the state.
    struct WorldState {
        Vector4 multiplier;
        Vector4 color;
        Vector4 addColor;
        Vector2 position;      // without this item's offset
        Vector2 offset;        // this item's offset
        Vector2 scale;
        Vector2 shake;
        float rotation;
        float alpha;
        Vector2 positionWithOffset() const { return position + offset; }
    };
    // Kept between asks: composed again only when an input of this item's
    // composition has changed since (a setter or the per-frame step wrote
    // one, the flags or the parent changed, or the parent's kept state was
    // composed again). The reference holds until the next ask.
    inline const WorldState& getWorldState() const;
    // True when this item or an ancestor carries the hidden bit (the
    // tree's hidden test, kept between asks).
    inline bool isHiddenInTree() const;
    // A number of the kept world state, new each time it is composed again:
    // an equal number is the same state.
    std::uint64_t getWorldStamp() const { return (void)getWorldState(), worldMemo.stamp; }
    // Advanced by every write of any widget's world input, flags, parent,
    // start delay, tracked point or 3D holder, and by every new widget:
    // while it stands no widget was written, so widgets found at rest would
    // step to the states they hold.
    static std::uint64_t getWorldEpoch() { return worldEpoch; }
    // Whether the per-frame update would leave the item as it is: no eased
    // input running or newly set, no start delay, shake, auto-hide, tracked
    // point or 3D placement.
    bool isAtRest() const;
    // The eased world inputs, read only: every write goes through a setter
    // or the per-frame update, which mark the kept world state stale.
    const LerpedValue<Vector3>& getPositionValue() const { return position; }
    const LerpedValue<Vector3>& getRotationValue() const { return rotation; }
    const LerpedValue<Vector3>& getScaleValue() const { return scale; }
    const LerpedValue<Vector4>& getColorValue() const { return color; }
    const LerpedValue<Vector4>& getAddColorValue() const { return addColor; }
    const LerpedValue<Vector3>& getOffsetValue() const { return offset; }
    virtual Vector2 getSize() const { return size.current; }
    virtual Vector3 getPosition() const { return position.current; }
    virtual Vector3 getRotation2() const { return rotation.current; }
    virtual Vector3 getOffset() const { return offset.current; }
    Vector4 getAddColor() const { return addColor.current; }
    virtual Vector3 getVector2() const { return extra.current; }
    // The own eased scale, all three axes.
    Vector3 getScale3D() const { return scale.current; }
    virtual void* getObject3D() { return nullptr; }
    virtual int setName(const char* text);
    virtual int setTag(const char* text);
    virtual void setFlags(std::uint32_t value) { writeFlags(value); }
    virtual void addFlags(std::uint32_t bits) { writeFlags(flags | bits); }
    virtual void clearFlags(std::uint32_t bits) { writeFlags(flags & ~bits); }
    // The start delay and the tracked point change what the update does:
    // writes as the world inputs are.
    virtual void setDelay(float seconds) {
        delay = seconds;
        ++worldEpoch;
    }
    virtual void setDepth(float value) { depth = value; }
    virtual void setTrackTarget(Vector3* point) {
        trackPoint = point;
        ++worldEpoch;
    }
    virtual void setTrackOffset(const Vector3& value) { trackOffset = value; }
    virtual void setScreenOffset(float x, float y);
    // The secondary colour factor (the plate menu dims its disabled plates
    // with it).
    void setColorMultiplier(float r, float g, float b, float a);
    virtual void moveTo(float x, float y, float duration, std::int32_t curve);
    virtual void moveTo3D(const Vector3& value, float duration, std::int32_t curve);
    virtual void rotateTo3D(const Vector3& value, float duration, std::int32_t curve);
    virtual void rotateTo(float degrees, float duration, std::int32_t curve);
    virtual void scaleTo(float sx, float sy, float duration, std::int32_t curve);
    virtual void scaleTo3D(const Vector3& value, float duration, std::int32_t curve);
    virtual void setVector2(const Vector3& value, float duration, std::int32_t curve);
    virtual void colorTo4(const Vector4& value, float duration, std::int32_t curve);
    virtual void colorTo(float r, float g, float b, float a, float duration, std::int32_t curve);
    virtual void addColorTo4(const Vector4& value, float duration, std::int32_t curve);
    virtual void addColorTo(float r, float g, float b, float a, float duration, std::int32_t curve);
    virtual void fadeTo(float alpha, float duration, std::int32_t curve);
    virtual void sizeTo(float width, float height, float duration, std::int32_t curve);
    virtual void offsetTo3D(const Vector3& value, float duration, std::int32_t curve);
    virtual void offsetTo(float x, float y, float duration, std::int32_t curve);
    virtual void setCursorRect(float left, float top, float third, float bottom);
    virtual void hide() { writeFlags(flags | kHidden); }
    virtual void show() { writeFlags(flags & ~(kHidden | kAutoHide)); }
    // Plain, their tests inline: no widget replaces them, and the update
    // calls both every frame.
    void trackTarget() {
        if ((getFlags() & kNoTracking) == 0 && trackPoint != nullptr) {
            trackProjectedPoint();
        }
    }
    virtual bool update(float dt);
    void checkAutoHide() {
        if ((getFlags() & kAutoHide) != 0) {
            hideWhenSettled();
        }
    }
    virtual void onAutoHidden() {}
    virtual void render3D() {}
    virtual void renderTo(void* target) { (void)target; }
    virtual void render() {}
    virtual bool queryFlag() const { return false; }
    virtual bool hitTest(const UIPointerState& pointer) const {
        (void)pointer;
        return false;
    }
    virtual const float* getWorldMatrix() const;

    // Copies a 4 x 4 matrix into the widget's own storage (made on first
    // use) and draws with it from then on.
    void setWorldMatrix(const float* matrix);
    // Takes the 3D placement record over (deleting any earlier one) and
    // draws with its matrix.
    void setHolder3D(UIItem3Info* holder);

    // Moves to the screen point converted to effect space, as moveTo does.
    void moveToEffectPoint(float screenX, float screenY, float duration, std::int32_t curve);
    // Puts the widget distance units in front of the field camera (negative:
    // where a 2-unit item fills the view height), raised by yOffset, facing
    // the camera.
    void placeBeforeCamera(float distance, float yOffset);
    void placeFacingCamera(float distance, float yOffset) { placeBeforeCamera(distance, yOffset); }

    static bool isAnimating(const UIItem* item);
    // Advanced by every write that can make a widget's busy test turn true:
    // an ease set with a time, a change of flags or parent, a new widget.
    // Widgets all found idle at an epoch that stands are idle still.
    static std::uint64_t getEaseStartEpoch() { return easeStartEpoch; }

    // The program-wide creation counter.
    static std::int32_t getSerialCounter();

    // The members are laid out by how often a frame reads them: those only
    // setters, compositions and rare steps touch come first, those every
    // update or render reads last, beside a derived widget's own (its
    // sprite), so a settled widget's frame touches a few cache lines.
    std::int32_t serialId;
    std::uint32_t guard = kGuard;
    char* name = nullptr;
    char* tag = nullptr;
    float depth = 0.0f;
    LerpedValue<Vector3> extra;
    float shakeAmplitude[2] = {};
    Vector3 trackOffset = Vector3(0.0f, 0.0f, 0.0f);
    float cursorRect[4] = {};
    std::int16_t drawPriority = 0;
    std::uint8_t modelShown = 0;
    // Kept for derived classes; no base operation reads them.
    std::uint8_t spareByte = 0;
    std::int32_t spareValue = -2;
    float* worldMatrixStorage = nullptr;

private:
    // The world inputs: written only by the setters above and the per-frame
    // update, each of which marks the kept world state stale.
    LerpedValue<Vector3> position;
    LerpedValue<Vector3> rotation;
    LerpedValue<Vector3> scale;
    LerpedValue<Vector4> color;
    LerpedValue<Vector4> addColor;
    LerpedValue<Vector3> offset;
    float screenOffset[2] = {};
    float colorMultiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // Every write of the flags goes through here: a change marks the kept
    // world state stale, and one of the hidden bit the kept hidden states.
    void writeFlags(std::uint32_t value);
    // trackTarget and checkAutoHide past their flag tests.
    void trackProjectedPoint();
    void hideWhenSettled();
    // The update's steps that most frames skip.
    [[gnu::noinline]] void stepWorldInputs(float dt);
    [[gnu::noinline]] void stepSize(float dt);
    [[gnu::noinline]] void stepShake(float dt);
    [[gnu::noinline]] void updateHolder3D(float dt);

    // The world state last composed.
    struct WorldMemo {
        bool stale = true;
        // The parent's stamp when composed; every composition takes a new
        // stamp (0: never composed), so a child sees its parent recomposed
        // by one comparison.
        std::uint64_t parentStamp;
        std::uint64_t stamp = 0;
        // Last, next to the epoch: the alpha a render tests.
        WorldState state;
        // The world epoch when last found to hold (0: never).
        std::uint64_t epoch = 0;
    };
    // Advanced by every write of any widget's world input (UI runs on the
    // main thread): a kept state checked at the current epoch still holds,
    // since nothing it was composed from has been written since. A frame
    // that writes nothing after its update pass renders every widget
    // without a walk up its parents.
    static inline std::uint64_t worldEpoch = 1;
    void markWorldStale() {
        worldMemo.stale = true;
        ++worldEpoch;
    }
    // Sets an eased world input, unless it is an instant set of the value
    // the input rests at.
    template <typename T>
    void setWorldInput(LerpedValue<T>& value, const T& to, float duration, std::int32_t curve);
    void markWorldInputSet() {
        markWorldStale();
        worldInputsEasing = true;
    }
    // The check the epoch could not spare: the parent's state first, then
    // this item's stale mark and the parent's stamp.
    const WorldState& checkWorldState() const;

    // Whether this item or an ancestor carries the hidden bit, kept as the
    // world state is: advanced by a change of any widget's hidden bit or
    // parent, so a tree whose visibility stands answers without a walk.
    static inline std::uint64_t hiddenEpoch = 1;
    static inline std::uint64_t easeStartEpoch = 1;
    struct HiddenMemo {
        std::uint64_t epoch = 0;
        bool hidden = false;
    };
    bool checkHiddenInTree() const;
    // Composes the state again from the parent's and takes a new stamp.
    const WorldState& recomposeWorldState(const WorldState* up, std::uint64_t parentStamp) const;
    // Advances an eased input by dt, marking the world state stale when it
    // moved.
    template <typename T>
    void stepWorldInput(LerpedValue<T>& value, float dt);
    // Writes two floats of a world input, marking the state stale when a bit
    // changed.
    void writeWorldPair(float (&to)[2], float x, float y);
    // The parent's world rotation as the position query last turned by it.
    mutable SinCosMemo parentRotation;
    // Turns a point by the parent's world rotation (degrees), as placing does.
    void turnByParent(float degrees, float& x, float& y) const;
    // This item's world state from its parent's (none for a root).
    WorldState composeWorldState(const WorldState* up) const;

public:
    // What every frame's update reads. The size's eased value precedes its
    // tail (duration and elapsed), which the update tests.
    LerpedValue<Vector2> size;
    float delay = 0.0f;
    float shakeTime = 0.0f;
    Vector3* trackPoint = nullptr;
    UIItem3Info* holder3D = nullptr;

private:
    float shakeOffset[2] = {};
    UIItem* parent = nullptr;
    // True from any setter of the six eased world inputs until the update
    // finds them all settled (each at its duration).
    bool worldInputsEasing = false;
    // What a render reads too: the kept state ending in its alpha, the
    // epochs' answers, the flags, then the derived widget's members.
    mutable WorldMemo worldMemo;
    mutable HiddenMemo hiddenMemo;
    std::uint32_t flags = kInitialFlags;

public:
    std::uint8_t inFront = 1;
    const float* worldMatrix = nullptr;
};

// Inline: every widget's own update calls it first, and a settled widget's
// pass is a handful of tests.
inline bool UIItem::update(float dt) {
    // The parent chain's hidden bits and the own one, in one kept answer.
    if (isHiddenInTree()) {
        return false;
    }
    if (delay > dt) {
        delay -= dt;
        if (delay != 0.0f) {
            return true;
        }
    } else {
        delay = 0.0f;
    }
    // Settled inputs are left untouched by their steps: a widget none of
    // whose world inputs was set since they last all settled skips them.
    if (worldInputsEasing) {
        stepWorldInputs(dt);
    }
    // The size's step leaves a settled size untouched.
    if (size.duration > size.elapsed) {
        stepSize(dt);
    }
    if (shakeTime == 0.0f) {
        // Bit for bit: only a pair already (+0, +0) needs no write.
        std::uint64_t shakeBits;
        std::memcpy(&shakeBits, shakeOffset, sizeof shakeBits);
        if (shakeBits != 0) {
            writeWorldPair(shakeOffset, 0.0f, 0.0f);
        }
    } else {
        stepShake(dt);
    }
    checkAutoHide();
    trackTarget();
    if (holder3D != nullptr) {
        updateHolder3D(dt);
    }
    return true;
}

// Inline: at a standing epoch the ask is one comparison.
inline const UIItem::WorldState& UIItem::getWorldState() const {
    if (worldMemo.epoch == worldEpoch) {
        return worldMemo.state;
    }
    return checkWorldState();
}

inline bool UIItem::isHiddenInTree() const {
    if (hiddenMemo.epoch == hiddenEpoch) {
        return hiddenMemo.hidden;
    }
    return checkHiddenInTree();
}

// True when the item or any ancestor carries the hidden bit.
inline bool isUIItemHidden(const UIItem* item) { return item->isHiddenInTree(); }
// True when the item has a parent and the parent chain is hidden.
inline bool isUIParentHidden(const UIItem* item) {
    return item->getParent() != nullptr && item->getParent()->isHiddenInTree();
}
