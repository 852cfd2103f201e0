// The free-fly world-matrix controller: moves a world transform like a
// free-flying camera, along its own axes, turning by yaw and pitch about the
// world's up axis, looking at a point or jumping to a position.
#pragma once

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "engine/scene/world_matrix_controller.h"

namespace Zizuz {

// Every operation rebuilds the full matrix from the packed transform, changes
// it and writes it back, so both always hold the same transform. A result
// that is not finite (non-finite arguments) is refused: the transform stays
// as it was and a warning is written once.
class PWorldMatrixFlyController : public PWorldMatrixController, public PMemoryBase {
public:
    PWorldMatrixFlyController();

    // The axes and the position become the matrix's first three and fourth columns.
    void setFromMatrix(const Math::Matrix4& matrix) override;
    // Forward is against the backward axis: a positive distance moves along -z.
    void moveForward(float distance) override;
    void pan(float right, float up) override;
    // Adds yaw about the world's +y and subtracts pitch from the elevation of
    // the backward axis; the right axis stays level. Pitch is not limited:
    // turning past the vertical flips the frame over. A backward axis of zero
    // length counts as +z.
    void rotate(float yaw, float pitch) override;
    void setPosition(const Math::Point3& position);
    // Turns the frame so that -z points at the point, the right axis level
    // unless the point lies almost straight above or below. A point at the
    // position itself gives no direction: the frame stays as it is.
    void lookAt(const Math::Point3& point);

private:
    template <class Change>
    void change(Change change);
};

}  // namespace Zizuz
