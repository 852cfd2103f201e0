// Digit strips: the glyph table, the immediate strip draw and the number
// widget's 96-vertex mesh with its dimming, spacing and rebuild rule.
#include "game/ui/ui_num.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_bitmap_text.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;

// Checks digit drawing through the draw calls a recorder collects, without a device. The strip
// function is judged by its texture rectangles, the number widget by the mesh it builds when its
// text is set and by the sprites it renders. The tests make a widget, set a text and read the
// newest mesh back as glyph quads. Since the recorder keeps earlier calls, tests that count calls
// clear it first or compare with a count taken before. Two tests also use up the shared temporary
// buffers to make a build fail, and must give them back.
class UINumTest : public UITest::WidgetTest {
protected:
    // The glyph quads of the last mesh: their left and right x, brightness
    // and top-left texture coordinate, skipping the invisible filler.
    struct Glyph {
        float left, right, brightness, u, v;
    };
    // Each vertex is nine floats: x first, the texture coordinate at 3 and 4, the brightness at 5
    // and the alpha at 8. Six vertices make a quad, so one glyph takes 54 floats. Without a
    // recorded mesh the result is empty.
    std::vector<Glyph> glyphs() const {
        std::vector<Glyph> out;
        const auto meshes = m_recorder.ofKind(Call::kMesh);
        if (meshes.empty()) {
            return out;
        }
        const std::vector<float>& v = meshes.back().vertices;
        for (std::size_t q = 0; q + 6 * 9 <= v.size(); q += 6 * 9) {
            // Unused quads have zero alpha, so the result holds just the visible glyphs and its
            // size can be compared with the text.
            if (v[q + 8] == 0.0f) {
                continue;
            }
            // The first vertex lies on the left edge and the sixth on the right.
            out.push_back(Glyph{v[q], v[q + 5 * 9], v[q + 5], v[q + 3], v[q + 4]});
        }
        return out;
    }
    // The cells are 40 by 56 with a pen step of 24, and the widget stands at x 100. Glyph
    // positions in the mesh are relative to that point, so a left-aligned text starts at 0. The
    // caller owns the widget.
    std::unique_ptr<UIItem_Num> make(Zizuz::PRendering::PTexture2D* texture, std::int16_t align) {
        return std::unique_ptr<UIItem_Num>(UIItem_Num::create(nullptr, 0, 0, 40, 56, 24, align, 100, 0, texture, 1));
    }
};

TEST_F(UINumTest, CharactersMapToTheirCells) {
    const struct {
        char c;
        // The full stop and C share cell 20, and a blank has no cell, which -1 tells.
        std::int32_t index;
    } cases[] = {{'0', 0}, {'9', 9}, {'/', 10}, {'%', 11}, {'+', 12}, {'-', 13}, {'(', 14}, {')', 15},
                 {':', 16}, {'*', 17}, {'=', 18}, {'P', 19}, {'.', 20}, {'C', 20}, {'~', 21}, {' ', -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(bitmapGlyphIndex(c.c), c.index) << c.c;
    }
    const struct {
        std::int32_t value, digits;
    } counts[] = {{0, 1}, {9, 1}, {10, 2}, {-1000, 4}, {999999999, 9}, {1000000000, 10}, {INT32_MIN, 10}};
    // The sign is not counted. INT32_MIN has no positive counterpart in 32 bits, so it is the case
    // a plain negation would get wrong.
    for (const auto& c : counts) {
        EXPECT_EQ(countDecimalDigits(c.value), c.digits) << c.value;
    }
}

TEST_F(UINumTest, TheStripCentresEachCellOnItsPenStep) {
    auto sheet = UITest::sizedTexture(1024, 64);
    const float white[4] = {1, 1, 1, 1};
    // Two steps of 24 make the text 48 wide, so right-aligned at 100 the pen starts at 52. A 40
    // wide cell centred on a 24 step begins 8 earlier, at 44, and the next one at 68.
    drawBitmapText(100, 10, "12", 0, 0, 40, 56, 24, 2, sheet.get(), white, nullptr, 0, 0.0f, nullptr);
    auto quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].left, 44.0f);
    EXPECT_EQ(quads[0].right, 84.0f);
    EXPECT_EQ(quads[1].left, 68.0f);
    EXPECT_EQ(quads[1].right, 108.0f);
    EXPECT_FLOAT_EQ(quads[0].u0, 40.0f / 1024.0f) << "cell 1";

    // Scaled to a height, with an outline, "." and "C" sharing a cell.
    m_recorder.calls.clear();
    // Height 44 scales the 56 pixel cell to 44 by 44. Each character gives four black copies and
    // then its own cell, so indices 4 and 9 are the coloured ones.
    drawBitmapText(0, 0, ".C", 0, 0, 56, 56, 56, 0, sheet.get(), white, nullptr, 2, 44.0f, nullptr);
    quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 10u) << "four shadows and the cell, twice";
    EXPECT_FLOAT_EQ(quads[4].bottom - quads[4].top, 44.0f);
    EXPECT_FLOAT_EQ(quads[4].right - quads[4].left, 44.0f);
    EXPECT_EQ(quads[0].colour[0], 0.0f);
    EXPECT_EQ(quads[4].u0, quads[9].u0);

    m_recorder.calls.clear();
    drawBitmapText(0, 0, "", 0, 0, 40, 56, 24, 2, sheet.get(), white, nullptr, 0, 0.0f, nullptr);
    drawBitmapText(0, 0, "1", 0, 0, 40, 56, 24, 2, nullptr, white, nullptr, 0, 0.0f, nullptr);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(UINumTest, SpacingMovesGlyphsButOnlyAlignedTextsAreMeasuredWithIt) {
    auto sheet = UITest::sizedTexture(1024, 64);
    const float white[4] = {1, 1, 1, 1};
    // Glyph 1 gets 5 pixels before it and 7 after. The array is local and has to outlive the draws
    // that use the table.
    BitmapGlyphSpacing entries[] = {{1, 5, 7}};
    const BitmapSpacingTable table{1u | BitmapSpacingTable::kNotOwned, entries};
    drawBitmapText(0, 0, "11", 0, 0, 24, 56, 24, 0, sheet.get(), white, nullptr, 0, 0.0f, &table);
    auto quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].left, 0.0f) << "no before-space on the first";
    // Cell and step are both 24 here, so centring adds no shift and the spacing alone moves the
    // glyph to 36.
    EXPECT_EQ(quads[1].left, 24.0f + 7.0f + 5.0f);
    m_recorder.calls.clear();
    drawBitmapText(100, 0, "11", 0, 0, 24, 56, 24, 2, sheet.get(), white, nullptr, 0, 0.0f, &table);
    quads = m_recorder.ofKind(Call::kTextureRect);
    ASSERT_EQ(quads.size(), 2u);
    // The width is 24 + 7 + 5 + 24 + 7 = 67, so the text starts at 33. The second glyph covers 69
    // to 93, and its trailing 7 fills the rest up to 100.
    EXPECT_EQ(quads[1].right, 100.0f - 7.0f) << "the width counts both afters and the second before";
}

TEST_F(UINumTest, RightAlignedNumbersEndOnTheirPosition) {
    auto sheet = UITest::sizedTexture(1024, 64);
    const struct {
        std::int16_t align;
        // Four digits at a step of 24 are 96 wide: right alignment starts the whole width back,
        // centring half of it. Unlike the strip draw, the mesh does not shift a wide cell by 8.
        float start;
    } cases[] = {{2, -96.0f}, {1, -48.0f}, {0, 0.0f}};
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        auto num = make(sheet.get(), c.align);
        num->setNumber(1234);
        EXPECT_EQ(num->value, 1234);
        const auto g = glyphs();
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[0].left, c.start) << c.align;
        EXPECT_FLOAT_EQ(g[1].u, 80.0f / 1024.0f) << "glyph 2";
    }
}

TEST_F(UINumTest, LeadingCharactersOfTheDimmingReferenceAreDimmed) {
    auto sheet = UITest::sizedTexture(1024, 64);
    auto num = make(sheet.get(), 0);
    // The reference 42 has two digits, so in "00042" the three characters before the last two are
    // dimmed.
    num->dimReference = 42;
    num->setText("%05d", 42);
    const auto meshes = m_recorder.ofKind(Call::kMesh);
    ASSERT_FALSE(meshes.empty());
    // 96 vertices are 16 quads, so a text of up to fifteen characters fits and the rest is filler.
    EXPECT_EQ(meshes.back().vertices.size(), 96u * 9u) << "always 96 vertices";
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 5u);
    const float expected[] = {0.6f, 0.6f, 0.6f, 1.0f, 1.0f};
    for (int n = 0; n < 5; ++n) {
        EXPECT_FLOAT_EQ(g[n].brightness, expected[n]) << n;
    }
    // Changing only the reference rebuilds.
    const std::size_t builds = m_recorder.ofKind(Call::kMesh).size();
    // The text stays "00042", but a one-digit reference dims four characters, so the fourth glyph
    // changes from 1.0 to 0.6.
    num->dimReference = 4;
    num->setText("%05d", 42);
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), builds + 1);
    EXPECT_FLOAT_EQ(glyphs()[3].brightness, 0.6f);
}

TEST_F(UINumTest, TheTextIsRebuiltOnlyWhenItChangesAndHoldsFifteenCharacters) {
    auto sheet = UITest::sizedTexture(1024, 64);
    auto num = make(sheet.get(), 0);
    m_recorder.calls.clear();
    num->setNumber(77);
    num->setNumber(77);
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), 1u);
    // Sixteen characters go in and the last is cut off.
    num->setText("%s", "1234567890123456");
    EXPECT_STREQ(num->shownText, "123456789012345");
    EXPECT_EQ(glyphs().size(), 15u);
    num->setText("1 2");
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 2u) << "a blank only advances";
    // Two steps of 24: the blank moves the pen without making a quad.
    EXPECT_EQ(g[1].left, 48.0f);
}

// A card rewrites its numbers through one constant format every frame: an
// unchanged number is not formatted or built again, but anything written
// another way in between, a new dimming reference or a refused build makes
// the next call show the number again.
TEST_F(UINumTest, ANumberThroughAConstantFormatIsShownAgainOnlyWhenSomethingChanged) {
    auto sheet = UITest::sizedTexture(1024, 64);
    auto num = make(sheet.get(), 0);
    static const char* const kFormat = "%5d";
    m_recorder.calls.clear();
    num->setNumberText(kFormat, 812);
    num->setNumberText(kFormat, 812);
    EXPECT_STREQ(num->shownText, "  812");
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), 1u);

    num->setNumberText(kFormat, 813);
    EXPECT_STREQ(num->shownText, "  813");
    // This replaces the shown text without going through the number call. If that call compared
    // only its own last format and value, the dash would stay on screen.
    num->setText("%s", "    -");
    num->setNumberText(kFormat, 813);
    EXPECT_STREQ(num->shownText, "  813") << "a placeholder between two equal numbers";
    num->setNumberText("%3d", 813);
    EXPECT_STREQ(num->shownText, "813") << "another format";
    const std::size_t builds = m_recorder.ofKind(Call::kMesh).size();
    num->dimReference = 3;
    num->setNumberText("%3d", 813);
    EXPECT_EQ(m_recorder.ofKind(Call::kMesh).size(), builds + 1) << "a new dimming reference";

    std::vector<std::uint8_t*> held;
    // Borrow until the pool has none left, so the next build is refused.
    while (std::uint8_t* buffer = borrowSpriteTemporaryBuffer(16)) {
        held.push_back(buffer);
    }
    num->setNumberText("%3d", 14);
    EXPECT_STREQ(num->shownText, "813") << "no free buffer";
    // The buffers must go back before the retry, and for the tests that run after this one.
    for (std::uint8_t* buffer : held) {
        returnSpriteTemporaryBuffer(buffer);
    }
    // The same arguments as the refused call: had that call been remembered as done, this one
    // would be skipped and "813" would stay.
    num->setNumberText("%3d", 14);
    EXPECT_STREQ(num->shownText, " 14") << "the refused build is tried again";
}

TEST_F(UINumTest, ANarrowStripKeepsItsUpperDigitsOnASecondRow) {
    auto sheet = UITest::sizedTexture(200, 112);
    auto num = make(sheet.get(), 0);
    // A 200 pixel sheet holds five 40 pixel cells in a row, so digit 7 is in column 2 of row 1, at
    // u 80/200 and v 56/112.
    num->setNumber(7);
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_FLOAT_EQ(g[0].u, 80.0f / 200.0f) << "third cell";
    EXPECT_FLOAT_EQ(g[0].v, 56.0f / 112.0f) << "second row";
}

TEST_F(UINumTest, WithoutATextureOrAFreeBufferTheOldTextStays) {
    auto sheet = UITest::sizedTexture(1024, 64);
    // Without a texture the text is not taken over either, so the shown text stays empty.
    auto bare = make(nullptr, 0);
    bare->setNumber(5);
    EXPECT_STREQ(bare->shownText, "");
    EXPECT_TRUE(m_recorder.ofKind(Call::kMesh).empty());

    auto num = make(sheet.get(), 0);
    num->setNumber(5);
    std::vector<std::uint8_t*> held;
    while (std::uint8_t* buffer = borrowSpriteTemporaryBuffer(16)) {
        held.push_back(buffer);
    }
    // Cleared after the build for 5, so any mesh found below could only come from the refused 6.
    m_recorder.calls.clear();
    num->setNumber(6);
    EXPECT_STREQ(num->shownText, "5");
    EXPECT_TRUE(m_recorder.ofKind(Call::kMesh).empty());
    for (std::uint8_t* buffer : held) {
        returnSpriteTemporaryBuffer(buffer);
    }
    num->setNumber(6);
    EXPECT_STREQ(num->shownText, "6");
}

TEST_F(UINumTest, OutlinesDrawBlackCopiesFirst) {
    auto sheet = UITest::sizedTexture(1024, 64);
    auto num = make(sheet.get(), 0);
    num->outline = 2;
    // No text has been set; the sprite is drawn even so. The copies are made of the whole number,
    // four black ones first and the coloured one last, on top, at the widget's own x of 100.
    ASSERT_TRUE(num->update(0.016f));
    m_recorder.calls.clear();
    num->render();
    const auto sprites = m_recorder.ofKind(Call::kSprite);
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0].x, 101.0f);
    EXPECT_EQ(sprites[0].colour[0], 0.0f);
    EXPECT_EQ(sprites[4].x, 100.0f);
    EXPECT_EQ(sprites[4].colour[0], 1.0f);
}

// Hidden by its own bit or under a hidden parent, a number draws nothing,
// outlines included; shown again, it draws.
TEST_F(UINumTest, AHiddenNumberOrOneUnderAHiddenParentDrawsNothing) {
    auto sheet = UITest::sizedTexture(1024, 64);
    // Declared before the number, so the number is destroyed first, while its parent still exists.
    UIItem parent;
    auto num = make(sheet.get(), 0);
    num->setParent(&parent);
    num->outline = 2;
    // Updated once, while both are shown; the cases hide afterwards, so render itself has to
    // notice the change.
    ASSERT_TRUE(num->update(0.016f));
    const struct {
        const char* what;
        void (*apply)(UIItem& parent, UIItem& number);
        std::size_t draws;
    } cases[] = {
        {"its own bit", [](UIItem&, UIItem& n) { n.hide(); }, 0},
        {"a hidden parent", [](UIItem& p, UIItem&) { p.hide(); }, 0},
        {"both", [](UIItem& p, UIItem& n) { p.hide(), n.hide(); }, 0},
        {"shown", [](UIItem&, UIItem&) {}, 5},
    };
    for (const auto& c : cases) {
        // Both are shown again before each case, so no hiding carries over to the next; the last
        // case relies on this for its 5 draws, four outlines and the number.
        parent.show();
        num->show();
        c.apply(parent, *num);
        m_recorder.calls.clear();
        num->render();
        EXPECT_EQ(m_recorder.ofKind(Call::kSprite).size(), c.draws) << c.what;
    }
}

}  // namespace
