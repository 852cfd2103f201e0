// The battle's full-screen cut-ins: one widget runs one cut-in at a time
// as a numbered state machine (the numbers are what the callers write and
// read), loading the queued characters' pictures when a cut-in is asked
// for and letting them go when it ends. The pieces are its children: the
// two eye strips of a link cut-in, the slanted panels of a rush, the
// four-cornered panels of a burst, the screen wedges of the valiant rage
// and the live 3-D strip of one character's special action.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/draw/char_render_view.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class CharWork;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIScript;
struct BattleUIData;
struct TextureEntry;

namespace Zizuz::PRendering {
class PRenderTarget;
class PTexture2D;
}  // namespace Zizuz::PRendering

// One eye strip of the link cut-in: the character's eye picture under its
// mask, the repeating overlay under the same mask and the dimming bar.
class UIBtlCutIn_Eye : public UIItem {
public:
    // Mode 1 the first (lower) eye, 0 the second.
    UIBtlCutIn_Eye(const BattleTable* table, UIScript* ui, Zizuz::PRendering::PTexture2D* picture,
                   Zizuz::PRendering::PTexture2D* mask, std::int32_t mode);
    ~UIBtlCutIn_Eye() override;
    bool update(float dt) override;
    void render() override;
    // The eye picture's rectangle height (0 without its row).
    float pictureHeight() const;

    std::int32_t mode = 0;
    UIItem_Sprite2* picture = nullptr;
    UIItem_Sprite2* overlay = nullptr;
    UIItem_Sprite2* bar = nullptr;
};

// What the rush, burst and valiant-rage panels share: the picture on its
// own mesh, the overlay and decorations, and the two texture scrolls.
class UIBtlCutIn_RushBase : public UIItem {
public:
    using Vector2 = Zizuz::Math::Vector2;
    ~UIBtlCutIn_RushBase() override;
    bool update(float dt) override;
    void render() override;
    // The direction the panel flies out along (zero but in the valiant
    // rage).
    virtual Vector4 getFlyDirection() const { return Vector4::zero(); }
    // The panel's colour and add-colour (only the valiant rage's overlay
    // takes them).
    virtual void setColors(const Vector4& colour, const Vector4& addColour) {
        (void)colour;
        (void)addColour;
    }
    // Texel offsets of the picture's or the overlay's texture, eased over
    // the duration (0 jumps).
    void scrollPicture(float dx, float dy, float duration, std::int32_t curve);
    void scrollOverlay(float dx, float dy, float duration, std::int32_t curve);

    UIItem_Sprite* picture = nullptr;
    UIItem_Line* band = nullptr;
    UIItem_Sprite* overlay = nullptr;
    UIItem_Sprite2* decorations[3] = {};
    LerpedValue<Vector2> pictureScroll;
    LerpedValue<Vector2> overlayScroll;

protected:
    // The picture over what the panel drew before, blended by its alpha in
    // the second sprite view.
    void renderPicture();
    void updatePieces(float dt);
    // The scroll's current offset on the sprite's texture coordinates.
    static void applyScroll(UIItem_Sprite* sprite, const Vector2& offset);
};

// One slanted panel of a rush (kinds 0 to 3).
class UIBtlCutIn_Rush : public UIBtlCutIn_RushBase {
public:
    // False when the panel's rows or sprites cannot be made.
    bool build(const BattleTable* table, UIScript* ui, Zizuz::PRendering::PTexture2D* texture, std::int32_t panelKind);
    std::int32_t kind = 0;
};

// One four-cornered panel of a burst (kinds 4 to 10).
class UIBtlCutIn_Burst : public UIBtlCutIn_RushBase {
public:
    bool build(const BattleTable* table, UIScript* ui, Zizuz::PRendering::PTexture2D* texture, std::int32_t panelKind);
    std::int32_t kind = 0;
};

// One wedge of the screen in the valiant rage's cut-in of n characters.
class UIBtlCutIn_VRage : public UIBtlCutIn_RushBase {
public:
    ~UIBtlCutIn_VRage() override;
    // Picture i of n, the wedges turned by the offset in degrees.
    bool build(Zizuz::PRendering::PTexture2D* texture, Zizuz::PRendering::PTexture2D* back0,
               Zizuz::PRendering::PTexture2D* back1, std::int32_t index, std::int32_t count, float offsetDegrees);
    bool update(float dt) override;
    void render() override;
    Vector4 getFlyDirection() const override { return flyDirection; }
    void setColors(const Vector4& colour, const Vector4& addColour) override;

    Vector4 flyDirection = Vector4::zero();
    std::int32_t panelIndex = 0;
    // The angle of the wedge's first rim vertex, degrees.
    float rimAngle = 0.0f;
    UIItem_Sprite* secondBack = nullptr;
};

// A sprite on its own mesh of the vertices (9 floats each) and triangle
// indices, at (0, 0) with alpha 1 under the parent; null when no sprite can
// be made.
UIItem_Sprite* makeCutInMesh(UIItem* parent, const float* vertices, std::uint32_t vertexCount,
                             const std::uint16_t* indices, std::uint32_t indexCount,
                             Zizuz::PRendering::PTexture2D* texture);

// A sector sprite of the valiant rage: layer 0 the picture, 1 the bent back
// overlay (64 x 32 cells), 2 the second back; built in the shared scratch
// buffers, which go back to their pool. The first rim vertex's angle goes to
// rimAngle when given. Null when no sprite or scratch buffer can be had.
UIItem_Sprite* buildWedgeSprite(Zizuz::PRendering::PTexture2D* texture, float radius, std::int32_t count,
                                float widthDegrees, float angleDegrees, std::int32_t layer, float* rimAngle);

// The target back off the battle's bust-shot list (its second list with
// second); a target on neither does nothing.
void releaseBustshotTarget(BattleProc& battle, Zizuz::PRendering::PRenderTarget* target, bool second);

// One character drawn live into a bust-shot target, shown as a 384-wide
// strip with a slanted left edge over a dark red backdrop.
class UIBtlCutIn_3DChar : public UIItem {
public:
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    UIBtlCutIn_3DChar() = default;
    ~UIBtlCutIn_3DChar() override;
    // The strip of the character in the target (taken from the battle,
    // which gets it back with the strip); false, with nothing made, without
    // either.
    bool build(BattleProc* battle, CharWork* character, RenderTarget* target);
    // A portrait panel: the character in the target (the caller's, kept by
    // it) at the render size, on the quad's corners (top left, top right,
    // bottom left, bottom right) with their texture coordinates.
    bool buildPortrait(CharWork* character, RenderTarget* target, std::int16_t width, std::int16_t height,
                       const float corners[4][2], const float uvs[4][2]);
    void colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) override;
    bool update(float dt) override;
    void render3D() override;
    void render() override;

    CharRenderView view;
    UIItem_Sprite* picture = nullptr;
    UIItem_Sprite* background = nullptr;
    float zoom = -1.0f;
    // The application's second light set (the target then goes back to the
    // battle's second list).
    std::uint8_t alternateLights = 0;
    BattleProc* owner = nullptr;
};

class UIBtlCutIn : public UIItem {
public:
    using Vector4 = Zizuz::Math::Vector4;
    // The longest picture name a cut-in composes (with its end).
    static constexpr std::uint32_t kNameSize = 32;
    // The most characters one cut-in queues.
    static constexpr std::uint32_t kNameCapacity = 8;

    // The states the callers write and read.
    enum State : std::int32_t {
        kIdle = 0,
        kEyeRequest = 1,
        kEyeSquash = 5,
        kRushRequest = 7,
        kRushReady = 9,
        kRushShow = 10,
        kBurstRequest = 15,
        kBurstReady = 17,
        kBurstShow = 18,
        kBurstShown = 20,
        kBurstClose = 21,
        kStripRequest = 23,
        kStripShown = 25,
        kStripClose = 26,
        kRageRequest = 28,
        kRageReady = 30,
        kRageShow = 31,
        kRageShown = 32,
        kRageFlyOut = 33,
        kEnd = 35,
    };

    struct Name {
        char text[kNameSize] = {};
    };

    // Without a battle, table or script the cut-in runs without them (its
    // pictures and rows then are missing).
    explicit UIBtlCutIn(BattleProc* battle = nullptr, const BattleTable* table = nullptr, UIScript* ui = nullptr);
    ~UIBtlCutIn() override;

    // The character's picture code queued (once); false for a null
    // character, one without a model or a full queue.
    bool addChar(const BattleCharWork* character);
    // The same by character id (0xffff: nothing).
    bool addCharById(std::uint16_t id);
    // A giant-robot battle's face: kind 0 the character, 1 its unit, both
    // by their id's picture code.
    bool addFace(std::uint16_t id, std::int32_t kind);
    void clearNames() { (void)names.reset(); }
    std::uint32_t nameCount() const { return names.count(); }
    const char* name(std::uint32_t n) const { return n < names.count() ? names[n].text : nullptr; }
    // The valiant rage's panel colour and add-colour.
    void setColors(const Vector4& colour, const Vector4& addColour) {
        panelColour = colour;
        panelAddColour = addColour;
    }
    // The character of the next 3-D strip.
    void setStripChar(BattleCharWork* character) { stripChar = character; }
    // Writes the state (the callers' requests and steps).
    void setPhase(std::int32_t phase) { state = phase; }

    // Each queued name behind the prefix, its load asked for; false, the
    // names dropped, when a picture does not exist or a name does not fit.
    bool loadImages(const char* prefix);
    bool imagesReady() const;
    // Every piece deleted, the battle script's slots 16-18 and every loaded
    // picture let go; the names stay.
    void releaseAll();

    bool update(float dt) override;
    void render() override;
    void render3D() override;

    std::int32_t state = 0;
    float holdTimer = 0.0f;
    Zizuz::PArray<UIBtlCutIn_Eye*> eyes;
    Zizuz::PArray<UIItem*> panels;
    UIBtlCutIn_3DChar* strip = nullptr;
    Zizuz::PArray<UIItem_Sprite*> sprites;
    BattleCharWork* stripChar = nullptr;
    Zizuz::PArray<Name> names;
    Zizuz::PArray<TextureEntry*> masks;
    Zizuz::PArray<TextureEntry*> images;
    Vector4 panelColour = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4 panelAddColour = Vector4::zero();

    BattleProc* battle = nullptr;
    const BattleTable* table = nullptr;
    UIScript* ui = nullptr;

private:
    void step(float dt);
    // The name queued unless it already is; false when the queue is full.
    bool queueName(const Name& code, const char* caller);
    // The queued mask or back pictures.
    bool queueMask(const char* name);
    Zizuz::PRendering::PTexture2D* imageTexture(std::uint32_t n) const;
    Zizuz::PRendering::PTexture2D* maskTexture(std::uint32_t n) const;
    bool piecesIdle() const;
    bool startRequest(std::uint32_t needed, const char* prefix, bool eyeMasks);
    void buildEyes();
    void buildRush();
    void buildBurst();
    void buildBurstStrips();
    void buildBurstCentre();
    bool buildStrip();
    void buildRage();
    void buildRageEdge(const UIBtlCutIn_VRage* panel, std::int32_t n);
    void foldPanels(bool withSprites);
    void flyOut();
};
