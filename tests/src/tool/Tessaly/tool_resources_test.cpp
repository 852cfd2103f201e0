/*
 * Checks that the settings tool's built-in resources are complete and that a language number
 * selects the right text. The first test looks up dialogs, an icon and a list of text ids in each
 * language; the second compares chosen texts and covers language numbers out of range and an id
 * that does not exist.
 */
#include "src/tool/Tessaly/tool_resources.h"
#include "src/tool/Tessaly/tool_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolResources, EveryTextIdExistsInAllThreeLanguages) {
    const Platform::Ui::ResourceSet& resources = Tessaly::toolResources();
    ASSERT_NE(resources.findDialog(102), nullptr);
    ASSERT_NE(resources.findDialog(130), nullptr);
    ASSERT_NE(resources.findDialog(236), nullptr);
    ASSERT_NE(resources.findDialog(239), nullptr);
    ASSERT_NE(resources.findIcon(128), nullptr);
    std::vector<int> ids = {130, 131, 132, 133, 134, 135, 136, 137, 139, 140, 141, 153, 154, 155, 159, 160, 161, 162,
                            163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180,
                            181, 182, 183, 184, 185, 186, 236, 237, 238, 239, 240, 243, 244, 245, 246, 247, 248, 249,
                            250, 251, 252, 253, 254, 255, 256, 260};
    // Adds the unbroken run of 44 ids from 190 to 233. Id 138 is in neither part, and the next
    // test relies on it having no text.
    for (int id = 190; id <= 233; ++id) ids.push_back(id);
    for (int language = 0; language < 3; ++language) {
        for (int id : ids) {
            std::string text;
            EXPECT_TRUE(Tessaly::loadLocalizedString(text, resources, id, language)) << id << " in " << language;
        }
    }
}

TEST(ToolResources, LanguagesSelectTheirTexts) {
    // Languages 3 and -1 lie outside 0 to 2 and must give the text of language 0.
    const struct {
        int language;
        const char* caption;
    } cases[] = {{0, "Quenvale no Torvik コンフィグ"}, {1, "Quenvale之Torvik 遊戲設定"},
                 {2, "Quenvale의 Torvik 컨피그"},   {3, "Quenvale no Torvik コンフィグ"},
                 {-1, "Quenvale no Torvik コンフィグ"}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(Tessaly::localizedString(130, testCase.language), testCase.caption) << testCase.language;
    }
    EXPECT_EQ(Tessaly::localizedString(252, 2), "매우 높음");
    EXPECT_EQ(Tessaly::localizedString(223, 1), "L操控搖桿");
    // A failed load returns false and must leave the caller's string as it was.
    std::string unchanged = "kept";
    EXPECT_FALSE(Tessaly::loadLocalizedString(unchanged, Tessaly::toolResources(), 138, 0));
    EXPECT_EQ(unchanged, "kept");
}

}  // namespace
