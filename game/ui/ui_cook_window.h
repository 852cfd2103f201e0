// One cooking from the notebook: the party's faces in a grid, each with its
// aptitude mark for the recipe, to pick who cooks; then the ingredients are
// used up, the cook's voice and the cooking sound play and the result is
// shown.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_item.h"

class NoteCharList;
class UIItem_Frame;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_CookWindow : public UIItem {
public:
    using Recipe = NoteCookTable::CookData;
    static constexpr std::int32_t kPerRow = 14;
    static constexpr std::uint32_t kResultCap = 999999;
    static constexpr std::uint16_t kFirstDishOnly = 360;
    static constexpr std::uint16_t kThirdDishOnly = 361;
    static constexpr std::int32_t kReactions = 6;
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

    // The dish (0-2) a roll of 1-99 gives for a reaction: weights of the
    // dishes summed in order, zero weights skipped; -1 when every weight is
    // 0 (reaction 5). Item 360 worn gives the first dish when its weight is
    // positive, else the second; item 361 the third.
    static std::int32_t dishForRoll(std::int32_t reaction, std::int32_t roll, bool wears360, bool wears361);
    // The cook's reaction to the recipe; -1 when the cook has none (ids of
    // 48 and above, bytes past the table).
    std::int32_t cookReaction() const;
    // Fills resultCounts with one roll per dish.
    void rollResults();
    // One frame of the cooking sequence while cooking.
    void stepCooking(float dt);
    // The member faces with their reaction marks, the title and the cook's
    // name; the cooking state and the revealed results.
    void renderMembers();
    void renderProgress();

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    const void* configuration = nullptr;
    UIItem_Frame* faceFrame = nullptr;
    UIItem_Frame* resultFrame = nullptr;
    // The notebook's cook list, filled again after a member's first dish.
    NoteCharList* cookList = nullptr;
    const Recipe* recipe = nullptr;
    std::uint32_t quantity = 0;
    // 1 while cooking.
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
    // The result lines revealed.
    std::int32_t resultCounter = 0;
    std::uint32_t resultCounts[3] = {};
    // The wait before the next result may be revealed.
    float resultTimer = 0.0f;
    float stepTime = 0.0f;

private:
    // The kind (0-2) of the n-th result line (1-based): the n-th kind with
    // dishes; the first kind when there is none.
    std::int32_t revealedKind(std::int32_t n) const;
    bool hasKindAfter(std::int32_t n) const;
    void chooseVoice();
    void creditResult();
    std::int32_t finishOrAdvance();
};

// The cooking records of the game data: the dishes made of each kind and by
// each member (ids below 48), each held to UIItem_CookWindow::kResultCap.
std::uint32_t getCookedDishes(std::uint32_t kind);
std::uint32_t getMemberCookedDishes(std::uint32_t member);
void addCookedDishes(std::uint32_t kind, std::uint32_t member, std::uint32_t count);
