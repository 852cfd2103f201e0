// The process-wide inputs of the joint drivers: the switch word that turns
// IK and spring joints on and off for every controller, the field's wind and
// the camera position billboards face. The field map writes the wind and the
// camera each frame; a menu clears the spring bit while it is open.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

constexpr std::uint32_t kJointSwitchIk = 0x1;
constexpr std::uint32_t kJointSwitchSprings = 0x2;

std::uint32_t getJointSwitches();
void setJointSwitches(std::uint32_t word);

// The source point lies far upwind; the strength is 0 while no wind blows.
const Zizuz::Math::Vector3& windSource();
float windStrength();
void setFieldWind(const Zizuz::Math::Vector3& source, float strength);

// Three floats owned by the field; null before a field is set up.
const float* cameraPosition();
void setCameraPosition(const float* position);

// The phase a new spring joint's wind gust starts at (degrees); each new
// joint moves it 45 further on.
float takeSpringWindPhase();

// Switches 3, no wind, no camera, phase 0: as at start-up.
void resetJointGlobals();
