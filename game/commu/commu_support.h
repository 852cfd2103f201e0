// What the communication event's pieces share: the application and field
// they run in, VR mode, the placement matrix of items that stand in front
// of the camera, and the sound and button calls.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class FieldMap;
class KX3App;
struct CommuCamera;

namespace CommuSupport {

KX3App* app();
FieldMap* field();
bool isVr();
// Pressed this frame (the press is taken).
bool pressed(std::int32_t action);
void playSe(std::uint16_t id);
// Row vectors: the camera's axes scaled by (scale, -scale, 1) (screen y
// runs down), the last row the point.
void placement(float out[16], const CommuCamera& camera, const Zizuz::Math::Vector3& at, float scale);
// A value that is not finite counts as 0.
inline float finite(float value) { return value - value == 0.0f ? value : 0.0f; }

}  // namespace CommuSupport
