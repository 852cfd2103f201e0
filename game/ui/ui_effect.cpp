// The effect widget.
#include "game/ui/ui_effect.h"

#include <cmath>

#include "engine/core/timer.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"

using Zizuz::Math::Vector3;

namespace {

// playScreen sets this bit and play tests it to choose the 2D start. It stays in the flags handed
// to the manager.
constexpr std::uint32_t kScreenFlag = 0x10;
constexpr std::uint32_t kDrawAll = 15;

// Row vectors: p' = p x M, the last row the translation.
Vector3 transformPoint(const float* m, const Vector3& p) {
    return Vector3(p.getX() * m[0] + p.getY() * m[4] + p.getZ() * m[8] + m[12],
                   p.getX() * m[1] + p.getY() * m[5] + p.getZ() * m[9] + m[13],
                   p.getX() * m[2] + p.getY() * m[6] + p.getZ() * m[10] + m[14]);
}

// With row vectors a row is where that axis lands, so its length is the scale along the axis: the
// row (0, 2, 0) gives 2 whatever the rotation. A mirrored axis still gives a positive length.
float rowLength(const float* m, int row) {
    return std::sqrt(m[row * 4] * m[row * 4] + m[row * 4 + 1] * m[row * 4 + 1] + m[row * 4 + 2] * m[row * 4 + 2]);
}

// Gives null both without an app and before the manager is created, so callers need one test for
// the two cases.
KX3EffectMgr* effectManager() {
    KX3App* app = getApp();
    return app != nullptr && app->getEffectMgr().isCreated() ? &app->getEffectMgr() : nullptr;
}

// The work the handle names, while the manager has not given it to another
// effect since.
EffectPlayWork* heldWork(const EffectHandle* handle) {
    // The serial is read through the pointer, so this relies on works being reused rather than
    // freed. If the handle holds serial 700 and the work now carries 900, the result is null.
    return handle != nullptr && handle->work != nullptr && handle->work->serial == handle->serial ? handle->work
                                                                                                  : nullptr;
}

}  // namespace

UIItem_Effect::UIItem_Effect() : handle(new EffectHandle) {}

UIItem_Effect::~UIItem_Effect() {
    // releaseEffect passes the handle to the manager and then clears it, so it must run while the
    // record still exists.
    releaseEffect();
    delete handle;
    handle = nullptr;
}

UIItem_Effect* UIItem_Effect::create(UIItem* parentItem) {
    auto* item = new UIItem_Effect;
    // Without its handle record the widget could not hold a play.
    if (item != nullptr && item->handle == nullptr) {
        delete item;
        item = nullptr;
    }
    if (item != nullptr) {
        item->setParent(parentItem);
    }
    return item;
}

bool UIItem_Effect::loadEffect(const char* name) {
    KX3EffectMgr* effects = effectManager();
    if (effects == nullptr || name == nullptr) {
        return false;
    }
    // The manager fills effectFile through its address. Success needs both a true result and a
    // file actually there; nothing starts playing yet.
    return effects->loadEffectFile(&effectFile, name, true) && effectFile != nullptr;
}

// The handle is left alone here, so stop and requestStop can still reach the running play
// afterwards.
void UIItem_Effect::resetPlayState() {
    playCounters[0] = playCounters[1] = 0;
    playIndex = -1;
}

void UIItem_Effect::play(std::int32_t nodeIndex, const char* nodeName, std::uint32_t playFlags) {
    resetPlayState();
    // A shared file wins over the widget's own, and it stays in force for later plays until
    // setSharedEffect or playById replaces it.
    KX3EffectData* file = altFile != nullptr ? altFile : effectFile;
    KX3EffectMgr* effects = effectManager();
    if (file == nullptr || effects == nullptr) {
        return;
    }
    // A name takes precedence over the index, and with neither the start node remains 0.
    std::int32_t node = 0;
    if (nodeName != nullptr) {
        node = file->findNodeIndexByName(nodeName);
    } else if (nodeIndex >= 0) {
        node = file->findNodeIndexById(static_cast<std::uint32_t>(nodeIndex));
    }
    *handle = EffectHandle{};
    // The handle was emptied before the start, so a start that fails leaves the widget holding no
    // play.
    EffectPlayWork* started = nullptr;
    if ((playFlags & kScreenFlag) != 0) {
        // The screen always plays the widget's own file, at the centre.
        if (effectFile == nullptr) {
            return;
        }
        // Half of 1920 x 1080. This is just the starting point: syncEffect moves the play to the
        // widget's own pixel place on the next update.
        const float pixel[2] = {960.0f, 540.0f};
        const float angles[3] = {0.0f, 0.0f, 0.0f};
        const float unit[3] = {1.0f, 1.0f, 1.0f};
        started = effects->playEffect2DMatrix(nullptr, pixel, angles, unit, effectFile,
                                              playFlags | EffectPlayWork::kImmediateOnly, 0, node);
        // syncEffect reads this later to choose between pixel placement and world placement.
        screenMode = 1;
    } else {
        // The widget's world matrix is its placement here rather than a
        // matrix the work could hold, so the point and scale go through it.
        const Vector3 at = getEffectPosition();
        const Vector3 size = getEffectScale();
        started = effects->playEffect(nullptr, nullptr, &at, nullptr, &size, file, node, nullptr, nullptr, nullptr,
                                      playFlags | EffectPlayWork::kImmediateOnly, 0, 0.0f);
        screenMode = 0;
    }
    if (started == nullptr) {
        return;
    }
    // Ticks are never 0 once the clock runs; 0 is what a reset work holds.
    std::uint64_t serial = static_cast<std::uint64_t>(Zizuz::PTimer::getTicks());
    if (serial == 0) {
        serial = 1;
    }
    // Work and handle get the same serial. heldWork compares the two, and a different value in the
    // work makes the handle stale.
    started->serial = serial;
    *handle = EffectHandle{started, serial};
}

void UIItem_Effect::playScreen(std::int32_t nodeIndex, const char* nodeName, std::uint32_t playFlags) {
    play(nodeIndex, nodeName, playFlags | kScreenFlag);
}

void UIItem_Effect::playById(std::uint32_t id, std::int32_t nodeIndex, const char* nodeName,
                             std::uint32_t playFlags) {
    KX3EffectMgr* effects = effectManager();
    // A null result also replaces the shared file, and play then falls back to the widget's own
    // file if it has one.
    altFile = effects != nullptr ? effects->findEffectById(id) : nullptr;
    play(nodeIndex, nodeName, playFlags);
}

EffectPlayWork* UIItem_Effect::getPlay() const { return heldWork(handle); }

bool UIItem_Effect::isPlaying() const {
    const EffectPlayWork* work = getPlay();
    return work != nullptr && work->isPlaying(false);
}

void UIItem_Effect::stop() {
    resetPlayState();
    KX3EffectMgr* effects = effectManager();
    if (effects != nullptr) {
        // The handle is kept after the request, so syncEffect and render carry on with the play
        // while it still runs.
        effects->stopEffectHandle(handle, false);
    }
}

void UIItem_Effect::releaseEffect() {
    if (effectFile == nullptr) {
        return;
    }
    KX3EffectMgr* effects = effectManager();
    if (effects != nullptr) {
        // The play may have been started from this file, so it is stopped at once before the file
        // goes back. The shared file is borrowed and is not released here.
        effects->stopEffectHandle(handle, true);
        effects->releaseEffectFile(effectFile, true);
    }
    *handle = EffectHandle{};
    // Cleared even without a manager, which makes a second call return at the first test.
    effectFile = nullptr;
}

void UIItem_Effect::advance(float seconds) {
    if (EffectPlayWork* work = getPlay()) {
        work->advance(seconds);
    }
}

Vector3 UIItem_Effect::getEffectPosition() const {
    // The widget's point goes through worldMatrix when there is one: an unrotated matrix with
    // translation (5, 0, 0) takes (1, 2, 3) to (6, 2, 3).
    const Vector3 p = getWorldPosition3D(true, true);
    return worldMatrix != nullptr ? transformPoint(worldMatrix, p) : p;
}

Vector3 UIItem_Effect::getEffectScale() const {
    Vector3 s = getScaleValue().current;
    if (worldMatrix != nullptr) {
        // Multiplies per axis by the matrix's own scale, leaving rotation out: 0.5 with a row of
        // length 4 becomes 2.
        s = Vector3(s.getX() * rowLength(worldMatrix, 0), s.getY() * rowLength(worldMatrix, 1),
                    s.getZ() * rowLength(worldMatrix, 2));
    }
    return s;
}

void UIItem_Effect::requestStop() {
    resetPlayState();
    if (KX3EffectMgr* effects = effectManager(); effects != nullptr) {
        effects->finishEffectHandle(handle);
    }
}

bool UIItem_Effect::update(float dt) {
    // When the base update returns false, the play gets no new colour, place or step from the
    // widget.
    if (!UIItem::update(dt)) {
        return false;
    }
    syncEffect(dt);
    return true;
}

void UIItem_Effect::syncEffect(float dt) {
    EffectPlayWork* work = getPlay();
    if (work == nullptr || !work->isPlaying(false)) {
        return;
    }
    work->colour.set(getWorldColor(false), 0.0f, 0);
    if (screenMode != 0) {
        const Vector2 at = getWorldPosition(true, true);
        const Vector2 s = getWorldScale();
        // The widget's place is in pixels and must be converted for the work. Its 2D scale has no
        // depth, so z stays 1.
        work->setPosition(KX3EffectMgr::pixelToScreen(at.getX(), at.getY()));
        work->setScale(Vector3(s.getX(), s.getY(), 1.0f));
    } else {
        work->setPosition(getEffectPosition());
        work->setScale(getEffectScale());
    }
    // Without this flag the widget does not step the play itself. The step comes last so that it
    // runs with the colour, place and scale just set.
    if ((work->playFlags & EffectPlayWork::kOwnerUpdates) != 0) {
        work->update(dt);
    }
}

void UIItem_Effect::render() {
    EffectPlayWork* work = getPlay();
    // The manager is taken from the work itself, so a work without one cannot be drawn.
    if (work == nullptr || !work->isPlaying(false) || work->manager == nullptr) {
        return;
    }
    // A widget's effect stands on the 2D screen, outside the scene camera's
    // view: its draw takes the effect camera without the scene's culling.
    KX3EffectMgr& manager = *work->manager;
    Zizuz::PCamera* camera = manager.getEffectCamera();
    // The manager is shared with other effects, so its culling setting is remembered and put back
    // after the draw. A return added between the two setEffectCamera calls would leave culling off
    // for them.
    const bool culling = manager.isCulling();
    manager.setEffectCamera(camera, false);
    work->drawImmediate(kDrawAll);
    manager.setEffectCamera(camera, culling);
}
