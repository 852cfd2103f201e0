/*
 * Text windows keep a text, its typing state and an optional speaker, and lend them by pointer to
 * the application's tagged-text drawer. A setter stores the text and clears the typing state,
 * calcSize measures it, update moves the clocks and then runs the drawer's event pass, and
 * drawText draws with the same progress and page offsets. Since the drawer can write those values,
 * code after a pass must read them afresh. The talk window adds a name line and redraws its frame
 * at the current size.
 */
#include "game/draw/windows/text_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/windows/window_images.h"
#include "game/draw/windows/window_placement.h"

namespace {

constexpr float kShadow[4] = {0.2f, 0.1f, 0.0f, 1.0f};

// A bounded copy that always ends in a zero; the rest of the buffer is
// cleared, so a control code cut short at the end reads zeros, not an older
// text.
void copyBounded(char* out, std::size_t capacity, const char* in) {
    std::size_t n = 0;
    // One byte is held back for the end, so a capacity of 48 takes at most 47 bytes; a null input
    // leaves the buffer all zeros.
    while (in != nullptr && n + 1 < capacity && in[n] != '\0') {
        out[n] = in[n];
        ++n;
    }
    std::memset(out + n, 0, capacity - n);
}

TextSpeaker* speakerOps() {
    KX3App* app = getApp();
    return app != nullptr ? &app->getTextSpeaker() : nullptr;
}

// The window's font made current for one pass of the drawer and the one
// before put back after it; a font not loaded leaves the current one.
class FontChoice {
public:
    FontChoice(FontMgr& fonts, std::int32_t font) : m_fonts(fonts) {
        // A negative font, an image not loaded or the font already in use leaves m_changed false,
        // and the destructor then does nothing.
        const FontSlot* slot = font >= 0 ? fonts.getSlot(font) : nullptr;
        if (slot != nullptr && slot->image != nullptr && font != fonts.getCurrentFont()) {
            m_previous = fonts.selectFont(font);
            m_changed = true;
        }
    }
    ~FontChoice() {
        if (m_changed) {
            (void)m_fonts.selectFont(m_previous);
        }
    }
    // A copy would put the previous font back a second time, perhaps in the middle of another
    // window's pass.
    FontChoice(const FontChoice&) = delete;
    FontChoice& operator=(const FontChoice&) = delete;

private:
    FontMgr& m_fonts;
    std::int32_t m_previous = -1;
    bool m_changed = false;
};

}  // namespace

WindowPlacementBlock& getWindowPlacementBlock() {
    // One block shared by every window: a positive width or height in it replaces what calcSize
    // measured.
    static WindowPlacementBlock block;
    return block;
}

TextWindow::TextWindow() = default;

TextWindow::~TextWindow() {
    delete namePlate;
    namePlate = nullptr;
}

void TextWindow::resetTextState() {
    // A progress of exactly 0 is not advanced by update, so typing waits until something such as
    // resetTyping or openPopup writes kTypingStart.
    pageEnd = pageStart = 0;
    progress = 0.0f;
    shownUnits = 0;
    m_waitTime = 0.0f;
    // A popup keeps the speed it had from one text to the next.
    if ((m_flags & kPopup) == 0) {
        speed = 1.0f;
    }
    m_typedUnits = 0;
    talkTime = voiceEnd = 0.0f;
}

void TextWindow::setText(const char* value) {
    // textRef is left alone, so an outside text set earlier still wins in getShownText.
    copyBounded(text, kTextCapacity, value);
    resetTextState();
    const KX3App* app = getApp();
    textMode = app != nullptr && app->checkFlag(815) ? 1 : 0;
}

void TextWindow::setTextRef(const char* value, bool copy) {
    if (copy) {
        copyBounded(text, kTextCapacity, value);
    } else {
        // Only the pointer is kept: the caller's buffer must outlive its showing, and
        // shownTextSize then sets no bound.
        textRef = value;
    }
    resetTextState();
}

void TextWindow::setTextFormat(const char* format, ...) {
    // Formatted text is cut at 511 bytes, well below the window's own capacity.
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    setText(buffer);
}

void TextWindow::resetTyping() {
    progress = kTypingStart;
    m_typedUnits = 0;
    talkTime = voiceEnd = 0.0f;
}

void TextWindow::showWholeText() {
    // update advances only a progress below kWholeText, so this also stops the typing clock.
    progress = kWholeText;
    if (speaker != nullptr && speakerOps() != nullptr) {
        speakerOps()->endTalking(*speaker, true);
    }
}

void TextWindow::resetAutoAdvance() {
    // With zero units a visible window is never due to advance, until the units are set again.
    m_typedUnits = 0;
    talkTime = 0.0f;
}

void TextWindow::setFaceVariant(std::int32_t variant) { faceVariant = variant == 1 || variant == 2 ? variant : 0; }

void TextWindow::setSpeaker(CharWork* character) {
    speaker = character;
    TextSpeaker* ops = speakerOps();
    copyBounded(name, kNameCapacity, character != nullptr && ops != nullptr ? ops->getDisplayName(*character) : "");
}

void TextWindow::setSpeakerName(const char* value) { copyBounded(name, kNameCapacity, value); }

int TextWindow::open(float) {
    (void)Window::open(kFadeTime);
    m_flags |= kTalkWindow;
    progress = kWholeText;
    return 0;
}

void TextWindow::openPopup(float fadeTime) {
    (void)Window::open(fadeTime);
    m_flags |= kTalkWindow;
    progress = kTypingStart;
    // Without voice sync the auto-advance goes by the length of the text.
    voiceSync = 0;
    m_typedUnits = 0;
    talkTime = voiceEnd = 0.0f;
}

bool TextWindow::getFixedTextSize(float*, float*) const { return false; }

void TextWindow::runEventPass() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The text mode is a field of the application that every window shares, so each pass writes
    // its own just before calling the drawer.
    app->textMode = textMode;
    const FontChoice chosen(app->getFontMgr(), font);
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    app->drawTextInWindow(0.0f, 0.0f, getShownText(), colour, kShadow, 1.0f, textSize, 1.0f, 0.0f, 1.0f, 0.0f, 0,
                          false, true, &progress, &pageStart, &pageEnd, speaker, this, &speed, nullptr, nullptr,
                          nullptr, 3, shownTextSize());
}

void TextWindow::update(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    KX3App* app = getApp();
    if ((m_flags & (kOpening | kClosing | kMotionPending)) == 0) {
        bool waited = false;
        // A pending wait uses up whole frames: 0.05 s at 0.016 s a frame takes four, and typing
        // goes on in the fifth. Those frames do not count towards talkTime either.
        if (m_waitTime > 0.0f) {
            m_waitTime -= dt;
            waited = true;
        } else {
            lastDt = dt;
            if (progress != 0.0f && progress < kWholeText) {
                progress += dt * speed;
            }
        }
        if (app != nullptr && app->isFieldIdleInState()) {
            if (dt < 1000.0f && !waited) {
                talkTime += dt;
            }
            if (voiceSync != 0 && speaker != nullptr &&
                app->getCharacterVoiceState(app->getTextSpeaker().getCharacterId(*speaker), false) != 0) {
                // While the voice sounds, the end is pushed ahead of the clock: last heard at 3.0
                // s, it stays at 3.4 s, and isAutoAdvanceDue waits for that.
                voiceEnd = talkTime + 0.4f;
            }
        }
    }
    // The event pass comes before the base update, because the base may finish a closing fade and
    // release the window, speaker and plate included.
    runEventPass();
    Window::update(dt);
}

void TextWindow::drawText() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const bool placed = placement != nullptr;
    // A placed window is drawn in its own coordinates; the matrix carries the position, so adding
    // m_position would move the text twice.
    const float x = (placed ? 0.0f : m_position[0]) + marginLeft;
    const float y = (placed ? 0.0f : m_position[1]) + marginTop + nameLineHeight();
    float colour[4] = {m_colour[0], m_colour[1], m_colour[2], m_colour[3]};
    if (speaker != nullptr) {
        const std::int32_t code = app->getTextSpeaker().getColourCode(*speaker);
        if (code >= 0) {
            // Each decimal digit of the code is one channel in steps of about 28.33: 950 gives
            // 255, 141 and 0. A negative code keeps the window's colour.
            const std::int32_t digits[3] = {code / 100 % 10, code / 10 % 10, code % 10};
            for (std::uint32_t n = 0; n < 3; ++n) {
                colour[n] = static_cast<float>(static_cast<std::int32_t>(digits[n] * 28.333334f)) / 255.0f;
            }
        }
    }
    app->textMode = textMode;
    const FontChoice chosen(app->getFontMgr(), font);
    app->drawTextInWindow(x, y, getShownText(), colour, kShadow, m_colour[3], textSize, 1.0f, 0.0f, 1.0f, 0.0f, 0,
                          false, false, &progress, &pageStart, &pageEnd, speaker, this, &speed, nullptr, nullptr,
                          nullptr, encoding, shownTextSize());
    // Tested after the draw, which may have just completed the page. The qualified call skips this
    // class's override and its messageWaiting condition.
    if (showWaitMarker != 0 && (progress == kWholeText || progress == kPageShown)) {
        Window::drawWaitCursor();
    }
}

void TextWindow::drawWaitCursor() {
    const KX3App* app = getApp();
    if (app != nullptr && app->messageWaiting != 0 && app->windowsHidden == 0) {
        Window::drawWaitCursor();
    }
}

void TextWindow::layoutText() {
    KX3App* app = getApp();
    float width = 0.0f;
    float height = 0.0f;
    if (app != nullptr) {
        app->textMode = textMode;
        const FontChoice chosen(app->getFontMgr(), font);
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // The progress pointer is null here, so measuring cannot disturb the typing.
        app->drawTextInWindow(0.0f, 0.0f, getShownText(), colour, kShadow, 1.0f, textSize, textScale, 0.0f, 1.0f,
                              0.0f, 0, true, false, nullptr, &pageStart, nullptr, speaker, this, &speed, &width,
                              &height, nullptr, encoding, shownTextSize());
    }
    m_width = width + marginLeft + marginRight;
    m_height = height + marginTop + marginBottom + nameLineHeight();
}

void TextWindow::calcSize() {
    float fixedW = 0.0f;
    float fixedH = 0.0f;
    // getFixedTextSize is asked only for a popup with a face side or a window flagged for it; if
    // it answers false, the text is measured after all.
    if ((((m_flags & kPopup) != 0 && getFaceSide() != 0) || (m_flags & kFixedTextSize) != 0) &&
        getFixedTextSize(&fixedW, &fixedH)) {
        m_width = fixedW + marginLeft + marginRight;
        m_height = fixedH + marginTop + marginBottom;
    } else {
        layoutText();
    }
    KX3App* app = getApp();
    if (faceShown != 0 && app != nullptr) {
        std::int32_t glyphW = 0;
        std::int32_t glyphH = 0;
        const FontChoice chosen(app->getFontMgr(), font);
        (void)app->getFontMgr().measureText("\xE3\x81\x82", textSize, &glyphW, &glyphH, nullptr, 1.0f);
        // A window with a face is at least two lines high: a glyph height of 42 with margins of 30
        // gives (42 + 4) * 2 + 60 = 152.
        m_height = std::max(m_height, static_cast<float>(glyphH + 4) * 2.0f + marginTop + marginBottom);
    }
    const WindowPlacementBlock& block = getWindowPlacementBlock();
    if (block.width > 0) {
        m_width = block.width;
    }
    if (block.height > 0) {
        m_height = block.height;
    }
    // The minimums come after the shared block, so a block width of 200 still ends up as 384.
    m_height = std::max(m_height, 24.0f);
    m_width = std::max(m_width, 384.0f);
    if (namePlate != nullptr) {
        const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
        // The layout must run first, as it sets the plate width read next. A plate of 300 beside a
        // face asks for at least 624.
        namePlate->layout(image.texture, image.width, image.height, name, 0);
        m_width = std::max(m_width, namePlate->m_width + (faceShown != 0 ? 324.0f : 0.0f));
    } else if (faceShown != 0) {
        m_width = std::max(m_width, 648.0f);
    }
}

bool TextWindow::isAutoAdvanceDue() const {
    // A window that is not showing counts as due, so that nothing waits on it.
    if ((m_flags & kVisible) == 0) {
        return true;
    }
    if (progress < kWholeText || m_typedUnits == 0) {
        return false;
    }
    if (voiceSync != 0) {
        return talkTime >= std::max(1.8f, voiceEnd);
    }
    // 40 units need 20 * 0.14 = 2.8 s; 20 units would need 1.4 s and are held to 1.8 s. kPageShown
    // lies above kWholeText, so a finished page counts as well as a finished text.
    return talkTime > std::max(1.8f, static_cast<float>(m_typedUnits / 2) * secondsPerTwoUnits);
}

void TextWindow::releaseSpeaker() {
    // The talking mark and the face slot are given back before the fields below forget which they
    // were.
    if (speaker != nullptr) {
        KX3App* app = getApp();
        if (app != nullptr) {
            app->getTextSpeaker().clearTalkingMark(*speaker);
            if (faceSlot >= 0) {
                app->setPopupFaceSlot(static_cast<std::uint32_t>(faceSlot), -1);
            }
        }
    }
    speaker = nullptr;
    faceSlot = -1;
    faceShown = 0;
}

void TextWindow::release() {
    if (namePlate != nullptr) {
        // Releasing the plate takes it off its draw list before its memory goes.
        namePlate->release();
        delete namePlate;
        namePlate = nullptr;
    }
    releaseSpeaker();
    Window::release();
}

void TextWindow::clearDrawerState() {
    std::memset(m_rubyLines, 0, sizeof m_rubyLines);
    m_faceDrawMode = 0;
    m_typedSoundCount = 0;
    m_waitTime = 0.0f;
    m_waitPosition = 0;
    m_voicePresent = 0;
}

void TextWindow::reset() {
    Window::reset();
    textSize = 42.0f;
    // The base reset has just zeroed the margins, so they are set after it.
    setOrigin(30.0f, 30.0f, 30.0f, 30.0f);
    std::memset(text, 0, sizeof text);
    textRef = nullptr;
    shownUnits = 0;
    voiceSync = 0;
    textMode = 0;
    clearDrawerState();
    secondsPerTwoUnits = 0.14f;
    m_typedUnits = 0;
    talkTime = voiceEnd = 0.0f;
    font = -1;
    backAlpha = 1.0f;
}

bool TextWindow::create(DrawList* list) { return Window::create(list); }

bool MsgWindow::create(DrawList* list) {
    (void)Window::create(list);
    // reset leaves the name as it is, and a leftover one would make nameLineHeight reserve a line.
    name[0] = '\0';
    return true;
}

void MsgWindow::buildFrame() {
    // drawBack comes through here at each draw unless the style is 100, so margins set from
    // outside do not last.
    setOrigin(30.0f, 30.0f, 30.0f, 30.0f);
    Window::buildFrame();
}

void MsgWindow::drawBack() {
    // Only the tint is reset; the fourth value is the fade. drawText starts from this colour too,
    // so text without a speaker colour is white.
    m_colour[0] = m_colour[1] = m_colour[2] = 1.0f;
    if (style != 100) {
        buildFrame();
        if (style == 1 || style == 2) {
            Window::drawBackAlt();
        } else {
            drawFrame(WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f).texture);
        }
    }
    KX3App* app = getApp();
    // With margins of 30 and text size 42 the name stands at 27 and the text starts at 30 + 42 + 6
    // = 78.
    if (name[0] != '\0' && app != nullptr) {
        const bool placed = placement != nullptr;
        (void)app->drawPlainTextAt((placed ? 0.0f : m_position[0]) + marginLeft, (placed ? 0.0f : m_position[1]) + kNameTop,
                                   name, 0xFFFF9050u, 0.0f, m_colour[3], textSize, 1.0f, 0, 0, 3);
    }
    if (progress == kWholeText || progress == kPageShown) {
        drawWaitCursor();
    }
}
