// The camp's screens on the demo field: a freshly generated game root with
// the camp's makers installed, the application started and its field on the
// demo field map, stepped by frames of a sixtieth of a second under a fixed
// time step. Pads are pressed for one frame and let go the next.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/sound/sound_base.h"

#include "game/camp/field_menus.h"
#include "tests/game/title/screens/title_demo_fixture.h"

namespace CampTest {

class CampFieldOnDemo : public TitleTest::TitleOnDemo {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::uint32_t kPadCancel = 1;
    static constexpr std::uint32_t kPadConfirm = 2;
    static constexpr std::uint32_t kPadCamp = 3;
    static constexpr std::uint32_t kPadUp = 12;
    static constexpr std::uint32_t kPadRight = 13;
    static constexpr std::uint32_t kPadDown = 14;
    static constexpr std::uint32_t kPadLeft = 15;

    void SetUp() override;
    void TearDown() override;
    // The makers the field's menus come from, installed before the
    // application starts and taken back after it ends: the camp screens and
    // the camp menu unless a fixture chooses others.
    virtual void installScreens();
    virtual void uninstallScreens();

    CampMenu& camp() { return *field().getHeapMembers().campMenu; }
    void frames(int count);
    void press(std::uint32_t pad);
    // Frames while the camp menu is open and its widgets still move (at most
    // a second): it ignores confirm and cancel until they settle.
    void waitForCampMenu();
    // Frames until done holds (at most the count); whether it does.
    bool runUntil(const std::function<bool()>& done, int count = 600);

    // The sound layer's command queue in the application's place, without
    // a device to drain it: what the menus ask for stays there to be read.
    void listenToSounds();
    // The sound effects asked for since the last call, by file name.
    std::vector<std::string> takeSounds();
    // Whether one of the names holds the file name.
    static bool holds(const std::vector<std::string>& names, const std::string& file);

    FSoundBase m_sound;
    FSoundBase* m_appSound = nullptr;
    std::size_t m_soundsSeen = 0;
};

}  // namespace CampTest
