// The map's effect objects: their effect files loaded into the effect
// manager's slots, started at their places in their colours, and released
// with the map.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/field_map.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

Matrix4 EffectObject::rotationOf(const float rotation[3]) {
    const float sx = std::sin(rotation[0]);
    const float cx = std::cos(rotation[0]);
    const float sy = std::sin(rotation[1]);
    const float cy = std::cos(rotation[1]);
    const float sz = std::sin(rotation[2]);
    const float cz = std::cos(rotation[2]);
    // Each row is the image of one axis: the columns of our matrices.
    return Matrix4(Vector4(cz * cy, sz * cy, -sy, 0.0f), Vector4(cz * sy * sx - sz * cx, cz * cx + sz * sy * sx, cy * sx, 0.0f),
                   Vector4(cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

bool EffectObject::start(KX3EffectMgr& manager) {
    if (file == nullptr) {
        return false;
    }
    const Vector3 at(position[0], position[1], position[2]);
    const Matrix4 turn = rotationOf(rotation);
    const Vector3 size(scale[0], scale[1], scale[2]);
    EffectPlayWork* work =
        manager.playEffect(&playing, nullptr, &at, &turn, &size, file, 0, nullptr, nullptr, nullptr, 0, 0, 0.0f);
    if (work == nullptr) {
        return false;
    }
    if (mapColorFactor != 0.0f) {
        work->playFlags |= EffectPlayWork::kEnvironmentTint;
        work->tintAmount = mapColorFactor;
    }
    work->colour.set(Vector4(color[0], color[1], color[2], color[3]), 0.0f, 0);
    work->extraValue = 0.0f;
    work->skyboxFactor = skyboxFactor;
    // The object's own far clip: its effect is not drawn beyond it (none
    // when not positive).
    work->drawDistance = clipFarDistance;
    return true;
}

void FieldMap::loadEffectObjectFiles() {
    if (app == nullptr) {
        return;
    }
    for (EffectObject* object : m_effectObjects) {
        if (object->file == nullptr && object->fileName[0] != '\0') {
            (void)app->getEffectMgr().loadEffectFile(&object->file, object->fileName, true);
        }
    }
}

void FieldMap::startEffectObject(const char* name) {
    EffectObject* object = findEffectObject(name);
    if (object != nullptr && app != nullptr) {
        (void)object->start(app->getEffectMgr());
    }
}

void FieldMap::releaseEffectObjects() {
    for (EffectObject* object : m_effectObjects) {
        // The effect stops with its file and clears the record's handle
        // while the record is still there.
        if (object->file != nullptr && app != nullptr) {
            app->getEffectMgr().releaseEffectFile(object->file, true);
        }
        if (object->playing != nullptr) {
            EffectPlayWork* playing = object->playing;
            object->playing = nullptr;
            playing->stop(true);
        }
        delete object;
    }
    m_effectObjects.reset();
}
