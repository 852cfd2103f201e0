// The field's four face windows as the scripts drive them: each bound to one
// character (the field's character object) or none, with its place and size
// on the 1920 x 1080 screen, the three values it was opened with, a move to
// a new place or rectangle over a time, its two image layers, and closing
// or not. No drawing belongs to them: a closing window is let go at its
// next update.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

class FaceWindowSet {
public:
    static constexpr std::uint32_t kWindowCount = 4;
    static constexpr std::uint32_t kLayerCount = 2;
    struct Window {
        const void* character = nullptr;
        bool closing = false;
        // Left, top, width and height; the values the window was opened with.
        float rect[4] = {};
        std::uint32_t values[3] = {};
        // The move under way: its target, time and curve.
        float target[4] = {};
        float moveTime = 0.0f;
        std::int32_t curve = 0;
        Zizuz::PRendering::PTexture2D* layers[kLayerCount] = {};
        std::uint32_t layerFlags[kLayerCount] = {};
    };

    // The first free window bound to the character; null when all four are taken.
    Window* open(const void* character) {
        if (Window* bound = find(character, true)) {
            bound->closing = false;
            return bound;
        }
        for (Window& window : m_windows) {
            if (window.character == nullptr) {
                window = Window();
                window.character = character;
                return &window;
            }
        }
        return nullptr;
    }
    // Opened at (x, y) with the size and the three values.
    Window* open(const void* character, float x, float y, float width, float height, std::uint32_t a, std::uint32_t b,
                 std::uint32_t c) {
        Window* window = open(character);
        if (window != nullptr) {
            const float rect[4] = {x, y, width, height};
            for (std::uint32_t n = 0; n < 4; ++n) {
                window->rect[n] = window->target[n] = rect[n];
            }
            window->values[0] = a;
            window->values[1] = b;
            window->values[2] = c;
        }
        return window;
    }
    void close(const void* character) {
        if (Window* window = find(character, false)) {
            window->closing = true;
        }
    }
    // A move of the place, or of the whole rectangle, over the time.
    void move(const void* character, float x, float y, float time, std::int32_t curve) {
        if (Window* window = find(character, false)) {
            const float rect[4] = {x, y, window->rect[2], window->rect[3]};
            startMove(*window, rect, time, curve);
        }
    }
    void moveRect(const void* character, const float rect[4], float time, std::int32_t curve) {
        if (Window* window = find(character, false)) {
            startMove(*window, rect, time, curve);
        }
    }
    void setLayer(const void* character, std::uint32_t layer, Zizuz::PRendering::PTexture2D* image,
                  std::uint32_t flags) {
        Window* window = find(character, false);
        if (window != nullptr && layer < kLayerCount) {
            window->layers[layer] = image;
            window->layerFlags[layer] = flags;
        }
    }
    // The window bound to the character; a closing one only when asked.
    Window* find(const void* character, bool closing) {
        for (Window& window : m_windows) {
            if (character != nullptr && window.character == character && (closing || !window.closing)) {
                return &window;
            }
        }
        return nullptr;
    }
    void release(const void* character) {
        for (Window& window : m_windows) {
            if (window.character == character) {
                window = Window();
            }
        }
    }
    const Window& windowAt(std::uint32_t n) const { return m_windows[n < kWindowCount ? n : 0]; }
    // Closing windows are let go; a move lands once its time has run.
    void update(float dt) {
        for (Window& window : m_windows) {
            if (window.closing) {
                window = Window();
                continue;
            }
            if (window.character == nullptr) {
                continue;
            }
            window.moveTime = window.moveTime > dt ? window.moveTime - dt : 0.0f;
            if (window.moveTime == 0.0f) {
                for (std::uint32_t n = 0; n < 4; ++n) {
                    window.rect[n] = window.target[n];
                }
            }
        }
    }

private:
    static void startMove(Window& window, const float rect[4], float time, std::int32_t curve) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            window.target[n] = rect[n];
            if (time <= 0.0f) {
                window.rect[n] = rect[n];
            }
        }
        window.moveTime = time > 0.0f ? time : 0.0f;
        window.curve = curve;
    }

    Window m_windows[kWindowCount];
};
