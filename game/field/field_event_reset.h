// Field-map values an event's end puts back: the screen record that sits
// before the event thread (its two coordinates -1.0, its other three fields
// 0), the four character-marker entries (for no character), the ten name
// entries (released) and two angles (from their saved twins). What each
// controls is settled where it is read.
#pragma once

#include <cstdint>

struct FieldEventResetValues {
    struct ScreenRecord {
        float coordinates[2] = {-1.0f, -1.0f};
        float fields[3] = {};
    };
    struct CharacterMarker {
        std::uint16_t chrId = 0xFFFF;
        std::uint16_t kind = 0;
        float value = 0.0f;
    };
    struct NameEntry {
        static constexpr std::uint32_t kNameLength = 31;
        std::uint16_t chrId = 0xFFFF;
        char name[kNameLength + 1] = {};
    };
    static constexpr std::uint32_t kMarkerCount = 4;
    static constexpr std::uint32_t kNameEntryCount = 10;

    ScreenRecord screenRecord;
    CharacterMarker markers[kMarkerCount];
    NameEntry names[kNameEntryCount];
    float angles[2] = {};
    float savedAngles[2] = {};

    void resetScreenRecord() { screenRecord = ScreenRecord(); }
    void resetMarkers() {
        for (CharacterMarker& marker : markers) {
            marker = CharacterMarker();
        }
    }
    void releaseNames() {
        for (NameEntry& entry : names) {
            entry = NameEntry();
        }
    }
    void restoreAngles() {
        angles[0] = savedAngles[0];
        angles[1] = savedAngles[1];
    }
};
