// Real input for the tests that drive a game by keys and pads under the
// virtual X server: the window system with a small window as the input's
// main window, SDL's virtual game controllers, events pushed into SDL's
// queue and the window messages pumped as a frame does.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/framework/input/input_device.h"
#include "framework/app/action_table.h"
#include "framework/app/game_application.h"
#include "platform/window/window.h"

namespace FrameworkTest {

class SdlInputRig {
public:
    // The window system and a 320 x 240 window; the action table and the
    // device discovery start afresh.
    void open(const char* title) {
        ::resetActionTable();
        ASSERT_TRUE(Platform::initializeWindowSystem());
        Platform::WindowCreateInfo info;
        info.title = title;
        info.width = 320;
        info.height = 240;
        info.procedure = &Platform::defaultWindowProcedure;
        m_window = Platform::createWindow(info);
        ASSERT_NE(m_window, nullptr);
        Zizuz::PFramework::setInputMainWindow(m_window);
        Zizuz::PFramework::getInputDiscoveryState() = Zizuz::PFramework::PInputDiscoveryState();
    }
    // A virtual game controller (6 axes, 15 buttons); its index, -1 when
    // SDL refuses it. The rig detaches it at close.
    int attachPad(std::uint16_t product, const char* name) {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.vendor_id = 0x5555;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) {
            m_pads.push_back(index);
        }
        return index;
    }
    // A pad attached and opened for its buttons and axes; closed at close.
    void openPad(std::uint16_t product, const char* name, SDL_Joystick** out) {
        const int index = attachPad(product, name);
        ASSERT_GE(index, 0);
        *out = SDL_JoystickOpen(index);
        ASSERT_NE(*out, nullptr);
        m_sticks.push_back(*out);
    }
    // The input devices made and given to the game's mapper, its first pad
    // found; the window then gains the focus.
    void startDevices(FGameApplication& game) {
        ASSERT_EQ(Zizuz::PFramework::createInputDevices(), Zizuz::ZE_RESULT_NO_ERROR);
        game.getInputMapper().attachDevices();
        game.m_firstPad = Zizuz::PFramework::findInputDevice(Zizuz::PFramework::PInputDevice::kPad, 0);
        focus(true);
    }
    // Everything undone in reverse; the game's mapper lets go of the
    // devices first when a game is given.
    void close(FGameApplication* game) {
        if (game != nullptr) {
            game->getInputMapper().detachDevices();
        }
        Zizuz::PFramework::deleteInputDevices();
        Zizuz::PFramework::releaseInputSystem();
        for (SDL_Joystick* stick : m_sticks) {
            SDL_JoystickClose(stick);
        }
        m_sticks.clear();
        for (int index : m_pads) {
            SDL_JoystickDetachVirtual(index);
        }
        m_pads.clear();
        if (m_window != nullptr) {
            Platform::destroyWindow(m_window);
            Platform::terminateWindowSystem();
            m_window = nullptr;
        }
        ::resetActionTable();
    }

    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void focus(bool gained) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(event);
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }
    // The window messages of a frame; a device change starts a discovery.
    void pumpMessages() {
        Platform::WindowMessage message;
        while (Platform::peekMessage(message, true)) {
            if (message.message == Platform::kMessageDeviceChange) {
                Zizuz::PFramework::getInputDiscoveryState().devicesChanged = 1;
            }
        }
    }
    // The messages, then the latch of the mapper's changes: the input half
    // of a frame before the game's own input step.
    void latch(FGameApplication& game) {
        pumpMessages();
        game.getInputMapper().latchChanges();
    }
    Platform::WindowHandle window() const { return m_window; }

private:
    Platform::WindowHandle m_window = nullptr;
    std::vector<int> m_pads;
    std::vector<SDL_Joystick*> m_sticks;
};

}  // namespace FrameworkTest
