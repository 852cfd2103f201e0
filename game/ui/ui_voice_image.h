// The face images of the message backlog with voice replay: loaded once per
// name when the backlog opens, looked up by name while it draws, released
// together when it closes. It also replays a logged voice with the music
// lowered, and keeps the glow of the entry being replayed.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

namespace Zizuz::PRendering {
class PTexture2D;
}

class AVoiceImageMgr : public UIItem {
public:
    static constexpr std::uint32_t kImageCount = 64;
    static constexpr std::uint32_t kNameLength = 31;
    static constexpr float kLoweredVolume = 0.6f;
    static constexpr float kVolumeFadeTime = 0.6f;

    struct Image {
        char name[kNameLength + 1] = {};
        std::int32_t useCount = 0;
        // The asset loader's; not owned.
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        std::uint32_t handle = 0;
    };
    // The voice a backlog entry logged and its volume.
    struct LogEntry {
        std::uint16_t voice = 0;
        float volume = 1.0f;
    };

    AVoiceImageMgr() { init(); }
    ~AVoiceImageMgr() override { releaseAll(); }

    void init();
    // The cached image of the name (its use counted), else loaded into a
    // free record; a full cache first empties the records nobody uses.
    // Null for names of 4 characters or fewer, a missing asset or a full
    // cache.
    Zizuz::PRendering::PTexture2D* loadImage(const char* name);
    // Never loads and never counts a use.
    Zizuz::PRendering::PTexture2D* findImage(const char* name) const;
    // Stops the voice still replaying, plays the entry's and lowers the
    // music's volume group.
    void playVoice(std::int32_t entryIndex, const LogEntry& entry);
    // Stops the voice still replaying and forgets the replay; unless
    // keepVolume, the music's volume group comes back up as it does when a
    // replay ends by itself.
    void stopVoice(bool keepVolume);
    void releaseAll();

    bool update(float dt) override;

    Image images[kImageCount];
    std::int16_t imageCount = 0;
    std::int16_t replayVoiceId = 0;
    std::int16_t replayEntry = -1;
    float pulse = 0.0f;
    float glowColour[4] = {};
    // The glow clock and the replayed entry under the update's names.
    float glowTime() const { return pulse; }
    std::int16_t voiceRow() const { return replayEntry; }

private:
    void emptyRecord(Image& image);
    // The first record of a full cache free to take after the unused ones
    // were emptied; null when every one is in use.
    Image* evictUnused();
};
