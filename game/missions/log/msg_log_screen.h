// The message log's window as the player sees it: the log image, the face
// manager of the heard party lines with its replay, the pulse that sways
// the tab bar's icons and the pointer, and the drawing of both tabs over
// the dimmed field. Made for every log by the maker the start-up installs.
#pragma once

#include <cstdint>

#include "game/missions/msg_log_view.h"

class AVoiceImageMgr;
struct TextureEntry;
class UIItem_WaveSprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

class MsgLogScreen : public MsgLogView {
public:
    // The row geometry of both tabs on the 1920 x 1080 virtual screen.
    static constexpr float kBoxX = 396.0f;
    static constexpr float kBoxWidth = 1128.0f;
    static constexpr float kTextX = 496.0f;
    static constexpr float kMessageTextWidth = 976.0f;
    static constexpr float kLineTextX = 494.0f;
    static constexpr float kLineTextWidth = 792.0f;
    static constexpr float kViewHeight = 692.0f;
    static constexpr float kPointerFollow = 0.45f;
    // Pulse: the wave's swing (-2 to +2) over 0.8 s back and forth.
    static constexpr float kPulseAmplitude = 4.0f;
    static constexpr float kPulsePeriod = 0.8f;

    explicit MsgLogScreen(MsgLog& log);
    ~MsgLogScreen() override;

    void loadFaces() override;
    void releaseFaces() override;
    void replayActiveVoice(std::int32_t row, std::int32_t historyIndex) override;
    void update(float dt) override;
    void render() override;
    std::int32_t getReplayRow() const override;
    float getPulse() const override;

    // The steps of render, in drawing order.
    void drawLogTab(float alpha);
    void drawActiveVoiceTab(float alpha);
    void drawHeader(float slide, float alpha);
    void drawTabSwitcher(float alpha);
    // An additive nine-slice glow whose alpha beats with the play time.
    void drawHighlight(float x, float y, float width, float height, const float colour[4]);
    // The bar right of the list for a list `total` pixels long scrolled by
    // `offset` (0 at the top); nothing for an empty list.
    void drawScrollBar(float offset, float total);

    // The scroll bar's thumb for a list of the total: its length and top.
    static float thumbLength(float total);
    static float thumbTop(float offset, float total);

    AVoiceImageMgr* getFaces() const { return m_faces; }
    Zizuz::PRendering::PTexture2D* getLogImage() const;

private:
    void drawPointer(float aimedX, float aimedY, float alpha);

    TextureEntry* m_logImage = nullptr;
    AVoiceImageMgr* m_faces = nullptr;
    UIItem_WaveSprite* m_pulse = nullptr;
};

// The start-up's call: every log made afterwards draws through a screen.
void installMsgLogScreen();
