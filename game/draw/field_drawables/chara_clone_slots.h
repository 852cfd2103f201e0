// Character picture slots: nine slots that each show a copy (clone) of a
// field character as a picture on the 2D screen. The clone stands far above
// the map, a camera of the slot looks at it, and its picture is drawn as a
// 4 x 4 grid of eased control points with a tint overlay, a border ring and
// up to four decorative texture layers. Scene scripts drive them by the
// character's id or the clone's (1990 + slot index).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"

class CharWork;
class CharaRenderSlots;
class CustomSprite;
namespace Zizuz::PRendering {
class PRenderTarget;
class PTexture2D;
}

// One control point of the grid: position in pixels, then the picture, tint
// and border colours (r, g, b, a each).
struct CharaClonePoint {
    static constexpr std::uint32_t kValues = 14;
    LerpedValue<float> values[kValues];
    std::uint8_t enabled = 0;
    std::uint8_t dirty = 0;

    bool isEasing() const;
};

// A decorative texture of a slot: its name, two values (padding or offset),
// its place and, for the scrolling layers, the scroll.
struct CharaCloneLayer {
    static constexpr std::uint32_t kNameLength = 25;
    char name[kNameLength + 1] = {};
    float a = 0.0f;
    float b = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float scroll = 0.0f;
};

// The grid as the picture, tint and border draw it.
struct CharaCloneMesh {
    static constexpr std::uint32_t kGridPoints = 16;
    static constexpr std::uint32_t kGridIndices = 54;
    static constexpr std::uint32_t kRingPoints = 24;
    static constexpr std::uint32_t kRingIndices = 72;
    float position[kGridPoints][2] = {};
    float uv[kGridPoints][2] = {};
    float picture[kGridPoints][4] = {};
    float tint[kGridPoints][4] = {};
    float ring[kRingPoints][2] = {};
    float ringColour[kRingPoints][4] = {};
    std::uint16_t gridIndices[kGridIndices] = {};
    std::uint16_t ringIndices[kRingIndices] = {};
    bool built = false;
};

struct CharaCloneSlot {
    static constexpr std::uint32_t kPoints = 16;
    static constexpr std::uint32_t kLookNodeLength = 64;
    // The view values in order.
    enum View : std::uint32_t {
        kYaw,
        kPitch,
        kRoll,
        kLookDistance,
        kAimOffsetX,
        kHeight,
        kAimOffsetZ,
        kFrameAlpha,
        kPictureAlpha,
        kX,
        kY,
        kViewCount
    };

    std::int16_t sourceId = -1;
    std::int16_t cloneId = -1;
    // The clone character on the map (not owned: the map holds it).
    CharWork* clone = nullptr;
    // An effect object the script attached (not owned).
    void* effect = nullptr;
    char lookNode[kLookNodeLength + 1] = {};
    LerpedValue<float> view[kViewCount];
    std::uint8_t largeTarget = 0;
    std::uint8_t usesPortraitTarget = 0;
    std::int16_t simpleDraw = 0;
    std::int32_t layer = 1;
    std::int32_t blendKind = 0;
    CharaClonePoint points[kPoints];
    // Width, height and centre x, y of the grid.
    float bounds[4] = {};
    float popupOffset[2] = {};
    float headYaw = 0.0f;
    float headPitch = 0.0f;
    // Behind the picture, last at its natural size, in front scrolling at
    // 0.1 and 0.15 per second.
    CharaCloneLayer layerA;
    CharaCloneLayer layerB;
    CharaCloneLayer layerC;
    CharaCloneLayer layerD;
    CharaCloneMesh mesh;
    // The picture, its tint and its border ring (owned, made with the first
    // mesh) and the target the clone renders into: the application's
    // portrait target of the clone's id (usesPortraitTarget), else the
    // target of a character render slot held for the clone.
    CustomSprite* picture = nullptr;
    CustomSprite* tint = nullptr;
    CustomSprite* border = nullptr;
    Zizuz::PRendering::PRenderTarget* target = nullptr;

    bool isFree() const { return sourceId == -1 && cloneId == -1; }
    // Ids -1, values 0 but lookDistance 1, layer 1, names empty (the sprites
    // and the target are let go before).
    void reset();
    bool isBusy() const;
};

// What the slots ask of the field: the clone character made for a slot (or
// the one already there), given back, and its head turned.
class CharaCloneHost {
public:
    virtual ~CharaCloneHost() = default;
    virtual CharWork* createClone(std::int16_t sourceId, std::int16_t cloneId, float headYaw, float headPitch) = 0;
    virtual void releaseClone(CharWork* clone) = 0;
    // The clone's head turned toward (yaw, pitch) in degrees over the time
    // (0: at once, its spring joints reset).
    virtual void turnHead(CharWork& clone, float headYaw, float headPitch, float time) {
        (void)clone;
        (void)headYaw;
        (void)headPitch;
        (void)time;
    }
};

// A camera preset of the face table as the picture slots read its 13
// values: height, look distance, pitch, yaw on the row's own side and yaw on
// the other, head yaw and pitch, the second head pair, the bubble offset.
struct CharaCloneFacePreset {
    enum Value : std::uint32_t {
        kHeight,
        kLookDistance,
        kPitch,
        kYaw,
        kOtherSideYaw,
        kHeadYaw,
        kHeadPitch,
        kHeadYaw2,
        kHeadPitch2,
        kPopupOffsetX,
        kPopupOffsetY,
        kValueCount
    };
    const float* values = nullptr;
    // The kind matched the row's own side (its first kind).
    bool ownSide = true;
};

class CharaCloneSlots {
public:
    static constexpr std::uint32_t kCount = 9;
    static constexpr std::uint32_t kSlotCount = kCount;
    static constexpr std::int16_t kCloneIdBase = 1990;
    static constexpr std::uint16_t kFirstCloneId = 1990;
    // An id that names every slot where an operation allows it; kNone is
    // the same for the 16-bit ids of the event's calls.
    static constexpr std::int32_t kAll = -1;
    static constexpr std::uint16_t kNone = 0xFFFF;
    // The virtual screen the points' fractions are parts of.
    static constexpr float kScreenWidth = 1920.0f;
    static constexpr float kScreenHeight = 1080.0f;

    // Told of each slot given back, so that its clone's event assets are
    // forgotten with it.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onCloneReleased(std::uint16_t cloneId) = 0;
    };
    void setListener(Listener* listener) { m_listener = listener; }

    CharaCloneSlots() = default;
    ~CharaCloneSlots();
    CharaCloneSlots(const CharaCloneSlots&) = delete;
    CharaCloneSlots& operator=(const CharaCloneSlots&) = delete;

    // The host is the slots' own from here on.
    void setHost(CharaCloneHost* host) {
        delete m_host;
        m_host = host;
    }
    // The field's character render slots, which lend their full-screen
    // targets to pictures too large for a portrait target (not owned).
    void setRenderSlots(CharaRenderSlots* slots) { m_renderSlots = slots; }

    // The slot whose source or clone id is the id; with create, the first
    // free one taken for it (reset, sourceId = id) when none has it.
    CharaCloneSlot* findOrCreateSlot(std::int32_t id, bool create);
    std::int32_t indexOf(const CharaCloneSlot* slot) const;

    // Point 0-15 eases to (x, y) and the twelve colour values; with
    // fractions, x and y are parts of 1920 and 1080.
    void setPoint(std::int32_t id, std::uint32_t point, float x, float y, const float colours[12], float time,
                  std::int32_t curve, bool fractions);
    void createPicture(std::int32_t id, bool large);
    // The picture of the id made (option 1: on a large target) and the
    // clone character drawn into it; null when no clone could be made.
    CharWork* create(std::int32_t id, std::int32_t option);
    // The clone's rendered picture of the id, null without one.
    Zizuz::PRendering::PTexture2D* getTexture(std::int32_t id) const;
    // kAll releases all nine and forgets the loaded textures' names.
    void releasePicture(std::int32_t id);
    void fadeIn(std::int32_t id, float time, std::int32_t curve);
    // kAll fades all nine.
    void fadeOut(std::int32_t id, float time, std::int32_t curve);
    // kAll: any slot.
    bool isBusy(std::int32_t id) const;
    void moveBy(std::int32_t id, float dx, float dy, float time, std::int32_t curve);
    void setCamera(std::int32_t id, float aimOffsetX, float height, float yaw, float pitch, float roll,
                   float lookDistance, float time, std::int32_t curve);
    void copyPicture(std::int32_t id, std::int32_t other, float time, std::int32_t curve);
    // Layer 0 A, 1 B, 2 C, 3 D: the texture name (cut at 25) and its values.
    void setLayer(std::int32_t id, std::uint32_t layer, const char* texture, float a, float b);
    void setPopupOffset(std::int32_t id, float x, float y);
    void setDrawLayer(std::int32_t id, std::int32_t layer);
    void setSimpleDraw(std::int32_t id, std::int16_t flag);
    void setBlendKind(std::int32_t id, std::int32_t kind);
    void setEffect(std::int32_t id, void* effect);
    void setPlaceNow(std::int32_t id, float x, float y);
    void setYawNow(std::int32_t id, float yaw);
    void setLookNode(std::int32_t id, const char* node);
    // The preset's view values set at once, the bubble offset taken and the
    // clone's head turned at once; nothing without a preset.
    void applyFacePreset(std::int32_t id, const CharaCloneFacePreset& preset);
    // The head pair of the preset (variant 2: the second), mirrored on the
    // other side, and the head turned over the time.
    void applyHeadAngles(std::int32_t id, const CharaCloneFacePreset& preset, std::int32_t variant, float time);
    // The clone mode: while it is on, the scripts' references to a source
    // resolve to its clone.
    void setActive(bool on) { m_redirectToClones = on ? 1 : 0; }
    bool isActive() const { return m_redirectToClones != 0; }

    // The event's calls: a slot taken for a source (its clone id, kNone
    // when all nine are taken), freed by either id (kNone: all nine), the
    // slot holding an id (-1: none) and the clone that stands for a source.
    std::uint16_t takeSlot(std::uint16_t sourceId);
    void release(std::uint16_t id) { releasePicture(id == kNone ? kAll : id); }
    std::int32_t findSlot(std::uint16_t id) const;
    std::uint16_t getReplacement(std::uint16_t sourceId) const;
    // Set while a picture command of the event runs; the event's end clears it.
    std::uint8_t m_busy = 0;

    // The other id of the slot that has the id; 0xFFFF when none does.
    std::uint16_t getCloneId(std::int32_t id) const;
    std::uint16_t getSourceId(std::int32_t id) const;

    void update(float dt);
    // Each shown picture's clone into its target (the field's render pass).
    void render();
    // The slots of draw layer 0, 1 or 2 in index order (the field's 2D pass).
    void draw(std::int32_t layer);
    bool isPictureShown(std::int32_t id) const;
    // The screen point a speech bubble of the character points at: the
    // picture's place and its box centre, moved by where the clone's head
    // stands off the middle of the slot camera's 1920 x 1080 view, plus the
    // slot's bubble offset; false without a built picture of the id.
    bool getPopupAnchor(std::int32_t id, float out[2]) const;

    CharaCloneSlot& get(std::uint32_t n) { return m_slots[n % kCount]; }
    const CharaCloneSlot& get(std::uint32_t n) const { return m_slots[n % kCount]; }
    std::uint32_t getLoadedTextureCount() const { return m_loadedTextures.count(); }

    // The grid of a slot's points: the first four as corners of a plain quad
    // unless all sixteen are enabled, the box, texture coordinates over a
    // target of the size, the picture, tint and border ring.
    static void buildMesh(CharaCloneSlot& slot, float targetWidth, float targetHeight);

private:
    void releaseSlot(CharaCloneSlot& slot);
    // The target, the mesh over its size and the sprites; false when the
    // slot has no target (it may have been released for it).
    bool rebuild(CharaCloneSlot& slot);
    void releaseSprites(CharaCloneSlot& slot);
    // Gives back the slot's target: the portrait target of its clone id or
    // the render slot held for its clone.
    void releaseTarget(CharaCloneSlot& slot);
    void placeSprites(CharaCloneSlot& slot);
    CharaCloneSlot* find(std::int32_t id) { return findOrCreateSlot(id, false); }
    const CharaCloneSlot* find(std::int32_t id) const;

    CharaCloneSlot m_slots[kCount];
    // Names of the textures the slots loaded, for the final unload (owned).
    Zizuz::PArray<char*> m_loadedTextures;
    std::uint8_t m_redirectToClones = 0;
    CharaCloneHost* m_host = nullptr;
    Listener* m_listener = nullptr;
    CharaRenderSlots* m_renderSlots = nullptr;
};
