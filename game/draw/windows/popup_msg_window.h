// The speech bubble of field talk: a text window that places itself over
// its speaking character every frame, grows from its previous size to its
// new one when it opens, carries a name plate, can show the speaker's face
// beside the text and draws a bubble frame whose tail points at the
// speaker. Scripts choose the bubble kind, the face side and, through the
// shared placement block, fixed positions.
#pragma once

#include <cstdint>

#include "game/draw/windows/text_window.h"

class PopupMsgWindow : public TextWindow {
public:
    static constexpr std::uint32_t kBubbleVertices = 42;
    static constexpr std::uint32_t kBubbleIndices = 180;
    static constexpr float kMotionTime = 0.1f;
    // Face sides.
    static constexpr std::int32_t kFaceLeft = 1;
    static constexpr std::int32_t kFaceRight = 2;
    static constexpr std::int32_t kFaceAuto = 3;

    PopupMsgWindow();
    ~PopupMsgWindow() override;

    void update(float dt) override;
    void close(float) override;
    void release() override;
    bool create(DrawList* list) override;
    void drawBack() override;
    void drawBackAlt() override;
    int open(float fadeTime) override;
    void buildFrame() override;
    void buildFrameAlt() override;
    virtual void showFace(std::int32_t side);
    std::int32_t getFaceSide() const override { return faceShown; }
    virtual void drawFace();
    bool getFixedTextSize(float* width, float* height) const override;

    bool prepare(DrawList* list);
    bool resetText(DrawList* list) override { return prepare(list); }
    // Opening with typing and, when pending, the open motion.
    void openWithMotion(float fadeTime);
    void setBubble(std::int32_t kind);
    void setBubbleKind(std::int32_t kind);
    void calcPos(bool force, bool keep);
    // The tail slot 0 to 5 the bubble kind and direction choose.
    std::int32_t getTailSlot() const;

    float startW = 0.0f;
    float startH = 0.0f;
    float targetW = 0.0f;
    float targetH = 0.0f;
    float fixedTextW = 0.0f;
    float fixedTextH = 0.0f;
    float startX = 0.0f, startY = 0.0f, startZ = 0.0f;
    float targetX = 0.0f, targetY = 0.0f, targetZ = 0.0f;
    float motionTimer = 0.0f;
    float motionDuration = 0.0f;
    std::int32_t bubbleKind = 0;
    std::int32_t tailDirection = 7;
    std::uint8_t bubbleStyle = 10;
    std::uint8_t tailShown = 1;
    // A screen point the bubble points at instead of its speaker's head (a
    // monitor's screen, a render slot's centre), while set by its owner.
    bool anchorFixed = false;
    float fixedAnchor[2] = {};
    WindowVertex vertices[kBubbleVertices] = {};

private:
    void storeMesh(const WindowVertex (&built)[kBubbleVertices]);
    void createPlate();
    void placeFixed(const struct WindowPlacementBlock& block);
    // A party scene's row for the bubble; true when the fixed placements
    // are skipped for this placement.
    bool placeTalkRow(struct WindowPlacementBlock& block);
};

// What a message text asks of its bubble through its '#' tags.
struct PopupTextOptions {
    std::int32_t wait = 0;
    std::int32_t faceSide = -1;
    bool flag = false;
    std::int32_t style = -1;
};
// Walks a message text (control bytes 16, 23 and 25 carry 2 more bytes, 17
// and 18 four; 0 ends), at most 10000 steps; null reads nothing.
void scanTextOptions(const char* text, PopupTextOptions& out);
std::int32_t bubbleKindToStyle(std::int32_t kind);
