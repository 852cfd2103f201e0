// The base of the older 2D window family: a sprite whose one mesh is a
// nine-slice frame cut from a system window image, with an open/close alpha
// fade, the flags word the whole family shares, content margins, a frame
// style, a hold timer, a 3D placement and a placement for the headset view.
// Talk and message windows, the name plate, speech bubbles and list menus
// derive from it; the owner of its draw list updates and renders it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/draw/custom_sprite.h"

// One vertex of the 2D sprite format (4101): position, texture point, colour.
struct WindowVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class Window : public CustomSprite {
public:
    // Flags word bits.
    static constexpr std::uint32_t kVisible = 0x1;
    static constexpr std::uint32_t kOpening = 0x2;
    static constexpr std::uint32_t kClosing = 0x4;
    static constexpr std::uint32_t kOpen = 0x8;
    static constexpr std::uint32_t kActive = 0x10;
    static constexpr std::uint32_t kReleaseWhenClosed = 0x20;
    static constexpr std::uint32_t kFollowSpeaker = 0x40;
    static constexpr std::uint32_t kMotionPending = 0x80;
    static constexpr std::uint32_t kNoWaitMarker = 0x200;
    static constexpr std::uint32_t kFixedTextSize = 0x4000;
    static constexpr std::uint32_t kFrozen = 0x10000;
    static constexpr std::uint32_t kTalkWindow = 0x20000;
    static constexpr std::uint32_t kPopup = 0x40000;
    static constexpr std::uint32_t kClearedByOpen = 0x80000;
    static constexpr std::uint32_t kVrPlacement = 0x100000;
    static constexpr std::uint32_t kVrOverlay = 0x200000;

    static constexpr std::uint32_t kFrameVertices = 16;
    static constexpr std::uint32_t kFrameIndices = 54;
    static constexpr float kFadeTime = 0.2f;
    // World units of one window pixel in the 3D placements at scale 1.
    static constexpr float kPixelUnit = 1.0f / 540.0f;

    Window();
    ~Window() override;

    void render() override;
    void update(float dt) override;
    // Starts the closing fade (the argument is not used: the fade is 0.2 s).
    void close(float) override;
    void release() override;

    virtual void reset();
    virtual bool create(DrawList* list);
    virtual void drawBack();
    virtual void drawBackAlt();
    virtual void drawText() {}
    virtual void drawWaitCursor();
    virtual int open(float fadeTime);
    // Left, right, top, bottom.
    virtual void getFrameCorner(std::int16_t out[4]) const;
    virtual void buildFrame();
    virtual void buildFrameAlt();
    virtual void centerOnScreen(bool horizontal, bool vertical);
    // The last five operations place the window in 3D space. setMatrix
    // hands a copy of the 16 values (null: nothing) to setMatrixValues,
    // which makes them the draw matrix. The placement operations change the
    // window's base placement (three axis rows and a translation row, rows
    // of four, a point a row vector on the left) and draw with it in world
    // units: diag(1/540, -1/540, 1, 1) x base.
    virtual void setMatrix(const float* matrix);
    virtual void setMatrixValues(const float values[16]);
    virtual void setPlacementPosition(const Zizuz::Math::Vector3& position);
    // The axis rows keep their lengths (the scale).
    virtual void setPlacementRotation(const Zizuz::Math::Vector3& angles);
    // The axis rows keep their directions (the rotation).
    virtual void setPlacementScale(const Zizuz::Math::Vector3& scale);

    void setOrigin(float left, float top, float right, float bottom);
    void setActive(bool on);
    // The active bit as the scripts set it (a text window waits for the
    // player and may show its page-wait marker); the old flags without it.
    std::uint32_t setNoInput(bool on);
    // The text-state reset a reused window takes before its next text:
    // only the popup bit of the flags stays, the sub-state clears, and the
    // window enters the draw list (a speech bubble also keeps its start).
    virtual bool resetText(DrawList* list);
    void setVrPlacement(float offsetX, float offsetY, float distance, float scale);
    // The 3D placement the sprite's own setters left (the field's sprite
    // placements) taken into the window's placement matrix.
    void takeSpritePlacement() {
        const CustomSprite& sprite = *this;
        using Zizuz::Math::Vector3;
        setPlacementScale(Vector3(sprite.m_scale3D[0], sprite.m_scale3D[1], sprite.m_scale3D[2]));
        setPlacementRotation(Vector3(sprite.m_rotation3D[0], sprite.m_rotation3D[1], sprite.m_rotation3D[2]));
        setPlacementPosition(Vector3(sprite.m_position3D[0], sprite.m_position3D[1], sprite.m_position3D[2]));
    }
    void resetTextScale() { textScale = 1.0f; }
    // The name a script gives the window ("wndMain"), cut at 15 bytes.
    void setWindowName(const char* name) { std::snprintf(windowName, sizeof windowName, "%s", name); }

    bool isOpen() const { return (m_flags & kOpen) != 0; }
    bool isShown() const { return (m_flags & (kOpening | kClosing | kOpen)) != 0; }
    bool isReady() const;
    // The frame vertices buildFrame and buildFrameAlt hand to the mesh.
    void computeFrame(WindowVertex out[kFrameVertices]) const;
    void computeFrameAlt(WindowVertex out[kFrameVertices]) const;

    std::uint32_t m_flags = 0;
    // The matrix the window is drawn with (not owned; null: plain 2D), and
    // the two matrices of the 3D placement, made on first use.
    float* placement = nullptr;
    float* baseMatrix = nullptr;
    float* drawMatrix = nullptr;
    float vrOffsetX = 0.0f;
    float vrOffsetY = 0.0f;
    float vrDistance = 0.0f;
    float vrScale = 1.0f;
    LerpedValue<float> alpha;
    float textSize = 42.0f;
    float textScale = 1.0f;
    float holdTime = 0.0f;
    float marginLeft = 0.0f;
    float marginTop = 0.0f;
    float marginRight = 0.0f;
    float marginBottom = 0.0f;
    std::uint8_t style = 0;
    std::uint8_t subState = 0;
    // The frame's alpha against the fade's (the text keeps the fade's).
    float backAlpha = 1.0f;
    std::int32_t layoutScratch[32] = {};
    char windowName[16] = {};

protected:
    // Advances the fade; true when the window released itself.
    bool updateFade(float dt);
    void freeMatrices();
    // The frame mesh in the window's colour, its alpha times backAlpha.
    void drawFrame(Zizuz::PRendering::PTexture2D* image);
    // The 3D placement matrices, made as identity on first use.
    void ensureMatrices();
    // The 4 x 4 frame grid from its column and row lines and their texel
    // lines (divided by the image's size) into the window's mesh.
    void storeFrameGrid(const float x[4], const float y[4], const float u[4], const float v[4], float imageW,
                        float imageH);
    // diag(1/540, -1/540, 1, 1) x base handed to setMatrixValues.
    void drawWithBase();
};
