// The window family as the field map holds it: the talk message window, the
// speech popups, the list and button menus, the character popups and the
// screen fade. Each is constructed in place with the field and destroyed
// with it; their drawing, typing and input come with the windows, until
// then they keep the state the field's steps read and set.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/core/lerped_value.h"

class Window {
public:
    static constexpr std::uint32_t kClosing = 0x4;

    virtual ~Window() = default;
    bool isOpen() const { return m_open; }
    bool isOpening() const { return false; }
    bool isBusy() const { return (m_flags & kClosing) != 0; }
    virtual void update(float) {}
    // Starts the closing fade; with no time the window is closed at once.
    void close(float time) {
        if (time > 0.0f && m_open) {
            m_flags |= kClosing;
        }
        m_open = false;
    }
    void release() {}
    void setNoInput(bool on) { m_noInput = on; }
    void resetText() {}

    std::uint32_t m_flags = 0;

protected:
    bool m_open = false;
    bool m_noInput = false;
};

class TextWindow : public Window {
public:
    static constexpr std::uint32_t kSpeakerNameLength = 47;
    static constexpr std::uint32_t kRubyLineCount = 32;
    // Window flags the tagged text reads and sets.
    static constexpr std::uint32_t kEventPassDone = 0x100;
    static constexpr std::uint32_t kFlag200 = 0x200;
    static constexpr std::uint32_t kNoTypingSound = 0x400;
    static constexpr std::uint32_t kFlag40000 = 0x40000;
    void resetTyping() {}
    // The speaker-name override (cut at 47 characters); empty clears it.
    void setSpeaker(const char* name) {
        std::strncpy(m_speakerName, name != nullptr ? name : "", kSpeakerNameLength);
        m_speakerName[kSpeakerNameLength] = '\0';
    }
    const char* getSpeaker() const { return m_speakerName; }

    // The typing state the tagged text shares with the window: lines that
    // carry ruby (set when the text is measured), the face mode, the budget
    // at which the typing sound last played, a pending typing wait and the
    // byte offset it belongs to, the units shown when the page was complete
    // and whether the page started a voice.
    std::int32_t m_rubyLines[kRubyLineCount] = {};
    std::uint8_t m_faceDrawMode = 0;
    std::uint32_t m_typedSoundCount = 0;
    float m_waitTime = 0.0f;
    std::uint32_t m_waitPosition = 0;
    std::int32_t m_typedUnits = 0;
    std::uint8_t m_voicePresent = 0;

private:
    char m_speakerName[kSpeakerNameLength + 1] = {};
};

class MsgWindow : public TextWindow {};

// A speech bubble bound to a character; -1 while it is not placed.
class PopupMsgWindow : public TextWindow {
public:
    std::int32_t m_state = -1;
};

class ListMenu : public Window {
public:
    // The saved cursor: row and scroll top, (-1, -1) none.
    std::int16_t m_savedRow = -1;
    std::int16_t m_savedTop = -1;
};

class ButtonMenu : public ListMenu {
public:
    int setup() { return 0; }
};

// A character popup (a mark above a character or none).
class Popup {
public:
    static constexpr std::uint16_t kNoTarget = 0xFFFF;
    void open(std::uint16_t target, std::int32_t kind) {
        m_target = target;
        m_kind = kind;
        m_open = true;
    }
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }
    std::uint16_t getTarget() const { return m_target; }

private:
    std::uint16_t m_target = kNoTarget;
    std::int32_t m_kind = 0;
    bool m_open = false;
};

// The field's screen fade: a drawable whose level eases.
class ScreenFade {
public:
    void reset() { m_level.set(0.0f, 0.0f, 0); }
    void update(float dt) { (void)m_level.update(dt); }
    float getLevel() const { return m_level.current; }
    LerpedValue<float> m_level;
};
