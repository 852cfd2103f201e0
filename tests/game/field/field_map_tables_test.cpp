// The field's three tables read from files written by tools/tbl.
#include <gtest/gtest.h>

#include "game/field/field_map_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TblTool::schemaRow;

// Each test builds rows in memory with schemaRow, has the fixture write them out as table files,
// and reads them back through EventTable, FaceTable and MarkerTable. The files must be written
// before a table is constructed, because the tests make no separate load call afterwards. Between
// them the tests check how a row's kind is matched, which cutin record a detail row goes to,
// whether field values survive the trip, and what the tables hold when no file was written.
class FieldMapTables : public TableTest::TableFixture {};

TEST_F(FieldMapTables, EventAndMarkerKindsMatchByContainingTheNameFaceKindsExactly) {
    writeRows("t_evtable", {schemaRow("EventGroupData", {{"groupId", std::int64_t{3}}, {"name", std::string("grp")}}),
                            schemaRow("EventTableData", {{"id", std::int64_t{7}},
                                                         {"function", std::string("EV_Open")},
                                                         {"map", std::string("tlogo")},
                                                         {"type", std::int64_t{1}},
                                                         {"checkFunction", std::string("NONE")},
                                                         {"timeType", std::int64_t{255}},
                                                         {"option2", std::int64_t{4}}})});
    // A kind that holds the name counts as an event row.
    TblTool::Row longer = schemaRow("EventTableData", {{"id", std::int64_t{8}}, {"function", std::string("EV_Two")}});
    // The row is built from the EventTableData schema first and renamed afterwards, so its values
    // keep that layout and the kind string is the only difference.
    longer.kind = "EventTableDataEx";
    writeRows("t_marker", {schemaRow("MarkerTableData", {{"markerId", std::int64_t{5}},
                                                         {"mapName", std::string("tlogo")},
                                                         {"placement", std::int64_t{3}},
                                                         {"label", std::string("EN_a")},
                                                         {"z", 2.5}})});
    // The id -1 is an ordinary key here: findFace(-1) has to return this row, so the sign must
    // survive both writing and reading.
    TblTool::Row face = schemaRow("PopupMsgFaceCharData", {{"charaId", std::int64_t{-1}}, {"faceName", std::string("f0")}});
    TblTool::Row faceLonger = face;
    // Only the kind differs from the first face row. Faces match the whole kind, unlike events,
    // where a longer kind is still accepted.
    faceLonger.kind = "PopupMsgFaceCharDataX";
    writeRows("t_face", {face, faceLonger});
    {
        TblTool::Table table;
        table.rows = {schemaRow("EventGroupData", {{"groupId", std::int64_t{3}}, {"name", std::string("grp")}}),
                      schemaRow("EventTableData", {{"id", std::int64_t{7}},
                                                   {"function", std::string("EV_Open")},
                                                   {"map", std::string("tlogo")},
                                                   {"type", std::int64_t{1}},
                                                   {"checkFunction", std::string("NONE")},
                                                   {"timeType", std::int64_t{255}},
                                                   {"option2", std::int64_t{4}}}),
                      longer};
        // Three rows stand under this name: one group, event 7 and the longer-kind event 8. They
        // give the counts of one group and two events expected below.
        writeTable("t_evtable", table);
    }

    EventTable events;
    // The counts are asserted rather than expected, because the lines that follow index into the
    // arrays and must not run on an empty one.
    ASSERT_EQ(events.groups.count(), 1u);
    EXPECT_STREQ(events.groups[0].name, "grp");
    ASSERT_EQ(events.events.count(), 2u);
    const EventTable::Event* e = events.findEvent(7);
    // findEvent answers null for an unknown id, as with 99 below, so the test has to stop here
    // before it reads through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->function, "EV_Open");
    EXPECT_STREQ(e->map, "tlogo");
    EXPECT_STREQ(e->checkFunction, "NONE");
    EXPECT_EQ(e->timeType, 255);
    EXPECT_EQ(e->option2, 4);
    // This is the row with the longer kind. Finding it by its function name shows that its fields
    // were read as those of an event row, not just counted.
    EXPECT_NE(events.findEventByName("EV_Two"), nullptr);
    EXPECT_EQ(events.findEventByName("ev_two"), nullptr) << "names match exactly";
    EXPECT_EQ(events.findEvent(99), nullptr);

    MarkerTable markers;
    ASSERT_EQ(markers.markers.count(), 1u);
    EXPECT_TRUE(markers.markers[0].filled);
    EXPECT_EQ(markers.markers[0].markerId, 5);
    EXPECT_STREQ(markers.markers[0].label, "EN_a");
    // The row's x, y and z land in position[0] to position[2], so z is the last element. 2.5 has
    // an exact float form.
    EXPECT_FLOAT_EQ(markers.markers[0].position[2], 2.5f);

    FaceTable faces;
    EXPECT_EQ(faces.popupFaces.count(), 1u) << "a longer face kind is not a face row";
    EXPECT_NE(faces.findFace(-1), nullptr);
    EXPECT_EQ(faces.findFace(12), nullptr);
}

// Row order matters in this table: a detail row joins a cutin record with its charaId only if that
// record came earlier in the file.
TEST_F(FieldMapTables, EarlyAndThirtyThirdDetailRowsAreDropped) {
    TblTool::Table table;
    // No CutinCharData row for id 2 has been read yet when this one comes. Had it taken slot 0,
    // the later rows would each move up by one and slot 1 would hold 0 instead of 1.
    table.rows.push_back(schemaRow("CutinCharDetailData", {{"charaId", std::int64_t{2}}, {"kindA", std::int64_t{1}}}));
    table.rows.push_back(schemaRow("CutinCharData", {{"charaId", std::int64_t{2}}, {"red", std::int64_t{255}}}));
    // n runs from 0 to 32 and is stored in value0 as the row's mark. Rows 0 to 31 fill the slots,
    // and the row marked 32 is the one left over.
    for (int n = 0; n < 33; ++n) {
        table.rows.push_back(schemaRow("CutinCharDetailData", {{"charaId", std::int64_t{2}},
                                                               {"kindA", std::int64_t{n % 100}},
                                                               {"kindB", std::int64_t{0}},
                                                               {"value0", static_cast<double>(n)}}));
    }
    writeTable("t_face", table);
    FaceTable faces;
    const FaceTable::Cutin* cutin = faces.findCutin(2);
    ASSERT_NE(cutin, nullptr);
    // Colour bytes are scaled by 255, so red 255 becomes 1.0.
    EXPECT_FLOAT_EQ(cutin->color[0], 1.0f);
    // The record is given no alpha value, yet the fourth component has to come out as 1.
    EXPECT_FLOAT_EQ(cutin->color[3], 1.0f);
    // Slot n holds detail row n of those after the record: the early row and
    // the 33rd found no slot.
    for (std::uint32_t n = 0; n < FaceTable::kDetailSlots; ++n) {
        // This also catches a surplus row that overwrites a slot: the last slot would then hold 32
        // instead of 31, or slot 0 would hold 32 after a wrap.
        EXPECT_FLOAT_EQ(cutin->details[n].values[0], static_cast<float>(n)) << n;
    }
}

// Every field of the six row kinds with a value of its own, written by the
// writer's schemas and read back by the game's tables: a schema and its
// reader that disagree on a field's place or width show here.
TEST_F(FieldMapTables, EveryFieldOfTheSixRowKindsRoundTrips) {
    TblTool::Table events;
    // The numbers differ from field to field, so two swapped fields cannot pass unnoticed. Some
    // also probe the width or sign: 40001 is above the signed 16-bit maximum of 32767, -7 needs a
    // signed id, and 65535 uses all the bits of a 16-bit field.
    events.rows = {schemaRow("EventGroupData", {{"groupId", std::int64_t{40001}}, {"name", std::string("group")}}),
                   schemaRow("EventTableData", {{"id", std::int64_t{-7}},           {"function", std::string("EV_F")},
                                                {"exemptTag", std::int64_t{3}},     {"unread", std::int64_t{4}},
                                                {"text1", std::string("one")},      {"text2", std::string("two")},
                                                {"endFlag", std::int64_t{5}},       {"lastFlag", std::int64_t{6}},
                                                {"map", std::string("m0100")},      {"type", std::int64_t{8}},
                                                {"nextEvent", std::int64_t{9}},     {"chrId", std::int64_t{10}},
                                                {"checkFunction", std::string("CK")}, {"systemFlag", std::int64_t{12}},
                                                {"requiredFlag", std::int64_t{13}}, {"forbiddenFlag", std::int64_t{14}},
                                                {"checkValue", std::int64_t{15}},   {"forbiddenFlag2", std::int64_t{16}},
                                                {"timeType", std::int64_t{17}},     {"option1", std::int64_t{18}},
                                                {"option2", std::int64_t{65535}}})};
    writeTable("t_evtable", events);
    // Both lists start with the named fields and are completed by the loops below. They must be
    // complete before schemaRow turns them into rows.
    TblTool::NamedValues face{{"charaId", std::int64_t{-2}}, {"faceName", std::string("face")}};
    TblTool::NamedValues detail{{"charaId", std::int64_t{6}}, {"kindA", std::int64_t{-3}}, {"kindB", std::int64_t{4}}};
    for (int n = 0; n < 11; ++n) {
        // param0 is 0.5 and param10 is 10.5. Halves are exact in binary, so the change from double
        // to float loses nothing.
        face.push_back({"param" + std::to_string(n), 0.5 + n});
    }
    for (int n = 0; n < 13; ++n) {
        // value0 is -1.25 and value12 is -16.25, again exact in a float. The negative values show
        // that the sign is kept.
        detail.push_back({"value" + std::to_string(n), -1.25 * (n + 1)});
    }
    TblTool::Table faces;
    // The CutinCharData row has to stand before its detail row, or the detail would find no record
    // to join.
    faces.rows = {schemaRow("PopupMsgFaceCharData", face),
                  schemaRow("CutinCharData", {{"charaId", std::int64_t{6}}, {"red", std::int64_t{51}},
                                              {"green", std::int64_t{102}}, {"blue", std::int64_t{204}}}),
                  schemaRow("CutinCharDetailData", detail)};
    writeTable("t_face", faces);
    TblTool::Table markers;
    // The values run from 21 to 28 in field order, with charaId negative to check its sign, so a
    // wrong value in a failure points to the field it was taken from.
    markers.rows = {schemaRow("MarkerTableData",
                              {{"markerId", std::int64_t{21}}, {"stage", std::int64_t{22}}, {"value1", std::int64_t{23}},
                               {"mapName", std::string("m0200")}, {"value2", std::int64_t{24}}, {"value3", std::int64_t{25}},
                               {"value4", std::int64_t{26}}, {"placement", std::int64_t{27}}, {"charaId", std::int64_t{-28}},
                               {"label", std::string("mark")}, {"x", 1.5}, {"y", -2.5}, {"z", 3.5}})};
    writeTable("t_marker", markers);

    EventTable eventTable;
    ASSERT_EQ(eventTable.groups.count(), 1u);
    EXPECT_EQ(eventTable.groups[0].groupId, 40001);
    EXPECT_STREQ(eventTable.groups[0].name, "group");
    ASSERT_EQ(eventTable.events.count(), 1u);
    // This refers to an element owned by eventTable, so the table has to outlive the checks made
    // through it.
    const EventTable::Event& e = eventTable.events[0];
    EXPECT_EQ(e.id, -7);
    EXPECT_STREQ(e.function, "EV_F");
    EXPECT_STREQ(e.text1, "one");
    EXPECT_STREQ(e.text2, "two");
    EXPECT_STREQ(e.map, "m0100");
    EXPECT_STREQ(e.checkFunction, "CK");
    // The order here must match that of wanted, and a failure names the index: field 3 is
    // lastFlag, written as 6. List initialisation allows no narrowing, so these members must have
    // unsigned types of at most 16 bits.
    const std::uint16_t words[] = {e.exemptTag,    e.unread,        e.endFlag,    e.lastFlag,       e.type,
                                   e.nextEvent,    e.chrId,         e.systemFlag, e.requiredFlag,   e.forbiddenFlag,
                                   e.checkValue,   e.forbiddenFlag2, e.timeType,  e.option1,        e.option2};
    const std::uint16_t wanted[] = {3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 65535};
    // The bound comes from wanted alone, so a field added to one array has to be added to the
    // other as well. Both hold 15 values now.
    for (std::size_t n = 0; n < std::size(wanted); ++n) {
        EXPECT_EQ(words[n], wanted[n]) << "16-bit field " << n;
    }

    FaceTable faceTable;
    const FaceTable::PopupFace* popup = faceTable.findFace(-2);
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->faceName, "face");
    for (int n = 0; n < 11; ++n) {
        EXPECT_FLOAT_EQ(popup->params[n], 0.5f + static_cast<float>(n)) << n;
    }
    const FaceTable::Cutin* cutin = faceTable.findCutin(6);
    ASSERT_NE(cutin, nullptr);
    // The bytes divide by 255: 51 gives 0.2, 102 gives 0.4 and 204 gives 0.8. Three different
    // values also show a swapped channel.
    EXPECT_FLOAT_EQ(cutin->color[0], 0.2f);
    EXPECT_FLOAT_EQ(cutin->color[1], 0.4f);
    EXPECT_FLOAT_EQ(cutin->color[2], 0.8f);
    // The only detail row follows its record and so takes slot 0. Its kindA is negative, which an
    // unsigned read would turn into a large number.
    EXPECT_EQ(cutin->details[0].kindA, -3);
    EXPECT_EQ(cutin->details[0].kindB, 4);
    for (int n = 0; n < 13; ++n) {
        EXPECT_FLOAT_EQ(cutin->details[0].values[n], -1.25f * static_cast<float>(n + 1)) << n;
    }

    MarkerTable markerTable;
    ASSERT_EQ(markerTable.markers.count(), 1u);
    const MarkerTable::Marker& m = markerTable.markers[0];
    EXPECT_EQ(m.markerId, 21);
    EXPECT_EQ(m.stage, 22);
    EXPECT_EQ(m.value1, 23);
    EXPECT_STREQ(m.mapName, "m0200");
    EXPECT_EQ(m.value2, 24);
    EXPECT_EQ(m.value3, 25);
    EXPECT_EQ(m.value4, 26);
    EXPECT_EQ(m.placement, 27);
    EXPECT_EQ(m.charaId, -28);
    EXPECT_STREQ(m.label, "mark");
    EXPECT_FLOAT_EQ(m.position[0], 1.5f);
    EXPECT_FLOAT_EQ(m.position[1], -2.5f);
    EXPECT_FLOAT_EQ(m.position[2], 3.5f);
}

// This test writes no table file. The tables must still construct, count zero rows and answer
// lookups with null, so callers can use them without checking for a file first.
TEST_F(FieldMapTables, MissingTablesAreEmpty) {
    EventTable events;
    FaceTable faces;
    MarkerTable markers;
    EXPECT_EQ(events.events.count(), 0u);
    EXPECT_EQ(events.findEvent(1), nullptr);
    EXPECT_EQ(faces.findFace(-1), nullptr);
    EXPECT_EQ(markers.markers.count(), 0u);
}

}  // namespace
