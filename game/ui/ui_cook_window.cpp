#include "game/ui/ui_cook_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint16_t kSoundBuzzer = 35004;
constexpr std::uint16_t kSoundCooking = 35022;
constexpr std::uint16_t kReactionSounds[3] = {12101, 12100, 12103};
constexpr float kVoiceWait = 2.0f;
constexpr float kResultShowTime = 1.0f;
constexpr float kDotStep = 0.3f;
constexpr float kVoiceFade = 0.2f;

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

std::uint16_t UIItem_CookWindow::partyMember(std::int32_t index) const {
    const KX3App* app = getApp();
    return app != nullptr && index >= 0 ? app->getPartyList().at(static_cast<std::uint32_t>(index)) : 0xFFFF;
}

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
    const std::uint32_t rows = (n + kPerRow - 1) / kPerRow;
    if (faceFrame != nullptr) {
        faceFrame->sizeTo(1000, static_cast<float>(rows) * 128.0f + 160.0f, 0.0f, 0);
    }
    cook = n != 0 ? static_cast<std::int16_t>(partyMember(0)) : 0;
}

void UIItem_CookWindow::cursorLeft() {
    if (page != 0) {
        return;
    }
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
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

std::int32_t UIItem_CookWindow::finishOrAdvance() {
    KX3App* app = getApp();
    if (step == kWaiting) {
        ++resultCounter;
        step = kResults;
        resultTimer = kResultShowTime;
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
        ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
        for (int n = 0; n < 8 && items != nullptr; ++n) {
            if (recipe->ingredientCounts[n] != 0) {
                items->subPartyItem(recipe->ingredientItems[n], recipe->ingredientCounts[n] * quantity);
            }
        }
        return 1;
    }
    if (resultTimer != 0.0f) {
        return 4;
    }
    const std::int32_t result = finishOrAdvance();
    return result >= 0 ? result : 4;
}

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
    const std::uint16_t voice = chosen->values[1 + 2 * kind + (member ? 0 : 1)];
    if (voice != 0) {
        reactionVoice = voice;
        (void)app->playVoice(voice, cook, 1.0f);
    }
}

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

void UIItem_CookWindow::addResults() {
    KX3App* app = getApp();
    if (app == nullptr || recipe == nullptr || cook < 0) {
        return;
    }
    // The better the cook's aptitude, the better the dish.
    const std::uint8_t aptitude = cook < 48 ? recipe->values48[cook] : 0;
    const std::uint32_t which = aptitude == 3 ? 2 : (aptitude == 2 ? 1 : 0);
    resultCounts[which] = std::min<std::uint32_t>(kResultCap, resultCounts[which] + quantity);
    ItemManager* items = app->getItemManager();
    const std::uint16_t dish = recipe->resultItems[which];
    if (items != nullptr && dish != 0 && dish != KX3App::kNoItem) {
        (void)items->addPartyItem(dish, quantity, false, true);
    }
    app->setCookNote(recipe->recipeIndex, 0x100);
}

void UIItem_CookWindow::advanceCooking(float dt) {
    KX3App* app = getApp();
    stepTime += dt;
    dotTime += dt;
    while (dotTime >= kDotStep) {
        dotTime -= kDotStep;
        dots = (dots + 1) % 4;
    }
    switch (step) {
    case kStart:
        playReaction(0);
        voiceId = reactionVoice;
        step = kVoice;
        stepTime = 0.0f;
        break;
    case kVoice:
        if (stepTime >= kVoiceWait && (app == nullptr || voiceId == 0 || !app->isVoicePlaying(voiceId))) {
            if (app != nullptr) {
                (void)app->playSe(kSoundCooking, 1.0f);
            }
            step = kSound;
            stepTime = 0.0f;
        }
        break;
    case kSound:
        if (app == nullptr || !app->isSePlaying(kSoundCooking)) {
            addResults();
            step = kWaiting;
            stepTime = 0.0f;
        }
        break;
    case kResults:
        resultTimer = std::max(0.0f, resultTimer - dt);
        if (resultTimer == 0.0f) {
            step = kDone;
        }
        break;
    default: break;
    }
}

bool UIItem_CookWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    pulsePhase = std::fmod(pulsePhase + dt, 2.0f);
    const float pulse = cookPulse(pulsePhase);
    // Added to the cook's face: a glow between 0.4 and 0.8.
    highlight[0] = highlight[1] = highlight[2] = pulse;
    highlight[3] = 0.0f;
    if (page == 1) {
        advanceCooking(dt);
    }
    for (UIItem_Frame* frame : {faceFrame, resultFrame}) {
        if (frame != nullptr) {
            (void)frame->update(dt);
        }
    }
    return true;
}

void UIItem_CookWindow::drawFacePage() {
    KX3App* app = getApp();
    if (faceFrame != nullptr) {
        faceFrame->render();
    }
    const UIItem::WorldState& state = getWorldState();
    const float colour[4] = {state.color.getX(), state.color.getY(), state.color.getZ(), state.alpha};
    const float add[4] = {state.addColor.getX(), state.addColor.getY(), state.addColor.getZ(), state.addColor.getW()};
    const std::int32_t n = static_cast<std::int32_t>(partyCount());
    for (std::int32_t e = 0; e < n; ++e) {
        const std::uint16_t id = partyMember(e);
        float at[2];
        getFacePosition(at, e, false);
        float tint[4] = {colour[0], colour[1], colour[2], colour[3]};
        if (app != nullptr && !app->isPartyMember(id)) {
            for (int k = 0; k < 3; ++k) {
                tint[k] *= 0.75f;
            }
        }
        const bool cooking = static_cast<std::int16_t>(id) == cook;
        CampMenu::renderChrFace(static_cast<std::int16_t>(id), at[0], at[1], tint, cooking ? highlight : add, 2, 1.0f,
                                1.0f, true, 0);
        if (recipe != nullptr) {
            drawCookMark(sheet, recipe->recipeIndex, id < 48 ? recipe->values48[id] : 0, at[0] - 32.0f, at[1] - 72.0f,
                         1.0f, colour, add);
        }
    }
    if (faceFrame == nullptr) {
        return;
    }
    const Vector2 frameAt = faceFrame->getWorldPosition(true, true);
    const float width = faceFrame->getSize().getX();
    const char* title = getSystemText(549);
    const float titleWidth = UIDraw::textWidth(title, 36.0f);
    UIDraw::text(frameAt.getX() + (width - titleWidth) / 2.0f, frameAt.getY() + 36.0f, title, 0xFFFFFFFFu, colour[3],
                 36.0f, 1.0f);
    const NameTable* names = app != nullptr ? app->getTables().name : nullptr;
    const char* name = names != nullptr && cook >= 0 ? names->findName(cook) : nullptr;
    char line[96];
    std::snprintf(line, sizeof line, "- %s -", name != nullptr ? name : "");
    const float lineWidth = UIDraw::textWidth(line, 32.0f);
    // The cook's name on its band under the title, above the faces.
    const float bandY = frameAt.getY() + 92.0f;
    if (sheet != nullptr) {
        const float tw = UIDraw::textureWidth(sheet);
        const float th = UIDraw::textureHeight(sheet);
        (void)UIDraw::textureRect(sheet, frameAt.getX() + width / 2.0f - 240.0f, bandY - 4.0f,
                                  frameAt.getX() + width / 2.0f + 240.0f, bandY + 44.0f, 0.0f, 1408.0f / th,
                                  480.0f / tw, 1456.0f / th, 0.0f, colour, add, nullptr, 0);
    }
    UIDraw::text(frameAt.getX() + (width - lineWidth) / 2.0f, bandY, line, 0xFFFFFFFFu, colour[3], 32.0f, 1.0f);
}

void UIItem_CookWindow::drawResultPage() {
    if (resultFrame != nullptr) {
        resultFrame->render();
    }
    if (resultFrame == nullptr || recipe == nullptr) {
        return;
    }
    const Vector2 at = resultFrame->getWorldPosition(true, true);
    const float alpha = getWorldAlpha(true);
    char line[160];
    if (step < kWaiting) {
        std::snprintf(line, sizeof line, "%s%.*s", recipe->name.text(), static_cast<int>(dots), "...");
        UIDraw::text(at.getX() + 60.0f, at.getY() + 60.0f, line, 0xFFFFFFFFu, alpha, 40.0f, 1.0f);
        return;
    }
    UIDraw::text(at.getX() + 60.0f, at.getY() + 60.0f, recipe->name.text(), 0xFFFFFFFFu, alpha, 40.0f, 1.0f);
    for (int n = 0; n < 3; ++n) {
        if (resultCounts[n] == 0) {
            continue;
        }
        std::snprintf(line, sizeof line, "%s x%u", recipe->resultTexts[n].text(), resultCounts[n]);
        UIDraw::text(at.getX() + 60.0f, at.getY() + 140.0f + 56.0f * static_cast<float>(n), line, 0xFFFFFFFFu, alpha,
                     36.0f, 1.0f);
    }
}

void UIItem_CookWindow::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (page == 0) {
        drawFacePage();
    } else {
        drawResultPage();
    }
}
