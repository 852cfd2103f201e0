// A model's picture for a screen of the battle interface: the character is
// rendered alone into one of the application's large bust-shot targets by
// the field's portrait render, and the target's middle square is drawn as
// the picture's rectangle on the screen.
#pragma once

#include <cstdint>

class CharWork;
class FieldMap;

namespace Zizuz::PRendering {
class PRenderTarget;
}

class ModelImageRenderer {
public:
    // The bust-shot size class the picture takes (the 1920 x 1080 ones).
    static constexpr std::int32_t kTargetSize = 1;
    // The picture fades in over this time once its first render is done.
    static constexpr float kFadeInTime = 0.2f;

    ModelImageRenderer() = default;
    ~ModelImageRenderer() { release(); }
    ModelImageRenderer(const ModelImageRenderer&) = delete;
    ModelImageRenderer& operator=(const ModelImageRenderer&) = delete;

    // Takes a target for the model's picture, drawn at (x, y) of the screen
    // at the size; false (nothing held, a line logged by the application)
    // when every target is in use or the model is null.
    bool prepare(CharWork* model, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void update(float dt);
    // Renders the model into the target from lookAt + distance along the
    // angles (pitch, yaw, roll in radians): 0, else the portrait render's
    // failure (1 without a target or a field).
    int render(FieldMap* field, const float lookAt[3], const float angles[3], float distance, float fov,
               float nearClip, float farClip);
    // The picture at its place with the alpha; nothing before its first
    // render.
    void draw(float alpha) const;
    // Gives the target back.
    void release();

    CharWork* getModel() const { return m_model; }
    Zizuz::PRendering::PRenderTarget* getTarget() const { return m_target; }
    bool isRendered() const { return m_rendered != 0; }
    // The picture's fade-in, 0 to 1.
    float getFade() const { return m_fade; }
    // The target's texels the picture shows (u0, v0, u1, v1): the middle
    // part of the picture's aspect.
    void sourceRect(float out[4]) const;

private:
    CharWork* m_model = nullptr;
    Zizuz::PRendering::PRenderTarget* m_target = nullptr;
    float m_rect[4] = {};
    float m_fade = 0.0f;
    std::uint8_t m_rendered = 0;
};
