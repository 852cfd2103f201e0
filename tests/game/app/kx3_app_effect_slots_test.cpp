// The application's system and map effect slots over a created effect
// manager and effect files written by tools/eff.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/camera_effects/effect_play_work.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_writer.h"

namespace {

// Follows the references that effect slots hold on files loaded by the effect manager. Loading
// into a slot shares an already loaded file and raises its count, releasing lowers it, and
// clearing only forgets the pointer. The first two tests write a small effect file into a scratch
// folder and allocate the sprite buffers before creating the manager. At the end the manager is
// destroyed first, then the application that holds it, then the sprite renderer. The last test
// covers the popup face slots, which need none of this.
TEST(EffectSlots, SystemAndMapSlotsHoldOneReferenceEach) {
    TestSupport::ScratchRoot root("effect_slots");
    ZizuzTest::RecordingSink sink;
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    std::filesystem::create_directories("data/effects/map");
    ASSERT_TRUE(EffTool::saveFile("data/effects/map/glow.eff", EffTool::writeEffect(EffTool::spriteEffect("I_A"), {})));
    auto app = std::make_unique<GameAppTest::TestApp>();
    KX3EffectMgr& effects = app->getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);

    // These ids mark the borders: 32 to 63 lie between system and map slots, 184 comes right after
    // map slot 183, and -1 is below both.
    const std::int32_t refused[] = {32, 40, 63, 184, -1};
    for (std::int32_t id : refused) {
        EXPECT_EQ(app->loadEffectSlot(nullptr, id, "map/glow.eff", 0, nullptr), 0) << id;
        EXPECT_EQ(app->getEffectSlot(id), nullptr) << id;
    }
    EXPECT_EQ(effects.getLoadedEffect(0), nullptr) << "nothing loaded for those ids";

    ASSERT_EQ(app->loadEffectSlot(nullptr, 3, "map/glow.eff", 0, nullptr), 1);
    KX3EffectData* effect = app->getEffectSlot(3);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->refCount, 1u);
    // A system slot loads again: its own reference is given back first.
    ASSERT_EQ(app->loadEffectSlot(nullptr, 3, "map/glow.eff", 0, nullptr), 1);
    EXPECT_EQ(app->getEffectSlot(3)->refCount, 1u);
    // The reload gave back the only reference before loading, so the old pointer may no longer be
    // valid and is fetched again.
    effect = app->getEffectSlot(3);

    // A system slot and a map slot now share one loaded file, each with its own reference, which
    // makes 2.
    ASSERT_EQ(app->loadEffectSlot(nullptr, 70, "map/glow.eff", 0, nullptr), 1);
    EXPECT_EQ(app->getEffectSlot(70), effect);
    EXPECT_EQ(effect->refCount, 2u);
    // Earlier messages are dropped so that the check below sees only what the next call reports.
    sink.clear();
    // The folder differs too and does not exist here. The slot already holds a file of that name,
    // so the call succeeds without loading and the count stays at 2.
    EXPECT_EQ(app->loadEffectSlot(nullptr, 70, "other/GLOW.EFF", 0, nullptr), 1) << "the same name in any case";
    EXPECT_EQ(effect->refCount, 2u);
    EXPECT_FALSE(sink.contains(2, "loadEffectData"));
    EXPECT_EQ(app->loadEffectSlot(nullptr, 71, "map/none.eff", 0, nullptr), 0);
    EXPECT_EQ(app->getEffectSlot(71), nullptr);

    app->releaseEffectSlot(nullptr, 70);
    EXPECT_EQ(app->getEffectSlot(70), nullptr);
    EXPECT_EQ(effect->refCount, 1u);
    // Slot 70 is empty by now; a second release must cope with that.
    app->releaseEffectSlot(nullptr, 70);
    ASSERT_EQ(app->loadEffectSlot(nullptr, 183, "map/glow.eff", 0, nullptr), 1);
    app->releaseMapEffectSlots(KX3App::kMapEffectSlotCount);
    EXPECT_EQ(app->getEffectSlot(183), nullptr);
    // This file is loaded under an id and not through a slot, to show that releasing the system
    // slots drops such files as well.
    ASSERT_TRUE(effects.loadEffectFileWidtId(9, "map/glow.eff"));
    app->releaseSystemEffectSlots();
    EXPECT_EQ(app->getEffectSlot(3), nullptr);
    EXPECT_EQ(effects.findEffectById(9), nullptr) << "the ids go with the system slots";
    for (std::uint32_t n = 0; n < KX3EffectMgr::kLoadedFileCount; ++n) {
        EXPECT_EQ(effects.getLoadedEffect(n), nullptr);
    }
    // The reference effects points into the application, so it must not be used after the reset
    // below.
    effects.destroy();
    app.reset();
    terminateSpriteRenderer();
}

// Contrasts the two ways of emptying slots: the clean-up looks at the one-shots and drops a
// finished one, while clearing wipes all slots without touching a count.
TEST(EffectSlots, ClearForgetsAndCleanUpLetsFinishedOneShotsGo) {
    TestSupport::ScratchRoot root("effect_slots_clear");
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    std::filesystem::create_directories("data/effects/map");
    ASSERT_TRUE(EffTool::saveFile("data/effects/map/glow.eff", EffTool::writeEffect(EffTool::spriteEffect("I_A"), {})));
    auto app = std::make_unique<GameAppTest::TestApp>();
    KX3EffectMgr& effects = app->getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);

    // A one-shot whose play has ended is let go; the clean-up leaves the
    // other references and the effect files alone.
    EffectPlayWork* ended = effects.allocPlayWork();
    ASSERT_NE(ended, nullptr);
    ASSERT_FALSE(ended->isPlaying(false));
    *app->getOneShotEffectPlace(4) = ended;
    // The count itself is one past the last place and gives null instead of an address.
    EXPECT_EQ(app->getOneShotEffectPlace(KX3App::kOneShotEffectCount), nullptr);
    ASSERT_EQ(app->loadEffectSlot(nullptr, 180, "map/glow.eff", 0, nullptr), 1);
    KX3EffectData* effect = app->getEffectSlot(180);
    app->cleanUpEffectSlots();
    EXPECT_EQ(*app->getOneShotEffectPlace(4), nullptr);
    EXPECT_EQ(app->getEffectSlot(180), effect);
    EXPECT_EQ(effect->refCount, 1u);

    // Clearing forgets every reference and releases nothing.
    ASSERT_EQ(app->loadEffectSlot(nullptr, 2, "map/glow.eff", 0, nullptr), 1);
    *app->getOneShotEffectPlace(9) = ended;
    app->clearEffectSlots();
    EXPECT_EQ(app->getEffectSlot(2), nullptr);
    EXPECT_EQ(app->getEffectSlot(180), nullptr);
    EXPECT_EQ(*app->getOneShotEffectPlace(9), nullptr);
    // Slots 180 and 2 each took a reference. Both slots are empty now, yet the count is still 2,
    // so only destroying the manager ends the file's life.
    EXPECT_EQ(effect->refCount, 2u) << "the references stay with the effect manager";
    effects.destroy();
    app.reset();
    terminateSpriteRenderer();
}

// All three slots are filled first, so a release that hit a neighbour would show up as a changed
// face.
TEST(PopupFaceSlots, ReleaseFreesOnlyItsOwnSlot) {
    auto app = std::make_unique<GameAppTest::TestApp>();
    ASSERT_EQ(app->reservePopupFaceSlot(5), 0);
    ASSERT_EQ(app->reservePopupFaceSlot(6), 1);
    ASSERT_EQ(app->reservePopupFaceSlot(7), 2);
    // -1 and 3 are the numbers just outside the slots 0 to 2; releasing them must leave every face
    // in place.
    for (std::int32_t outside : {-1, 3, 100}) {
        app->releasePopupFaceSlot(outside);
    }
    EXPECT_EQ(app->getPopupFaceSlot(0), 5);
    EXPECT_EQ(app->getPopupFaceSlot(2), 7);
    app->releasePopupFaceSlot(1);
    EXPECT_EQ(app->getPopupFaceSlot(1), -1);
    EXPECT_EQ(app->reservePopupFaceSlot(9), 1) << "the freed slot is the next one taken";
}

}  // namespace
