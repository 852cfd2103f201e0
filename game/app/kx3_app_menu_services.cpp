// What the field menus ask of the application when they open and close:
// the chatter stopped, the team rewritten from the party, the menus' text
// measures and the faces loaded on demand given back.
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"

namespace {

// The size the menus' counters and rows are set in.
constexpr float kMenuTextSize = 32.0f;
// The face drawn for a character that has none of its own.
constexpr const char* kStandInFace = "I_FC_C999";
constexpr std::int16_t kStandInFaceId = -8;

}  // namespace

void KX3App::stopActiveVoice(bool keepVolume) {
    if (m_activeVoice != nullptr) {
        m_activeVoice->stopVoice(keepVolume);
    }
}

void KX3App::syncTeamFromParty() {
    if (!isTeamModeActive() || m_party.m_count == 0) {
        return;
    }
    const std::int32_t team = findTeamOfCharacter(m_party.m_ids[0]);
    if (team < 0) {
        return;
    }
    CharacterList members;
    for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
        if (m_party.m_ids[n] != 0xFFFF) {
            (void)members.add(m_party.m_ids[n]);
        }
    }
    setTeamList(static_cast<std::uint32_t>(team), members);
}

void KX3App::buildMenuTextLayout() {
    if (m_menuTextLayout.built && m_menuTextLayout.language == m_language) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t lead = 0;
    (void)m_fontMgr.measureText("0", kMenuTextSize, &width, &height, &lead, 1.0f);
    m_menuTextLayout.digitWidth = static_cast<float>(width);
    m_menuTextLayout.lineHeight = static_cast<float>(height > 0 ? height : static_cast<std::int32_t>(kMenuTextSize));
    m_menuTextLayout.language = m_language;
    m_menuTextLayout.built = true;
}

void KX3App::releaseSpriteList() { ChrFaces::releaseOnDemand(); }

Zizuz::PRendering::PTexture2D* KX3App::findFaceImage(std::int16_t id) const { return ChrFaces::find(id); }

Zizuz::PRendering::PTexture2D* KX3App::getFaceImage(std::int16_t id) { return ChrFaces::findOrLoad(id); }

void KX3App::releaseHighIdImages() {
    for (HighIdImage& image : m_highIdImages) {
        if (image.texture != nullptr) {
            getTextureMgr().releaseTexture(image.texture);
        }
        image = HighIdImage();
    }
    m_highIdImagesPending = 0;
}

void KX3App::loadPartyFaces() {
    for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
        if (m_party.m_ids[n] != 0xFFFF) {
            (void)ChrFaces::preloadFromLoader(static_cast<std::int16_t>(m_party.m_ids[n]));
        }
    }
    FAssetLoader* loader = getAssetLoader();
    if (loader == nullptr || !loader->exists(kStandInFace, nullptr)) {
        return;
    }
    std::uint32_t handle = 0;
    if (loader->load(kStandInFace, &handle, nullptr, nullptr) != 0) {
        return;
    }
    auto* face = findAssetObject<Zizuz::PRendering::PTexture2D>(loader, kStandInFace);
    if (face == nullptr || !ChrFaces::preload(kStandInFaceId, face, handle)) {
        (void)loader->unload(handle, 0);
    }
}

void KX3App::releasePartyFaces() { ChrFaces::releasePreloaded(); }
