// The character's phased per-frame update, its world matrix and the model
// controller switches its flags drive.
#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/footstep_table.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

void CharWork::update(float dt, std::int32_t phase) {
    switch (phase) {
        case 0:
            m_graceTimer = m_graceTimer > dt ? m_graceTimer - dt : 0.0f;
            logicStep(dt);
            attachmentStep(dt);
            break;
        case 1:
            modelStep(dt);
            break;
        case 2:
            drawStep(dt);
            break;
        // Any other phase runs all the steps at once in the same order, but does not count down
        // the grace timer.
        default:
            logicStep(dt);
            attachmentStep(dt);
            modelStep(dt);
            drawStep(dt);
            break;
    }
}

void CharWork::logicStep(float dt) {
    if ((m_stateBits & kFlagInactive) != 0) {
        if (m_updateWhenInactive != 0) {
            lookStep(dt);
        }
        return;
    }
    m_aiCountdown = std::max(0.0f, m_aiCountdown - dt);
    if (m_model != nullptr && m_model->getRootNode() != nullptr) {
        // The base setter is called by name because CharWork::setRotation would also move the
        // facing target and so cancel a turn in progress.
        ObjectBase::setRotation(m_facing);
    }
    // Runs after the facing is applied, so the parent's rotation wins. This setRotation is the
    // character's own, which also brings facing and target to the parent's rotation and leaves no
    // turn pending.
    if (m_parent != nullptr && m_attachMode != 0) {
        setRotation(m_parent->getRotation());
        setPosition(m_parent->getPosition());
    }
    // Closes a share of the remaining lean: a third of it at 1/60 s, all of it from 0.05 s up. The
    // cap prevents overshoot on long frames.
    m_leanAngle += std::min(dt * 20.0f, 1.0f) * (m_leanTarget - m_leanAngle);
    lookStep(dt);
    updateIkChains();
    if (isBike()) {
        spinWheels(dt);
    }
    CharWorld& world = getCharWorld();
    // Removing an entry puts another in slot n, so n advances only past a sound that is kept.
    for (std::uint32_t n = 0; n < m_soundIds.count();) {
        if (world.isSoundPlaying(m_soundIds[n])) {
            world.moveSound(m_soundIds[n], m_chrId, m_position);
            ++n;
        } else {
            removeSwapLastValue(m_soundIds, n);
        }
    }
    updateFootsteps(dt);
    if (m_waterState != nullptr) {
        m_waterState->update(dt);
    }
}

void CharWork::attachmentStep(float dt) {
    if ((m_driveSubCharacter != 0 || m_updateWhenInactive != 0) && m_subCharacter != nullptr) {
        // The qualified call runs just the base update, not the sub-character's own phases; its
        // look step is therefore called separately.
        m_subCharacter->ObjectBase::update(dt, -1);
        m_subCharacter->lookStep(dt);
    }
    updateFace(dt);
}

void CharWork::modelStep(float dt) {
    // Cleared before the early return, so an inactive character does not keep the mark from an
    // earlier frame.
    m_controllerUpdated = 0;
    if ((m_stateBits & kFlagInactive) != 0 && m_updateWhenInactive == 0) {
        return;
    }
    m_positionOffset.update(dt);
    m_easedScalar.update(dt);
    ObjectBase::update(dt, -1);
    updateEquipment(dt);
    updateController();
}

// The move constraint joins here with its owner.
void CharWork::drawStep(float dt) {
    if ((m_stateBits & kFlagInactive) != 0) {
        return;
    }
    updateEquipmentColours(dt);
    if (isConstrainMoveBound()) {
        (void)updateConstrainMove();
    }
}

void CharWork::updateController() {
    m_controllerUpdated = 0;
    if (m_model == nullptr || (m_stateBits & (kFlagInactive | kFlagHidden)) != 0 || getOption1() != 0 ||
        m_colour.current.getW() == 0.0f) {
        return;
    }
    m_model->setRenderFlag1((m_stateBits & kFlagInstanceSwitch) != 0);
    // With the real shadows off the blob stands in: the model casts none.
    const bool shadow = (m_stateBits & kFlagShadowOn) != 0 && (m_stateBits & kFlagShadowOff) == 0 &&
                        m_position.getY() <= getObjectWorld().getShadowHeightLimit() && m_shadowHidden == 0 &&
                        !getCharWorld().areRealShadowsOff();
    // The off flag beats the on flag, and a character exactly at the height limit still casts.
    m_model->setShadowCasting(shadow);
    m_controllerUpdated = 1;
}

Matrix4& CharWork::getWorldMatrix(Matrix4& out) const {
    const std::int32_t mountType = getCharWorld().getMountType(m_chrId);
    if (mountType >= 2) {
        // A bike: scaled, moved half a width aside, rolled, turned, placed;
        // no offsets and no lean.
        const Matrix4 scale = Matrix4::scale(m_scale);
        // The shift is applied after the scale, so it has to be in scaled units: a scale of 2 in x
        // moves the bike by -1.
        const Matrix4 shift = Matrix4::translation(Vector3(-0.5f * m_scale.getX(), 0.0f, 0.0f));
        const Matrix4 roll = Matrix4::rotationZ(m_rotation.getZ());
        Matrix4 turn;
        eulerToMatrix4(turn, m_rotation.getX(), m_rotation.getY(), 0.0f);
        // Read from right to left: scale, shift, roll, turn, then placement. The roll therefore
        // acts about an axis already moved aside, and changing the order moves the bike.
        out = Matrix4::translation(m_position) * turn * roll * shift * scale;
        return out;
    }
    const Vector3 p = m_position - m_stepOffset;
    const Vector3 angles(m_rotation.getX(), m_rotation.getY(), 0.0f);
    if (m_offsetIsLocal != 0) {
        composeTransform(out, p, angles, m_scale);
        // With w at 0 the offset is rotated and scaled but not translated, so it can be added to
        // the position afterwards.
        const Vector4 local = out * Vector4(m_positionOffset.current, 0.0f);
        out.setTranslation(p + local.getXYZ());
    } else {
        composeTransform(out, p + m_positionOffset.current, angles, m_scale);
    }
    // Roll was left at 0 in the angles above so that it can be joined with the lean here. Mixing
    // the first two columns turns the model about its own Z axis and leaves the translation alone;
    // at 90 degrees x becomes y and y becomes -x.
    const float a = m_rotation.getZ() + m_leanAngle;
    if (a != 0.0f) {
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Both columns are copied before either is written, since each new one needs both old
        // ones.
        const Vector4 x = out.getCol(0);
        const Vector4 y = out.getCol(1);
        out.setCol(0, x * c + y * s);
        out.setCol(1, y * c - x * s);
    }
    return out;
}
