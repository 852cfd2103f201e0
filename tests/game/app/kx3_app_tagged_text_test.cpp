// The tagged text on an application with a font written by tools/itf and
// tables written by tools/tbl: layout and measuring, the tags, the typing
// clock, the event pass with its speaker, ruby, icons and insertions. The
// runs and icons reach the application's drawing operations, which record
// them here; the font manager under them is the real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/action_table.h"
#include "game/app/kx3_app.h"
#include "game/draw/window_family.h"
#include "game/field/char_work.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Keeps the real layout code and replaces just the two drawing operations at its end, so a test
// sees the positions, sizes and colours the layout worked out. The records pile up over several
// calls: a test that draws twice clears texts or icons in between, or it compares the sum of both
// draws.
class RecordingApp : public KX3App {
public:
    struct Text {
        std::string text;
        float x, y, size, alpha;
        float colour[3];
    };
    struct Icon {
        std::int32_t id;
        float x, y, width, height, scale;
    };
    // The parameters without a name are not recorded, so a change in what is passed there goes
    // unnoticed by these tests. Of the colour, the three components are kept and the opacity is
    // seen through alpha.
    std::int32_t drawPlainTextColor(float x, float y, const char* text, const float colour[4], float, float alpha,
                                    float size, float, const float*, std::uint32_t, std::int32_t) override {
        // The text becomes a std::string here, so the record stays valid when the caller reuses or
        // frees its buffer.
        texts.push_back({text, x, y, size, alpha, {colour[0], colour[1], colour[2]}});
        return 0;
    }
    std::int32_t drawIcon(std::int32_t icon, float x, float y, float width, float height, float*, float scale,
                          const float*) override {
        icons.push_back({icon, x, y, width, height, scale});
        return 0;
    }
    std::vector<Text> texts;
    std::vector<Icon> icons;
};

// Takes the place of the character side of talking. It counts calls and keeps faces in one list,
// whichever of the two face calls they came by, so their order across both kinds can be compared.
class RecordingSpeaker : public TextSpeaker {
public:
    std::int32_t getCharacterId(const CharWork& speaker) const override { return speaker.getId(); }
    void endTalking(CharWork&, bool) override { ++endTalks; }
    // Only switching on is counted. One voice that starts and later stops therefore still reads as
    // 1.
    void setTalking(CharWork&, bool on) override { talks += on ? 1 : 0; }
    void refreshTalking(CharWork&) override { ++refreshes; }
    // The code is a character, not a number: #M_1 arrives as letter 'M' and code '1' and is kept
    // as "M_1".
    void setAutoFace(CharWork&, std::uint8_t code, char letter) override {
        faces.push_back(std::string(1, letter) + "_" + static_cast<char>(code));
    }
    // Every part is followed by a bar, empty ones too, so the position of a name tells its index:
    // "smile|||||" is part 0 of five and "|||x||" is part 3. The parts must not be null, as a
    // std::string is built from each.
    void setFaceAnime(CharWork&, const char* const parts[kFaceParts]) override {
        std::string all;
        for (std::uint32_t n = 0; n < kFaceParts; ++n) {
            all += std::string(parts[n]) + "|";
        }
        faces.push_back(all);
    }
    int endTalks = 0;
    int talks = 0;
    int refreshes = 0;
    std::vector<std::string> faces;
};

// Half-width ASCII of 24 pixels, full-width kana of 48.
std::vector<ItfTool::Glyph> taggedGlyphs() {
    std::vector<ItfTool::Glyph> glyphs;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
        glyphs.push_back(FontTest::glyph(c, 20, 30, 10, 2, 22, FontTest::kHalf));
    }
    // The ideographic space and seven hiragana. The last two, U+304B and U+306A, are the reading
    // in the ruby test, and U+3042 and U+3044 are the base text used throughout.
    for (std::uint32_t c : {0x3000u, 0x3042u, 0x3044u, 0x3046u, 0x3048u, 0x304Au, 0x304Bu, 0x306Au}) {
        glyphs.push_back(FontTest::glyph(c, 40, 40, 4, 4, 44));
    }
    return glyphs;
}

// Starts at -1, which no case expects, so a call that fails to write its results cannot pass for
// an empty text of 0 by 0.
struct Measured {
    float width = -1.0f;
    float height = -1.0f;
};

// The helpers measure, draw and eventPass are three modes of the one drawTaggedText call, chosen
// by the two flags after the compact argument: true/false measures, false/false draws and
// false/true runs the events. State that must last from one pass to the next lives in the
// TextWindow, the read position and the typing time, which the tests own.
class TaggedText : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, so no test runs without its font. The font has to
    // be loaded before index 0 can be selected, and the manager has to be set up before either.
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("tagged");
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 4, 0));
        ASSERT_EQ(fonts.loadFont(m_files.font("tagged_48.itf", 48, taggedGlyphs()).c_str()), 0);
        (void)fonts.selectFont(0);
        m_app.setTextSpeaker(&m_speaker);
    }
    // The speaker is detached first because m_speaker is declared after m_app and so is destroyed
    // before it. The scratch folder goes last, after the tables and fonts have been given up.
    void TearDown() override {
        m_app.setTextSpeaker(nullptr);
        m_app.getTables().destroy();
        m_app.getFontMgr().terminate(true);
        // The action table is shared by the whole process and two tests write bindings into it.
        // Without the reset those bindings would reach whichever test runs next.
        resetActionTable();
        m_scratch.reset();
    }
    // Writes one table file under the scratch root. Call it before creating the table object that
    // is to hold the rows. The ASSERT leaves only this helper, not the calling test, so a failed
    // write shows up again later as missing names or icons.
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_scratch->path() / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }

    // The last argument is the number of bytes that may be read, with the terminator counted in.
    // It comes from text.size() and not from strlen, because payloads of the control codes may
    // hold zero bytes.
    Measured measure(const std::string& text, float size = 48.0f, bool compact = false, float spacing = 0.0f,
                     std::int32_t encoding = 3, TextWindow* window = nullptr) {
        Measured m;
        float colour[4] = {1, 1, 1, 1};
        m_app.drawTaggedText(nullptr, 0, 0, text.c_str(), colour, 0, 1, size, 1, nullptr, spacing, compact ? 1 : 0,
                             true, false, nullptr, nullptr, nullptr, nullptr, window, nullptr, &m.width, &m.height,
                             nullptr, 1, encoding, text.size() + 1);
        return m;
    }
    // A drawing call at (100, 200); typing time null shows everything.
    void draw(const std::string& text, float* typingTime = nullptr, float* colour = nullptr, TextWindow* window = nullptr,
              bool compact = false, float size = 48.0f) {
        // A fresh array for each call, since drawTaggedText writes the colour left by the last tag
        // back into it. A shared array would carry one test text's colour over to the next.
        float white[4] = {1, 1, 1, 1};
        m_app.drawTaggedText(nullptr, 100, 200, text.c_str(), colour != nullptr ? colour : white, 0, 1, size, 1, nullptr,
                             0, compact ? 1 : 0, false, false, typingTime, nullptr, nullptr, nullptr, window, nullptr,
                             nullptr, nullptr, nullptr, 1, 3, text.size() + 1);
    }
    // The typing time is taken by value, so what the call writes back to it is dropped. The
    // position is the caller's and does carry over: passing the same one again resumes after the
    // events already fired. The default of 10000 stands for a text shown in full.
    void eventPass(const std::string& text, std::int64_t* position, TextWindow* window, float typingTime = 10000.0f) {
        float colour[4] = {1, 1, 1, 1};
        m_app.drawTaggedText(nullptr, 0, 0, text.c_str(), colour, 0, 1, 48, 1, nullptr, 0, 0, false, true, &typingTime,
                             nullptr, position, &m_speakerCharacter, window, nullptr, nullptr, nullptr, nullptr, 1, 3,
                             text.size() + 1);
    }
    // Returns the runs in drawing order since the last clear. A tag that changes the colour splits
    // a run, so the list also shows where the layout cut the text.
    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> out;
        for (const auto& t : m_app.texts) {
            out.push_back(t.text);
        }
        return out;
    }

    FontTest::Files m_files;
    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    RecordingApp m_app;
    RecordingSpeaker m_speaker;
    CharWork m_speakerCharacter{7};
};

const char kA[] = "\xE3\x81\x82";  // hiragana a, 48 pixels
const char kI[] = "\xE3\x81\x84";

TEST_F(TaggedText, LayoutAndMeasuring) {
    // The #G cases print this value: 1234 has four digits, 4 x 24 = 96 pixels. Works 600 and -1 do
    // not exist and take one digit's width each, so with the letter behind them the line is 72
    // wide.
    m_app.setWork(5, 1234);
    const struct {
        std::string text;
        float size;
        // Compact drops the 4 pixels added to a line's height, so one line at size 48 measures 48
        // instead of 52.
        bool compact;
        // Added once between two lines and not after the last: two lines with 6 give 52 + 6 + 52 =
        // 110.
        float spacing;
        // The width is that of the widest line. #100x places the cursor, 100 + 48 = 148, while
        // #10X moves it on from where it is, 48 + 10 + 48 = 106. Icon 164 is 72 wide and grows to
        // 144 at size 96 with #I, but stays 72 with #i.
        float width, height;
    } cases[] = {
        {"", 48, false, 0, 0, 0},
        {"abc", 48, false, 0, 72, 52},                 // 48 + the 4-pixel gap
        {"abc", 48, true, 0, 72, 48},
        {"abc\\ndef", 48, false, 6, 72, 52 + 6 + 52},
        {"ab\ncd", 48, false, 0, 48, 104},             // code 0x0A breaks too
        {"ab\x01" "cde", 48, false, 0, 72, 104},
        {"\\xy", 48, false, 0, 48, 52},                // the backslash is dropped
        {"ab#", 48, false, 0, 48, 52},                 // a tag cut off by the end
        {"ab#12", 48, false, 0, 48, 52},
        {"#-5Sa", 48, false, 0, 4, 12},                // size 8 at least
        {"#4Sa", 48, false, 0, 24, 52},
        {"#6Sa", 48, false, 0, 32, 68},
        {"#30sa", 48, false, 0, 15, 34},
        {"#6Sab#4Scd\\nef", 48, false, 0, 64 + 48, 52 + 52},  // the break goes by the size at the break
        {"#100xab", 48, false, 0, 148, 52},
        {"ab#10Xcd", 48, false, 0, 106, 52},
        {"a#30yb", 48, false, 0, 48, 82},
        {"#160I", 48, false, 0, 48, 0},                // a measuring call keeps the id as written; icons add no height
        {"#164I", 48, false, 0, 72, 0},
        {"#164I", 96, false, 0, 144, 0},
        {"#164i", 96, false, 0, 72, 0},
        {"#164Ia", 48, false, 0, 96, 52},
        {"#5G", 48, false, 0, 96, 52},                 // work 5 in decimal
        {"#600G#-1Ga", 48, false, 0, 24 + 24 + 24, 52},
        {"a\x07" "b\x0B" "c\x0C" "d\x0F" "e", 48, false, 0, 120, 52},
        {"a#3Cb#5cc#1Zd#0Ze#2Wf", 48, false, 0, 144, 52},
        {"a#9Vb#Kc", 48, false, 0, 72, 52},
        {std::string(kA) + kI, 48, false, 0, 96, 52},
        {std::string("a\xE3\x81"), 48, false, 0, 24, 52},  // a character cut off by the end
        {"ab\x02" "cd\x02", 48, false, 0, 48, 104},    // measuring goes on past page breaks
        {"ab\\ncd\x03" "efg", 48, false, 0, 120, 52},  // a new page; the pending run goes on
    };
    for (const auto& c : cases) {
        const Measured m = measure(c.text, c.size, c.compact, c.spacing);
        // PrintToString escapes the control bytes and broken characters, which would make the
        // message unreadable if printed raw.
        EXPECT_EQ(m.width, c.width) << testing::PrintToString(c.text) << " at " << c.size;
        EXPECT_EQ(m.height, c.height) << testing::PrintToString(c.text) << " at " << c.size;
    }
    // Shift-JIS: hiragana a is 82 A0.
    const Measured sjis = measure("\x82\xA0" "a", 48, false, 0, 0);
    // Encoding 0 instead of the helper's default 3, which takes UTF-8. The two bytes count as one
    // full-width character: 48 + 24 = 72. Read byte by byte, the sum would be different.
    EXPECT_EQ(sjis.width, 72);
    EXPECT_EQ(m_app.getTextSize(nullptr, 48, 0, nullptr, nullptr), 0.0f);
    std::int32_t w = -1;
    std::int32_t h = -1;
    // The return value is the height, the same 104 that goes into h: two lines of 52. A null text
    // gives 0 and its output pointers may be null as well.
    EXPECT_EQ(m_app.getTextSize("abc\\nd", 48, 0, &w, &h), 104.0f);
    EXPECT_EQ(w, 72);
    EXPECT_EQ(h, 104);
    float fw = 0;
    float fh = 0;
    // The third argument 1 selects the compact layout here, hence 48 and not 52 for the single
    // line.
    m_app.measureText("abc", 48, 1, &fw, &fh);
    EXPECT_EQ(fw, 72.0f);
    EXPECT_EQ(fh, 48.0f);
}

TEST_F(TaggedText, RunsAreDrawnAtTheCursorInTheirColours) {
    float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // Every colour or brightness tag and the line break end the pending run, which gives seven
    // runs for nine letters. The #0Z before #5c has to restore full brightness, or the blue
    // checked for "h" would come out halved.
    draw("ab#3Ccd#10Ce#12Cf#1Zg#0Z#5ch\\ni", nullptr, colour);
    const std::vector<std::string> expected = {"ab", "cd", "e", "f", "g", "h", "i"};
    ASSERT_EQ(drawnTexts(), expected);
    const auto& t = m_app.texts;
    EXPECT_EQ(t[0].x, 100.0f);
    EXPECT_EQ(t[0].y, 200.0f);
    EXPECT_FLOAT_EQ(t[0].colour[0], 0.2f);
    EXPECT_EQ(t[1].x, 148.0f);
    EXPECT_FLOAT_EQ(t[1].colour[0], 1.0f);       // kind 3 is 955
    // In 955 each digit is one component on a scale to nine: 9 gives 255, and 5 gives 5 x 255 / 9
    // = 141.67, cut to 141. The later code 5 has just its last digit set and so is a pure blue of
    // 141.
    EXPECT_FLOAT_EQ(t[1].colour[1], 141.0f / 255.0f);
    EXPECT_FLOAT_EQ(t[2].colour[2], 0.6f) << "#10C is the starting colour again";
    EXPECT_FLOAT_EQ(t[3].colour[1], 1.0f) << "#12C is white";
    EXPECT_FLOAT_EQ(t[4].colour[0], 0.5f) << "#1Z halves the brightness";
    EXPECT_FLOAT_EQ(t[5].colour[2], 141.0f / 255.0f);  // code 5
    EXPECT_FLOAT_EQ(t[5].colour[0], 0.0f);
    EXPECT_EQ(t[6].x, 100.0f);
    EXPECT_EQ(t[6].y, 200.0f + 52.0f) << "drawing puts the next line's gap above it";
    EXPECT_FLOAT_EQ(colour[2], 141.0f / 255.0f) << "the colour changes are written back";
    EXPECT_EQ(t[0].alpha, 1.0f);
    m_app.texts.clear();
    float none[4] = {1, 1, 1, 1};
    m_app.drawTaggedText(nullptr, 0, 0, "ab", none, 0, -0.5f, 48, 1, nullptr, 0, 0, false, false, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, 3);
    EXPECT_TRUE(m_app.texts.empty()) << "a negative alpha draws nothing";
}

TEST_F(TaggedText, TheTypingClockRevealsUnitsOfCharacters) {
    const std::string kana = std::string(kA) + kI + kA + kI + kA;
    // A unit takes 0.0165 of typing time, fractions cut: 0.1 / 0.0165 = 6.06, so 6. A kana costs
    // two units and a letter one, hence three kana here and six letters in the next draw.
    float time = 0.1f;  // 6 units
    draw(kana, &time);
    ASSERT_EQ(drawnTexts(), std::vector<std::string>{std::string(kA) + kI + kA});
    // The clock is left alone while part of the text is still hidden. It is overwritten only once
    // the end or a page break is reached.
    EXPECT_EQ(time, 0.1f);
    m_app.texts.clear();
    time = 0.1f;
    draw("abcdefgh", &time);
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"abcdef"});
    m_app.texts.clear();
    // 0.02 / 0.0165 = 1.21, cut to 1, and a single unit does not show the first letter yet.
    time = 0.02f;  // one unit
    draw("abcdefgh", &time);
    EXPECT_TRUE(m_app.texts.empty());
    time = 5.0f;
    draw("ab#3Ccd", &time);
    EXPECT_EQ(time, 10000.0f) << "reaching the end shows everything";
    m_app.texts.clear();
    time = 5.0f;
    // The code 0x02 ends the page: "cd" is not drawn although the time would allow it, and the
    // clock gets 20000 instead of 10000, so a caller can tell a finished page from a finished
    // text.
    draw("ab\x02" "cd", &time);
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"ab"});
    EXPECT_EQ(time, 20000.0f) << "a page break with everything before it shown";
    time = 1.0f;
    // Code 0x06 reports 10000 like the end of the text, not 20000 like the page break above.
    draw("ab\x06" "cd", &time);
    EXPECT_EQ(time, 10000.0f);
}

TEST_F(TaggedText, TheEventPassFiresVoicesAndFacesOnce) {
    TextWindow window;
    std::int64_t position = 0;
    // The length of 11 keeps the three zero bytes: code 0x11 carries a four-byte number, low byte
    // first, here 5. With the 11 bytes of the second part the text is 22 long, the position
    // expected after the pass.
    const std::string text = std::string("a#M_1b\x11\x05\x00\x00\x00", 11) + "c#E[smile]d";
    eventPass(text, &position, &window);
    EXPECT_EQ(position, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(window.m_voicePresent, 1);
    EXPECT_EQ(m_speaker.talks, 1);
    EXPECT_EQ(m_speaker.faces, (std::vector<std::string>{"M_1", "smile|||||"}));
    EXPECT_EQ(m_speaker.refreshes, 2);
    EXPECT_NE(window.m_flags & TextWindow::kEventPassDone, 0u);
    // Cleared by hand so that a voice fired a second time would be seen. The position still stands
    // at the end, which is what holds the events back.
    window.m_voicePresent = 0;
    eventPass(text, &position, &window);
    EXPECT_EQ(window.m_voicePresent, 0) << "the written-back position fires nothing again";
    EXPECT_EQ(m_speaker.talks, 1);
    EXPECT_EQ(m_speaker.faces.size(), 2u);
    // Face parts by letter; an unclosed bracket drops 101 bytes.
    position = 0;
    // With the position back at 0 the window may fire events again, so the old faces have to go
    // before the new list is compared.
    m_speaker.faces.clear();
    eventPass("#B[x]#H[y[z]]#e[w]#M[" + std::string(120, 'q'), &position, &window);
    // B is part 3, H part 4 and e part 1. Brackets nest, so #H ends at the second closing one and
    // passes "y[z]" on whole. The unclosed #M adds no face at all.
    EXPECT_EQ(m_speaker.faces, (std::vector<std::string>{"|||x||", "||||y[z]|", "|w||||"}));
}

TEST_F(TaggedText, WaitsArmOnceAndStopDrawingAfterTheirTag) {
    TextWindow window;
    std::int64_t position = 0;
    const std::string text = "ab#500wcd";
    eventPass(text, &position, &window, 1.0f);
    // The number is in thousandths: 500 becomes 0.5. The offset counts bytes from 0, so in
    // "ab#500wcd" the w is at 6. Both are kept in the window, where the drawing pass finds them.
    EXPECT_FLOAT_EQ(window.m_waitTime, 0.5f);
    EXPECT_EQ(window.m_waitPosition, 6u) << "the offset of the tag's letter";
    float time = 1.0f;
    draw(text, &time, nullptr, &window);
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"ab"});
    // Stands for a wait that has run out. m_waitPosition stays at 6, and that alone keeps the next
    // pass from arming the same tag, although it reads the text from the start again.
    window.m_waitTime = 0.0f;
    position = 0;
    eventPass(text, &position, &window, 1.0f);
    EXPECT_EQ(window.m_waitTime, 0.0f) << "the same offset does not arm again";
    m_app.texts.clear();
    time = 1.0f;
    draw(text, &time, nullptr, &window);
    // Once the wait is over the tag does not split the run: the letters on both sides of it come
    // as one text.
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"abcd"});
    // #W sets the typing speed, which the call writes back.
    float speed = 1.0f;
    float colour[4] = {1, 1, 1, 1};
    // Runs the event pass with no clock, position, speaker or window, so #W has to work without
    // them. The speed is in thousandths too: 250 becomes 0.25.
    m_app.drawTaggedText(nullptr, 0, 0, "a#250Wb", colour, 0, 1, 48, 1, nullptr, 0, 0, false, true, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &speed, nullptr, nullptr, nullptr, 1, 3);
    EXPECT_FLOAT_EQ(speed, 0.25f);
}

TEST_F(TaggedText, TheTypingSoundFollowsTheBudget) {
    TextWindow window;
    std::int64_t position = 0;
    eventPass("abcdef", &position, &window, 0.1f);
    EXPECT_EQ(window.m_typedSoundCount, 6u);
    eventPass("abcdef", &position, &window, 0.2f);
    // The count follows the clock and not the text: 0.2 / 0.0165 gives 12 units although only six
    // letters exist. With the sound switched off it stays at 12, where 0.5 would otherwise make it
    // 30.
    EXPECT_EQ(window.m_typedSoundCount, 12u);
    window.m_flags |= TextWindow::kNoTypingSound;
    eventPass("abcdef", &position, &window, 0.5f);
    EXPECT_EQ(window.m_typedSoundCount, 12u) << "a page without typing sound";
    TextWindow shown;
    position = 0;
    eventPass("abcdef", &position, &shown, 10000.0f);
    // 10000 / 0.0165 is 606060.6, cut. The units typed are limited by the text, so m_typedUnits
    // next to it is 6.
    EXPECT_EQ(shown.m_typedSoundCount, 606060u);
    EXPECT_EQ(shown.m_typedUnits, 6);
}

TEST_F(TaggedText, RubyCentresItsReadingOverTheBase) {
    const std::string text = std::string(kA) + kI + "#6R" + "\xE3\x81\x8B\xE3\x81\xAA" + "#" + "a";
    TextWindow window;
    const Measured m = measure(text, 48, false, 0, 3, &window);
    EXPECT_EQ(window.m_rubyLines[0], 1);
    // 48 + 10 = 58: the room for the reading replaces the 4-pixel gap and does not add to it. That
    // is why the compact measurements at the end give 58 as well, with or without a window.
    EXPECT_EQ(m.height, 58.0f) << "the ruby line gets 10 pixels of room";
    EXPECT_EQ(m.width, 96.0f + 24.0f);
    draw(text, nullptr, nullptr, &window);
    ASSERT_EQ(m_app.texts.size(), 3u);
    EXPECT_EQ(m_app.texts[0].y, 210.0f) << "a ruby first line moves the text down";
    const RecordingApp::Text& reading = m_app.texts[1];
    EXPECT_EQ(reading.text, "\xE3\x81\x8B\xE3\x81\xAA");
    EXPECT_EQ(reading.size, 21.0f);
    // The reading's two kana at size 21 are 2 x 21 = 42 wide, so it starts (96 - 42) / 2 = 27 into
    // the base. It does not move the cursor: the "a" follows at 100 + 96.
    EXPECT_EQ(reading.x, 100.0f + 27.0f) << "base 96, reading 42 wide";
    EXPECT_EQ(reading.y, 210.0f - 15.0f);
    EXPECT_EQ(m_app.texts[2].x, 196.0f);
    TextWindow compactWindow;
    EXPECT_EQ(measure(text, 48, true, 0, 3, &compactWindow).height, 58.0f);
    EXPECT_EQ(measure(text, 48, true, 0, 3, nullptr).height, 58.0f);
}

TEST_F(TaggedText, ButtonIconsAreSubstitutedOnlyWhenDrawn) {
    m_app.setInputDeviceKind(3);
    // The binding has the pad button first and the keys after it. Device kind 3 takes the key, 44,
    // which shows as icon 614. Icon 201 is not a button and passes through unchanged.
    actionTable()[2] = FActionBinding{0, {44, 0, 0}};
    draw("a#160Ib#201I#96Sc");
    ASSERT_EQ(m_app.icons.size(), 2u);
    EXPECT_EQ(m_app.icons[0].id, 614) << "the key of input action 2";
    EXPECT_EQ(m_app.icons[0].x, 124.0f);
    EXPECT_EQ(m_app.icons[0].y, 200.0f);
    EXPECT_EQ(m_app.icons[1].id, 201);
    EXPECT_EQ(m_app.icons[1].width, 72.0f);
    EXPECT_EQ(m_app.icons[1].height, 48.0f);
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"a", "b", "c"}));
    // The start, "a", the 48-wide button, "b" and the 72-wide icon add up to 268. The size tag
    // before "c" leaves the cursor where it is.
    EXPECT_EQ(m_app.texts[2].x, 100.0f + 24 + 48 + 24 + 72);
    m_app.icons.clear();
    draw("#201I", nullptr, nullptr, nullptr, false, 96.0f);
    ASSERT_EQ(m_app.icons.size(), 1u);
    // The scale is the text size over 48, here 96 / 48 = 2. The icon is then 96 high and fills the
    // line, so centring it moves it by 0.
    EXPECT_EQ(m_app.icons[0].scale, 2.0f);
    EXPECT_EQ(m_app.icons[0].y, 200.0f + (96.0f - 96.0f) / 2.0f);
}

TEST_F(TaggedText, ItemsSetsAndMagicInsertTheirNamesAfterTheirIcons) {
    writeRows("t_item", {TblTool::schemaRow("item", {{"id", N{40}}, {"name", S("Tea")}, {"icon", N{366}}}),
                         TblTool::schemaRow("item", {{"id", N{41}}, {"name", S("Bun")}, {"icon", N{17}}})});
    // The two rows of set 10001 have no name, which makes the set list its members. Set 10002 has
    // one and brings its own icon, 164, in the extra field.
    writeRows("t_itemset",
              {TblTool::schemaRow("item_set", {{"setId", N{10001}}, {"itemId", N{40}}, {"count", N{3}}, {"name", S("")}}),
               TblTool::schemaRow("item_set", {{"setId", N{10001}}, {"itemId", N{41}}, {"count", N{12}}, {"name", S("")}}),
               TblTool::schemaRow("item_set",
                                  {{"setId", N{10002}}, {"itemId", N{40}}, {"count", N{1}}, {"extra", N{164}},
                                   {"name", S("Picnic set")}})});
    writeRows("t_magic", {TblTool::schemaRow("magic", {{"id", N{7}}, {"category", N{22}}, {"element", N{3}},
                                                       {"name", S("Frost")}})});
    // The counts are spelled from text rows: 1257 is the "x" and 1258 + d the digit d. "x12" thus
    // takes rows 1257, 1259 and 1260.
    std::vector<TblTool::Row> texts = {TblTool::schemaRow("TextTableData", {{"id", N{1257}}, {"text", S("x")}})};
    for (int d = 0; d < 10; ++d) {
        texts.push_back(TblTool::schemaRow("TextTableData", {{"id", N{1258 + d}}, {"text", S(std::to_string(d))}}));
    }
    writeRows("t_text", texts);
    GameDataTables& tables = m_app.getTables();
    // Created after all files are written, since the rows have to be there when a table loads. The
    // application's tables take the raw pointers, and TearDown lets go of them through destroy().
    tables.item = new ItemTable();
    tables.magic = new MagicTable();
    tables.text = new TextTable();

    // Code 0x10 is followed by the id in two bytes, low byte first: 28 00 is item 40. The explicit
    // length keeps the zero byte in the string. The sets below work alike, 11 27 being 0x2711 =
    // 10001.
    draw(std::string("Got \x10\x28\x00!", 8));
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"Got ", "Tea", "!"}));
    ASSERT_EQ(m_app.icons.size(), 1u);
    EXPECT_EQ(m_app.icons[0].id, 366);
    EXPECT_EQ(m_app.icons[0].x, 196.0f);
    EXPECT_EQ(m_app.icons[0].width, 144.0f);
    EXPECT_EQ(m_app.texts[1].x, 196.0f + 144.0f);
    EXPECT_EQ(measure(std::string("\x10\x2A\x00" "a", 4)).width, 48.0f + 24.0f) << "a missing row leaves 48 pixels";

    m_app.texts.clear();
    m_app.icons.clear();
    draw("a\x10\x11\x27");  // set 10001: two items with counts, listed on their own lines
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"a", "Tea", "x3", "Bun", "x12"}));
    ASSERT_EQ(m_app.icons.size(), 2u);
    EXPECT_EQ(m_app.texts[1].y, 252.0f) << "pending text breaks the line first";
    EXPECT_EQ(m_app.texts[3].y, 304.0f);
    EXPECT_EQ(m_app.texts[1].colour[1], 141.0f / 255.0f) << "names in 955";
    EXPECT_EQ(m_app.texts[2].colour[1], 1.0f) << "counts in white";

    m_app.texts.clear();
    m_app.icons.clear();
    draw("\x10\x12\x27");  // set 10002 has a name: it stands for the set
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"Picnic set"});
    ASSERT_EQ(m_app.icons.size(), 1u);
    EXPECT_EQ(m_app.icons[0].id, 164);
    m_app.texts.clear();
    m_app.hideItemSetNames = 1;
    draw("\x10\x12\x27");
    // Without its name the set lists its one member, and a count of 1 draws no "x1". The flag
    // holds for a single call, so it has to be set right before the draw it is meant for.
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"Tea"});
    EXPECT_EQ(m_app.hideItemSetNames, 0) << "cleared by every call";

    m_app.texts.clear();
    m_app.icons.clear();
    draw(std::string("\x19\x07\x00" "a", 4));
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"Frost", "a"}));
    ASSERT_EQ(m_app.icons.size(), 1u);
    EXPECT_EQ(m_app.icons[0].id, 18) << "kind 22, element 3";
    // The icon comes first, 48 wide, so the name starts at 100 + 48.
    EXPECT_EQ(m_app.texts[0].x, 148.0f);
}

TEST_F(TaggedText, PayloadsNeverRunPastTheTextsBuffer) {
    // Exactly sized buffers without room beyond them: the sanitizer build
    // sees any read past their ends.
    const std::vector<std::string> texts = {std::string("ab\x10", 3), std::string("ab\x11\x01\x02", 5),
                                            std::string("ab\x19\x00", 4), std::string("ab#12", 5),
                                            std::string("ab\xE3\x81", 4), std::string("ab#M[c", 6),
                                            std::string("ab#M_", 5)};
    for (const std::string& bytes : texts) {
        // No terminator is stored and the length passed is exactly the buffer's, unlike in the
        // helpers, which add one. The length is the only thing that can stop the reading here.
        std::vector<char> buffer(bytes.begin(), bytes.end());
        float colour[4] = {1, 1, 1, 1};
        float width = -1;
        float height = -1;
        m_app.drawTaggedText(nullptr, 0, 0, buffer.data(), colour, 0, 1, 48, 1, nullptr, 0, 0, true, false, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, &width, &height, nullptr, 1, 3, buffer.size());
        // Each text is "ab" and a code, tag or character that breaks off. The incomplete piece
        // adds nothing, so the two letters' 48 by 52 is left.
        EXPECT_EQ(width, 48.0f) << testing::PrintToString(bytes);
        EXPECT_EQ(height, 52.0f) << testing::PrintToString(bytes);
        std::int64_t position = 0;
        TextWindow window;
        m_app.drawTaggedText(nullptr, 0, 0, buffer.data(), colour, 0, 1, 48, 1, nullptr, 0, 0, false, true, nullptr,
                             nullptr, &position, &m_speakerCharacter, &window, nullptr, nullptr, nullptr, nullptr, 1, 3,
                             buffer.size());
        // A payload is wider than what is left in some texts, for example four bytes after 0x11
        // with two present. The position must not be moved past the end by the full width.
        EXPECT_LE(position, static_cast<std::int64_t>(buffer.size()));
    }
}

TEST_F(TaggedText, ButtonGuidesDrawTheEntriesOfTheirDevice) {
    // Condition 0 shows an entry on every device, 1 on the pad only and 2 on the keyboard only.
    // The coordinates are offsets from the point given to drawButtonGuide: 200, 8 lands at 700,
    // 608 for a guide at 500, 600.
    const auto entry = [](int action, int x, int y, int condition) {
        return TblTool::schemaRow("ButtonIcon", {{"group", S("CAMP_GUIDE")},
                                                  {"action", N{action}},
                                                  {"x", N{x}},
                                                  {"y", N{y}},
                                                  {"condition", N{condition}}});
    };
    writeRows("t_dspicon", {entry(2, 0, 0, 0), entry(3, 100, 4, 1), entry(4, 200, 8, 2)});
    m_app.getTables().buttonIconPosition = new ButtonIconPosition();
    actionTable()[2] = FActionBinding{11, {44, 0, 0}};
    actionTable()[3] = FActionBinding{12, {45, 0, 0}};
    actionTable()[4] = FActionBinding{13, {46, 0, 0}};
    const float colour[4] = {1, 1, 1, 1};
    m_app.setInputDeviceKind(3);
    // The result counts the rows of the group, including the one left out for this device, so it
    // is 3 with two icons drawn. The name is matched without regard to case.
    EXPECT_EQ(m_app.drawButtonGuide("camp_guide", 500, 600, colour), 3);
    ASSERT_EQ(m_app.icons.size(), 2u) << "the pad-only entry is left out";
    EXPECT_EQ(m_app.icons[0].id, 614);
    EXPECT_EQ(m_app.icons[0].x, 500.0f);
    EXPECT_EQ(m_app.icons[1].id, 616);
    EXPECT_EQ(m_app.icons[1].x, 700.0f);
    EXPECT_EQ(m_app.icons[1].y, 608.0f);
    m_app.icons.clear();
    m_app.setInputDeviceKind(1);
    EXPECT_EQ(m_app.drawButtonGuide("CAMP_GUIDE", 0, 0, colour), 3);
    ASSERT_EQ(m_app.icons.size(), 2u) << "the keyboard-only entry is left out";
    EXPECT_EQ(m_app.icons[0].id, 752);
    EXPECT_EQ(m_app.icons[1].id, 750);
    EXPECT_EQ(m_app.drawButtonGuide("none", 0, 0, colour), 0);
}

// Each pass of plain text is one font-manager draw of its single run, each
// advancing the run cache's clock once.
TEST_F(TaggedText, PlainTextDrawsItsShadowAndOutlinePasses) {
    FontMgr& fonts = m_app.getFontMgr();
    // The identity matrix moves nothing. It is there because a call with a matrix takes a
    // different path, with eight outline passes instead of four.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const struct {
        const float* matrix;
        // Zero switches the pass off. With both set and no matrix the sum is 1 + 4 + 1 = 6 draws.
        std::uint32_t shadow, outline;
        std::int32_t encoding;
        std::uint32_t passes;
    } cases[] = {
        {nullptr, 0, 0, 3, 1},
        {nullptr, 0x80000000u, 0, 3, 2},
        {nullptr, 0x80000000u, 0xFF102030u, 3, 6},   // shadow, four outline passes, the text
        {matrix, 0x80000000u, 0xFF102030u, 3, 10},   // with a matrix: eight outline passes
        {nullptr, 0x80000000u, 0xFF102030u, 0, 6},
        {matrix, 0x80000000u, 0xFF102030u, 0, 1},    // detected encodings: no shadow or outline through a matrix
    };
    for (const auto& c : cases) {
        // The clock runs on through all cases, so each one is judged by the difference and not by
        // the reading itself.
        const std::uint32_t before = fonts.getUseClock();
        (void)m_app.drawPlainTextWithMatrix(10, 20, c.matrix, "abc", 0xFFFFFF, 0, 1, 48, 1, c.shadow, c.outline,
                                            c.encoding);
        EXPECT_EQ(fonts.getUseClock() - before, c.passes) << c.passes;
    }
}

}  // namespace
