// Measuring texts with the current font, proportional and in fixed pitch,
// and the 3D placement helpers.
#include <gtest/gtest.h>

#include "game/draw/font_mgr.h"
#include "tests/game/draw/font_test_files.h"

namespace {

// Measures texts with one test font and checks the manager's numbers without a rendering device.
// SetUp selects the font, and measure() passes a text to measureText and gathers its result and
// three outputs for the tables of cases. Pitch, current font and rawCoords are state of the
// manager, which is new for each test, so the order of steps matters only within a test. The last
// test leaves texts aside and checks the placement helpers.
class TextMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        // The Shift-JIS table is needed by the proportional case in that encoding; without it such
        // a text measures 0.
        ASSERT_TRUE(m_mgr.init(m_files.sjisTable().c_str(), nullptr, 1, 1, 0));
        ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
        (void)m_mgr.selectFont(0);
    }
    void TearDown() override { m_mgr.terminate(true); }

    // The result is where the pen ends, the width the extent without the first glyph's negative
    // bearing, and the lead that bearing. Each is cut to an integer by itself, so they need not
    // add up: BA at size 24 has width 18 and lead -1 (from -1.5), but result 16 (from 16.5).
    struct Measured {
        std::int32_t result, width, height, lead;
    };
    Measured measure(const char* text, float size = 48.0f, float scale = 1.0f) {
        Measured m{};
        m.result = m_mgr.measureText(text, size, &m.width, &m.height, &m.lead, scale);
        return m;
    }

    FontTest::Files m_files;
    FontMgr m_mgr;
};

TEST_F(TextMeasure, ProportionalTextsAddBearingsAndAdvances) {
    // The font is 48 high, so size / 48 scales everything, while scale stretches only
    // horizontally: size 24 with scale 2 gives the widths of size 48 and a height of 24. A
    // negative size turns the signs round.
    const struct {
        const char* text;
        float size, scale;
        std::int32_t result, width, height, lead;
    } cases[] = {
        {"A", 48, 1, 24, 24, 48, 0},
        {"AB", 48, 1, 33, 33, 48, 0},      // 2 + 22, then -3 + 12
        {"BA", 48, 1, 33, 36, 48, -3},     // the first glyph's negative bearing is set aside
        {"BA", 24, 1, 16, 18, 24, -1},     // trunc(-1.5 + 18)
        {"BA", 24, 2, 33, 36, 24, -3},
        {"\xE3\x81\x82", 48, 1, 48, 48, 48, 0},
        {"\x82\xA0", 48, 1, 48, 48, 48, 0},  // Shift-JIS
        {"AZ", 48, 1, 72, 72, 48, 0},       // Z measures as U+3000
        {"", 30.7f, 1, 0, 0, 30, 0},
        {"A", -48, 1, -24, -24, -48, 0},
    };
    for (const auto& c : cases) {
        const Measured m = measure(c.text, c.size, c.scale);
        const std::string name = testing::PrintToString(std::string(c.text)) + " at " + std::to_string(c.size);
        EXPECT_EQ(m.result, c.result) << name;
        EXPECT_EQ(m.width, c.width) << name;
        EXPECT_EQ(m.height, c.height) << name;
        EXPECT_EQ(m.lead, c.lead) << name;
    }
    const std::string longText(300, 'A');
    EXPECT_EQ(m_mgr.measureTextUtf8(longText.c_str(), 48.0f, nullptr, nullptr, nullptr, 1.0f), 7200)
        << "decoded on the heap";
}

TEST_F(TextMeasure, FixedPitchTakesTheLargerOfCellAndBitmap) {
    // The cells fit a percentage of the 48-pixel size, cut to an integer: 79 gives 37.92, so 37,
    // and 56 gives 26.88, so 26. A half pitch of -1 takes half of the full cell, 37 / 2 = 18.
    const struct {
        std::int32_t full, half;
        const char* text;
        std::int32_t width;
    } cases[] = {
        {79, -1, "BB", 2 * 18},                       // half cells are half of 37
        {79, -1, "AA", 2 * 20},                       // A is wider than its cell
        {79, -1, "\xE3\x81\x82\xE3\x81\x82", 2 * 40},  // wider than 37
        {79, -1, "\xEF\xBD\xA1", 18},
        {79, 56, "BB", 2 * 26},
        {100, -1, "\xE3\x81\x82" "B", 48 + 24},
        {0, 56, "BB", 21},                            // proportional again: 12 + 9 (and a lead of -3)
    };
    for (const auto& c : cases) {
        m_mgr.setFixedPitch(c.full, c.half);
        const Measured m = measure(c.text);
        EXPECT_EQ(m.width, c.width) << c.full << "," << c.half << " " << testing::PrintToString(std::string(c.text));
        // A full pitch of 0 turns fixed pitch off whatever the half pitch is, so only the other
        // cases must have no lead and a result equal to the width.
        if (c.full > 0) {
            EXPECT_EQ(m.lead, 0);
            EXPECT_EQ(m.result, c.width);
        }
    }
}

TEST_F(TextMeasure, NothingIsMeasuredOrDrawnWithoutACurrentFont) {
    (void)m_mgr.selectFont(-1);
    // Filled with 7 so that an untouched output can be told from one set to 0.
    Measured m{7, 7, 7, 7};
    m.result = m_mgr.measureText("AB", 48.0f, &m.width, &m.height, &m.lead, 1.0f);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.width, 7) << "outputs are left alone";
    EXPECT_EQ(m.height, 7);
    // Not an empty list: glyph 0 comes before the terminator, so the 0 returned is due to the
    // missing font.
    const std::int32_t codes[] = {0, -1};
    EXPECT_EQ(m_mgr.measureCodes(codes, 48.0f, nullptr, nullptr, nullptr, 1.0f), 0);
    EXPECT_EQ(m_mgr.drawText(nullptr, 0.0f, 0.0f, "AB", 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 0);
    EXPECT_EQ(m_mgr.drawCodes(nullptr, 0.0f, 0.0f, codes, 0xFFFFFF, 0.0f, 1.0f, 48.0f, 1.0f), 0);
}

TEST_F(TextMeasure, ScreenUnitsAndTextMatricesFollowRawCoords) {
    float x = 0.0f;
    float y = 0.0f;
    // One unit is 540 virtual pixels, half the height of 1080: 270 / 540 = 0.5 and 54 / 540 = 0.1.
    m_mgr.toScreen(270.0f, 54.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.1f);
    float m[16];
    m_mgr.makeTextMatrix(m, 540.0f, 108.0f, 1, 3);
    // Scaled by the quad's size; the origin at the quad's left and top edges.
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    // 108 / 540. The alignments move the origin by half the quad: m[12] is plus or minus m[0] / 2,
    // m[13] plus or minus m[5] / 2, and 0, 0 leaves it at the centre.
    EXPECT_FLOAT_EQ(m[5], 0.2f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[12], 0.5f);
    EXPECT_FLOAT_EQ(m[13], -0.1f);
    m_mgr.makeTextMatrix(m, 540.0f, 108.0f, 2, 4);
    EXPECT_FLOAT_EQ(m[12], -0.5f);
    EXPECT_FLOAT_EQ(m[13], 0.1f);
    m_mgr.makeTextMatrix(m, 540.0f, 108.0f, 0, 0);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
    // Raw coordinates stay in pixels but turn y over. The half-quad rule still holds: with m[5] =
    // -4, the same alignment 1, 3 gives m[13] = 2.
    m_mgr.rawCoords = true;
    m_mgr.toScreen(270.0f, 54.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 270.0f);
    EXPECT_FLOAT_EQ(y, -54.0f);
    m_mgr.makeTextMatrix(m, 10.0f, 4.0f, 1, 3);
    EXPECT_FLOAT_EQ(m[0], 10.0f);
    EXPECT_FLOAT_EQ(m[5], -4.0f);
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[13], 2.0f);
}

}  // namespace
