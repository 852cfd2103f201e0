// The boat course's game object: the course's objects and the flags of the
// run with their counts.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"
#include "game/minigames/boat/mg12_camera.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_flag.h"

class FieldMap;

namespace Mg12 {

class Game : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kPickUpSe = 5131;

    virtual ~Game();

    // The flags of a course and difficulty along the boat's current route.
    void createFlags(std::int32_t course, std::int32_t difficulty);
    void releaseFlags();
    void updateFlags(float dt);
    // The float against every standing flag; several may be collected at once.
    void checkFlagHits();

    CourseHost* host = nullptr;
    FieldMap* field = nullptr;
    DataTable* table = nullptr;
    Boat* boat = nullptr;
    Banana* banana = nullptr;
    Zizuz::PArray<Flag*> flags;
    // Flags collected in this run.
    std::int32_t normalFlags = 0;
    std::int32_t specialFlags = 0;
    // The HUD's score.
    std::int32_t hudScore = 0;
};

}  // namespace Mg12
