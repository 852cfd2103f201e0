// Simple particles: definitions written with tools/inf and read by the game's
// reader, emitters and their bursts, the particles' curves and the instance
// records the fill writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/math_helpers.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"
#include "game/objects/simple_particles.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/inf/inf_writer.h"

namespace {

using Zizuz::Math::Vector3;

// Stands in for the game's world with a fixed eye point and two manager slots. SetUp installs it
// through setObjectWorld, so the fill takes its z_bias direction from m_eye and an object's
// release finds the managers it has to clean up.
class EyeWorld : public ObjectWorld {
public:
    bool getCameraEye(Vector3& eye) const override {
        eye = m_eye;
        return true;
    }
    // Gives null for an index above 1, and for a slot that no test has filled; both slots start
    // out null.
    SimpleParticleManager* getSimpleParticleManager(std::uint32_t which) const override {
        return which < 2 ? m_managers[which] : nullptr;
    }
    // The expected records depend on this point: a particle at x = 1 lies sqrt(1 + 100) away from
    // it.
    Vector3 m_eye{0.0f, 0.0f, 10.0f};
    SimpleParticleManager* m_managers[2] = {};
};

// Holds one manager and a texture that has only its size filled in, which is enough because these
// tests read lists, counts and records and draw nothing.
class SimpleParticles : public ::testing::Test {
protected:
    void SetUp() override {
        // The definition list is static and outlives a test. Since the first of two equal ids
        // wins, a leftover definition would hide one that this test loads.
        SimpleParticleManager::freeDefinitions();
        // The fill divides texel rectangles by this size: x = 64 becomes 64 / 256 = 0.25.
        m_texture.m_width = 256;
        m_texture.m_height = 128;
        // The old world is kept so that TearDown can put it back before m_world goes away with the
        // fixture.
        m_previousWorld = setObjectWorld(&m_world);
        ParticleInstancing::setScreenSize(1920.0f, 1080.0f);
    }
    void TearDown() override {
        // Emitters point at their definitions through m_definition, so they have to go before the
        // definitions are freed.
        m_manager.clear();
        SimpleParticleManager::freeDefinitions();
        setObjectWorld(m_previousWorld);
    }
    // Writes the document, damaged if asked, and hands the text to the game's reader. The string
    // dies on return while the tests go on reading the definitions, so a definition must not point
    // into the text.
    static void load(const InfTool::Document& document, const InfTool::Damage& damage = {}) {
        const std::string text = InfTool::writeDocument(document, damage);
        SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    // The defaults ask for one particle a burst, one burst a second and no limit on bursts (-1),
    // for ten seconds.
    static SimpleParticleEmitRequest request(const char* name, float duration = 10.0f, std::int32_t bursts = -1,
                                             std::uint32_t count = 1, float interval = 1.0f) {
        SimpleParticleEmitRequest r;
        // For a name shorter than the buffer strncpy fills the rest with zeros. The last byte is
        // never written here.
        std::strncpy(r.m_name, name, sizeof r.m_name - 1);
        r.m_duration = duration;
        r.m_interval = interval;
        r.m_count = count;
        r.m_burstCount = bursts;
        return r;
    }
    // A definition of a fixed life and look, moving along +Y.
    static void fixed(InfTool::Document& document, const char* id, double life,
                      std::initializer_list<std::pair<const char*, double>> flags = {}) {
        // Elements added later belong to the latest particle, so a caller can go on after this
        // helper with alpha, spd or tex lines for the same definition.
        InfTool::Element& particle = document.add("particle").attr("id", id);
        for (const auto& flag : flags) {
            particle.attr(flag.first, flag.second);
        }
        // Equal ends leave no range to draw a random life from, so the tests can foretell the
        // update in which a particle dies.
        document.add("time").attr("min", life).attr("max", life);
        // A cone of radius 0 has no spread: the direction is exactly +Y, and a speed of 0.5 shows
        // up as 0.5 in y.
        document.add("vec").attr("type", "cone").attr("radius", 0.0).attr("dir", {0.0, 1.0, 0.0});
    }

    Zizuz::PRendering::PTexture2D m_texture;
    EyeWorld m_world;
    ObjectWorld* m_previousWorld = nullptr;
    // Declared after the texture that setup is given, so it is destroyed before it.
    SimpleParticleManager m_manager;
};

// Writes three definitions with deliberately odd spellings, then checks each field against what
// the reader made of it, the order of the list and the lookup by id.
TEST_F(SimpleParticles, DefinitionsReadInFileOrderWithTheirKeywordsAndNumbers) {
    InfTool::Document document;
    document.root = "simple_particle";
    // A kill of 3 sets its flag as a 1 would, while attach "x" reads as 0 and leaves its flag
    // clear, so the attach flag is absent from the expected mask.
    document.add("particle").attr("id", "spark").attr("loop", "1").attr("attach", "x").attr("kill", 3).attr(
        "y_only", 1).attr("z_bias", 0.5);
    document.add("tex").attr("xy", {16.0, 32.0}).attr("wh", {8.0, 4.0}).attr("blend", "ADD");
    document.add("TIME").attr("MIN", 1.0).attr("max", 2.0);
    document.add("pos").attr("type", "Cylinder").attr("radius", 2.0).attr("top", 1.0).attr("bottom", -1.0);
    document.add("spd").attr("p0", 0.1).attr("p1", 0.3).attr("interp", "ease-out");
    // There is no p1 here, so the end scale has to keep its default of 1, and "wobble" is no known
    // curve.
    document.add("scl").attr("p0", {2.0, 3.0}).attr("rand", 0.5).attr("interp", "wobble");
    // Given as one string so that "1e3" reaches the reader spelled exactly like this.
    document.add("rgb").attr("p1", "0.5,0.25,1e3");
    document.add("alpha").attr("in", 0.2).attr("out", 0.8).attr("val", 0.7);
    // Differs from the first id only in case, which makes it a duplicate for the lookup although
    // both stay in the list.
    document.add("particle").attr("id", "Spark");
    document.add("tex").attr("blend", "additive");
    document.add("particle").attr("id", "plain");
    document.add("tex").attr("blend", "add");
    load(document);

    const SimpleParticleDef* first = SimpleParticleManager::getDefinitions();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->m_id, "spark");
    EXPECT_EQ(first->m_flags, SimpleParticleDef::kLoop | SimpleParticleDef::kKill | SimpleParticleDef::kYOnly)
        << "non-numeric text is 0";
    EXPECT_FLOAT_EQ(first->m_zBias, 0.5f);
    EXPECT_FLOAT_EQ(first->m_texXY[1], 32.0f);
    EXPECT_FLOAT_EQ(first->m_texWH[0], 8.0f);
    EXPECT_EQ(first->m_blend, SimpleParticleDef::kBlendAdd) << "keywords ignore case";
    EXPECT_FLOAT_EQ(first->m_lifeMin, 1.0f) << "attribute names ignore case";
    EXPECT_EQ(first->m_positionKind, SimpleParticleDef::kCylinder);
    EXPECT_FLOAT_EQ(first->m_bottom, -1.0f);
    EXPECT_EQ(first->m_speedInterp, SimpleParticleDef::kEaseOut);
    EXPECT_FLOAT_EQ(first->m_scale0[1], 3.0f);
    EXPECT_FLOAT_EQ(first->m_scale1[0], 1.0f) << "untouched defaults stay";
    EXPECT_EQ(first->m_scaleInterp, SimpleParticleDef::kLinear) << "an unknown curve is linear";
    EXPECT_FLOAT_EQ(first->m_colour1[1], 0.25f);
    EXPECT_FLOAT_EQ(first->m_colour1[2], 1.0f) << "\"1e3\" reads 1: a lower-case e ends the number";
    EXPECT_FLOAT_EQ(first->m_alpha, 0.7f);
    // This particle has no vec element, so the sphere kind and the +Y direction are defaults.
    EXPECT_EQ(first->m_directionKind, SimpleParticleDef::kDirectionSphere);
    EXPECT_FLOAT_EQ(first->m_direction.getY(), 1.0f);

    const SimpleParticleDef* second = first->m_next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_blend, SimpleParticleDef::kBlendAlpha) << "any other word is alpha";
    ASSERT_NE(second->m_next, nullptr);
    EXPECT_EQ(second->m_next->m_blend, SimpleParticleDef::kBlendAdd);
    EXPECT_EQ(SimpleParticleManager::findDefinition("SPARK"), first) << "the first of two equal ids";

    // Emit takes the first one too; an unknown id is logged and gives nothing.
    SimpleParticleEmitter* emitter = m_manager.emit(request("SPARK"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->m_definition, first);
    ZizuzTest::RecordingSink log;
    EXPECT_EQ(m_manager.emit(request("none")), nullptr);
    EXPECT_TRUE(log.contains(1, "SimpleParticleManager::emit(): invalid id: none"));
}

// Covers an element with no particle to belong to, a looping particle without a time element, a
// text cut in the middle and a missing file.
TEST_F(SimpleParticles, BadFilesKeepWhatCameBeforeAndLifelessLoopsDie) {
    InfTool::Document document;
    document.add("tex").attr("blend", "add");
    document.add("particle").attr("id", "a").attr("loop", 1);
    document.add("particle").attr("id", "b");
    document.add("time").attr("min", 1.0).attr("max", 1.0);
    {
        ZizuzTest::RecordingSink log;
        load(document);
        EXPECT_TRUE(log.contains(1, "\"tex\" before the first particle is ignored"));
        EXPECT_TRUE(log.contains(1, "looping particle \"a\" has no life"));
    }
    const SimpleParticleDef* a = SimpleParticleManager::findDefinition("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_blend, SimpleParticleDef::kBlendAlpha) << "the orphan applied to nothing";
    // Life 0 of a looping definition: dead at the next update, not 0/0 on
    // every curve for ever.
    ASSERT_NE(m_manager.emit(request("a", 10.0f, 2)), nullptr);
    // Two bursts are asked for, one second apart, so the first two updates each make a particle
    // and have to remove it in the same call; the third has no burst left.
    for (int n = 0; n < 3; ++n) {
        m_manager.update(1.0f);
        EXPECT_EQ(m_manager.getElementCount(), 0u) << "removed by the update that made it";
    }
    // The emitter still has seconds to run and points at definition "a", which is freed next.
    m_manager.clear();

    // A cut file stops at the reader's line, keeping the definitions before it.
    SimpleParticleManager::freeDefinitions();
    const std::string whole = InfTool::writeDocument(document);
    InfTool::Damage cut;
    // The offset is looked up in the undamaged text, so the cut text ends right before the second
    // particle, whatever the writer puts ahead of it.
    cut.cutAt = static_cast<std::int64_t>(whole.find("<particle id=\"b\""));
    {
        // What the reader logs about the cut is not checked, only which definitions survive it.
        ZizuzTest::RecordingSink log;
        load(document, cut);
    }
    EXPECT_NE(SimpleParticleManager::findDefinition("a"), nullptr);
    EXPECT_EQ(SimpleParticleManager::findDefinition("b"), nullptr);

    // A missing file leaves the list empty.
    SimpleParticleManager::freeDefinitions();
    {
        ZizuzTest::RecordingSink log;
        EXPECT_FALSE(SimpleParticleManager::loadDefinitions("/nonexistent"));
    }
    EXPECT_EQ(SimpleParticleManager::getDefinitions(), nullptr);
}

TEST_F(SimpleParticles, EmittersBurstPauseAndEndAsAsked) {
    InfTool::Document document;
    // A life of 100 s outlasts every sequence below, so the particle count is simply the number
    // emitted so far.
    fixed(document, "long", 100.0);
    load(document);
    // The first burst comes in the first update, not a second later. An emitter goes in the update
    // that brings its time to its duration: with 3.5 it is there after updates 1 to 3 and gone
    // after the fourth, at 4 s. With 0 it goes before it can emit.
    const struct {
        const char* what;
        float duration;
        std::int32_t bursts;
        std::uint32_t loop;
        std::vector<std::uint32_t> particles;  // after each of 5 updates of 1 s
        std::vector<std::uint32_t> emitters;
    } cases[] = {
        {"unlimited bursts every second", 10.0f, -1, 0, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {"one burst, then silent until the end", 3.5f, 1, 0, {1, 1, 1, 1, 1}, {1, 1, 1, 0, 0}},
        {"two bursts", 10.0f, 2, 0, {1, 2, 2, 2, 2}, {1, 1, 1, 1, 1}},
        {"a duration of 0 emits nothing", 0.0f, -1, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"looping restarts the countdown", 2.0f, -1, SimpleParticleEmitRequest::kLoop, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Particles of the previous case would still be alive and would be counted in this one.
        m_manager.clear();
        SimpleParticleEmitRequest r = request("long", c.duration, c.bursts);
        r.m_flags = c.loop;
        ASSERT_NE(m_manager.emit(r), nullptr);
        for (std::size_t n = 0; n < c.particles.size(); ++n) {
            m_manager.update(1.0f);
            // Particles outlive an emitter without the kill flag.
            EXPECT_EQ(m_manager.getEmitterCount(), c.emitters[n]) << "update " << n;
            EXPECT_EQ(m_manager.getElementCount(), c.particles[n]) << "update " << n;
        }
    }

    // Paused: neither follows its source nor ages; then resumes.
    m_manager.clear();
    // With a duration of 1.5 the five paused updates of 1 s would end this emitter if it aged, so
    // its survival is part of the check.
    SimpleParticleEmitter* emitter = m_manager.emit(request("long", 1.5f));
    ASSERT_NE(emitter, nullptr);
    Vector3 source(5.0f, 0.0f, 0.0f);
    // The emitter keeps the address and reads it again at each update that isn't paused, so the
    // vector has to outlive the emitter's use of it.
    emitter->m_positionSource = &source;
    emitter->m_flags |= SimpleParticleEmitRequest::kPaused;
    for (int n = 0; n < 5; ++n) {
        m_manager.update(1.0f);
    }
    EXPECT_EQ(m_manager.getElementCount(), 0u);
    EXPECT_FLOAT_EQ(emitter->m_elapsed, 0.0f);
    EXPECT_FLOAT_EQ(emitter->m_position.getX(), 0.0f);
    emitter->m_flags &= ~SimpleParticleEmitRequest::kPaused;
    m_manager.update(1.0f);
    EXPECT_FLOAT_EQ(emitter->m_position.getX(), 5.0f);
    ASSERT_EQ(m_manager.getElementCount(), 1u);
    // The new particle starts at 5, not 0: an update moves the emitter to its source before it
    // emits.
    EXPECT_FLOAT_EQ(m_manager.getFirstElement()->m_position.getX(), 5.0f);

    // An object's release takes its emitters off both of the world's managers.
    {
        SimpleParticleManager screen;
        // The release finds managers only through the world, so both have to be in its slots
        // before the object is released.
        m_world.m_managers[0] = &m_manager;
        m_world.m_managers[1] = &screen;
        ObjectBase object;
        SimpleParticleEmitter* kept = m_manager.emit(request("long"));
        m_manager.emit(request("long"))->m_owner = &object;
        screen.emit(request("long"))->m_owner = &object;
        object.release();
        EXPECT_EQ(screen.getEmitterCount(), 0u);
        ASSERT_EQ(m_manager.getEmitterCount(), 2u);
        // The first in the list is the emitter from the pause check, which has no owner. New
        // emitters join at the end, and the removal keeps the order of those that stay.
        EXPECT_EQ(m_manager.getFirstEmitter()->m_next, kept);
        m_manager.removeEmitter(kept);
        // The screen manager ends with this block, so the world must not keep its address.
        m_world.m_managers[0] = nullptr;
        m_world.m_managers[1] = nullptr;
    }

    // Removal by owner takes only that owner's emitters.
    int ownerA = 0;
    int ownerB = 0;
    emitter->m_owner = &ownerA;
    m_manager.emit(request("long"))->m_owner = &ownerB;
    m_manager.removeEmittersOfOwner(&ownerA);
    ASSERT_EQ(m_manager.getEmitterCount(), 1u);
    EXPECT_EQ(m_manager.getFirstEmitter()->m_owner, &ownerB);
    m_manager.removeEmitter(m_manager.getFirstEmitter());
    EXPECT_EQ(m_manager.getEmitterCount(), 0u);
}

// Follows single particles through updates of chosen lengths: first the fade, then the tie to a
// moving emitter, then the kill flag and gravity.
TEST_F(SimpleParticles, ParticlesFollowTheirCurvesFadesAndEmitters) {
    InfTool::Document document;
    fixed(document, "fade", 1.0);
    document.add("alpha").attr("in", 0.2).attr("out", 0.8);
    document.add("spd").attr("p0", 0.5).attr("p1", 0.5);
    fixed(document, "follow", 10.0, {{"attach", 1.0}});
    fixed(document, "die", 10.0, {{"kill", 1.0}});
    document.add("force").attr("gravity", 1.0);
    load(document);

    // Alpha rises over the first fifth, holds, and falls over the last fifth.
    SimpleParticleEmitter* emitter = m_manager.emit(request("fade", 0.05f, 1));
    // The emitter lasts only 0.05 s, so it ends at the first step of 0.1 and the particle runs
    // through the rest of its fade alone.
    ASSERT_NE(emitter, nullptr);
    // A frame time of 0 emits the burst without ageing it, which lets the test see a particle at
    // age 0.
    m_manager.update(0.0f);
    ASSERT_EQ(m_manager.getElementCount(), 1u);
    const ParticleElementBase* p = m_manager.getFirstElement();
    EXPECT_FLOAT_EQ(p->m_alpha, 0.0f) << "born invisible";
    EXPECT_FLOAT_EQ(p->m_position.getY(), 0.0f) << "no step at a frame time of 0";
    // The ages add up to 0.1, 0.2, 0.7 and 0.9 of a life of 1. Alpha is then 0.1 / 0.2 = 0.5,
    // twice 1, and (1 - 0.9) / 0.2 = 0.5, while y gains 0.5 at each step, long or short.
    const struct {
        float dt, alpha, y;
    } steps[] = {{0.1f, 0.5f, 0.5f}, {0.1f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.5f}, {0.2f, 0.5f, 2.0f}};
    for (const auto& step : steps) {
        m_manager.update(step.dt);
        ASSERT_EQ(m_manager.getElementCount(), 1u);
        EXPECT_NEAR(p->m_alpha, step.alpha, 1e-4f);
        EXPECT_NEAR(p->m_position.getY(), step.y, 1e-4f) << "0.5 per update, whatever the frame time";
    }
    // Age 1.1 is past the life of 1. The particle is gone, so p must not be read again until it is
    // set anew.
    m_manager.update(0.2f);
    EXPECT_EQ(m_manager.getElementCount(), 0u) << "dead at the end of its life";

    // Attached particles move with the emitter and keep its last position.
    m_manager.clear();
    // The duration of 2.5 lets the emitter live through two updates of 1 s and end in the third.
    emitter = m_manager.emit(request("follow", 2.5f, 1));
    Vector3 source(1.0f, 2.0f, 3.0f);
    emitter->m_positionSource = &source;
    emitter->m_alphaScale = 0.5f;
    m_manager.update(1.0f);
    p = m_manager.getFirstElement();
    ASSERT_NE(p, nullptr);
    source = Vector3(7.0f, 2.0f, 3.0f);
    m_manager.update(1.0f);
    EXPECT_FLOAT_EQ(p->m_position.getX(), 7.0f);
    EXPECT_FLOAT_EQ(p->m_alpha, 0.5f) << "the emitter's alpha scale";
    source = Vector3(9.0f, 2.0f, 3.0f);
    // In this update the emitter reaches 3 s and ends, but it takes over the source's 9 first;
    // that is the position the particle is left with.
    m_manager.update(1.0f);
    EXPECT_EQ(m_manager.getEmitterCount(), 0u);
    ASSERT_EQ(m_manager.getElementCount(), 1u);
    // The link has to be cleared when the emitter goes, or later updates would read a removed
    // emitter. Without it the alpha scale of 0.5 no longer applies either, and alpha returns to 1.
    EXPECT_EQ(static_cast<const SimpleParticleElement*>(p)->m_emitter, nullptr);
    source = Vector3(-50.0f, 0.0f, 0.0f);
    m_manager.update(1.0f);
    EXPECT_FLOAT_EQ(p->m_position.getX(), 9.0f) << "the emitter's last position";
    EXPECT_FLOAT_EQ(p->m_alpha, 1.0f);

    // Kill: the emitter's particles go with it; gravity drifts down per update squared.
    m_manager.clear();
    emitter = m_manager.emit(request("die", 10.0f, 1));
    m_manager.update(0.5f);
    m_manager.update(0.5f);
    const auto* falling = static_cast<const SimpleParticleElement*>(m_manager.getFirstElement());
    ASSERT_NE(falling, nullptr);
    // Each update adds 9.8 * 0.5 * 0.5 = 2.45 downwards, the one that creates the particle
    // included, which makes -4.9 after two.
    EXPECT_NEAR(falling->m_gravityDrift.getY(), -2.0f * 9.8f * 0.25f, 1e-4f);
    m_manager.removeEmitter(emitter);
    EXPECT_EQ(m_manager.getElementCount(), 0u);
}

// Checks the vertex layout that setup describes, then compares records float by float, once for
// world space and once for screen space.
TEST_F(SimpleParticles, TheFillWritesExactRecordsUpToTheCapacity) {
    ASSERT_EQ(m_manager.setup(&m_texture, 1000, false), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_manager.getCapacity(), 1000u);
    ASSERT_EQ(m_manager.getDrawDescription().m_vertexData.count(), 1u);
    const auto& block = m_manager.getDrawDescription().m_vertexData[0];
    EXPECT_EQ(block.m_stride, 64u);
    EXPECT_EQ(block.m_buffers.count(), 3u);
    // 1000 records of 64 bytes. The four streams take 16 bytes each, so the last one starts at 48.
    EXPECT_EQ(block.m_dataSize, 64000u);
    ASSERT_EQ(block.m_streams.count(), 4u);
    EXPECT_EQ(block.m_streams[3].m_offset, 48u);

    InfTool::Document document;
    // Equal p0 and p1 in the curves below hold each value still, so the records don't depend on a
    // particle's age.
    fixed(document, "many", 100.0, {{"z_bias", 2.0}, {"y_only", 1.0}});
    document.add("tex").attr("xy", {64.0, 32.0}).attr("wh", {32.0, 16.0}).attr("blend", "add");
    document.add("rot").attr("p0", 90.0).attr("p1", 90.0);
    document.add("rgb").attr("p0", {0.25, 0.5, 0.75}).attr("p1", {0.25, 0.5, 0.75});
    document.add("scl").attr("p0", {2.0, 3.0}).attr("p1", {2.0, 3.0});
    load(document);
    // 1,200 live particles; every third one of the first 1,000 is invisible.
    ASSERT_NE(m_manager.emit(request("many", 10.0f, 1, 1200)), nullptr);
    // All 1200 particles come to life although the capacity is 1000: the capacity limits what is
    // written, not what is simulated.
    m_manager.update(0.0f);
    ASSERT_EQ(m_manager.getElementCount(), 1200u);
    std::uint32_t n = 0;
    for (ParticleElementBase* p = m_manager.getFirstElement(); p != nullptr; p = p->m_next, ++n) {
        // Putting each particle's list number in x lets a record show which particle it came from.
        p->m_position = Vector3(static_cast<float>(n), 0.0f, 0.0f);
        if (n % 3 == 0) {
            p->m_alpha = 0.0f;
        }
    }
    // Room for more records than the capacity, so a fill that ran past 1000 would show in the
    // count instead of writing out of bounds.
    std::vector<ParticleInstanceRecord> records(1200);
    const std::uint32_t written = m_manager.writeRecords(records.data(), 1200);
    EXPECT_EQ(written, 666u) << "1000 visited, the 334 of alpha 0 skipped";
    // The last is number 998 (moved 2 towards the eye): nothing past the capacity.
    EXPECT_NEAR(records[written - 1].m_transform0[0], 998.0f - 2.0f * 998.0f / std::sqrt(998.0f * 998.0f + 100.0f), 1e-3f);

    // The first drawn particle (number 1): moved 2 towards the eye at
    // (0, 0, 10), additive, y_only, 90 degrees, texel rectangle of 256 x 128.
    const ParticleInstanceRecord& r = records[0];
    // The way from (1, 0, 0) to the eye is (-1, 0, 10), of length sqrt(101). Two units along it
    // take 2 / sqrt(101) off x and add ten times that to z.
    const float towards = 2.0f / std::sqrt(1.0f + 100.0f);
    // The second row ends with the 90 degrees in radians and the y_only mark. The rectangle is 32
    // / 256 and 16 / 128 in size, starting at 64 / 256 across and at 1 - (32 + 16) / 128 = 0.625,
    // since v is counted from the bottom.
    const float expected[16] = {1.0f - towards,   0.0f,         10.0f * towards, 0.0f, 2.0f,  3.0f,
                                1.5707963f,       1.0f,         0.125f,          0.125f, 0.25f, 1.0f - (0.25f + 0.125f),
                                0.25f,            0.5f,         0.75f,           1.0f};
    // Walks over the whole record as 16 floats, which relies on its members lying one after the
    // other without gaps.
    const float* got = &r.m_transform0[0];
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(got[k], expected[k], 1e-5f) << "float " << k;
    }

    // Screen space: pixels to the virtual screen's units, sizes by the
    // texel height; no y_only.
    SimpleParticleManager screen;
    ASSERT_EQ(screen.setup(&m_texture, 10, true), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(screen.emit(request("many", 10.0f, 1, 1)), nullptr);
    screen.update(0.0f);
    ParticleElementBase* onScreen = screen.getFirstElement();
    ASSERT_NE(onScreen, nullptr);
    onScreen->m_position = Vector3(1440.0f, 270.0f, 5.0f);
    ParticleInstanceRecord s{};
    ASSERT_EQ(screen.writeRecords(&s, 1), 1u);
    // 1440 of 1920 is 0.5 on a scale from -1 to 1, then stretched by the aspect ratio. 270 of 1080
    // from the top gives 1 - 0.5 = 0.5 with y pointing up, and the depth of 5 is dropped.
    EXPECT_NEAR(s.m_transform0[0], 0.5f * 1920.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(s.m_transform0[1], 0.5f, 1e-5f);
    EXPECT_EQ(s.m_transform0[2], 0.0f);
    // The rectangle is 128 * 0.125 = 16 texels high and a pixel is 2 / 1080 units, so the factor
    // is 32 / 1080. It applies to the width as well as the height.
    const float scale = 2.0f * 128.0f * 0.125f / 1080.0f;
    EXPECT_NEAR(s.m_transform1[0], 2.0f * scale, 1e-6f);
    EXPECT_NEAR(s.m_transform1[1], 3.0f * scale, 1e-6f);
    EXPECT_EQ(s.m_transform1[3], 0.0f);

    // Without the simple-particle effect nothing can be drawn: 7.
    {
        ZizuzTest::RecordingSink log;
        // The casts pick the overload; a bare nullptr would fit both and not compile.
        EXPECT_EQ(ParticleInstancing::initializeShared(nullptr, static_cast<Zizuz::PRendering::PEffectVariant*>(nullptr)),
                  Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
        EXPECT_EQ(ParticleInstancing::initializeShared(nullptr, static_cast<const FAssetLoader*>(nullptr)),
                  Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
        EXPECT_FALSE(ParticleInstancing::isSharedInitialized());
    }

    // Drawing switched off: the count is 0, the particles live on.
    m_manager.setDrawingEnabled(false);
    // The 1200 particles are still alive, so the count of 0 comes from the switch and not from an
    // empty list.
    m_manager.fillInstances();
    EXPECT_EQ(m_manager.getInstanceCount(), 0u);
    m_manager.update(1.0f);
    EXPECT_EQ(m_manager.getElementCount(), 1200u);
}

}  // namespace
