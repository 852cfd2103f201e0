// The battle controller as far as the application drives it every tick: its
// phase (0 while no battle runs) and the per-frame update of its interface
// object, the battle's menus and HUD, which the battle interface installs.
#pragma once

#include <cstdint>

// What the battle controller updates every frame as its interface.
class BattleInterfaceObject {
public:
    virtual ~BattleInterfaceObject() = default;
    virtual void update(float dt) = 0;
};

class BattleProc {
public:
    // The battle's per-frame interface update: the interface object, when
    // present, is updated with dt.
    void updateInterface(float dt);

    // The main battle phase; 0 = no battle running.
    std::int32_t phase = 0;
    BattleInterfaceObject* ui = nullptr;
};
