// The mission screen's building, opening, release and overlay.
#include "game/missions/screen/mission_menu.h"

#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/font_mgr.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tabs.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint32_t kWipeEffect = 1084;
constexpr std::uint32_t kWipeFlags = (1u << 18) | (1u << 19);
using MissionScreenText::kScreenEffectFlag;
constexpr std::uint32_t kCoverImage = 25;
// The frozen field's sprite draws the captured picture as it is.
constexpr std::uint32_t kFrozenRenderFlag = 0x20;
constexpr std::uint16_t kLimitedTabFlag = 1231;
constexpr const char* kScreenImage = "I_MENU_MISSION";
// Indexed by the menu variant, whose order differs from the file numbers: variant 1 loads
// ui_camp03.
constexpr const char* kBackdrops[] = {"system/ui_camp00.eff", "system/ui_camp03.eff", "system/ui_camp01.eff",
                                      "system/ui_camp02.eff"};
// Whole seconds of the layout's fades.
constexpr float kBandTime = 0.2f;
constexpr float kFadeTime = 0.5f;

// A missing application, table or row yields an empty string, so callers can hand the result
// straight to a text widget.
const char* menuText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, which lets deleteWidgets() run on a half-built screen or a second time.
template <class T>
void dropWidget(T*& item) {
    delete item;
    item = nullptr;
}

PTexture2D* systemImage(std::uint32_t slot) { return UIServices::systemTexture(slot); }

UIItem_Text* makeText(const char* string, float size, bool shadow, float x, float y, std::int32_t align) {
    UIItem_Text* text = UIItem_Text::create(nullptr, string, size, shadow, true, x, y, 1.0f);
    if (text != nullptr) {
        text->align = align;
        text->show();
    }
    return text;
}

// u1, v1, u2 and v2 are texel edges in the texture. The row highlight spans 376 to 1512 and 224 to
// 416, which is its 1136 by 192 size unscaled. A failed create comes back as null for
// createWidgets() to catch.
UIItem_Sprite* makeSprite(UIItem* parent, float width, float height, float u1, float v1, float u2, float v2, float x,
                          float y, PTexture2D* texture, float alpha) {
    UIItem_Sprite* sprite = UIItem_Sprite::create(parent, 0, 0, width, height, u1, v1, u2, v2, x, y, texture, alpha);
    if (sprite != nullptr) {
        sprite->show();
    }
    return sprite;
}

}  // namespace

MissionMenu::MissionMenu() = default;

// Frees what the screen holds; giving the field back through endMenu() is left to close().
MissionMenu::~MissionMenu() { release(); }

// The steps that still use the widgets, stopping the reward effects and the backdrop, come before
// release(), which deletes them. After it the pointers are null and those stops would be skipped.
int MissionMenu::close() {
    // A screen torn down while open gives the field back what it took.
    if (isOpen() && openedWithWipe != 0) {
        KX3App* app = getApp();
        if (auto* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr; field != nullptr) {
            field->endMenu(*this);
        }
    }
    stopRewardEffects();
    resetScreen();
    release();
    m_open = false;
    return 0;
}

// Call it on a closed screen: createWidgets() overwrites the widget pointers without deleting what
// they held. It returns false without an application or when a widget is missing; the second case
// undoes everything begun here, including beginMenu().
bool MissionMenu::open(bool withWipe, bool fromMenu) {
    KX3App* app = getApp();
    openedWithWipe = withWipe ? 1 : 0;
    openedFromMenu = fromMenu ? 1 : 0;
    openCounter = 0;
    if (app == nullptr) {
        Zizuz::logPrintf(1, "MissionMenu::open: no application\n");
        return false;
    }
    FieldMap* field = static_cast<FieldMap*>(app->getFieldMap());
    if (withWipe) {
        stopWipe();
        KX3EffectMgr& effects = app->getEffectMgr();
        const KX3EffectData* wipe = effects.findEffectById(kWipeEffect);
        const std::int32_t node = wipe != nullptr ? wipe->findNodeIndexByName("wipe") : -1;
        const float at[2] = {960.0f, 540.0f};
        const float angles[3] = {};
        const float scale[3] = {1.0f, 1.0f, 1.0f};
        wipeEffect = effects.playEffect2DMatrixById(kWipeEffect, at, angles, scale, kWipeFlags, node);
        if (wipeEffect != nullptr) {
            // The work now holds the address of this member, so the menu object must stay where it
            // is while the wipe plays. stopWipe() takes the address back.
            wipeEffect->handleSlot = &wipeEffect;
        }
        clearSavedState();
        if (field != nullptr) {
            // Each beginMenu() needs its endMenu(): the failure path below and close() both supply
            // it, under the same withWipe condition.
            field->beginMenu(*this);
        }
    }
    app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    limitedEnabled = app->checkFlag(kLimitedTabFlag) && app->isInfinityActive() ? 1 : 0;
    // Has to run before the state is set and the image loaded, because it puts the state back to
    // kClosed and releases whatever screenImage holds.
    resetScreen();
    state = kOpening;
    screenImage = app->getTextureMgr().loadTexture(kScreenImage, nullptr, 0, -1);
    // screenTexture is only borrowed, either from screenImage or from the fallback system image.
    // release() therefore gives back screenImage and merely forgets this pointer.
    screenTexture = screenImage != nullptr && screenImage->texture != nullptr ? screenImage->texture
                                                                             : systemImage(KX3App::kFallbackImage);
    if (!createWidgets()) {
        // A screen without every widget cannot be used: it stays closed.
        Zizuz::logPrintf(1, "MissionMenu::open: the screen's widgets could not be made\n");
        release();
        resetScreen();
        if (withWipe && field != nullptr) {
            field->endMenu(*this);
        }
        stopWipe();
        return false;
    }
    // Built only once every widget is known to exist, so the list then has no gaps.
    buildDrawList();
    scriptThread.init();
    app->resetFlag(MissionMenu::kTutorialFlag);
    previousState = kClosed;
    // Coming from the menu, the screen starts in kReceiveAll under an opaque black cover;
    // otherwise browsing starts at once with the cover transparent.
    state = fromMenu ? kReceiveAll : kBrowsing;
    m_open = true;
    // List 0 belongs to the limited tab, so without that tab the screen starts on list 1.
    // createWidgets() makes the same choice for the list it fades in.
    currentList = limitedEnabled != 0 ? 0 : 1;
    const Receivable receivable = checkReceivable();
    (void)receivable.waiting;
    (void)pendingRewards.reset();
    // pendingRewards was emptied just above, so its count covers this opening alone. List 0 adds
    // to it only while the limited tab is there.
    if (limitedEnabled != 0) {
        lists[0]->collectCompleted(pendingRewards);
    }
    lists[1]->collectCompleted(pendingRewards);
    // The two bottom lines answer different questions: B is at full strength when
    // checkReceivable() reports something for the current list, A when any reward was collected
    // above. Otherwise they show at half alpha.
    bottomTextB->setColorMultiplier(1.0f, 1.0f, 1.0f, receivable.current ? 1.0f : 0.5f);
    bottomTextA->setColorMultiplier(1.0f, 1.0f, 1.0f, pendingRewards.count() != 0 ? 1.0f : 0.5f);
    UIItem_MissionList* list = currentListItem();
    waveCursor->fadeTo(list->count == 0 ? 0.0f : 1.0f, 0.0f, 2);
    list->clampCursor();
    // The screen's own clamp keeps an empty list's cursor on the first row.
    list->cursor = list->cursor < 0 ? 0 : list->cursor;
    // Rows are 169 apart, starting at 259. Cursor 2 gives y 597, which puts the wave cursor at 645
    // and the highlight at 581. The cursor counts from the top visible row, not from the start of
    // the list.
    const float y = 169.0f * static_cast<float>(list->cursor) + 259.0f;
    waveCursor->moveTo(352.0f, y + 48.0f, 0.0f, 0);
    rowHighlight->moveTo(394.0f, y - 16.0f, 0.0f, 0);
    return true;
}

// Needs screenTexture to be set already, since most sprites are cut from it. A failed create does
// not stop the building; the check at the end finds it, and the caller then releases whatever was
// made.
bool MissionMenu::createWidgets() {
    KX3App* app = getApp();
    PTexture2D* window1 = systemImage(UIServices::kImageWindow1);
    PTexture2D* window4 = systemImage(UIServices::kImageWindow4);
    PTexture2D* black = systemImage(kCoverImage);
    PTexture2D* capture = systemImage(UIServices::kImageWhite);
    PTexture2D* sheet = screenTexture;

    headerBand = UIItem_LineMulti::createHeaderLine(nullptr, window4);
    if (headerBand != nullptr) {
        // The zero-time calls set the starting point and the timed ones animate from there, so the
        // band slides down from -128 while fading in. Swapping the order would lose the animation.
        headerBand->moveTo(0.0f, -128.0f, 0.0f, 0);
        headerBand->moveTo(0.0f, 0.0f, kBandTime, 2);
        headerBand->fadeTo(0.0f, 0.0f, 0);
        headerBand->fadeTo(1.0f, kBandTime, 2);
    }

    title = UIItem_Text::create(headerBand, "", 64.0f, false, true, 218.0f, 58.0f, 1.0f);
    if (title != nullptr) {
        title->show();
        title->setText(menuText(1372), 484.0f);
    }
    waveCursor = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window1, 0.0f);
    if (waveCursor != nullptr) {
        waveCursor->show();
        waveCursor->setWave(12.0f, 0.0f, 0.65f, true, 0);
        waveCursor->fadeTo(1.0f, kFadeTime, 2);
    }
    // Created at alpha 0 and at the origin; open() places it once the cursor row is known.
    rowHighlight = makeSprite(nullptr, 1136, 192, 376, 224, 1512, 416, 0, 0, sheet, 0.0f);
    frozenField = makeSprite(nullptr, 1920, 1080, 0, 0, UIDraw::textureWidth(capture),
                             UIDraw::textureHeight(capture), 0, 0, capture, 1.0f);
    if (frozenField != nullptr && frozenField->getSprite() != nullptr) {
        // The flag is added to those the sprite already has, so its other render settings stay.
        frozenField->getSprite()->m_renderFlags |= kFrozenRenderFlag;
    }
    helpText = UIItem_Text::create(headerBand, "", 36.0f, true, true, 1808.0f, 88.0f, 0.0f);
    if (helpText != nullptr) {
        helpText->align = 1;
        helpText->show();
        helpText->fadeTo(1.0f, kFadeTime, 2);
    }
    bandStrips[0] = makeSprite(headerBand, 1928, 112, 1992, 304, 2008, 320, -4, 0, window4, 1.0f);
    bandStrips[1] = makeSprite(headerBand, 1928, 32, 1992, 320, 2008, 352, -4, 112, window4, 1.0f);
    bottomPlate = makeSprite(nullptr, 350, 88, 0, 335, 350, 423, -4, 888, sheet, 1.0f);
    bottomTextA = makeText(menuText(1375), 32.0f, true, 95.0f, 897.0f, 0);
    bottomTextB = makeText(menuText(1376), 32.0f, true, 95.0f, 935.0f, 0);
    for (UIItem_Text* text : {bottomTextA, bottomTextB}) {
        if (text != nullptr) {
            text->fadeTo(0.0f, 0.0f, 0);
            text->fadeTo(1.0f, kFadeTime, 2);
        }
    }
    buttonPrompt = new UIItem_MissionInput();
    if (buttonPrompt != nullptr) {
        buttonPrompt->show();
        buttonPrompt->moveTo(1410.0f, 838.0f, 0.0f, 0);
        buttonPrompt->fadeTo(0.0f, 0.0f, 0);
    }
    counterPlate = makeSprite(nullptr, 304, 96, 942, 584, 1246, 680, 55, 801, sheet, 1.0f);
    rewardNumber = UIItem_Num::create(nullptr, 0, 884, 16, 20, 14, 2, 315.0f, 839.0f, window4, 1.0f);
    if (rewardNumber != nullptr) {
        rewardNumber->show();
        rewardNumber->outline = 1;
        rewardNumber->numScale = 1.2f;
    }
    backdropEffect = UIItem_Effect::create(nullptr);
    if (backdropEffect != nullptr) {
        const std::int32_t variant = app != nullptr ? app->getMenuVariant(false) : 0;
        backdropEffect->show();
        backdropEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
        // A variant outside 0 to 3 falls back to the first backdrop. A failed load leaves the
        // effect unplayed but does not keep the screen from opening, because the final check looks
        // at the pointers alone.
        if (backdropEffect->loadEffect(kBackdrops[variant >= 0 && variant < 4 ? variant : 0])) {
            backdropEffect->playScreen(-1, nullptr, kScreenEffectFlag);
        }
    }
    for (std::uint32_t n = 0; n < 2; ++n) {
        // The 61 by 62 texel mark is drawn at 0.85 scale, giving 51.85 by 52.7. The two marks
        // stand 356 apart, the same step as between the two tabs.
        tabNewMarks[n] = makeSprite(nullptr, 51.85f, 52.7f, 244, 240, 305, 302, n == 0 ? 620.0f : 976.0f, 160.0f,
                                    sheet, 0.0f);
    }
    for (std::uint32_t page = 0; page < 2; ++page) {
        pageFrames[page] = UIItem_Frame::create(nullptr, 1236, 740, page == 0 ? 0 : 144, 0, 48, 48, 48, 48, 48, 48,
                                                window1, false);
        if (pageFrames[page] == nullptr) {
            // Skipping here leaves the tab bar null as well, and the check at the end of the
            // method then reports the failure.
            continue;
        }
        pageFrames[page]->show();
        pageFrames[page]->moveTo(342.0f, 237.0f, 0.0f, 0);
        pageFrames[page]->fadeTo(0.0f, 0.0f, 0);
        // Both frames sit at the same place, so just the first page is faded in and the other
        // stays transparent.
        if (page == 0) {
            pageFrames[page]->fadeTo(1.0f, kFadeTime, 2);
        }
        tabBars[page] = new UI_TabMgr();
        if (tabBars[page] == nullptr) {
            continue;
        }
        tabBars[page]->init(pageFrames[page]);
        tabBars[page]->show();
        if (limitedEnabled != 0) {
            (void)tabBars[page]->addTab(0, 0, 375, 80, 0, 0, 375, 80, sheet, 0, -5, 0);
        }
        (void)tabBars[page]->addTab(0, 0, 375, 80, 0, 80, 375, 160, sheet, 356, -5, 1);
        tabBars[page]->layoutTabs(5, 11, 11);
        tabBars[page]->setCurrent(0);
        // 252 centres two tabs in the frame: they span 356 + 375 = 731 of its 1236, leaving about
        // 252 on each side. A single tab gets its own position.
        tabBars[page]->moveTo(limitedEnabled != 0 ? 252.0f : 428.0f, -66.0f, 0.0f, 0);
    }
    // Worked out again here because open() sets currentList only after this method has returned.
    const std::int16_t current = limitedEnabled != 0 ? 0 : 1;
    for (std::int16_t n = 0; n < static_cast<std::int16_t>(kListCount); ++n) {
        UIItem_MissionList* list = new UIItem_MissionList();
        lists[n] = list;
        if (list == nullptr) {
            continue;
        }
        // The texture and tab number go in before rebuild() and fillRows(), so both run on a list
        // that already knows which tab it serves.
        list->texture = sheet;
        list->tab = n;
        list->show();
        list->rebuild();
        list->fillRows();
        list->fadeTo(0.0f, 0.0f, 0);
        if (n == current) {
            list->fadeTo(1.0f, kFadeTime, 2);
        }
    }
    blackCover = makeSprite(nullptr, 1920, 1080, 0, 0, UIDraw::textureWidth(black), UIDraw::textureHeight(black), 0, 0,
                            black, openedFromMenu != 0 ? 1.0f : 0.0f);
    for (UIItem_Effect*& effect : itemEffects) {
        effect = UIItem_Effect::create(nullptr);
        if (effect != nullptr) {
            effect->show();
            (void)effect->loadEffect("system/mission_item.eff");
        }
    }
    detailPanel = new UIItem_MissionInfo();
    if (detailPanel != nullptr) {
        // The qualified call runs the base class's show() directly, even if the panel has one of
        // its own.
        detailPanel->UIItem::show();
        // The panel is handed the item effects, so they must be created before it, and release()
        // has to detach it before they are deleted.
        detailPanel->build(sheet, itemEffects);
        // Hidden until the player picks a mission.
        if (detailPanel->backdropRoot != nullptr) {
            detailPanel->backdropRoot->fadeTo(0.0f, 0.0f, 0);
        }
    }
    clearEffect = UIItem_Effect::create(nullptr);
    if (clearEffect != nullptr) {
        clearEffect->show();
        // The clear effect is placed and loaded here but not started.
        clearEffect->moveTo(960.0f, 244.0f, 0.0f, 0);
        (void)clearEffect->loadEffect("system/mission_clear.eff");
    }
    refreshTabs();
    // A new widget member has to be added here, in buildDrawList() and in deleteWidgets(). Left
    // out here, a failed create would go unnoticed; left out of the others, it would not be drawn
    // or not be freed.
    const UIItem* every[] = {headerBand,   title,          waveCursor,      rowHighlight,   frozenField,
                             helpText,     bandStrips[0],  bandStrips[1],   bottomPlate,    bottomTextA,
                             bottomTextB,  buttonPrompt,   counterPlate,    rewardNumber,   backdropEffect,
                             tabNewMarks[0], tabNewMarks[1], pageFrames[0], pageFrames[1],  tabBars[0],
                             tabBars[1],   lists[0],       lists[1],        lists[2],       lists[3],
                             blackCover,   itemEffects[0], itemEffects[1],  itemEffects[2], detailPanel,
                             clearEffect};
    for (const UIItem* item : every) {
        if (item == nullptr) {
            return false;
        }
    }
    return true;
}

// Null items are skipped, so the first drawCount entries can be rendered without a check. Items
// beyond the capacity are dropped silently, so kDrawListCapacity must grow with the list of
// widgets.
void MissionMenu::appendDrawn(UIItem* item) {
    if (item != nullptr && drawCount < kDrawListCapacity) {
        drawList[drawCount++] = item;
    }
}

void MissionMenu::buildDrawList() {
    drawCount = 0;
    // Drawn from first to last, so later entries cover earlier ones. The frozen field lies at the
    // bottom; the black cover hides the lists and tabs but stays below the detail panel, the
    // button prompt and the reward effects.
    UIItem* order[] = {frozenField,   backdropEffect, bandStrips[0],  bandStrips[1],  headerBand,     title,
                       helpText,      bottomPlate,    bottomTextB,    bottomTextA,    counterPlate,   rewardNumber,
                       pageFrames[0], tabBars[0],     pageFrames[1],  tabBars[1],     rowHighlight,   lists[0],
                       lists[1],      lists[2],       lists[3],       tabNewMarks[0], tabNewMarks[1], waveCursor,
                       blackCover,    detailPanel,    buttonPrompt,   clearEffect,    itemEffects[0], itemEffects[1],
                       itemEffects[2]};
    for (UIItem* item : order) {
        appendDrawn(item);
    }
}

// Widgets created with a parent go before that parent: the title, help text and strips before
// headerBand, and the tab bars before their page frames. Keep this order so that no child outlives
// its parent.
void MissionMenu::deleteWidgets() {
    dropWidget(title);
    dropWidget(helpText);
    dropWidget(bandStrips[0]);
    dropWidget(bandStrips[1]);
    dropWidget(headerBand);
    dropWidget(waveCursor);
    dropWidget(rowHighlight);
    dropWidget(frozenField);
    dropWidget(backdropEffect);
    dropWidget(bottomPlate);
    dropWidget(bottomTextA);
    dropWidget(bottomTextB);
    dropWidget(buttonPrompt);
    dropWidget(blackCover);
    dropWidget(detailPanel);
    dropWidget(clearEffect);
    dropWidget(counterPlate);
    dropWidget(rewardNumber);
    for (UIItem_MissionList*& list : lists) {
        // A list gives up its own contents through releaseAll() before it is deleted; the tab bars
        // below do the same with release().
        if (list != nullptr) {
            list->releaseAll();
        }
        dropWidget(list);
    }
    for (UIItem_Sprite*& mark : tabNewMarks) {
        dropWidget(mark);
    }
    for (UI_TabMgr*& bar : tabBars) {
        if (bar != nullptr) {
            bar->release();
        }
        dropWidget(bar);
    }
    for (UIItem_Frame*& frame : pageFrames) {
        dropWidget(frame);
    }
    for (UIItem_Effect*& effect : itemEffects) {
        dropWidget(effect);
    }
}

// Can run on a partly built or already released screen, since each pointer is checked or cleared.
// It leaves state and m_open alone; the callers set those.
void MissionMenu::release() {
    // The draw list holds plain copies of the widget pointers, so it is emptied before the widgets
    // themselves are deleted.
    drawCount = 0;
    for (UIItem*& item : drawList) {
        item = nullptr;
    }
    if (screenImage != nullptr) {
        if (KX3App* app = getApp(); app != nullptr) {
            app->getTextureMgr().releaseTexture(screenImage);
        }
        // Clearing the pointer keeps the image from being released twice, as resetScreen()
        // releases it too.
        screenImage = nullptr;
    }
    screenTexture = nullptr;
    // The panel forgets the effects before they go.
    if (detailPanel != nullptr) {
        detailPanel->release();
    }
    deleteWidgets();
    stopWipe();
    (void)pendingRewards.reset();
    (void)receiveQueue.reset();
}

// Returns the screen to its closed state but keeps the widgets, which release() deletes. With
// state at kClosed, drawOverlay() draws nothing.
void MissionMenu::resetScreen() {
    if (screenImage != nullptr) {
        if (KX3App* app = getApp(); app != nullptr) {
            app->getTextureMgr().releaseTexture(screenImage);
        }
        screenImage = nullptr;
    }
    if (backdropEffect != nullptr) {
        backdropEffect->stop();
    }
    scriptThread.finish();
    state = kClosed;
    previousState = kClosed;
}

void MissionMenu::stopWipe() {
    EffectPlayWork* work = wipeEffect;
    if (work == nullptr) {
        return;
    }
    // The member is cleared and the work's link to it cut before stop() is called, so stopping
    // cannot reach back into this object through the slot. A slot that points elsewhere is left
    // alone.
    wipeEffect = nullptr;
    if (work->handleSlot == &wipeEffect) {
        work->handleSlot = nullptr;
    }
    work->stop(false);
}

// Stops playback but keeps the effect widgets and what they have loaded.
void MissionMenu::stopRewardEffects() {
    if (clearEffect != nullptr) {
        clearEffect->stop();
    }
    for (UIItem_Effect* effect : itemEffects) {
        if (effect != nullptr) {
            effect->stop();
        }
    }
}

void MissionMenu::formatCounter(char* out, std::uint32_t size) const {
    const UIItem_MissionList* list = currentListItem();
    const std::int32_t n = list != nullptr ? list->count : 0;
    // top is the first visible row and cursor the row within the view, so top 4 and cursor 2 in a
    // list of 12 print as [  7/ 12]. An empty or absent list prints zeros.
    const std::int32_t p = n == 0 ? 0 : list->top + list->cursor + 1;
    (void)std::snprintf(out, size, "[%3d/%3d]", p, n);
}

void MissionMenu::drawOverlay() {
    if (state == kClosed) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // In other states, such as kOpening, the widgets and the counter are left out, though the
    // dimming and the wipe below can still be drawn.
    const bool listState = state == kBrowsing || state == kReading || state == kReceiving || state == kSortChoice ||
                           state == kRefreshing || state == kReceiveAll || state == kReceivingAll;
    if (listState) {
        for (std::uint32_t n = 0; n < drawCount; ++n) {
            drawList[n]->render();
        }
    }
    char counter[516];
    formatCounter(counter, sizeof counter);
    FontMgr& fonts = app->getFontMgr();
    // The pitch goes back to -1 at the end of the method. A return added in between would leave 56
    // in force for text drawn later.
    fonts.setFixedPitch(79, 56);
    if (listState) {
        // Opaque alpha with red 32, green 49 and blue 63, which makes 0xFF20313F.
        const std::uint32_t shadow = 0xFF000000u | (32u << 16) | (49u << 8) | 63u;
        UIDraw::text(1410.0f, 200.0f, counter, 0xFFFFFFu, 1.0f, 32.0f, 1.0f, shadow);
    }
    if (app->isSystemMessageOpen(false)) {
        PTexture2D* black = systemImage(kCoverImage);
        // The dimming follows dimValue up to half strength: 0.3 stays 0.3, while 0.8 is held at
        // 0.5. It is drawn after the widgets and the counter, so it darkens them all.
        const float colour[4] = {1.0f, 1.0f, 1.0f, dimValue < 0.5f ? dimValue : 0.5f};
        (void)UIDraw::textureRect(black, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr,
                                  nullptr, 0);
    }
    // Drawn last so that the wipe covers everything, the dimming included.
    if (openedWithWipe != 0 && wipeEffect != nullptr) {
        wipeEffect->drawImmediate(15);
    }
    fonts.setFixedPitch(79, -1);
}
