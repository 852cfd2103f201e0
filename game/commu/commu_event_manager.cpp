// The communication-event scene's manager: building and releasing its
// widgets, the start operations the scene script calls, and the frame.
#include "game/commu/commu_event_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/commu/commu_support.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;

namespace {

constexpr const char* kImageName = "I_MG_COMMU";
constexpr float kVrScale = 0.185f;
constexpr float kVrDistance = 0.35f;
constexpr float kVrLift = -0.05f;
constexpr float kHelpPixel = 0.7f / 540.0f;
constexpr float kHelpPixelVr = 1.0f / 540.0f;
constexpr float kHelpDistance = 2.0f;

// The new manager has no widgets yet; create() builds them.
CommuEventScene* makeManager() { return new CommuEventManager; }

}  // namespace

// ---- Shared support ----

namespace CommuSupport {

KX3App* app() { return getApp(); }

// Null without an application, which is why isVr() then reports false.
FieldMap* field() {
    KX3App* application = getApp();
    return application != nullptr ? static_cast<FieldMap*>(application->getFieldMap()) : nullptr;
}

bool isVr() {
    const FieldMap* map = field();
    return map != nullptr && map->isVrMode();
}

bool pressed(std::int32_t action) {
    KX3App* application = getApp();
    return application != nullptr && application->checkAction(action, 1);
}

void playSe(std::uint16_t id) {
    if (KX3App* application = getApp()) {
        (void)application->playSe(id, 1.0f, nullptr);
    }
}

// Writes a row-vector matrix whose last row is the translation. The up axis is negated so that
// item y grows downwards, as on a screen: with scale 0.5, item point (2, 4) lands 1 unit to the
// right of and 2 units below the given position. The back axis stays unscaled.
void placement(float out[16], const CommuCamera& camera, const Vector3& at, float scale) {
    const Vector3 rows[3] = {camera.right * scale, camera.up * -scale, camera.back};
    for (int r = 0; r < 3; ++r) {
        out[r * 4] = rows[r].getX();
        out[r * 4 + 1] = rows[r].getY();
        out[r * 4 + 2] = rows[r].getZ();
        out[r * 4 + 3] = 0.0f;
    }
    out[12] = at.getX();
    out[13] = at.getY();
    out[14] = at.getZ();
    out[15] = 1.0f;
}

}  // namespace CommuSupport

// On failure the output is left untouched, so callers must test the result before using it.
bool CommuCamera::get(CommuCamera& out) {
    KX3App* application = getApp();
    KX3CameraMngr* camera = application != nullptr ? application->getCameraMngr() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    const Zizuz::PMatrix4x3& m = camera->getWorldTransform().m_matrix;
    out.eye = m.getTranslation();
    out.right = m.getColumn0();
    out.up = m.getColumn1();
    out.back = m.getColumn2();
    // A zero angle would divide by zero below, and one near pi would bring the distance close to
    // 0. Values outside the range, NaN included, fall back to 45 degrees, which gives a distance
    // of about 2.414.
    const float fov = camera->m_FOV > 0.0f && camera->m_FOV < 3.1f ? camera->m_FOV : 0.7853982f;
    out.fitDistance = 1.0f / std::tan(fov / 2.0f);
    return true;
}

// ---- The manager ----

CommuEventManager::CommuEventManager() = default;

CommuEventManager::~CommuEventManager() { release(); }

// A widget that fails to build is logged but kept, so the scene goes on with what it has. After
// release() the selector is null again and a new call builds everything afresh.
void CommuEventManager::create() {
    // A built manager keeps its widgets: building again would leak them and
    // find its effect ids taken.
    if (m_selector != nullptr) {
        return;
    }
    KX3App* application = CommuSupport::app();
    if (application != nullptr && m_imageEntry == nullptr) {
        TextureMgr& textures = application->getTextureMgr();
        // An already loaded image is looked up first, and loading is tried only when that finds
        // nothing.
        m_imageEntry = textures.findTexture(kImageName);
        m_imageEntry = m_imageEntry != nullptr ? m_imageEntry : textures.loadTexture(kImageName, nullptr, 0, -1);
        m_image = m_imageEntry != nullptr ? m_imageEntry->texture : nullptr;
        if (m_image == nullptr) {
            Zizuz::logPrintf(1, "CommuEventManager: the image %s is missing\n", kImageName);
        }
    }
    m_selector = new UIItem_CommuEventSelect;
    if (m_selector != nullptr && !m_selector->build(m_image)) {
        Zizuz::logPrintf(1, "CommuEventManager: the selector cannot be built\n");
    }
    m_closest = new ClosestPart;
    if (m_closest != nullptr && !m_closest->build(m_image)) {
        Zizuz::logPrintf(1, "CommuEventManager: the look marker cannot be built\n");
    }
    // The flag is read only here. With it set there is no help page: openHelp() does nothing and
    // isHelpOpen() stays false.
    if (application == nullptr || !application->checkFlag(kNoHelpFlag)) {
        m_help = new Help;
        if (m_help != nullptr && !m_help->build()) {
            Zizuz::logPrintf(1, "CommuEventManager: the help image is missing\n");
        }
    }
}

// Widgets are deleted before the image they were built with is released. Every pointer is nulled,
// so a second call, such as the destructor's after an explicit release, does nothing.
void CommuEventManager::release() {
    delete m_selector;
    m_selector = nullptr;
    delete m_closest;
    m_closest = nullptr;
    delete m_help;
    m_help = nullptr;
    if (m_imageEntry != nullptr) {
        if (KX3App* application = CommuSupport::app()) {
            application->getTextureMgr().releaseTexture(m_imageEntry);
        }
        m_imageEntry = nullptr;
    }
    m_image = nullptr;
}

// The gaze answer is optional: without a character, part bits or a look marker the link stays null
// and the selector starts without one. Otherwise the gaze part is armed first and handed over with
// the same time limit.
void CommuEventManager::startSelect(std::uint8_t expected, CharWork* character, float timeLimit, float markerDelay,
                                    float fillTime, std::uint8_t parts) {
    if (m_selector == nullptr) {
        return;
    }
    timeLimit = CommuSupport::finite(timeLimit);
    ClosestPart* link = nullptr;
    if (character != nullptr && parts != 0 && m_closest != nullptr) {
        // Adding kSelectionMode marks the gaze as part of a selection: head and body, 0x3, become
        // 0x13. Cancelling is off because the cancel button already answers with panel B.
        m_closest->arm(character, timeLimit, markerDelay, fillTime, static_cast<std::uint8_t>(parts | kSelectionMode),
                       false);
        link = m_closest;
    }
    m_selector->start(expected, timeLimit, link);
}

// Reads 0 until the selector reaches kFinished, so a script polling it gets no answer while the
// closing states still run.
std::int32_t CommuEventManager::getSelectResult() const {
    return m_selector != nullptr && m_selector->getState() == UIItem_CommuEventSelect::kFinished
               ? m_selector->getResult()
               : 0;
}

void CommuEventManager::startPick(CharWork* character, float timeLimit, float markerDelay, float fillTime) {
    if (m_closest != nullptr) {
        // 15 includes the head, body and prop bits (1 + 2 + 4) and leaves kSelectionMode (16)
        // clear. Cancelling is allowed here.
        m_closest->arm(character, CommuSupport::finite(timeLimit), markerDelay, fillTime, 15, true);
    }
}

void CommuEventManager::restartPick() {
    if (m_closest != nullptr) {
        m_closest->reset();
    }
}

std::int32_t CommuEventManager::getPickResult() const { return m_closest != nullptr ? m_closest->getResult() : 0; }

// Only sets the done flag, which stops the stepping and the marker drawing; the result stays
// readable through getPickResult().
void CommuEventManager::finishPick() {
    if (m_closest != nullptr) {
        m_closest->setDone();
    }
}

void CommuEventManager::setPickProp(ObjectBase* prop) {
    if (m_closest != nullptr) {
        m_closest->setProp(prop);
    }
}

void CommuEventManager::openHelp() {
    if (m_help != nullptr) {
        m_help->open();
    }
}

bool CommuEventManager::isHelpOpen() const { return m_help != nullptr && m_help->getState() != Help::kIdle; }

void CommuEventManager::update(float dt) {
    KX3App* application = CommuSupport::app();
    // While the view mode switches the whole scene stands still: no countdown, gaze or help state
    // advances, and render() draws nothing.
    if (application != nullptr && application->isViewModeSwitching()) {
        return;
    }
    dt = CommuSupport::finite(dt);
    // The selector runs before the gaze part, so a gaze result produced by step() this frame can
    // reach it on the next one at the earliest.
    if (m_selector != nullptr) {
        (void)m_selector->update(dt);
    }
    // A pick counts only between arming with a character and being marked done; render() applies
    // the same test to the marker.
    if (m_closest != nullptr && m_closest->getTarget() != nullptr && !m_closest->isDone()) {
        m_closest->step(dt);
    }
    if (m_help != nullptr) {
        (void)m_help->update(dt);
    }
}

void CommuEventManager::render() {
    KX3App* application = CommuSupport::app();
    if (application != nullptr && application->isViewModeSwitching()) {
        return;
    }
    if (m_selector != nullptr) {
        m_selector->render();
    }
    if (m_closest != nullptr && m_closest->getTarget() != nullptr && !m_closest->isDone() &&
        m_closest->getMarker() != nullptr) {
        m_closest->getMarker()->render();
    }
    // The help page is drawn last, after the selector and the marker, and is skipped when no
    // camera is available.
    CommuCamera camera;
    if (m_help != nullptr && CommuCamera::get(camera)) {
        // A plane two units in front of the eye; the screen point on the
        // view axis is (960, 540), (660, 640) in VR.
        const bool vr = CommuSupport::isVr();
        const float pixel = vr ? kHelpPixelVr : kHelpPixel;
        const float axisX = vr ? 660.0f : 960.0f;
        const float axisY = vr ? 640.0f : 540.0f;
        const Vector3 centre = camera.eye - camera.back * kHelpDistance;
        float matrix[16];
        // Shifts the origin left and up so that the axis point falls on the plane's centre. On a
        // flat screen, item point (960, 540) moves right by 960 pixels and down by 540, cancelling
        // the shift exactly.
        CommuSupport::placement(matrix, camera, centre - camera.right * (axisX * pixel) + camera.up * (axisY * pixel),
                                pixel);
        m_help->renderIn3D(matrix);
    }
}

// The selector's placement in front of the camera: a flat screen fits it
// to the view, VR holds it close and a little low.
void CommuEventManager::UIItem_CommuEventSelect::place() {
    CommuCamera camera;
    if (!CommuCamera::get(camera)) {
        return;
    }
    const bool vr = CommuSupport::isVr();
    // 540 item units make one world unit on a flat screen, so a height of 1080 becomes the 2 units
    // that fitDistance fills the view with. In VR the same 540 units shrink to 0.185, seen from
    // 0.35 away.
    const float s = (vr ? kVrScale : 1.0f) / 540.0f;
    const float distance = vr ? kVrDistance : camera.fitDistance;
    // The VR lift is along world y, not the camera's up axis, so the 0.05 drop stays vertical when
    // the head tilts.
    const Vector3 at = camera.eye - camera.back * distance + Vector3(0.0f, vr ? kVrLift : 0.0f, 0.0f);
    CommuSupport::placement(m_matrix, camera, at, s);
}

// Only registers the maker; no manager is created by this call itself.
void installCommuEventManager() { setCommuEventMaker(&makeManager); }
