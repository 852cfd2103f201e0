/*
 * Shows field characters as screen-sized layers, each rendered into an offscreen target whose
 * texture is then drawn as a sprite. acquire ties a character to a slot and a free target,
 * setColour and setPosition start eased changes, and update advances them. renderCharacters fills
 * the targets through the installed callback, and draw puts the textures of one layer on screen,
 * so the picture is current only if rendering comes first. A released slot goes inactive at once
 * but keeps its target until update has counted kReleaseFrames calls, which keeps acquire from
 * handing that target out too early.
 */
#include "game/draw/field_drawables/chara_render_slots.h"

#include <cmath>

#include "engine/core/angles.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

// The camera of a render slot: 1.2 units from the aim, 35 degrees of view.
constexpr float kDistance = 1.2f;
// With the camera 1.2 units from the aim, these planes keep what lies from 1.1 units before the
// aim to 4 units behind it.
constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 5.2f;
constexpr std::int32_t kRenderMode = 4;

// Shared with MonitorMgr::render, which fetches it through the getter. While it is null,
// renderCharacters returns before it looks at a slot.
CharacterTargetRenderer s_renderer = nullptr;

// Null covers a missing application, an index past the last target and an empty entry alike;
// acquire treats all three as a target it cannot take.
Zizuz::PRendering::PRenderTarget* applicationTarget(std::uint32_t n) {
    KX3App* app = getApp();
    return app != nullptr && n < CharaRenderSlots::kTargetCount ? app->getPostProcessTargets().offscreen[n] : nullptr;
}

}  // namespace

void setCharacterTargetRenderer(CharacterTargetRenderer renderer) { s_renderer = renderer; }
CharacterTargetRenderer getCharacterTargetRenderer() { return s_renderer; }

// The choice goes by texture size, not by which target was passed, because Direct3D 11 wants the
// depth buffer and the colour target bound with it to have the same dimensions.
Zizuz::PRendering::PRenderTarget* characterDepthTarget(const Zizuz::PRendering::PRenderTarget* colour) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    const PostProcessTargets& t = app->getPostProcessTargets();
    // A missing target or texture measures 0 by 0, so a null colour does not match a portrait
    // depth texture of real size and gets offscreenDepth.
    const auto size = [](const Zizuz::PRendering::PRenderTarget* target, std::uint32_t& w, std::uint32_t& h) {
        const auto* texture =
            target != nullptr ? static_cast<const Zizuz::PRendering::PTexture2D*>(target->m_texture) : nullptr;
        w = texture != nullptr ? texture->m_width : 0;
        h = texture != nullptr ? texture->m_height : 0;
    };
    std::uint32_t w = 0, h = 0, dw = 0, dh = 0;
    size(colour, w, h);
    size(t.largeDepth, dw, dh);
    return t.largeDepth != nullptr && w == dw && h == dh ? t.largeDepth : t.offscreenDepth;
}

// Start, end and current colour all become the same and the duration becomes zero, so a fade in
// progress is cancelled and the next update cannot overwrite the colour.
void CharaRenderSlot::setColourNow(float r, float g, float b, float a) {
    const float now[4] = {r, g, b, a};
    for (int n = 0; n < 4; ++n) {
        colourStart[n] = colourEnd[n] = colour[n] = now[n];
    }
    colourDuration = colourElapsed = 0.0f;
}

// Leaves target, layer and effects as they were. The slot is marked active before it has a target,
// so acquire has to give it one or reset it again.
void CharaRenderSlot::init(CharWork* shown, std::int32_t atX, std::int32_t atY, std::int32_t w, std::int32_t h,
                           float yaw, float aimX, float aimY) {
    character = shown;
    x.set(static_cast<std::int16_t>(atX), 0.0f, 0);
    y.set(static_cast<std::int16_t>(atY), 0.0f, 0);
    width = static_cast<std::int16_t>(w);
    height = static_cast<std::int16_t>(h);
    yawOffset = yaw;
    offsetX = aimX;
    offsetY = aimY;
    offsetZ = 0.0f;
    setColourNow(1.0f, 1.0f, 1.0f, 1.0f);
    blendMode = 0;
    active = 1;
    releaseCount = 0;
}

// An inactive slot that still has a target is what update counts down, so clearing releaseCount
// here starts that countdown from zero.
void CharaRenderSlot::reset() {
    active = 0;
    x.set(0, 0.0f, 0);
    y.set(0, 0.0f, 0);
    width = height = 0;
    yawOffset = offsetX = offsetY = offsetZ = 0.0f;
    setColourNow(1.0f, 1.0f, 1.0f, 0.0f);
    blendMode = 0;
    releaseCount = 0;
}

void CharaRenderSlot::update(float dt) {
    if (active == 0) {
        return;
    }
    if (x.isRunning()) {
        (void)x.update(dt);
    }
    if (y.isRunning()) {
        (void)y.update(dt);
    }
    // This test also keeps the division below from a zero duration, since setColourNow leaves both
    // values at 0.
    if (colourElapsed < colourDuration) {
        // The cap keeps the ratio at 1 or less: with a duration of 0.5, 0.4 elapsed and a dt of
        // 0.2, the elapsed time becomes 0.5 and the fade ends there.
        colourElapsed = std::min(colourElapsed + dt, colourDuration);
        const float t = easeLerpedTime(colourCurve, colourElapsed / colourDuration);
        for (int n = 0; n < 4; ++n) {
            colour[n] = colourStart[n] + (colourEnd[n] - colourStart[n]) * t;
        }
    }
}

void CharaRenderSlot::draw() {
    // Alpha is compared with exactly zero, so a layer at 0.001 is still drawn.
    if (active == 0 || character == nullptr || target == nullptr || target->m_texture == nullptr ||
        colour[3] == 0.0f) {
        return;
    }
    auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(target->m_texture);
    // The position is the top left corner of a 1920 by 1080 rectangle: x 100 and y -50 cover 100
    // to 2020 across and -50 to 1030 down.
    const float left = static_cast<float>(x.current);
    const float top = static_cast<float>(y.current);
    // Modes of zero or below give flag 0, mode 1 gives 1 and anything higher gives 2.
    const std::uint32_t flags = blendMode <= 0 ? 0u : (blendMode == 1 ? 1u : 2u);
    setSpriteSampler(1);
    (void)drawTextureRect(texture, left, top, left + 1920.0f, top + 1080.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, colour,
                          nullptr, nullptr, flags);
    // Goes back to sampler 0, not to whatever was set before the call.
    setSpriteSampler(0);
}

CharaRenderSlot* CharaRenderSlots::find(const CharWork* character, bool anyState) const {
    for (const CharaRenderSlot& slot : slots) {
        if (character == nullptr) {
            // Free means neither character nor target, so a slot in its release countdown is
            // passed over even when its character is already detached. anyState plays no part in
            // this search.
            if (slot.character == nullptr && slot.target == nullptr) {
                return const_cast<CharaRenderSlot*>(&slot);
            }
        } else if (slot.character == character && (anyState || slot.active != 0)) {
            return const_cast<CharaRenderSlot*>(&slot);
        }
    }
    return nullptr;
}

CharaRenderSlot* CharaRenderSlots::acquire(CharWork* character, std::int32_t x, std::int32_t y, std::int32_t width,
                                           std::int32_t height, float yawOffset, float offsetX, float offsetY) {
    if (character == nullptr) {
        return find(nullptr, false);
    }
    // A character that is already shown keeps its position, colour and offsets; the arguments are
    // ignored. A slot counting down after release is inactive and not found here, so the character
    // gets another slot.
    if (CharaRenderSlot* held = find(character, false)) {
        return held;
    }
    CharaRenderSlot* slot = find(nullptr, false);
    if (slot == nullptr) {
        return nullptr;
    }
    slot->init(character, x, y, width, height, yawOffset, offsetX, offsetY);
    inUse = 1;
    for (std::uint32_t n = 0; n < kTargetCount; ++n) {
        Zizuz::PRendering::PRenderTarget* candidate = applicationTarget(n);
        bool taken = candidate == nullptr;
        for (const CharaRenderSlot& other : slots) {
            // Inactive slots are compared too, so a target in its countdown still counts as taken.
            // The new slot has no target yet and cannot block a real candidate.
            taken = taken || other.target == candidate;
        }
        if (!taken) {
            slot->target = candidate;
            return slot;
        }
    }
    // Both targets in use: the slot holds the character but stays inactive.
    slot->reset();
    // The result is not null even here, so a caller has to read active to know whether the slot
    // can be drawn.
    return slot;
}

void CharaRenderSlots::setColour(const CharWork* character, float r, float g, float b, float a, float time,
                                 std::int32_t curve) {
    CharaRenderSlot* slot = character != nullptr ? find(character, false) : nullptr;
    if (slot == nullptr) {
        return;
    }
    // Zero time needs its own path, because update does not touch the colour when the duration is
    // zero.
    if (time == 0.0f) {
        slot->setColourNow(r, g, b, a);
        return;
    }
    const float to[4] = {r, g, b, a};
    for (int n = 0; n < 4; ++n) {
        // The fade starts from the colour shown now, not from the old goal. If alpha has fallen
        // halfway from 1 to 0 and is sent back to 1, it rises from 0.5 without a jump.
        slot->colourStart[n] = slot->colour[n];
        slot->colourEnd[n] = to[n];
    }
    slot->colourDuration = time;
    slot->colourElapsed = 0.0f;
    slot->colourCurve = curve;
}

void CharaRenderSlots::setPosition(const CharWork* character, std::int32_t x, std::int32_t y, float time,
                                   std::int32_t curve) {
    if (CharaRenderSlot* slot = character != nullptr ? find(character, false) : nullptr) {
        // Coordinates are narrowed to 16 bits, so values outside -32768 to 32767 are not kept.
        slot->x.set(static_cast<std::int16_t>(x), time, curve);
        slot->y.set(static_cast<std::int16_t>(y), time, curve);
    }
}

void CharaRenderSlots::setEffect(const CharWork* character, void* effect, std::uint32_t index) {
    CharaRenderSlot* slot = character != nullptr ? find(character, false) : nullptr;
    if (slot != nullptr && index < 2) {
        slot->effects[index] = effect;
    }
}

void CharaRenderSlots::release(const CharWork* character) {
    if (character == nullptr) {
        for (CharaRenderSlot& slot : slots) {
            // The characters are let go right away, while the targets still wait for the countdown
            // in update.
            slot.detach();
            slot.reset();
        }
        return;
    }
    // Only an active slot is found, so releasing the same character again during the countdown
    // does not restart it.
    CharaRenderSlot* slot = find(character, false);
    if (slot == nullptr) {
        return;
    }
    if (slot->colour[3] != 0.0f) {
        slot->setColourNow(1.0f, 1.0f, 1.0f, 0.0f);
    }
    slot->reset();
}

void CharaRenderSlots::update(float dt) {
    bool any = false;
    for (CharaRenderSlot& slot : slots) {
        if (slot.active != 0) {
            slot.update(dt);
        } else if (slot.target != nullptr) {
            // After a release, three updates bring the count to 3 and the fourth reaches 4 and
            // frees the slot.
            slot.releaseCount = static_cast<std::int16_t>(slot.releaseCount + 1);
            if (slot.releaseCount >= CharaRenderSlot::kReleaseFrames) {
                slot.target = nullptr;
                slot.detach();
                slot.releaseCount = 0;
            }
        }
        any = any || slot.character != nullptr || slot.target != nullptr;
    }
    // acquire raises inUse and it falls here, once no slot has a character or target left, so it
    // stays set through a countdown.
    if (!any) {
        inUse = 0;
    }
}

void CharaRenderSlots::renderCharacters(float timeValue) {
    if (s_renderer == nullptr) {
        return;
    }
    for (CharaRenderSlot& slot : slots) {
        // A fully transparent slot is not rendered, and its target keeps the earlier picture.
        if (slot.active == 0 || slot.target == nullptr || slot.character == nullptr || slot.colour[3] == 0.0f) {
            continue;
        }
        CharWork& character = *slot.character;
        const Zizuz::Math::Vector3 head = character.getHeadPosition();
        const Zizuz::Math::Vector3& turn = character.getRotation();
        CharacterTargetRender render;
        render.colour = slot.target;
        render.depth = characterDepthTarget(slot.target);
        render.character = &character;
        render.aim = Zizuz::Math::Vector3(head.getX() + slot.offsetX, head.getY() + slot.offsetY,
                                          head.getZ() + slot.offsetZ);
        // yawOffset is in degrees and is subtracted from a rotation in radians: 90 takes away
        // about 1.571. MonitorMgr::render adds its angles instead.
        render.rotation =
            Zizuz::Math::Vector3(turn.getX(), turn.getY() - slot.yawOffset * kDegreesToRadians, turn.getZ());
        render.distance = kDistance;
        render.fieldOfView = kFieldOfView;
        render.nearClip = kNearClip;
        render.farClip = kFarClip;
        render.mode = kRenderMode;
        render.value2 = timeValue;
        s_renderer(render);
    }
}

void CharaRenderSlots::draw(std::int32_t pass) {
    for (CharaRenderSlot& slot : slots) {
        // Neither init nor reset changes layer, so a reused slot stays in its former pass until
        // the caller sets another. Slots of one pass are drawn in array order.
        if (slot.layer == pass) {
            slot.draw();
        }
    }
}
