// The joint drivers' process-wide inputs.
#include "framework/animation/joint_globals.h"

#include <cmath>

namespace {

// Keeps the shared inputs in file-local variables, which the functions below read and overwrite
// without any locking. The starting values here are repeated in resetJointGlobals, so a changed
// default has to be changed in both places.
std::uint32_t gJointSwitches = kJointSwitchIk | kJointSwitchSprings;
Zizuz::Math::Vector3 gWindSource = Zizuz::Math::Vector3::zero();
float gWindStrength = 0.0f;
const float* gCameraPosition = nullptr;
float gSpringWindPhase = 0.0f;

}  // namespace

std::uint32_t getJointSwitches() { return gJointSwitches; }

void setJointSwitches(std::uint32_t word) { gJointSwitches = word; }

const Zizuz::Math::Vector3& windSource() { return gWindSource; }

float windStrength() { return gWindStrength; }

void setFieldWind(const Zizuz::Math::Vector3& source, float strength) {
    gWindSource = source;
    gWindStrength = strength;
}

const float* cameraPosition() { return gCameraPosition; }

// Keeps the pointer, not the floats, so they must stay alive until another pointer or null
// replaces it.
void setCameraPosition(const float* position) { gCameraPosition = position; }

float takeSpringWindPhase() {
    // Returned before the step: after a reset, calls give 0, 45 and so on to 315, then 0 again.
    const float phase = gSpringWindPhase;
    gSpringWindPhase = std::fmod(gSpringWindPhase + 45.0f, 360.0f);
    return phase;
}

void resetJointGlobals() {
    gJointSwitches = kJointSwitchIk | kJointSwitchSprings;
    gWindSource = Zizuz::Math::Vector3::zero();
    gWindStrength = 0.0f;
    gCameraPosition = nullptr;
    gSpringWindPhase = 0.0f;
}
