// The widgets' drawing entry: every quad, sprite draw and mesh upload of a
// widget goes through here to the sprite renderer, and is also handed to an
// installed recorder, so that a tool or test can see the calls a widget
// tree makes in a frame (the recorder does not replace the drawing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/draw/custom_sprite.h"

namespace Zizuz::PRendering {
class PMeshInstance;
class PTexture2D;
}

namespace UIDraw {

struct Call {
    enum Kind : std::uint8_t { kTexture, kTextureRect, kSprite, kSpriteDraw, kMesh, kMesh3D, kThreeSlice, kText };
    Kind kind = kTexture;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    // Quads: the pivot (drawTexture) and the rectangle about it, or the
    // rectangle on the screen (drawTextureRect: x, y unused); texture
    // coordinates 0..1; angle in radians.
    float x = 0.0f, y = 0.0f;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    float angle = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {};
    std::uint32_t flags = 0;
    const float* camera = nullptr;
    // Texts: the text at (x, y), its size in left, the width scale in right,
    // the colour word's channels and the alpha in colour.
    std::string text;
    // Three-slice bars: at (x, y), right the drawn width and bottom the drawn
    // height, u0 and v0 the source's texels.
    // Sprites: the sprite as it was drawn (its position, scale, angle and
    // colour above); meshes: the uploaded vertices, 9 floats each.
    const CustomSprite* sprite = nullptr;
    float scale[2] = {1.0f, 1.0f};
    std::vector<float> vertices;
    std::uint32_t indexCount = 0;
    // 3D meshes: the world matrix (row vectors) and the technique.
    float matrix[16] = {};
    std::int32_t technique = 0;
};

struct Recorder {
    std::vector<Call> calls;
    std::vector<Call> ofKind(Call::Kind kind) const;
};

// A texture's size in texels, at least 1 so that texels divide safely.
float textureWidth(const Zizuz::PRendering::PTexture2D* texture);
float textureHeight(const Zizuz::PRendering::PTexture2D* texture);

// Null stops recording.
void setRecorder(Recorder* recorder);
Recorder* getRecorder();

int texture(Zizuz::PRendering::PTexture2D* texture, float x, float y, float left, float top, float right,
            float bottom, float u0, float v0, float u1, float v1, float angle, const float* colour,
            const float* specular, std::uint32_t flags);
int textureRect(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1, float u0, float v0,
                float u1, float v1, float angle, const float* colour, const float* specular, const float* matrix,
                std::uint32_t flags);
// The application's text draw of a panel: at (x, y), ARGB colour word
// (its alpha ignored), the alpha, font size, width scale and shadow colour
// word (0 none, recorded in the call's flags); nothing without an
// application.
void text(float x, float y, const char* text, std::uint32_t colour, float alpha, float fontSize, float widthScale,
          std::uint32_t shadow = 0);
// The width of the text at the size, 0 without an application.
float textWidth(const char* text, float fontSize);
// drawThreeSlice, recorded as one call.
void threeSlice(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float srcHeight, float srcX,
                float srcY, float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                const float* addColour, float height, float scaleX, std::uint32_t drawFlags);
namespace detail {
// The installed recorder (null: none).
extern Recorder* recorder;
void recordSprite(const CustomSprite* sprite);
}  // namespace detail

// CustomSprite::render, and CustomSprite::draw with its overrides.
// Inline: every sprite widget's render ends here.
inline void sprite(CustomSprite* s) {
    if (detail::recorder != nullptr) {
        detail::recordSprite(s);
    }
    s->render();
}
void spriteDraw(CustomSprite* sprite, Zizuz::PRendering::PTexture2D* texture, const float* colour);
// drawSpriteMesh3D of a mesh instance.
int mesh3D(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* texture, float su, float sv,
           float ou, float ov, const float* colour, const float* specular, const float* matrix,
           std::int32_t technique);
// Creates the sprite's mesh the first time, replaces its data later; the
// sprite's result code.
int mesh(CustomSprite* sprite, const float* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
         std::uint32_t indexCount, std::uint32_t primitiveType);

}  // namespace UIDraw
