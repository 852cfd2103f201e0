// The field's lighting and fog as the renderer's settings take them: the fog
// easing over map steps, the eased ambient and the characters' light, the
// main light's rows, the four environment values of the map time, and the
// marks over map objects by kind, distance and the times they stay hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/map_records.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr const char* kRendererEnvironmentMap = R"(Ops version=1
  MapSetting
)";

void setTriple(float* to, float a, float b, float c) {
    to[0] = a;
    to[1] = b;
    to[2] = c;
}

// Each test changes the live colour set or the field's targets, runs an update step and reads what
// the renderer was given. Nothing reaches the renderer's values until such a step has run.
class FieldRendererEnvironment : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kRendererEnvironmentMap); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // The map file has to be written before it is entered, so this follows the base SetUp.
        enter("m0100", "DefaultEntry");
    }
    // A reference into the live environment: a change made through it takes effect at the next
    // update step.
    MapColorSet& set() { return m_field->getEnvironment().activeColorSet; }
    const Zizuz::PRendering::PRendererSettings& settings() const { return m_app.rendererSettings; }
    // With an easing time of 0 the targets are reached at the next updateMap, even when that step
    // is 0 seconds long.
    void fogAtOnce(float near, float far, const float height[4], const float colour[3]) {
        const float range[2] = {near, far};
        m_field->setFogTargets(range, height, colour, 0.0f);
    }
};

TEST_F(FieldRendererEnvironment, TheMapStepEasesTheFogIntoTheRenderer) {
    const float height[4] = {2.0f, 12.0f, 0.5f, 0.25f};
    const float colour[3] = {0.0f, 0.0f, 0.0f};
    set().fogRate = 0.75f;
    fogAtOnce(0.0f, 100.0f, height, colour);
    m_field->updateMap(0.0f);
    // A reference, so the later checks see each new step without fetching the settings again.
    const auto& r = settings();
    EXPECT_FLOAT_EQ(r.m_fogRange[1], 100.0f);
    // The third value is one over the width of the range, here 1 / (100 - 0).
    EXPECT_FLOAT_EQ(r.m_fogRange[2], 1.0f / 100.0f);
    EXPECT_FLOAT_EQ(r.m_fogRange[3], 0.75f) << "the colour set's fog rate";
    // The height fog starts higher as the camera rises.
    const float eyeY = m_field->getCameraMngr().getEye().getY();
    EXPECT_FLOAT_EQ(r.m_heightFogRange[0], 2.0f + 0.25f * eyeY);
    // The same form for the height fog: it runs from 2 to 12, which gives 1 / (12 - 2). The fourth
    // height value, 0.25, is the share of the camera's height added to the start.
    EXPECT_FLOAT_EQ(r.m_heightFogRange[1], 1.0f / 10.0f);
    EXPECT_FLOAT_EQ(r.m_heightFogRange[2], 0.5f);

    const float range[2] = {0.0f, 200.0f};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    m_field->setFogTargets(range, height, white, 1.0f);
    m_field->updateMap(0.5f);
    // Copied out because r follows the renderer and the next step overwrites the value. Only the
    // bounds are checked, so the shape of the easing curve is left open.
    const float halfway = r.m_fogRange[1];
    EXPECT_GT(halfway, 100.0f);
    EXPECT_LT(halfway, 200.0f);
    EXPECT_GT(r.m_fogColour[0], 0.0f);
    EXPECT_LT(r.m_fogColour[0], 1.0f);
    // The two steps of 0.5 add up to the easing time of 1, so the targets have to be met exactly.
    m_field->updateMap(0.5f);
    EXPECT_FLOAT_EQ(r.m_fogRange[1], 200.0f);
    EXPECT_FLOAT_EQ(r.m_fogColour[2], 1.0f);
    EXPECT_FLOAT_EQ(r.m_fogRange[2], 1.0f / 200.0f);
}

TEST_F(FieldRendererEnvironment, TheAmbientAndTheCharactersLightFollowTheEasedColours) {
    // The ambient eases (map_light kind 4) and the renderer takes it; the
    // characters' light is the light's colour plus the ambient, at least 0.3.
    const float ambient[3] = {0.2f, 0.1f, 0.4f};
    m_field->changeMapLight(4, ambient, 0);
    m_field->updateMap(1.0f);
    // Read after the step, so this is the light colour the characters' light was worked out from.
    const Vector4 light(m_field->getLightPtr()->color[0], m_field->getLightPtr()->color[1],
                        m_field->getLightPtr()->color[2], 1.0f);
    const FieldRendererValues& v = m_field->getRendererValues();
    for (int n = 0; n < 3; ++n) {
        EXPECT_FLOAT_EQ(settings().m_ambientColour[n], ambient[n]) << n;
        // The floor applies to each channel alone: a light of 0.1 with the green ambient of 0.1
        // sums to 0.2 and is raised to 0.3.
        EXPECT_FLOAT_EQ(v.characterLightColour[n], std::max(light[n] + ambient[n], 0.3f)) << n;
    }
    // The main light's rows: the colour set's direction negated, last.
    setTriple(set().lightDirection, 0.0f, 0.0f, -2.0f);
    m_field->updateMap(0.0f);
    EXPECT_EQ(v.lightMatrixValid, 1);
    EXPECT_FLOAT_EQ(v.lightMatrix[2][2], 1.0f);
    const Vector3 side(v.lightMatrix[0][0], v.lightMatrix[0][1], v.lightMatrix[0][2]);
    EXPECT_NEAR(Zizuz::Math::length(side), 1.0f, 1e-5f);
    // The last row points along z, so a first row with z near 0 stands at a right angle to it.
    EXPECT_NEAR(side.getZ(), 0.0f, 1e-5f) << "the rows are a basis";
    EXPECT_FLOAT_EQ(v.mainLightVector[2], 1.0f);
}

TEST_F(FieldRendererEnvironment, TheMapTimeWritesTheEnvironmentValues) {
    struct Case {
        const char* what;
        float vertical;
        std::uint8_t glow;
        float shadowRange;
        float threshold;
    };
    // The bloom threshold only with the glow setting on, else 1000; a
    // vertical range of 0 gives 0.
    const Case cases[] = {{"glow on", 4.0f, 1, 0.25f, 0.8f},
                          {"glow off", 4.0f, 0, 0.25f, 1000.0f},
                          {"no vertical range", 0.0f, 1, 0.0f, 0.8f}};
    set().bloomThreshold = 0.8f;
    set().shadowDensity = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The current value is written directly, with no easing to wait for. The renderer gets its
        // inverse, 1 / 4 = 0.25, and a range of 0 has to be caught before the division.
        m_field->getEnvironment().shadowVertical.current = c.vertical;
        m_app.m_sceneSettings[1] = c.glow;
        m_field->updateMapTime(1.0f / 30.0f);
        const FieldRendererValues& v = m_field->getRendererValues();
        EXPECT_FLOAT_EQ(v.environment[0], c.shadowRange);
        EXPECT_FLOAT_EQ(v.environment[2], c.threshold);
        EXPECT_FLOAT_EQ(v.environment[3], 0.6f);
        EXPECT_FLOAT_EQ(v.epsilon, 0.00001f);
        EXPECT_FLOAT_EQ(v.time, m_field->getRendererTime());
    }
    m_app.m_sceneSettings[1] = 1;
    // A value given is kept as it is.
    m_field->setRendererEnvironmentValues(3.0f);
    EXPECT_FLOAT_EQ(m_field->getRendererValues().environment[2], 3.0f);
}

TEST_F(FieldRendererEnvironment, MarksShowWhatAnObjectStillOffers) {
    CharWork* player = m_field->addCharacter(m_field->getPlayerChrId());
    ASSERT_NE(player, nullptr);
    // Mark distances are measured from this character. It stands at the origin, so an object
    // placed at x = 19 is 19 units away.
    m_field->m_player = player;
    player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    LookPoint chest;
    chest.type = 4;
    LookPoint other;
    other.type = 2;

    struct Case {
        const char* what;
        const char* name;
        // Bit 0x1 is the object being shown. The two breakable cases, 0x801 and 0x1801, differ
        // only in bit 0x1000, which marks the object as broken.
        std::uint32_t flags;
        const LookPoint* point;
        std::int16_t scenarioFlag;
        float distance;
        float alpha;
    };
    // 3001 is set and 3000 is not, so the same chest look point counts as done in one case and
    // open in the other.
    m_app.setFlag(3001);
    const Case cases[] = {
        {"an unbroken breakable", "box", 0x801, nullptr, 0, 5.0f, 1.0f},
        {"a broken breakable", "box", 0x1801, nullptr, 0, 5.0f, 0.0f},
        {"halfway out at 19 units", "box", 0x801, nullptr, 0, 19.0f, 0.5f},
        {"gone from 20 units", "box", 0x801, nullptr, 0, 20.0f, 0.0f},
        {"a look point of type 4 not yet done", "chest", 0x1, &chest, 3000, 5.0f, 1.0f},
        {"a look point of type 4 done", "chest", 0x1, &chest, 3001, 5.0f, 0.0f},
        {"another look point", "chest", 0x1, &other, 3000, 5.0f, 0.0f},
        {"a shown crystal", "crystal_atari01", 0x1, nullptr, 0, 5.0f, 1.0f},
        {"a hidden crystal", "crystal_atari01", 0x0, nullptr, 0, 5.0f, 0.0f},
        {"anything else", "rock", 0x1, nullptr, 0, 5.0f, 0.0f},
    };
    KX3EffectData data;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float pos[3] = {c.distance, 0.0f, 0.0f};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {1.0f, 1.0f, 1.0f};
        // The counter keeps names apart, as the objects of earlier cases stay on the map. The
        // crystal is then called crystal_atari017, so it cannot be recognised by comparing the
        // whole name.
        const std::string name = std::string(c.name) + std::to_string(n++);
        ObjectWork* object = m_field->createMapObject("O_none", name.c_str(), 0, pos, rot, scl);
        ASSERT_NE(object, nullptr);
        object->assignFlags(c.flags);
        object->m_lookPoint = const_cast<LookPoint*>(c.point);
        object->m_breakScenarioFlag = c.scenarioFlag;
        EffectPlayWork mark;
        mark.effect = &data;
        mark.state = EffectPlayWork::kStatePlaying;
        object->setEffect(&mark);
        m_field->updateMarkEffects();
        EXPECT_NEAR(mark.finalColour.getW(), c.alpha, 1e-5f);
        EXPECT_NEAR(mark.colour.current.getW(), c.alpha, 1e-5f);
        EXPECT_EQ((mark.state & EffectPlayWork::kStateHidden) == 0, c.alpha > 0.0f);
        // Hidden while a battle is pending and with the dash toggle.
        for (int quiet = 0; quiet < 2; ++quiet) {
            // Each reason is tried alone: first a pending battle with the toggle off, then the
            // toggle with -1, which stands for no battle.
            m_field->m_pendingBattle = quiet == 0 ? 5 : -1;
            m_field->m_dashToggle = quiet == 1 ? 1 : 0;
            m_field->updateMarkEffects();
            EXPECT_FLOAT_EQ(mark.finalColour.getW(), 0.0f) << quiet;
            EXPECT_NE(mark.state & EffectPlayWork::kStateHidden, 0u) << quiet;
        }
        m_field->m_pendingBattle = -1;
        m_field->m_dashToggle = 0;
        // The mark and the look points are locals while the object stays on the map, so both
        // pointers are taken off before the mark goes out of scope at the end of this round.
        object->setEffect(nullptr);
        object->m_lookPoint = nullptr;
        object->clearFlags(0x1);
    }
    m_app.resetFlag(3001);
    m_field->m_player = nullptr;
}

}  // namespace
