// The title's widget tree, its drawing order and the animations its states
// start.
#include <cmath>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/title/screens/title_item.h"
#include "game/title/screens/title_screen.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

// These four numbers index textures[]. build() loads each slot by the same name and texture()
// reads it back, so they must stay below the array size of 4.
constexpr std::uint32_t kClouds = 0;
constexpr std::uint32_t kFrame = 1;
constexpr std::uint32_t kAtlas = 2;
constexpr std::uint32_t kArt = 3;
// The application's images the title draws with.
constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kWindowImage = 3;
constexpr std::uint32_t kDimImage = 33;

// The two tables are read side by side: position n gives the atlas cell and the system text of
// main entry n. The sixth entry jumps to cell 14 and text 1588, because cells 5 to 13 hold the
// entries of the other two lists, with 12 unused here.
constexpr std::int32_t kMainCells[TitleScreen::kMainEntries] = {0, 1, 2, 3, 4, 14};
constexpr std::int32_t kMainTexts[TitleScreen::kMainEntries] = {899, 900, 901, 902, 903, 1588};
// These cells have no text table. build() counts the texts up from a base instead, so the order
// here must match the order of the system texts.
constexpr std::int32_t kDifficultyCells[TitleScreen::kDifficultyEntries] = {5, 6, 7, 8, 9, 13};
constexpr std::int32_t kSpecialCells[TitleScreen::kSpecialEntries] = {10, 11};

// The target is reached with a duration of 0, so no fade is seen. Callers may pass a widget that
// was not created.
void setItemAlpha(UIItem* item, float alpha) {
    if (item != nullptr) {
        item->fadeTo(alpha, 0.0f, 0);
    }
}

}  // namespace

// Gives null for an empty slot, and also when the entry is there but has no texture. The index is
// not checked, so n must be one of the four slot constants.
Zizuz::PRendering::PTexture2D* TitleScreen::texture(std::uint32_t n) const {
    return textures[n] != nullptr ? textures[n]->texture : nullptr;
}

// Takes over the item: from here on it is deleted either by releaseUI() or at once, when the list
// is full. build() lists 8 + 14 + 24 = 46 items against a capacity of 48, so adding more than two
// widgets needs a larger kItemCapacity.
void TitleScreen::addItem(UIItem* item) {
    if (item == nullptr) {
        return;
    }
    if (itemCount < kItemCapacity) {
        items[itemCount++] = item;
        return;
    }
    // Only what is listed is released.
    frameworkLog(1, "TitleScreen: more than %u items\n", kItemCapacity);
    delete item;
}

// Loads the images, creates the widgets with each parent before its children, and lists them all
// through addItem(). Without the application nothing is created and the item list stays as it was.
// Items are appended, so releaseUI() has to come before a second call.
void TitleScreen::build() {
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    // Read once and kept, so that the frame, the menu atlas, the art and the title effect all come
    // from the same design. The clouds are shared by both designs.
    secondDesign = owner->checkSystemFlag(2);
    TextureMgr& mgr = owner->getTextureMgr();
    textures[kClouds] = mgr.loadTexture("I_TITLE_CL", "I_TITLE", 0, -1);
    textures[kFrame] = mgr.loadTexture(secondDesign ? "I_TITLE_FRAME_2" : "I_TITLE_FRAME", nullptr, 0, -1);
    textures[kAtlas] = mgr.loadTexture(secondDesign ? "I_TITLEMENU_2" : "I_TITLEMENU", nullptr, 0, -1);
    textures[kArt] = mgr.loadTexture(secondDesign ? "I_TITLE_2" : "I_TITLE", nullptr, 0, -1);
    using PTexture2D = Zizuz::PRendering::PTexture2D;
    PTexture2D* clouds = texture(kClouds);
    PTexture2D* frameImage = texture(kFrame);
    PTexture2D* atlas = texture(kAtlas);
    PTexture2D* art = texture(kArt);
    PTexture2D* white = owner->getSystemTexture(kWhiteImage);
    PTexture2D* window = owner->getSystemTexture(kWindowImage);

    root = UIItem::createNode(nullptr, 0, 0, 1.0f);
    root->hide();
    pressStartLayer = UIItem::createNode(root, 0, 0, 1.0f);
    pressStartLayer->hide();
    // The picture area is 972 high and starts at 54, which leaves room for the two bands: 54 + 972
    // + 54 = 1080. Other widgets that fill this area use the same numbers.
    background = UIItem_Sprite::create(pressStartLayer, 0, 0, 1920, 972, 0, 0, 1920, 972, 0, 54, art, 1.0f);
    clouds1 = UIItem_Sprite2::create(pressStartLayer, 0, 0, 1920, 972, 0, 0, 2048, 972, 0, 54, clouds, 1.0f);
    clouds2 = UIItem_Sprite2::create(pressStartLayer, 0, 0, 1920, 972, 0, 0, 2048, 972, 0, 54, clouds, 1.0f);
    // Uses the lower part of the same art texture as the background: rows 1024 to 1996, again 972
    // high.
    artOverlay = UIItem_Sprite::create(pressStartLayer, 0, 0, 1920, 972, 0, 1024, 1920, 1996, 0, 54, art, 1.0f);
    // The text and its glow are adjoining 64-row strips of the atlas, placed on the same spot so
    // that updateAlwaysOn() can blend one against the other. The x of 544 centres the width of
    // 832: 544 + 832 + 544 = 1920.
    pressStartText = UIItem_Sprite::create(pressStartLayer, 0, 0, 832, 64, 1216, 160, 2048, 224, 544, 782, atlas, 1.0f);
    pressStartGlow = UIItem_Sprite::create(pressStartLayer, 0, 0, 832, 64, 1216, 224, 2048, 288, 544, 782, atlas, 1.0f);
    topBand = UIItem_Sprite::create(root, 0, 0, 1920, 54, 0, 0, 1, 1, 0, 0, white, 1.0f);
    bottomBand = UIItem_Sprite::create(root, 0, 0, 1920, 54, 0, 0, 1, 1, 0, 1026, white, 1.0f);
    // The bands stretch one texel of the white image, so their black comes only from this tint.
    for (UIItem* band : {static_cast<UIItem*>(topBand), static_cast<UIItem*>(bottomBand)}) {
        if (band != nullptr) {
            band->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        }
    }
    // Starts without an image and fully transparent. updatePicture() supplies both the image and
    // the alpha once a picture is set.
    pictureSprite = UIItem_Sprite2::create(root, 0, 0, 1920, 972, 0, 0, 1920, 972, 0, 54, nullptr, 0.0f);
    // Shows another region of the same picture: 1654 by 837 texels enlarged by about 1.16 to fill
    // the area.
    pictureDetail = UIItem_Sprite2::create(root, 0, 0, 1920, 972, 2440, 0, 4094, 837, 0, 54, nullptr, 1.0f);
    frame = UIItem_Sprite2::create(root, 0, 0, 1920, 972, 0, 0, 1920, 972, 0, 54, frameImage, 1.0f);
    menuBand = UIItem_Sprite::create(root, 0, 0, 864, 64, 864, 0, 1728, 64, 96, 960, atlas, 1.0f);
    titleEffect = UIItem_Effect::create(nullptr);
    menuEffect = UIItem_Effect::create(nullptr);
    if (titleEffect != nullptr) {
        // A screen play follows its widget: the title's sits at the centre.
        titleEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
        (void)titleEffect->loadEffect(secondDesign ? "system/title_2.eff" : "system/title.eff");
    }
    if (menuEffect != nullptr) {
        (void)menuEffect->loadEffect("system/title_c.eff");
    }
    cursor = UIItem_WaveSprite::create(root, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window, 1.0f);
    if (cursor != nullptr) {
        // The 12 is also the divisor in updateAlwaysOn(), where this wave drives the press-start
        // pulse. Change both together, or the pulse leaves its range.
        cursor->setWave(12.0f, 0.0f, 1.0f, true, 3);
        cursor->hide();
    }
    // A full-screen black sheet used for fading in and out. It has no parent, so fading or moving
    // the root does not affect it.
    cover = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, white, 1.0f);
    if (cover != nullptr) {
        cover->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        cover->hide();
    }
    sideArt = UIItem_Sprite::create(root, 0, 0, 320, 736, 0, 128, 320, 864, 64, 288, atlas, 1.0f);
    headerArt = UIItem_Sprite::create(root, 0, 0, 864, 128, 0, 0, 864, 128, 0, 288, atlas, 1.0f);
    // All three lists share the same origin, and only the main one starts visible. Switching
    // between them fades and slides these nodes, while the entries below keep their own places.
    mainListItem = UIItem::createNode(root, 0, 0, 1.0f);
    difficultyListItem = UIItem::createNode(root, 0, 0, 0.0f);
    specialListItem = UIItem::createNode(root, 0, 0, 0.0f);
    // The entry is linked to its list node first and then built from the atlas. It has no owner
    // until addItem() takes it further down.
    const auto makeEntry = [&](UIItem* list, std::int32_t cell, std::int32_t text) {
        auto* entry = new UIItem_TitleItem();
        entry->setParent(list);
        entry->build(atlas, cell, getSystemText(text));
        return entry;
    };
    for (std::uint32_t n = 0; n < kMainEntries; ++n) {
        mainEntries[n] = makeEntry(mainListItem, kMainCells[n], kMainTexts[n]);
    }
    for (std::uint32_t n = 0; n < kDifficultyEntries; ++n) {
        // Gives the texts 904 to 909. The special list below starts at 911, so 910 belongs to
        // neither list.
        difficultyEntries[n] = makeEntry(difficultyListItem, kDifficultyCells[n], 904 + static_cast<std::int32_t>(n));
    }
    for (std::uint32_t n = 0; n < kSpecialEntries; ++n) {
        specialEntries[n] = makeEntry(specialListItem, kSpecialCells[n], 911 + static_cast<std::int32_t>(n));
    }
    dimOverlay = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 16, 16, 0, 0,
                                       owner->getSystemTexture(kDimImage), 1.0f);
    if (dimOverlay != nullptr) {
        dimOverlay->hide();
    }
    optionsLayer = UIItem::createNode(nullptr, 0, 0, 1.0f);
    optionsLayer->hide();
    optionMgr = UIItem_OptionMgr::create(optionsLayer, 400, 220);
    optionMgr->build(true);
    // The dashes are only a filler: updateItems() replaces both texts while the options are open.
    optionHelp1 = UIItem_Text::create(nullptr, "---", 36.0f, true, false, 100, 910, 1.0f);
    optionHelp2 = UIItem_Text::create(nullptr, "---", 32.0f, true, false, 100, 830, 1.0f);
    for (UIItem* help : {static_cast<UIItem*>(optionHelp1), static_cast<UIItem*>(optionHelp2)}) {
        if (help != nullptr) {
            help->hide();
        }
    }
    carryOverPanel = UIItem::createNode(nullptr, 0, 0, 1.0f);
    carryOverList = UIItem_List::create(carryOverPanel, 700, 458, 36, 36, 72, 72, 0, 0, 576, 160, window, nullptr, 1.0f);
    // Starts at alpha 0 and has its own fade, so showCarryOverPanel() must raise the band as well
    // as the panel.
    helpBand = UIItem_Sprite::create(carryOverPanel, 0, 0, 1920, 116, 128, 944, 2048, 1024, 0, 736, atlas, 0.0f);
    helpText = UIItem_Text::create(carryOverPanel, "", 36.0f, true, false, 512, 760, 1.0f);

    // The listing order is the drawing order, so later items cover earlier ones. It must also keep
    // each parent ahead of its children, because releaseUI() deletes from the back.
    UIItem* const order[] = {root, pressStartLayer, mainListItem, difficultyListItem, specialListItem, pictureSprite,
                             pictureDetail, frame};
    for (UIItem* item : order) {
        addItem(item);
    }
    for (UIItem_TitleItem* entry : mainEntries) {
        addItem(entry);
    }
    for (UIItem_TitleItem* entry : difficultyEntries) {
        addItem(entry);
    }
    for (UIItem_TitleItem* entry : specialEntries) {
        addItem(entry);
    }
    // The bands follow the picture, the press-start images and the title effect, so they are drawn
    // over whatever spills past the picture area. The cover stays last so that a fade hides
    // everything, the cursor included.
    UIItem* const rest[] = {menuEffect,   sideArt,     headerArt,   background,    clouds1,       clouds2,
                            artOverlay,   pressStartText, pressStartGlow, titleEffect, topBand, bottomBand, menuBand,
                            dimOverlay,
                            optionsLayer, optionHelp1, optionHelp2, optionMgr, carryOverPanel, carryOverList, helpBand,
                            helpText,     cursor,      cover};
    for (UIItem* item : rest) {
        addItem(item);
    }
}

// Gives back the textures, deletes the listed items and clears every pointer to them. The
// animation methods test their widgets for null, so after this they do nothing instead of touching
// deleted items. A new widget member has to be cleared here too.
void TitleScreen::releaseUI() {
    KX3App* owner = app();
    for (TextureEntry*& entry : textures) {
        if (entry != nullptr && owner != nullptr) {
            owner->getTextureMgr().releaseTexture(entry);
        }
        entry = nullptr;
    }
    // The picture is not one of the four slots in textures[], so it needs its own release.
    if (picture != nullptr && owner != nullptr) {
        owner->getTextureMgr().releaseTexture(picture);
    }
    picture = nullptr;
    // Children go before their parents.
    for (std::uint32_t n = itemCount; n-- > 0;) {
        delete items[n];
        items[n] = nullptr;
    }
    itemCount = 0;
    optionMgr = nullptr;
    root = pressStartLayer = mainListItem = difficultyListItem = specialListItem = optionsLayer = carryOverPanel =
        nullptr;
    background = artOverlay = pressStartText = pressStartGlow = topBand = bottomBand = menuBand = cover = sideArt =
        headerArt = dimOverlay = helpBand = nullptr;
    clouds1 = clouds2 = pictureSprite = pictureDetail = frame = nullptr;
    titleEffect = menuEffect = nullptr;
    cursor = nullptr;
    optionHelp1 = optionHelp2 = helpText = nullptr;
    carryOverList = nullptr;
    for (UIItem_TitleItem*& entry : mainEntries) {
        entry = nullptr;
    }
    for (UIItem_TitleItem*& entry : difficultyEntries) {
        entry = nullptr;
    }
    for (UIItem_TitleItem*& entry : specialEntries) {
        entry = nullptr;
    }
}

// Walks the list from back to front of the picture, leaving out hidden items.
void TitleScreen::render() {
    for (std::uint32_t n = 0; n < itemCount; ++n) {
        if (!isUIItemHidden(items[n])) {
            items[n]->render();
        }
    }
}

// The help texts are set before the items are updated, so a changed option shows its help in the
// same pass. They are fetched again on every call, which keeps them in step with the number the
// option manager reports.
void TitleScreen::updateItems(float dt) {
    if (state == kOptions && optionMgr != nullptr) {
        if (optionHelp1 != nullptr) {
            optionHelp1->setText(getSystemText(optionMgr->getHelpTextNumber()), 0.0f);
        }
        if (optionHelp2 != nullptr) {
            optionHelp2->setText(getSystemText(230), 0.0f);
        }
    }
    // Unlike render(), this loop does not leave out hidden items.
    for (std::uint32_t n = 0; n < itemCount; ++n) {
        (void)items[n]->update(dt);
    }
}

// One moving item is enough for true, and hidden items are asked as well. The screen's own timers,
// such as introCountdown, stagger and pressStartAlpha, are not items and do not count.
bool TitleScreen::isAnimating() const {
    for (std::uint32_t n = 0; n < itemCount; ++n) {
        if (UIItem::isAnimating(items[n])) {
            return true;
        }
    }
    return false;
}

// Fills the lists with the plain order 0, 1, 2 and so on, then puts the entries on a slanted
// column. Positions are relative to the list nodes, which do the sliding.
void TitleScreen::layoutEntries() {
    const auto fill = [](EntryList& list, std::uint32_t count) {
        // Each list holds room for kMainEntries numbers, so no count may exceed 6.
        list.count = count;
        for (std::uint32_t n = 0; n < count; ++n) {
            list.entries[n] = static_cast<std::uint16_t>(n);
        }
    };
    fill(mainList, kMainEntries);
    fill(difficultyList, kDifficultyEntries);
    fill(specialList, kSpecialEntries);
    // From the last entry backwards: each earlier one 28 left and 66 higher.
    const auto place = [](UIItem_TitleItem* const* entries, std::uint32_t count, float x, float y, bool opaque) {
        // The given x and y belong to the last entry, so the bottom of each column is fixed and a
        // longer list grows upwards. In the main list entry 5 sits at (296, 880) and entry 0 at
        // (296 - 140, 880 - 330) = (156, 550).
        for (std::uint32_t n = count; n-- > 0;) {
            const float back = static_cast<float>(count - 1 - n);
            if (entries[n] != nullptr) {
                entries[n]->moveTo(x - 28.0f * back, y - 66.0f * back, 0.0f, 0);
                if (opaque) {
                    entries[n]->fadeTo(1.0f, 0.0f, 0);
                }
            }
        }
    };
    place(mainEntries, kMainEntries, 296.0f, 880.0f, true);
    place(difficultyEntries, kDifficultyEntries, 392.0f, 880.0f, false);
    place(specialEntries, kSpecialEntries, 392.0f, 880.0f, false);
}

// The target is worked out once, at the time of the call. If the item moves afterwards, the cursor
// does not follow it without another call. With a cursor position of (296, 880) and the offsets
// -88 and 6 it goes to (208, 886).
void TitleScreen::moveCursorTo(const UIItem* item, float dx, float dy, float time, std::int32_t curve) {
    if (item == nullptr || cursor == nullptr) {
        return;
    }
    const UIItem::Vector2 at = item->getCursorPosition();
    cursor->moveTo(at.getX() + dx, at.getY() + dy, time, curve);
}

// Clears every entry before selecting one, so at most one stays highlighted. An index outside the
// list, such as -1, leaves none selected.
void TitleScreen::highlightEntry(UIItem_TitleItem* const* list, std::uint32_t count, std::int32_t index) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (list[n] != nullptr) {
            list[n]->setSelected(false);
        }
    }
    if (index >= 0 && static_cast<std::uint32_t>(index) < count && list[index] != nullptr) {
        list[index]->setSelected(true);
    }
}

// Starts the press-start screen from black. As in the other show methods, a call with time 0 sets
// the starting value and the timed call after it runs from there; in the opposite order the jump
// would come last.
void TitleScreen::playIntro() {
    if (cover != nullptr) {
        cover->show();
        cover->fadeTo(1.0f, 0.0f, 0);
        cover->fadeTo(0.0f, 0.75f, 2);
    }
    if (pressStartLayer != nullptr) {
        pressStartLayer->show();
    }
    setItemAlpha(cursor, 0.0f);
    // The effect starts three seconds in, where the intro picks it up.
    if (titleEffect != nullptr) {
        titleEffect->playScreen(-1, nullptr, 0);
        titleEffect->advance(3.0f);
    }
    introCountdown = 1.5f;
    // Keeps the press-start text and glow invisible, since updateAlwaysOn() multiplies or replaces
    // their alpha with this value, until startPressStartFadeIn() raises it.
    pressStartAlpha.set(0.0f, 0.0f, 0);
}

void TitleScreen::startPressStartFadeIn() { pressStartAlpha.set(1.0f, 1.0f, 3); }

void TitleScreen::showMenuPanel() {
    // Restarts the one-by-one appearance of the main entries in updateAlwaysOn().
    stagger = 0.0f;
    if (cursor != nullptr) {
        cursor->show();
        cursor->fadeTo(1.0f, 0.0f, 0);
    }
    if (cover != nullptr) {
        cover->show();
        cover->fadeTo(1.0f, 0.0f, 0);
        cover->fadeTo(0.0f, 0.75f, 2);
    }
    if (mainListItem != nullptr) {
        mainListItem->moveTo(-128.0f, 0.0f, 0.0f, 0);
        mainListItem->moveTo(0.0f, 0.0f, 0.5f, 2);
    }
    if (sideArt != nullptr) {
        sideArt->moveTo(-64.0f, 288.0f, 0.0f, 0);
        sideArt->moveTo(64.0f, 288.0f, 0.8f, 2);
    }
    if (pictureSprite != nullptr) {
        const std::int32_t variant = app() != nullptr ? app()->getSystemValue(9) : 0;
        // This range must match the one in updateAlwaysOn(), which finishes the pan along the same
        // axis. Variants 14 to 17 pan sideways, the others vertically. The window stays 1920 by
        // 972 throughout, for example 1094 - 122 = 972, so the picture moves without being scaled.
        if (variant >= 14 && variant <= 17) {
            pictureSprite->animateImageUv(0, -120.0f, 0.0f, 1800.0f, 972.0f, 0.0f, 0);
            pictureSprite->animateImageUv(0, 0.0f, 0.0f, 1920.0f, 972.0f, 5.0f, 0);
        } else {
            pictureSprite->animateImageUv(0, 0.0f, 122.0f, 1920.0f, 1094.0f, 0.0f, 0);
            // The pan stops at 18.6 and not at 0: that lies inside the range below 28.6 where
            // updateAlwaysOn() takes over and slows it down to rest.
            pictureSprite->animateImageUv(0, 0.0f, 18.6f, 1920.0f, 990.6f, 4.0f, 0);
        }
    }
    if (pictureDetail != nullptr) {
        pictureDetail->hide();
    }
    if (frame != nullptr) {
        frame->show();
    }
}

void TitleScreen::fadeInCover() {
    if (cover != nullptr) {
        cover->show();
        cover->fadeTo(0.0f, 0.0f, 0);
        cover->fadeTo(1.0f, 0.75f, 2);
    }
}

// The main list leaves to the right while the difficulty list enters from the left. The old list
// fades in 0.125 but slides for 0.5, so it is gone well before the new one is fully visible.
void TitleScreen::showDifficultyPanel() {
    if (mainListItem != nullptr) {
        mainListItem->fadeTo(1.0f, 0.0f, 0);
        mainListItem->fadeTo(0.0f, 0.125f, 3);
        mainListItem->moveTo(0.0f, 0.0f, 0.0f, 0);
        mainListItem->moveTo(96.0f, 0.0f, 0.5f, 3);
    }
    if (difficultyListItem != nullptr) {
        difficultyListItem->fadeTo(0.0f, 0.0f, 0);
        difficultyListItem->fadeTo(1.0f, 0.5f, 3);
        difficultyListItem->moveTo(-96.0f, 0.0f, 0.0f, 0);
        difficultyListItem->moveTo(0.0f, 0.0f, 0.5f, 3);
    }
    if (sideArt != nullptr) {
        // No starting place is set, so the art glides on from wherever it is. It moves from 64 to
        // 160, the same 96 the lists travel.
        sideArt->moveTo(160.0f, 288.0f, 0.5f, 3);
    }
}

// Only takes the difficulty list away. The main list and the side art stay as they are;
// showMainListFromDifficulty() is the way back to the menu.
void TitleScreen::hideDifficultyPanel() {
    if (difficultyListItem != nullptr) {
        difficultyListItem->fadeTo(1.0f, 0.0f, 0);
        difficultyListItem->fadeTo(0.0f, 0.5f, 3);
        difficultyListItem->moveTo(0.0f, 0.0f, 0.0f, 0);
    }
}

namespace {

// The main list back in, the other list out.
void swapBackToMain(UIItem* mainList, UIItem* other, UIItem* sideArt) {
    // The alpha restarts from 0, but the move has no starting place: the list slides home from
    // where the panel change left it, normally x = 96.
    if (mainList != nullptr) {
        mainList->fadeTo(0.0f, 0.0f, 0);
        mainList->fadeTo(1.0f, 0.5f, 3);
        mainList->moveTo(0.0f, 0.0f, 0.5f, 3);
    }
    if (other != nullptr) {
        other->fadeTo(1.0f, 0.0f, 0);
        other->fadeTo(0.0f, 0.125f, 3);
        other->moveTo(0.0f, 0.0f, 0.0f, 0);
        other->moveTo(-96.0f, 0.0f, 0.5f, 3);
    }
    if (sideArt != nullptr) {
        sideArt->moveTo(64.0f, 288.0f, 0.5f, 3);
    }
}

}  // namespace

void TitleScreen::showMainListFromDifficulty() { swapBackToMain(mainListItem, difficultyListItem, sideArt); }

// The same motion as showDifficultyPanel() with the other list. swapBackToMain() reverses both, so
// a changed distance or time belongs in all three.
void TitleScreen::showSpecialPanel() {
    if (mainListItem != nullptr) {
        mainListItem->fadeTo(1.0f, 0.0f, 0);
        mainListItem->fadeTo(0.0f, 0.125f, 3);
        mainListItem->moveTo(0.0f, 0.0f, 0.0f, 0);
        mainListItem->moveTo(96.0f, 0.0f, 0.5f, 3);
    }
    if (specialListItem != nullptr) {
        specialListItem->fadeTo(0.0f, 0.0f, 0);
        specialListItem->fadeTo(1.0f, 0.5f, 3);
        specialListItem->moveTo(-96.0f, 0.0f, 0.0f, 0);
        specialListItem->moveTo(0.0f, 0.0f, 0.5f, 3);
    }
    if (sideArt != nullptr) {
        sideArt->moveTo(160.0f, 288.0f, 0.5f, 3);
    }
}

void TitleScreen::showMainListFromSpecial() { swapBackToMain(mainListItem, specialListItem, sideArt); }

// Brings the list and the cursor back by alpha alone, without touching their places.
void TitleScreen::showMainList() {
    if (mainListItem != nullptr) {
        mainListItem->fadeTo(0.0f, 0.0f, 0);
        mainListItem->fadeTo(1.0f, 0.5f, 3);
    }
    if (cursor != nullptr) {
        cursor->fadeTo(0.0f, 0.0f, 0);
        cursor->fadeTo(1.0f, 0.5f, 3);
    }
}

void TitleScreen::showCarryOverPanel() {
    if (carryOverPanel != nullptr) {
        carryOverPanel->show();
        carryOverPanel->fadeTo(0.0f, 0.0f, 0);
        carryOverPanel->fadeTo(1.0f, 0.5f, 3);
    }
    if (cursor != nullptr) {
        cursor->fadeTo(0.0f, 0.0f, 0);
        cursor->fadeTo(1.0f, 0.5f, 3);
    }
    if (helpBand != nullptr) {
        helpBand->fadeTo(0.0f, 0.0f, 0);
        helpBand->fadeTo(1.0f, 0.5f, 3);
    }
}

void TitleScreen::hideCarryOverPanel() {
    if (carryOverPanel != nullptr) {
        // The flag is added before the fade to 0 begins. showCarryOverPanel() calls show() before
        // fading in, so the panel can be opened again.
        carryOverPanel->addFlags(UIItem::kAutoHide);
        carryOverPanel->fadeTo(1.0f, 0.0f, 0);
        carryOverPanel->fadeTo(0.0f, 0.5f, 3);
    }
    if (helpBand != nullptr) {
        helpBand->fadeTo(1.0f, 0.0f, 0);
        helpBand->fadeTo(0.0f, 0.5f, 3);
    }
}

// Runs the motions that repeat or depend on the current frame, and writes its results with time 0
// because they are computed anew on each call.
void TitleScreen::updateAlwaysOn(float dt) {
    KX3App* owner = app();
    const std::int32_t variant = owner != nullptr ? owner->getSystemValue(9) : 0;
    const bool wide = variant >= 14 && variant <= 17;
    // 1: the picture pan takes over once its ease enters the range.
    if (pictureSprite != nullptr) {
        const UIItem::Vector4 uv = pictureSprite->getImageUv(0);
        if (!wide) {
            float top = uv.getY();
            // Above 28.6 the timed pan from showMenuPanel() is left alone. Below it the offset
            // shrinks by 2 percent per call: 20 becomes 19.6. Such a decay would never reach 0 by
            // itself, so anything under 0.25 snaps there, and at 0 neither branch runs any more.
            if (top > 0.0f && top < 28.6f) {
                top *= 0.98f;
                if (top < 0.25f) {
                    top = 0.0f;
                }
                pictureSprite->animateImageUv(0, 0.0f, top, 1920.0f, top + 972.0f, 0.0f, 0);
            } else if (top < 0.0f) {
                pictureSprite->animateImageUv(0, 0.0f, 0.0f, 1920.0f, 972.0f, 0.0f, 0);
            }
        } else {
            float left = uv.getX();
            // The sideways pan comes from -120 and is taken over at -24. There the offset goes to
            // -24 * 0.984375 = -23.625, and on towards 0.
            if (left != 0.0f && !(left < -24.0f)) {
                left *= 0.984375f;
                if (std::fabs(left) < 0.25f) {
                    left = 0.0f;
                }
                pictureSprite->animateImageUv(0, left, 0.0f, left + 1920.0f, 972.0f, 0.0f, 0);
            }
        }
    }
    // 2: the main entries appear one after another.
    if (mainListItem != nullptr && mainListItem->getWorldAlpha(true) > 0.0f) {
        // Entry n starts at 0.125 * n and takes 0.5, in the units of dt. The sixth therefore
        // starts at 0.625 and is complete at 1.125.
        stagger += 2.0f * dt;
        for (std::uint32_t n = 0; n < kMainEntries; ++n) {
            float t = stagger - 0.25f * static_cast<float>(n);
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            if (mainEntries[n] != nullptr) {
                // A half cosine softens both ends: t = 0.25 gives about 0.15 and t = 0.5 gives
                // 0.5. It overwrites each entry's own alpha while the list is visible, so the list
                // must be faded through mainListItem.
                mainEntries[n]->fadeTo((1.0f - std::cos(3.14159265f * t)) / 2.0f, 0.0f, 0);
            }
        }
    }
    // 3: the cloud strips repeat without end.
    if (pressStartLayer != nullptr && !isUIItemHidden(pressStartLayer)) {
        // A strip is restarted only when its last run has ended. The run shifts the window by its
        // own width of 2048. The second strip uses the rows from 1026 and takes 26 instead of 11,
        // so the two layers drift at different speeds.
        if (clouds1 != nullptr && !clouds1->imageUv[0].isRunning()) {
            clouds1->animateImageUv(0, 0.0f, 0.0f, 2048.0f, 972.0f, 0.0f, 0);
            clouds1->animateImageUv(0, -2048.0f, 0.0f, 0.0f, 972.0f, 11.0f, 0);
        }
        if (clouds2 != nullptr && !clouds2->imageUv[0].isRunning()) {
            clouds2->animateImageUv(0, 0.0f, 1026.0f, 2048.0f, 1998.0f, 0.0f, 0);
            clouds2->animateImageUv(0, -2048.0f, 1026.0f, 0.0f, 1998.0f, 26.0f, 0);
        }
    }
    // 4, 5: the press-start alpha and the pulse.
    const float alpha = pressStartAlpha.update(dt);
    // The wave value from 0 to its amplitude (the sprite keeps it centred).
    const float wave = cursor != nullptr ? cursor->waveOffsetX + cursor->amplitudeX / 2.0f : 0.0f;
    // Maps the wave 0 to 12 onto 0.35 to 0.7; a wave of 6 gives 0.525. As e rises, the glow's
    // added colour grows while its alpha falls from 0.65 to 0.3, and the text's added colour sinks
    // from 0.35 to 0. Without a cursor e stays at 0.35.
    const float e = wave / 12.0f * 0.35f + 0.35f;
    if (pressStartGlow != nullptr) {
        pressStartGlow->addColorTo(e, e, e, e, 0.0f, 0);
        pressStartGlow->fadeTo((1.0f - e) * alpha, 0.0f, 0);
    }
    if (pressStartText != nullptr) {
        pressStartText->addColorTo(0.7f - e, 0.7f - e, 0.7f - e, 0.7f - e, 0.0f, 0);
        pressStartText->fadeTo(alpha, 0.0f, 0);
    }
}

void TitleScreen::updatePicture(float dt) {
    if (picture == nullptr) {
        return;
    }
    // The fade waits for the texture: until the entry has one, the alpha does not advance.
    if (picture->texture != nullptr) {
        pictureAlpha = std::fmin(1.0f, pictureAlpha + dt);
    }
    // The image is handed over on every call, so a texture that appears in the entry later is
    // picked up without further steps. Both sprites share one alpha.
    for (UIItem_Sprite2* sprite : {pictureSprite, pictureDetail}) {
        if (sprite != nullptr) {
            sprite->setImage(0, picture->texture, false);
            sprite->fadeTo(pictureAlpha, 0.0f, 0);
        }
    }
}
