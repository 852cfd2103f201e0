// Texture atlases: default rectangles, the reflected sub-texture array and
// the lookup by name.
#include "engine/sprite/texture_atlas.h"

#include <gtest/gtest.h>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PSprite;

// Every test here goes through SetUp first, because the reflected lookups and the default instance
// depend on the sprite classes having been started.
class TextureAtlases : public ::testing::Test {
protected:
    void SetUp() override { SpriteTest::ensureSpritesStarted(); }

    // Looks the array up by its reflected name, so resizing through it exercises the descriptor
    // path, not the typed array. Gives null both when no member has that name and when the member
    // is not an array; callers assert on it before use.
    PClassDataMemberArray* subTextures() {
        PClassDataMember* member = PClassDescriptor::findDataMember(PTextureAtlasInfo::getStaticClassDescriptor(), "m_subTextures");
        return member != nullptr ? member->asArray() : nullptr;
    }
};

TEST_F(TextureAtlases, ADefaultRectangleSpansTheWholeTexture) {
    auto* defaults = static_cast<const PSubTextureInfo*>(
        PClassDescriptor::getDefaultInstance(PSubTextureInfo::getStaticClassDescriptor()));
    ASSERT_NE(defaults, nullptr);
    // The null entry makes the second pass fall back to the freshly constructed record, so one set
    // of checks covers both the descriptor's default instance and the plain constructor. The two
    // must agree, since new array records are expected to hold the same values.
    for (const PSubTextureInfo* info : {defaults, static_cast<const PSubTextureInfo*>(nullptr)}) {
        const PSubTextureInfo constructed;
        const PSubTextureInfo& checked = info != nullptr ? *info : constructed;
        EXPECT_EQ(checked.m_uOrigin, 0.0f);
        EXPECT_EQ(checked.m_vOrigin, 0.0f);
        EXPECT_EQ(checked.m_textureSizeX, 1.0f);
        EXPECT_EQ(checked.m_textureSizeY, 1.0f);
        // An unset name is a null pointer, not an empty string; the lookup by name tells the two
        // apart.
        EXPECT_EQ(checked.m_name.c_str(), nullptr);
    }
}

TEST_F(TextureAtlases, TheReflectedArrayKeepsItsRecordsAndGivesNewOnesTheDefaults) {
    PClassDataMemberArray* member = subTextures();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getElementType(), PSubTextureInfo::getStaticClassDescriptor());
    PTextureAtlasInfo atlas;
    // The reflected member holds no data itself: the owning atlas is passed in, and the effect
    // shows in its m_subTextures.
    ASSERT_EQ(member->resize(&atlas, 2), ZE_RESULT_NO_ERROR);
    PString::assign(atlas.m_subTextures[0].m_name.m_buffer, "idle");
    PString::assign(atlas.m_subTextures[1].m_name.m_buffer, "walk");
    // 0.5 and 0.25 differ from the defaults 0 and 1, so a record that was rebuilt instead of
    // carried over by the next resize would fail the checks below.
    atlas.m_subTextures[1].m_uOrigin = 0.5f;
    atlas.m_subTextures[1].m_textureSizeX = 0.25f;

    ASSERT_EQ(member->resize(&atlas, 4), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(atlas.m_subTextures.count(), 4u);
    EXPECT_STREQ(atlas.m_subTextures[0].m_name.c_str(), "idle");
    EXPECT_STREQ(atlas.m_subTextures[1].m_name.c_str(), "walk");
    EXPECT_EQ(atlas.m_subTextures[1].m_uOrigin, 0.5f);
    EXPECT_EQ(atlas.m_subTextures[1].m_textureSizeX, 0.25f);
    for (std::uint32_t added = 2; added < 4; ++added) {
        EXPECT_EQ(atlas.m_subTextures[added].m_name.c_str(), nullptr) << added;
        EXPECT_EQ(atlas.m_subTextures[added].m_textureSizeX, 1.0f) << added;
        EXPECT_EQ(atlas.m_subTextures[added].m_textureSizeY, 1.0f) << added;
    }
    // Shrinking frees the dropped records' names (the leak check sees it).
    ASSERT_EQ(member->resize(&atlas, 1), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(atlas.m_subTextures[0].m_name.c_str(), "idle");
    ASSERT_EQ(member->resize(&atlas, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(atlas.m_subTextures.count(), 0u);
}

TEST_F(TextureAtlases, ACopyReplacesTheRectanglesWithOnesOfItsOwnNames) {
    PTextureAtlasInfo atlas;
    ASSERT_EQ(atlas.m_subTextures.resize(1), ZE_RESULT_NO_ERROR);
    PString::assign(atlas.m_subTextures[0].m_name.m_buffer, "jump");
    atlas.m_subTextures[0].m_vOrigin = 0.75f;
    PTextureAtlasInfo copy;
    // The target starts with more records than the source and with a name in the last one, so the
    // assignment has to shrink the array as well as overwrite it: three records become one.
    ASSERT_EQ(copy.m_subTextures.resize(3), ZE_RESULT_NO_ERROR);
    PString::assign(copy.m_subTextures[2].m_name.m_buffer, "replaced");
    copy = atlas;
    ASSERT_EQ(copy.m_subTextures.count(), 1u);
    EXPECT_STREQ(copy.m_subTextures[0].m_name.c_str(), "jump");
    // Same text at a different address: each atlas has its own buffer, so changing or destroying
    // one leaves the other's name intact.
    EXPECT_NE(copy.m_subTextures[0].m_name.c_str(), atlas.m_subTextures[0].m_name.c_str());
    EXPECT_EQ(copy.m_subTextures[0].m_vOrigin, 0.75f);
}

TEST_F(TextureAtlases, NamesAreFoundFromTheFirstRecord) {
    PTextureAtlasInfo atlas;
    ASSERT_EQ(atlas.m_subTextures.resize(4), ZE_RESULT_NO_ERROR);
    // Record 0 has no name, 1 an empty one, 2 and 3 share one.
    PString::assign(atlas.m_subTextures[1].m_name.m_buffer, "");
    PString::assign(atlas.m_subTextures[2].m_name.m_buffer, "run");
    PString::assign(atlas.m_subTextures[3].m_name.m_buffer, "run");
    struct Case {
        const char* name;
        std::int32_t found;
    };
    // "run" is held by records 2 and 3 and the lower index wins. The empty string finds record 1,
    // passing over record 0 whose name is null. A name that no record has gives -1.
    const Case cases[] = {{"run", 2}, {"", 1}, {"walk", -1}};
    for (const Case& entry : cases) {
        EXPECT_EQ(atlas.findSubTexture(entry.name), entry.found) << entry.name;
    }
    // The very text of a record matches it.
    EXPECT_EQ(atlas.findSubTexture(atlas.m_subTextures[3].m_name.c_str()), 2);
}

}  // namespace
