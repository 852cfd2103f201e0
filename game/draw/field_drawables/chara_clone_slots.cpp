/*
 * Keeps nine slots, each pairing a source character's id with a clone id, and turns script calls
 * into eased values on the slot that holds the id. Most setters look the slot up through
 * findOrCreateSlot and take a free one when no slot has the id, so a picture can be configured in
 * small steps. The setters mostly store targets; update then advances them, rebuilds the mesh when
 * control points changed and places the sprites. createPicture and releasePicture both go through
 * releaseSlot, which clears what was configured, so settings meant for a new picture must follow
 * its creation.
 */
#include "game/draw/field_drawables/chara_clone_slots.h"

#include <cmath>
#include <cstring>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"

namespace {

// How far the border's outer points stand from the grid's edge, in the same pixel units as the
// control points.
constexpr float kRingWidth = 10.0f;

// Copies at most size - 1 characters and ends the string, so a buffer of 26 keeps 25. Null text
// gives an empty string. The size must be at least 1, because the terminator is written in each
// case.
void copyName(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    if (text != nullptr) {
        for (; n + 1 < size && text[n] != '\0'; ++n) {
            out[n] = text[n];
        }
    }
    out[n] = '\0';
}

// The grid point each of the first four points fills in a plain quad.
constexpr std::uint32_t kQuadCorners[4][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}};
// The outer points of the 4 x 4 grid, around it.
constexpr std::uint32_t kOuterPoints[12] = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4};

}  // namespace

bool CharaClonePoint::isEasing() const {
    for (const LerpedValue<float>& value : values) {
        if (value.isRunning()) {
            return true;
        }
    }
    return false;
}

// Leaves the sprite and target pointers alone, so they must be released first, as releaseSlot
// does. With both ids back at -1 the slot counts as free again.
void CharaCloneSlot::reset() {
    sourceId = -1;
    cloneId = -1;
    clone = nullptr;
    effect = nullptr;
    lookNode[0] = '\0';
    for (LerpedValue<float>& value : view) {
        value.set(0.0f, 0.0f, 0);
    }
    // Must come after the loop, which has just set this value to 0 with the others.
    view[kLookDistance].set(1.0f, 0.0f, 0);
    largeTarget = 0;
    usesPortraitTarget = 0;
    simpleDraw = 0;
    layer = 1;
    blendKind = 0;
    for (CharaClonePoint& point : points) {
        // A fresh point also has enabled at 0, so the slot falls back to the plain four-corner
        // quad until all sixteen points are set again.
        point = CharaClonePoint();
    }
    for (float& b : bounds) {
        b = 0.0f;
    }
    popupOffset[0] = popupOffset[1] = 0.0f;
    headYaw = headPitch = 0.0f;
    layerA = layerB = layerC = layerD = CharaCloneLayer();
    mesh = CharaCloneMesh();
}

bool CharaCloneSlot::isBusy() const {
    for (const LerpedValue<float>& value : view) {
        if (value.isRunning()) {
            return true;
        }
    }
    for (const CharaClonePoint& point : points) {
        // A dirty point counts as busy even if nothing eases, so a point that was just set reports
        // busy until update has handled it.
        if (point.dirty != 0 || point.isEasing()) {
            return true;
        }
    }
    return false;
}

// Frees the sprites, the name strings and the host. Unloading the listed textures, handing clones
// back through the host and telling the listener are the work of releasePicture with kAll.
CharaCloneSlots::~CharaCloneSlots() {
    for (CharaCloneSlot& slot : m_slots) {
        releaseSprites(slot);
    }
    for (char* name : m_loadedTextures) {
        delete[] name;
    }
    delete m_host;
}

CharaCloneSlot* CharaCloneSlots::findOrCreateSlot(std::int32_t id, bool create) {
    // Free slots hold -1 in both ids, the same value as kAll, so this id can never name a single
    // slot.
    if (id == kAll) {
        return nullptr;
    }
    // The whole array is searched for a holder before a free slot is taken; otherwise an id held
    // in slot 5 would be given a second slot as soon as slot 2 became free.
    for (CharaCloneSlot& slot : m_slots) {
        if (!slot.isFree() && (slot.sourceId == id || slot.cloneId == id)) {
            return &slot;
        }
    }
    if (!create) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < kCount; ++n) {
        CharaCloneSlot& slot = m_slots[n];
        if (slot.isFree()) {
            slot.reset();
            slot.sourceId = static_cast<std::int16_t>(id);
            // The clone id follows from the slot's index, so it is unique among the slots: index 2
            // gives 1992. A slot that is freed and taken again gets the same clone id.
            slot.cloneId = static_cast<std::int16_t>(kCloneIdBase + static_cast<std::int16_t>(n));
            return &slot;
        }
    }
    return nullptr;
}

const CharaCloneSlot* CharaCloneSlots::find(std::int32_t id) const {
    // With create false the search changes nothing, so the cast only lets the const and non-const
    // lookups share one body.
    return const_cast<CharaCloneSlots*>(this)->findOrCreateSlot(id, false);
}

std::int32_t CharaCloneSlots::indexOf(const CharaCloneSlot* slot) const {
    // The pointer must come from m_slots, since the index is its distance from the start of that
    // array.
    return slot != nullptr ? static_cast<std::int32_t>(slot - m_slots) : -1;
}

// Stores the new targets only; the mesh follows in the next update. A point number past 15 is
// refused before the lookup, so it takes no slot.
void CharaCloneSlots::setPoint(std::int32_t id, std::uint32_t point, float x, float y, const float colours[12],
                               float time, std::int32_t curve, bool fractions) {
    if (point >= CharaCloneSlot::kPoints) {
        return;
    }
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    if (slot == nullptr) {
        return;
    }
    CharaClonePoint& p = slot->points[point];
    // As fractions, x 0.5 becomes 960 and y 0.25 becomes 270; otherwise both are taken as pixels.
    p.values[0].set(fractions ? x * kScreenWidth : x, time, curve);
    p.values[1].set(fractions ? y * kScreenHeight : y, time, curve);
    for (std::uint32_t n = 0; n < 12; ++n) {
        // The colours follow x and y: values 2 to 5 are the picture, 6 to 9 the tint and 10 to 13
        // the border, which is how buildMesh reads them.
        p.values[2 + n].set(colours[n], time, curve);
    }
    p.enabled = 1;
    // Asks update for one rebuild even when the new values do not ease.
    p.dirty = 1;
}

// Starts the slot over under the same ids. Points, camera and layers set earlier are dropped, and
// the listener hears of the release although the slot stays taken.
void CharaCloneSlots::createPicture(std::int32_t id, bool large) {
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    if (slot == nullptr) {
        return;
    }
    // Both ids are saved because releaseSlot resets them to -1; without writing them back the slot
    // would look free and could be given to another character.
    const std::int16_t source = slot->sourceId;
    const std::int16_t cloneId = slot->cloneId;
    releaseSlot(*slot);
    slot->sourceId = source;
    slot->cloneId = cloneId;
    if (m_host != nullptr) {
        slot->clone = m_host->createClone(source, cloneId, slot->headYaw, slot->headPitch);
    }
    // Set after the release, which clears it, and before rebuild, which chooses the target.
    slot->largeTarget = large ? 1 : 0;
    (void)rebuild(*slot);
}

CharWork* CharaCloneSlots::create(std::int32_t id, std::int32_t option) {
    createPicture(id, option != 0);
    // Looked up again by id, because rebuild can release the slot; in that case the result is
    // null.
    const CharaCloneSlot* slot = find(id);
    return slot != nullptr ? slot->clone : nullptr;
}

Zizuz::PRendering::PTexture2D* CharaCloneSlots::getTexture(std::int32_t id) const {
    const CharaCloneSlot* slot = find(id);
    if (slot == nullptr || slot->target == nullptr) {
        return nullptr;
    }
    return static_cast<Zizuz::PRendering::PTexture2D*>(slot->target->m_texture);
}

std::uint16_t CharaCloneSlots::takeSlot(std::uint16_t sourceId) {
    // kNone needs its own test: as a 32-bit id it is 65535, not -1, so findOrCreateSlot would not
    // take it for kAll. A source that already has a slot gets the same clone id back.
    const CharaCloneSlot* slot = sourceId != kNone ? findOrCreateSlot(sourceId, true) : nullptr;
    return slot != nullptr ? static_cast<std::uint16_t>(slot->cloneId) : kNone;
}

std::int32_t CharaCloneSlots::findSlot(std::uint16_t id) const {
    return id != kNone ? indexOf(find(id)) : -1;
}

std::uint16_t CharaCloneSlots::getReplacement(std::uint16_t sourceId) const {
    for (const CharaCloneSlot& slot : m_slots) {
        // Compares source ids only, unlike find, so a clone's own id gives kNone here. The cast
        // brings the argument to the signed 16-bit form the slot stores.
        if (sourceId != kNone && !slot.isFree() && slot.sourceId == static_cast<std::int16_t>(sourceId)) {
            return static_cast<std::uint16_t>(slot.cloneId);
        }
    }
    return kNone;
}

void CharaCloneSlots::releaseSlot(CharaCloneSlot& slot) {
    // Both values are read before reset wipes them. A slot that was already free is still cleaned,
    // but the listener is not told of it.
    const bool held = !slot.isFree();
    const std::int16_t cloneId = slot.cloneId;
    releaseSprites(slot);
    if (slot.clone != nullptr && m_host != nullptr) {
        m_host->releaseClone(slot.clone);
    }
    slot.reset();
    // The listener is called last, when the slot is already free, so a lookup of this clone id
    // from the callback no longer finds it.
    if (held && m_listener != nullptr) {
        m_listener->onCloneReleased(static_cast<std::uint16_t>(cloneId));
    }
}

void CharaCloneSlots::releasePicture(std::int32_t id) {
    // A single release leaves the loaded textures alone, since the list is shared and does not
    // record which slot asked for a name.
    if (id != kAll) {
        if (CharaCloneSlot* slot = find(id)) {
            releaseSlot(*slot);
        }
        return;
    }
    for (CharaCloneSlot& slot : m_slots) {
        releaseSlot(slot);
    }
    KX3App* app = getApp();
    for (char* name : m_loadedTextures) {
        // Without the application only the unload is skipped; the name strings are still freed and
        // the list emptied.
        if (app != nullptr) {
            if (TextureEntry* entry = app->getTextureMgr().findTexture(name)) {
                app->getTextureMgr().releaseTexture(entry);
            }
        }
        delete[] name;
    }
    (void)m_loadedTextures.resize(0);
    m_redirectToClones = 0;
}

// kAll has no effect here, because find returns null for it; fadeOut does accept it.
void CharaCloneSlots::fadeIn(std::int32_t id, float time, std::int32_t curve) {
    if (CharaCloneSlot* slot = find(id)) {
        slot->view[CharaCloneSlot::kPictureAlpha].set(1.0f, time, curve);
        slot->view[CharaCloneSlot::kFrameAlpha].set(1.0f, time, curve);
    }
}

void CharaCloneSlots::fadeOut(std::int32_t id, float time, std::int32_t curve) {
    for (CharaCloneSlot& slot : m_slots) {
        if (slot.isFree() || (id != kAll && slot.sourceId != id && slot.cloneId != id)) {
            continue;
        }
        slot.view[CharaCloneSlot::kPictureAlpha].set(0.0f, time, curve);
        slot.view[CharaCloneSlot::kFrameAlpha].set(0.0f, time, curve);
        // An id belongs to one slot, so the loop ends at the first match; with kAll it goes on
        // through the rest.
        if (id != kAll) {
            return;
        }
    }
}

bool CharaCloneSlots::isBusy(std::int32_t id) const {
    if (id != kAll) {
        const CharaCloneSlot* slot = find(id);
        return slot != nullptr && slot->isBusy();
    }
    for (const CharaCloneSlot& slot : m_slots) {
        if (!slot.isFree() && slot.isBusy()) {
            return true;
        }
    }
    return false;
}

void CharaCloneSlots::moveBy(std::int32_t id, float dx, float dy, float time, std::int32_t curve) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        LerpedValue<float>& x = slot->view[CharaCloneSlot::kX];
        LerpedValue<float>& y = slot->view[CharaCloneSlot::kY];
        // Adds to the target, not to the current value, so moves made during an ease add up: from
        // 100, two moves by 50 end at 200 even if the second comes halfway through the first.
        x.set(x.target + dx, time, curve);
        y.set(y.target + dy, time, curve);
    }
}

// Eases six of the view values together; kAimOffsetZ is not among them and keeps its value.
void CharaCloneSlots::setCamera(std::int32_t id, float aimOffsetX, float height, float yaw, float pitch, float roll,
                                float lookDistance, float time, std::int32_t curve) {
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    if (slot == nullptr) {
        return;
    }
    slot->view[CharaCloneSlot::kAimOffsetX].set(aimOffsetX, time, curve);
    slot->view[CharaCloneSlot::kHeight].set(height, time, curve);
    slot->view[CharaCloneSlot::kYaw].set(yaw, time, curve);
    slot->view[CharaCloneSlot::kPitch].set(pitch, time, curve);
    slot->view[CharaCloneSlot::kRoll].set(roll, time, curve);
    slot->view[CharaCloneSlot::kLookDistance].set(lookDistance, time, curve);
}

// Hands a picture over from one slot to another. Both must already exist, and copying a slot onto
// itself is refused because the last lines would fade out the picture just shown.
void CharaCloneSlots::copyPicture(std::int32_t id, std::int32_t other, float time, std::int32_t curve) {
    CharaCloneSlot* slot = find(id);
    CharaCloneSlot* from = find(other);
    if (slot == nullptr || from == nullptr || slot == from) {
        return;
    }
    // Only the four corner points are copied, together with any ease still running in them; points
    // 4 to 15 keep what this slot had.
    for (std::uint32_t n = 0; n < 4; ++n) {
        slot->points[n] = from->points[n];
        slot->points[n].dirty = 1;
    }
    slot->layer = from->layer;
    (void)rebuild(*slot);
    // The frame alpha switches at once on both slots, while the picture alphas cross-fade over the
    // time.
    slot->view[CharaCloneSlot::kFrameAlpha].set(1.0f, 0.0f, 0);
    LerpedValue<float>& alpha = slot->view[CharaCloneSlot::kPictureAlpha];
    if (time != 0.0f) {
        // Sets the alpha to 0 first so that the ease to 1 starts from there, whatever the slot
        // showed before.
        alpha.set(0.0f, 0.0f, 0);
        alpha.set(1.0f, time, curve);
    } else {
        alpha.set(1.0f, 0.0f, 0);
    }
    from->view[CharaCloneSlot::kPictureAlpha].set(0.0f, time, curve);
    from->view[CharaCloneSlot::kFrameAlpha].set(0.0f, 0.0f, 0);
}

void CharaCloneSlots::setLayer(std::int32_t id, std::uint32_t layer, const char* texture, float a, float b) {
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    KX3App* app = getApp();
    if (slot == nullptr || layer > 3 || app == nullptr || texture == nullptr) {
        return;
    }
    TextureMgr& textures = app->getTextureMgr();
    if (textures.findTexture(texture) == nullptr) {
        // Only what the slots loaded themselves is theirs to unload: a
        // texture another owner holds is used but not listed.
        TextureEntry* entry = textures.loadTexture(texture, nullptr, 0, -1);
        // A failed load leaves the layer with its earlier texture and values.
        if (entry == nullptr || entry->texture == nullptr) {
            return;
        }
        const std::size_t length = std::strlen(texture);
        // The list needs its own full-length copy: the caller's string may not last, and
        // releasePicture finds the texture again by this name.
        char* copy = new char[length + 1];
        std::memcpy(copy, texture, length + 1);
        // A nonzero result means the list did not take the string, so it is freed here instead of
        // being left without an owner. The layer is still set.
        if (m_loadedTextures.pushBack(copy) != 0) {
            delete[] copy;
        }
    }
    CharaCloneLayer* layers[4] = {&slot->layerA, &slot->layerB, &slot->layerC, &slot->layerD};
    CharaCloneLayer& target = *layers[layer];
    copyName(target.name, sizeof target.name, texture);
    target.a = a;
    target.b = b;
}

void CharaCloneSlots::setPopupOffset(std::int32_t id, float x, float y) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->popupOffset[0] = x;
        slot->popupOffset[1] = y;
    }
}

void CharaCloneSlots::setDrawLayer(std::int32_t id, std::int32_t layer) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->layer = layer;
    }
}

void CharaCloneSlots::setSimpleDraw(std::int32_t id, std::int16_t flag) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->simpleDraw = flag;
    }
}

void CharaCloneSlots::setBlendKind(std::int32_t id, std::int32_t kind) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->blendKind = kind;
    }
}

void CharaCloneSlots::setEffect(std::int32_t id, void* effect) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->effect = effect;
    }
}

void CharaCloneSlots::setPlaceNow(std::int32_t id, float x, float y) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->view[CharaCloneSlot::kX].set(x, 0.0f, 0);
        slot->view[CharaCloneSlot::kY].set(y, 0.0f, 0);
    }
}

void CharaCloneSlots::setYawNow(std::int32_t id, float yaw) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        slot->view[CharaCloneSlot::kYaw].set(yaw, 0.0f, 0);
    }
}

void CharaCloneSlots::setLookNode(std::int32_t id, const char* node) {
    if (CharaCloneSlot* slot = findOrCreateSlot(id, true)) {
        copyName(slot->lookNode, sizeof slot->lookNode, node);
    }
}

void CharaCloneSlots::applyFacePreset(std::int32_t id, const CharaCloneFacePreset& preset) {
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    if (slot == nullptr || preset.values == nullptr) {
        return;
    }
    using P = CharaCloneFacePreset;
    const float* v = preset.values;
    slot->view[CharaCloneSlot::kHeight].set(v[P::kHeight], 0.0f, 0);
    slot->view[CharaCloneSlot::kLookDistance].set(v[P::kLookDistance], 0.0f, 0);
    slot->view[CharaCloneSlot::kPitch].set(v[P::kPitch], 0.0f, 0);
    // The preset carries a separate yaw for each side, so this angle is chosen, not mirrored.
    slot->view[CharaCloneSlot::kYaw].set(preset.ownSide ? v[P::kYaw] : v[P::kOtherSideYaw], 0.0f, 0);
    slot->popupOffset[0] = v[P::kPopupOffsetX];
    slot->popupOffset[1] = v[P::kPopupOffsetY];
    slot->headYaw = v[P::kHeadYaw];
    slot->headPitch = v[P::kHeadPitch];
    // Without a clone the angles are still stored in the slot; only the turn itself is skipped.
    if (slot->clone != nullptr && m_host != nullptr) {
        m_host->turnHead(*slot->clone, slot->headYaw, slot->headPitch, 0.0f);
    }
}

void CharaCloneSlots::applyHeadAngles(std::int32_t id, const CharaCloneFacePreset& preset, std::int32_t variant,
                                      float time) {
    CharaCloneSlot* slot = findOrCreateSlot(id, true);
    if (slot == nullptr || preset.values == nullptr) {
        return;
    }
    using P = CharaCloneFacePreset;
    // Any variant other than 2 uses the first head pair.
    const bool second = variant == 2;
    const float yaw = preset.values[second ? P::kHeadYaw2 : P::kHeadYaw];
    // The other side looks the mirrored way.
    slot->headYaw = preset.ownSide ? yaw : -yaw;
    // Pitch is the same on both sides; only yaw changes sign, so a preset of yaw 20 and pitch 5
    // becomes -20 and 5 on the other side.
    slot->headPitch = preset.values[second ? P::kHeadPitch2 : P::kHeadPitch];
    if (slot->clone != nullptr && m_host != nullptr) {
        m_host->turnHead(*slot->clone, slot->headYaw, slot->headPitch, time);
    }
}

std::uint16_t CharaCloneSlots::getCloneId(std::int32_t id) const {
    const CharaCloneSlot* slot = find(id);
    return slot != nullptr ? static_cast<std::uint16_t>(slot->cloneId) : 0xFFFF;
}

std::uint16_t CharaCloneSlots::getSourceId(std::int32_t id) const {
    const CharaCloneSlot* slot = find(id);
    return slot != nullptr ? static_cast<std::uint16_t>(slot->sourceId) : 0xFFFF;
}

void CharaCloneSlots::update(float dt) {
    for (CharaCloneSlot& slot : m_slots) {
        if (slot.isFree()) {
            continue;
        }
        bool changed = false;
        for (CharaClonePoint& point : slot.points) {
            // Tested before the values advance, so the frame in which an ease ends still rebuilds
            // the mesh with the final values.
            if (point.dirty != 0 || point.isEasing()) {
                changed = true;
            }
            for (LerpedValue<float>& value : point.values) {
                (void)value.update(dt);
            }
            point.dirty = 0;
        }
        // Without a target there is nothing to place, and the slot may have been released during
        // the attempt, so its view values and scrolls are not touched in this frame.
        if (changed && !rebuild(slot)) {
            continue;
        }
        for (LerpedValue<float>& value : slot.view) {
            (void)value.update(dt);
        }
        placeSprites(slot);
        // Layer D runs at one and a half times the speed of layer C: a dt of 0.5 adds 0.05 to C
        // and 0.075 to D.
        slot.layerC.scroll += dt / 10.0f;
        slot.layerD.scroll += dt / 10.0f * 1.5f;
    }
}

// Works from the points' current values, not their targets, so it has to run again while they
// ease. The target's width and height are divisors and must not be 0.
void CharaCloneSlots::buildMesh(CharaCloneSlot& slot, float targetWidth, float targetHeight) {
    CharaCloneMesh& mesh = slot.mesh;
    // The grid's points: all sixteen when all are enabled, else the first
    // four as the corners of a plain quad.
    bool allEnabled = true;
    for (const CharaClonePoint& point : slot.points) {
        allEnabled = allEnabled && point.enabled != 0;
    }
    const CharaClonePoint* grid[CharaCloneMesh::kGridPoints];
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        grid[n] = &slot.points[n];
    }
    // Each corner point stands in for a 2 x 2 block of the grid, point 0 for grid points 0, 1, 4
    // and 5. Only the middle cell then has any area; the other eight collapse, so the same index
    // list draws a plain quad.
    if (!allEnabled) {
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            for (std::uint32_t at : kQuadCorners[corner]) {
                grid[at] = &slot.points[corner];
            }
        }
    }
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        const float x = grid[n]->values[0].current;
        const float y = grid[n]->values[1].current;
        mesh.position[n][0] = x;
        mesh.position[n][1] = y;
        for (std::uint32_t c = 0; c < 4; ++c) {
            mesh.picture[n][c] = grid[n]->values[2 + c].current;
            mesh.tint[n][c] = grid[n]->values[6 + c].current;
        }
        // The first point seeds all four edges; starting from the zeros alone would stretch the
        // box to the screen's origin.
        left = n == 0 || x < left ? x : left;
        right = n == 0 || x > right ? x : right;
        top = n == 0 || y < top ? y : top;
        bottom = n == 0 || y > bottom ? y : bottom;
    }
    const float width = right - left;
    const float height = bottom - top;
    // Texture coordinates over the target, centred on 0.5 and moved back
    // inside 0..1 when they leave it.
    float meanU = 0.0f, meanV = 0.0f;
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        mesh.uv[n][0] = (mesh.position[n][0] - left) / targetWidth;
        // V is flipped: y grows downward, so the top edge gets 1 and lower points get less.
        mesh.uv[n][1] = 1.0f - (mesh.position[n][1] - top) / targetHeight;
        meanU += mesh.uv[n][0];
        meanV += mesh.uv[n][1];
    }
    // The distance of the mean from 0.5. A rectangle 480 wide on a 1920 target has u from 0 to
    // 0.25 and mean 0.125, so this is -0.375 and u becomes 0.375 to 0.625.
    meanU = meanU / CharaCloneMesh::kGridPoints - 0.5f;
    meanV = meanV / CharaCloneMesh::kGridPoints - 0.5f;
    float lowU = 0.0f, highU = 0.0f, lowV = 0.0f, highV = 0.0f;
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        mesh.uv[n][0] -= meanU;
        mesh.uv[n][1] -= meanV;
        // The low value is how far the points reach below 0, the high value how far they reach
        // above 1; each stays 0 when that side is not crossed.
        lowU = std::fmin(lowU, mesh.uv[n][0]);
        highU = std::fmax(highU, mesh.uv[n][0] - 1.0f);
        lowV = std::fmin(lowV, mesh.uv[n][1]);
        highV = std::fmax(highV, mesh.uv[n][1] - 1.0f);
    }
    for (std::uint32_t n = 0; n < CharaCloneMesh::kGridPoints; ++n) {
        // With u from -0.1 to 0.7 the sum is -0.1, and subtracting it gives 0 to 0.8. A box wider
        // than the target can cross both sides; equal overshoots cancel and it stays centred.
        mesh.uv[n][0] -= lowU + highU;
        mesh.uv[n][1] -= lowV + highV;
    }
    std::uint32_t index = 0;
    // The first point of each of the nine cells; 3, 7 and 11 end their rows and start no cell.
    // Cell 0 gives triangles 0, 4, 5 and 0, 5, 1, and nine cells of six indices fill the 54.
    for (std::uint32_t i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u}) {
        const std::uint16_t quad[6] = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 4),
                                       static_cast<std::uint16_t>(i + 5), static_cast<std::uint16_t>(i),
                                       static_cast<std::uint16_t>(i + 5), static_cast<std::uint16_t>(i + 1)};
        for (std::uint16_t v : quad) {
            mesh.gridIndices[index++] = v;
        }
    }
    // The border: the twelve outer points and the same pushed outward from
    // the centre, joined by quads.
    const float centreX = left + width / 2.0f;
    const float centreY = top + height / 2.0f;
    for (std::uint32_t n = 0; n < 12; ++n) {
        const std::uint32_t at = kOuterPoints[n];
        const float x = mesh.position[at][0];
        const float y = mesh.position[at][1];
        const float dx = x - centreX;
        const float dy = y - centreY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Scales the offset from the centre to the ring width: for dx 30 and dy 40 the length is
        // 50 and push 0.2, moving the point by 6 and 8. A point exactly on the centre has no
        // direction and stays in place, which also avoids dividing by 0.
        const float push = length > 0.0f ? kRingWidth / length : 0.0f;
        mesh.ring[n][0] = x;
        mesh.ring[n][1] = y;
        mesh.ring[12 + n][0] = x + dx * push;
        mesh.ring[12 + n][1] = y + dy * push;
        for (std::uint32_t c = 0; c < 4; ++c) {
            // Inner and outer points share the border colour, so it changes along the ring but not
            // across its width.
            mesh.ringColour[n][c] = mesh.ringColour[12 + n][c] = grid[at]->values[10 + c].current;
        }
    }
    index = 0;
    for (std::uint32_t n = 0; n < 12; ++n) {
        const auto inner = static_cast<std::uint16_t>(n);
        // The remainder closes the ring: the quad at 11 joins points 11 and 23 to 0 and 12. Twelve
        // quads of six indices fill the 72.
        const auto innerNext = static_cast<std::uint16_t>((n + 1) % 12);
        const auto outer = static_cast<std::uint16_t>(12 + n);
        const auto outerNext = static_cast<std::uint16_t>(12 + (n + 1) % 12);
        const std::uint16_t quad[6] = {inner, outer, outerNext, inner, outerNext, innerNext};
        for (std::uint16_t v : quad) {
            mesh.ringIndices[index++] = v;
        }
    }
    mesh.built = true;
    slot.bounds[0] = width;
    slot.bounds[1] = height;
    slot.bounds[2] = centreX;
    slot.bounds[3] = centreY;
    // The decorative layers are anchored to the top left of the box, so they follow the grid at
    // each rebuild.
    for (CharaCloneLayer* layer : {&slot.layerA, &slot.layerB, &slot.layerC, &slot.layerD}) {
        layer->x = left;
        layer->y = top;
    }
}
