// What the scene script's character commands do to a field character:
// script placement, timed colours, the display offset, node transforms,
// channel speeds, stand settings and the look settings.
#include <cmath>
#include <cstdio>

#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_drivers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Applies scene script commands to a character, mostly by packing raw float arrays into vectors
// and starting a timed change that runs on afterwards. Look settings work differently: they
// collect in a fixed list, and each addition evaluates the whole list again to decide where the
// head looks. Commands that can be refused return false.
void CharWork::placeForScript(const float position[3], float headingRadians, bool snap) {
    setRotation(Vector3(0.0f, headingRadians, 0.0f));
    place(Vector3(position[0], position[1], position[2]), snap);
    refreshModelMatrix();
    // The zero step runs the update at the new place without time passing. The spring joints are
    // reset last, so that the jump is not left in them as motion.
    update(0.0f, -1);
    resetSpringJoints();
}

ScriptCharacter* CharWork::getAttachedChara(std::uint32_t n, std::uint8_t* kind) const {
    ObjectBase* child = getAttachedChild(n);
    // An empty place and an attached object that is not a character both give null here, and then
    // the kind is 0.
    auto* character = dynamic_cast<CharWork*>(child);
    if (kind != nullptr) {
        *kind = character != nullptr ? character->getAttachMode() : 0;
    }
    return character;
}

void CharWork::setColorOver(const float rgba[4], float seconds, std::int32_t curve) {
    setColor(Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds, curve);
}

void CharWork::setAddColorOver(const float rgb[3], float seconds, std::int32_t curve) {
    setAddColor(Vector3(rgb[0], rgb[1], rgb[2]), seconds, curve);
}

void CharWork::easeDisplayOffset(const float to[3], float seconds, std::int32_t curve, std::int32_t mode) {
    m_positionOffset.set(Vector3(to[0], to[1], to[2]), seconds, curve);
    // A negative mode keeps the current space. Mode 1 makes the offset local, and 0 or anything
    // above 1 makes it not local.
    if (mode >= 0) {
        m_offsetIsLocal = mode == 1 ? 1 : 0;
    }
}

bool CharWork::startNodeTransform(const char* node, const float position[3], const float rotationRadians[3],
                                  const float scale[3], float seconds, std::int32_t curve) {
    if (m_model == nullptr || node == nullptr) {
        return false;
    }
    // An existing blend is reused, so a repeated command restarts it. Otherwise the node's control
    // joint is found or created first, because a blend can only be created on one.
    FDaeTransformBlend* blend = m_model->findTransformBlend(node);
    if (blend == nullptr) {
        FDaeControlJoint* control = m_model->findControlJoint(node);
        if (control == nullptr) {
            control = m_model->createControlJoint(node, true);
        }
        blend = control != nullptr ? m_model->createTransformBlend(control) : nullptr;
    }
    if (blend == nullptr) {
        return false;
    }
    blend->start(Vector3(position[0], position[1], position[2]),
                 Vector3(rotationRadians[0], rotationRadians[1], rotationRadians[2]), Vector3(scale[0], scale[1], scale[2]),
                 seconds, curve);
    return true;
}

void CharWork::setAnimeChannelSpeed(float factor, std::int32_t channel) {
    setSlotSpeed(factor, channel);
    // Only -1 and 0 reach the attached objects, and those get the factor with -1 whichever was
    // given. Channel 2, for example, changes this character alone.
    if (channel != -1 && channel != 0) {
        return;
    }
    for (Attachment* attachment : m_attachments) {
        if (attachment->m_child != nullptr) {
            attachment->m_child->setSlotSpeed(factor, -1);
        }
    }
}

void CharWork::setStandSettings(std::uint8_t type, float point1, float point2) {
    m_standType = type;
    // The old points go first, and new ones are added only as a pair: 1.5 with 0 leaves the list
    // empty.
    m_standPoints.reset();
    if (point1 != 0.0f && point2 != 0.0f) {
        (void)m_standPoints.pushBack(point1);
        (void)m_standPoints.pushBack(point2);
    }
}

namespace {

bool refuseLookSetting(const CharWork& character) {
    frameworkLog(1, "add_look_setting: セッティングに追加できる数の上限を超えています（%d個まで）: (chrId:%d)(%s)\n",
                 static_cast<int>(CharWork::kLookSettingCount), static_cast<int>(character.getId()),
                 character.getName());
    return false;
}

}  // namespace

bool CharWork::addLookAtChara(std::uint16_t flag, std::uint16_t target) {
    // The count is tested before it is used as an index, so a full list is logged and left
    // unchanged.
    if (m_lookSettingCount >= kLookSettingCount) {
        return refuseLookSetting(*this);
    }
    LookSetting& setting = m_lookSettings[m_lookSettingCount++];
    // Resetting the slot clears whatever an earlier setting left there, including the fields this
    // kind does not fill.
    setting = LookSetting();
    setting.m_kind = 0;
    setting.m_flag = flag;
    setting.m_target = target;
    evaluateLookSettings();
    // True means the setting was stored; an unset flag, its own or an earlier one, can still keep
    // it from applying.
    return true;
}

bool CharWork::addLookSetting(std::uint16_t flag, float p, float q, std::int32_t k) {
    if (m_lookSettingCount >= kLookSettingCount) {
        return refuseLookSetting(*this);
    }
    LookSetting& setting = m_lookSettings[m_lookSettingCount++];
    setting = LookSetting();
    setting.m_kind = 1;
    setting.m_flag = flag;
    setting.m_p = p;
    setting.m_q = q;
    setting.m_k = k;
    evaluateLookSettings();
    return true;
}

void CharWork::evaluateLookSettings() {
    constexpr std::uint16_t kHoldLook = 61462;
    constexpr float kRadians = 0.017453292f;
    const KX3App* app = getApp();
    const LookSetting* applied = nullptr;
    for (std::uint32_t n = 0; n < m_lookSettingCount; ++n) {
        const LookSetting& setting = m_lookSettings[n];
        // The scan stops at the first setting whose flag is not set, and the last one passed wins.
        // With flags 0, 10 and 20 and only 20 set, the first setting applies, as 10 ends the scan.
        // Flag 0 passes even without an app.
        if (setting.m_flag != 0 && (app == nullptr || !app->checkFlag(setting.m_flag))) {
            break;
        }
        applied = &setting;
    }
    if (applied == nullptr) {
        return;
    }
    if (applied->m_kind == 0) {
        // Two target values are commands rather than ids: kNoId releases the held look and
        // kHoldLook starts it. An id that finds no character changes nothing, not even the hold.
        if (applied->m_target == kNoId) {
            clearFlags(kFlagLookHeld, true);
        } else if (applied->m_target == kHoldLook) {
            setFlags(kFlagLookHeld, true);
        } else if (CharWork* target = getCharWorld().findChara(applied->m_target, 1)) {
            clearFlags(kFlagLookHeld, true);
            setLookAtObject(target, 1.0f, false);
        }
        return;
    }
    clearFlags(kFlagLookHeld, true);
    // (0, 0, 1) turned about X by -pitch, then about Y by yaw; w the roll.
    const float yaw = applied->m_p * kRadians;
    const float pitch = -applied->m_q * kRadians;
    // The two minus signs cancel, so a positive m_q looks up: m_p 90 and m_q 30 give about (0.87,
    // 0.5, 0).
    const float y = -std::sin(pitch);
    const float z = std::cos(pitch);
    lookAtDirection(Zizuz::Math::Vector4(z * std::sin(yaw), y, z * std::cos(yaw),
                                         static_cast<float>(applied->m_k) * kRadians),
                    1.0f);
}

void setChrStatusName(CharWork* character, const char* name) {
    if (character != nullptr) {
        // The bounded print cuts a long name to fit and still ends it with a zero; a null name
        // clears the text.
        std::snprintf(character->m_statusName, sizeof character->m_statusName, "%s", name != nullptr ? name : "");
    }
}

void setChrEasedScalar(CharWork* character, float target, float seconds, std::int32_t curve) {
    if (character != nullptr) {
        character->m_easedScalar.set(target, seconds, curve);
    }
}
