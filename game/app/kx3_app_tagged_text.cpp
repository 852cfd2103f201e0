// The tagged text: one routine that lays out, measures and draws every game
// text with control codes and '#' tags, in runs between markup, and in its
// event pass fires what belongs to the typing position. Lines break only at
// markup; nothing is wrapped or aligned here.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/services/small_lookups.h"
#include "game/app/tagged_text_bytes.h"
#include "game/draw/window_family.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"

namespace {

// A typing time of this value or more means that no typing is in progress; it is also what a call
// without a typing time uses.
constexpr float kEverythingShown = 10000.0f;
// Written by a drawing pass that reached the end of a page. It lies above kEverythingShown, so the
// comparisons with that value treat such a page as fully typed too.
constexpr float kPageComplete = 20000.0f;
// Includes the terminating zero, so a run holds at most 255 bytes.
constexpr std::size_t kBufferSize = 256;

// Zero is ruled out first because strchr also finds the terminator of kLetters. Bytes not in the
// list count as part of a tag's argument, so adding a letter changes how existing text is split.
bool isTagLetter(std::uint8_t c) {
    static constexpr char kLetters[] = "BCDEFGHIKMPRSTUVWXYZcegikswxy";
    return c != 0 && std::strchr(kLetters, c) != nullptr;
}

// The leading decimal integer: blanks, one sign, digits; 0 without digits.
std::int32_t leadingInteger(const char* text) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Held in 64 bits so that one more digit past the limit cannot overflow. With eleven nines the
    // value is 9999999999 after ten digits, the last digit is skipped, and the result is cut to
    // 2147483647.
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value < 0x7FFFFFFF) {
            value = value * 10 + (*text - '0');
        }
    }
    value = value > 0x7FFFFFFF ? 0x7FFFFFFF : value;
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Turns the argument of a 'C' tag into a colour code for setColourCode. Unlisted kinds give 999,
// the code that other steps here return to after a coloured insertion. Kind 10 never gets here
// from tag(), which restores the starting colour instead.
std::int32_t colourKindCode(std::int32_t kind) {
    switch (kind) {
    case 1:
    case 2: return 395;
    case 3:
    case 4:
    case 5: return 955;
    case 6: return 599;
    case 7: return 588;
    case 8: return 899;
    case 9: return 994;
    case 11: return 984;
    default: return 999;
    }
}

// Pairs an icon number written in the text with the action it stands for. When drawing, icon()
// swaps the number for the icon the app currently gives that action: icon 163 becomes the one for
// action 0.
struct ButtonTag {
    std::int16_t icon;
    std::int16_t action;
};
constexpr ButtonTag kButtonTags[] = {{160, 2},  {161, 1},  {162, 3},  {163, 0},  {164, 4},  {166, 5},  {168, 8},
                                     {170, 25}, {172, 24}, {174, 9},  {176, 26}, {177, 27}, {178, 10}, {179, 11},
                                     {180, 6},  {182, 7},  {184, 12}, {185, 14}, {186, 15}, {187, 13}, {190, 28}};

// Converting a float outside the int range is undefined in C++, hence the limits at two thousand
// million. The self-comparison is false for NaN alone, which becomes 0.
std::int32_t clampToInt(float value) {
    if (!(value == value)) {
        return 0;
    }
    return value >= 2.0e9f ? 2000000000 : value <= -2.0e9f ? -2000000000 : static_cast<std::int32_t>(value);
}

// Layout sums saturate: tag arguments and sizes come from the text itself.
std::int32_t sum(std::int64_t a, std::int64_t b, std::int64_t c = 0) {
    // The operands are already 64 bits wide, so the addition cannot wrap before it is limited to a
    // range that fits 32 bits.
    const std::int64_t total = a + b + c;
    return static_cast<std::int32_t>(total > 2000000000 ? 2000000000 : total < -2000000000 ? -2000000000 : total);
}

// One call's layout state and its steps.
class TaggedText {
public:
    // The arguments of one drawTaggedText call. The pointers stay the caller's: colour,
    // typingTime, typingSpeed and eventPosition are read and written back, while pageStart is just
    // read. The text must be readable for textSize bytes.
    struct Call {
        const float* placement;
        float x, y;
        const char* text;
        float* colour;
        float alpha, fontSize, widthScale;
        const float* shadow;
        float lineSpacing;
        bool compact, measureOnly, eventPass;
        float* typingTime;
        std::int64_t* pageStart;
        std::int64_t* eventPosition;
        CharWork* speaker;
        TextWindow* window;
        float* typingSpeed;
        float* outWidth;
        float* outHeight;
        float brightness;
        std::int32_t encoding;
        std::size_t textSize;
    };

    // Copies the Call but not what its pointers refer to, so the caller's arrays must outlive
    // run(). An object serves one run, since nothing resets m_end or m_stopped.
    TaggedText(KX3App& app, TextSpeaker& speaker, const Call& call)
        : m_app(app), m_fonts(app.getFontMgr()), m_speaker(speaker), m_call(call) {}

    void run();

private:
    // Reading past the text gives 0, the same byte as the end code, so the scanning loops stop
    // there even when the text has no terminator.
    std::uint8_t at(std::size_t offset) const {
        return offset < m_call.textSize ? static_cast<std::uint8_t>(m_call.text[offset]) : 0;
    }
    // More than "not measuring": it is also false in the event pass and when the typing budget is
    // too small to show anything.
    bool drawing() const { return m_drawing; }
    // Extra height per line: 0 when compact, 10 when the line is marked as carrying a reading,
    // otherwise 4. The marks come from an earlier measuring pass with the same window, and lines
    // from 32 on count as unmarked.
    std::int32_t gap(std::int32_t line) const {
        if (m_call.compact) {
            return 0;
        }
        const TextWindow* window = m_call.window;
        return window != nullptr && line >= 0 && line < 32 && window->m_rubyLines[line] != 0 ? 10 : 4;
    }
    // The run's width (with its bearing) and height at the current size;
    // detect measures a Shift-JIS text with the encoding-detecting form.
    void measureRun(bool detect, std::int32_t& width, std::int32_t& height) const {
        // The font size serves as the starting height, so it remains the answer if the font
        // manager leaves the value untouched.
        height = clampToInt(m_fontSize);
        std::int32_t measured = height;
        if (m_call.encoding == 3) {
            width = m_fonts.measureTextUtf8(m_run, m_fontSize, nullptr, &measured, nullptr, m_call.widthScale);
        } else if (detect) {
            width = m_fonts.measureText(m_run, m_fontSize, nullptr, &measured, nullptr, m_call.widthScale);
        } else {
            width = m_fonts.measureTextSjis(m_run, m_fontSize, nullptr, &measured, nullptr, m_call.widthScale);
        }
        height = measured;
    }
    // Draws at the cursor without moving it; callers add the measured width themselves. Brightness
    // dims the three colour channels and leaves the alpha alone.
    void drawRun() {
        const float tinted[4] = {m_call.colour[0] * m_brightness, m_call.colour[1] * m_brightness,
                                 m_call.colour[2] * m_brightness, m_call.colour[3]};
        m_app.drawTextRun(m_call.placement, m_x, m_y, static_cast<float>(m_cursorX), static_cast<float>(m_lineY), m_run,
                          tinted, m_call.alpha, m_fontSize, m_call.widthScale, m_call.shadow, m_call.encoding);
    }
    void clearRun() {
        m_runLength = 0;
        m_run[0] = '\0';
    }
    // Discards whatever run is pending, so callers flush or clear first when that text still
    // matters.
    void setRun(const char* text) {
        clearRun();
        appendRun(text, std::strlen(text));
    }
    // Text beyond the run buffer is cut.
    void appendRun(const char* bytes, std::size_t count) {
        // One byte is kept back for the terminator. With 250 bytes in the run there is room for 5
        // more.
        const std::size_t room = kBufferSize - 1 - m_runLength;
        count = count < room ? count : room;
        std::memcpy(m_run + m_runLength, bytes, count);
        m_runLength += count;
        m_run[m_runLength] = '\0';
    }
    void flush();
    void lineBreak();
    void pageBreak(bool endOfText);
    void revealCheck();
    // Writes into the caller's array, in measuring and event passes as well, so the last colour
    // set is still there after the call.
    void setColourCode(std::int32_t code) { (void)makeColourFromCode(m_call.colour, code, 1.0f); }
    // Icons take the brightness but not the text colour.
    void iconColour(float out[4]) const {
        out[0] = out[1] = out[2] = m_brightness;
        out[3] = m_call.alpha;
    }
    void character(std::uint8_t lead);
    void tag();
    void control(std::uint8_t code);
    void icon(std::int32_t n, bool scaled);
    void ruby(std::int32_t n, std::size_t argumentLength, std::size_t letterAt);
    void face(char letter);
    void itemInsertion(std::uint16_t id, bool plainTextPending);
    void magicInsertion(std::uint16_t id);
    void voice(std::uint16_t id);
    void finish();

    KX3App& m_app;
    FontMgr& m_fonts;
    TextSpeaker& m_speaker;
    Call m_call;

    std::size_t m_pos = 0;
    char m_run[kBufferSize] = {};
    std::size_t m_runLength = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    // The cursor and line offsets are whole numbers relative to m_x and m_y, which are added when
    // something is drawn.
    std::int32_t m_cursorX = 0;
    std::int32_t m_lineY = 0;
    std::int32_t m_lineIndex = 0;
    std::int32_t m_widestLine = 0;
    // Height, gap included, of the tallest run flushed on the current line. A page break needs it
    // when no run is pending, as the last run's height would be lost otherwise.
    std::int32_t m_tallestRun = 0;
    // The least height the current line must advance by; lineBreak() and pageBreak() use it and
    // set it back to 0.
    std::int32_t m_extraLineHeight = 0;
    // The largest block so far when measuring: code 0x03 closes a block and starts the sizes from
    // zero.
    std::int32_t m_widestPage = 0;
    std::int32_t m_tallestPage = 0;
    float m_startColour[4] = {};
    float m_brightness = 1.0f;
    float m_fontSize = 48.0f;
    float m_typingSpeed = 1.0f;
    float m_typingTime = kEverythingShown;
    // Typing units still to be shown. A one-byte character costs 1 and a longer one 2; markup
    // costs nothing. m_budget0 keeps the starting value, so the difference is what has been used.
    std::int32_t m_budget = 0;
    std::int32_t m_budget0 = 0;
    bool m_waitPending = false;
    float m_wait = 0.0f;
    std::uint32_t m_waitOffset = 0;
    // Both switches go off once the budget is used up in a pass that does not draw, so that 'W'
    // and 'w' tags ahead of the typing position have no effect yet.
    bool m_speedEnabled = true;
    bool m_waitEnabled = true;
    bool m_drawing = false;
    // Set at the end of the page or text, whereas m_stopped means drawing caught up with the
    // typing position. Either one ends the loop in run().
    bool m_end = false;
    bool m_stopped = false;
};

// Closes the pending run: measures it, draws it if drawing, and moves the cursor past it. It must
// come before any change of colour, size, brightness or position, since a run is drawn with the
// values in force when it is flushed.
void TaggedText::flush() {
    if (m_runLength == 0) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    measureRun(false, width, height);
    if (drawing()) {
        drawRun();
    }
    clearRun();
    m_cursorX = sum(m_cursorX, width);
    const std::int32_t tall = sum(height, gap(m_lineIndex));
    m_tallestRun = tall > m_tallestRun ? tall : m_tallestRun;
}

// An empty run is measured too, so a blank line still advances by a height. Measuring has to come
// before clearRun(), which empties the buffer that is measured.
void TaggedText::lineBreak() {
    std::int32_t width = 0;
    std::int32_t height = 0;
    measureRun(true, width, height);
    m_tallestRun = 0;
    if (drawing() && m_runLength != 0) {
        drawRun();
    }
    clearRun();
    // Drawing puts a line's ruby room above it, measuring below it.
    const std::int32_t g = drawing() ? gap(m_lineIndex + 1) : gap(m_lineIndex);
    // With a height of 48, a gap of 4 and no line spacing, the next line starts 52 lower, unless
    // m_extraLineHeight asks for more.
    const std::int32_t advance = sum(height, g, clampToInt(m_call.lineSpacing));
    m_lineY = sum(m_lineY, m_extraLineHeight > advance ? m_extraLineHeight : advance);
    m_extraLineHeight = 0;
    const std::int32_t lineEnd = sum(m_cursorX, width);
    m_widestLine = lineEnd > m_widestLine ? lineEnd : m_widestLine;
    m_cursorX = 0;
    ++m_lineIndex;
}

// Ends a page, at code 0x02 or at the end of the text. Drawing and event passes stop here; a
// measuring pass reads on, so it takes in the pages that follow.
void TaggedText::pageBreak(bool endOfText) {
    // The typing has reached the end of the page, so the speaker stops talking. If everything was
    // shown from the start, there is no talking to end.
    if (drawing() && m_typingTime < kEverythingShown && m_call.speaker != nullptr) {
        m_speaker.endTalking(*m_call.speaker, true);
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    const bool hadRun = m_runLength != 0;
    if (hadRun) {
        measureRun(true, width, height);
    } else {
        // Nothing is pending, as after a tag or an icon, so the line's height comes from the runs
        // flushed earlier.
        m_extraLineHeight = m_tallestRun > m_extraLineHeight ? m_tallestRun : m_extraLineHeight;
    }
    m_tallestRun = 0;
    if (drawing() && hadRun) {
        drawRun();
    }
    if (hadRun) {
        m_cursorX = sum(m_cursorX, width);
        const std::int32_t tall = sum(height, gap(m_lineIndex));
        m_extraLineHeight = tall > m_extraLineHeight ? tall : m_extraLineHeight;
    }
    clearRun();
    if (drawing()) {
        m_typingTime = kPageComplete;
    }
    const std::uint8_t next = endOfText ? 0 : at(m_pos + 1);
    // When measuring for a window without a speaker, a page that more text follows does not add
    // its last line's height, except while game 112 or 113 runs. A following 0 or 0x03 means that
    // no such text comes next.
    const bool heldPage = m_call.measureOnly && next != 0 && next != 0x03 && m_call.speaker == nullptr &&
                          m_call.window != nullptr;
    if (!heldPage) {
        m_lineY = sum(m_lineY, m_extraLineHeight);
    } else {
        const MinigameMgr& games = m_app.getMinigameMgr();
        if (games.runsGame(112) || games.runsGame(113)) {
            m_lineY = sum(m_lineY, m_extraLineHeight);
        }
    }
    m_extraLineHeight = 0;
    m_widestLine = m_cursorX > m_widestLine ? m_cursorX : m_widestLine;
    m_cursorX = 0;
    if (!m_call.measureOnly) {
        m_end = true;
    }
    // The last page reports kEverythingShown and one with more text behind it kPageComplete, which
    // lets the caller tell them apart from the returned typing time.
    if (drawing() && next == 0) {
        m_typingTime = kEverythingShown;
    }
}

// Called after each character, tag and backslash to see whether the typing position has been
// reached. Drawing then shows what is pending and stops; the other passes go on to the end of the
// page with the speed and wait tags switched off.
void TaggedText::revealCheck() {
    const TextWindow* window = m_call.window;
    // The wait position is the offset of the 'w' letter, so the text right behind that tag is held
    // back for as long as the window's wait time is above zero.
    if (window != nullptr && window->m_waitTime > 0.0f && m_pos > window->m_waitPosition) {
        m_budget = 0;
    }
    if (m_budget > 0) {
        return;
    }
    if (drawing()) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        measureRun(true, width, height);
        if (m_runLength != 0) {
            drawRun();
        }
        clearRun();
        m_cursorX = sum(m_cursorX, width);
        m_stopped = true;
        return;
    }
    m_speedEnabled = false;
    m_waitEnabled = false;
}

void TaggedText::character(std::uint8_t lead) {
    std::size_t length = 1;
    if (m_call.encoding == 3) {
        // The lead byte gives the UTF-8 length. A stray continuation byte counts as one byte, so
        // the position still moves on.
        length = lead >= 0xC0 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF7 ? 4 : 1;
    } else if ((lead >= 0x80 && lead <= 0x9F) || lead >= 0xE0) {
        length = 2;
    }
    for (std::size_t n = 1; n < length; ++n) {
        if (at(m_pos + n) == 0) {
            // Cut off by the end of the text: the end is read next.
            m_pos += n;
            return;
        }
    }
    // Flushing before the run is full keeps a character's bytes in one run; appendRun() would cut
    // it.
    if (m_runLength + length > kBufferSize - 1) {
        flush();
    }
    appendRun(m_call.text + m_pos, length);
    m_pos += length;
    // Two Latin letters and one three-byte character cost 1 + 1 + 2 = 4 units.
    m_budget -= length == 1 ? 1 : 2;
    revealCheck();
}

void TaggedText::icon(std::int32_t n, bool scaled) {
    float width = 0.0f;
    float height = 0.0f;
    m_app.getIconSize(n, &width, &height);
    // An 'I' tag follows the font size, so at size 24 the scale is 0.5; an 'i' tag keeps the
    // icon's own size.
    const float scale = scaled ? m_fontSize / 48.0f : 1.0f;
    if (drawing()) {
        flush();
        // Looked up just when drawing. The size is read again after the swap, so the cursor
        // advances by the width of the icon that is really shown.
        for (const ButtonTag& tag : kButtonTags) {
            if (tag.icon == n) {
                n = m_app.getButtonIconForAction(tag.action, false);
                m_app.getIconSize(n, &width, &height);
                break;
            }
        }
        // The icon is centred on the text height: an unscaled icon beside text of size 72 is
        // lowered by (72 - 48) / 2 = 12.
        float colour[4];
        iconColour(colour);
        (void)m_app.drawIcon(n, m_x + static_cast<float>(m_cursorX),
                             m_y + static_cast<float>(m_lineY) + (m_fontSize - 48.0f * scale) / 2.0f, width, 48.0f,
                             colour, scale);
    }
    m_cursorX = sum(m_cursorX, clampToInt(scale * width));
}

// Places a small reading above text already laid out. The tag's number is the byte length of that
// base text, and the reading follows the letter up to the next '#'.
void TaggedText::ruby(std::int32_t n, std::size_t argumentLength, std::size_t letterAt) {
    TextWindow* window = m_call.window;
    // Marks the line for gap() and for the first-line shift in run(), which use it in later passes
    // with this window.
    if (m_call.measureOnly && window != nullptr && m_lineIndex >= 0 && m_lineIndex < 32) {
        window->m_rubyLines[m_lineIndex] = 1;
    }
    // The base text may still be pending; after this the cursor stands at its right edge, where
    // the position of the reading is worked out from.
    flush();
    if (m_call.measureOnly) {
        const std::int32_t room = sum(clampToInt(m_fontSize), 10, clampToInt(m_call.lineSpacing));
        m_extraLineHeight = room > m_extraLineHeight ? room : m_extraLineHeight;
        m_tallestRun = 0;
    }
    // The base: n bytes of whole UTF-8 characters ending before the tag.
    const std::size_t wanted = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t back = letterAt;
    std::size_t passed = 0;
    // Steps back over the base, the '#' and the argument. For two three-byte characters followed
    // by "#6R" the letter is at offset 8 and 6 + 1 + 1 = 8 bytes are passed, which lands on offset
    // 0.
    while (back > 0 && passed < wanted + 1 + argumentLength) {
        std::size_t start = back - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so going back over them keeps the
        // start on a whole one.
        while (start > 0 && (at(start) & 0xC0) == 0x80) {
            --start;
        }
        passed += back - start;
        back = start;
    }
    std::size_t end = back;
    std::size_t forward = 0;
    while (forward < wanted && end < letterAt) {
        std::size_t step = 1;
        while (end + step < letterAt && (at(end + step) & 0xC0) == 0x80) {
            ++step;
        }
        end += step;
        forward += step;
    }
    char base[32] = {};
    // At most 31 bytes of the base are measured, leaving one for the terminator.
    const std::size_t baseLength = end - back < 31 ? end - back : 31;
    std::memcpy(base, m_call.text + back, baseLength);
    const std::int32_t baseWidth = m_fonts.measureTextUtf8(base, m_fontSize, nullptr, nullptr, nullptr, m_call.widthScale);
    // The reading runs to the next '#', which closes it.
    char reading[kBufferSize] = {};
    std::size_t readingLength = 0;
    // Consumed in every pass, so the reading is never laid out as ordinary text. Bytes beyond the
    // buffer are dropped but still stepped over.
    while (at(m_pos) != 0 && at(m_pos) != '#') {
        if (readingLength < kBufferSize - 1) {
            reading[readingLength++] = static_cast<char>(at(m_pos));
        }
        ++m_pos;
    }
    if (at(m_pos) == '#') {
        ++m_pos;
    }
    const std::int32_t readingWidth = m_fonts.measureTextUtf8(reading, 21.0f, nullptr, nullptr, nullptr, 1.0f);
    if (drawing()) {
        const float tinted[4] = {m_call.colour[0] * m_brightness, m_call.colour[1] * m_brightness,
                                 m_call.colour[2] * m_brightness, m_call.colour[3]};
        // Goes back to the left edge of the base, then centres the reading over it. A base of 96
        // and a reading of 63 give floor(16.5) = 16 to the right; a base of 48 gives floor(-7.5) =
        // -8, so a wide reading sticks out on both sides.
        const float readingX = m_x + static_cast<float>(sum(m_cursorX, -std::int64_t{baseWidth})) +
                               std::floor(static_cast<float>(sum(baseWidth, -std::int64_t{readingWidth})) / 2.0f);
        (void)m_app.drawPlainTextColor(readingX, m_y + static_cast<float>(m_lineY) - 15.0f, reading, tinted, 0.0f,
                                       m_call.alpha, 21.0f, 1.0f, m_call.shadow, m_app.textOutlineColor,
                                       m_call.encoding);
    }
}

// Reads what follows a face letter: '_' with one code byte, or a bracketed text. Any other byte is
// skipped. The position moves on in all passes, but the speaker is changed in the event pass
// alone.
void TaggedText::face(char letter) {
    const std::uint8_t next = at(m_pos);
    const bool fires = m_call.eventPass && m_call.speaker != nullptr && m_call.eventPosition != nullptr;
    if (next == '_') {
        const std::uint8_t code = at(m_pos + 1);
        if (code == 0) {
            m_pos += 1;
            return;
        }
        // Events at or before the stored position have already been handled, so repeating the pass
        // over the same page does not fire them again.
        if (fires && static_cast<std::int64_t>(m_pos + 1) > *m_call.eventPosition) {
            m_speaker.setAutoFace(*m_call.speaker, code, letter);
            m_speaker.refreshTalking(*m_call.speaker);
        }
        m_pos += 2;
        return;
    }
    if (next != '[') {
        if (next != 0) {
            m_pos += 1;
        }
        return;
    }
    // Counts nested brackets, so "[a[0]b]" closes at its last bracket and not at the inner one.
    std::int32_t depth = 1;
    std::size_t close = 0;
    for (std::size_t n = 1; n <= 100; ++n) {
        const std::uint8_t c = at(m_pos + n);
        if (c == 0) {
            m_pos += n;
            return;
        }
        if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            close = n;
            break;
        }
    }
    if (close == 0) {
        // No closing bracket among the 100 bytes: they and the next are dropped.
        if (at(m_pos + 101) == 0) {
            m_pos += 101;
            return;
        }
        m_pos += 102;
        return;
    }
    const std::size_t closeAt = m_pos + close;
    if (fires && static_cast<std::int64_t>(closeAt) > *m_call.eventPosition) {
        // The closing bracket is at most 100 bytes on, so the text between is at most 99 bytes and
        // the terminator still fits.
        char faceText[100] = {};
        std::memcpy(faceText, m_call.text + m_pos + 1, close - 1);
        const char* parts[TextSpeaker::kFaceParts] = {"", "", "", "", ""};
        // The letter selects which of the five parts is set: 'E' 0, 'e' 1, 'M' 2, 'B' 3 and 'H' 4.
        // The others are passed as empty strings.
        const std::size_t part = letter == 'E' ? 0 : letter == 'e' ? 1 : letter == 'M' ? 2 : letter == 'B' ? 3 : 4;
        parts[part] = faceText;
        m_speaker.setFaceAnime(*m_call.speaker, parts);
        m_speaker.refreshTalking(*m_call.speaker);
    }
    m_pos = closeAt + 1;
}

// Reads '#', an argument and one letter, so "#24s" sets the font size to 24. Steps that change how
// text looks or where it goes flush first, so earlier text keeps its old settings.
void TaggedText::tag() {
    char argument[kBufferSize] = {};
    std::size_t length = 0;
    ++m_pos;
    for (;;) {
        const std::uint8_t c = at(m_pos);
        if (c == 0) {
            // A tag without its letter ends the text.
            return;
        }
        if (isTagLetter(c)) {
            break;
        }
        // A longer argument is cut, but its bytes are still passed over until the letter is found.
        if (length < kBufferSize - 1) {
            argument[length++] = static_cast<char>(c);
        }
        ++m_pos;
    }
    const char letter = static_cast<char>(at(m_pos));
    const std::size_t letterAt = m_pos;
    ++m_pos;
    // An argument without leading digits counts as 0.
    const std::int32_t n = leadingInteger(argument);
    char number[16];
    switch (letter) {
    case 'C':
        flush();
        if (n == 10) {
            std::memcpy(m_call.colour, m_startColour, sizeof m_startColour);
        } else {
            setColourCode(colourKindCode(n));
        }
        break;
    case 'c':
        flush();
        setColourCode(n);
        break;
    case 'Z':
        flush();
        // 0 is full brightness and 1 is half; other numbers keep the current value.
        m_brightness = n == 0 ? 1.0f : n == 1 ? 0.5f : m_brightness;
        break;
    case 'S': {
        flush();
        // Steps of 8 around 48: 4 gives 48, 5 gives 56 and 0 gives 16. Anything below 8 is raised
        // to 8. The sum is 64 bits wide because the number comes from the text and may be huge.
        const std::int64_t size = 48 + (static_cast<std::int64_t>(n) - 4) * 8;
        m_fontSize = static_cast<float>(size < 8 ? 8 : size);
        break;
    }
    case 's':
        flush();
        m_fontSize = static_cast<float>(n);
        break;
    case 'x':
    case 'X':
        flush();
        // The small letter sets the offset, the capital adds to it; 'y' and 'Y' do the same for
        // the line.
        m_cursorX = letter == 'x' ? n : sum(m_cursorX, n);
        break;
    case 'y':
    case 'Y':
        flush();
        m_lineY = letter == 'y' ? n : sum(m_lineY, n);
        break;
    case 'I':
    case 'i':
        icon(n, letter == 'I');
        break;
    case 'G':
        flush();
        // Work numbers outside 0 to 511 are not looked up and print as 0.
        std::snprintf(number, sizeof number, "%d", n >= 0 && n < 512 ? m_app.getWork(static_cast<std::uint32_t>(n)) : 0);
        setRun(number);
        flush();
        break;
    case 'D': {
        flush();
        const ItemHelpTable* help = m_app.getTables().itemHelp;
        // Without a matching row the tag shows its number instead of a help text.
        const ItemHelpTable::CompHelpData* row = help != nullptr ? help->findCompare(4, n) : nullptr;
        if (row != nullptr) {
            setRun(row->text.text());
        } else {
            std::snprintf(number, sizeof number, "%d", n);
            setRun(number);
        }
        flush();
        break;
    }
    case 'g':
        flush();
        m_fonts.selectFillPattern(n);
        break;
    case 'R':
        ruby(n, length, letterAt);
        break;
    case 'W':
        if (m_speedEnabled) {
            // The number is in thousandths, so 1500 gives a speed of 1.5. run() writes the value
            // back to the caller through finish().
            m_typingSpeed = static_cast<float>(n) / 1000.0f;
        }
        break;
    case 'w':
        if (m_waitEnabled) {
            m_waitPending = true;
            // Milliseconds become seconds here. The wait is just noted; finish() hands it to the
            // window in the event pass, and a later 'w' that is still allowed replaces an earlier
            // one.
            m_wait = static_cast<float>(n) * 0.001f;
            m_waitOffset = static_cast<std::uint32_t>(letterAt);
        }
        break;
    case 'B':
    case 'E':
    case 'H':
    case 'M':
    case 'e':
        face(letter);
        break;
    default:
        // P, T and U place the speaker's speech popup, which the windows
        // bring; V, K, k and F mean nothing here.
        break;
    }
    // The position has moved past the tag, so a wait on this very tag takes hold now, before the
    // next character is laid out.
    revealCheck();
}

// Writes an item's icon and name, or for an item set either its own name or a list of its items.
// The caller has flushed already and says in plainTextPending whether text stood directly before.
void TaggedText::itemInsertion(std::uint16_t id, bool plainTextPending) {
    // 9998 stands for the last treasure item, taken from the field; without a field the number is
    // kept as it is.
    if (id == 9998) {
        const FieldScene* field = m_app.getFieldMap();
        id = field != nullptr ? field->getLastTreasureItem() : id;
    }
    const ItemManager* items = m_app.getItemManager();
    float colour[4];
    iconColour(colour);
    const auto drawItemIcon = [&](std::int32_t icon, float width, float height, float scale, float top) {
        if (drawing()) {
            (void)m_app.drawIcon(icon, m_x + static_cast<float>(m_cursorX), m_y + static_cast<float>(m_lineY) + top,
                                 width, height, colour, scale);
        }
    };
    if (!ItemManager::isItemSetId(id)) {
        // An item without data still takes 48 units of width, so the text after it does not move
        // up against the text before.
        clearRun();
        const ItemData* row = items != nullptr ? items->getItemData(id, 0, false) : nullptr;
        if (row != nullptr) {
            setRun(row->action.name.text());
            const std::int32_t icon = items->getItemIconId(row->action.category, row);
            float width = 0.0f;
            float height = 0.0f;
            m_app.getIconSize(icon, &width, &height);
            drawItemIcon(icon, width, height, 1.0f, (m_fontSize - height) / 2.0f);
            m_cursorX = sum(m_cursorX, clampToInt(width));
        } else {
            m_cursorX = sum(m_cursorX, 48);
        }
        flush();
        return;
    }
    const ItemTable* table = m_app.getTables().item;
    const ItemSetData* set = table != nullptr ? table->findItemSet(id) : nullptr;
    if (set == nullptr) {
        return;
    }
    const char* setName = set->name.text();
    // With a name longer than 4 bytes the set appears as one icon and one name. Setting
    // hideItemSetNames before the call forces the list instead.
    const bool named = std::strlen(setName) > 4 && m_app.hideItemSetNames == 0;
    bool showCounts = false;
    // Counts are shown for all items of the set as soon as one of them is 2 or more.
    for (std::uint32_t k = 0; k < set->counts.count(); ++k) {
        showCounts |= set->counts[k] >= 2;
    }
    const std::uint32_t count = set->itemIds.count();
    for (std::uint32_t k = 0; k < count; ++k) {
        flush();
        setColourCode(955);
        clearRun();
        if (named) {
            float width = 0.0f;
            float height = 0.0f;
            m_app.getIconSize(set->extra, &width, &height);
            drawItemIcon(set->extra, width, height, 1.0f, (m_fontSize - height) / 2.0f);
            m_cursorX = sum(m_cursorX, clampToInt(width));
            // The name stays pending when the loop ends; the flush after the loop draws it before
            // the colour goes back to 999.
            setRun(setName);
            break;
        }
        // A list of two or more items starts on a line of its own when text stands before it.
        if (k == 0 && count >= 2 && plainTextPending) {
            lineBreak();
        }
        const ItemData* row = items != nullptr ? items->getItemData(set->itemIds[k], 0, false) : nullptr;
        if (row != nullptr) {
            setRun(row->action.name.text());
            const std::int32_t icon = items->getItemIconId(row->action.category, row);
            float width = 0.0f;
            float height = 0.0f;
            m_app.getIconSize(icon, &width, &height);
            const float scale = m_fontSize / 48.0f;
            drawItemIcon(icon, width, height, scale, (m_fontSize - scale * height) / 2.0f);
            m_cursorX = sum(m_cursorX, clampToInt(width));
        } else {
            m_cursorX = sum(m_cursorX, 48);
        }
        flush();
        setColourCode(999);
        if (showCounts) {
            setRun(getSystemText(1257));
            // The remainder keeps the count to four digits, which fit the buffer. Digits come out
            // lowest first, so 12 is stored as 2, 1 and then read backwards as texts 1259 and
            // 1260. A count of 0 writes no digit.
            const std::int32_t held = k < set->counts.count() ? set->counts[k] % 10000 : 0;
            char digits[5] = {};
            std::int32_t digitCount = 0;
            for (std::int32_t rest = held; rest > 0; rest /= 10) {
                digits[digitCount++] = static_cast<char>(rest % 10);
            }
            while (digitCount > 0) {
                const char* digit = getSystemText(1258 + digits[--digitCount]);
                appendRun(digit, std::strlen(digit));
            }
            flush();
        }
        if (count >= 2) {
            lineBreak();
        }
    }
    flush();
    setColourCode(999);
}

// Writes the icon and name of a magic row, with the icon at the top of the line. As with items, an
// unknown number leaves a blank 48 wide.
void TaggedText::magicInsertion(std::uint16_t id) {
    flush();
    const MagicTable* table = m_app.getTables().magic;
    const MagicRow* row = table != nullptr ? table->find(id, 0, 0xFFFF) : nullptr;
    clearRun();
    if (row != nullptr) {
        setRun(row->action.name.text());
        const std::int32_t icon = ItemManager::getMagicIconId(row);
        float width = 0.0f;
        float height = 0.0f;
        m_app.getIconSize(icon, &width, &height);
        if (drawing()) {
            float colour[4];
            iconColour(colour);
            (void)m_app.drawIcon(icon, m_x + static_cast<float>(m_cursorX), m_y + static_cast<float>(m_lineY), width,
                                 48.0f, colour, 1.0f);
        }
        m_cursorX = sum(m_cursorX, clampToInt(width));
    } else {
        m_cursorX = sum(m_cursorX, 48);
    }
    flush();
}

// Fires in the event pass, and just for codes beyond the stored event position, so that a voice
// isn't started again by each later pass.
void TaggedText::voice(std::uint16_t id) {
    if (!m_call.eventPass || m_call.eventPosition == nullptr ||
        static_cast<std::int64_t>(m_pos + 1) <= *m_call.eventPosition) {
        return;
    }
    // At 4 or 6 updates a tick the voices would pile up.
    if (m_app.getSubStepCount() <= 2) {
        const std::int32_t owner = m_call.speaker != nullptr ? m_speaker.getCharacterId(*m_call.speaker) : 0;
        (void)m_app.playVoice(id, owner, 1.0f);
    }
    if (m_call.speaker != nullptr) {
        m_speaker.setTalking(*m_call.speaker, true);
    }
    // finish() reads this mark and leaves out the typing sound for a window that has a voice.
    if (m_call.window != nullptr) {
        m_call.window->m_voicePresent = 1;
    }
}

// Handles one control byte and its payload, then steps over both. The end code returns early, so
// the position stays on it.
void TaggedText::control(std::uint8_t code) {
    const std::uint32_t payload = taggedPayloadSize(code);
    // The code and its payload need payload + 1 bytes. At position 10 of a 12-byte text a payload
    // of 2 has one byte left, so the code is treated as the end.
    if (payload != 0 && m_call.textSize - m_pos <= payload) {
        // The payload would run past the text's buffer: the text ends here.
        code = 0;
    }
    // The low byte comes first: 0x2C 0x01 gives 300.
    const std::uint16_t value =
        payload != 0 ? static_cast<std::uint16_t>(at(m_pos + 1) | at(m_pos + 2) << 8) : std::uint16_t{0};
    TextWindow* window = m_call.window;
    switch (code) {
    case 0x00:
        m_end = true;
        ++m_lineIndex;
        pageBreak(true);
        return;
    case 0x01:
    case 0x0A:
        lineBreak();
        break;
    case 0x02:
        pageBreak(false);
        break;
    case 0x03:
        // Closes one block when measuring: its size is kept if larger, and line numbers start
        // again at 0, so gap() and the ruby marks count from the block's first line.
        if (m_call.measureOnly) {
            m_tallestPage = m_lineY > m_tallestPage ? m_lineY : m_tallestPage;
            m_widestPage = m_widestLine > m_widestPage ? m_widestLine : m_widestPage;
            m_widestLine = 0;
            m_lineY = 0;
            m_lineIndex = 0;
        }
        break;
    case 0x06:
        // Marks the text as fully typed from here on, which also keeps finish() from playing the
        // typing sound.
        m_typingTime = kEverythingShown;
        if (m_call.speaker != nullptr) {
            m_speaker.endTalking(*m_call.speaker, true);
        }
        break;
    case 0x07:
        flush();
        setColourCode(999);
        break;
    case 0x08:
        if (window != nullptr) {
            window->m_flags |= TextWindow::kFlag200;
        }
        break;
    case 0x0B:
        flush();
        setColourCode(395);
        break;
    case 0x0C:
        flush();
        setColourCode(955);
        break;
    case 0x0F:
        flush();
        setColourCode(559);
        break;
    case 0x10: {
        // Noted before the flush, which empties the run and would make this false.
        const bool pending = m_runLength != 0;
        flush();
        itemInsertion(value, pending);
        break;
    }
    case 0x11:
    case 0x12:
        voice(value);
        break;
    case 0x13:
    case 0x14:
    case 0x15:
    case 0x18:
        if (window != nullptr) {
            // 0x13, 0x14 and 0x15 give modes 1, 2 and 3; 0x18 is out of sequence and gives 4.
            window->m_faceDrawMode = code == 0x18 ? 4 : static_cast<std::uint8_t>(code - 0x12);
        }
        break;
    case 0x16:
        if (window != nullptr) {
            window->m_flags &= ~TextWindow::kFlag40000;
        }
        break;
    case 0x17:
        flush();
        // Written straight into the run buffer, which the flush above has emptied. The terminator
        // is forced and the length recounted, because the buffer was filled without appendRun().
        m_app.getContextText(value, m_run, kBufferSize - 1);
        m_run[kBufferSize - 1] = '\0';
        m_runLength = std::strlen(m_run);
        flush();
        break;
    case 0x19:
        magicInsertion(value);
        break;
    case 0x1A:
        if (window != nullptr) {
            window->m_flags |= TextWindow::kNoTypingSound;
        }
        break;
    default:
        break;
    }
    m_pos += 1 + payload;
}

// Sets up the state for one pass and walks the text byte by byte until the page ends or the typing
// position stops it. Each branch of the loop moves the position or ends the pass, and finish()
// then writes the results back.
void TaggedText::run() {
    const float shown = m_call.typingTime != nullptr ? *m_call.typingTime : kEverythingShown;
    m_typingTime = shown;
    // One unit is 16.5 thousandths of the typing time, so a time of 1.65 allows 100 units and
    // kEverythingShown about 606060.
    m_budget = clampToInt(shown * 1000.0f / 16.5f);
    m_budget0 = m_budget;
    m_drawing = !m_call.measureOnly && !m_call.eventPass;
    // Returns before finish(), so a drawing call with negative alpha leaves the caller's values
    // and hideItemSetNames as they were.
    if (m_drawing && m_call.alpha < 0.0f) {
        return;
    }
    m_x = m_call.x;
    m_y = m_call.y;
    TextWindow* window = m_call.window;
    // Leaves room above the first line for its reading; for later lines lineBreak() adds that
    // room.
    if (m_drawing && !m_call.compact && window != nullptr && window->m_rubyLines[0] != 0) {
        m_y += 10.0f;
    }
    // Below 2 units a two-unit character cannot be paid for, so nothing is drawn. The page is
    // still walked, but not marked as complete.
    if (m_budget < 2) {
        m_drawing = false;
    }
    // Saved before any tag can change it, because "#10C" returns to this colour.
    std::memcpy(m_startColour, m_call.colour, sizeof m_startColour);
    m_brightness = m_call.brightness;
    m_fontSize = m_call.fontSize;
    m_typingSpeed = m_call.typingSpeed != nullptr ? *m_call.typingSpeed : 1.0f;
    // Clears the marks of the previous text; the ruby tags met in this measuring pass set them
    // anew.
    if (m_call.measureOnly && window != nullptr) {
        std::memset(window->m_rubyLines, 0, sizeof window->m_rubyLines);
    }
    const std::int64_t start = m_call.pageStart != nullptr ? *m_call.pageStart : 0;
    m_pos = start > 0 ? static_cast<std::size_t>(start) : 0;
    // A start beyond the text is moved to its end, where at() gives 0 and the pass finishes at
    // once.
    if (m_pos > m_call.textSize) {
        m_pos = m_call.textSize;
    }
    while (!m_end && !m_stopped) {
        const std::uint8_t c = at(m_pos);
        if (c >= 0x20 && c != '\\' && c != '#') {
            character(c);
        } else if (c == '\\') {
            // The two characters backslash and 'n' break the line; any other backslash is dropped
            // and the byte after it is read as usual.
            if (at(m_pos + 1) == 'n') {
                m_pos += 2;
                lineBreak();
            } else {
                m_pos += 1;
            }
            revealCheck();
        } else if (c == '#') {
            tag();
        } else {
            control(c);
        }
    }
    finish();
}

void TaggedText::finish() {
    TextWindow* window = m_call.window;
    // The last block was not closed by code 0x03, so it is compared here with the largest of the
    // earlier ones.
    if (m_call.measureOnly) {
        if (m_call.outWidth != nullptr) {
            *m_call.outWidth = static_cast<float>(m_widestPage > m_widestLine ? m_widestPage : m_widestLine);
        }
        if (m_call.outHeight != nullptr) {
            *m_call.outHeight = static_cast<float>(m_tallestPage > m_lineY ? m_tallestPage : m_lineY);
        }
    } else if (m_call.eventPass && m_call.eventPosition != nullptr) {
        *m_call.eventPosition = static_cast<std::int64_t>(m_pos);
        if (window != nullptr && window->m_voicePresent == 0 && (window->m_flags & TextWindow::kNoTypingSound) == 0) {
            // The sound plays when the unit count has changed since the last event pass. Fully
            // shown text records its count silently, so it does not click.
            if (m_typingTime == kEverythingShown) {
                window->m_typedSoundCount = static_cast<std::uint32_t>(m_budget0);
            } else if (window->m_typedSoundCount != static_cast<std::uint32_t>(m_budget0)) {
                (void)m_app.playSe(35008, 1.0f);
                window->m_typedSoundCount = static_cast<std::uint32_t>(m_budget0);
            }
        }
    }
    // The same 'w' tag is met again in each event pass; comparing its offset keeps its wait from
    // starting over every time.
    if (m_waitPending && m_call.eventPass && window != nullptr && window->m_waitPosition != m_waitOffset) {
        window->m_waitTime = m_wait;
        window->m_waitPosition = m_waitOffset;
    }
    if (window != nullptr && m_typingTime >= kEverythingShown && m_budget0 >= m_budget) {
        window->m_typedUnits = m_budget0 - m_budget;
    }
    if (m_call.typingTime != nullptr) {
        *m_call.typingTime = m_typingTime;
    }
    if (m_call.eventPass && window != nullptr) {
        window->m_flags |= TextWindow::kEventPassDone;
    }
    if (m_call.typingSpeed != nullptr) {
        *m_call.typingSpeed = m_typingSpeed;
    }
    // Applies to one call: a caller that wants set names hidden must set it again before each
    // pass.
    m_app.hideItemSetNames = 0;
}

}  // namespace

void KX3App::drawTaggedText(const float* placement, float x, float y, const char* text, float* colour, float,
                            float alpha, float fontSize, float widthScale, const float* shadowColour,
                            float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                            float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition,
                            CharWork* speaker, TextWindow* window, float* typingSpeed, float* outWidth,
                            float* outHeight, void*, float brightness, std::int32_t encoding, std::size_t textSize) {
    // Without a text or a colour array nothing is touched, not even the output values.
    if (text == nullptr || colour == nullptr) {
        return;
    }
    // Static, so that the pointer stored in the Call refers to something that lasts.
    static const float kNoShadow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const TaggedText::Call call{placement, x, y, text, colour, alpha, fontSize, widthScale,
                                shadowColour != nullptr ? shadowColour : kNoShadow, lineSpacing, compact != 0,
                                measureOnly, eventPass, typingTime, pageStart, eventPosition, speaker, window,
                                typingSpeed, outWidth, outHeight, brightness, encoding, textSize};
    // The layout object lives for this call alone; what must last between calls is in the caller's
    // variables and the window. m_textSpeaker must exist by now, since it is dereferenced even for
    // a text without a speaker.
    TaggedText layout(*this, *m_textSpeaker, call);
    layout.run();
}
