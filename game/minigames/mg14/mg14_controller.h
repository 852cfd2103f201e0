// The player's mech under the pad: attacks with a three-hit combo, the gun
// with its stance switch, guard, the quick step, action 19, walking, walking
// back, dashing and turning, and the lock-on that picks the enemy faced.
// Everything ends as requests, a move speed, a mover direction and a facing.
#pragma once

#include <cstdint>

#include "game/field/player_control_state.h"

class MiniGame14;

namespace MG14 {
class Chr;
}

class MiniGame14Controller {
public:
    // What the controller reads of the pad, the field and the camera; the
    // default reads the application, the field map and its camera.
    class Input {
    public:
        virtual ~Input() = default;
        // Logical pad actions (mode 0 held, 1 pressed).
        virtual bool padAction(std::uint32_t action, std::uint32_t mode, bool withStick);
        // Game actions 1000 confirm, 1001 cancel.
        virtual bool gameAction(std::int32_t action, std::uint32_t mode);
        virtual void stick(float& x, float& y);
        virtual bool dash();
        virtual bool playerControl();
        virtual bool comboWindow();
        virtual void closeComboWindow();
        // The camera's back vector (from the look-at point toward the eye)
        // and its position.
        virtual void cameraBack(float& x, float& y, float& z);
        virtual void cameraPosition(float& x, float& y, float& z);
        // Whether a field character of that id is on the map.
        virtual bool hasCharacter(std::uint16_t id);
    };

    class Stick : public PlayerControllerStick {
    public:
        void update(float dt) override;
        Input* input = nullptr;
    };

    explicit MiniGame14Controller(MiniGame14* owner);
    // The resume's reset: stick cleared, latch 1, attacks blocked 0.25 s.
    void reset();
    void update(MG14::Chr& player, float dt);
    MG14::Chr* selectTarget(MG14::Chr& player, MG14::Chr* current, MG14::Chr* const* chrs, std::uint32_t count,
                            float dt);
    void setInput(Input* input);
    Input& input() { return *m_input; }

    MiniGame14* game = nullptr;
    Stick stick;
    float attackBlock = 0.25f;
    std::uint32_t latch = 1;
    // The controller's per-frame value, cleared by the reset.
    float frameValue = 0.0f;
    std::uint32_t modeWord = 1;

private:
    // The movement of a frame without an action (or a refused one).
    void moveWithStick(MG14::Chr& player, float dt, bool facingTowardTarget, float& wishYaw, float& turnRate);
    Input m_defaultInput;
    Input* m_input = &m_defaultInput;
};
