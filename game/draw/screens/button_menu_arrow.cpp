#include "game/draw/screens/button_menu_arrow.h"

#include <cmath>
#include <new>

#include "game/draw/custom_sprite.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/window_images.h"
#include "game/ui/ui_wave.h"

namespace {

// The arrow picture of "I_WINDOW1" and how it swings: 12 pixels sideways
// and back every 0.65 s.
constexpr float kWidth = 96.0f;
constexpr float kHeight = 64.0f;
constexpr float kTexelTop = 384.0f;
constexpr float kSwing = 12.0f;
constexpr float kPeriod = 0.65f;

class WaveArrow : public ButtonMenuArrow {
public:
    bool init() {
        const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 1024.0f, 512.0f);
        if (!m_sprite.init(nullptr, 0.0f, 0.0f, kWidth, kHeight, 0.0f, kTexelTop, kWidth, kTexelTop + kHeight,
                           image.texture)) {
            return false;
        }
        m_sprite.setWave(kSwing, 0.0f, kPeriod, true, 3);
        m_sprite.waveOffsetX = m_sprite.waveOffsetY = 0.0f;
        return true;
    }
    void moveTo(float x, float y, float duration, std::int32_t curve) override { m_sprite.moveTo(x, y, duration, curve); }
    void update(float dt) override { (void)m_sprite.update(dt); }
    // Drawn at whole pixels: at a fraction of one, filtering spread the
    // arrow's one-texel ring over two columns, half of it with the texels
    // round its piece of the sheet. The wave's own offsets are kept.
    void render() override {
        const CustomSprite* sprite = m_sprite.getSprite();
        if (sprite == nullptr) {
            return;
        }
        const float waveX = m_sprite.waveOffsetX;
        const float waveY = m_sprite.waveOffsetY;
        const float x = sprite->m_position[0];
        const float y = sprite->m_position[1];
        m_sprite.waveOffsetX = std::round(x + waveX) - x;
        m_sprite.waveOffsetY = std::round(y + waveY) - y;
        m_sprite.render();
        m_sprite.waveOffsetX = waveX;
        m_sprite.waveOffsetY = waveY;
    }
    void getTarget(float& x, float& y) const override {
        x = m_sprite.getPositionValue().target.getX();
        y = m_sprite.getPositionValue().target.getY();
    }
    void getPosition(float& x, float& y) const override {
        x = m_sprite.getPositionValue().current.getX();
        y = m_sprite.getPositionValue().current.getY();
    }

private:
    UIItem_WaveSprite m_sprite;
};

ButtonMenuArrow* makeArrow() {
    WaveArrow* arrow = new (std::nothrow) WaveArrow;
    if (arrow != nullptr && !arrow->init()) {
        delete arrow;
        return nullptr;
    }
    return arrow;
}

}  // namespace

void installButtonMenuArrow() { setButtonMenuArrowMaker(&makeArrow); }
