// The DLC check of a loaded game payload: every DLC bit it has set must
// name a DLC the DLC table marks available. DLC 1 and DLC 3 stand in for
// each other: a payload that names one of them while only the other is
// present is repaired instead (its bit, its bonus item's inventory count,
// obtained and new bits and its equipment slot cleared).
#pragma once

#include <cstdint>

class DlcTable;

struct SaveDlcCheck {
    // Problems counted, at most 2: a second one ends the scan.
    std::uint32_t problems = 0;
    // The DLC number of the first problem (-1 none).
    std::int32_t firstMissing = -1;
};

// True when the payload names no missing DLC (after any repair).
bool checkSaveImageDlc(std::uint8_t* payload, const DlcTable* table, SaveDlcCheck& result);
