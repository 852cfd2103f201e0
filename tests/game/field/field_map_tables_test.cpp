// The field's three tables read from files written by tools/tbl.
#include <gtest/gtest.h>

#include "game/field/field_map_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TblTool::schemaRow;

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
    longer.kind = "EventTableDataEx";
    writeRows("t_marker", {schemaRow("MarkerTableData", {{"markerId", std::int64_t{5}},
                                                         {"mapName", std::string("tlogo")},
                                                         {"placement", std::int64_t{3}},
                                                         {"label", std::string("EN_a")},
                                                         {"z", 2.5}})});
    TblTool::Row face = schemaRow("PopupMsgFaceCharData", {{"charaId", std::int64_t{-1}}, {"faceName", std::string("f0")}});
    TblTool::Row faceLonger = face;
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
        writeTable("t_evtable", table);
    }

    EventTable events;
    ASSERT_EQ(events.groups.count(), 1u);
    EXPECT_STREQ(events.groups[0].name, "grp");
    ASSERT_EQ(events.events.count(), 2u);
    const EventTable::Event* e = events.findEvent(7);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->function, "EV_Open");
    EXPECT_STREQ(e->map, "tlogo");
    EXPECT_STREQ(e->checkFunction, "NONE");
    EXPECT_EQ(e->timeType, 255);
    EXPECT_EQ(e->option2, 4);
    EXPECT_NE(events.findEventByName("EV_Two"), nullptr);
    EXPECT_EQ(events.findEventByName("ev_two"), nullptr) << "names match exactly";
    EXPECT_EQ(events.findEvent(99), nullptr);

    MarkerTable markers;
    ASSERT_EQ(markers.markers.count(), 1u);
    EXPECT_TRUE(markers.markers[0].filled);
    EXPECT_EQ(markers.markers[0].markerId, 5);
    EXPECT_STREQ(markers.markers[0].label, "EN_a");
    EXPECT_FLOAT_EQ(markers.markers[0].position[2], 2.5f);

    FaceTable faces;
    EXPECT_EQ(faces.popupFaces.count(), 1u) << "a longer face kind is not a face row";
    EXPECT_NE(faces.findFace(-1), nullptr);
    EXPECT_EQ(faces.findFace(12), nullptr);
}

TEST_F(FieldMapTables, EarlyAndThirtyThirdDetailRowsAreDropped) {
    TblTool::Table table;
    table.rows.push_back(schemaRow("CutinCharDetailData", {{"charaId", std::int64_t{2}}, {"kindA", std::int64_t{1}}}));
    table.rows.push_back(schemaRow("CutinCharData", {{"charaId", std::int64_t{2}}, {"red", std::int64_t{255}}}));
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
    EXPECT_FLOAT_EQ(cutin->color[0], 1.0f);
    EXPECT_FLOAT_EQ(cutin->color[3], 1.0f);
    // Slot n holds detail row n of those after the record: the early row and
    // the 33rd found no slot.
    for (std::uint32_t n = 0; n < FaceTable::kDetailSlots; ++n) {
        EXPECT_FLOAT_EQ(cutin->details[n].values[0], static_cast<float>(n)) << n;
    }
}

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
