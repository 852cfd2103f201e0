/*
 * Runs cooking in two pages. On page 0 a cursor over the party picks the cook, and decide() takes
 * the ingredients and turns to page 1. There update() drives stepCooking() through voice, sound,
 * dish rolls and reveals, and each kind of dish is credited to items, records and notes as it is
 * revealed. decide() and cancel() move on between reveals and report to the caller by number.
 * setRecipe() must come first, since it supplies the recipe and resets the page, step and counters
 * that both pages share.
 */
#include "game/ui/ui_cook_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_note_char_list.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint16_t kSoundBuzzer = 35004;
constexpr std::uint16_t kSoundCooking = 35022;
constexpr std::uint16_t kReactionSounds[3] = {12101, 12100, 12103};
constexpr float kVoiceWait = 2.0f;
constexpr float kRevealWait = 0.5f;
constexpr float kDotStep = 0.3f;
constexpr float kVoiceFade = 0.2f;

// Folds a phase of 0 to 2 into a rise and a fall between 0.4 and 0.8: phase 0 gives 0.4, 0.5 gives
// 0.6, 1 gives 0.8 and 1.5 gives 0.6 again. The caller keeps the phase in range.
float cookPulse(float phase) {
    const float t = phase < 1.0f ? phase : 2.0f - phase;
    return 0.4f + 0.4f * (1.0f - std::cos(t * 3.14159265f)) * 0.5f;
}

}  // namespace

UIItem_CookWindow::~UIItem_CookWindow() { releaseChildren(); }

UIItem_CookWindow* UIItem_CookWindow::create(UIItem* parentItem, PTexture2D* texture, const void* config) {
    UIItem_CookWindow* window = new UIItem_CookWindow;
    if (window == nullptr) {
        return nullptr;
    }
    window->sheet = texture;
    window->configuration = config;
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    // The window is the frames' parent and also their owner: it updates and renders them itself,
    // and releaseChildren deletes them.
    window->faceFrame = UIItem_Frame::create(window, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72, window1, true);
    window->resultFrame = UIItem_Frame::create(window, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72, window1, true);
    if (window->faceFrame != nullptr) {
        window->faceFrame->addFlags(kParentAddColour);
        window->faceFrame->moveTo(-240, 74, 0.0f, 0);
        window->faceFrame->sizeTo(1000, 160, 0.0f, 0);
    }
    if (window->resultFrame != nullptr) {
        window->resultFrame->addFlags(kParentAddColour);
        window->resultFrame->moveTo(-200, 74, 0.0f, 0);
        window->resultFrame->sizeTo(800, 400, 0.0f, 0);
    }
    window->setParent(parentItem);
    return window;
}

void UIItem_CookWindow::releaseChildren() {
    delete faceFrame;
    delete resultFrame;
    faceFrame = nullptr;
    resultFrame = nullptr;
}

std::uint32_t UIItem_CookWindow::partyCount() const {
    const KX3App* app = getApp();
    return app != nullptr ? app->getPartyList().m_count : 0;
}

// Returns 0xFFFF without an app or for a negative index; cast to std::int16_t that is -1, which
// the cooking steps treat as no cook.
std::uint16_t UIItem_CookWindow::partyMember(std::int32_t index) const {
    const KX3App* app = getApp();
    return app != nullptr && index >= 0 ? app->getPartyList().at(static_cast<std::uint32_t>(index)) : 0xFFFF;
}

// The row is kept by pointer, so it has to outlive the cooking. count multiplies the ingredients
// taken and sets how many dishes are rolled.
void UIItem_CookWindow::setRecipe(const Recipe* row, std::uint32_t count) {
    recipe = row;
    quantity = count;
    page = 0;
    step = kStart;
    cursor = 0;
    resultCounter = 0;
    resultTimer = 0.0f;
    stepTime = 0.0f;
    dots = 0;
    for (std::uint32_t& n : resultCounts) {
        n = 0;
    }
    const std::uint32_t n = partyCount();
    // Rounds up: one member more than a full row makes 2 rows, and the frame is then 2 * 128 + 160
    // = 416 high.
    const std::uint32_t rows = (n + kPerRow - 1) / kPerRow;
    if (faceFrame != nullptr) {
        faceFrame->sizeTo(1000, static_cast<float>(rows) * 128.0f + 160.0f, 0.0f, 0);
    }
    cook = n != 0 ? static_cast<std::int16_t>(partyMember(0)) : 0;
}

void UIItem_CookWindow::cursorLeft() {
    // The cook must not change once cooking has begun, since the voice, the roll and the records
    // use it.
    if (page != 0) {
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
    // Wraps to the last member; std::max keeps the cursor at 0 for an empty party.
    cursor = static_cast<std::int16_t>(cursor > 0 ? cursor - 1 : std::max(0, n - 1));
    cook = n != 0 ? static_cast<std::int16_t>(partyMember(cursor)) : -1;
}

void UIItem_CookWindow::cursorRight() {
    if (page != 0) {
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
    cursor = static_cast<std::int16_t>(cursor + 1 < n ? cursor + 1 : 0);
    cook = n != 0 ? static_cast<std::int16_t>(partyMember(cursor)) : -1;
}

// Shared by decide and cancel. While a further kind is waiting it moves the counter on and sets
// the step back to kResults, so the next update credits that kind, and returns 3. At the end it
// returns 2, and in other steps -1, which each caller replaces with its own code.
std::int32_t UIItem_CookWindow::finishOrAdvance() {
    KX3App* app = getApp();
    if (step == kWaiting) {
        ++resultCounter;
        step = kResults;
        return 3;
    }
    if (step == kDone) {
        if (app != nullptr && voiceId != 0 && app->isVoicePlaying(voiceId)) {
            (void)app->stopVoice(voiceId, kVoiceFade);
        }
        return 2;
    }
    return -1;
}

// Returns 0 for refused, 1 when cooking starts, 2 at the end, 3 when the next kind is called up
// and 4 when the press has no effect.
std::int32_t UIItem_CookWindow::decide() {
    KX3App* app = getApp();
    if (page == 0) {
        // Nobody to cook: refused, and nothing is used up.
        if (partyCount() == 0 || recipe == nullptr) {
            if (app != nullptr) {
                (void)app->playSe(kSoundBuzzer, 1.0f);
            }
            return 0;
        }
        page = 1;
        step = kStart;
        resultCounter = 0;
        stepTime = 0.0f;
        for (std::uint32_t& n : resultCounts) {
            n = 0;
        }
        // The ingredients go here, before any roll: 2 of an item for a quantity of 3 takes 6. A
        // count of 0 marks an unused entry.
        ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
        for (int n = 0; n < 8 && items != nullptr; ++n) {
            if (recipe->ingredientCounts[n] != 0) {
                items->subPartyItem(recipe->ingredientItems[n], recipe->ingredientCounts[n] * quantity);
            }
        }
        return 1;
    }
    // A press in the half second after a reveal is ignored, so a quick double press does not skip
    // past a kind.
    if (resultTimer != 0.0f) {
        return 4;
    }
    const std::int32_t result = finishOrAdvance();
    return result >= 0 ? result : 4;
}

// Returns 1 on the choice page. Later it works like decide but without the reveal wait, and
// returns 0 during the earlier steps, so cooking cannot be broken off once the ingredients are
// gone.
std::int32_t UIItem_CookWindow::cancel() {
    if (page == 0) {
        return 1;
    }
    const std::int32_t result = finishOrAdvance();
    return result >= 0 ? result : 0;
}

void UIItem_CookWindow::playReaction(std::int32_t kind) {
    KX3App* app = getApp();
    if (app == nullptr || kind < 0 || kind > 2) {
        return;
    }
    // The last reaction line fades out so that two do not overlap.
    if (reactionVoice != 0 && app->isVoicePlaying(reactionVoice)) {
        (void)app->stopVoice(reactionVoice, kVoiceFade);
    }
    (void)app->playSe(kReactionSounds[kind], 1.0f);
    const NoteCookTable* table = app->getTables().noteCook;
    if (table == nullptr || cook < 0) {
        return;
    }
    // The cook's voice row: the last one whose flag is set, else the first
    // without a flag. Values: the flag, then a party and an other voice for
    // each kind.
    const NoteCookTable::CoolVoiceData* chosen = nullptr;
    const NoteCookTable::CoolVoiceData* plain = nullptr;
    for (const NoteCookTable::CoolVoiceData& row : table->coolVoices) {
        if (!row.used || row.charId != static_cast<std::uint16_t>(cook)) {
            continue;
        }
        if (row.values[0] != 0 && app->checkFlag(row.values[0])) {
            chosen = &row;
        } else if (row.values[0] == 0 && plain == nullptr) {
            plain = &row;
        }
    }
    if (chosen == nullptr) {
        chosen = plain;
    }
    if (chosen == nullptr) {
        return;
    }
    const bool member = app->isPartyMember(static_cast<std::uint16_t>(cook));
    // Kind 2 for a cook outside the party reads values[1 + 4 + 1] = values[6]; kind 0 for a member
    // reads values[1].
    const std::uint16_t voice = chosen->values[1 + 2 * kind + (member ? 0 : 1)];
    if (voice != 0) {
        reactionVoice = voice;
        (void)app->playVoice(voice, cook, 1.0f);
    }
}

// Each row is centred by its own number of faces: a row of three in a frame 1000 wide starts at
// (1000 - 192) / 2 + 32 = 436 from the left edge. With target set, the place the frame is moving
// to counts, as for the cursor; renderMembers draws at the present one.
void UIItem_CookWindow::getFacePosition(float out[2], std::int32_t index, bool target) const {
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
    const std::int32_t column = index % kPerRow;
    const std::int32_t row = index / kPerRow;
    const std::int32_t faces = n == 0 ? 0 : std::min(kPerRow, n - kPerRow * row);
    Vector2 at(0.0f, 0.0f);
    float width = 1000.0f;
    if (faceFrame != nullptr) {
        at = target ? faceFrame->getTargetWorldPosition(true, true) : faceFrame->getWorldPosition(true, true);
        width = target ? faceFrame->size.target.getX() : faceFrame->getSize().getX();
    }
    out[0] = at.getX() + (width - static_cast<float>(faces) * 64.0f) / 2.0f + 32.0f + static_cast<float>(column) * 64.0f;
    out[1] = at.getY() + 218.0f + static_cast<float>(row) * 128.0f;
}

UIItem::Vector2 UIItem_CookWindow::getCursorPosition() const {
    float at[2];
    getFacePosition(at, cursor, true);
    return Vector2(at[0] - 104.0f, at[1]);
}

// ---- The cooking records ----

namespace {

constexpr std::uint32_t kMemberCounts = 48;
// In the recipe block after the recipe words: the three dish totals, then
// a count per member.
constexpr std::uint32_t kMemberCountsByte = 12;

// Address of a 4-byte word among the saved records: words 0 to 2 are the dish totals, 3 and up the
// members. Null without save areas, which the getters turn into 0 and raiseRecord ignores.
std::uint8_t* cookingRecord(std::uint32_t word) {
    KX3App* app = getApp();
    KX3App::SaveAreas* areas = app != nullptr ? app->getSaveAreas() : nullptr;
    return areas != nullptr ? areas->recipeBlockRest + KX3App::SaveAreas::kCookingBytes + 4 * word : nullptr;
}

void raiseRecord(std::uint8_t* at, std::uint32_t count) {
    if (at != nullptr) {
        // The sum is taken in 64 bits, so a large count meets the cap instead of wrapping round to
        // a small total.
        const std::uint64_t sum = static_cast<std::uint64_t>(SaveBytes::getU32(at)) + count;
        SaveBytes::putU32(at, static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UIItem_CookWindow::kResultCap)));
    }
}

// The dish weights of each reaction: dish 1, 2, 3.
constexpr std::int32_t kDishWeights[UIItem_CookWindow::kReactions][3] = {
    {90, 10, 0}, {30, 30, 40}, {0, 90, 10}, {0, 60, 40}, {0, 10, 90}, {0, 0, 0}};
constexpr std::uint32_t kDishMarks[3] = {0x100, 0x1, 0x200};
constexpr std::int32_t kDishLabels[3] = {554, 555, 556};

}  // namespace

std::uint32_t getCookedDishes(std::uint32_t kind) {
    const std::uint8_t* at = kind < 3 ? cookingRecord(kind) : nullptr;
    return at != nullptr ? SaveBytes::getU32(at) : 0;
}

std::uint32_t getMemberCookedDishes(std::uint32_t member) {
    // 12 / 4 = 3 words come before the members, so member 5 has word 8.
    const std::uint8_t* at = member < kMemberCounts ? cookingRecord(kMemberCountsByte / 4 + member) : nullptr;
    return at != nullptr ? SaveBytes::getU32(at) : 0;
}

// The two checks are separate: a cook of -1 arrives as a huge unsigned member, so the member count
// is skipped while the dish total still rises.
void addCookedDishes(std::uint32_t kind, std::uint32_t member, std::uint32_t count) {
    if (kind < 3) {
        raiseRecord(cookingRecord(kind), count);
    }
    if (member < kMemberCounts) {
        raiseRecord(cookingRecord(kMemberCountsByte / 4 + member), count);
    }
}

// ---- The cooking sequence ----

std::int32_t UIItem_CookWindow::dishForRoll(std::int32_t reaction, std::int32_t roll, bool wears360, bool wears361) {
    if (reaction < 0 || reaction >= kReactions) {
        return -1;
    }
    const std::int32_t* weights = kDishWeights[reaction];
    // Tested before wears361, so it wins when both are worn. It gives dish 0, or dish 1 where the
    // reaction has no weight for dish 0, as in {0, 90, 10}.
    if (wears360) {
        return weights[0] > 0 ? 0 : 1;
    }
    if (wears361) {
        return 2;
    }
    std::int32_t sum = 0;
    for (std::int32_t dish = 0; dish < 3; ++dish) {
        if (weights[dish] == 0) {
            continue;
        }
        // Running sum: with {30, 30, 40} a roll of 45 passes 30 and stops at 60, so dish 1. The
        // rows add up to 100 or to 0, so only the zero row leaves the loop without a dish.
        sum += weights[dish];
        if (sum >= roll || sum >= 100) {
            return dish;
        }
    }
    return -1;
}

// -1 stands for no usable reaction: no recipe, a cook outside 0 to 47, or a value past the weight
// table.
std::int32_t UIItem_CookWindow::cookReaction() const {
    if (recipe == nullptr || cook < 0 || cook >= 48) {
        return -1;
    }
    const std::int32_t reaction = recipe->values48[cook];
    return reaction < kReactions ? reaction : -1;
}

void UIItem_CookWindow::rollResults() {
    for (std::uint32_t& n : resultCounts) {
        n = 0;
    }
    const std::int32_t reaction = cookReaction();
    // The counts stay zero here; creditResult then finds nothing to give and goes straight to
    // kDone.
    if (reaction < 0) {
        // No reaction byte for the cook, or one past the weight table.
        Zizuz::logPrintf(1, "UIItem_CookWindow::rollResults no reaction of chr(%d) to recipe(%d)\n", cook,
                         recipe != nullptr ? recipe->recipeIndex : -1);
        return;
    }
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const auto member = static_cast<std::uint32_t>(cook);
    const bool first = items != nullptr && items->hasEquipped(member, kFirstDishOnly);
    const bool third = items != nullptr && items->hasEquipped(member, kThirdDishOnly);
    // One roll for each dish: a quantity of 5 may end as counts 2, 3 and 0.
    for (std::uint32_t n = 0; n < quantity; ++n) {
        const auto roll = static_cast<std::int32_t>(randomIntRange(1, 100));
        const std::int32_t dish = dishForRoll(reaction, roll, first, third);
        if (dish >= 0) {
            resultCounts[dish] = std::min(kResultCap, resultCounts[dish] + 1);
        }
    }
}

// Turns the n-th reveal, counted from 1, into a dish kind by skipping kinds with no dishes: counts
// {0, 3, 2} give kind 1 for n = 1 and kind 2 for n = 2. The fallback 0 also covers no dishes at
// all, so callers check the count.
std::int32_t UIItem_CookWindow::revealedKind(std::int32_t n) const {
    std::int32_t seen = 0;
    for (std::int32_t kind = 0; kind < 3; ++kind) {
        if (resultCounts[kind] != 0 && ++seen == n) {
            return kind;
        }
    }
    return 0;
}

// With counts {0, 3, 2} there are two kinds, so this is true after reveal 1 and false after reveal
// 2.
bool UIItem_CookWindow::hasKindAfter(std::int32_t n) const {
    std::int32_t kinds = 0;
    for (const std::uint32_t count : resultCounts) {
        kinds += count != 0 ? 1 : 0;
    }
    return n < kinds;
}

void UIItem_CookWindow::chooseVoice() {
    // The cook's line: a line with a scenario flag that is set wins over a
    // plain one, a later such line over an earlier one.
    voiceId = 0;
    KX3App* app = getApp();
    const NoteCookTable* table = app != nullptr ? app->getTables().noteCook : nullptr;
    for (std::uint32_t n = 0; table != nullptr && n < table->coolVoices.count(); ++n) {
        const NoteCookTable::CoolVoiceData& entry = table->coolVoices[n];
        if (!entry.used || static_cast<std::int16_t>(entry.charId) != cook) {
            continue;
        }
        const std::uint16_t flag = entry.values[7];
        if (flag == 0 ? voiceId == 0 : app->checkFlag(flag)) {
            voiceId = entry.values[0];
        }
    }
    if (voiceId != 0) {
        (void)app->playVoice(static_cast<std::uint16_t>(voiceId), cook, 1.0f);
    }
}

// Gives out one kind at the moment it is revealed. It runs once per kind, because it leaves
// kResults for kWaiting or kDone.
void UIItem_CookWindow::creditResult() {
    KX3App* app = getApp();
    const std::int32_t kind = revealedKind(resultCounter);
    const std::uint32_t n = resultCounts[kind];
    if (app != nullptr && recipe != nullptr && n > 0) {
        // Read before the record is raised: a count of 0 means the member's first recorded dish,
        // and then the list is filled again. Without a cook, the 1 prevents that.
        const std::uint32_t before = cook >= 0 ? getMemberCookedDishes(static_cast<std::uint32_t>(cook)) : 1;
        addCookedDishes(static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(cook), n);
        if (before == 0 && cookList != nullptr) {
            cookList->fillCookChars();
        }
        ItemManager* items = app->getItemManager();
        const std::uint16_t dish = recipe->resultItems[kind];
        if (items != nullptr && dish != 0 && dish != KX3App::kNoItem) {
            (void)items->addPartyItem(dish, n, false, true);
        }
        if (recipe->recipeIndex < 48) {
            app->setCookNote(recipe->recipeIndex, kDishMarks[kind]);
        }
    }
    if (hasKindAfter(resultCounter)) {
        resultTimer = kRevealWait;
        step = kWaiting;
    } else {
        step = kDone;
    }
}

// Does at most one step per update. After the roll, the first kind is revealed without a press;
// further kinds wait for one.
void UIItem_CookWindow::stepCooking(float dt) {
    if (page != 1) {
        return;
    }
    KX3App* app = getApp();
    stepTime = std::max(0.0f, stepTime + dt);
    dotTime += dt;
    // The dots go 0, 1, 2, 3 and round again, one at most per update, since surplus time is
    // dropped.
    if (dotTime >= kDotStep) {
        dots = (dots + 1) % 4;
        dotTime = 0.0f;
    }
    // Lowered before the switch, so a wait that creditResult sets in this update keeps its full
    // length.
    resultTimer = std::max(0.0f, resultTimer - dt);
    switch (step) {
    case kStart:
        chooseVoice();
        stepTime = 0.0f;
        step = kVoice;
        break;
    case kVoice:
        // Both conditions count: a line longer than the wait is heard out, and a short or absent
        // one still leaves the two seconds.
        if (stepTime > kVoiceWait && (app == nullptr || voiceId == 0 || !app->isVoicePlaying(voiceId))) {
            if (app != nullptr) {
                (void)app->playSe(kSoundCooking, 1.0f);
            }
            step = kSound;
        }
        break;
    case kSound:
        // The roll waits for the end of the sound. The counter then starts at 1 because
        // revealedKind counts from 1.
        if (app == nullptr || !app->isSePlaying(kSoundCooking)) {
            rollResults();
            resultCounter = 1;
            step = kResults;
        }
        break;
    case kResults: creditResult(); break;
    // kWaiting and kDone do nothing here: they wait for decide or cancel.
    default: break;
    }
}

bool UIItem_CookWindow::update(float dt) {
    // The glow runs on while the window is hidden.
    pulsePhase += dt;
    if (pulsePhase >= 2.0f) {
        // Subtracting keeps the remainder, so the glow runs evenly from one round to the next.
        pulsePhase -= 2.0f;
    }
    const float pulse = cookPulse(pulsePhase);
    highlight[0] = highlight[1] = highlight[2] = highlight[3] = pulse;
    // When the base update returns false, the frames and the cooking sequence stand still as well.
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem_Frame* frame : {faceFrame, resultFrame}) {
        if (frame != nullptr) {
            (void)frame->update(dt);
        }
    }
    stepCooking(dt);
    return true;
}

// ---- Drawing ----

void UIItem_CookWindow::renderMembers() {
    KX3App* app = getApp();
    if (faceFrame == nullptr) {
        return;
    }
    faceFrame->render();
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
    for (std::int32_t e = 0; e < n; ++e) {
        const std::uint16_t id = partyMember(e);
        float at[2];
        getFacePosition(at, e, false);
        float tint[4] = {colour[0], colour[1], colour[2], colour[3]};
        const bool member = app == nullptr || app->isPartyMember(id);
        if (!member) {
            for (int k = 0; k < 3; ++k) {
                // Faces of non-members get three quarters of the brightness; alpha is kept, so
                // they fade with the window.
                tint[k] *= 0.75f;
            }
        }
        const bool cooking = static_cast<std::int16_t>(id) == cook;
        CampMenu::renderChrFace(static_cast<std::int16_t>(id), at[0], at[1], tint, cooking ? highlight : add, 2, 1.0f,
                                1.0f, true, member ? 0u : 48u);
        if (recipe != nullptr) {
            drawCookMark(sheet, recipe->recipeIndex, id < 48 ? recipe->values48[id] : 0, at[0] - 32.0f, at[1] - 72.0f,
                         1.0f, colour, add);
        }
    }
    const Vector2 frameAt = faceFrame->getWorldPosition(true, true);
    const float fx = frameAt.getX();
    const float fy = frameAt.getY();
    const float fw = faceFrame->getSize().getX();
    const char* title = getSystemText(549);
    UIDraw::text(fx + (fw - UIDraw::textWidth(title, 40.0f)) / 2.0f, fy + 42.0f, title, 0xFFFFFFFFu, colour[3], 40.0f,
                 1.0f, 0xFF000000u);
    const NameTable* names = app != nullptr ? app->getTables().name : nullptr;
    const char* name = names != nullptr && cook >= 0 ? names->findName(cook) : nullptr;
    // Without a name the title stays, and the band and the name line are left out.
    if (name == nullptr) {
        return;
    }
    drawTexelQuad(sheet, fx, fy + 80.0f, fw, 64.0f, 320.0f, 1344.0f, 128.0f, 64.0f, colour, highlight);
    char line[96];
    std::snprintf(line, sizeof line, "- %s -", name);
    UIDraw::text(fx + (fw - UIDraw::textWidth(line, 36.0f)) / 2.0f, fy + 94.0f, line, 0xFFFFFFFFu, colour[3], 36.0f,
                 1.0f, 0xFF000000u);
}

void UIItem_CookWindow::renderProgress() {
    KX3App* app = getApp();
    if (resultFrame == nullptr) {
        return;
    }
    resultFrame->render();
    if (recipe == nullptr) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const Vector2 frameAt = resultFrame->getWorldPosition(true, true);
    const float fx = frameAt.getX();
    const float fy = frameAt.getY();
    const float fw = resultFrame->getSize().getX();
    const float fh = resultFrame->getSize().getY();
    const float d = fx + fw / 2.0f;
    constexpr std::uint32_t kShadow = 0xA0201000u;
    CampMenu::renderChrFace(cook, d, fy + 96.0f, colour, add, 2, 1.0f, 1.0f, true, 0);
    const std::int32_t reaction = cook >= 0 && cook < 48 ? recipe->values48[cook] : 0;
    drawCookMark(sheet, recipe->recipeIndex, reaction, d - 32.0f, fy + 24.0f, 1.0f, colour, add);
    const NameTable* names = app != nullptr ? app->getTables().name : nullptr;
    if (const char* name = names != nullptr && cook >= 0 ? names->findName(cook) : nullptr; name != nullptr) {
        UIDraw::text(d + 64.0f, fy + 24.0f, name, 0xFFFFFFFFu, colour[3], 42.0f, 1.0f, kShadow);
    }
    char status[160];
    // Compares by the order of the steps: before kWaiting one text with 0 to 3 dots, from there on
    // another without dots.
    if (step < kWaiting) {
        std::snprintf(status, sizeof status, "%s", getSystemText(551) != nullptr ? getSystemText(551) : "");
        for (std::int32_t n = 0; n < dots; ++n) {
            const char* dot = getSystemText(552);
            // strncat writes its terminator beyond the given count, so one byte is held back.
            std::strncat(status, dot != nullptr ? dot : "", sizeof status - std::strlen(status) - 1);
        }
    } else {
        std::snprintf(status, sizeof status, "%s", getSystemText(553) != nullptr ? getSystemText(553) : "");
    }
    UIDraw::text(fx + 340.0f, fy + 144.0f, status, 0xFFFFFFFFu, colour[3], 32.0f, 1.0f, kShadow);
    UIDraw::threeSlice(sheet, fx, fy + 176.0f, fw, 16.0f, 0.0f, 1136.0f, 48.0f, 96.0f, 48.0f, colour, add, 0.0f, 1.0f,
                       0);
    if (resultCounter <= 0) {
        return;
    }
    if (step > kSound && app != nullptr) {
        // The window's wait cursor at the frame's corner, bobbing.
        const float bob = 12.0f * app->appTimeSin(2.0f);
        (void)app->drawIcon(140, fx + fw - 24.0f, fy + fh + bob - 24.0f, 48.0f, 48.0f, colour, 1.0f);
    }
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (std::int32_t i = 0; i < resultCounter; ++i) {
        const std::int32_t kind = revealedKind(i + 1);
        // After a failed reaction the counter is 1 with no dishes, and revealedKind's fallback
        // would otherwise show a line with count 0.
        if (resultCounts[kind] == 0) {
            continue;
        }
        const float y = fy + 208.0f + 38.0f * static_cast<float>(i);
        const char* label = getSystemText(kDishLabels[kind]);
        UIDraw::text(fx + 160.0f - UIDraw::textWidth(label, 36.0f), y, label, 0xFFFFFFFFu, colour[3], 36.0f, 1.0f,
                     kShadow);
        const std::uint16_t dish = recipe->resultItems[kind];
        const ItemData* row = items != nullptr ? items->getItemData(dish) : nullptr;
        // A row can come only from items, so items is not null inside.
        if (row != nullptr && app != nullptr) {
            float tint[4] = {colour[0], colour[1], colour[2], colour[3]};
            (void)app->drawIcon(items->getItemIconId(row->action.category, row), fx + 208.0f, y - 6.0f, 48.0f, 48.0f,
                                tint, 1.0f, add);
            UIDraw::text(fx + 256.0f, y, row->action.name.c_str(), 0xFFFFFFFFu, colour[3], 36.0f, 1.0f, kShadow);
        }
        const char* format = getSystemText(558);
        char count[96];
        std::snprintf(count, sizeof count, "%s %2u", format != nullptr ? format : "", resultCounts[kind]);
        UIDraw::text(fx + 636.0f, y, count, 0xFFFFFFFFu, colour[3], 36.0f, 1.0f, kShadow);
    }
}

void UIItem_CookWindow::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (page == 0) {
        renderMembers();
    } else {
        renderProgress();
    }
}
