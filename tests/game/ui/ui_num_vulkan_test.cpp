// Number widgets on the Vulkan device: an undimmed number's glyphs join the
// sprite renderer's quad batches (its outline's or shadow's draws with
// them) and draw the pixels its mesh draws; a dimmed one keeps its mesh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_num.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tools/demo/demo_widget_pictures.h"

namespace {

using DrawTest::Image;
using Zizuz::PRendering::PTexture2D;

class UINumVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    // Draws the numbers and counts the gathered draws and quads of the frame.
    Image countedFrame(const std::vector<UIItem_Num*>& numbers, std::uint32_t& batches, std::uint32_t& quads) {
        const std::uint32_t batchesBefore = getSpriteQuadBatchCount();
        const std::uint32_t quadsBefore = getSpriteQuadInstanceCount();
        Image image = drawFrame([&] {
            for (UIItem_Num* number : numbers) {
                number->render();
            }
        });
        batches = getSpriteQuadBatchCount() - batchesBefore;
        quads = getSpriteQuadInstanceCount() - quadsBefore;
        return image;
    }
};

TEST_F(UINumVulkan, UndimmedNumbersDrawTheirGlyphsAsGatheredQuadsWithTheMeshsPixels) {
    const DemoTool::Picture strip = DemoTool::digitStripPicture(false);
    PTexture2D* digits = makeTexture(strip.width, strip.height, DrawTest::argbTexels(strip.rgba));
    setSpriteSampler(3);
    struct Case {
        const char* text;
        std::int16_t align;
        std::int16_t outline;
        float x, y, scale;
        bool lit;
        std::uint32_t draws;  // of each glyph: an outline four more, a shadow one
    };
    const Case cases[] = {
        {"1234", 0, 0, 80, 80, 4.0f, false, 1},
        {"98765", 2, 2, 1800, 300, 3.0f, false, 5},
        {"-42", 1, 1, 960, 600, 5.0f, false, 2},
        {"307", 0, 2, 200, 800, 3.5f, true, 5},
    };
    std::vector<std::unique_ptr<UIItem_Num>> owned;
    std::vector<UIItem_Num*> numbers;
    std::uint32_t glyphDraws = 0;
    for (const Case& c : cases) {
        owned.emplace_back(UIItem_Num::create(nullptr, 0, 0, 16, 24, 16, c.align, c.x, c.y, digits, 1.0f));
        UIItem_Num* number = owned.back().get();
        ASSERT_NE(number, nullptr);
        number->numScale = c.scale;
        number->outline = c.outline;
        number->setText("%s", c.text);
        if (c.lit) {
            number->addColorTo(0.25f, 0.0f, 0.5f, 0.0f, 0.0f, 0);
        }
        ASSERT_TRUE(number->update(1.0f / 60.0f));
        CustomSprite* sprite = number->getSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->m_quadList, nullptr) << c.text;
        glyphDraws += static_cast<std::uint32_t>(std::strlen(c.text)) * c.draws;
        numbers.push_back(number);
    }
    std::uint32_t batches = 0;
    std::uint32_t quads = 0;
    const Image gathered = countedFrame(numbers, batches, quads);
    ASSERT_FALSE(gathered.empty());
    writeFrame("ui_numbers_gathered", gathered);
    // One texture: a batch for the plain numbers, one for the lit one.
    EXPECT_EQ(batches, 2u);
    EXPECT_EQ(quads, glyphDraws);

    // The same numbers through their meshes.
    for (UIItem_Num* number : numbers) {
        number->getSprite()->setQuadList(nullptr, 0);
    }
    const Image alone = countedFrame(numbers, batches, quads);
    ASSERT_EQ(alone.size(), gathered.size());
    writeFrame("ui_numbers_mesh", alone);
    EXPECT_EQ(batches, 0u);
    // Pixels on an edge may round the other way; nothing else differs.
    std::uint32_t differing = 0;
    std::uint32_t lit = 0;
    for (std::size_t n = 0; n < alone.size(); n += 3) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c) {
            differs = differs || std::abs(static_cast<int>(alone[n + c]) - static_cast<int>(gathered[n + c])) > 2;
        }
        differing += differs ? 1 : 0;
        lit += alone[n] != 40 || alone[n + 1] != 40 || alone[n + 2] != 40 ? 1 : 0;
    }
    EXPECT_GT(lit, alone.size() / 3 / 50) << "the numbers cover a fiftieth of the frame";
    EXPECT_LE(differing, alone.size() / 3 / 200) << differing << " pixels differ";
}

TEST_F(UINumVulkan, ADimmedNumberAndAChangedMeshKeepTheMeshDraw) {
    const DemoTool::Picture strip = DemoTool::digitStripPicture(false);
    PTexture2D* digits = makeTexture(strip.width, strip.height, DrawTest::argbTexels(strip.rgba));
    std::unique_ptr<UIItem_Num> number(UIItem_Num::create(nullptr, 0, 0, 16, 24, 16, 0, 80, 80, digits, 1.0f));
    ASSERT_NE(number, nullptr);
    number->setNumber(77);
    ASSERT_NE(number->getSprite()->m_quadList, nullptr);
    EXPECT_EQ(number->getSprite()->m_quadListCount, 2u);
    // Leading zeros dimmed: their shade is the mesh's vertex colour.
    number->dimReference = 77;
    number->setText("%04d", 77);
    EXPECT_EQ(number->getSprite()->m_quadList, nullptr);
    std::uint32_t batches = 0;
    std::uint32_t quads = 0;
    const Image image = countedFrame({number.get()}, batches, quads);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(batches, 0u);
    // Undimmed again, then a mesh written from outside forgets the quads.
    number->dimReference = -1;
    number->setNumber(5);
    ASSERT_NE(number->getSprite()->m_quadList, nullptr);
    EXPECT_EQ(number->getSprite()->m_quadListCount, 1u);
    std::vector<float> vertices(UIItem_Num::kVertexCount * 9, 0.0f);
    (void)number->getSprite()->updateMeshData(vertices.data(), UIItem_Num::kVertexCount, nullptr, 0);
    EXPECT_EQ(number->getSprite()->m_quadList, nullptr);
}

}  // namespace
