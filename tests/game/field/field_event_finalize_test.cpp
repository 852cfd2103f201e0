// The end of an event on a field of model-kit objects and characters: what
// the event left on the map objects and on its characters, set before and
// read back after the finalization.
#include <vector>

#include "game/objects/object_work.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

class FieldEventFinalize : public FieldTest::FieldChrCommands {
protected:
    ObjectWork* addObject(const char* name, std::uint32_t flags) {
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        ObjectWork* object = m_field->createMapObject("kit", name, flags, zero, zero, one);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            EXPECT_TRUE(object->createModel(&m_source, "kit", nullptr, 0));
        }
        return object;
    }
    static bool play(ObjectBase& object, const char* clip) {
        return object.playAnimation(clip, 0.0f, 1, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    }
    EventControl& control() { return m_field->m_eventControl; }
};

// The map objects go back to their first clip; a door keeps the clip its
// opening played, and an object on a named range of its settings plays that
// range again.
TEST_F(FieldEventFinalize, MapObjectsGoBackToTheirFirstClipButDoorsAndNamedRangesStay) {
    struct Row {
        const char* what;
        std::uint32_t flags;
        const char* played;  // the clip the event left on slot 0
        bool alias;          // played is a named range of the object's settings
        std::int32_t after;  // slot 0's clip index after the finalization
    };
    const Row rows[] = {
        {"a plain object", ObjectWork::kFlagActive, "bent", false, 0},
        {"a door opened to a side", ObjectWork::kFlagActive | ObjectWork::kFlagKinematic, "bent", false, 1},
        {"a named range", ObjectWork::kFlagActive, "spin", true, ObjectBase::kAliasBase},
        {"a kinematic object that is no door", ObjectWork::kFlagKinematic, "bent", false, 0},
    };
    std::vector<ObjectWork*> objects;
    for (const Row& row : rows) {
        ObjectWork* object = addObject(row.what, row.flags);
        ASSERT_NE(object, nullptr);
        if (row.alias) {
            ObjectBase::AliasRow* alias = object->addAnimationAlias(row.played);
            ASSERT_NE(alias, nullptr);
        }
        ASSERT_TRUE(play(*object, row.played)) << row.what;
        ASSERT_NE(object->getClipIndex(0), 0) << row.what;
        object->update(0.5f, 0);
        objects.push_back(object);
    }
    control().finalizeEvent(true);
    for (std::size_t n = 0; n < objects.size(); ++n) {
        EXPECT_EQ(objects[n]->getClipIndex(0), rows[n].after) << rows[n].what;
    }
    EXPECT_NEAR(objects[1]->getCurrentTime(0, nullptr), 0.5f, 1e-4f) << "the door's clip runs on";
    EXPECT_NEAR(objects[2]->getCurrentTime(0, nullptr), 0.0f, 1e-4f) << "the range from its start";
}

}  // namespace
