// The battle's cut-in as the controller fills it: the faces it shows (a
// character id and a kind: 0 the character, 1 its giant-robot unit). Its
// pictures, render targets and animation come with the battle's break
// stance and presentation.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;

class UIBtlCutIn : public UIItem {
public:
    static constexpr std::uint32_t kFaceCapacity = 8;
    struct Face {
        std::uint16_t id = 0xFFFF;
        std::int32_t kind = 0;
    };

    // False when the cut-in holds its most faces.
    bool addFace(std::uint16_t id, std::int32_t kind);
    // The character's own face queued (false when full or null).
    bool addChar(const BattleCharWork* character);
    void clearFaces() { m_faceCount = 0; }
    std::uint32_t faceCount() const { return m_faceCount; }
    const Face& face(std::uint32_t n) const { return m_faces[n]; }
    // The cut-in's step (0 idle; 6, 14, 22 and 27 its resting steps).
    std::int32_t state = 0;
    // The link scenes' phases: 7 and 15 prepare the rush's and the burst's
    // cut-in, 10 and 18 play them, 21 finishes, 23 shows the boost cut-in
    // and 26 closes it. Without its pictures the cut-in cannot prepare and
    // reports 0 (the scenes then go on without it); the boost cut-in shows
    // (25) and closes (0) at once.
    void setPhase(std::int32_t phase);

private:
    Face m_faces[kFaceCapacity];
    std::uint32_t m_faceCount = 0;
};
