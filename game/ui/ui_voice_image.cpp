/*
 * Keeps a fixed table of face textures keyed by asset name and runs one voice replay at a time
 * beside it. loadImage fills records and counts uses, findImage reads them, and releaseAll hands
 * the handles back to the app's asset loader. playVoice notes the voice and its entry and lowers
 * volume category 0; the volume comes back through stopVoice, or when update sees that the voice
 * has ended. A replay id of 0 means nothing is replaying.
 */
#include "game/ui/ui_voice_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_panel_draw.h"

using Zizuz::PRendering::PTexture2D;

namespace {

FAssetLoader* voiceAssetLoader() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getAssetLoader() : nullptr;
}

void fadeVoiceGroup(float volume) {
    const KX3App* app = getApp();
    if (FSoundBase* sound = app != nullptr ? app->getSoundManager() : nullptr; sound != nullptr) {
        (void)sound->fadeCategoryVolume(0, volume, AVoiceImageMgr::kVolumeFadeTime);
    }
}

}  // namespace

// Records are reset without unloading their handles, so loaded images have to go through
// releaseAll first.
void AVoiceImageMgr::init() {
    for (Image& image : images) {
        image = Image{};
    }
    imageCount = 0;
    replayVoiceId = 0;
    replayEntry = -1;
    pulse = 0.0f;
    std::fill(std::begin(glowColour), std::end(glowColour), 0.0f);
}

void AVoiceImageMgr::emptyRecord(Image& image) {
    if (image.handle != 0) {
        // Without a loader the unload is skipped, yet the record is still cleared below.
        if (FAssetLoader* loader = voiceAssetLoader(); loader != nullptr) {
            (void)loader->unload(image.handle, 0);
        }
    }
    image = Image{};
}

// Empties every record with no uses in one pass; the last one emptied is handed back and the
// others become free slots for later loads.
AVoiceImageMgr::Image* AVoiceImageMgr::evictUnused() {
    Image* taken = nullptr;
    for (Image& image : images) {
        if (image.useCount == 0) {
            emptyRecord(image);
            taken = &image;
        }
    }
    return taken;
}

PTexture2D* AVoiceImageMgr::loadImage(const char* name) {
    Image* record = nullptr;
    for (Image& image : images) {
        // An empty name marks a free record; the first one found ends the search and takes the new
        // image.
        if (image.name[0] == '\0') {
            record = &image;
            break;
        }
        if (name != nullptr && std::strcmp(image.name, name) == 0) {
            ++image.useCount;
            return image.texture;
        }
    }
    if (record == nullptr) {
        record = evictUnused();
        if (record == nullptr) {
            Zizuz::logPrintf(1, "AVoiceImageMgr::画像カウントオーバー\n");
            return nullptr;
        }
    }
    if (name == nullptr || std::strlen(name) <= 4) {
        return nullptr;
    }
    FAssetLoader* loader = voiceAssetLoader();
    std::uint32_t handle = 0;
    PTexture2D* texture = nullptr;
    // load answers 0 on success and yields only a handle, so the texture is looked up afterwards
    // by the same name.
    if (loader != nullptr && loader->load(name, &handle, nullptr, nullptr) == 0) {
        texture = findAssetObject<PTexture2D>(loader, name);
    }
    if (texture == nullptr) {
        // A loaded asset that holds no texture goes back at once, so the
        // record stays empty and no handle is lost.
        if (handle != 0 && loader != nullptr) {
            (void)loader->unload(handle, 0);
        }
        *record = Image{};
        Zizuz::logPrintf(1, "AVoiceImageMgr::読み込みに失敗しました。[%s]n", name);
        return nullptr;
    }
    std::snprintf(record->name, sizeof record->name, "%.*s", static_cast<int>(kNameLength), name);
    record->texture = texture;
    record->handle = handle;
    ++record->useCount;
    ++imageCount;
    return texture;
}

PTexture2D* AVoiceImageMgr::findImage(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Image& image : images) {
        if (image.name[0] != '\0' && std::strcmp(image.name, name) == 0) {
            return image.texture;
        }
    }
    return nullptr;
}

void AVoiceImageMgr::playVoice(std::int32_t entryIndex, const LogEntry& entry) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The old voice stops without a volume change, as the fade at the end sets the lowered volume
    // for the new one anyway.
    if (replayVoiceId != 0 && app->isVoicePlaying(replayVoiceId)) {
        (void)app->stopVoice(replayVoiceId, 0.0f);
        replayVoiceId = 0;
        replayEntry = -1;
    }
    (void)app->playVoice(entry.voice, -1, std::clamp(entry.volume, 0.0f, 1.0f));
    replayVoiceId = static_cast<std::int16_t>(entry.voice);
    replayEntry = static_cast<std::int16_t>(entryIndex);
    fadeVoiceGroup(kLoweredVolume);
}

void AVoiceImageMgr::stopVoice(bool keepVolume) {
    // With no replay noted the volume is left alone, so a stray call cannot raise the group.
    if (replayVoiceId == 0) {
        return;
    }
    KX3App* app = getApp();
    if (app != nullptr && app->isVoicePlaying(replayVoiceId)) {
        (void)app->stopVoice(replayVoiceId, 0.0f);
    }
    // A replay that ended before the update noticed still lowered the
    // music: it comes back up here too.
    replayVoiceId = 0;
    replayEntry = -1;
    if (!keepVolume) {
        fadeVoiceGroup(1.0f);
    }
}

void AVoiceImageMgr::releaseAll() {
    for (Image& image : images) {
        if (image.handle != 0) {
            emptyRecord(image);
        }
    }
    imageCount = 0;
}

bool AVoiceImageMgr::update(float dt) {
    // While the base update answers false, the glow stands still and a finished replay waits for a
    // later update to be noticed.
    if (!UIItem::update(dt)) {
        return false;
    }
    advancePulse(pulse, dt);
    const float g = pulseValue(pulse, 0.4f, 0.6f);
    std::fill(std::begin(glowColour), std::end(glowColour), g);
    // Polls for a replay that ended by itself. Clearing the id makes the volume fade start once,
    // not again on each later update.
    if (replayVoiceId != 0 && replayEntry != -1) {
        KX3App* app = getApp();
        if (app != nullptr && !app->isVoicePlaying(replayVoiceId)) {
            replayVoiceId = 0;
            replayEntry = -1;
            fadeVoiceGroup(1.0f);
        }
    }
    return true;
}
