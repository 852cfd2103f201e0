#include "game/missions/maya_scene.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

void copyName(char* out, const char* text) {
    std::strncpy(out, text != nullptr ? text : "", MayaScene::kNameSize - 1);
    out[MayaScene::kNameSize - 1] = 0;
}

}  // namespace

bool MayaScene::load(const char* asset, const char* symbol) {
    if (m_loaded) {
        frameworkLog(1, "MayaScene::load(): scene is already loaded.\n");
        return false;
    }
    copyName(m_asset, asset);
    copyName(m_symbol, symbol);
    m_character = 0xFFFF;
    m_loaded = true;
    return true;
}

bool MayaScene::loadByChr(std::uint16_t character, const char* clip) {
    if (!load("", clip)) {
        return false;
    }
    m_character = character;
    return true;
}

void MayaScene::release(std::uint32_t flags) {
    detachCamera(flags);
    *this = MayaScene{};
}

bool MayaScene::play(const char* clip, float start, float end, float third, std::uint32_t flags) {
    copyName(m_clip, clip);
    m_range[0] = start;
    m_range[1] = end;
    m_range[2] = third < 0.0f ? -1.0f : third;
    m_playFlags = flags;
    m_speed = 1.0f;
    m_speedTime = 0.0f;
    m_playing = true;
    m_paused = false;
    return true;
}

void MayaScene::setSpeed(float speed, float time, std::uint8_t curve) {
    m_speed = speed;
    m_speedTime = time;
    m_speedCurve = curve;
}

void MayaScene::setRoot(const float position[3], float yawDegrees) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        m_root[n] = position[n];
    }
    m_rootYaw = yawDegrees;
}

void MayaScene::attachCamera(const char* node) {
    if (isCameraAttached()) {
        frameworkLog(1, "MayaScene::attachCamera(): camera is already attached.\n");
        return;
    }
    copyName(m_cameraNode, node);
}

void MayaScene::detachCamera(std::uint32_t) { m_cameraNode[0] = 0; }

bool MayaScene::attachObj(const void* object, const char* node) {
    if (m_attachmentCount == kAttachmentCount) {
        return false;
    }
    Attachment& attachment = m_attachments[m_attachmentCount++];
    attachment = Attachment{};
    attachment.object = object;
    copyName(attachment.node, node);
    return true;
}

void MayaScene::detachObj(const void* object, std::uint32_t) {
    for (std::uint32_t n = 0; n < m_attachmentCount; ++n) {
        if (object != nullptr && m_attachments[n].object == object) {
            m_attachments[n] = m_attachments[--m_attachmentCount];
            return;
        }
    }
}

MayaScene::Attachment* MayaScene::findAttachment(const char* node) {
    for (std::uint32_t n = 0; n < m_attachmentCount; ++n) {
        if (std::strncmp(m_attachments[n].node, node != nullptr ? node : "", kNameSize) == 0) {
            return &m_attachments[n];
        }
    }
    return nullptr;
}
