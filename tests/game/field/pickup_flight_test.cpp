// Pick-up flights on a field map: the item's hop and homing at every game
// speed, the rewards it grants once, the points' screen flights with their
// voices and caps, and the emitters they drive (paused, missing, released).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/pickup_flight.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "tests/game/field/object_services_fixture.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using ObjectServicesTest::N;
using ObjectServicesTest::S;

constexpr std::uint16_t kPlayerId = 7;
constexpr std::uint16_t kPlainItem = 100;
constexpr std::uint16_t kVoiceItem = 120;
// The number ties three tables together: the fixture writes a voice row 901 with the file v901,
// and the character's row names it as voice0. A voice started by an AP flight therefore appears in
// played() as "v901".
constexpr std::int16_t kApVoice = 901;

// A controlled character whose bounding box the test sets.
class BoxedCharacter : public CharWork {
public:
    // The character's id is the one the field is told to control and the one the voice row is
    // written for, so the three have to agree.
    BoxedCharacter() : CharWork(kPlayerId) {}
    void setBox(const Vector3& minimum, const Vector3& size) {
        m_bounds.m_min = minimum;
        m_bounds.m_size = size;
    }
};

// The base SetUp calls the overridden writeFiles and voiceIds while it builds the tables, so both
// must work before this class's own SetUp has done anything. Tables that read the written files
// are made after the base SetUp returns.
class PickupFlights : public ObjectServicesTest::ObjectServices {
protected:
    void writeFiles() override {
        std::vector<TblTool::Row> rows = {
            TblTool::schemaRow("item", {{"id", N{kVoiceItem}}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}},
                                        {"flags", S("G")}})};  // G: 0x800000
        // The plain item goes in at the front, which leaves the rows in rising id order, 100
        // before 120.
        rows.insert(rows.begin(), TblTool::schemaRow("item", {{"id", N{kPlainItem}}, {"ownerId", N{0xFFFF}},
                                                              {"stackMax", N{99}}}));
        writeRows("t_item", rows);
        writeRows("t_chrdata", {TblTool::schemaRow("CharVoiceData", {{"id", N{kPlayerId}}, {"voice0", N{kApVoice}}})});
    }
    std::vector<int> voiceIds() const override { return {kApVoice}; }
    void SetUp() override {
        ObjectServices::SetUp();
        m_items = std::make_unique<ItemTable>();
        // The application only borrows the item table, which m_items owns; the base TearDown
        // clears this pointer before it destroys the other tables. The character table on the next
        // line is handed over instead.
        m_app.getTables().item = m_items.get();
        m_app.getTables().charData = new CharDataTable();
        m_field->setPlayerChr(kPlayerId);
        m_player.setPosition(Vector3(6.0f, 0.0f, 0.0f));
        m_field->setPlayer(&m_player);
        // Identity view-projection: screen x = 960 x + 960, y = 540 - 540 y.
        m_field->getCamera(nullptr).m_viewProjectionMatrix = Matrix4::identity();
        (void)played();
    }
    // The flights go first and the player is taken off while the field still exists. The base
    // TearDown then destroys the field and frees the particle definitions that emitters point to.
    void TearDown() override {
        m_field->deletePickupFlights();
        m_field->setPlayer(nullptr);
        ObjectServices::TearDown();
    }
    ItemManager& items() { return *m_app.getItemManager(); }
    SimpleParticleManager& world() { return m_field->getSimpleParticles(0); }
    SimpleParticleManager& screen() { return m_field->getSimpleParticles(1); }
    // Steps a flight at 60 frames a second; the frames it took to arrive, -1 when it did not.
    static int flyUntilArrival(PickupFlight& flight, int frames) {
        // Stops at the first -1, so a flight is not stepped again after it has arrived. Frames
        // count from 1, and the limit keeps a flight that never lands from hanging the test.
        for (int frame = 1; frame <= frames; ++frame) {
            if (flight.update(1.0f / 60.0f) == -1) {
                return frame;
            }
        }
        return -1;
    }
    // The world point whose projection is the pixel.
    static Vector3 atPixel(float x, float y) { return Vector3((x - 960.0f) / 960.0f, (540.0f - y) / 540.0f, 0.0f); }

    BoxedCharacter m_player;
    std::unique_ptr<ItemTable> m_items;
};

TEST_F(PickupFlights, AnItemHopsOutThenHomesOnTheBoxCentreAndArrivesWithItsSound) {
    // The box centre is minimum plus half the size, (0, 1, 0). The scale makes that (0, 1.5, 0),
    // and the position at x = 6 gives the target (6, 1.5, 0).
    m_player.setBox(Vector3(-0.5f, 0.0f, -0.5f), Vector3(1.0f, 2.0f, 1.0f));
    m_player.setScale(Vector3(1.0f, 1.5f, 1.0f));
    PickupFlight flight(*m_field);
    flight.start(PickupFlight::kItem, kPlainItem, 2, 0, Vector3(99.0f, 99.0f, 99.0f), Vector3(0.0f, 0.2f, 0.0f));
    EXPECT_EQ(flight.getEmitterCount(), 3u);
    EXPECT_EQ(world().getEmitterCount(), 3u);
    EXPECT_EQ(flight.getPosition().getX(), 0.0f) << "p is not used for items";
    // 18 frames of 1/60 s are 0.3 s, half of the 0.6 s hop.
    for (int frame = 0; frame < 18; ++frame) {
        ASSERT_EQ(flight.update(1.0f / 60.0f), 0);
    }
    // h = 0.5: half-way to the box centre (6, 1.5, 0), raised by 2.3.
    EXPECT_NEAR(flight.getTarget().getY(), 1.5f, 1e-5f) << "the box centre times the scale";
    EXPECT_NEAR(flight.getPosition().getX(), 3.0f, 1e-4f);
    // In numbers, 0.2 + 0.65 + 2.3 = 3.15: the straight line from start to target with the full
    // rise of the arc on top.
    EXPECT_NEAR(flight.getPosition().getY(), 0.2f + (1.5f - 0.2f) * 0.5f + 2.3f, 1e-4f);
    EXPECT_EQ(flight.getPhase(), PickupFlight::kHop);
    for (int frame = 0; frame < 18; ++frame) {
        ASSERT_EQ(flight.update(1.0f / 60.0f), 0);
    }
    // Another 18 frames complete 36, that is 0.6 s. The arc has come down to nothing, so the item
    // stands on the target, and the change of phase alone does not grant it.
    EXPECT_EQ(flight.getPhase(), PickupFlight::kHoming) << "homing after 0.6 s";
    EXPECT_NEAR(flight.getPosition().getY(), 1.5f, 1e-4f) << "the hop ends on the target";
    // Standing on the target, the next update arrives.
    EXPECT_EQ(flight.update(1.0f / 60.0f), -1);
    EXPECT_EQ(played(), (std::vector<std::string>{"se35010"}));
    EXPECT_EQ(items().getPartyItemCount(kPlainItem), 2u);
}

TEST_F(PickupFlights, RewardsByIdWithNoticeFlagVoiceAndBurst) {
    // Ids 310 and 317 each fill one shardel kind, the first and the last, and 318 fills the first
    // seven but not the eighth. The other two ids go to the party's items, and only the one whose
    // row carries the flag asks for a voice.
    struct Case {
        std::uint16_t id;
        std::uint32_t flag;
        std::uint32_t shardel[8];
        std::uint32_t partyItems;
        bool voice;
    } const cases[] = {
        {310, 0, {3, 0, 0, 0, 0, 0, 0, 0}, 0, false},
        {317, 700, {0, 0, 0, 0, 0, 0, 0, 3}, 0, false},
        {318, 0, {3, 3, 3, 3, 3, 3, 3, 0}, 0, false},
        {kPlainItem, 701, {}, 3, false},
        {kVoiceItem, 0, {}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The application and the field are shared by all the cases, so what a case adds up is
        // cleared first. Kind 255 stands for every kind: without it the 3 from item 310 would
        // still be there when 318 adds its own.
        items().setShardel(255, 0);
        m_app.m_activeVoiceRequests = 0;
        m_field->getNoticeLog().clear();
        world().clear();
        // The field owns this flight and deletes it on arrival, so the pointer must not be used
        // after updatePickupFlights below.
        PickupFlight* flight = m_field->addPickupFlight();
        ASSERT_NE(flight, nullptr);
        flight->start(PickupFlight::kItem, c.id, 3, c.flag, Vector3(), Vector3(6.0f, 0.0f, 0.0f));
        // Skips the hop, so that a single update brings the arrival: the start is the player's own
        // position.
        flight->skipToHoming();
        m_field->updatePickupFlights(1.0f / 60.0f);
        EXPECT_TRUE(m_field->getPickupFlights().isEmpty()) << "deleted on arrival";
        for (std::uint32_t kind = 0; kind < 8; ++kind) {
            EXPECT_EQ(items().getShardel(kind), c.shardel[kind]) << kind;
        }
        if (c.partyItems != 0) {
            EXPECT_EQ(items().getPartyItemCount(c.id), c.partyItems);
        }
        EXPECT_EQ(m_app.getActiveVoiceRequestCount(), c.voice ? 1u : 0u);
        if (c.voice) {
            EXPECT_EQ(m_app.getLastActiveVoiceKind(), 11);
        }
        ASSERT_EQ(m_field->getNoticeLog().count(), 1u);
        const UIItem_ActiveNoticeLog::Notice* notice = m_field->getNoticeLog().peek(0);
        EXPECT_EQ(notice->kind, 1);
        EXPECT_EQ(notice->id, c.id);
        EXPECT_EQ(notice->count, 3);
        if (c.flag != 0) {
            EXPECT_TRUE(m_app.checkFlag(static_cast<std::uint16_t>(c.flag)));
        }
        // The flight's three emitters went; the burst's three came, owned by the character.
        ASSERT_EQ(world().getEmitterCount(), 3u);
        for (SimpleParticleEmitter* e = world().getFirstEmitter(); e != nullptr; e = e->m_next) {
            EXPECT_EQ(e->m_owner, &m_player);
            // rfind with position 0 looks at the beginning only, which makes this a test for the
            // prefix "getitem_".
            EXPECT_EQ(std::string(e->m_definition->m_id).rfind("getitem_", 0), 0u) << e->m_definition->m_id;
        }
        // The list is empty by now, so another step must not grant the item again.
        m_field->updatePickupFlights(1.0f / 60.0f);
        EXPECT_EQ(m_field->getNoticeLog().count(), 1u) << "granted once";
    }
    // The queue was not read inside the loop, so the arrival sounds of all five cases are here
    // together. The voice of the fourth reward kind is a request counted by the application and
    // adds nothing to them.
    EXPECT_EQ(played().size(), 5u) << "35010 for each arrival";
}

// The reward bursts: an item's three sparks on the object, the AP charge's
// three on the screen at the target, where every AP burst alive follows
// the last call's target.
TEST_F(PickupFlights, RewardBurstsByKind) {
    // Counts below are totals for each particle manager, so both have to start empty.
    world().clear();
    screen().clear();
    m_field->emitRewardParticles(0, &m_player, "NODE_CENTER", Vector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(world().getEmitterCount(), 3u);
    EXPECT_EQ(screen().getEmitterCount(), 0u);
    struct Expected {
        const char* id;
        float duration;
        std::uint32_t count;
    };
    // Goes from the live emitters to the table, so an emitter with an unknown id fails. How many
    // there are is asserted before each call, as the loop alone would accept an empty manager.
    auto check = [](SimpleParticleManager& manager, const Expected (&expected)[3]) {
        for (SimpleParticleEmitter* e = manager.getFirstEmitter(); e != nullptr; e = e->m_next) {
            bool found = false;
            for (const Expected& x : expected) {
                if (std::string(e->m_definition->m_id) == x.id) {
                    found = true;
                    EXPECT_FLOAT_EQ(e->m_duration, x.duration) << x.id;
                    EXPECT_EQ(e->m_count, x.count) << x.id;
                }
            }
            EXPECT_TRUE(found) << e->m_definition->m_id;
        }
    };
    const Expected item[3] = {{"getitem_main", 1.0f, 1}, {"getitem_sub", 1.0f, 1}, {"getitem_sub2", 3.0f, 10}};
    check(world(), item);
    for (SimpleParticleEmitter* e = world().getFirstEmitter(); e != nullptr; e = e->m_next) {
        EXPECT_EQ(e->m_owner, &m_player);
    }

    // Two calls with different targets leave six emitters alive, three from each.
    m_field->emitRewardParticles(1, nullptr, nullptr, Vector3(100.0f, 50.0f, 0.0f));
    m_field->emitRewardParticles(1, nullptr, nullptr, Vector3(700.0f, 400.0f, 0.0f));
    ASSERT_EQ(screen().getEmitterCount(), 6u);
    const Expected ap[3] = {{"charge_ap_main", 2.0f, 1}, {"charge_ap_sub", 2.0f, 1}, {"charge_ap_sub2", 3.0f, 30}};
    check(screen(), ap);
    // The positions are compared after a step, and the three emitters started for (100, 50) must
    // be at (700, 400) as well. One frame is far shorter than their 2 and 3 seconds, so all six
    // are still alive.
    screen().update(1.0f / 60.0f);
    for (SimpleParticleEmitter* e = screen().getFirstEmitter(); e != nullptr; e = e->m_next) {
        EXPECT_FLOAT_EQ(e->m_position.getX(), 700.0f) << "the last target";
        EXPECT_FLOAT_EQ(e->m_position.getY(), 400.0f);
    }
    // The total stays at 3 in the world and 6 on the screen.
    m_field->emitRewardParticles(2, &m_player, nullptr, Vector3());
    EXPECT_EQ(world().getEmitterCount() + screen().getEmitterCount(), 9u) << "other kinds emit nothing";
}

TEST_F(PickupFlights, EveryGameSpeedLandsTheItem) {
    // The homing step is scaled by the speed before its cap: at speed 2 or
    // more an uncapped step would overshoot the character for ever.
    for (float speed : {1.0f, 2.0f, 3.0f, 3599.9998f}) {
        SCOPED_TRACE(speed);
        // The timer belongs to the application and keeps its value between rounds, so it is put
        // back to 1 after the loop.
        m_app.getFrameTimer().m_speedFactor = speed;
        PickupFlight flight(*m_field);
        flight.start(PickupFlight::kItem, kPlainItem, 1, 0, Vector3(), Vector3(-4.0f, 0.0f, 3.0f));
        const int frames = flyUntilArrival(flight, 600);
        // The hop takes 0.6 s, which is 36 frames of the 1/60 s passed in, whatever the speed
        // factor is. Homing then has at most 61 frames to reach the character.
        EXPECT_GT(frames, 36) << "not before the hop ends";
        EXPECT_LE(frames, 36 + 61);
    }
    m_app.getFrameTimer().m_speedFactor = 1.0f;
    // One item from each of the four speeds, so every arrival granted exactly once.
    EXPECT_EQ(items().getPartyItemCount(kPlainItem), 4u);
}

TEST_F(PickupFlights, PausedOrWithoutAControlledCharacterNothingMovesOrEmits) {
    PickupFlight flight(*m_field);
    flight.start(PickupFlight::kItem, kPlainItem, 1, 0, Vector3(), Vector3(0.0f, 0.0f, 0.0f));
    flight.pause();
    // Pausing the flight has to mark its emitters too, since the particle manager steps them on
    // its own.
    for (std::uint32_t n = 0; n < flight.getEmitterCount(); ++n) {
        EXPECT_NE(flight.getEmitter(n)->m_flags & SimpleParticleEmitRequest::kPaused, 0u);
    }
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(flight.update(1.0f / 60.0f), 0);
        world().update(1.0f / 60.0f);
    }
    EXPECT_EQ(world().getElementCount(), 0u) << "a hidden flight emits nothing";
    EXPECT_EQ(flight.getPosition().getX(), 0.0f);
    flight.resume();
    // Both the character and its id are taken from the field, so nothing is left to home on. The
    // flight then waits with an answer of 0 and does not arrive.
    m_field->setPlayer(nullptr);
    m_field->setPlayerChr(0xFFFF);
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(flight.update(1.0f / 60.0f), 0);
    }
    EXPECT_EQ(flight.getPosition().getX(), 0.0f) << "no controlled character, no move";
    // The loop before this steps the flight but not the particles, so the elements counted next
    // show that the resumed emitters work although the flight stands still.
    world().update(1.0f / 60.0f);
    EXPECT_GT(world().getElementCount(), 0u) << "resumed, it emits";
}

TEST_F(PickupFlights, MissingDefinitionsStillFlyAndGrant) {
    // Definitions are freed before the start, so the flight finds none and has no emitters; its
    // movement and reward must not depend on them. TearDown frees them again, which has to be
    // harmless.
    SimpleParticleManager::freeDefinitions();
    PickupFlight flight(*m_field);
    flight.start(PickupFlight::kItem, kPlainItem, 1, 0, Vector3(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(flight.getEmitterCount(), 0u);
    EXPECT_GT(flyUntilArrival(flight, 200), 0);
    EXPECT_EQ(items().getPartyItemCount(kPlainItem), 1u);
}

TEST_F(PickupFlights, ReleaseAndMapEndLeaveNoEmitter) {
    // An item flight puts its three emitters in the world manager, a point flight its two in the
    // screen manager. Ending the map has to clear both, as the flights are owned by the field.
    PickupFlight* item = m_field->addPickupFlight();
    item->start(PickupFlight::kItem, kPlainItem, 1, 0, Vector3(), Vector3());
    PickupFlight* ap = m_field->addPickupFlight();
    ap->start(PickupFlight::kAP, 10, 0, 0, atPixel(100.0f, 100.0f), Vector3());
    EXPECT_EQ(world().getEmitterCount(), 3u);
    EXPECT_EQ(screen().getEmitterCount(), 2u);
    m_field->ReleaseMap();
    EXPECT_TRUE(m_field->getPickupFlights().isEmpty());
    EXPECT_EQ(world().getEmitterCount(), 0u);
    EXPECT_EQ(screen().getEmitterCount(), 0u);
}

TEST_F(PickupFlights, PointTargetsByPartySize) {
    struct Case {
        std::uint32_t size;
        float x;
        // A party of 0 takes the target for 1, and a party above 4 the target for 4, so the size
        // needs no check by the caller.
        float y;
    } const cases[] = {{0, 1643, 977}, {1, 1643, 977}, {2, 1684, 890}, {3, 1718, 802}, {4, 1746, 709}, {5, 1746, 709}};
    for (const Case& c : cases) {
        EXPECT_EQ(PickupFlight::cpTarget(c.size).getX(), c.x) << c.size;
        EXPECT_EQ(PickupFlight::cpTarget(c.size).getY(), c.y) << c.size;
    }
    // Three members choose the third target, (1718, 802), in the flight started below.
    for (std::uint16_t id : {1, 2, 3}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    PickupFlight flight(*m_field);
    flight.start(PickupFlight::kCP, 5, 0, 0, atPixel(100.0f, 100.0f), Vector3());
    EXPECT_EQ(flight.getTarget().getX(), 1718.0f);
    // Pixel (100, 100) is the world point (-0.896, 0.815, 0); the identity projection of the
    // set-up leads back to 100, so the flight works in pixels from its start.
    EXPECT_NEAR(flight.getPosition().getX(), 100.0f, 1e-3f);
    EXPECT_NEAR(flight.getPosition().getY(), 100.0f, 1e-3f);
    EXPECT_NEAR(length(flight.getVelocity()), 40.0f, 1e-3f);
    // The velocity points away from the target, turned by 15 to 45 degrees.
    const Vector3 away = normalize(flight.getPosition() - flight.getTarget());
    // Both vectors have length 1 here, the velocity after division by its speed of 40, so their
    // dot product is the cosine of the turn. The limits leave 0.1 degree for rounding.
    const float turn = std::acos(dot(away, flight.getVelocity() * (1.0f / 40.0f))) * 180.0f / 3.14159265f;
    EXPECT_GE(turn, 14.9f);
    EXPECT_LE(turn, 45.1f);
    // The duration differs from flight to flight, so a range is checked: 3 s give or take 0.6.
    EXPECT_GE(flight.getDuration(), 2.4f);
    EXPECT_LT(flight.getDuration(), 3.6f);
}

TEST_F(PickupFlights, ApFlightsArriveAndVoiceAtOneHundredAndAtTheCap) {
    // With this work value the maximum is 200, which the cap cases in the table need.
    m_app.setWork(121, 2);
    ASSERT_EQ(items().getMaxAP(), 200);
    struct Case {
        // The voice comes when the points reach 100 or the cap in this step, not when they are
        // already there: 99 + 1 speaks and 100 + 50 does not; 150 + 60 = 210 is cut to 200 and
        // speaks, and 200 + 10 stays silent.
        std::uint16_t before;
        std::uint16_t amount;
        std::uint16_t after;
        bool voice;
    } const cases[] = {{99, 1, 100, true}, {100, 50, 150, false}, {150, 60, 200, true}, {200, 10, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        items().setAP(c.before, false);
        PickupFlight flight(*m_field);
        flight.start(PickupFlight::kAP, c.amount, 0, 0, atPixel(60.0f, 80.0f), Vector3());
        const int frames = flyUntilArrival(flight, 400);
        EXPECT_GT(frames, 1);
        EXPECT_EQ(items().getAP(), c.after);
        // The order matters in the comparison: the arrival sound is queued before the voice.
        // played() also empties the queue, so each case sees its own sounds.
        std::vector<std::string> expected = {"se14085"};
        if (c.voice) {
            expected.push_back("v901");
        }
        EXPECT_EQ(played(), expected);
    }
}

TEST_F(PickupFlights, PointStartsNearTheGaugeOrBehindTheCameraArriveAtOnce) {
    items().setAP(0, false);
    m_app.setWork(121, 2);
    PickupFlight near(*m_field);
    near.start(PickupFlight::kAP, 5, 0, 0, atPixel(1780.0f, 990.0f), Vector3());
    // An immediate arrival still has to grant the points, hence the check of the 5 after it.
    EXPECT_EQ(near.update(1.0f / 60.0f), -1) << "within 30 pixels";
    EXPECT_EQ(items().getAP(), 5);

    // w = -1 for every point: behind the camera.
    m_field->getCamera(nullptr).m_viewProjectionMatrix =
        Matrix4(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, -1));
    PickupFlight behind(*m_field);
    behind.start(PickupFlight::kAP, 5, 0, 0, Vector3(0.1f, 0.1f, 0.1f), Vector3());
    EXPECT_TRUE(std::isfinite(behind.getPosition().getX()));
    // No pixel can be computed for a point behind the camera, so the flight begins on the target
    // and the first update ends it. Its 5 points join the earlier 5.
    EXPECT_EQ(behind.update(1.0f / 60.0f), -1) << "started at the target";
    EXPECT_EQ(items().getAP(), 10);
}

TEST_F(PickupFlights, CpSkipsDownMembersAndCapsAtTheirMaximum) {
    // All three begin alike at 90 of 200, and the two lines after the loop make one of them down
    // and give another a maximum of 100.
    for (std::uint16_t id : {1, 2, 3}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
        KX3App::CharacterStatus* status = m_app.getCharacterStatus(id);
        ASSERT_NE(status, nullptr);
        status->hp = 100;
        status->cp = 90;
        status->maxCp = 200;
    }
    m_app.getCharacterStatus(2)->hp = 0;
    m_app.getCharacterStatus(3)->maxCp = 100;
    PickupFlight flight(*m_field);
    flight.start(PickupFlight::kCP, 30, 0, 0, atPixel(200.0f, 300.0f), Vector3());
    EXPECT_GT(flyUntilArrival(flight, 400), 0);
    // 90 + 30 = 120 for the first. The third would reach 120 too but stops at its maximum of 100.
    EXPECT_EQ(m_app.getCharacterStatus(1)->cp, 120);
    EXPECT_EQ(m_app.getCharacterStatus(2)->cp, 90) << "down";
    EXPECT_EQ(m_app.getCharacterStatus(3)->cp, 100) << "capped";
    // Reaching the maximum brings no voice here, unlike with AP.
    EXPECT_EQ(played(), (std::vector<std::string>{"se14085"}));
}

}  // namespace

namespace {

// With one record left free, a full ring differs from an empty one, so 32 records hold 31 notices.
TEST(ActiveNoticeLog, ARingOf32HoldsThirtyOneInOrderAndRefusesTheNext) {
    UIItem_ActiveNoticeLog log;
    for (std::int32_t n = 0; n < 31; ++n) {
        ASSERT_TRUE(log.addNotice(1, n, n + 1));
    }
    EXPECT_EQ(log.count(), 31u);
    EXPECT_FALSE(log.addNotice(1, 99, 1)) << "full: one record always stays free";
    UIItem_ActiveNoticeLog::Notice notice;
    ASSERT_TRUE(log.takeNotice(notice));
    EXPECT_EQ(notice.id, 0);
    // The arguments after the kind are the values 1 to 8: the id is value 1, the count value 2,
    // and the six optional ones follow.
    EXPECT_TRUE(log.addNotice(2, 40, 5, 6, 7, 8, 9, 10, 11)) << "a slot came free";
    for (std::int32_t n = 1; n < 31; ++n) {
        ASSERT_TRUE(log.takeNotice(notice));
        EXPECT_EQ(notice.id, n);
    }
    ASSERT_TRUE(log.takeNotice(notice));
    EXPECT_EQ(notice.kind, 2);
    EXPECT_EQ(notice.id, 40) << "wrapped round the ring";
    const std::int32_t values[8] = {40, 5, 6, 7, 8, 9, 10, 11};
    for (std::uint32_t v = 1; v <= 8; ++v) {
        EXPECT_EQ(notice.value(v), values[v - 1]) << "value " << v;
    }
    // Value numbers run from 1 to 8; outside that range the answer is 0 and no memory past the
    // record is read.
    EXPECT_EQ(notice.value(0), 0);
    EXPECT_EQ(notice.value(9), 0);
    EXPECT_FALSE(log.takeNotice(notice));
}

// The accepted kinds are 0 to 5. Both ends are tried from inside and outside, and a refused notice
// must not take up a record.
TEST(ActiveNoticeLog, TypesOutsideZeroToFiveAreRefusedWithALine) {
    UIItem_ActiveNoticeLog log;
    for (const std::int32_t type : {-1, 6, 255}) {
        EXPECT_FALSE(log.addNotice(type, 1, 1)) << type;
    }
    EXPECT_EQ(log.count(), 0u);
    EXPECT_TRUE(log.addNotice(5, 1, 7, 2));
    EXPECT_TRUE(log.addNotice(0, 3, 256));
}

TEST(ActiveNoticeLog, ClearingEmptiesTheQueueAndCutsOrFreesTheLines) {
    UIItem_ActiveNoticeLog log;
    ASSERT_TRUE(log.addNotice(1, 5, 1));
    log.cooldown = 0.2f;
    log.waitTimer = 0.1f;
    log.lines[0].life = 4.0f;
    log.lines[1].life = 0.1f;
    // True shortens the visible lines to at most 0.3 s: 4.0 becomes 0.3, while 0.1 stays because
    // clearing must not lengthen a line. False, used below, ends them at once.
    log.clearNotices(true);
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(log.cooldown, 0.0f);
    EXPECT_EQ(log.waitTimer, 0.0f);
    EXPECT_FLOAT_EQ(log.lines[0].life, 0.3f) << "cut short to fade out";
    EXPECT_FLOAT_EQ(log.lines[1].life, 0.1f) << "already shorter";
    log.clearNotices(false);
    EXPECT_EQ(log.lines[0].life, 0.0f);
    EXPECT_EQ(log.lines[1].life, 0.0f);
}

}  // namespace
