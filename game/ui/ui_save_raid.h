// Two container panels: the save-transfer box (a frame with three text
// lines the transfer dialog writes), and the raid information panel of the
// party selection menu with its backdrop, a row of up to eight slanted
// member cards, a three-digit number and a title line.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;
class UIItem_Sprite;
class UIItem_Text;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_TransferSaveInfo : public UIItem {
public:
    UIItem_TransferSaveInfo();
    ~UIItem_TransferSaveInfo() override;

    bool update(float dt) override;
    void render() override;
    // The text of line 0-2 (another index is ignored); its squeeze stays.
    void setText(std::int32_t index, const char* text);

    UIItem_Frame* frame = nullptr;
    UIItem_Text* lines[3] = {};
};

class UIItem_SRaidInfo : public UIItem {
public:
    static constexpr std::uint32_t kMaxCards = 8;
    static constexpr float kBand = 877.0f;
    static constexpr float kSlant = 21.0f;
    // The title: text 1292 with the number of work value 86 (plus one).
    static constexpr std::uint32_t kTitleWork = 86;
    static constexpr std::int32_t kTitleText = 1292;

    struct Card {
        std::uint32_t imageNumber = 0;
        std::int32_t assetHandle = 0;
        float x = 0.0f;
        float y = 0.0f;
        Zizuz::PRendering::PTexture2D* image = nullptr;
        UIItem_Sprite* frameSprite = nullptr;
        UIItem_Sprite* imageSprite = nullptr;
    };

    UIItem_SRaidInfo() = default;
    // The cards go with the panel: their sprites are released first.
    ~UIItem_SRaidInfo() override;

    static UIItem_SRaidInfo* create(UIItem* parent);
    // Cards for the first members (at most 8) whose "I_SRAID%03d" picture
    // loads; the ones that do not take no card. Live cards are released
    // first.
    void loadMembers(const std::uint32_t* imageNumbers, std::uint32_t count, std::int32_t shownValue);
    void releaseMembers();
    // Unlike other widgets, showing and hiding the panel only switches its
    // drawing; its flags stay.
    void show() override { shown = 1; }
    void hide() override { shown = 0; }
    // The card width for a number of cards, and the first card's x.
    static float cardWidth(std::uint32_t count);
    static float firstCardX(std::uint32_t count);
    // The ordinal title line, centred at (x, y).
    void drawTitle(float x, float y, const float* colour);
    // The party menu's source item (kept, never read here) and the sheet
    // the panel draws from.
    void setSource(UIItem* source, Zizuz::PRendering::PTexture2D* texture) {
        m_source = source;
        sheet = texture;
    }

    bool update(float dt) override;
    void render() override;

    Card entries[kMaxCards];
    std::int32_t entryCount = 0;
    std::int32_t value = 0;
    float entrySpacing = 0.0f;
    float cardHeight = 0.0f;
    UIItem* anchor = nullptr;
    std::uint64_t spare = 0;
    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    UIItem* m_source = nullptr;
    std::uint8_t shown = 0;
    // The text of the title line (text-table id; negative: none), and the
    // work value giving its ordinal.

private:
    void makeCardSprites(Card& card, float width, float height);
};
