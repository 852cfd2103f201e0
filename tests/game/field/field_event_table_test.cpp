// The event table run over a real field: rows written by tools/tbl switch
// entry boxes and look points by their conditions, the check functions run
// in their order, the first event row is chosen and started, events end
// with their flags and "_END" functions, and an event of another map starts
// after the change to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/field/field_map_tables.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;

// The hooks that write a decimal trace into work 199: each appends its digit.
std::string tracing(const char* name, int digit) {
    return std::string(name) + ":\n  set_work 199 [ work:199 10 * " + std::to_string(digit) + " + ]\n  return\n";
}

std::string functionList(const std::vector<const char*>& names) {
    std::string out;
    for (const char* name : names) {
        out += ".function \"" + std::string(name) + "\" @" + name + "\n";
    }
    return out;
}

constexpr const char* kEventTableSystem = R"(.script system
.function "FC_Battle_Check" @FC_Battle_Check
.function "FC_Event_Check" @FC_Event_Check
.function "FC_EventLast" @FC_EventLast
)";

// Event functions mark their work and wait; EV_First_END marks its own.
constexpr const char* kEvents = R"(EV_First:
  set_work 210 [ 1 ]
  wait 1000
  return
EV_Second:
  set_work 211 [ 1 ]
  return
EV_First_END:
  set_work 212 [ work:212 1 + ]
  wait 1000
  return
)";

constexpr const char* kEventTableMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_req" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_noreq" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_forbid" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_alone1" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_alone0" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_temp" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_forbid2" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_quest" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_other" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_exempt" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_btl" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_ck" pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="EN_none" flag=0x1 pos=0.0,0.0,0.0,0.0,0.0,0.0,2.0,2.0,2.0
)";

constexpr std::uint16_t kSet = 900;    // set before every run
constexpr std::uint32_t kWaitsForMap = 0x2000;  // state bit: an event waits for its map
constexpr std::uint16_t kClear = 901;  // never set

TblTool::Row eventRow(N id, const char* function, const char* map, N type, TblTool::NamedValues more) {
    TblTool::NamedValues values{{"id", id}, {"function", S(function)}, {"map", S(map)}, {"type", type},
                                {"timeType", N{255}}, {"chrId", N{0xFFFF}}};
    values.insert(values.end(), more.begin(), more.end());
    return TblTool::schemaRow("EventTableData", values);
}

class EventTableOnMap : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeScript("scripts/scena/dat/system.dat", std::string(kEventTableSystem) + tracing("FC_Battle_Check", 1) +
                                                        tracing("FC_Event_Check", 3) + tracing("FC_EventLast", 4));
        writeScript("scripts/scena/dat/m0100.dat",
                    ".script m0100\n" + functionList({"CK_Check", "EV_First", "EV_Second", "EV_First_END", "W_Wait"}) +
                        tracing("CK_Check", 2) + kEvents +
                        "W_Wait:\n  event_cmd 13 30\n  set_work 214 [ 1 ]\n  return\n");
        writeScript("scripts/scena/dat/m0200.dat", ".script m0200\n.function \"EV_Away\" @EV_Away\n"
                                                   "EV_Away:\n  set_work 213 [ 1 ]\n  wait 1000\n  return\n");
        writeMap("m0100", kEventTableMap);
        writeMap("m0200", "Ops version=1\n  MapSetting\n");
        TblTool::Table table;
        table.rows = {
            // Conditions: each row switches the box it names.
            eventRow(1, "EN_req", "m0100", 3, {{"requiredFlag", N{kSet}}}),
            eventRow(2, "EN_noreq", "m0100", 3, {{"requiredFlag", N{kClear}}}),
            eventRow(3, "EN_forbid", "m0100", 3, {{"requiredFlag", N{kSet}}, {"forbiddenFlag", N{902}}}),
            eventRow(4, "EN_alone1", "m0100", 3, {}),
            eventRow(5, "EN_alone0", "m0100", 3, {}),
            eventRow(6, "EN_temp", "m0100", 3, {{"systemFlag", N{12}}}),
            eventRow(7, "EN_forbid2", "m0100", 3, {{"requiredFlag", N{kSet}}, {"forbiddenFlag2", N{904}}}),
            eventRow(8, "EN_quest", "m0100", 3, {{"checkFunction", S("QST_CHECK")}, {"checkValue", N{5}}}),
            eventRow(9, "EN_other", "m0200", 3, {{"requiredFlag", N{kSet}}}),
            eventRow(10, "EN_exempt", "m0100", 3, {{"requiredFlag", N{kSet}}, {"exemptTag", N{32}}}),
            eventRow(11, "LP_gate", "m0100", 5, {{"requiredFlag", N{kClear}}}),
            // The check functions, in table order.
            eventRow(20, "EN_btl", "m0100", 3, {{"checkFunction", S("BTL_CHECK")}, {"checkValue", N{905}}}),
            eventRow(21, "EN_ck", "m0100", 3, {{"checkFunction", S("CK_Check")}, {"checkValue", N{905}}}),
            eventRow(22, "EN_none", "m0100", 3, {{"checkFunction", S("NONE")}, {"checkValue", N{906}}}),
            // Two events that both hold; the first follows on with the second.
            eventRow(30, "EV_First", "m0100", 1,
                     {{"requiredFlag", N{910}}, {"option1", N{1}}, {"nextEvent", N{31}}, {"endFlag", N{950}},
                      {"lastFlag", N{951}}}),
            eventRow(31, "EV_Second", "m0100", 1, {{"requiredFlag", N{910}}, {"endFlag", N{952}}, {"lastFlag", N{953}}}),
            eventRow(40, "EV_Away", "m0200", 1, {}),
            // A chain that comes back round.
            eventRow(50, "EV_Loop", "m0100", 0, {{"nextEvent", N{51}}}),
            eventRow(51, "EV_Loop2", "m0100", 0, {{"nextEvent", N{50}}}),
        };
        writeText("data/text/dat/t_evtable.tbl", [&] {
            const TblTool::Bytes bytes = TblTool::writeTable(table);
            return std::string(bytes.begin(), bytes.end());
        }());
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        ASSERT_NE(m_field->getEventTable(), nullptr);
        ASSERT_GT(m_field->getEventTable()->events.count(), 10u);
        enter("m0100", "DefaultEntry");
        const float at[3] = {};
        ASSERT_NE(m_field->addLookPoint("LP_gate", 0, "", 0xFFFF, at, at, 1.0f, 1), nullptr);
        m_app.setFlag(kSet);
        m_app.setFlag(902);
        m_app.setFlag(904);
        m_app.setFlag(905);
        m_app.setTempFlag(12);
        m_app.getQuestManager().setState(5, 1);
        m_app.setWork(199, 0);
    }
    std::uint32_t boxOn(const char* name) const {
        const EntryBox* box = m_field->findEntryBox(name);
        EXPECT_NE(box, nullptr) << name;
        return box != nullptr ? box->flags & EntryBox::kEnabled : 99;
    }
    ScriptScnThread& eventThread() { return m_field->getFieldThread(0); }
};

TEST_F(EventTableOnMap, RowsSwitchByTheirConditionsAndTheStoryLock) {
    EXPECT_FALSE(m_field->runEventTable(1, 0));
    struct Case {
        const char* box;
        std::uint32_t on;
    };
    const Case cases[] = {
        {"EN_req", 1},     {"EN_noreq", 0},  // the required flag
        {"EN_forbid", 0},                    // forbidden after a pass
        {"EN_alone1", 1},  {"EN_alone0", 0},  // no condition: left as they were
        {"EN_temp", 1},                       // a temporary flag
        {"EN_forbid2", 0}, {"EN_quest", 1},  {"EN_other", 0},  // another map's row never acts
        {"EN_btl", 1},     {"EN_ck", 1},     {"EN_none", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxOn(c.box), c.on) << c.box;
    }
    EXPECT_EQ(m_field->findLookPoint("LP_gate")->flags & 1, 0) << "a look point's row switches it off";

    // The story lock: with work 108 at 34 only the exempt rows hold.
    m_app.setFlag(826);
    m_app.setWork(108, 34);
    m_field->runEventTable(1, 0);
    EXPECT_EQ(boxOn("EN_req"), 0u);
    EXPECT_EQ(boxOn("EN_temp"), 0u);
    EXPECT_EQ(boxOn("EN_exempt"), 1u);
    EXPECT_EQ(boxOn("EN_alone1"), 0u) << "locked rows go off whatever their marks";
    m_app.setWork(108, 35);
    m_field->runEventTable(1, 0);
    EXPECT_EQ(boxOn("EN_req"), 1u) << "at 35 the rows switch as they are";
    EXPECT_EQ(boxOn("EN_exempt"), 1u);
    EXPECT_EQ(boxOn("EN_alone1"), 0u) << "and a row without conditions stays";
}

TEST_F(EventTableOnMap, CheckFunctionsRunInTheirOrderAroundTheFlagTest) {
    m_field->runEventTable(1, 0);
    // BTL_CHECK: the battle check, then the event check; a map function,
    // then the event check; NONE: the event check alone.
    EXPECT_EQ(m_app.getWork(199), 13233);
    // Mode 0 tests the same rows but switches only the event rows.
    m_app.setWork(199, 0);
    m_field->findEntryBox("EN_req")->flags = 0;
    m_field->runEventTable(0, 0);
    EXPECT_EQ(m_app.getWork(199), 13233);
    EXPECT_EQ(boxOn("EN_req"), 0u);
}

TEST_F(EventTableOnMap, OnlyTheFirstEventRowIsChosenOrStarted) {
    m_app.setFlag(910);
    m_field->runEventTable(0, 0);
    EXPECT_EQ(m_field->m_runningEventId, 30);
    EXPECT_STREQ(m_field->getRunningEventFunction(), "EV_First");
    EXPECT_FALSE(m_app.checkFlag(777)) << "option1 not 0";
    EXPECT_TRUE(m_app.checkFlag(776)) << "option2 0";
    EXPECT_FALSE(eventThread().isRunning()) << "mode 0 starts nothing";

    m_field->runEventTable(1, 0);
    EXPECT_EQ(m_app.getWork(210), 1) << "started at once";
    EXPECT_EQ(m_app.getWork(211), 0) << "one event row per call";
    EXPECT_TRUE(eventThread().isCurrentFunction("EV_First"));
    EXPECT_EQ(m_app.m_eventStarted, 1);

    // The next event of the running one; none after the last.
    m_field->selectEvent(nullptr, 0);
    EXPECT_EQ(m_field->m_runningEventId, 31);
    EXPECT_STREQ(m_field->getRunningEventFunction(), "EV_Second");
    m_field->selectEvent(nullptr, 0);
    EXPECT_EQ(m_field->m_runningEventId, 0);
    m_field->selectEvent(nullptr, 77);
    EXPECT_EQ(m_field->m_runningEventId, 0) << "an id without a row";

    EXPECT_TRUE(m_field->isEventChainOnMap(30));
    EXPECT_FALSE(m_field->isEventChainOnMap(40)) << "another map's event";
    EXPECT_FALSE(m_field->isEventChainOnMap(50)) << "a chain that loops";
    EXPECT_FALSE(m_field->isEventChainOnMap(77));
}

TEST_F(EventTableOnMap, EndingAnEventSetsItsFlagsAndMayRunItsEndPart) {
    m_sink.clear();
    EXPECT_FALSE(m_field->runEventTable(2, 0x4d));
    EXPECT_TRUE(m_sink.contains(6, "イベントテーブルにイベントID 0x4dはありません。\n"));

    // With the skip request, for an event that waited for its map: the end
    // part runs on the event thread at once.
    m_app.m_eventSkipRequest = 1;
    m_app.m_eventFinished = 1;
    m_app.setStateFlags(m_app.getStateFlags() | kWaitsForMap);
    EXPECT_TRUE(m_field->runEventTable(2, 30));
    EXPECT_EQ(m_app.getStateFlags() & kWaitsForMap, 0u);
    EXPECT_TRUE(m_app.checkFlag(950));
    EXPECT_TRUE(m_app.checkFlag(951));
    EXPECT_EQ(m_app.getWork(199), 4) << "FC_EventLast ran";
    EXPECT_EQ(m_app.getWork(212), 1);
    EXPECT_TRUE(eventThread().isCurrentFunction("EV_First_END"));
    EXPECT_EQ(m_app.m_eventFinished, 0);
    EXPECT_EQ(m_app.m_eventSkipRequest, 1) << "kept while the end part runs";

    // No "_END" function: the end goes on as without the request.
    m_app.setStateFlags(m_app.getStateFlags() | kWaitsForMap);
    EXPECT_FALSE(m_field->runEventTable(2, 31));
    EXPECT_TRUE(m_app.checkFlag(952));
    EXPECT_TRUE(m_app.checkFlag(953));
    EXPECT_EQ(m_app.m_eventSkipRequest, 0);
    EXPECT_EQ(m_app.m_eventFinished, 1);

    // Without the request only the end flag.
    m_app.resetFlag(950);
    m_app.resetFlag(951);
    EXPECT_FALSE(m_field->runEventTable(2, 30));
    EXPECT_TRUE(m_app.checkFlag(950));
    EXPECT_FALSE(m_app.checkFlag(951));
    m_app.resetFlag(950);
    m_field->runEventTable(3, 40);
    m_field->runEventTable(3, 30);
    EXPECT_TRUE(m_app.checkFlag(950)) << "mode 3 sets the end flag of this map's row";
}

// A script waiting on an event's end ends it through the table: it waits
// while the end started the event's end part on the event thread, and on the
// event thread itself the end part takes the waiting function's place.
TEST_F(EventTableOnMap, WaitingOnAnEventsEndHoldsWhileItsEndPartStarts) {
    ScriptScnThread& side = m_field->getFieldThread(2);
    struct Case {
        const char* what;
        bool request;         // the skip request: the end runs the end part
        bool onEventThread;
        bool waits;
    };
    const Case cases[] = {
        {"no request: ended at once", false, false, false},
        {"the end part starts: the waiter holds", true, false, true},
        {"on the event thread the end part runs instead", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eventThread().init();
        side.init();
        m_app.resetFlag(950);
        m_app.setWork(212, 0);
        m_app.setWork(214, 0);
        m_app.m_eventSkipRequest = c.request ? 1 : 0;
        m_app.setStateFlags(m_app.getStateFlags() | kWaitsForMap);
        ScriptScnThread& waiter = c.onEventThread ? eventThread() : side;
        ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &waiter, "W_Wait", true, true, false, true));
        EXPECT_TRUE(m_app.checkFlag(950)) << "the event is ended";
        EXPECT_EQ(side.isRunning(), c.waits);
        EXPECT_EQ(m_app.getWork(214), c.request ? 0 : 1);
        EXPECT_EQ(m_app.getWork(212), c.request ? 1 : 0) << "the end part ran at once";
        if (c.request) {
            EXPECT_TRUE(eventThread().isCurrentFunction("EV_First_END"));
        }
    }
    // The held waiter goes on once the end no longer starts the end part:
    // its next resume ends the event plainly.
    eventThread().init();
    m_app.m_eventSkipRequest = 1;
    m_app.setStateFlags(m_app.getStateFlags() | kWaitsForMap);
    m_app.setWork(214, 0);
    ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &side, "W_Wait", true, true, false, true));
    ASSERT_TRUE(side.isRunning());
    m_app.m_eventSkipRequest = 0;
    side.update(1.0f / 60.0f);
    EXPECT_FALSE(side.isRunning());
    EXPECT_EQ(m_app.getWork(214), 1);
    EXPECT_EQ(m_app.m_eventFinished, 1);
}

// The end part starts once. A script that waits on the event's end asks
// again every frame while the skip request stays set (the end part need not
// clear it): the second ask ends the event, and the end part runs on from
// where it is instead of starting over each frame. A request without an
// event that waited for its map ends the event plainly.
TEST_F(EventTableOnMap, TheEndPartStartsOnceWhileAScriptWaitsOnTheEnd) {
    ScriptScnThread& side = m_field->getFieldThread(2);
    for (const bool waitedForMap : {true, false}) {
        SCOPED_TRACE(waitedForMap ? "the event waited for its map" : "no event waited for its map");
        eventThread().init();
        side.init();
        m_app.setWork(212, 0);
        m_app.setWork(214, 0);
        m_app.m_eventSkipRequest = 1;
        const std::uint32_t flags = m_app.getStateFlags() & ~kWaitsForMap;
        m_app.setStateFlags(waitedForMap ? flags | kWaitsForMap : flags);
        ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &side, "W_Wait", true, true, false, true));
        for (std::uint32_t frame = 0; frame < 5; ++frame) {
            ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
        }
        EXPECT_EQ(m_app.getWork(212), waitedForMap ? 1 : 0) << "the end part ran once, or not at all";
        EXPECT_EQ(eventThread().isCurrentFunction("EV_First_END"), waitedForMap) << "and runs on";
        EXPECT_FALSE(side.isRunning()) << "the waiter went on";
        EXPECT_EQ(m_app.getWork(214), 1);
        EXPECT_EQ(m_app.m_eventSkipRequest, 0);
        EXPECT_EQ(m_app.m_eventFinished, 1);
    }
}

// The player's skip of a table event: the event is done, the field is put
// back, FC_EventLast runs and the event's end part starts on the event
// thread (running with the field's next step); with no table event there is
// nothing to skip and the application says so.
TEST_F(EventTableOnMap, ASkippedTableEventEndsThroughItsEndPart) {
    m_app.setFlag(910);
    m_field->runEventTable(0, 0);
    m_field->runEventTable(1, 0);
    ASSERT_TRUE(eventThread().isCurrentFunction("EV_First"));
    ASSERT_EQ(m_app.m_eventStarted, 1);
    ScriptScnThread& side = m_field->getFieldThread(2);
    ASSERT_TRUE(startScriptFunction(&m_field->getSceneScript(), &side, "EV_First", false, true, false, true));
    m_app.setWork(199, 0);
    m_app.pauseEventForSkip();
    m_app.setEventSkipState(9);
    m_app.finishEventSkip();
    EXPECT_EQ(m_app.getEventSkipState(), 0);
    EXPECT_TRUE(m_app.checkFlag(950)) << "marked done";
    EXPECT_EQ(m_app.m_eventStarted, 0) << "finalized";
    EXPECT_FALSE(side.isRunning()) << "the finalization ends the other threads";
    EXPECT_EQ(m_app.getWork(199), 4) << "FC_EventLast ran";
    EXPECT_TRUE(eventThread().isCurrentFunction("EV_First_END"));
    EXPECT_EQ(m_app.getWork(212), 0) << "not run at once";
    ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    EXPECT_EQ(m_app.getWork(212), 1);

    m_sink.clear();
    m_field->m_runningEventId = 0;
    m_app.setEventSkipState(9);
    m_app.finishEventSkip();
    EXPECT_TRUE(m_sink.contains(6, "未登録イベントはスキップできません。\n"));
}

// The skip button during an event: the menu opens (the event paused, its
// threads held and its windows frozen, the screen dimming) only for an event that may be skipped and that the table
// or the event control knows; the event control's event that asks to end
// without the menu is fast-forwarded at once.
TEST_F(EventTableOnMap, TheSkipButtonOpensTheMenuOnlyForAKnownSkippableEvent) {
    m_app.setFlag(910);
    m_field->runEventTable(0, 0);
    m_field->runEventTable(1, 0);
    ASSERT_TRUE(eventThread().isCurrentFunction("EV_First"));
    ASSERT_EQ(m_field->m_runningEventId, 30);
    struct Case {
        const char* what;
        bool skippable;      // set by the event's script
        bool tableRow;       // the running event has its table row
        std::int32_t control;  // -1 none, else the event control's skip-immediate option
        bool pressed;
        std::int32_t state;  // after the input
        bool controlSkips;   // the event control's skip began
    };
    const Case cases[] = {
        {"skippable table event", true, true, -1, true, 1, false},
        {"not pressed", true, true, -1, false, 0, false},
        {"not declared skippable", false, true, -1, true, 0, false},
        {"no row for the event", true, false, -1, true, 0, false},
        {"the event control's event", false, false, 0, true, 1, false},
        {"the event control's event, at once", false, false, 1, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.setSkippableEvent(c.skippable);
        m_field->m_runningEventId = c.tableRow ? 30 : 0;
        if (c.control >= 0) {
            m_field->m_eventControl.setSkipThread(&eventThread(), static_cast<std::uint8_t>(c.control), 0, 0);
        }
        m_app.setActionHoldFrames(9, c.pressed ? 1 : 0);
        m_app.handleEventSkipInput();
        EXPECT_EQ(m_app.getEventSkipState(), c.state);
        EXPECT_EQ(m_app.isEventPausedForSkip(), c.state == 1);
        EXPECT_EQ(m_app.getEventSkipDimLevel().isRunning(), c.state == 1);
        if (c.state == 1) {
            EXPECT_EQ(m_app.getEventSkipDimLevel().target, 0.5f) << "the screen dims to half";
        }
        EXPECT_EQ(m_field->m_eventControl.isBusy(), c.controlSkips);
        // The open menu holds the event's threads and freezes its windows.
        EXPECT_EQ((eventThread().m_flags & ScriptThread::kPaused) != 0, c.state == 1);
        EXPECT_EQ((m_field->m_popupWindows[3].m_flags & Window::kFrozen) != 0, c.state == 1);
        // Back to no menu, no skip.
        m_app.resumeEventAfterSkip();
        EXPECT_EQ(eventThread().m_flags & ScriptThread::kPaused, 0u);
        EXPECT_EQ(m_field->m_msgWindow.m_flags & Window::kFrozen, 0u);
        m_app.setEventSkipState(0);
        m_app.setActionHoldFrames(9, 0);
        m_app.updateEventSkip(0.2f);
        m_field->m_eventControl.endSkip();
        m_field->m_eventControl.setSkipThread(nullptr, 0, 1, 0);
        m_app.setActionHoldFrames(9, 0);
    }
    EXPECT_EQ(m_app.getWork(250), -1) << "declaring a skippable event sets works 246-255 to -1";
    m_field->m_runningEventId = 30;
}

// The per-tick step takes the skip button only during an event: a cut-scene
// of the map's scene script on the event thread under the cinema bars, or
// the event control's event.
TEST_F(EventTableOnMap, TheSkipStepListensOnlyDuringACutSceneOrAControlledEvent) {
    m_app.setFlag(910);
    m_field->runEventTable(0, 0);
    m_field->runEventTable(1, 0);
    ASSERT_TRUE(eventThread().isCurrentFunction("EV_First"));
    ASSERT_EQ(eventThread().m_kindId, 2) << "the map's scene script";
    m_app.setSkippableEvent(true);
    struct Case {
        const char* what;
        bool bars;
        std::int32_t scriptId;  // of the event thread's script
        bool control;           // the event control's event
        bool threadRuns;
        std::int32_t state;
    };
    const Case cases[] = {
        {"a cut-scene of the map script", true, 2, false, true, 1},
        {"no cinema bars", false, 2, false, true, 0},
        {"another script's event", true, 3, false, true, 0},
        {"the event control's event without bars", false, 3, true, true, 1},
        {"no event on the thread", true, 2, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.getLetterboxBars().target = c.bars ? 1.0f : 0.0f;
        eventThread().m_kindId = c.scriptId;
        const std::uint32_t flags = eventThread().m_flags;
        if (!c.threadRuns) {
            eventThread().m_flags = 0;
        }
        if (c.control) {
            m_field->m_eventControl.setSkipThread(&eventThread(), 0, 0, 0);
        }
        m_app.setActionHoldFrames(9, 1);
        m_app.updateEventSkip(1.0f / 60.0f);
        EXPECT_EQ(m_app.getEventSkipState(), c.state);
        m_app.resumeEventAfterSkip();
        m_app.setEventSkipState(0);
        m_app.setActionHoldFrames(9, 0);
        m_app.updateEventSkip(0.2f);
        m_field->m_eventControl.setSkipThread(nullptr, 0, 1, 0);
        eventThread().m_flags = flags;
    }
    eventThread().m_kindId = 2;
    m_app.getLetterboxBars().target = 0.0f;
}

// The open menu: the skip is refused under flag 842 unless the chapter
// (work 108) allows it and the event has been seen; a refusal shows text 31
// and keeps the menu; the skip button resumes; the dim level's ease takes
// no input.
TEST_F(EventTableOnMap, TheOpenMenuSkipsResumesOrRefusesADeniedSkip) {
    m_app.setFlag(910);
    m_field->runEventTable(0, 0);
    m_field->runEventTable(1, 0);
    m_app.setSkippableEvent(true);
    struct Case {
        const char* what;
        bool denyFlag;     // scenario flag 842
        std::int32_t chapter;
        bool seen;         // the event's end flag 950
        std::int32_t state;
    };
    const Case cases[] = {
        {"no deny flag", false, 40, false, 7},
        {"denied outside the chapters", true, 40, true, 1},
        {"a chapter, not seen", true, 25, false, 1},
        {"a chapter, seen", true, 25, true, 7},
        {"chapter 37, seen", true, 37, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.denyFlag ? m_app.setFlag(842) : m_app.resetFlag(842);
        c.seen ? m_app.setFlag(950) : m_app.resetFlag(950);
        m_app.setWork(108, c.chapter);
        m_app.setEventSkipState(1);
        m_app.setActionHoldFrames(3, 1);
        m_app.handleEventSkipInput();
        EXPECT_EQ(m_app.getEventSkipState(), c.state);
        EXPECT_EQ(m_app.isSystemMessageOpen(false), c.state == 1) << "text 31 shows for a refusal";
        m_app.closeSystemMessage();
        m_app.setActionHoldFrames(3, 0);
    }
    m_app.resetFlag(842);

    // Opened by the button, the menu ignores the button while it dims.
    m_app.setEventSkipState(0);
    m_app.setActionHoldFrames(9, 1);
    m_app.handleEventSkipInput();
    ASSERT_EQ(m_app.getEventSkipState(), 1);
    m_app.setActionHoldFrames(9, 1);
    m_app.handleEventSkipInput();
    EXPECT_EQ(m_app.getEventSkipState(), 1) << "the dim level still eases";
    m_app.updateEventSkip(0.2f);
    m_app.setActionHoldFrames(9, 1);
    m_app.handleEventSkipInput();
    EXPECT_EQ(m_app.getEventSkipState(), 5) << "the button again resumes";
    m_app.resumeEventAfterSkip();
}

TEST_F(EventTableOnMap, AnEventOfAnotherMapStartsAfterTheChange) {
    m_field->selectEvent(nullptr, 40);
    ASSERT_EQ(m_field->m_runningEventId, 40);
    EXPECT_TRUE(m_field->startSelectedEvent(&eventThread()));
    EXPECT_NE(m_app.getStateFlags() & 0x2000u, 0u);
    ASSERT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "m0200");
    EXPECT_STREQ(m_app.getEntryName(), "DefaultEntry");
    for (int step = 0; step < 10 && m_app.isMapChangeRequested(); ++step) {
        ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
    }
    ASSERT_STREQ(m_app.getCurrentMapName(), "m0200");
    // Mode 0 on arrival only takes the row's settings.
    m_field->runEventTable(0, 40);
    EXPECT_EQ(m_app.getWork(213), 0);
    m_field->runEventTable(1, 40);
    EXPECT_EQ(m_app.getWork(213), 1);
    EXPECT_TRUE(eventThread().isCurrentFunction("EV_Away"));
    EXPECT_EQ(m_app.getStateFlags() & 0x2000u, 0u);

    // An event of this map starts on the caller's thread, from its next command.
    m_field->selectEvent(nullptr, 40);
    ScriptScnThread caller;
    caller.init();
    EXPECT_FALSE(m_field->startSelectedEvent(&caller));
    EXPECT_TRUE(caller.isCurrentFunction("EV_Away"));
}

TEST_F(EventTableOnMap, TheTimeOfDayChangesOnlyForAnotherType) {
    const std::int32_t current = m_app.getSystemValue(5);
    EXPECT_EQ(m_field->changeTimeOfDay(255, true), 255);
    EXPECT_EQ(m_field->changeTimeOfDay(current, true), current);
    const std::int32_t other = current == 6 ? 5 : 6;
    EXPECT_EQ(m_field->changeTimeOfDay(other, true), 0);
    EXPECT_EQ(m_app.getSystemValue(5), other);
}

}  // namespace
