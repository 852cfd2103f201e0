// The log window's widgets: the log image, the face manager and the pulse,
// from the log's creation to its destruction, and the replays of the heard
// party lines.
#include "game/missions/log/msg_log_screen.h"

#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/log/msg_log_art.h"
#include "game/missions/msg_log.h"
#include "game/ui/ui_voice_image.h"
#include "game/ui/ui_wave.h"

namespace {

// Hands a new screen to the caller, which takes over its ownership.
MsgLogView* makeMsgLogScreen(MsgLog& log) { return new MsgLogScreen(log); }

// The heard line of the history index, null when there is none.
const ActiveVoiceManager::Entry* historyLine(const KX3App& app, std::int32_t index) {
    // The sign is tested before the cast; otherwise -1 would turn into a huge row number.
    const ActiveVoiceManager* voices = app.getActiveVoiceManager();
    return voices != nullptr && index >= 0 ? voices->getHistoryRow(static_cast<std::uint32_t>(index)) : nullptr;
}

}  // namespace

void installMsgLogScreen() { setMsgLogViewMaker(&makeMsgLogScreen); }

// Without an app the log image stays null. The other methods test for missing pieces, so the log
// still works with fewer visuals.
MsgLogScreen::MsgLogScreen(MsgLog& log) : MsgLogView(log) {
    if (KX3App* app = getApp(); app != nullptr) {
        m_logImage = app->getTextureMgr().loadTexture(MsgLogArt::kLogImage, MsgLogArt::kLogPackage, 0, -1);
    }
    m_faces = new AVoiceImageMgr();
    // Never drawn: its wave is the pulse.
    m_pulse = UIItem_WaveSprite::create(nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,
                                        0.0f);
    if (m_pulse != nullptr) {
        m_pulse->setWave(kPulseAmplitude, 0.0f, kPulsePeriod, true, 3);
    }
}

// The texture belongs to the texture manager and goes back there while the app exists; the face
// manager and the pulse are the screen's own.
MsgLogScreen::~MsgLogScreen() {
    if (m_logImage != nullptr) {
        if (KX3App* app = getApp(); app != nullptr) {
            app->getTextureMgr().releaseTexture(m_logImage);
        }
        m_logImage = nullptr;
    }
    delete m_faces;
    delete m_pulse;
}

Zizuz::PRendering::PTexture2D* MsgLogScreen::getLogImage() const {
    return m_logImage != nullptr ? m_logImage->texture : nullptr;
}

// Loads the pictures of all heard lines ahead of drawing, under the names by which
// drawActiveVoiceTab later looks them up. Silent lines and those without a face name are skipped.
void MsgLogScreen::loadFaces() {
    const KX3App* app = getApp();
    const ActiveVoiceManager* voices = app != nullptr ? app->getActiveVoiceManager() : nullptr;
    if (voices == nullptr || m_faces == nullptr) {
        return;
    }
    const std::uint32_t count = voices->getHistoryCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        const ActiveVoiceManager::Entry* line = voices->getHistoryRow(n);
        if (line != nullptr && !ActiveVoiceManager::isSilentLine(*line) && !line->face.empty()) {
            (void)m_faces->loadImage(line->face.c_str());
        }
    }
}

void MsgLogScreen::releaseFaces() {
    if (m_faces != nullptr) {
        // Stops the replay before the pictures are released.
        m_faces->stopVoice(false);
        m_faces->releaseAll();
    }
}

// The two numbers differ: row is the place in the drawn list, kept by the face manager to mark the
// playing row, while historyIndex picks the line. With five lines, row 0 shows history index 4.
void MsgLogScreen::replayActiveVoice(std::int32_t row, std::int32_t historyIndex) {
    const KX3App* app = getApp();
    const ActiveVoiceManager::Entry* line = app != nullptr ? historyLine(*app, historyIndex) : nullptr;
    if (line == nullptr || m_faces == nullptr) {
        return;
    }
    AVoiceImageMgr::LogEntry entry;
    entry.voice = line->voice;
    entry.volume = line->volume;
    m_faces->playVoice(row, entry);
}

void MsgLogScreen::update(float dt) {
    if (m_pulse != nullptr) {
        (void)m_pulse->update(dt);
    }
    if (m_faces != nullptr) {
        (void)m_faces->update(dt);
    }
}

// No drawn row has the number -1, so it stands for no replay.
std::int32_t MsgLogScreen::getReplayRow() const { return m_faces != nullptr ? m_faces->replayEntry : -1; }

// Without a wave the pulse is 0 and icons and pointer rest at their middle places.
float MsgLogScreen::getPulse() const { return m_pulse != nullptr ? m_pulse->waveOffsetX : 0.0f; }
