// The fishing spot's prompt of the demo's walkable map as the player sees it
// on the Vulkan device (Mesa's software driver), drawn by the real field
// frame through the font of tools/itf, the demo's texts, item table and icon
// sheet: standing at the spot, the bait held counts above the bait's icon
// and the row reads the spot's two texts; without bait the count and the
// first text are dimmed to half. The two rows against a golden picture
// (field_fishing_prompt.png); the frames in the build folder.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/missions/item_manager.h"
#include "tests/game/field/render/field_prompt_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tests/support/png_writer.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_icons.h"
#include "tools/demo/demo_maps.h"
#include "tools/ops/ops_writer.h"

namespace {

using namespace FieldPixelTest;

// The system image slot of the icon sheet (ids below 336).
constexpr std::uint32_t kIconSheetSlot = 18;
// The crop that holds the prompt: the count's row down to the text row.
constexpr std::uint32_t kCropX = 96;
constexpr std::uint32_t kCropY = 904;
constexpr std::uint32_t kCropWidth = 640;
constexpr std::uint32_t kCropHeight = 128;

// The demo map's look point of kind 7, as its description has it.
bool demoFishingSpot(std::string& name, float position[3]) {
    OpsTool::Element root;
    std::string error;
    if (!OpsTool::parseSource(DemoTool::demoMapSource(DemoTool::kDemoFieldMap), root, &error)) {
        return false;
    }
    const std::function<bool(const OpsTool::Element&)> find = [&](const OpsTool::Element& element) {
        if (element.name == "LookPoint") {
            std::string type;
            for (const auto& [key, value] : element.attributes) {
                if (key == "type") {
                    type = std::to_string(static_cast<int>(value.numbers.empty() ? 0 : value.numbers[0]));
                }
            }
            if (type == "7") {
                for (const auto& [key, value] : element.attributes) {
                    if (key == "name") {
                        name = value.text;
                    } else if (key == "pos" && value.numbers.size() == 3) {
                        for (std::uint32_t n = 0; n < 3; ++n) {
                            position[n] = static_cast<float>(value.numbers[n]);
                        }
                    }
                }
                return true;
            }
        }
        for (const OpsTool::Element& child : element.children) {
            if (find(child)) {
                return true;
            }
        }
        return false;
    };
    return find(root);
}

class FieldFishingPromptPixels : public FieldPromptPixelsFixture {
protected:
    // The demo's tables go into the folder before the field reads its own.
    FieldFishingPromptPixels() {
        std::vector<DemoTool::DemoTable> tables;
        std::string problem;
        EXPECT_TRUE(DemoTool::buildDemoTables(tables, &problem)) << problem;
        for (const DemoTool::DemoTable& table : tables) {
            if (table.name == "t_text" || table.name == "t_item") {
                writeBytes("data/text/dat/" + table.name + ".tbl", table.bytes);
            }
        }
    }
    void SetUp() override {
        FieldPromptPixelsFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const DemoTool::Picture icons = DemoTool::iconSheetPicture();
        installImage(kIconSheetSlot, icons.width, icons.height, icons.rgba);
    }
    // Pixels of a band of the frame whose three channels (0-255) all pass the minimum.
    static std::uint32_t whiteIn(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0,
                                 std::uint32_t x1, std::uint32_t y1, float minimum) {
        std::uint32_t n = 0;
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                const Vector3 p = pixel(image, x, y);
                n += p.getX() > minimum && p.getY() > minimum && p.getZ() > minimum ? 1 : 0;
            }
        }
        return n;
    }
    // The brightest blue (0-255) of a band: the white texts have it, the bait's orange not.
    static float brightest(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                           std::uint32_t y1) {
        float most = 0.0f;
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                most = std::max(most, pixel(image, x, y).getZ());
            }
        }
        return most;
    }
    static void appendCrop(const ZizuzTest::DrawnImage& image, std::vector<std::uint8_t>& rows) {
        for (std::uint32_t y = kCropY; y < kCropY + kCropHeight; ++y) {
            const std::uint8_t* row = image.data() + (std::size_t{y} * kWidth + kCropX) * 3;
            rows.insert(rows.end(), row, row + kCropWidth * 3);
        }
    }
};

TEST_F(FieldFishingPromptPixels, TheSpotCountsTheBaitAndDimsWithoutIt) {
    std::string name;
    float position[3] = {};
    ASSERT_TRUE(demoFishingSpot(name, position)) << "the demo map has a fishing spot";
    const float mark[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_NE(m_field->addLookPoint(name.c_str(), 7, "", 0xFFFF, position, mark, 1.5f, 1), nullptr);
    const auto& points = m_field->getLookPoints();
    m_field->m_lookPointTarget = static_cast<std::uint16_t>(points.count() - 1);
    ASSERT_EQ(m_field->getLookPoint(m_field->m_lookPointTarget)->type, 7);
    m_field->m_buttonPopup.open(nullptr, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 20, 1.0f, false, 0);
    ASSERT_STREQ(getSystemText(15), "Fish");
    ASSERT_STREQ(getSystemText(16), "Fishing help");

    ItemManager& items = *m_app.getItemManager();
    ASSERT_EQ(items.addPartyItem(DemoTool::kDemoBaitItem.id, DemoTool::kDemoBaitCount, true, true),
              DemoTool::kDemoBaitCount);
    float countWidth = 0.0f;
    float height = 0.0f;
    m_app.measureText("3", 40.0f, 0, &countWidth, &height);
    ASSERT_GT(countWidth, 8.0f) << "the font measures the count";
    const auto countX = static_cast<std::uint32_t>(140.0f + countWidth);
    float fishWidth = 0.0f;
    m_app.measureText("Fish", 40.0f, 0, &fishWidth, &height);

    const ZizuzTest::DrawnImage held = renderField("fishing_prompt_held");
    ASSERT_EQ(held.size(), std::size_t{kWidth} * kHeight * 3);
    (void)Zizuz::PRendering::getRenderThread().sync();
    items.subPartyItem(DemoTool::kDemoBaitItem.id, DemoTool::kDemoBaitCount, true);
    ASSERT_EQ(items.getPartyItemCount(DemoTool::kDemoBaitItem.id), 0u);
    const ZizuzTest::DrawnImage none = renderField("fishing_prompt_none");
    (void)Zizuz::PRendering::getRenderThread().sync();

    // The count starts right of 140 plus its own width, in the band above
    // the text row; nothing of it left of there.
    EXPECT_GT(whiteIn(held, countX, 926, countX + 40, 970, 200.0f), 10u) << "the count at 140 + its width";
    EXPECT_EQ(whiteIn(held, 104 + 50, 926, countX - 1, 970, 60.0f), 0u);
    // The bait's icon in its cell at (104, 916), 48 square, its colour,
    // nothing of it left of there.
    const Vector3 icon = pixel(held, 104 + 24, 916 + 31);
    EXPECT_TRUE(near(icon, Vector4(0xE8 / 255.0f, 0xA0 / 255.0f, 0x40 / 255.0f, 1.0f), 6.0f))
        << icon.getX() << " " << icon.getY() << " " << icon.getZ();
    const auto lit = [&](std::uint32_t x0, std::uint32_t x1) {
        std::uint32_t n = 0;
        for (std::uint32_t y = 916; y < 964; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                const Vector3 p = pixel(held, x, y);
                n += std::max({p.getX(), p.getY(), p.getZ()}) > 40.0f ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(lit(104, 152), 200u) << "the icon's cell";
    EXPECT_EQ(lit(90, 103), 0u);
    // The row: "Fish" at 104, "Fishing help" at 318.
    EXPECT_GT(whiteIn(held, 104, 984, 104 + static_cast<std::uint32_t>(fishWidth), 1024, 200.0f), 20u);
    EXPECT_GT(whiteIn(held, 318, 984, 318 + 120, 1024, 200.0f), 20u);
    EXPECT_EQ(whiteIn(held, 104 + static_cast<std::uint32_t>(fishWidth) + 8, 984, 316, 1024, 60.0f), 0u);
    // Without bait the count and "Fish" at half alpha, "Fishing help" not.
    EXPECT_GT(brightest(held, 104, 984, 104 + static_cast<std::uint32_t>(fishWidth), 1024), 230.0f);
    const float dimFish = brightest(none, 104, 984, 104 + static_cast<std::uint32_t>(fishWidth), 1024);
    EXPECT_GT(dimFish, 90.0f);
    EXPECT_LT(dimFish, 165.0f);
    const float dimCount = brightest(none, countX, 926, countX + 40, 970);
    EXPECT_GT(dimCount, 90.0f);
    EXPECT_LT(dimCount, 165.0f);
    EXPECT_GT(brightest(none, 318, 984, 318 + 120, 1024), 230.0f);

    std::vector<std::uint8_t> rows;
    appendCrop(held, rows);
    appendCrop(none, rows);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    EXPECT_TRUE(ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/field_fishing_prompt.png",
                                       rows.data(), kCropWidth, kCropHeight * 2));
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "field_fishing_prompt", rows,
                                   kCropWidth, kCropHeight * 2, 8);
}

}  // namespace
