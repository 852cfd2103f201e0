// Footsteps on a field map with the real effect manager, the real sound
// layer and a Bullet world: every branch of a step's sound and effect, the
// foot offsets and light tint, the map's effect tables, the footprint trail
// and the water splash.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/field/field_char_world.h"
#include "game/field/footstep_table.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_work.h"
#include "game/tables/small_tables.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/object_services_fixture.h"
#include "tools/eff/field_system_effects.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// The tests build further characters from this id: 8 (plus 1) wears the heavy model and 9 (plus 2)
// is a bystander. All three must stay different from kBikeId, or BikeWorld would give one of them
// a mount.
constexpr std::uint16_t kFootstepTablePlayerId = 7;
constexpr std::uint16_t kBikeId = 40;
constexpr float kPi = 3.14159265f;

// The bike's mount row; every other id has none.
class BikeWorld : public CharWorld {
public:
    // A zero or positive answer counts as a mount row here, so -1 has to stand for "no row". The
    // last test swaps in a FieldCharWorld and expects the same two answers from a real table.
    std::int32_t getMountType(std::uint16_t chrId) const override { return chrId == kBikeId ? 1 : -1; }
};

class Footsteps : public ObjectServicesTest::ObjectServices {
protected:
    std::vector<int> soundIds() const override {
        // The block from 35100 holds four sounds per ground kind: 35100 + 4 * kind + (step & 3),
        // so kind 1 on step 5 gives 35105. Kind 13 uses 30022, outside the block. The heavy
        // model's sounds sit at its upper end, such as 35158 and 35162.
        std::vector<int> ids = {30022};
        for (int id = 35100; id <= 35163; ++id) {
            ids.push_back(id);
        }
        return ids;
    }
    void SetUp() override {
        ObjectServices::SetUp();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        // The effect files must be on disk before a test calls loadForMap, which loads them by
        // name. Each test makes that call itself, after placing its ground objects.
        ASSERT_TRUE(EffTool::writeFieldSystemEffects("data/effects"));
        // The previous world is kept because the setter is global: m_world dies with the fixture,
        // so TearDown has to put the old pointer back.
        m_before = setCharWorld(&m_world);
        m_player = m_field->addCharacter(kFootstepTablePlayerId);
        ASSERT_NE(m_player, nullptr);
        // The field gets both the id and the pointer. The footprint test depends on it, since a
        // step by a character with another id leaves no print.
        m_field->setPlayerChr(kFootstepTablePlayerId);
        m_field->setPlayer(m_player);
        (void)played();
    }
    void TearDown() override {
        // Plays are ended first, while the characters and effect data they refer to still exist.
        // The table then gives back its effects before the manager is destroyed.
        effects().stopAllEffects(true);
        effects().update(0.0f);
        m_field->getFootsteps().releaseForMap();
        m_field->setPlayer(nullptr);
        // The bike is destroyed while m_world is still the current character world, and after the
        // plays that had it as parent were stopped.
        m_bike.reset();
        setCharWorld(m_before);
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        ObjectServices::TearDown();
    }

    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    FootstepTable& table() { return m_field->getFootsteps(); }
    KX3EffectData* loaded(const char* name) {
        // Walks every file slot, and empty slots are null. The name compared is the bare file
        // name, so "foot01.eff" matches a file that was loaded as "system/foot01.eff". Null means
        // the effect is not loaded, which the map-end test uses as proof of release.
        for (std::uint32_t n = 0; n < KX3EffectMgr::kLoadedFileCount; ++n) {
            KX3EffectData* effect = effects().getLoadedEffect(n);
            if (effect != nullptr && std::strcmp(effect->name, name) == 0) {
                return effect;
            }
        }
        return nullptr;
    }
    // The play works running now, of one effect or of any.
    std::vector<EffectPlayWork*> plays(const KX3EffectData* effect = nullptr) {
        std::vector<EffectPlayWork*> found;
        // The works are a pool that is reused, so an entry counts only if it has an effect and is
        // still playing. The returned pointers go into that pool and may stand for another play
        // after the next clear.
        for (EffectPlayWork& work : effects().playWorks()) {
            if (work.effect != nullptr && work.isPlaying(true) && (effect == nullptr || work.effect == effect)) {
                found.push_back(&work);
            }
        }
        return found;
    }
    void clearPlays() {
        // The stop is followed by an update of zero seconds, so the ended plays are cleaned up
        // without any time passing. Callers expect plays() to be empty straight afterwards.
        effects().stopAllEffects(true);
        effects().update(0.0f);
    }
    // A map object with one collision record of the ground kind and flags.
    void addGround(std::int32_t kind, std::uint32_t flags) {
        // This describes the map's ground for loadForMap, so it has to run before that call. It
        // adds no Bullet body and puts nothing under a character: tests add boxes and set
        // m_groundObject separately.
        const float zero[3] = {};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        ObjectWork* object = m_field->createMapObject("m_floor", "floor", ObjectWork::kFlagCollision, zero, zero, one);
        ASSERT_NE(object, nullptr);
        auto* record = new CollisionOwner;
        record->m_param0 = kind;
        record->m_flags = flags;
        ASSERT_TRUE(object->addNodeInfo(record));
    }
    CharWork& bike() {
        // Built on first use, so tests without a bike never create one. It is the same object on
        // each call, and its position, speed and ground pointer carry over from one case to the
        // next.
        if (m_bike == nullptr) {
            m_bike = std::make_unique<CharWork>(kBikeId);
        }
        return *m_bike;
    }
    static std::uint32_t livePrints(const EffectPlayWork& base) {
        std::uint32_t count = 0;
        for (const EffectNodeWork* node = base.nodes; node != nullptr; node = node->next) {
            // The && binds tighter than the ?:, so a node adds 1 if it is alive and has index 1 or
            // 2. Other nodes of the base play are passed over.
            count += node->isAlive() && (node->nodeIndex == 1 || node->nodeIndex == 2) ? 1 : 0;
        }
        return count;
    }

    BikeWorld m_world;
    CharWorld* m_before = nullptr;
    // Not owned. The splash test sets it to null after releasing the character through the field.
    CharWork* m_player = nullptr;
    std::unique_ptr<CharWork> m_bike;
};

// Runs one step per row and checks three results together: the returned sound id, the sound that
// was really played and the effect left running. Sound and effect are chosen separately, so a row
// can have either one without the other.
TEST_F(Footsteps, EveryKindOfCharacterSpeedAndGround) {
    table().loadForMap();
    KX3EffectData* foot01 = loaded("foot01.eff");
    KX3EffectData* foot10 = loaded("foot10.eff");
    KX3EffectData* foot12 = loaded("foot12.eff");
    KX3EffectData* foot16 = loaded("foot16.eff");
    ASSERT_NE(foot01, nullptr) << "the step effects load from \"system\\%s.eff\"";
    ASSERT_NE(foot10, nullptr);
    ASSERT_NE(foot12, nullptr);
    ASSERT_NE(foot16, nullptr);
    CharWork heavy(kFootstepTablePlayerId + 1);
    heavy.setModelName(FootstepTable::kHeavyModel);
    CollisionOwner ground;
    enum Who { kNormal, kHeavy, kBike };
    struct Case {
        const char* what;
        Who who;
        float speed;
        std::int32_t groundKind;  // -1: no ground record
        // The kind passed to playStep. 255 and -1 ask for the ground record's kind, other values
        // override it. With -1 and no record the step falls back to kind 6: step 2 gives 35100 +
        // 24 + 2 = 35126.
        std::int32_t kind;
        std::int32_t step;
        bool muteHeavy, ignoreSpeed;
        // 0 means that no sound is returned and none is played.
        std::int32_t sound;
        KX3EffectData* effect;
    };
    // Speeds are picked to fall clearly on either side of the slow limit: 2 and 9 for the normal
    // character, 5 and 14 for the heavy one. A slow heavy step on kind 1 plays 35158 in place of
    // 35162, while a slow normal step keeps its sound and loses the effect.
    const Case cases[] = {
        {"normal, running on kind 1", kNormal, 9.0f, -1, 1, 5, false, false, 35105, foot01},
        {"normal, walking: the slow slot is empty", kNormal, 2.0f, -1, 1, 5, false, false, 35105, nullptr},
        {"ignoring the speed is the heavy model's", kNormal, 2.0f, -1, 1, 5, false, true, 35105, nullptr},
        {"muting heavy steps leaves normal ones", kNormal, 9.0f, -1, 1, 0, true, false, 35104, foot01},
        {"no ground record: kind 6", kNormal, 9.0f, -1, -1, 2, false, false, 35126, nullptr},
        {"255: the ground under the character", kNormal, 9.0f, 2, 255, 3, false, false, 35111, nullptr},
        {"-1: the ground under the character", kNormal, 9.0f, 10, -1, 1, false, false, 35141, foot10},
        {"an override wins over the ground", kNormal, 9.0f, 2, 11, 0, false, false, 35144, nullptr},
        {"kind 7 repeats its third sound", kNormal, 9.0f, -1, 7, 3, false, false, 35130, nullptr},
        {"kind 13's one sound", kNormal, 9.0f, -1, 13, 1, false, false, 30022, nullptr},
        {"kind 16 plays nothing", kNormal, 9.0f, -1, 16, 0, false, false, 0, nullptr},
        {"a kind below -1 plays nothing", kNormal, 9.0f, 2, -5, 0, false, false, 0, nullptr},
        {"a ground kind out of the table plays nothing", kNormal, 9.0f, 40, 255, 0, false, false, 0, nullptr},
        {"heavy, fast", kHeavy, 14.0f, -1, 1, 2, false, false, 35162, foot12},
        {"heavy, slow: the slow sound, empty slow effect", kHeavy, 5.0f, -1, 1, 2, false, false, 35158, nullptr},
        {"heavy, slow but ignoring the speed", kHeavy, 5.0f, -1, 1, 2, false, true, 35162, foot12},
        {"heavy, muted", kHeavy, 14.0f, -1, 3, 1, true, false, 0, foot12},
        {"heavy, slow and muted: the slow sound too", kHeavy, 5.0f, -1, 1, 1, true, false, 0, nullptr},
        {"heavy on kind 8 is not a heavy sound", kHeavy, 5.0f, -1, 8, 1, true, false, 35133, nullptr},
        {"heavy on kind 12 has no sound", kHeavy, 14.0f, -1, 12, 0, false, false, 0, nullptr},
        {"bike: the heavy effect, no sound", kBike, 9.0f, -1, 14, 0, false, false, 0, foot16},
        {"bike on kind 8 ground: kind 8", kBike, 9.0f, 8, 14, 0, false, false, 0, nullptr},
        {"bike on kind 10", kBike, 9.0f, -1, 10, 0, false, false, 0, foot10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharWork& character = c.who == kNormal ? *m_player : (c.who == kHeavy ? heavy : bike());
        character.m_moveSpeed = c.speed;
        ground.m_param0 = c.groundKind;
        // For a negative kind the pointer is null, so the -1 just written into the record is never
        // taken for a ground kind.
        character.m_groundObject = c.groundKind >= 0 ? &ground : nullptr;
        // Plays and recorded sounds are both emptied before the step, so what is found afterwards
        // comes from this row alone.
        clearPlays();
        (void)played();
        EXPECT_EQ(table().playStep(&character, c.step, 1, c.kind, c.muteHeavy, c.ignoreSpeed, false), c.sound);
        // An empty list is as strict as a filled one: a row that expects 0 also fails if a sound
        // was played but not returned.
        const std::vector<std::string> expected =
            c.sound != 0 ? std::vector<std::string>{"se" + std::to_string(c.sound)} : std::vector<std::string>{};
        EXPECT_EQ(played(), expected);
        const std::vector<EffectPlayWork*> running = plays();
        if (c.effect == nullptr) {
            EXPECT_TRUE(running.empty());
        } else {
            ASSERT_EQ(running.size(), 1u);
            EXPECT_EQ(running[0]->effect, c.effect);
        }
        // The ground record is a local of this test, while the player and the bike outlive it.
        // Clearing the pointer after each row keeps them from holding a dead record.
        character.m_groundObject = nullptr;
    }
    EXPECT_EQ(table().playStep(nullptr, 0, 1, 1, false, false, false), 0);
    // A place that is not finite: the sound, no effect.
    clearPlays();
    m_player->m_moveSpeed = 9.0f;
    // The position is checked for the effect only. Step 1 on kind 1 still returns 35100 + 4 + 1 =
    // 35105.
    m_player->setPosition(Vector3(std::nanf(""), 0.0f, 0.0f));
    EXPECT_EQ(table().playStep(m_player, 1, 1, 1, false, false, false), 35105);
    EXPECT_TRUE(plays().empty());
}

// Plays one step per character and foot, then reads the start position, parent and colour from the
// running play work.
TEST_F(Footsteps, FootOffsetsTurnWithTheYawAndTheEffectTakesTheFieldLight) {
    table().loadForMap();
    // The map's ambient colour, and the main light at its default grey.
    const float ambient[4] = {0.2f, 0.4f, 1.2f, 0.5f};
    // The ambient colour is written before applyMapLighting, which carries it into the light state
    // that the step effect reads.
    std::memcpy(m_field->getEnvironment().activeColorSet.ambient, ambient, sizeof ambient);
    m_field->applyMapLighting(false);
    // The colours expected below rest on this 0.5. Red is 0.2 * 0.5 + 0.5 * 1 = 0.6, green 0.4 *
    // 0.5 + 0.5 * 1 = 0.7, and blue would be 1.2 * 0.5 + 0.5 * 1 = 1.1.
    ASSERT_FLOAT_EQ(m_field->getMainLight().color[0], 0.5f);
    CharWork heavy(kFootstepTablePlayerId + 1);
    heavy.setModelName(FootstepTable::kHeavyModel);
    struct Case {
        const char* what;
        CharWork* character;
        std::int32_t foot;
        // A world position, except in the parented rows, where it is an offset from the bike. The
        // normal left foot is 0.05 to the side and 0.25 ahead, so at yaw 90 degrees (0.05, 0,
        // 0.25) turns to (0.25, 0, -0.05), and from (1, 0, 2) that gives x 1.25 and z 1.95.
        Vector3 at;
        bool parented;
    };
    // Yaw 90 degrees: (x, 0, z) turns to (z, 0, -x).
    const Case cases[] = {
        {"left foot", m_player, 1, Vector3(1.25f, 0.11f, 1.95f), false},
        {"right foot", m_player, 2, Vector3(1.25f, 0.11f, 2.05f), false},
        {"another foot value adds nothing", m_player, 0, Vector3(1.0f, 0.11f, 2.0f), false},
        {"the heavy model's left foot", &heavy, 1, Vector3(1.25f, 0.11f, 2.1f), false},
        {"a bike's front, relative to it", &bike(), 1, Vector3(-1.0f, 0.11f, 0.5f), true},
        {"a bike's other wheel", &bike(), 2, Vector3(-1.0f, 0.11f, 0.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.character->setPosition(Vector3(1.0f, 0.0f, 2.0f));
        c.character->setRotation(Vector3(0.0f, kPi / 2.0f, 0.0f));
        // 14 is fast enough for all three kinds of character to lay their effect. At a walk the
        // normal and heavy rows would have no play to examine. The bike rows use kind 10, the
        // others kind 1.
        c.character->m_moveSpeed = 14.0f;
        clearPlays();
        (void)table().playStep(c.character, 0, c.foot, c.parented ? 10 : 1, false, false, false);
        const std::vector<EffectPlayWork*> running = plays();
        ASSERT_EQ(running.size(), 1u);
        const EffectPlayWork& work = *running[0];
        EXPECT_NEAR(work.basePosition.getX(), c.at.getX(), 1e-4f);
        EXPECT_NEAR(work.basePosition.getY(), c.at.getY(), 1e-4f);
        EXPECT_NEAR(work.basePosition.getZ(), c.at.getZ(), 1e-4f);
        EXPECT_EQ(work.parent, c.parented ? c.character : nullptr);
        // min(1, A.c * A.a + B.c * B.a), alpha 1, at the start, now and at the end.
        for (const Vector4& colour : {work.colour.start, work.colour.current, work.colour.target}) {
            EXPECT_NEAR(colour.getX(), 0.6f, 1e-5f);
            EXPECT_NEAR(colour.getY(), 0.7f, 1e-5f);
            EXPECT_NEAR(colour.getZ(), 1.0f, 1e-5f) << "1.1 is held at 1";
            EXPECT_NEAR(colour.getW(), 1.0f, 1e-5f);
        }
    }
}

TEST_F(Footsteps, MapEndGivesBackEveryEffectItLoaded) {
    KX3EffectData* kept = nullptr;
    // The test takes its own reference before the map does. The count then goes 1, 3, 1, which
    // shows that releaseForMap gives back exactly what loadForMap took and leaves other users'
    // references alone.
    ASSERT_TRUE(effects().loadEffectFile(&kept, "system/foot10.eff", true));
    table().loadForMap();
    EXPECT_EQ(loaded("foot12.eff")->refCount, 2u) << "two entries name it";
    EXPECT_EQ(kept->refCount, 3u);
    // The first argument picks the heavy entries. Kind 3 has an effect there but none in the
    // normal table, so the two must not be mixed up.
    EXPECT_EQ(table().getEntry(true, 3).effects[0], loaded("foot12.eff"));
    EXPECT_EQ(table().getEntry(false, 3).effects[0], nullptr);
    table().releaseForMap();
    EXPECT_EQ(kept->refCount, 1u) << "the effect tables are as before the map";
    for (const char* name : {"foot01.eff", "foot12.eff", "foot16.eff"}) {
        EXPECT_EQ(loaded(name), nullptr) << name;
    }
    for (std::uint32_t kind = 0; kind < FootstepTable::kKindCount; ++kind) {
        EXPECT_EQ(table().getEntry(false, kind).effects[0], nullptr);
        EXPECT_EQ(table().getEntry(true, kind).effects[0], nullptr);
    }
    EXPECT_EQ(table().getTrail(), nullptr);
    // Gives back the one reference that is left, the test's own, before the manager is destroyed.
    effects().releaseEffectFile(kept, true);
}

TEST_F(Footsteps, ThePlayerLeavesFourteenPrintsOnAPrintFloor) {
    GameAppTest::BulletBoxes boxes(m_app);
    boxes.addBox(btVector3(0, -1, 0), btVector3(50, 1, 50), 2);  // top at 0
    boxes.world()->updateAabbs();
    // The order matters: both kinds leave prints, but a map has one trail file, and the kind 3
    // object was added first.
    addGround(3, 0);
    addGround(8, 0);
    table().loadForMap();
    FootprintTrail* trail = table().getTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getKind(), 3) << "the first print entry decides the file";
    ASSERT_NE(trail->getEffect(), nullptr);
    EXPECT_STREQ(trail->getEffect()->name, "footprint3.eff");
    CollisionOwner floor;
    floor.m_param0 = 3;
    // The step reads its kind from this record, not from the Bullet box. The box serves the
    // height: the player stands at 0.3, yet the prints lie at 0.01.
    m_player->m_groundObject = &floor;
    m_player->m_moveSpeed = 9.0f;
    // Feet alternate 1, 2 and each step fills the next slot of the ring. The 15th and 16th steps
    // end the prints in slots 0 and 1, so 16 steps leave 14 alive.
    for (int step = 0; step < 16; ++step) {
        m_player->setPosition(Vector3(0.0f, 0.3f, 0.5f * static_cast<float>(step)));
        EXPECT_EQ(table().playStep(m_player, step, 1 + (step & 1), 255, false, false, false), 35112 + (step & 3));
    }
    effects().update(1.0f / 30.0f);
    // One base play carries the whole trail, and the prints are nodes in its list. That is why
    // they are counted by node and not by play work.
    EffectPlayWork* base = trail->getBasePlay();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(livePrints(*base), 14u);
    for (const EffectNodeWork* node = base->nodes; node != nullptr; node = node->next) {
        if (node->nodeIndex == 1 || node->nodeIndex == 2) {
            EXPECT_NEAR(node->spawnPosition.getY(), 0.01f, 1e-3f) << "on the ground, raised 0.01";
        }
    }
    // Slot n holds node 1 for even n, node 2 for odd; slots 0 and 1 were ended.
    for (std::uint32_t n = 2; n < FootprintTrail::kSlotCount; ++n) {
        const EffectNodeWork* node = trail->getSlot(n).node;
        ASSERT_NE(node, nullptr) << n;
        EXPECT_EQ(node->nodeIndex, (n & 1) == 0 ? 1 : 2) << n;
        EXPECT_TRUE(node->isAlive()) << n;
    }

    // No prints while an event script runs, for others, or on a bike.
    const std::uint32_t index = trail->getRingIndex();
    m_field->setEventScriptRunning(true);
    (void)table().playStep(m_player, 0, 1, 255, false, false, false);
    m_field->setEventScriptRunning(false);
    CharWork other(kFootstepTablePlayerId + 2);
    other.m_groundObject = &floor;
    (void)table().playStep(&other, 0, 1, 255, false, false, false);
    bike().m_groundObject = &floor;
    (void)table().playStep(&bike(), 0, 1, 14, false, false, false);
    EXPECT_EQ(trail->getRingIndex(), index);
    // The floor record is local to this test and the bike is not, so the pointer is cleared here.
    bike().m_groundObject = nullptr;

    // Ended by script: the next step starts a new base play at slot 0.
    table().stopFootprints();
    EXPECT_EQ(trail->getBasePlay(), nullptr);
    // stopFootprints lets go of the base play at once, but the play itself needs a few updates to
    // finish. Its work stays in the manager's pool, so the old pointer can still be asked.
    for (int frame = 0; frame < 3; ++frame) {
        effects().update(1.0f / 30.0f);
    }
    EXPECT_FALSE(base->isPlaying(true)) << "the old trail finished";
    // Another effect takes node works the old prints had.
    KX3EffectData* dust = nullptr;
    ASSERT_TRUE(effects().loadEffectFile(&dust, "system/foot01.eff", true));
    std::vector<EffectPlayWork*> others;
    // These plays may pick up the node works just freed. If the trail still trusted slot pointers
    // from its ended play, the new prints would end nodes that now belong to these.
    for (int n = 0; n < 4; ++n) {
        others.push_back(effects().playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, dust, 0, nullptr, nullptr,
                                              nullptr, 0, 0, 0.0f));
        ASSERT_NE(others.back(), nullptr);
    }
    for (int step = 0; step < 3; ++step) {
        (void)table().playStep(m_player, step, 1, 255, false, false, false);
    }
    EXPECT_EQ(trail->getRingIndex(), 3u);
    ASSERT_NE(trail->getBasePlay(), nullptr);
    EXPECT_EQ(livePrints(*trail->getBasePlay()), 3u);
    for (EffectPlayWork* work : others) {
        ASSERT_NE(work->nodes, nullptr);
        EXPECT_TRUE(work->nodes->isAlive()) << "a print never ends another effect's node";
    }
    m_player->m_groundObject = nullptr;
    // The plays are cleared before the dust effect's reference is given back, since four of them
    // still run that effect.
    clearPlays();
    effects().releaseEffectFile(dust, true);
}

TEST_F(Footsteps, SplashesWhereTheFeetReachWater) {
    GameAppTest::BulletBoxes boxes(m_app);
    // Water whose surface is at 0.2 around x = 0, a dry floor at x = 10,
    // water at x = 20 whose surface lies 0.2 below the character.
    btCollisionObject& water = boxes.addBox(btVector3(0, -0.8f, 0), btVector3(3, 1, 3), 2);
    btCollisionObject& deep = boxes.addBox(btVector3(20, -1.2f, 0), btVector3(3, 1, 3), 2);
    boxes.addBox(btVector3(10, -1, 0), btVector3(3, 1, 3), 2);
    CollisionOwner waterRecord;
    waterRecord.m_flags = CollisionOwner::kFlagWater;
    attachCollisionOwner(water, &waterRecord);
    attachCollisionOwner(deep, &waterRecord);
    boxes.world()->updateAabbs();
    // The boxes only answer the height query. The table learns that the map has water from this
    // object's flag, and without it hasWater would fail.
    addGround(0, CollisionOwner::kFlagWater);
    table().loadForMap();
    ASSERT_TRUE(table().hasWater());
    WaterSplashState* state = m_player->m_waterState;
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getCharacter(), m_player);
    table().loadForMap();
    EXPECT_EQ(m_player->m_waterState, state) << "a second map set-up keeps the state";
    table().releaseForMap();
    table().loadForMap();
    KX3EffectData* splash = effects().findEffectById(WaterSplashState::kSplashEffectId);
    ASSERT_NE(splash, nullptr);

    struct Case {
        const char* what;
        float x;
        float speed;
        bool splashes;
        // Whether the play should contain the "+Program" node. It is there when the character
        // wades and missing when it stands still.
        bool program;
    };
    const Case cases[] = {
        {"standing in water", 0.0f, 0.0f, true, false},
        {"wading", 0.0f, 3.0f, true, true},
        {"a dry floor", 10.0f, 3.0f, false, false},
        {"water below the feet", 20.0f, 3.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPlays();
        // A new state per row has no wait left over from an earlier splash, so a single update is
        // enough to decide. It is separate from the state the player holds in m_waterState.
        WaterSplashState fresh(m_player);
        m_player->setPosition(Vector3(c.x, 0.0f, 0.0f));
        m_player->m_moveSpeed = c.speed;
        fresh.update(1.0f / 60.0f);
        const std::vector<EffectPlayWork*> running = plays(splash);
        ASSERT_EQ(running.size(), c.splashes ? 1u : 0u);
        if (c.splashes) {
            EXPECT_EQ(fresh.getSplash(), running[0]);
            EXPECT_NEAR(fresh.getSplashPoint().getY(), 0.2f, 1e-3f) << "at the hit point";
            EXPECT_NEAR(running[0]->basePosition.getY(), 0.2f, 1e-3f);
            EXPECT_EQ(running[0]->findNode("+Program") != nullptr, c.program);
        }
        // The state keeps a pointer to its running splash. The pointer has to go back to null when
        // the play is ended from outside, or the state would later touch a work that was reused.
        clearPlays();
        EXPECT_EQ(fresh.getSplash(), nullptr) << "the ended play clears the slot";
    }

    // At speed v two splashes are 0.75 / max(v, 1) apart.
    for (float speed : {0.5f, 3.0f}) {
        SCOPED_TRACE(speed);
        WaterSplashState timed(m_player);
        m_player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        m_player->m_moveSpeed = speed;
        std::vector<int> frames;
        for (int frame = 0; frame < 120 && frames.size() < 3; ++frame) {
            const EffectPlayWork* before = timed.getSplash();
            timed.update(1.0f / 60.0f);
            // A new splash shows as a changed pointer that is not null. A change to null is a
            // splash that ended and is not counted.
            if (timed.getSplash() != before && timed.getSplash() != nullptr) {
                frames.push_back(frame);
            }
            effects().update(1.0f / 60.0f);
        }
        ASSERT_GE(frames.size(), 2u);
        const float apart = static_cast<float>(frames[1] - frames[0]) / 60.0f;
        EXPECT_GE(apart, 0.75f / std::fmax(speed, 1.0f) - 1e-4f);
        // One extra frame is allowed because the wait can run out between two updates.
        EXPECT_LE(apart, 0.75f / std::fmax(speed, 1.0f) + 1.0f / 60.0f + 1e-4f);
    }

    // The character goes while its splash plays: the play is unhooked first.
    m_player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    m_player->m_moveSpeed = 3.0f;
    state->update(1.0f / 60.0f);
    ASSERT_NE(state->getSplash(), nullptr);
    // The field drops its player pointer before the character is released, and the fixture's
    // pointer is cleared next, so neither is left pointing at a character that is gone.
    m_field->setPlayer(nullptr);
    m_field->releaseCharacter(m_player);
    m_player = nullptr;
    // 40 updates of 1/30 second run the splash to its end. A play still hooked to the released
    // character's state would reach into freed memory here.
    for (int frame = 0; frame < 40; ++frame) {
        effects().update(1.0f / 30.0f);
    }
    EXPECT_TRUE(plays(splash).empty());
}

// The field's characters' world takes a character's detected step to the
// field's table: a bike (a t_horse row of a non-zero kind) riding fast lays
// the heavy effect; nothing steps while a battle runs.
TEST_F(Footsteps, TheFieldsCharacterWorldLeadsACharactersStepToTheTable) {
    using ObjectServicesTest::N;
    // The row is written before HorseTable is built, so that the table finds it.
    writeRows("t_horse", {TableTest::row("HorseData", {{"id", N{kBikeId}}, {"slot", N{0}}, {"kind", N{1}}})});
    HorseTable horses;
    m_app.getTables().horse = &horses;
    table().loadForMap();
    KX3EffectData* foot16 = loaded("foot16.eff");
    ASSERT_NE(foot16, nullptr);
    FieldCharWorld world(*m_field);
    // Replaces the fixture's world, so the mount answer now comes from the row above and a
    // detected step is led to the field's table.
    setCharWorld(&world);
    EXPECT_EQ(world.getMountType(kBikeId), 1);
    EXPECT_EQ(world.getMountType(kFootstepTablePlayerId), -1) << "no row: no mount";
    EXPECT_TRUE(world.isFootstepPlayer(*m_player));
    EXPECT_FALSE(world.isFootstepPlayer(bike()));
    ASSERT_TRUE(bike().isBike());

    clearPlays();
    bike().m_moveSpeed = 9.0f;
    bike().updateFootsteps(1.0f / 30.0f);
    std::vector<EffectPlayWork*> running = plays();
    ASSERT_EQ(running.size(), 1u) << "the step reached the field's table";
    EXPECT_EQ(running[0]->effect, foot16);

    clearPlays();
    // The first step may have started a new wait. With the timer at zero a step is due again, so
    // an empty result below is the battle's doing and not the timer's.
    bike().m_footstepTimer = 0.0f;
    m_field->setBattleRunning(true);
    bike().updateFootsteps(1.0f / 30.0f);
    EXPECT_TRUE(plays().empty());
    m_field->setBattleRunning(false);

    // Both the world and the table are locals of this test, while TearDown runs after they are
    // gone. The global world and the app's table pointer are therefore reset here.
    setCharWorld(&m_world);
    m_app.getTables().horse = nullptr;
}

}  // namespace
