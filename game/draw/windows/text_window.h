// Windows that show a text with the game's inline tags, typed character by
// character, optionally spoken by a field character named on a name plate:
// the base text window, the talk window of scripted scenes and the plate.
// The application's tagged-text drawer lays the text out, advances and
// draws it; the window owns the text, the typing state the drawer reads and
// writes, the speaker link and the sizing rules.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "game/draw/windows/window.h"

class CharWork;
class NameWindow;

class TextWindow : public Window {
public:
    static constexpr std::uint32_t kTextCapacity = 1600;
    static constexpr std::uint32_t kNameCapacity = 48;
    static constexpr std::uint32_t kSpeakerNameLength = kNameCapacity - 1;
    static constexpr std::uint32_t kRubyLineCount = 32;
    // Progress values the drawer writes: the whole text shown, a page shown
    // with more text after its page break.
    static constexpr float kWholeText = 10000.0f;
    static constexpr float kPageShown = 20000.0f;
    static constexpr float kTypingStart = 0.01f;
    // Flags the tagged text reads and sets.
    static constexpr std::uint32_t kEventPassDone = 0x100;
    static constexpr std::uint32_t kFlag200 = kNoWaitMarker;
    static constexpr std::uint32_t kNoTypingSound = 0x400;
    static constexpr std::uint32_t kFlag40000 = kPopup;
    static constexpr std::uint16_t kTypingSound = 35008;

    TextWindow();
    ~TextWindow() override;

    void update(float dt) override;
    void release() override;
    void reset() override;
    bool create(DrawList* list) override;
    void drawText() override;
    void drawWaitCursor() override;
    // The fade time is not used: the window fades in over 0.2 s with its text whole.
    int open(float fadeTime) override;
    virtual void spare() {}
    // The popup's own query (face side) for windows with the popup flag.
    virtual std::int32_t getFaceSide() const { return 0; }
    // The fixed text size a popup measures with instead of its text.
    virtual bool getFixedTextSize(float* width, float* height) const;

    void setText(const char* text);
    void setTextRef(const char* text, bool copy);
    void setTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void resetTyping();
    void showWholeText();
    void resetAutoAdvance();
    void setAutoUnits(std::int32_t units) { m_typedUnits = units; }
    void setSecondsPerTwoUnits(float seconds) { secondsPerTwoUnits = seconds; }
    void setFaceVariant(std::int32_t variant);
    // The speaker and its display name (cut at 47 bytes); null clears both.
    void setSpeaker(CharWork* character);
    // A name without a speaker (cut at 47 bytes); empty clears it.
    void setSpeakerName(const char* name);
    void setSpeaker(const char* name) { setSpeakerName(name); }
    const char* getSpeaker() const { return name; }
    void openPopup(float fadeTime);
    // The frame drawn at the given alpha of the fade (1: as the fade).
    void setBackAlpha(float alpha = 1.0f) { backAlpha = alpha; }
    void layoutText();
    void calcSize();
    bool isAutoAdvanceDue() const;
    // The text the window shows: the outside one when set, else its own.
    const char* getShownText() const { return textRef != nullptr ? textRef : text; }
    // The height above the text that the window keeps for its speaker's
    // name (0: the text starts at the top margin).
    virtual float nameLineHeight() const { return 0.0f; }
    // The bytes the drawer may read: the own buffer whole; an outside text is
    // bounded by its owner (a script's text buffer).
    std::size_t shownTextSize() const { return textRef != nullptr ? static_cast<std::size_t>(-1) : kTextCapacity; }

    char text[kTextCapacity] = {};
    const char* textRef = nullptr;
    std::int64_t pageEnd = 0;
    std::int64_t pageStart = 0;
    std::int32_t shownUnits = 0;
    float progress = 0.0f;
    float speed = 1.0f;
    float textAnchor[2] = {};
    char name[kNameCapacity] = {};
    CharWork* speaker = nullptr;
    std::int32_t faceShown = 0;
    std::int32_t faceVariant = 0;
    std::int32_t faceSlot = -1;
    NameWindow* namePlate = nullptr;
    std::int32_t encoding = 3;
    float autoTimer = 0.0f;
    float lastDt = 0.0f;
    std::uint8_t showWaitMarker = 0;
    std::uint8_t voiceSync = 0;
    std::uint8_t textMode = 0;
    float talkTime = 0.0f;
    float voiceEnd = 0.0f;
    float secondsPerTwoUnits = 0.14f;
    // The font the text is measured and drawn in (-1: the font manager's
    // current one).
    std::int32_t font = -1;
    // The character monitor a bubble is bound to (-1: none): it points at
    // the monitor's screen instead of its speaker.
    std::int32_t monitor = -1;

    // The drawer's state kept between passes: lines that carry ruby (set
    // when the text is measured), the face mode, the budget at which the
    // typing sound last played, a pending typing wait and the byte offset it
    // belongs to, the units shown when the page completed (the auto-advance
    // units) and whether the page started a voice.
    std::int32_t m_rubyLines[kRubyLineCount] = {};
    std::uint8_t m_faceDrawMode = 0;
    std::uint32_t m_typedSoundCount = 0;
    float m_waitTime = 0.0f;
    std::uint32_t m_waitPosition = 0;
    std::int32_t m_typedUnits = 0;
    std::uint8_t m_voicePresent = 0;

protected:
    // The resets every text setter shares.
    void resetTextState();
    void clearDrawerState();
    // The tagged-text drawer's passes over the window's text.
    void runEventPass();
    void releaseSpeaker();
};

// The talk window of scripted scenes: its own margins and the speaker's
// name drawn inside the frame.
class MsgWindow : public TextWindow {
public:
    // The name stands at this height below the frame's top edge.
    static constexpr float kNameTop = 27.0f;
    bool create(DrawList* list) override;
    // A named window keeps a line of the text's size (and a small gap) for
    // the name, so that the first line of the text starts below it.
    float nameLineHeight() const override { return name[0] != '\0' ? textSize + 6.0f : 0.0f; }
    void buildFrame() override;
    void drawBack() override;
};

// A three-slice horizontal bar; its texture origin in pixels.
class BarWindow : public Window {
public:
    float barU = 0.0f;
    float barV = 0.0f;
};

// The speaker's name plate: a bar sized to the name.
class NameWindow : public BarWindow {
public:
    static constexpr std::uint32_t kStripVertices = 8;
    ~NameWindow() override = default;
    void buildFrame() override {}
    // Sizes the plate to the name and builds its strip; the image gives the
    // texture size (null: the plate's own texture).
    void layout(Zizuz::PRendering::PTexture2D* image, float imageWidth, float imageHeight, const char* name,
                std::int32_t kind);
    // Makes the strip mesh when the plate has none.
    void createStrip();
};
