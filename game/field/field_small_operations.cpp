// Small field operations that scripts, menus and the battle's result call:
// closing the field's windows, hiding the minimap and the shape of a named
// sound object.
#include <cmath>

#include "engine/core/angles.h"
#include "engine/core/ascii_case.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

// Shared by the popup, list and button windows, which can all be passed as a Window. Released
// windows skip the fade, and the others close over Window::kFadeTime.
void closeOrRelease(Window& window, bool atOnce) {
    if (atOnce) {
        window.release();
    } else {
        window.close(Window::kFadeTime);
    }
}

}  // namespace

// The message window fades out whatever atOnce says. Only the popups, the two menu arrays and the
// system dialog obey it, so a caller passing true can still have the message window fading
// afterwards.
void FieldMap::closeFieldWindows(bool atOnce) {
    noteStep("closeFieldWindows");
    m_msgWindow.close(Window::kFadeTime);
    for (PopupMsgWindow& window : m_popupWindows) {
        closeOrRelease(window, atOnce);
    }
    for (ListMenu& menu : m_listMenus) {
        closeOrRelease(menu, atOnce);
    }
    for (ButtonMenu& menu : m_buttonMenus) {
        closeOrRelease(menu, atOnce);
    }
    if (app != nullptr) {
        app->closeSystemDialog(atOnce);
    }
}

// Two separate objects are hidden here, the minimap settings on the heap and the minimap work.
// Either may be missing without keeping the other from being hidden.
void FieldMap::hideMinimap() {
    if (m_heap.minimap != nullptr) {
        m_heap.minimap->hide();
    }
    // The corner map fades out; once it is gone it is no longer drawn.
    if (MinimapWork* work = getMinimapWork(); work != nullptr) {
        work->hide();
    }
}

// Fills out only when it returns true. On a null name, an unknown name or an unusable object, the
// caller's shape keeps its old contents.
bool FieldMap::getSoundShape(SoundShape& out, const char* name) const {
    if (name == nullptr) {
        return false;
    }
    for (const SoundObject* sound : m_soundObjects) {
        if (Zizuz::compareFoldingAsciiCase(sound->seName, name) != 0) {
            continue;
        }
        // Only the first of the name counts.
        if (sound->positions.count() == 0 || sound->seType < SoundShape::kPoint || sound->seType > SoundShape::kBox) {
            // The search ends here instead of trying a later object of the same name. The count
            // test also guards the read of positions[0] below.
            return false;
        }
        const SoundPoint& first = sound->positions[0];
        // Resetting first means a point shape carries no line or box values left over from the
        // caller's earlier use.
        out = SoundShape();
        out.kind = sound->seType;
        out.point = Zizuz::Math::Vector3(first.x, first.y, first.z);
        if (out.kind == SoundShape::kLine) {
            // The line borrows the sound object's own array, so the shape must not be used after
            // that object or its positions change.
            out.linePoints = &sound->positions[0];
            out.linePointCount = sound->positions.count();
        } else if (out.kind == SoundShape::kBox) {
            // The table's rotation is in degrees: 90 becomes about 1.571 radians.
            out.boxYaw = sound->seRotation * kDegreesToRadians;
            out.boxHalfExtents = Zizuz::Math::Vector3(sound->seScale[0], sound->seScale[1], sound->seScale[2]);
        }
        out.volume = sound->seVolume;
        out.range = sound->seRange;
        return true;
    }
    return false;
}

// Does nothing unless bit 28 is set, so a second call is harmless to the camera, the controls and
// the riders.
void FieldMap::leaveBit28Mode() {
    if (app == nullptr || (app->getStateFlags() & StateFlag::kDuct.mask) == 0) {
        return;
    }
    constexpr std::uint32_t kBit7 = 0x80;
    // Bit 7 is down while the warp runs and is raised again after it, whatever it was before. The
    // word is read afresh for the second write, so flag changes made during the warp are kept.
    app->setStateFlags(app->getStateFlags() & ~(StateFlag::kDuct.mask | kBit7));
    cameraMngr.clearFlags(0x44);
    warpToLookPoint(0.0f);
    app->setStateFlags(app->getStateFlags() | kBit7);
    cameraMngr.setFlags(0x4);
    cameraMngr.clearFlags(0x80);
    m_moveTuning.walk = 1.6f;
    if (FieldMinimapSettings* minimap = m_heap.minimap; minimap != nullptr) {
        // The duct's zoom gives way to the minimap's own view values.
        minimap->setZoom(1.0f, minimap->m_viewValues[1], minimap->m_viewValues[2]);
    }
    m_playerControl.reset();
    placeRidersAroundPlayer();
}
