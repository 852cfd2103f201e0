// The end of an event on a field of model-kit objects and characters: what
// the event left on the map objects and on its characters, set before and
// read back after the finalization.
#include <functional>
#include <vector>

#include "game/camera_effects/effect_data.h"
#include "game/field/char_work.h"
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

// The map objects go back to their first clip, or to the named range of
// their settings they start on; a door keeps the clip its opening played.
TEST_F(FieldEventFinalize, MapObjectsGoBackToTheirFirstClipButDoorsStay) {
    struct Row {
        const char* what;
        std::uint32_t flags;
        bool startsOnRange;  // the settings start it on the range "spin"
        const char* played;  // what the event left on slot 0
        std::int32_t after;  // slot 0's clip index after the finalization
    };
    const Row rows[] = {
        {"a plain object", ObjectWork::kFlagActive, false, "bent", 0},
        {"a door opened to a side", ObjectWork::kFlagActive | ObjectWork::kFlagKinematic, false, "bent", 1},
        {"an object its settings start on a range", ObjectWork::kFlagActive, true, "bent", ObjectBase::kAliasBase},
        {"a range the event played", ObjectWork::kFlagActive, false, "spin", 0},
        {"a kinematic object that is no door", ObjectWork::kFlagKinematic, false, "bent", 0},
    };
    std::vector<ObjectWork*> objects;
    for (const Row& row : rows) {
        ObjectWork* object = addObject(row.what, row.flags);
        ASSERT_NE(object, nullptr);
        const ObjectBase::AliasRow* spin = object->addAnimationAlias("spin");
        ASSERT_NE(spin, nullptr);
        if (row.startsOnRange) {
            object->setInitialAlias(spin->m_id);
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

// What the event hung on a map object comes off it, whether the characters
// are kept or not.
TEST_F(FieldEventFinalize, WhatTheEventHungOnAMapObjectComesOff) {
    ObjectWork* cart = addObject("cart", ObjectWork::kFlagActive);
    ObjectWork* sack = addObject("sack", ObjectWork::kFlagActive);
    ASSERT_TRUE(cart != nullptr && sack != nullptr);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        sack->attachToParent(cart, "", "Body", 3);
        ASSERT_EQ(cart->getAttachmentCount(), 1u);
        control().finalizeEvent(keep);
        EXPECT_EQ(cart->getAttachmentCount(), 0u);
        EXPECT_EQ(sack->getParent(), nullptr);
    }
}

// The event's own character (flag 0x20000) is put back unless the
// characters are kept: each row's state set before, read after.
TEST_F(FieldEventFinalize, TheEventsCharacterIsPutBackUnlessKept) {
    CharWork* c = m_field->createChara("CH_KIT", "kit", 5, Vector3(2, 0, 3), Vector3(0, 1.0f, 0), Vector3(1, 1, 1), 0.4f,
                                       1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(c, nullptr);
    ObjectWork* sack = addObject("sack", ObjectWork::kFlagActive);
    ASSERT_NE(sack, nullptr);
    // Effect files of its own (0-15) and one the event loaded (16-31); the
    // effect manager lets go only of files it loaded.
    KX3EffectData own;
    KX3EffectData events;
    struct Row {
        const char* step;
        std::function<void()> leave;
        std::function<bool()> isBack;
    };
    const Row rows[] = {
        {"its walk stops", [&] { c->moveTo(Vector3(8, 0, 8), 1.0f, 0, 0, 0.0f, -1.0f, 0, 0.0f); },
         [&] { return !c->isMoving(); }},
        {"what the event hung on it comes off",
         [&] {
             sack->attachToParent(c, "", "Body", 3);
             ASSERT_EQ(c->getAttachmentCount(), 1u);
         },
         [&] { return c->getAttachmentCount() == 0 && sack->getParent() == nullptr; }},
        {"its flag 0x10 goes", [&] { c->setFlags(0x10, true); }, [&] { return !c->hasFlags(0x10); }},
        {"the effect file the event loaded goes, its own stays",
         [&] {
             *c->getEffectFileSlot(3) = &own;
             *c->getEffectFileSlot(20) = &events;
         },
         [&] { return *c->getEffectFileSlot(20) == nullptr && *c->getEffectFileSlot(3) == &own; }},
    };
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "characters kept" : "characters reset");
        c->setFlags(0x20000, false);
        for (const Row& row : rows) {
            row.leave();
            ASSERT_FALSE(HasFatalFailure()) << row.step;
            EXPECT_FALSE(row.isBack()) << row.step << ": the event's state is set";
        }
        control().finalizeEvent(keep);
        for (const Row& row : rows) {
            EXPECT_EQ(row.isBack(), !keep) << row.step;
        }
        if (keep) {
            c->stopMove();
            ObjectBase::detachObject(sack, c);
            c->clearFlags(0x10, true);
        }
    }
    *c->getEffectFileSlot(3) = nullptr;
}

}  // namespace
