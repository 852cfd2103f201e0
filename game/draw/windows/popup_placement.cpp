// Where a speech bubble stands: over its speaker, clamped to the screen, or
// at the fixed places the shared placement block asks for.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/popup_picture_anchor.h"
#include "game/draw/windows/popup_talk_scene.h"
#include "game/draw/windows/window_placement.h"

namespace {

// The offset bubble kinds 5 to 8 add to the centred x.
float kindOffset(std::int32_t kind) {
    // Kinds 5 and 7 shift left, 6 and 8 right, and other kinds stay centred: over an anchor at x
    // 960 a 400 wide bubble starts at 760, but at 632 for kind 5.
    if (kind == 5 || kind == 7) {
        return -128.0f;
    }
    if (kind == 6 || kind == 8) {
        return 128.0f;
    }
    return 0.0f;
}

// The bubble rows of a party scene: the first free override pair takes the
// bubble's x and the row's height, for this one placement.
void holdTalkRow(WindowPlacementBlock& block, float x, std::int32_t column) {
    // A block with either half already set is left as it is, so a place asked for earlier wins
    // over the party row.
    if (block.x != WindowPlacementBlock::kNone || block.y != WindowPlacementBlock::kNone) {
        return;
    }
    block.x = static_cast<std::int16_t>(x);
    // Columns 0, 1 and 2 give 750, 745 and 740; column 3 leaves that sequence and gives 690.
    block.y = static_cast<std::int16_t>(column == 3 ? 750 - 60 : 750 - 5 * column);
    block.mode = WindowPlacementBlock::kOneShot;
    block.style = WindowPlacementBlock::kNoStyle;
}

PopupPictureAnchor g_pictureAnchor = nullptr;
void* g_pictureAnchorContext = nullptr;

}  // namespace

void setPopupPictureAnchor(PopupPictureAnchor lookup, void* context) {
    g_pictureAnchor = lookup;
    g_pictureAnchorContext = context;
}

// A context that has since been replaced must not remove its successor's lookup, so the pair goes
// only when the context matches.
void clearPopupPictureAnchor(void* context) {
    if (g_pictureAnchorContext == context) {
        g_pictureAnchor = nullptr;
        g_pictureAnchorContext = nullptr;
    }
}

// With no lookup installed this gives false and leaves out unwritten, so a caller may read out
// only after true.
bool findPopupPictureAnchor(const CharWork& speaker, float out[2]) {
    return g_pictureAnchor != nullptr && g_pictureAnchor(g_pictureAnchorContext, speaker, out);
}

// Modes 1 and 2 take the override y as the bottom edge. Modes 2 and 4 measure x from the right of
// the screen: 100 with a width of 600 gives 1920 - 100 - 600 = 1220.
void PopupMsgWindow::placeFixed(const WindowPlacementBlock& block) {
    const float ox = static_cast<float>(block.x);
    const float oy = static_cast<float>(block.y);
    const bool hasX = block.x != WindowPlacementBlock::kNone;
    const bool hasY = block.y != WindowPlacementBlock::kNone;
    float x = m_position[0];
    float y = m_position[1];
    switch (block.mode) {
        case 1: x = ox; y = oy - m_height; break;
        case 2: x = 1920.0f - ox - m_width; y = oy - m_height; break;
        case 3: x = ox; y = oy; break;
        case 4: x = 1920.0f - ox - m_width; y = oy; break;
        case 5:
        case 6:
            // These modes centre an axis that has no override, so both axes are written and the
            // checks after the switch are passed over.
            x = hasX ? ox : 960.0f - m_width / 2.0f;
            y = hasY ? oy : 540.0f - m_height / 2.0f;
            m_position[0] = x;
            m_position[1] = y;
            return;
        default: x = ox; y = oy; break;
    }
    // Without an override ox holds the kNone marker as a number, and what was computed from it
    // must not reach the position.
    if (hasX) {
        m_position[0] = x;
    }
    if (hasY) {
        m_position[1] = y;
    }
}

// Works in layers, later ones overriding earlier ones: anchor and screen clamp, party row or fixed
// place, face side and size, final clamp, start position. The early returns leave the placement
// block untouched, so a one-shot request stays pending for the next call that gets through.
void PopupMsgWindow::calcPos(bool force, bool keep) {
    const bool keepPosition =
        !keep && (m_flags & kPopup) != 0 && startW > 0.0f && startH > 0.0f && (faceShown != 0 || (m_flags & kFixedTextSize) != 0);
    if (speaker == nullptr || ((m_flags & kFollowSpeaker) == 0 && !force)) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    WindowPlacementBlock& block = getWindowPlacementBlock();
    TextSpeaker& ops = app->getTextSpeaker();
    // A speaker that is no real character hangs its bubble over the player.
    const CharWork* character = block.mode == 0 ? ops.getBubbleCharacter(*speaker) : speaker;
    float x = 0.0f;
    float y = 0.0f;
    float picture[2];
    if (findPopupPictureAnchor(*speaker, picture)) {
        // A speaker shown in a picture: the bubble points at the picture.
        textAnchor[0] = picture[0];
        textAnchor[1] = picture[1];
        x = block.x != WindowPlacementBlock::kNone ? static_cast<float>(block.x) : picture[0] - m_width / 2.0f;
        y = block.y != WindowPlacementBlock::kNone ? static_cast<float>(block.y) : picture[1] - m_height;
    } else if (anchorFixed) {
        textAnchor[0] = fixedAnchor[0];
        textAnchor[1] = fixedAnchor[1];
        x = block.x != WindowPlacementBlock::kNone ? static_cast<float>(block.x) : fixedAnchor[0] - m_width / 2.0f;
        y = block.y != WindowPlacementBlock::kNone ? static_cast<float>(block.y) : fixedAnchor[1] - m_height;
    } else if (character != nullptr) {
        float anchor[2];
        // These kinds hang below the projected point with their top edge on it; the others stand
        // above it with their bottom edge on it.
        const bool low = bubbleKind == 3 || bubbleKind == 4 || bubbleKind == 7 || bubbleKind == 8;
        const float w = ops.projectHead(*character, low ? -0.3f : 0.15f, anchor);
        if (w <= 0.0f) {
            // Behind the camera: the bottom edge of the screen.
            anchor[1] = 1080.0f;
        }
        textAnchor[0] = anchor[0];
        textAnchor[1] = anchor[1];
        const float o = -m_width / 2.0f + kindOffset(bubbleKind);
        if (low) {
            x = anchor[0] + o + (faceShown != 0 ? 384.0f : 0.0f);
            y = anchor[1];
        } else {
            x = anchor[0] + o;
            y = anchor[1] - m_height;
        }
    } else {
        frameworkLog(6, "Popup::calcPos:: chr is NULL\n");
    }
    // Keeps a 54 pixel border. The right limit is applied last, so a window wider than 1812 runs
    // past the left border instead of the right.
    x = std::min(1866.0f - m_width, std::max(54.0f, x));
    y = std::max(54.0f, y);
    // A low bubble of height 200 whose speaker is behind the camera has y 1080 here and moves up
    // to 826.
    if (y > 1026.0f) {
        y = 1026.0f - m_height;
    }
    if (force) {
        x = std::trunc(x);
        y = std::trunc(y);
    }
    m_position[0] = x;
    m_position[1] = y;
    // The position is stored first because placeTalkRow starts from it. It may also fill in the
    // block, so fixedX and fixedY are worked out only afterwards.
    if (!placeTalkRow(block)) {
        placeFixed(block);
    }
    const bool fixedX = block.mode == 5 || block.mode == 6 || block.x != WindowPlacementBlock::kNone;
    const bool fixedY = block.mode == 5 || block.mode == 6 || block.y != WindowPlacementBlock::kNone;
    if (faceShown != 0) {
        std::int32_t side = faceShown;
        // The block's mode decides the side before the automatic choice does. That choice compares
        // the window's centre with the screen's, and a speaker in view overrides it with their own
        // side of the camera.
        if (block.mode == 1 || block.mode == 3 || block.mode == 5) {
            side = kFaceLeft;
        } else if (block.mode == 2 || block.mode == 4 || block.mode == 6) {
            side = kFaceRight;
        } else if (faceShown == kFaceAuto && (m_flags & kMotionPending) == 0) {
            side = m_position[0] + m_width / 2.0f < 960.0f ? kFaceLeft : kFaceRight;
            PopupTalkScene scene;
            if (queryPopupTalkScene(*speaker, scene) && scene.inView) {
                side = scene.rightOfCamera ? kFaceRight : kFaceLeft;
            }
        }
        if (side == kFaceLeft) {
            setOrigin(324.0f, marginTop, 60.0f, marginBottom);
        } else if (side == kFaceRight) {
            setOrigin(60.0f, marginTop, 324.0f, marginBottom);
        }
        // While kMotionPending is set an automatic side stays unresolved: faceShown and the
        // margins are left alone, so a later call can still choose.
        if (side == kFaceLeft || side == kFaceRight) {
            faceShown = side;
        }
        calcSize();
        // Several modes subtract m_width or m_height, so the fixed place is applied again after
        // calcSize.
        placeFixed(block);
        if (!fixedX) {
            float fx = textAnchor[0] - m_width / 2.0f + kindOffset(bubbleKind);
            if (faceShown == kFaceRight) {
                // For a width of 600 and a marginRight of 324 this limit is 1320, and the clamp
                // below then brings x down to 1296.
                fx = std::min(fx, 1920.0f - (m_width - marginRight + 384.0f - 60.0f));
            }
            m_position[0] = std::min(1896.0f - m_width, std::max(24.0f, fx));
        }
    }
    if (!fixedY) {
        float fy = std::max(24.0f, m_position[1]);
        // Beside a face the window's bottom edge may not rise above 352, so a height of 200 needs
        // y of at least 152.
        if (faceShown != 0) {
            fy = std::max(fy, 384.0f - m_height - 32.0f);
        }
        m_position[1] = std::min(fy, 1080.0f - m_height - 24.0f);
    }
    // Done last, so the start position wins over the placements above while the face side and size
    // found there remain.
    if (keepPosition) {
        m_position[0] = startX;
        m_position[1] = startY;
        m_position[2] = startZ;
    }
    style = block.style == WindowPlacementBlock::kNoStyle ? bubbleStyle : block.style;
    // Cleared only after the last placeFixed and the style have read the block; otherwise the next
    // bubble would take over this one's place.
    if (block.mode == WindowPlacementBlock::kOneShot) {
        block.x = block.y = WindowPlacementBlock::kNone;
        block.mode = 0;
        block.style = WindowPlacementBlock::kNoStyle;
    }
}

// True tells calcPos to skip its first placeFixed. False lets the block, perhaps just filled by
// holdTalkRow, have its say.
bool PopupMsgWindow::placeTalkRow(WindowPlacementBlock& block) {
    PopupTalkScene scene;
    if (speaker == nullptr || !queryPopupTalkScene(*speaker, scene)) {
        return false;
    }
    const std::int32_t kind = popupTalkKind(scene);
    const std::int32_t slot = scene.partySlot < 0 ? 0 : scene.partySlot;
    const std::int32_t column = slot % 4;
    const bool sideScene = scene.sceneKind == 12 || scene.sceneKind == 13;
    float x = m_position[0];
    if ((kind == 1 || kind == 2) && sideScene) {
        setFaceVariant(slot == 0 ? 1 : 0);
        // Slots 0 to 3 stand 100 to 400 from the centre, slots 4 to 7 stand 300 to 600. Slot 5 on
        // side 1 with a width of 600 gives 960 - 300 - 400 = 260.
        const float distance = static_cast<float>(slot < 4 ? column + 1 : column + 3) * 100.0f;
        // Side 1: the first four to the right, the others to the left; side 2 the other way.
        const bool right = scene.layoutSide == 2 ? slot >= 4 : slot < 4;
        x = 960.0f - m_width / 2.0f + (right ? distance : -distance);
        // Settles an automatic side here, so calcPos no longer chooses one from the window's
        // position.
        if (faceShown != 0) {
            faceShown = right ? kFaceRight : kFaceLeft;
        }
        x = std::max(24.0f, x);
        if (faceShown != 0) {
            x = std::min(x, 1920.0f - (m_width - marginRight + 384.0f - 60.0f));
        }
        x = std::min(x, 1896.0f - m_width);
        m_position[0] = x;
        holdTalkRow(block, x, column);
    } else if (kind == 1) {
        // The player's row fixes the height alone and replaces whatever the block held; x keeps
        // following the anchor.
        block.x = WindowPlacementBlock::kNone;
        block.y = 750;
        block.mode = WindowPlacementBlock::kOneShot;
        block.style = WindowPlacementBlock::kNoStyle;
        m_position[1] = 750.0f;
        return true;
    } else if (kind == 2) {
        // Unlike the side scenes, both halves of the party use the same distances: slots 1 and 5
        // stand 200 to the right and left.
        const float step = static_cast<float>(column) * 100.0f + 100.0f;
        x = 960.0f - m_width / 2.0f + (slot > 3 ? -step : step);
        x = std::min(1896.0f - m_width, std::max(24.0f, x));
        m_position[0] = x;
        holdTalkRow(block, x, column);
    } else if (kind == 3) {
        const KX3App* app = getApp();
        const bool special = app != nullptr && std::strcmp(app->getCurrentMapName(), "d6090") == 0;
        if (special) {
            // On this map a block without a pair leaves the bubble at its anchor, and one with a
            // pair keeps its mode and style.
            if (block.x == WindowPlacementBlock::kNone && block.y == WindowPlacementBlock::kNone) {
                block.mode = 0;
                block.style = WindowPlacementBlock::kNoStyle;
                return true;
            }
        } else {
            // Elsewhere x and y survive, but with mode 0 placeFixed takes them as the plain top
            // left corner.
            block.mode = 0;
            block.style = WindowPlacementBlock::kNoStyle;
        }
    }
    return false;
}
