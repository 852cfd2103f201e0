// Clipping over a real field: characters and map objects hidden by
// distance, by the duct mode and by the camera standing in them, each with
// its fade, map objects with their clip groups; the list's capacity; the map
// step's eased map colour and the screens that stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// The map text sets no values in its MapSetting, so the clipping tests start from whatever the
// field uses when a map leaves them out and write their own distances.
constexpr const char* kMap = R"(Ops version=1
  MapSetting
)";

// Enters the map once and keeps the camera's eye and view direction, so a test can put things at
// an exact distance from the camera. The two vectors are read a single time in SetUp; anything
// placed with them assumes the camera has stayed where it was then.
class FieldClipping : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kMap); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        enter("m0100", "DefaultEntry");
        // A negative distance means the map brings none of its own. The character cases then meet
        // the 100 unit limit: 99 is shown and 101 is hidden.
        m_field->m_clipDistance = -1.0f;
        m_eye = m_field->getCameraMngr().getEye();
        // Ahead of the camera: its view direction points back at the eye.
        m_view = -m_field->getCameraMngr().getViewDirection();
        // At unit length the direction multiplied by 101 lands exactly 101 units from the eye, so
        // the distances in the tables can be read as world units.
        m_view = m_view / Zizuz::Math::length(m_view);
    }
    // A character the distance ahead of the camera.
    CharWork* ahead(std::uint16_t id, float distance) {
        CharWork* c = m_field->addCharacter(id);
        // At distance 0.1 the eye is less than 0.4 from the character's position, which is how the
        // row with the camera inside gets its result.
        c->setCollisionRadius(0.4f);
        place(c, distance);
        return c;
    }
    // A negative distance puts the character behind the eye, as the row with -5 does.
    void place(CharWork* c, float distance) { c->setPosition(m_eye + m_view * distance); }
    // Reads the colour an object ends up with after the field's tint. getFinalColors fills both
    // vectors, and the additive one is dropped here.
    static Zizuz::Math::Vector4 finalColour(const ObjectBase& object) {
        Zizuz::Math::Vector4 colour, additive;
        object.getFinalColors(colour, additive);
        return colour;
    }
    Vector3 m_eye{0, 0, 0};
    Vector3 m_view{0, 0, 1};
};

// Each row makes one character, runs a single clipping step and reads the decision and the fade it
// was handed. The character is released before the next row, so no row depends on what an earlier
// one decided.
TEST_F(FieldClipping, DistanceDuctAndTheCameraInside) {
    struct Case {
        const char* what;
        float distance;
        std::uint32_t stateFlags;
        bool player;
        bool jumped;
        // 1 is shown and 2 is hidden. A character that no step has looked at yet has 0, which the
        // camp menu test relies on.
        std::uint8_t state;
        // The fade length handed over with the decision: 0.5 when distance hides a character, 0.1
        // when it is shown or hidden by the camera's position, and 0 when the change must happen
        // at once.
        float fade;
    };
    const Case cases[] = {
        {"beyond 100 units", 101.0f, 0, false, false, 2, 0.5f},
        {"within 100 units", 99.0f, 0, false, false, 1, 0.1f},
        {"bit 21: nothing by distance", 150.0f, StateFlag::kNoDistanceClip.mask, false, false, 1, 0.1f},
        {"the camera inside it", 0.1f, 0, false, false, 2, 0.1f},
        {"behind the camera", -5.0f, 0, false, false, 2, 0.1f},
        {"the player in a duct, at once", 10.0f, StateFlag::kDuct.mask, true, false, 2, 0.0f},
        {"the camera jumped: no fade", 101.0f, 0, false, true, 2, 0.0f},
    };
    std::uint16_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharWork* character = ahead(id++, c.distance);
        // Written in every row, so the player of the duct row is not still the player in the row
        // that follows.
        m_field->m_player = c.player ? character : nullptr;
        m_app.setStateFlags(c.stateFlags);
        // The flag works for one step only. The check below runs in each row, so a step that left
        // it set would also take the fade from the steps after it.
        m_field->m_cameraJumped = c.jumped ? 1 : 0;
        m_field->updateClipping();
        EXPECT_EQ(character->m_clipState, c.state);
        EXPECT_FLOAT_EQ(character->m_clipFade, c.fade);
        EXPECT_EQ(m_field->m_cameraJumped, 0) << "cleared by the step";
        m_field->releaseCharacter(character->getId());
    }
    m_field->m_player = nullptr;
    m_app.setStateFlags(0);
}

// Follows one character through hidden, shown and hidden again. The fade direction comes from the
// change of state: hiding starts a fade out of 0.5, coming back starts a fade in of 0.1.
TEST_F(FieldClipping, AHiddenCharacterFadesOutThenBackIn) {
    CharWork* c = ahead(20, 120.0f);
    m_field->updateClipping();
    EXPECT_EQ(c->getFadeState(), ObjectBase::kFadingOut);
    EXPECT_FLOAT_EQ(c->getFadeAlpha().duration, 0.5f);
    // The same character is moved instead of a new one being made, because the fade in has to
    // start from the hidden state left by the first step.
    place(c, 50.0f);
    m_field->updateClipping();
    EXPECT_EQ(c->m_clipState, 1);
    EXPECT_EQ(c->getFadeState(), ObjectBase::kFadingIn);
    EXPECT_FLOAT_EQ(c->getFadeAlpha().duration, 0.1f);
    // Its own distance overrides the map's.
    c->m_clipDistance = 30.0f;
    // The character is still 50 units away, which the step before accepted. With its own limit of
    // 30 it is hidden, although the map sets none.
    m_field->updateClipping();
    EXPECT_EQ(c->m_clipState, 2);
}

TEST_F(FieldClipping, TheListHolds4095AndLogsTheRest) {
    // 4,100 characters, all far away: the first 4,095 are handed their
    // decision, the last five are logged and left as they were.
    for (std::uint16_t id = 0; id < 4100; ++id) {
        // The ids run from 1000 to 5099, which fits 16 bits, and 200 units is beyond the limit, so
        // each character that gets a decision starts to fade out.
        ahead(static_cast<std::uint16_t>(1000 + id), 200.0f);
    }
    // Emptied after the characters are made, so the count below holds only lines from the clipping
    // step.
    m_sink.clear();
    m_field->updateClipping();
    std::uint32_t logged = 0;
    for (const auto& line : m_sink.lines()) {
        logged += line.find("クリッピング配列が足りません。") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logged, 5u);
    EXPECT_TRUE(m_sink.contains(6, "クリッピング配列が足りません。4095/4096"));
    EXPECT_TRUE(m_sink.contains(6, "クリッピング配列が足りません。4099/4096"));
    // getCharacter takes a position in the list here, not an id. Id 4095 also exists, but it
    // belongs to the 3096th character, which does fade out, so looking up by id would fail the
    // loop below.
    EXPECT_EQ(m_field->getCharacter(4094)->getFadeState(), ObjectBase::kFadingOut);
    for (std::uint32_t n = 4095; n < 4100; ++n) {
        EXPECT_EQ(m_field->getCharacter(n)->getFadeState(), ObjectBase::kFadeNone) << n;
    }
}

// With the menu open the step returns with the character neither clipped nor moved. The same call
// after closing hides it, which shows that the menu alone held it back.
TEST_F(FieldClipping, AnOpenCampMenuStopsTheMapStep) {
    CharWork* c = ahead(30, 120.0f);
    // The push gives the character a reason to move; without it an unchanged position would prove
    // nothing.
    c->m_pushVelocity = Vector3(1, 0, 0);
    const Vector3 before = c->getPosition();
    m_field->getHeapMembers().campMenu->open();
    m_field->updateMap(0.1f);
    EXPECT_EQ(c->m_clipState, 0) << "no clipping";
    EXPECT_FLOAT_EQ(c->getPosition().getX(), before.getX()) << "no character moves";
    (void)m_field->getHeapMembers().campMenu->close();
    m_field->updateMap(0.1f);
    EXPECT_EQ(c->m_clipState, 2);
}

TEST_F(FieldClipping, MapObjectsByTheirOwnDistanceNeverClipBitsAndGroups) {
    struct Object {
        float distance;
        std::uint32_t flags;
        // Objects with the same nonzero group are hidden together. Group 0 ties nothing together:
        // in the far distance row two objects of group 0 come out as 2 and 1.
        std::int32_t group;
        // -1 leaves the object on the 100 unit limit. A value such as 20 replaces it, so 30 units
        // is hidden and 15 is shown.
        float farDistance;
        std::uint8_t state;
    };
    struct Case {
        const char* what;
        std::vector<Object> objects;
        std::uint32_t stateFlags;
        bool jumped;
        float fade;
    };
    // 0x1 shown, 0x80 clipped by distance, bits 4-6 equal to 1 never clipped.
    const Case cases[] = {
        {"the map's 10 units do not apply", {{50.0f, 0x81, 0, -1.0f, 1}}, 0, false, 0.1f},
        {"beyond 100 units with bit 7", {{120.0f, 0x81, 0, -1.0f, 2}}, 0, false, 0.1f},
        {"without bit 7 no distance clip", {{120.0f, 0x1, 0, -1.0f, 1}}, 0, false, 0.1f},
        {"its own far distance", {{30.0f, 0x81, 0, 20.0f, 2}, {15.0f, 0x81, 0, 20.0f, 1}}, 0, false, 0.1f},
        {"bit 21: nothing by distance", {{120.0f, 0x81, 0, -1.0f, 1}}, StateFlag::kNoDistanceClip.mask, false, 0.1f},
        {"the camera inside it", {{0.1f, 0x81, 0, -1.0f, 2}}, 0, false, 0.1f},
        {"never clipped, the camera inside", {{0.1f, 0x91, 0, -1.0f, 1}}, 0, false, 0.1f},
        {"group 3 clips its sibling decided before",
         {{10.0f, 0x81, 3, -1.0f, 2}, {120.0f, 0x81, 3, -1.0f, 2}, {10.0f, 0x81, 4, -1.0f, 1}},
         0,
         false,
         0.1f},
        {"the camera jumped: no fade", {{120.0f, 0x81, 5, -1.0f, 2}, {10.0f, 0x81, 5, -1.0f, 2}}, 0, true, 0.0f},
    };
    // Smaller than the 50 units of the first row, which would come out hidden if map objects
    // followed the map's distance.
    m_field->m_clipDistance = 10.0f;
    // Counts on across the rows, so no two objects in the test share a name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ObjectWork*> made;
        for (const Object& o : c.objects) {
            const Vector3 at = m_eye + m_view * o.distance;
            const float pos[3] = {at.getX(), at.getY(), at.getZ()};
            const float rot[3] = {0.0f, 0.0f, 0.0f};
            const float scl[3] = {1.0f, 1.0f, 1.0f};
            const std::string name = "clip" + std::to_string(n++);
            ObjectWork* object = m_field->createMapObject("O_none", name.c_str(), 0, pos, rot, scl);
            ASSERT_NE(object, nullptr);
            ASSERT_TRUE(object->createEmptyModel(name.c_str()));
            // For example 0x91 is 0x80, 0x10 and 0x1 together: bits 4 to 6 read 1, so the object
            // stays shown even with the camera inside it.
            object->setFlags(o.flags);
            object->m_clipGroup = o.group;
            object->m_clipFarDistance = o.farDistance;
            made.push_back(object);
        }
        m_app.setStateFlags(c.stateFlags);
        m_field->m_cameraJumped = c.jumped ? 1 : 0;
        m_field->updateClipping();
        // Read only after the whole step, because a later object can change an earlier one. In the
        // group 3 row the first object at 10 units passes on its own and is hidden once its
        // sibling at 120 is decided.
        for (std::size_t k = 0; k < made.size(); ++k) {
            EXPECT_EQ(made[k]->m_clipState, c.objects[k].state) << k;
            EXPECT_FLOAT_EQ(made[k]->m_clipFade, c.fade) << k;
            // Out of the way of the next case.
            made[k]->clearFlags(0x1);
        }
    }
    m_app.setStateFlags(0);
}

// The colour is eased by the map step, not by the call that sets it, so it takes map steps to
// arrive and stands still while the camp menu is open.
TEST_F(FieldClipping, TheMapColourEasesOntoTheMapObjects) {
    const float pos[3] = {0.0f, 0.0f, 0.0f}, rot[3] = {0.0f, 0.0f, 0.0f}, scl[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* object = m_field->createMapObject("O_none", "tinted", 0, pos, rot, scl);
    ASSERT_NE(object, nullptr);
    m_field->setMapObjectColor(Zizuz::Math::Vector4(0.0f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    EXPECT_FLOAT_EQ(finalColour(*object).getY(), 1.0f) << "nothing before the step";
    m_field->updateMap(0.5f);
    const float halfway = finalColour(*object).getX();
    // Only the bounds are checked, so the test does not fix the shape of the easing.
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // A covering screen holds the colour where it is.
    m_field->getHeapMembers().campMenu->open();
    m_field->updateMap(0.5f);
    EXPECT_FLOAT_EQ(finalColour(*object).getX(), halfway);
    (void)m_field->getHeapMembers().campMenu->close();
    // The steps that count add up to 0.5 + 0.6 = 1.1, past the time of 1.0. The colour must stop
    // on the target and not run beyond it.
    m_field->updateMap(0.6f);
    EXPECT_FLOAT_EQ(finalColour(*object).getX(), 0.0f);
    EXPECT_FLOAT_EQ(finalColour(*object).getY(), 0.5f);
    // At once without a time.
    m_field->setMapObjectColor(Zizuz::Math::Vector4(0.25f, 0.25f, 0.25f, 1.0f), 0.0f, 0);
    // No map step runs after the call, so a time of 0 has to take effect inside the call itself.
    EXPECT_FLOAT_EQ(finalColour(*object).getZ(), 0.25f);
}

}  // namespace

namespace {

// Two minimap areas, one with an angle of its own and one without.
constexpr const char* kAreaMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_start" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="MM_turned" type="EB_MINIMAP" flag=0x1 cameraDir=30.0 pos=10.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="MM_plain" type="EB_MINIMAP" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
)";

class FieldMinimapNorth : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", kAreaMap); }
};

// The angle is chosen in order: the map's own north if it is not negative, then the angle of the
// area the player stands in, then 0. Since 0 is a valid north, -1 has to stand for none.
TEST_F(FieldMinimapNorth, TheAreaTheLeaderStandsInTurnsTheNorthUnlessTheMapHasItsOwn) {
    enter("m0100", "EN_start");
    CharWork* player = m_field->addCharacter(0);
    m_field->m_player = player;
    struct Case {
        const char* what;
        float x;
        float mapNorth;
        float angle;
    };
    const Case cases[] = {
        {"outside every area", 0.0f, -1.0f, 0.0f},
        {"in the area with an angle", 10.0f, -1.0f, 30.0f},
        {"in the area without one", 20.0f, -1.0f, 0.0f},
        {"the map's own north wins", 10.0f, 75.0f, 75.0f},
        {"the map's north 0 wins too", 10.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The x values 10 and 20 are the positions of the two area boxes, and 0 lies outside both.
        player->setPosition(Vector3(c.x, 0.5f, 0.0f));
        m_field->getEnvironment().minimapNorthDir = c.mapNorth;
        // The angle is read after a map step in each row. The third row follows one that gave 30,
        // so it also shows that an old angle does not stay behind.
        m_field->updateMap(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(m_field->getMinimapNorthAngle(), c.angle);
    }
    m_field->getEnvironment().minimapNorthDir = -1.0f;
}

}  // namespace
