// The field's four face windows as the commands ask for them: each bound to
// one character (the field's character object) or none, and closing or not. Opening, moving and drawing
// the windows come with the window commands.
#pragma once

#include <cstdint>

class FaceWindowSet {
public:
    static constexpr std::uint32_t kWindowCount = 4;
    struct Window {
        const void* character = nullptr;
        bool closing = false;
    };

    // The first free window bound to the character; null when all four are taken.
    Window* open(const void* character) {
        if (Window* bound = find(character, true)) {
            bound->closing = false;
            return bound;
        }
        for (Window& window : m_windows) {
            if (window.character == nullptr) {
                window.character = character;
                window.closing = false;
                return &window;
            }
        }
        return nullptr;
    }
    void close(const void* character) {
        if (Window* window = find(character, false)) {
            window->closing = true;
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

private:
    Window m_windows[kWindowCount];
};
