/*
 * Shows a character on a screen that is part of a field object, by rendering the character into a
 * target borrowed from the application and putting that texture on one of the object's materials.
 * open borrows the target and leaves the screen hidden, start reveals it, and close hides it and
 * releases everything. render makes one still picture after open and renders on each call once the
 * monitor is started. update places the talk window of a started monitor's character at the
 * monitor's bubble point. The flags of each monitor carry this state between the calls.
 */
#include "game/draw/field_drawables/monitor_mgr.h"

#include <cstring>

#include "engine/core/angles.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

// The monitor owns the copy, which release and the destructor free with delete[]. An empty name
// gives null as well, and showScreen and update then leave that monitor alone.
char* duplicateName(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void showScreen(const MonitorMgr::Monitor& monitor, bool visible) {
    if (monitor.object != nullptr && monitor.screenNode != nullptr) {
        monitor.object->setMeshVisible(monitor.screenNode, visible ? 1 : 0, 1);
    }
}

std::int32_t characterIdOf(const CharWork* character) {
    return character != nullptr ? static_cast<std::int32_t>(character->getId()) : -1;
}

}  // namespace

// Only the copied names are freed here; the application's render slots are given back by release.
MonitorMgr::~MonitorMgr() {
    for (Monitor& monitor : m_monitors) {
        delete[] monitor.screenNode;
    }
}

void MonitorMgr::open(std::int32_t no, CharWork* character, ObjectBase* object, const char* screenNode,
                      std::int32_t materialId) {
    if (no < 0 || no >= static_cast<std::int32_t>(kCount)) {
        frameworkLog(1, "MonitorMgr：番号の指定が正しくありません。(no = %d)\n", no);
        return;
    }
    if (character == nullptr) {
        frameworkLog(1, "MonitorMgr：キャラデータが不正です。\n");
        return;
    }
    if (object == nullptr) {
        frameworkLog(1, "MonitorMgr：オブジェクトデータが不正です\n");
        return;
    }
    Monitor& monitor = m_monitors[no];
    // The character pointer is the mark of a monitor in use, so an open monitor must be released
    // before it can show someone else.
    if (monitor.character != nullptr) {
        frameworkLog(1, "MonitorMgr：使用中です。(no = %d)\n", no);
        return;
    }
    KX3App* app = getApp();
    const std::int32_t id = characterIdOf(character);
    // The application's slots are keyed by character id, not by monitor number. Without an
    // application the result is -1, so app is known to be non-null after the next check.
    const std::int32_t slot = app != nullptr ? app->acquireCharacterRenderSlot(id) : -1;
    if (slot < 0) {
        return;
    }
    Zizuz::PRendering::PRenderTarget* target = app->getCharacterRenderSlot(static_cast<std::uint32_t>(slot)).target;
    if (target == nullptr || target->m_texture == nullptr) {
        // Nothing to show it in: the slot goes back and the monitor stays free.
        app->releaseCharacterRenderSlot(id);
        return;
    }
    // These fields are filled before the texture is changed because release reads the character to
    // give the slot back if the change fails.
    monitor.character = character;
    monitor.object = object;
    monitor.screenNode = duplicateName(screenNode);
    if (object->changeTexture(materialId, static_cast<Zizuz::PRendering::PTexture2D*>(target->m_texture)) != 0) {
        release(no);
        return;
    }
    // Set only after the texture change has succeeded, since start and the still picture in render
    // both depend on this flag.
    monitor.flags |= kOpen;
    // Hidden until start; in the meantime render can put a still picture into the target.
    showScreen(monitor, false);
}

// Works before or after open, but release wipes the values. The still picture is rendered once, so
// a camera changed after it shows only when the monitor is started.
void MonitorMgr::setCamera(std::int32_t no, const float eyeOffset[3], const float angles[4], float zoom) {
    if (no < 0 || no >= static_cast<std::int32_t>(kCount)) {
        return;
    }
    Monitor& monitor = m_monitors[no];
    monitor.eyeOffset = Zizuz::Math::Vector3(eyeOffset[0], eyeOffset[1], eyeOffset[2]);
    // Copies the whole array, so the caller must pass four floats although render uses just the
    // first three.
    std::memcpy(monitor.angles, angles, sizeof monitor.angles);
    monitor.zoom = zoom;
}

void MonitorMgr::setBubblePoint(std::int32_t no, const float point[3]) {
    if (no >= 0 && no < static_cast<std::int32_t>(kCount)) {
        m_monitors[no].bubblePoint = Zizuz::Math::Vector3(point[0], point[1], point[2]);
    }
}

void MonitorMgr::start(std::int32_t no) {
    if (no < 0 || no >= static_cast<std::int32_t>(kCount) || (m_monitors[no].flags & kOpen) == 0) {
        return;
    }
    // From here render no longer stops after one picture, because a started monitor counts as
    // live.
    m_monitors[no].flags |= kStarted;
    showScreen(m_monitors[no], true);
}

void MonitorMgr::close(std::int32_t no) {
    if (no >= 0 && no < static_cast<std::int32_t>(kCount)) {
        // Must come before release, which forgets the object and the node name needed to hide the
        // screen.
        showScreen(m_monitors[no], false);
    }
    release(no);
}

void MonitorMgr::release(std::int32_t no) {
    if (no < 0) {
        return;
    }
    // A number past the last monitor means all of them. The nested calls pass valid numbers only,
    // so the recursion goes one level deep.
    if (no >= static_cast<std::int32_t>(kCount)) {
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(kCount); ++n) {
            release(n);
        }
        return;
    }
    Monitor& monitor = m_monitors[no];
    KX3App* app = getApp();
    // A monitor that is not in use has no character, so releasing it again gives nothing back to
    // the application.
    if (monitor.character != nullptr && app != nullptr) {
        app->releaseCharacterRenderSlot(characterIdOf(monitor.character));
    }
    // Freed before the assignment below, which would otherwise overwrite the only pointer to the
    // name.
    delete[] monitor.screenNode;
    // Clears the flags, camera and bubble point too, so the next open starts from the defaults
    // unless they are set again.
    monitor = Monitor();
}

MonitorMgr::Monitor* MonitorMgr::findByCharacter(std::int32_t characterId) {
    const std::int32_t no = findNumberByCharacter(characterId);
    return no >= 0 ? &m_monitors[no] : nullptr;
}

std::int32_t MonitorMgr::findNumberByCharacter(std::int32_t characterId) const {
    for (std::uint32_t no = 0; no < kCount; ++no) {
        const Monitor& monitor = m_monitors[no];
        // The null test comes first because characterIdOf answers -1 for no character, and a
        // search for -1 would otherwise match an unused monitor. If several match, the lowest
        // number wins.
        if (monitor.character != nullptr && characterIdOf(monitor.character) == characterId) {
            return static_cast<std::int32_t>(no);
        }
    }
    return -1;
}

void MonitorMgr::render() {
    KX3App* app = getApp();
    const CharacterTargetRenderer renderer = getCharacterTargetRenderer();
    for (Monitor& monitor : m_monitors) {
        const bool live = (monitor.flags & kStarted) != 0;
        // True while the monitor is open and has no still picture yet: kOpen alone passes, kOpen
        // with kRenderedOnce does not. A started monitor gets past the next test through live
        // instead.
        const bool still = (monitor.flags & (kOpen | kRenderedOnce)) == kOpen;
        if ((!live && !still) || monitor.character == nullptr) {
            continue;
        }
        if (still) {
            monitor.flags |= kRenderedOnce;
        }
        CharWork& character = *monitor.character;
        // A character riding on another's node is looked at where that node is.
        const FDaeController::NodeHandle* binding =
            character.getParent() != nullptr ? character.getAttachBinding() : nullptr;
        // A character with a parent but no binding is looked at from its own position. The
        // rotation below is the character's own in either case.
        const Zizuz::Math::Vector3 at =
            binding != nullptr ? binding->getWorldMatrix().getTranslation() : character.getPosition();
        const Zizuz::Math::Vector3& turn = character.getRotation();
        // Looked up by id on each call, as the monitor does not store its slot number. A missing
        // application gives -1, so app is not used further down when it is null.
        const std::int32_t slot = app != nullptr ? app->findCharacterRenderSlot(characterIdOf(&character)) : -1;
        if (slot < 0 || renderer == nullptr) {
            continue;
        }
        CharacterTargetRender render;
        render.colour = app->getCharacterRenderSlot(static_cast<std::uint32_t>(slot)).target;
        render.depth = characterDepthTarget(render.colour);
        render.character = &character;
        // The offset is added along the world axes and does not turn with the character.
        render.aim = Zizuz::Math::Vector3(at.getX() + monitor.eyeOffset.getX(), at.getY() + monitor.eyeOffset.getY(),
                                          at.getZ() + monitor.eyeOffset.getZ());
        // The angles are degrees added to the character's rotation in radians, so the camera turns
        // with the character. A second angle of 180 adds about 3.142 and views it from the
        // opposite side.
        render.rotation = Zizuz::Math::Vector3(monitor.angles[0] * kDegreesToRadians + turn.getX(),
                                               monitor.angles[1] * kDegreesToRadians + turn.getY(),
                                               monitor.angles[2] * kDegreesToRadians + turn.getZ());
        // A larger zoom moves the camera away: 0.5 gives a distance of 1.5 and 2 gives 6.
        render.distance = 3.0f * monitor.zoom;
        render.fieldOfView = kFieldOfView;
        render.nearClip = kNearClip;
        render.farClip = kFarClip;
        render.mode = 4;
        render.value1 = 0.0f;
        render.value2 = 0.004f;
        renderer(render);
    }
}

void MonitorMgr::update(const MonitorFieldView& view) {
    for (std::uint32_t no = 0; no < kCount; ++no) {
        Monitor& monitor = m_monitors[no];
        // A monitor without a screen node is skipped here, though render still draws its
        // character.
        if (monitor.character == nullptr || monitor.object == nullptr || monitor.screenNode == nullptr ||
            (monitor.flags & (kOpen | kStarted)) != (kOpen | kStarted)) {
            continue;
        }
        PopupMsgWindow* window =
            view.popupWindow != nullptr ? view.popupWindow(view.field, monitor.character->getId()) : nullptr;
        if (window == nullptr) {
            // The next talk window is placed at the monitor again.
            monitor.flags &= static_cast<std::uint8_t>(~kBubblePlaced);
            continue;
        }
        if ((window->m_flags & Window::kMotionPending) != 0) {
            // Only the first update that sees a motion asks for a new placement. If the motion is
            // pending for three updates, the first clears kBubblePlaced and the other two find
            // kBubbleMotion set and leave it alone.
            if ((monitor.flags & kBubbleMotion) == 0) {
                monitor.flags &= static_cast<std::uint8_t>(~kBubblePlaced);
            }
            monitor.flags |= kBubbleMotion;
        } else {
            // Clearing this lets the next motion trigger a placement again.
            monitor.flags &= static_cast<std::uint8_t>(~kBubbleMotion);
        }
        // The motion flags above are kept up to date even without a camera matrix; the placement
        // itself waits until there is one.
        if (view.viewProjection == nullptr) {
            continue;
        }
        // A bubble the talk bound to this monitor points at its screen in
        // every placement (a following one too), the point kept in step with
        // the camera; another only for the placement below.
        const bool bound = window->monitor == static_cast<std::int32_t>(no);
        // A window not bound to this monitor is left where it is once placed, so it does not
        // follow the camera.
        if ((monitor.flags & kBubblePlaced) != 0 && !bound) {
            continue;
        }
        float screen[4] = {};
        const float point[3] = {monitor.bubblePoint.getX(), monitor.bubblePoint.getY(), monitor.bubblePoint.getZ()};
        (void)worldToScreen(screen, point, view.viewProjection, false);
        window->anchorFixed = true;
        window->fixedAnchor[0] = screen[0];
        window->fixedAnchor[1] = screen[1];
        // A bound window that is already placed only gets the fresh anchor; its position is not
        // calculated again here.
        if ((monitor.flags & kBubblePlaced) != 0) {
            continue;
        }
        window->calcPos(true, false);
        // The anchor had to be fixed while calcPos ran. It stays fixed for a bound window and is
        // let go for any other.
        window->anchorFixed = bound;
        if ((monitor.flags & kBubbleMotion) != 0) {
            // Read after calcPos, so the start values match the new position and not the one the
            // window had before.
            window->startX = window->m_position[0];
            window->startY = window->m_position[1];
            window->startZ = window->m_position[2];
        }
        // Holds until the window goes away or a new motion begins, either of which causes another
        // placement.
        monitor.flags |= kBubblePlaced;
    }
}
