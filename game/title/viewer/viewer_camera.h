// The character viewer's orbit camera: the sticks, buttons and mouse turn
// into a yaw, a pitch, a distance and a height around the shown character;
// the eye stays out of the character's box, the character sits off-centre
// while the menu is shown, and the player's focus distance drives the
// depth-of-field override. Free on a flat screen; smooth or snap in VR as
// the system data's VR camera mode says (any other mode leaves the camera).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/app/kx3_app.h"
#include "game/tables/chara_viewer_table.h"

class KX3CameraMngr;

namespace CharaViewer {

// What the camera orbits: the shown character's place, box and heights.
class ViewerSubject {
public:
    virtual ~ViewerSubject() = default;
    virtual Zizuz::Math::Vector3 getPosition() const = 0;
    virtual void getBounds(Zizuz::Math::Vector3& corner, Zizuz::Math::Vector3& size) const = 0;
    virtual float getCameraHigh() const = 0;
    virtual float getCameraLow() const = 0;
};

// The frame's input as the camera reads it.
struct ViewerCameraInput {
    float rightX = 0.0f;
    float rightY = 0.0f;
    float leftY = 0.0f;
    bool zoomInHeld = false;     // pad action 4
    bool zoomOutHeld = false;    // pad action 5
    bool zoomInPressed = false;
    bool zoomOutPressed = false;
    bool focusFarHeld = false;   // pad action 6
    bool focusNearHeld = false;  // pad action 7
    bool heightHeld = false;     // pad action 11
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    bool mouseCamera = false;
    float mouseSpeed = 1.0f;
    std::int32_t speedSetting = 3;
    bool invertX = false;
    bool invertY = false;
};

class ViewerCamera {
public:
    static constexpr float kMenuShownOffset = -0.125f;

    // On the first frame of the viewer's main state.
    void begin(ViewerSubject* subject, const DataTable::MapParam* map, KX3CameraMngr& camera,
               KX3App::DepthOfFieldParameters& dof);
    // VR off: the free rule; VR on: mode 1 smooth, 2 snap, other modes nothing.
    void update(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera, KX3App::DepthOfFieldParameters& dof,
                bool vr, std::uint8_t vrMode);
    void updateFree(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera,
                    KX3App::DepthOfFieldParameters& dof);
    void updateVrSmooth(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera);
    void updateVrSnap(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera);
    // The eye's nearest distance: at least m, and as far as the box surface
    // along the line from the eye to the character.
    float fitMinDistance(float m, const Zizuz::Math::Vector3& eye) const;

    void setInputEnabled(bool on) { m_inputEnabled = on; }
    bool isInputEnabled() const { return m_inputEnabled; }
    // Mode 0: the menu is shown (the character sits an eighth of the view
    // aside); 1: hidden (centred); other modes are only kept.
    void setMenuOffset(std::int32_t mode);
    bool isOffsetMoving() const { return m_framing.elapsed != m_framing.duration; }

    float getYaw() const { return m_yaw; }
    float getPitch() const { return m_pitch; }
    float getDistance() const { return m_distance; }
    float getTargetDistance() const { return m_targetDistance; }
    float getHeight() const { return m_height; }
    float getTargetHeight() const { return m_targetHeight; }
    float getFocusDistance() const { return m_focusDistance; }
    float getFocusSpeed() const { return m_focusSpeed; }
    float getFramingOffset() const { return m_framing.current; }
    const Zizuz::Math::Quat& getOrientation() const { return m_orientation; }

private:
    // The held zoom buttons move the wanted distance (between nearest and
    // the map's farthest); the distance eases towards it.
    void stepZoom(float dt, const ViewerCameraInput& input, float nearest);
    void clampHeight(float low);
    void placeEye(KX3CameraMngr& camera, const Zizuz::Math::Vector3& target, const Zizuz::Math::Vector3& eye);

    Zizuz::Math::Quat m_orientation = Zizuz::Math::Quat::identity();
    Zizuz::Math::Quat m_targetOrientation = Zizuz::Math::Quat::identity();
    float m_distance = 0.0f;
    float m_targetDistance = 0.0f;
    float m_height = 0.0f;
    float m_targetHeight = 0.0f;
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    float m_focusDistance = 0.0f;
    float m_focusSpeed = 0.0f;
    const DataTable::MapParam* m_map = nullptr;
    std::int32_t m_offsetMode = 0;
    LerpedValue<float> m_framing = makeFraming();
    ViewerSubject* m_subject = nullptr;
    bool m_inputEnabled = false;
    bool m_snapArmed = false;
    bool m_stepArmed = false;

    static LerpedValue<float> makeFraming() {
        LerpedValue<float> value;
        value.set(kMenuShownOffset, 0.0f, 0);
        return value;
    }
};

}  // namespace CharaViewer
