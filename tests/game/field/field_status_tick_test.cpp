// The field's status tick on an entered field: the trap effects the map's
// trap objects load, the traps' losses each second with their effects on
// the player and the HUD's meter flashes, the fire immunity of equipment and
// master quartz, the quartz regeneration, and the event points' places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/field/screen_effects_support.h"
#include "tools/eff/field_system_effects.h"

namespace {

// Marks an empty equipment or quartz slot.
constexpr std::uint16_t kNone = ItemManager::kNoItem;

// What the tick asks of the HUD: the flashes, by character and meter.
class FlashRecorder : public FieldHudRoot {
public:
    void showParts(float, std::uint32_t) override {}
    void hideParts(float, std::uint32_t) override {}
    void layoutStatusWindows() override {}
    void clearStatusWindows(std::uint16_t) override {}
    void refreshStatusWindows(bool) override {}
    // Keeps the calls in the order they come, since the tests compare the sequence and not just
    // the number of flashes.
    void flashStatusMeters(std::uint16_t id, std::int32_t meter, std::uint32_t flags) override {
        flashes.push_back({id, meter, flags});
    }
    float getHudAlpha() const override { return 1.0f; }
    float getShownAlpha() const override { return 1.0f; }
    std::uint16_t getWindowCharacter(std::uint32_t) const override { return 0xFFFF; }
    struct Flash {
        std::uint16_t id;
        std::int32_t meter;
        std::uint32_t flags;
        // Lets std::equal compare recorded flashes with expected ones field by field.
        bool operator==(const Flash&) const = default;
    };
    std::vector<Flash> flashes;
};

class FieldStatusTick : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        // The trap boxes matter by their names, which decide the effects that are loaded. The
        // tests switch the traps on through flags, so nobody has to walk into the boxes at x = 40.
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n"
                          "    EntryBox name=\"TRAP_Fire00\" type=\"EB_ONESHOT\" flag=0x1 pos=40.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0\n"
                          "    EntryBox name=\"TRAP_EpDown00\" type=\"EB_ONESHOT\" flag=0x1 pos=40.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        FieldTest::startScreenEffects(m_app, *m_field, path("data/effects"));
        // The effect files are written after the map was entered, so the trap effects are released
        // and loaded once more to come from these files.
        ASSERT_TRUE(EffTool::writeFieldTrapEffects(path("data/effects")));
        m_field->releaseTrapEffects();
        m_field->loadTrapEffects();
        for (const std::uint16_t id : {0, 1, 2}) {
            ASSERT_TRUE(m_app.addPartyMember(id));
            // The pools start half full, so a loss and a gain both show without running into 0 or
            // the maximum. With a maximum of 1000 HP and 200 EP, one percent is 10 HP or 2 EP.
            status(id, 500, 1000, 100, 200, 100, 200);
        }
        m_player = m_field->addCharacter(0);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(0);
        // The menu now points at a member of this fixture, so TearDown takes the recorder out
        // again before the fixture's members go.
        m_field->getActionMenu().setRoot(&m_hud);
        m_items = std::make_unique<ItemTable>();
        // The application's table pointers are kept and then turned to tables the test fills
        // itself. TearDown has to put them back, as the replacements die with the fixture.
        m_savedItems = m_app.getTables().item;
        m_savedQuartz = m_app.getTables().masterQuartz;
        m_app.getTables().item = m_items.get();
        m_app.getTables().masterQuartz = &m_quartz;
        ItemArea& area = m_app.getItemManager()->area();
        for (std::uint16_t id = 0; id < 3; ++id) {
            // Emptied slots leave no immunity or regeneration except what a test puts on.
            for (std::uint16_t& slot : area.equipment[id]) {
                slot = kNone;
            }
            for (std::uint16_t& slot : area.quartz[id]) {
                slot = kNone;
            }
        }
    }
    void TearDown() override {
        // SetUp may have stopped before there was a field, and TearDown still runs then.
        if (m_field != nullptr) {
            m_field->getActionMenu().setRoot(nullptr);
            m_field->releaseTrapEffects();
            FieldTest::endScreenEffects(m_app);
        }
        // The traps are switched by application flags, which are cleared here so that no trap
        // stays on after the test.
        for (const std::uint16_t flag : {816, 817, 818, 820, 821, 822}) {
            m_app.resetFlag(flag);
        }
        // m_items is created right before the old pointers are saved. If it is null, SetUp ended
        // earlier and the saved pointers are still null, so writing them back would wipe out the
        // application's own tables.
        if (m_items != nullptr) {
            m_app.getTables().item = m_savedItems;
            m_app.getTables().masterQuartz = m_savedQuartz;
        }
        FieldOnMaps::TearDown();
    }
    // Sets the three pools with their maximums. An HP of 0 makes the member count as knocked out
    // in the tick.
    void status(std::uint16_t id, std::int32_t hp, std::int32_t maxHp, std::uint16_t ep, std::uint16_t maxEp,
                std::uint16_t cp, std::uint16_t maxCp) {
        KX3App::CharacterStatus* s = m_app.getCharacterStatus(id);
        ASSERT_NE(s, nullptr);
        s->hp = hp;
        s->maxHp = maxHp;
        s->ep = ep;
        s->maxEp = maxEp;
        s->cp = cp;
        s->maxCp = maxCp;
    }
    const KX3App::CharacterStatus& of(std::uint16_t id) { return *m_app.getCharacterStatus(id); }
    // A row of the item table with effects {kind, value}.
    void item(std::uint16_t id, std::initializer_list<std::pair<std::uint16_t, std::int32_t>> effects) {
        // The row lives on the heap and m_rows owns it, while the table gets a bare pointer. That
        // pointer stays valid when m_rows grows, because the growth moves the owners and not the
        // rows.
        auto row = std::make_unique<ItemData>();
        row->action.id = id;
        std::uint32_t n = 0;
        for (const auto& [kind, value] : effects) {
            row->action.effects[n].type = kind;
            row->action.effects[n].values[0] = value;
            ++n;
        }
        m_items->itemIndex[id] = row.get();
        m_rows.push_back(std::move(row));
    }
    // Master quartz 3570 at a level with one effect {kind, first value}.
    void masterQuartz(std::uint16_t rowLevel, std::int32_t kind, float value) {
        // Writes to the first record, first level and first effect each time, so a new call
        // replaces the effect of the one before instead of adding to it.
        MasterQuartzRecord& row = m_quartz.quartz[0];
        row.id = 3570;
        row.levels[0].level = rowLevel;
        row.levels[0].effects[0].type = kind;
        row.levels[0].effects[0].values[0] = value;
    }
    // The playing works of a trap effect.
    std::uint32_t playing(std::uint32_t effectId) {
        // An effect that is not loaded gives a null pointer. The check inside the loop then yields
        // 0, so idle works without an effect are not counted by mistake.
        const KX3EffectData* data = m_app.getEffectMgr().findEffectById(effectId);
        std::uint32_t count = 0;
        for (const EffectPlayWork& work : m_app.getEffectMgr().playWorks()) {
            count += data != nullptr && work.effect == data && work.isPlaying(false) ? 1 : 0;
        }
        return count;
    }

    // Belongs to the field; the fixture just refers to it.
    CharWork* m_player = nullptr;
    FlashRecorder m_hud;
    std::unique_ptr<ItemTable> m_items;
    // Has to outlive the use of m_items, whose index points into these rows.
    std::vector<std::unique_ptr<ItemData>> m_rows;
    MasterQuartzTable m_quartz;
    ItemTable* m_savedItems = nullptr;
    MasterQuartzTable* m_savedQuartz = nullptr;
};

TEST_F(FieldStatusTick, TheMapsTrapObjectsLoadTheirEffects) {
    KX3EffectMgr& effects = m_app.getEffectMgr();
    EXPECT_NE(effects.findEffectById(1114), nullptr) << "TRAP_Fire00 is on the map";
    EXPECT_NE(effects.findEffectById(1110), nullptr) << "TRAP_EpDown00 is on the map";
    // The map has no trap objects for these effects, so loading must follow the map and not bring
    // in the whole set.
    for (const std::uint32_t absent : {1111u, 1112u, 1113u, 1115u, 1116u}) {
        EXPECT_EQ(effects.findEffectById(absent), nullptr) << absent;
    }
    m_field->releaseTrapEffects();
    EXPECT_EQ(effects.findEffectById(1114), nullptr);
    EXPECT_EQ(effects.findEffectById(1110), nullptr);
}

TEST_F(FieldStatusTick, TrapsTakeOnceASecondFromTheStandingFrontMembers) {
    status(2, 0, 1000, 100, 200, 100, 200);  // knocked out
    m_app.setFlag(816);
    m_app.setFlag(822);
    // The countdown starts at 0, so this frame takes it below 0 and the first loss falls at once:
    // 100 - 25 = 75 EP.
    m_field->updateFieldStatus(0.5f);
    EXPECT_EQ(of(0).ep, 75) << "the first frame passes below 0 at once";
    m_field->updateFieldStatus(0.5f);
    EXPECT_EQ(of(0).ep, 75) << "half a second later nothing more";
    // 0.5 + 0.6 = 1.1 seconds have passed since the first loss, enough for a second one and not
    // for a third. It takes 25 EP again, although the member now has less, so the loss is not a
    // share of the current EP.
    m_field->updateFieldStatus(0.6f);
    EXPECT_EQ(of(0).ep, 50) << "a second after the first";
    EXPECT_EQ(of(1).ep, 50);
    // 1000 / 100 = 10 HP a tick, and two ticks take 500 to 480.
    EXPECT_EQ(of(0).hp, 480) << "fire takes a hundredth of the maximum HP a second";
    EXPECT_EQ(of(1).hp, 480);
    EXPECT_EQ(of(2).ep, 100) << "the knocked out member takes nothing";
    EXPECT_EQ(of(2).hp, 0);
    EXPECT_EQ(of(0).cp, 100) << "no CP trap";

    // The tick goes member by member and flashes meter 1 before meter 0. Member 2 is knocked out
    // and gets no flash, so two ticks give 2 x 4 = 8 entries. The contents are compared for the
    // first tick, the size covers both.
    const std::vector<FlashRecorder::Flash> perTick = {{0, 1, 1}, {0, 0, 1}, {1, 1, 1}, {1, 0, 1}};
    ASSERT_EQ(m_hud.flashes.size(), 2 * perTick.size());
    EXPECT_TRUE(std::equal(perTick.begin(), perTick.end(), m_hud.flashes.begin()));
    EXPECT_EQ(playing(1110), 2u) << "the EP trap's effect on the player, once a tick";
    EXPECT_EQ(playing(1114), 2u);

    // A menu or field-state bit 2 holds the tick.
    m_app.setStateFlags(m_app.getStateFlags() | 0x2u);
    // Two seconds would be enough for another loss, so the unchanged EP shows that the state bit
    // holds the tick.
    m_field->updateFieldStatus(2.0f);
    EXPECT_EQ(of(0).ep, 50);
    m_app.setStateFlags(m_app.getStateFlags() & ~0x2u);
}

TEST_F(FieldStatusTick, FireImmunityComesFromRowsEquipmentAndMasterQuartz) {
    ItemArea& area = m_app.getItemManager()->area();
    // Three items that differ in their effect kind alone; the value is 0 in each, so the immunity
    // must hang on the kind.
    item(100, {{160, 0}});
    item(101, {{151, 0}});
    item(102, {{7, 0}});
    struct Case {
        const char* what;
        std::uint16_t equip;
        std::int32_t quartzKind;
        float quartzValue;
        std::uint16_t quartzRowLevel;
        bool immune;
    };
    const Case cases[] = {
        {"nothing worn", kNone, 0, 0.0f, 1, false},
        {"an item of kind 160 keeps fire off", 100, 0, 0.0f, 1, true},
        {"kind 151 keeps every ailment off", 101, 0, 0.0f, 1, true},
        {"another kind does not", 102, 0, 0.0f, 1, false},
        {"a master quartz resistance of 100", kNone, 25, 100.0f, 1, true},
        {"a resistance of 99 is not enough", kNone, 25, 99.0f, 1, false},
        {"a level the quartz has no row for is skipped", kNone, 25, 100.0f, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.equipment[0][2] = c.equip;
        masterQuartz(c.quartzRowLevel, c.quartzKind, c.quartzValue);
        // The master quartz is worn only in the cases that give it an effect, so the equipment
        // cases are decided by the item alone.
        area.quartz[0][0] = c.quartzKind != 0 ? 3570 : kNone;
        // The owned quartz is at level 1. A table row for level 1 matches it; the last case has a
        // row for level 4 instead, so its resistance of 100 must not count.
        area.findMasterQuartzRecord(3570)->level = 1;
        // Asks for character 0 and the ailment bit 0x20, which the cases treat as fire.
        EXPECT_EQ(m_field->isAilmentImmune(0, 0x20, 0), c.immune);
    }
    EXPECT_TRUE(m_sink.contains(1, "id:3570 lv:1")) << "the level mismatch is logged";

    // An immune member takes no fire damage, but the effect still plays.
    masterQuartz(1, 25, 100.0f);
    area.quartz[0][0] = 3570;
    area.equipment[0][2] = kNone;
    m_app.setFlag(822);
    // The first frame of this test ticks at once, even at 0.1 seconds. Member 0 wears the
    // resistance and keeps 500 HP, member 1 has none and loses 10. The effect belongs to the trap
    // and plays once for the player, whether or not damage was taken.
    m_field->updateFieldStatus(0.1f);
    EXPECT_EQ(of(0).hp, 500);
    EXPECT_EQ(of(1).hp, 490);
    EXPECT_EQ(playing(1114), 1u);
}

TEST_F(FieldStatusTick, QuartzRegeneratesTheLivingEachSecond) {
    ItemArea& area = m_app.getItemManager()->area();
    // For member 0, with maximums of 1000 HP and 200 EP, this gives 500 + 100 = 600 HP, 100 + 20 =
    // 120 EP and 100 + 10 = 110 CP. The CP gain is a plain amount, not a percentage: 10 % of 200
    // would be 20.
    masterQuartz(1, 13, 10.0f);  // 10 % of HP and EP, 10 CP
    area.quartz[0][0] = 3570;
    area.findMasterQuartzRecord(3570)->level = 1;
    item(200, {{352, 5}});  // 5 % EP
    item(201, {{351, 2}});  // 2 % HP
    // Two ordinary quartz in different slots both count for member 1: 5 % of 200 adds 10 EP and 2
    // % of 1000 adds 20 HP. Neither gives CP, which stays at 100.
    area.quartz[1][4] = 200;
    area.quartz[1][5] = 201;
    status(2, 0, 1000, 0, 200, 0, 200);
    // The knocked out member wears the same EP quartz as member 1, so his EP staying at 0 comes
    // from his state and not from a missing effect.
    area.quartz[2][4] = 200;
    m_field->updateFieldStatus(0.016f);
    EXPECT_EQ(of(0).hp, 600);
    EXPECT_EQ(of(0).ep, 120);
    EXPECT_EQ(of(0).cp, 110);
    EXPECT_EQ(of(1).ep, 110);
    EXPECT_EQ(of(1).hp, 520);
    EXPECT_EQ(of(1).cp, 100);
    EXPECT_EQ(of(2).ep, 0) << "a knocked out member regenerates nothing";
    // With both pools at their maximum, the next tick would give 210 EP and 1020 HP if the gain
    // were not capped.
    status(1, 1000, 1000, 200, 200, 100, 200);
    m_field->updateFieldStatus(1.0f);
    EXPECT_EQ(of(1).hp, 1000) << "full pools stay as they are";
    EXPECT_EQ(of(1).ep, 200);
}

TEST_F(FieldStatusTick, EventPointsPlaceTheirTargetsAndActions) {
    LookPoint point;
    point.position[0] = 10.0f;
    point.position[1] = 1.0f;
    point.position[2] = 5.0f;
    point.markPos[0] = 2.0f;
    point.markPos[1] = 0.5f;
    point.markPos[2] = 0.0f;
    point.rotY = 90.0f;
    // Turning by 90 degrees in floats leaves small remainders where 0 is expected, hence a
    // tolerance on each axis.
    auto near = [](const Zizuz::Math::Vector3& v, float x, float y, float z) {
        return std::fabs(v[0] - x) < 1e-4f && std::fabs(v[1] - y) < 1e-4f && std::fabs(v[2] - z) < 1e-4f;
    };
    // The mark turned a quarter about the vertical: +x goes to -z.
    EXPECT_TRUE(near(point.getTargetPosition(*m_field), 10.0f, 1.5f, 3.0f));
    // The look vector is still zero here, so there is no separate place for the action. The mark
    // (2, 0.5, 0) turns to (0, 0.5, -2), and added to (10, 1, 5) it gives (10, 1.5, 3).
    EXPECT_TRUE(near(point.getActionPosition(*m_field), 10.0f, 1.5f, 3.0f)) << "no look vector: the target";
    point.lookPos[2] = 1.0f;
    // The look vector (0, 0, 1) turns to (1, 0, 0) and is added to the point's own position. The
    // mark plays no part once there is a look vector.
    EXPECT_TRUE(near(point.getActionPosition(*m_field), 11.0f, 1.0f, 5.0f));
    // With this flag the two vectors are map positions themselves: neither the point's rotation
    // nor its position is applied.
    point.flags |= LookPoint::kAbsoluteVectors;
    EXPECT_TRUE(near(point.getTargetPosition(*m_field), 2.0f, 0.5f, 0.0f));
    EXPECT_TRUE(near(point.getActionPosition(*m_field), 0.0f, 0.0f, 1.0f));
    m_player->setPosition(Zizuz::Math::Vector3(-3.0f, 0.0f, 7.0f));
    // The link to a character wins over the absolute mark set above, so the flag can stay on.
    point.chrId = 0;
    EXPECT_TRUE(near(point.getTargetPosition(*m_field), -3.0f, 0.0f, 7.0f)) << "the linked character";
    EXPECT_TRUE(near(point.getMapPosition(*m_field), -3.0f, 0.0f, 7.0f));
    point.type = LookPoint::kPlaceKind;
    EXPECT_TRUE(near(point.getMapPosition(*m_field), 10.0f, 1.0f, 5.0f)) << "kind 7 at its own place";
    // No character 77 is on the field. The target falls back to the mark, which is still absolute,
    // instead of failing on the missing link.
    point.chrId = 77;
    point.type = 0;
    EXPECT_TRUE(near(point.getTargetPosition(*m_field), 2.0f, 0.5f, 0.0f)) << "a linked character that is not there";
}

}  // namespace
