// What the course's objects ask of the running game, answered on the
// application: the stick and the camera settings, sounds, voices and pad
// vibration, the game's script, the game's effect files and the HUD's
// popups.
#pragma once

#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_camera.h"

namespace Mg12 {

class Game;

class FieldCourseHost : public CourseHost, public CameraInputSource {
public:
    explicit FieldCourseHost(Game& game) : m_game(game) {}

    void stick(float& x, float& y) override;
    float randomRange(float a, float b) override;
    void vibrate(float left, float right, float seconds) override;
    void playSe(std::int32_t id, const Zizuz::Math::Vector3* at, const CharWork* owner) override;
    void stopSe(std::int32_t id) override;
    bool riderVoicePlaying(const CharWork* rider1, const CharWork* rider2) override;
    void callScript(const char* function) override;
    EffectPlayWork* playEffect(std::int32_t file, const Zizuz::Math::Vector3& at, float scale, float alpha) override;
    EffectPlayWork* playEffectOn(std::int32_t file, CharWork* object, const char* node) override;
    void placeEffect(EffectPlayWork* work, const Zizuz::Math::Vector3& at, float yaw) override;
    void fadeEffect(EffectPlayWork* work, float alpha, float seconds) override;
    void stopEffect(EffectPlayWork* work) override;
    bool isEffectPlaying(const EffectPlayWork* work) override;
    void showScorePopup(std::int32_t points) override;

    CameraInput readCameraInput() override;

private:
    Game& m_game;
};

}  // namespace Mg12
