// One cooking from the notebook: the party's faces in a grid, each with its
// aptitude mark for the recipe, to pick who cooks; then the ingredients are
// used up, the cook's voice and the cooking sound play and the result is
// shown.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_item.h"

class UIItem_Frame;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_CookWindow : public UIItem {
public:
    using Recipe = NoteCookTable::CookData;
    static constexpr std::int32_t kPerRow = 14;
    static constexpr std::uint32_t kResultCap = 999999;
    // Steps of the cooking.
    enum Step : std::int16_t { kStart = 0, kVoice = 1, kSound = 2, kWaiting = 3, kDone = 10, kResults = 100 };

    UIItem_CookWindow() = default;
    ~UIItem_CookWindow() override;

    static UIItem_CookWindow* create(UIItem* parent, Zizuz::PRendering::PTexture2D* sheet, const void* configuration);
    void setRecipe(const Recipe* row, std::uint32_t count);
    void cursorLeft();
    void cursorRight();
    std::int32_t decide();
    std::int32_t cancel();
    void playReaction(std::int32_t kind);
    void getFacePosition(float out[2], std::int32_t index, bool target) const;
    Vector2 getCursorPosition() const override;
    void releaseChildren();
    std::uint32_t partyCount() const;
    std::uint16_t partyMember(std::int32_t index) const;

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    const void* configuration = nullptr;
    UIItem_Frame* faceFrame = nullptr;
    UIItem_Frame* resultFrame = nullptr;
    const Recipe* recipe = nullptr;
    std::uint32_t quantity = 0;
    std::int16_t page = 0;
    std::int16_t step = kStart;
    std::int16_t cursor = 0;
    std::int16_t cook = -1;
    float highlight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float pulsePhase = 0.0f;
    std::int32_t dots = 0;
    float dotTime = 0.0f;
    std::int32_t voiceId = 0;
    std::int32_t reactionVoice = 0;
    std::int32_t resultCounter = 0;
    std::uint32_t resultCounts[3] = {};
    float resultTimer = 0.0f;
    float stepTime = 0.0f;

private:
    void drawFacePage();
    void drawResultPage();
    void advanceCooking(float dt);
    void addResults();
    std::int32_t finishOrAdvance();
};
