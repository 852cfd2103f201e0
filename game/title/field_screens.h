// The title-side objects the field map creates: the title and logo screens
// of the maps "title" and "tlogo", the save menus, the route screen, the DLC
// loader and the fast-forward control. Their screens come with the title
// subsystem; here they are set up, started, stepped and closed.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldScreenBase : public Zizuz::PMemoryBase {
public:
    virtual ~FieldScreenBase() = default;
    virtual int setup() { return 0; }
    virtual int close() { return 0; }
    virtual void start() { m_started = true; }
    virtual void update(float) { ++m_updates; }
    bool isStarted() const { return m_started; }
    bool isOpen() const { return m_open; }
    std::uint32_t getUpdateCount() const { return m_updates; }

protected:
    bool m_started = false;
    bool m_open = false;
    std::uint32_t m_updates = 0;
};

class TitleScreen : public FieldScreenBase {};
class LogoScreen : public FieldScreenBase {};
class SaveMenu : public FieldScreenBase {};
class ScpSaveMenu : public FieldScreenBase {};
class RouteSelect : public FieldScreenBase {
public:
    // Shows the route selection; its screen comes with the title subsystem.
    void openSelection(std::int32_t, std::int32_t) { m_open = true; }
};
class DlcLoader : public FieldScreenBase {};

// The fast-forward control: loads the indicator icon "I_HIGHSPEED" and keeps
// the toggle's mode value, the indicator value and its angle.
class FastForwardControl : public FieldScreenBase {
public:
    static constexpr const char* kIconName = "I_HIGHSPEED";
    void start() override {
        FieldScreenBase::start();
        m_iconLoaded = true;
    }
    void release() { m_iconLoaded = false; }
    bool isIconLoaded() const { return m_iconLoaded; }

    std::int32_t m_mode = 0;
    float m_indicator = 0.0f;
    float m_angle = 0.0f;

private:
    bool m_iconLoaded = false;
};
