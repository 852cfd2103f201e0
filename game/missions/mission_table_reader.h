// The reader of the mission table ("t_mission"): the master and limited
// missions with their texts and rewards, and the rows the draws and the
// condition counters use, added to the table set.
#pragma once

class MissionTableSet;

// The table set's rows released, then filled from the table and their
// references checked. False (every row kind empty) when the table is missing
// or unreadable; the table's loader has logged why.
bool readMissionTable(MissionTableSet& set, const char* tableName);
