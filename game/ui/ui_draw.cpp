// The widgets' drawing entry and its recorder.
#include "game/ui/ui_draw.h"

#include <cstring>

#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"

namespace UIDraw {

namespace detail {

// The drawing functions below test this pointer and, when it is set, append a Call before passing
// the same arguments on to the renderer. The Recorder belongs to whoever installed it and must
// outlive its installation. Nothing here empties its calls, so they pile up over frames until the
// owner clears them.
Recorder* recorder = nullptr;

}  // namespace detail

namespace {

// Gives a recorded call its own four floats, so the caller's array may change afterwards. A null
// input is recorded as the fallback, while the renderer still receives the null itself.
void copy4(float* out, const float* in, const float* fallback) {
    const float* from = in != nullptr ? in : fallback;
    std::memcpy(out, from, 4 * sizeof(float));
}

const float kOne[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kZero[4] = {};

// Snapshots position, scale, angle and colours by value, but the sprite, texture and camera stay
// plain pointers. Those may be followed only while their objects live; the sprite itself must not
// be null.
Call spriteCall(Call::Kind kind, const CustomSprite* sprite) {
    Call call;
    call.kind = kind;
    call.sprite = sprite;
    call.texture = sprite->m_texture;
    call.x = sprite->m_position[0];
    call.y = sprite->m_position[1];
    call.scale[0] = sprite->m_scale[0];
    call.scale[1] = sprite->m_scale[1];
    call.angle = sprite->m_angle;
    copy4(call.colour, sprite->m_colour, kOne);
    copy4(call.specular, sprite->m_specular, kZero);
    call.camera = sprite->m_camera3D;
    return call;
}

}  // namespace

// The matches keep their recorded order and are full copies, vertices and text included, so they
// stay valid after calls is cleared.
std::vector<Call> Recorder::ofKind(Call::Kind kind) const {
    std::vector<Call> out;
    for (const Call& call : calls) {
        if (call.kind == kind) {
            out.push_back(call);
        }
    }
    return out;
}

// With a 256 texel wide texture, texel 64 becomes 64 / 256 = 0.25; with a null texture the divisor
// is 1 and the result stays finite.
float textureWidth(const Zizuz::PRendering::PTexture2D* tex) {
    return tex != nullptr && tex->m_width > 0 ? static_cast<float>(tex->m_width) : 1.0f;
}

float textureHeight(const Zizuz::PRendering::PTexture2D* tex) {
    return tex != nullptr && tex->m_height > 0 ? static_cast<float>(tex->m_height) : 1.0f;
}

// Installing a recorder simply replaces the previous one, so code that nests recordings has to
// save getRecorder() first and put it back afterwards.
void setRecorder(Recorder* recorder) {
    detail::recorder = recorder;
    // The camp's faces draw below the widgets; while recording they come
    // through here too.
    ChrFaces::setQuadDrawer(recorder != nullptr ? &UIDraw::texture : nullptr);
}
Recorder* getRecorder() { return detail::recorder; }

int texture(Zizuz::PRendering::PTexture2D* tex, float x, float y, float left, float top, float right, float bottom,
            float u0, float v0, float u1, float v1, float angle, const float* colour, const float* specular,
            std::uint32_t flags) {
    if (detail::recorder != nullptr) {
        Call call;
        call.kind = Call::kTexture;
        call.texture = tex;
        call.x = x;
        call.y = y;
        call.left = left;
        call.top = top;
        call.right = right;
        call.bottom = bottom;
        call.u0 = u0;
        call.v0 = v0;
        call.u1 = u1;
        call.v1 = v1;
        call.angle = angle;
        copy4(call.colour, colour, kOne);
        copy4(call.specular, specular, kZero);
        call.flags = flags;
        // This quad takes no matrix argument, so the camera current at the moment of the call is
        // noted. Only the pointer is kept, not the matrix behind it.
        call.camera = getSpriteCamera();
        detail::recorder->calls.push_back(std::move(call));
    }
    return drawTexture(tex, x, y, left, top, right, bottom, u0, v0, u1, v1, angle, colour, specular, flags);
}

int textureRect(Zizuz::PRendering::PTexture2D* tex, float x0, float y0, float x1, float y1, float u0, float v0,
                float u1, float v1, float angle, const float* colour, const float* specular, const float* matrix,
                std::uint32_t flags) {
    if (detail::recorder != nullptr) {
        Call call;
        call.kind = Call::kTextureRect;
        call.texture = tex;
        call.left = x0;
        call.top = y0;
        call.right = x1;
        call.bottom = y1;
        call.u0 = u0;
        call.v0 = v0;
        call.u1 = u1;
        call.v1 = v1;
        call.angle = angle;
        copy4(call.colour, colour, kOne);
        copy4(call.specular, specular, kZero);
        call.flags = flags;
        // The caller's matrix is kept by pointer, unlike in mesh3D, so it can be read from the
        // record only as long as the caller keeps it alive.
        call.camera = matrix;
        detail::recorder->calls.push_back(std::move(call));
    }
    return drawTextureRect(tex, x0, y0, x1, y1, u0, v0, u1, v1, angle, colour, specular, matrix, flags);
}

void text(float x, float y, const char* shown, std::uint32_t colour, float alpha, float fontSize, float widthScale,
          std::uint32_t shadow) {
    // Must come before the recording, because assigning a null pointer to the call's std::string
    // is undefined. An empty string still passes.
    if (shown == nullptr) {
        return;
    }
    if (detail::recorder != nullptr) {
        Call call;
        call.kind = Call::kText;
        call.x = x;
        call.y = y;
        call.left = fontSize;
        call.right = widthScale;
        // Splits the word into channels of 0 to 1: 0xFF8040 gives 1.0, about 0.502 and about
        // 0.251.
        call.colour[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
        call.colour[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
        call.colour[2] = static_cast<float>(colour & 0xFF) / 255.0f;
        call.colour[3] = alpha;
        call.text = shown;
        call.flags = shadow;
        detail::recorder->calls.push_back(std::move(call));
    }
    // Fetched after the recording, so texts are recorded even when there is no application to draw
    // them.
    KX3App* app = getApp();
    if (app != nullptr) {
        // Forcing the top byte to FF makes 0x00FF8040 into 0xFFFF8040, which leaves transparency
        // to the alpha argument alone.
        app->drawText(x, y, shown, colour | 0xFF000000u, 0.0f, alpha, fontSize, widthScale, shadow, 1.0f, 0, false, false,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    }
}

float textWidth(const char* shown, float fontSize) {
    KX3App* app = getApp();
    if (app == nullptr || shown == nullptr) {
        return 0.0f;
    }
    float width = 0.0f;
    float height = 0.0f;
    app->measureText(shown, fontSize, 0, &width, &height);
    return width;
}

void threeSlice(Zizuz::PRendering::PTexture2D* tex, float x, float y, float width, float srcHeight, float srcX,
                float srcY, float leftCapWidth, float middleSrcWidth, float rightCapWidth, const float* colour,
                const float* addColour, float height, float scaleX, std::uint32_t drawFlags) {
    // A null texture leaves no record here, unlike in the quad functions, but the call is still
    // passed on.
    if (detail::recorder != nullptr && tex != nullptr) {
        Call call;
        call.kind = Call::kThreeSlice;
        call.texture = tex;
        call.x = x;
        call.y = y;
        // The middle takes what the caps leave and never goes below zero. Width 100 with caps of
        // 20 gives a middle of 60; width 30 gives 0, so the recorded bar is 40 wide, more than was
        // asked for.
        const float middle = width - leftCapWidth - rightCapWidth > 0.0f ? width - leftCapWidth - rightCapWidth : 0.0f;
        // scaleX applies to the whole width, caps included, but not to the height: a width of 100
        // at scale 2 is recorded as 200.
        call.right = (leftCapWidth + middle + rightCapWidth) * scaleX;
        call.bottom = height > 0.0f ? height : srcHeight;
        call.u0 = srcX;
        call.v0 = srcY;
        copy4(call.colour, colour, kOne);
        copy4(call.specular, addColour, kZero);
        call.flags = drawFlags;
        detail::recorder->calls.push_back(std::move(call));
    }
    drawThreeSlice(tex, x, y, width, srcHeight, srcX, srcY, leftCapWidth, middleSrcWidth, rightCapWidth, colour,
                   addColour, height, scaleX, drawFlags);
}

// Uses the recorder without testing it, so callers check for one first, as the inline sprite()
// does.
void detail::recordSprite(const CustomSprite* s) { detail::recorder->calls.push_back(spriteCall(Call::kSprite, s)); }

void spriteDraw(CustomSprite* s, Zizuz::PRendering::PTexture2D* tex, const float* colour) {
    if (detail::recorder != nullptr) {
        Call call = spriteCall(Call::kSpriteDraw, s);
        if (tex != nullptr) {
            call.texture = tex;
        }
        // The test is needed because copy4 would replace a null colour with white and lose the
        // sprite's own colour taken by spriteCall.
        if (colour != nullptr) {
            copy4(call.colour, colour, kOne);
        }
        detail::recorder->calls.push_back(std::move(call));
    }
    s->draw(tex, colour);
}

int mesh3D(Zizuz::PRendering::PMeshInstance* instance, Zizuz::PRendering::PTexture2D* tex, float su, float sv,
           float ou, float ov, const float* colour, const float* specular, const float* matrix,
           std::int32_t technique) {
    if (detail::recorder != nullptr) {
        Call call;
        call.kind = Call::kMesh3D;
        call.texture = tex;
        call.u0 = su;
        call.v0 = sv;
        call.u1 = ou;
        call.v1 = ov;
        copy4(call.colour, colour, kOne);
        copy4(call.specular, specular, kZero);
        // Without a matrix the record keeps its zero-filled default. Otherwise 16 floats are
        // copied, so the caller's matrix may be a temporary.
        if (matrix != nullptr) {
            std::memcpy(call.matrix, matrix, sizeof(call.matrix));
        }
        call.technique = technique;
        detail::recorder->calls.push_back(std::move(call));
    }
    return drawSpriteMesh3D(instance, tex, su, sv, ou, ov, colour, specular, matrix, technique);
}

int mesh(CustomSprite* s, const float* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
         std::uint32_t indexCount, std::uint32_t primitiveType) {
    if (detail::recorder != nullptr) {
        Call call;
        call.kind = Call::kMesh;
        call.sprite = s;
        call.texture = s->m_texture;
        // Copies 9 floats per vertex, so 4 vertices store 36 floats and the caller may reuse its
        // buffer. Of the indices only the count is recorded.
        call.vertices.assign(vertices, vertices + vertexCount * 9);
        call.indexCount = indexCount;
        detail::recorder->calls.push_back(std::move(call));
    }
    // The first upload creates the mesh and fixes its primitive type; later ones replace only
    // vertices and indices, and primitiveType is then ignored.
    if (!s->hasMesh()) {
        return s->createSprite(nullptr, vertices, vertexCount, indices, indexCount, primitiveType, 1);
    }
    return s->setMeshDataBlock(vertices, vertexCount, indices, indexCount);
}

}  // namespace UIDraw
