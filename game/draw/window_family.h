// The window family as the field map holds it: the talk message window, the
// speech popups, the list and button menus, the character popups and the
// screen fade. Each is constructed in place with the field and destroyed
// with it.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/vector_math.h"

namespace Zizuz {
class PCamera;
}
#include "framework/core/lerped_value.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window.h"

// A character popup (a mark above a character or none). A balloon is set up
// for an owner, whose popup pointer it clears when it closes; its effect,
// sound and drawing come with the popup pool.
class Popup {
public:
    static constexpr std::uint16_t kNoTarget = 0xFFFF;
    static constexpr std::uint16_t kFlagShown = 0x1;
    void open(std::uint16_t target, std::int32_t kind) {
        m_target = target;
        m_kind = kind;
        m_open = true;
    }
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }
    std::uint16_t getTarget() const { return m_target; }

    // The same kind for the same owner stays as it is.
    void setup(const void* owner, Popup** ownerLink, const Zizuz::Math::Vector3& offset, float height,
               std::uint8_t kind, float scale, bool sound, std::uint16_t flags) {
        if (isShown() && m_owner == owner && m_kind == kind) {
            return;
        }
        m_owner = owner;
        m_ownerLink = ownerLink;
        m_offset = offset;
        m_height = height;
        m_kind = kind;
        m_scale = scale;
        m_sound = sound;
        m_flags = static_cast<std::uint16_t>(flags | kFlagShown);
        m_fadeTime = -1.0f;
    }
    bool isShown() const { return (m_flags & kFlagShown) != 0; }
    std::int32_t getKind() const { return m_kind; }
    const void* getOwner() const { return m_owner; }
    std::uint16_t getFlags() const { return m_flags; }
    float getScale() const { return m_scale; }
    float getHeight() const { return m_height; }
    const Zizuz::Math::Vector3& getOffset() const { return m_offset; }
    bool hasSound() const { return m_sound; }
    // Seconds left of a closing fade; negative while none runs.
    float getFadeTime() const { return m_fadeTime; }
    void closeNow() {
        if (m_ownerLink != nullptr && *m_ownerLink == this) {
            *m_ownerLink = nullptr;
        }
        m_owner = nullptr;
        m_ownerLink = nullptr;
        m_flags = 0;
        m_fadeTime = -1.0f;
    }
    void closeWithFade(float time) {
        if (time <= 0.0f) {
            closeNow();
            return;
        }
        m_fadeTime = time;
    }
    void update(float dt) {
        if (m_fadeTime >= 0.0f && (m_fadeTime -= dt) <= 0.0f) {
            closeNow();
        }
    }
    // Draws its effect into the owner's own pass with that pass's camera;
    // a balloon without an effect draws nothing.
    void drawWithOwner(Zizuz::PCamera* camera) { (void)camera; }

private:
    std::uint16_t m_target = kNoTarget;
    std::int32_t m_kind = 0;
    bool m_open = false;
    const void* m_owner = nullptr;
    Popup** m_ownerLink = nullptr;
    Zizuz::Math::Vector3 m_offset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_height = 0.0f;
    float m_scale = 1.0f;
    bool m_sound = false;
    std::uint16_t m_flags = 0;
    float m_fadeTime = -1.0f;
};

// The field's screen fade: a drawable whose level eases.
class ScreenFade {
public:
    void reset() { m_level.set(0.0f, 0.0f, 0); }
    void update(float dt) { (void)m_level.update(dt); }
    float getLevel() const { return m_level.current; }
    LerpedValue<float> m_level;
};
