// The effect widget.
#include "game/ui/ui_effect.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"

using Zizuz::Math::Vector3;

namespace {

// Row vectors: p' = p x M, the last row the translation.
Vector3 transformPoint(const float* m, const Vector3& p) {
    return Vector3(p.getX() * m[0] + p.getY() * m[4] + p.getZ() * m[8] + m[12],
                   p.getX() * m[1] + p.getY() * m[5] + p.getZ() * m[9] + m[13],
                   p.getX() * m[2] + p.getY() * m[6] + p.getZ() * m[10] + m[14]);
}

float rowLength(const float* m, int row) {
    return std::sqrt(m[row * 4] * m[row * 4] + m[row * 4 + 1] * m[row * 4 + 1] + m[row * 4 + 2] * m[row * 4 + 2]);
}

}  // namespace

UIItem_Effect::~UIItem_Effect() {
    stop();
    if (m_file != nullptr) {
        KX3App* app = getApp();
        if (app != nullptr && app->getEffectMgr().isCreated()) {
            app->getEffectMgr().releaseEffectFile(m_file, true);
        }
        m_file = nullptr;
    }
}

bool UIItem_Effect::loadFile(const char* name) {
    KX3App* app = getApp();
    if (app == nullptr || !app->getEffectMgr().isCreated() || name == nullptr) {
        return false;
    }
    return app->getEffectMgr().loadEffectFile(&m_file, name, true) && m_file != nullptr;
}

bool UIItem_Effect::playInScreen(float x, float y) {
    stop();
    KX3App* app = getApp();
    if (m_file == nullptr || app == nullptr || !app->getEffectMgr().isCreated()) {
        return false;
    }
    m_inScreen = app->getEffectMgr().playEffect2D(&m_play, x, y, 0.0f, 1.0f, m_file, 0, -1) != nullptr;
    return m_inScreen;
}

void UIItem_Effect::advance(float seconds) {
    if (m_play != nullptr) {
        m_play->advance(seconds);
    }
}

UIItem_Effect* UIItem_Effect::create(UIItem* parentItem) {
    auto* item = new UIItem_Effect;
    if (item != nullptr) {
        item->parent = parentItem;
    }
    return item;
}

Vector3 UIItem_Effect::getEffectPosition() const {
    const Vector3 p = getWorldPosition3D(true, true);
    return worldMatrix != nullptr ? transformPoint(worldMatrix, p) : p;
}

Vector3 UIItem_Effect::getEffectScale() const {
    Vector3 s = scale.current;
    if (worldMatrix != nullptr) {
        s = Vector3(s.getX() * rowLength(worldMatrix, 0), s.getY() * rowLength(worldMatrix, 1),
                    s.getZ() * rowLength(worldMatrix, 2));
    }
    return s;
}

bool UIItem_Effect::playById(std::uint32_t id) {
    stop();
    KX3App* app = getApp();
    if (app == nullptr || !app->getEffectMgr().isCreated()) {
        return false;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    KX3EffectData* effect = effects.findEffectById(id);
    if (effect == nullptr) {
        return false;
    }
    m_inScreen = false;
    const Vector3 at = getEffectPosition();
    const Vector3 size = getEffectScale();
    return effects.playEffect(&m_play, nullptr, &at, nullptr, &size, effect, 0, nullptr, nullptr, nullptr, 0,
                              static_cast<std::int32_t>(id), 0.0f) != nullptr;
}

bool UIItem_Effect::isPlaying() const { return m_play != nullptr && m_play->isPlaying(true); }

void UIItem_Effect::stop() {
    if (m_play == nullptr) {
        return;
    }
    EffectPlayWork* play = m_play;
    if (play->handleSlot == &m_play) {
        play->handleSlot = nullptr;
    }
    if (play->manager != nullptr) {
        play->manager->stopEffect(play, true);
    }
    m_play = nullptr;
}

bool UIItem_Effect::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (m_play != nullptr && !m_inScreen) {
        m_play->setPosition(getEffectPosition());
        m_play->setScale(getEffectScale());
    }
    return true;
}
