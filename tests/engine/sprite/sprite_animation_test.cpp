// Sprite animations: frame timing and the placement of the sprite from the
// world matrix and the current frame.
#include "engine/sprite/sprite_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/sprite/texture_atlas.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tools/cluster/sprite_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PSprite;
using Math::Matrix4;
using Math::Vector3;

constexpr float kHalfPi = 1.5707963f;

// One animation instance wired to a world matrix, a collection with room for two sprites and an
// atlas of two sub-textures. The single frame shows sub-texture 1. Tests change one of these parts
// and look at the sprite that results.
class SpriteAnimations : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteTest::ensureSpritesStarted();
        ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, m_fixture));
        ASSERT_EQ(m_collection.initialize(&m_cluster, 2, m_fixture.m_material, m_fixture.m_texture, &m_mesh, false),
                  ZE_RESULT_NO_ERROR);
        // With a 256 by 128 texture, sub-texture 1 measures 0.25 * 256 = 64 by 0.125 * 128 = 16
        // texels, the sprite size expected in the tests below.
        m_texture.m_width = 256;
        m_texture.m_height = 128;
        m_atlas.m_texture = &m_texture;
        ASSERT_EQ(m_atlas.m_subTextures.resize(2), ZE_RESULT_NO_ERROR);
        m_atlas.m_subTextures[1].m_uOrigin = 0.25f;
        m_atlas.m_subTextures[1].m_vOrigin = 0.5f;
        m_atlas.m_subTextures[1].m_textureSizeX = 0.25f;
        m_atlas.m_subTextures[1].m_textureSizeY = 0.125f;
        m_animation.m_textureAtlasInfo = &m_atlas;
        // Frame 0 shows sub-texture 1 and not 0, so a mix-up of frame number and sub-texture ID
        // would show in the results.
        ASSERT_EQ(m_animation.addSubTextureID(1), ZE_RESULT_NO_ERROR);
        m_instance.m_localToWorldMatrix = &m_matrix;
        m_instance.m_spriteCollection = &m_collection;
        m_instance.m_spriteAnimInfo = &m_animation;
    }

    // Moves the world matrix, applies the current frame and returns the resulting sprite. The
    // collection has to be mapped again before reading, since getSprite gives null otherwise. The
    // sprite is copied out because the storage is only accessible until the unmap. The instance
    // must have obtained a sprite ID, so this is of no use with a full collection.
    PSpriteAttributes placed(const Matrix4& world) {
        m_matrix.setMatrix(world);
        m_instance.applyFrame();
        m_collection.map();
        PSpriteAttributes copy = *m_collection.getSprite(m_instance.m_spriteID);
        m_collection.unmap();
        return copy;
    }

    // Members are destroyed in reverse order. The cluster comes first so that it outlives the
    // collection, whose destructor deletes its mesh instance from that cluster; the mesh likewise
    // outlives the collection that points to it.
    PCluster m_cluster;
    ZizuzTools::SpriteFixture m_fixture;
    PGeometry::PMesh m_mesh;
    PSpriteCollection m_collection;
    PRendering::PTexture2D m_texture;
    PTextureAtlasInfo m_atlas;
    PSpriteAnimationInfo m_animation;
    PWorldMatrix m_matrix;
    PSpriteAnimationInfoInstance m_instance;
};

TEST_F(SpriteAnimations, TheRollOfTheYAxisGivesTheAngle) {
    struct Case {
        Matrix4 world;
        float phi;
    };
    // Angles are reported from zero up to a full turn, so a quarter turn backwards reads as
    // 6.28318 - 1.5707963, about 4.712. The sine and cosine must match the same angle.
    const Case cases[] = {
        {Matrix4::identity(), 0.0f},
        {Matrix4::rotationZ(kHalfPi), kHalfPi},
        {Matrix4::rotationZ(-kHalfPi), 6.28318f - kHalfPi},
        {Matrix4::rotationZ(3.14159265f), 3.14159265f},
        // A y axis of no length reads as unrolled.
        {Matrix4(Math::Matrix3(Vector3(1.0f, 0.0f, 0.0f), Vector3::zero(), Vector3(0.0f, 0.0f, 1.0f)), Vector3::zero()),
         0.0f},
    };
    for (const Case& c : cases) {
        const PSpriteAttributes sprite = placed(c.world);
        EXPECT_NEAR(sprite.m_phi, c.phi, 1e-5f);
        EXPECT_NEAR(sprite.m_sinPhi, std::sin(c.phi), 1e-5f);
        EXPECT_NEAR(sprite.m_cosPhi, std::cos(c.phi), 1e-5f);
        // A y axis of length zero must not be divided by its length, which would give NaN.
        EXPECT_FALSE(std::isnan(sprite.m_phi));
    }
    // All placements above went to one sprite: the ID is obtained once and then kept.
    EXPECT_EQ(m_instance.m_spriteID, 0);
}

TEST_F(SpriteAnimations, PositionSizeAndFlipsFollowTheMatrixAndTheFrame) {
    PSpriteAttributes sprite = placed(Matrix4::translation(Vector3(3.0f, 4.0f, -7.0f)));
    EXPECT_EQ(sprite.m_posX, 3.0f);
    EXPECT_EQ(sprite.m_posY, 4.0f);
    // The z of the translation goes into the depth with its sign.
    EXPECT_EQ(sprite.m_depth, -7.0f);
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeX, 64.0f);
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeY, 16.0f);
    EXPECT_EQ(sprite.m_uOrigin, 0.25f);
    EXPECT_EQ(sprite.m_textureSizeX, 0.25f);
    // The colour is the writer's own.
    EXPECT_EQ(sprite.m_red, 1.0f);

    // The x scale of the matrix multiplies the size from the texture: 2 * 64 = 128, while y stays
    // at 16.
    sprite = placed(Matrix4(Math::Matrix3::scale(Vector3(2.0f, 1.0f, 1.0f)), Vector3::zero()));
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeX, 128.0f);
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeY, 16.0f);

    m_instance.m_flipX = true;
    m_instance.m_flipY = true;
    sprite = placed(Matrix4::identity());
    // A flip starts at the opposite edge and runs backwards: the origin becomes 0.25 + 0.25 = 0.5
    // with size -0.25, and 0.5 + 0.125 = 0.625 with size -0.125. The size on screen stays
    // positive.
    EXPECT_FLOAT_EQ(sprite.m_uOrigin, 0.5f);
    EXPECT_FLOAT_EQ(sprite.m_vOrigin, 0.625f);
    EXPECT_FLOAT_EQ(sprite.m_textureSizeX, -0.25f);
    EXPECT_FLOAT_EQ(sprite.m_textureSizeY, -0.125f);
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeX, 64.0f);
}

TEST_F(SpriteAnimations, AFrameOutsideItsListsLeavesTheTextureAsItIs) {
    PSpriteAttributes sprite = placed(Matrix4::identity());
    ASSERT_EQ(sprite.m_uOrigin, 0.25f);
    // A sub-texture id past the atlas, then a frame past the list.
    m_animation.m_subTextureIDs[0] = 9;
    sprite = placed(Matrix4::translation(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(sprite.m_posX, 1.0f);
    EXPECT_EQ(sprite.m_uOrigin, 0.25f);
    EXPECT_FLOAT_EQ(sprite.m_spriteSizeX, 64.0f);
    // The ID is made valid again so that the frame number 5, in a list of one, is the only thing
    // out of range.
    m_animation.m_subTextureIDs[0] = 0;
    m_instance.m_currentFrame = 5;
    // The position still follows the matrix when the frame cannot be shown; just the texture
    // fields keep their earlier values.
    sprite = placed(Matrix4::translation(Vector3(2.0f, 0.0f, 0.0f)));
    EXPECT_EQ(sprite.m_posX, 2.0f);
    EXPECT_EQ(sprite.m_uOrigin, 0.25f);
}

TEST_F(SpriteAnimations, AFullCollectionIsTriedAgainOnTheNextPlacement) {
    PSpriteAnimationInfoInstance others[2];
    // These two have no world matrix assigned, yet they obtain sprites and fill the collection.
    for (PSpriteAnimationInfoInstance& other : others) {
        other.m_spriteCollection = &m_collection;
        other.m_spriteAnimInfo = &m_animation;
        other.applyFrame();
    }
    EXPECT_EQ(others[0].m_spriteID, 0);
    EXPECT_EQ(others[1].m_spriteID, 1);
    m_instance.applyFrame();
    // A failed attempt leaves the ID at -1, which is what makes the next placement try again. The
    // collection must also be unmapped again on this path, or the instance would leave it open for
    // everyone else.
    EXPECT_EQ(m_instance.m_spriteID, -1);
    EXPECT_FALSE(m_collection.isMapped());
    m_collection.map();
    // Removal needs a mapped collection. It frees ID 1, which the retry below picks up and places
    // at x = 5 in the same call.
    ASSERT_EQ(m_collection.removeSprite(1), ZE_RESULT_NO_ERROR);
    m_collection.unmap();
    m_matrix.setMatrix(Matrix4::translation(Vector3(5.0f, 0.0f, 0.0f)));
    m_instance.applyFrame();
    EXPECT_EQ(m_instance.m_spriteID, 1);
    m_collection.map();
    EXPECT_EQ(m_collection.getSprite(1)->m_posX, 5.0f);
    m_collection.unmap();

    // An uninitialised collection is left alone.
    PSpriteCollection blank;
    PSpriteAnimationInfoInstance loose;
    loose.m_spriteCollection = &blank;
    loose.applyFrame();
    EXPECT_EQ(loose.m_spriteID, -1);
}

TEST_F(SpriteAnimations, WholeIntervalsAdvanceTheFrameAndTheRestIsDropped) {
    // Together with the frame added in SetUp the animation now has four frames.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(m_animation.addSubTextureID(0), ZE_RESULT_NO_ERROR);
    }
    m_instance.m_interval = 0.1f;
    // The first update just starts the clock at 50 and stays on frame 0.
    m_instance.update(50.0);
    EXPECT_EQ(m_instance.m_lastFrameTime, 50.0);
    EXPECT_EQ(m_instance.m_currentFrame, 0u);
    // 0.35 seconds hold three whole intervals of 0.1. The clock moves to 50.35 and not to 50.3, so
    // the remaining 0.05 is lost.
    m_instance.update(50.35);
    EXPECT_EQ(m_instance.m_currentFrame, 3u);
    EXPECT_EQ(m_instance.m_lastFrameTime, 50.35);
    // Just 0.05 has passed since 50.35, so nothing advances and the clock stays. That matters
    // next: 50.56 - 50.35 = 0.21 gives two steps, whereas a clock moved to 50.4 would give one.
    // Frame 3 + 2 = 5 wraps to 1.
    m_instance.update(50.4);
    EXPECT_EQ(m_instance.m_currentFrame, 3u);
    // Two more steps wrap a four-frame animation round to frame 1.
    m_instance.update(50.56);
    EXPECT_EQ(m_instance.m_currentFrame, 1u);
    EXPECT_NE(m_instance.m_spriteID, -1);

    // Without frames nothing starts.
    PSpriteAnimationInfo empty;
    PSpriteAnimationInfoInstance idle;
    idle.m_spriteAnimInfo = &empty;
    idle.m_spriteCollection = &m_collection;
    idle.update(10.0);
    // The clock stays at 0 and no sprite is taken from the collection, so an animation without
    // frames uses up no capacity.
    EXPECT_EQ(idle.m_lastFrameTime, 0.0);
    EXPECT_EQ(idle.m_spriteID, -1);
}

TEST_F(SpriteAnimations, FramesAreFoundByNameInTheAtlas) {
    // Both sub-textures get the same name on purpose: the lookup must return the first one, index
    // 0.
    PString::assign(m_atlas.m_subTextures[0].m_name.m_buffer, "walk");
    PString::assign(m_atlas.m_subTextures[1].m_name.m_buffer, "walk");
    PSpriteAnimationInfo animation;
    // Without an atlas the call fails even for a good name. The failing calls must add nothing,
    // which the count of 1 confirms further down.
    EXPECT_EQ(animation.addSubTextureByName("walk"), ZE_RESULT_NOT_INITIALIZED);
    animation.m_textureAtlasInfo = &m_atlas;
    EXPECT_EQ(animation.addSubTextureByName(nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(animation.addSubTextureByName("run"), ZE_RESULT_OBJECT_NOT_FOUND);
    ASSERT_EQ(animation.addSubTextureByName("walk"), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(animation.getSubTextureCount(), 1u);
    EXPECT_EQ(animation.m_subTextureIDs[0], 0u);
    // A copied record owns a copy of the name.
    PSubTextureInfo copy = m_atlas.m_subTextures[1];
    EXPECT_STREQ(copy.m_name.c_str(), "walk");
    // Equal text at different addresses: each record has its own buffer, so changing or destroying
    // one leaves the other's name intact.
    EXPECT_NE(copy.m_name.c_str(), m_atlas.m_subTextures[1].m_name.c_str());
    EXPECT_EQ(copy.m_textureSizeY, 0.125f);
    // A record without a name never matches; an empty name matches only an empty text.
    EXPECT_EQ(m_atlas.findSubTexture(""), -1);
    PString::assign(m_atlas.m_subTextures[1].m_name.m_buffer, "");
    EXPECT_EQ(m_atlas.findSubTexture(""), 1);
}

}  // namespace
