// The people's pictures: the faces and stand images of two characters
// differ in shape (where their skin and hair lie), not only in colour; the
// image codes and names follow the game's rule. The pictures are kept as
// PNGs in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_portraits.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using DemoTool::Picture;

bool nearLook(const std::uint8_t* pixel, std::uint32_t colour) {
    for (int n = 0; n < 3; ++n) {
        const int d = pixel[n] - static_cast<int>((colour >> (16 - 8 * n)) & 0xFFu);
        if (d > 6 || d < -6) {
            return false;
        }
    }
    return pixel[3] > 200;
}

// Pixels in the colour in one picture and not the other, both ways.
std::uint32_t shapeDifference(const Picture& a, std::uint32_t colourA, const Picture& b, std::uint32_t colourB) {
    std::uint32_t count = 0;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            count += nearLook(a.at(x, y), colourA) != nearLook(b.at(x, y), colourB) ? 1 : 0;
        }
    }
    return count;
}

std::uint32_t countOfLook(const Picture& picture, std::uint32_t colour) {
    std::uint32_t count = 0;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            count += nearLook(picture.at(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

void keepPortrait(const Picture& picture, const std::string& name) {
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    ASSERT_TRUE(PkgTool::writeFileBytes(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png",
                                        DemoTool::writePng(picture)));
}

TEST(DemoPortraits, TwoPeopleDifferInTheShapeOfTheirFaceHairAndFigure) {
    const DemoTool::DemoLook& tovin = DemoTool::kDemoPlayer.look;
    const DemoTool::DemoLook& merel = DemoTool::kDemoMapCharacter.look;
    const Picture faceA = DemoTool::facePicture(tovin);
    const Picture faceB = DemoTool::facePicture(merel);
    const Picture standA = DemoTool::standPicture(tovin);
    const Picture standB = DemoTool::standPicture(merel);
    keepPortrait(faceA, "demo_face_chr000");
    keepPortrait(faceB, "demo_face_chr001");
    keepPortrait(standA, "demo_stand_chr000");
    keepPortrait(standB, "demo_stand_chr001");
    ASSERT_EQ(faceA.width, DemoTool::kFacePictureSize);
    ASSERT_EQ(standA.width, DemoTool::kStandPictureSize);
    const std::uint32_t faceArea = faceA.width * faceA.height;
    // Each shows its skin and hair.
    for (const auto& [picture, look] : {std::pair{&faceA, &tovin}, std::pair{&faceB, &merel}}) {
        EXPECT_GT(countOfLook(*picture, look->skin), faceArea / 20);
        EXPECT_GT(countOfLook(*picture, look->hair), faceArea / 40);
    }
    // Not a tint of the other: skin and hair lie elsewhere.
    EXPECT_GT(shapeDifference(faceA, tovin.skin, faceB, merel.skin), faceArea / 50) << "the faces' shapes";
    EXPECT_GT(shapeDifference(faceA, tovin.hair, faceB, merel.hair), faceArea / 30) << "the hair's cut";
    EXPECT_GT(shapeDifference(standA, tovin.trousers, standB, merel.trousers), 20000u) << "trousers against a dress";
    // The unknown face is neither.
    const Picture unknown = DemoTool::unknownFacePicture();
    EXPECT_EQ(countOfLook(unknown, tovin.skin), 0u);
}

TEST(DemoPortraits, ImageCodesFollowTheModelName) {
    const std::pair<const char*, const char*> cases[] = {
        {"chr001", "001"}, {"C_CHR012_01", "C012"}, {"C_MON34_b", "M34"}, {"mon001", "001"},
        {"C_NPC120", "N120"}, {"O_E5", "OE5"}, {"nodigits", ""},
    };
    for (const auto& [model, code] : cases) {
        EXPECT_EQ(DemoTool::demoImageCode(model), code) << model;
    }
    EXPECT_EQ(DemoTool::demoFaceImageName("chr000"), "I_FC_000");
    EXPECT_EQ(DemoTool::demoStandImageName("chr001"), "I_ST_001");
}

}  // namespace
