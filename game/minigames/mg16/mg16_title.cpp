/*
 * Runs the title screen of the stage shooter: an intro, then plate menus for the main choice, the
 * stage and the difficulty, and windows for help, options and unlocks. Each frame update hands
 * control to the handler of titleState; in screenPhase 0 a handler opens its screen, in phase 1 it
 * reads the input. Choices are left in mainChoice, stageChoice, difficultyChoice and entryChoice,
 * and titleState then tells the caller to go on or leave. The three plate menus share one help
 * text and one cursor wave, which the title owns.
 */
#include "game/minigames/mg16/mg16_title.h"

#include <initializer_list>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg16/mg16_gauges.h"
#include "game/minigames/mg16/mg16_windows.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/minigames/widgets/ui_plate_line.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

namespace {

// Upper bound of the scan in buildPlateMenu; a shorter table still needs its closing row with id
// 0, or the scan reads past its end.
constexpr std::uint32_t kMaxEntries = 100;
constexpr std::uint16_t kLogoEffect = 2346;
constexpr std::uint16_t kBackEffect = 2347;

// Turns a missing text into an empty string, so callers can pass the result on without a null
// check.
const char* titleText(std::int32_t id) {
    const char* text = getSystemText(id);
    return text != nullptr ? text : "";
}

bool questStarted(std::uint32_t quest) {
    KX3App* app = getApp();
    return app != nullptr && app->getQuestManager().isStarted(quest);
}

// Covers the 1920 by 1080 plane around its centre, x from -960 to 960 and y from -540 to 540, with
// the same number of texels.
UIItem_Sprite* screenSprite(UIItem* parent, Title::Texture* texture) {
    UIItem_Sprite* sprite = UIItem_Sprite::create(parent, -960.0f, -540.0f, 960.0f, 540.0f, 0.0f, 0.0f, 1920.0f,
                                                  1080.0f, 0.0f, 0.0f, texture, 1.0f);
    giveResultHolder3D(sprite);
    return sprite;
}

// A plate of the wide or narrow look.
UIItem_PlateMenuElement* plate(UIItem* menu, bool wide, Title::Texture* texture) {
    auto* element = new UIItem_PlateMenuElement();
    if (wide) {
        setPlateLine(*element, menu, 552.0f, 96.0f, 1496.0f, 512.0f, 80, 392, 80, texture);
        // The second look lies one plate height below the first in the texture: 512 + 96 = 608,
        // and 216 + 96 = 312 for the narrow plate. The three slices add up to the plate's width,
        // 80 + 392 + 80 = 552 and 80 + 256 + 80 = 416, so these numbers change together.
        element->looks[1].imageV = 608.0f;
    } else {
        setPlateLine(*element, menu, 416.0f, 96.0f, 1552.0f, 216.0f, 80, 256, 80, texture);
        element->looks[1].imageV = 312.0f;
    }
    giveResultHolder3D(element);
    return element;
}

}  // namespace

// ---- Plate menus ----

Title::UIItem_MG16PlateMenu::~UIItem_MG16PlateMenu() {
    for (UIItem_PlateMenuElement* element : elements) {
        // The label is reached through its plate, so it has to go first.
        delete element->label;
        delete element;
    }
    (void)elements.reset();
    // The cursor's plate is never put into elements, so the loop above does not reach it.
    delete cursorElement;
}

// Gives the chosen entry's id, -2 for a cancel and -1 while nothing is decided. Reading does not
// clear the result; a caller that stays on the menu has to do that, as runMain does.
std::int32_t Title::UIItem_MG16PlateMenu::result() const {
    const std::int32_t r = menu.getResult();
    if (r == ListMenu::kCancelled) {
        return -2;
    }
    const ListMenuEntry* entry = r >= 0 ? menu.getEntry(r) : nullptr;
    return entry != nullptr ? static_cast<std::int32_t>(entry->value) : -1;
}

// Clears the last result and press, so an old choice is not read again on the first frame. The
// cursor row is kept from the last visit and only a negative one is moved to the first row.
void Title::UIItem_MG16PlateMenu::openMenu() {
    menu.result = ListMenu::kNoResult;
    menu.pressedIndex = -1;
    menu.menuFlags |= ListMenu::kCancellable;
    if (menu.cursorRow < 0) {
        menu.cursorRow = 0;
    }
    menu.m_flags |= Window::kOpen;
    activate();
}

// Stops input and forgets the result but does not hide the plates, which lets callers fade them
// out.
void Title::UIItem_MG16PlateMenu::closeMenu() {
    deactivate();
    menu.m_flags &= ~Window::kOpen;
    menu.result = ListMenu::kNoResult;
}

// Dims the menu to 0.3 and takes its input away while the next screen is in front. Whoever returns
// to it must call this with false, or it stays dark and dead.
void Title::UIItem_MG16PlateMenu::markChosen(bool on) {
    chosen = on;
    if (on) {
        deactivate();
        setColorMultiplier(0.3f, 0.3f, 0.3f, 1.0f);
    } else {
        activate();
        setColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Makes one plate for each visible entry up to the row with id 0; an entry that is visible but not
// enabled gets a plate marked kDisabled. The entries are read only during the call, so the table
// may be a local. The menu comes back closed and hidden.
Title::UIItem_MG16PlateMenu* Title::buildPlateMenu(UIItem* parent, const Entry* entries, Texture* texture) {
    auto* menu = new UIItem_MG16PlateMenu();
    menu->setParent(parent);
    menu->addFlags(kParentAddColour);
    giveResultHolder3D(menu);
    // The list first: making it starts it empty.
    (void)menu->open(parent, 0);
    bool anyWide = false;
    for (std::uint32_t n = 0; n < kMaxEntries && entries[n].id != 0; ++n) {
        const Entry& e = entries[n];
        if (e.visible == 0) {
            continue;
        }
        // Hidden entries were skipped above, so only plates that exist can widen the cursor.
        anyWide = anyWide || e.wide != 0;
        UIItem_PlateMenuElement* element = plate(menu, e.wide != 0, texture);
        element->text = titleText(e.helpText);
        element->label = UIItem_Text::create(element, titleText(e.labelText), 36.0f, false, true, 12.0f, -19.0f, 1.0f);
        if (element->label != nullptr) {
            element->label->textApp = getApp();
            // Sets the same text again, now with a width limit. Both limits leave 146 of the plate
            // free: 552 - 406 and 416 - 270.
            element->label->setText(element->label->getText(), e.wide != 0 ? 406.0f : 270.0f);
            giveResultHolder3D(element->label);
        }
        (void)menu->elements.pushBack(element);
        (void)menu->addPlate(e.id, element, e.enabled != 0 ? 0u : UIItem_PlateMenu::kDisabled, 12.0f, -19.0f);
    }
    // Made after the loop, because its width depends on anyWide.
    menu->cursorElement = plate(menu, anyWide, texture);
    menu->cursorElement->colorTo(0.2f, 0.2f, 0.2f, 1.0f, 0.0f, 0);
    menu->cursorWidget = menu->cursorElement;
    menu->closeMenu();
    menu->hide();
    return menu;
}

// Fills three stages and the closing row, so out needs all four slots. Stages 2 and 3 depend on a
// started quest and on a flag: while 28035 is clear, stage 2 carries texts 1573 and 1574 instead
// of 1498 and 1501. The constructor builds the plates from this once, so a flag set later does not
// change them.
void Title::stageEntries(Entry out[4]) {
    const bool second = questStarted(23);
    const bool third = questStarted(24);
    const bool secondOpen = flagIsSet(28035);
    const bool thirdOpen = flagIsSet(28036);
    out[0] = {1, 1, 1, 1, 1497, 1500};
    out[1] = {2, static_cast<std::uint8_t>(secondOpen), static_cast<std::uint8_t>(second), 1,
              static_cast<std::uint16_t>(secondOpen ? 1498 : 1573), static_cast<std::uint16_t>(secondOpen ? 1501 : 1574)};
    out[2] = {3, static_cast<std::uint8_t>(thirdOpen), static_cast<std::uint8_t>(third), 1,
              static_cast<std::uint16_t>(thirdOpen ? 1499 : 1573), static_cast<std::uint16_t>(thirdOpen ? 1502 : 1574)};
    out[3] = {0, 0, 0, 0, 0, 0};
}

// ---- Title ----

Title::Title(Texture* atlas, Texture* pictures, Texture* pattern) : m_atlas(atlas) {
    // Only ids whose file did load are noted, and the destructor releases just those.
    if (KX3EffectMgr* effects = getEffectMgr()) {
        if (effects->loadEffectFileWidtId(kLogoEffect, "minigame/mini16_titlelogo.eff")) {
            (void)effectIds.pushBack(kLogoEffect);
        }
        if (effects->loadEffectFileWidtId(kBackEffect, "minigame/mini16_titleback.eff")) {
            (void)effectIds.pushBack(kBackEffect);
        }
    }
    screenRoot = makePlaneRoot(this);
    addItem(screenRoot, false);
    background = screenSprite(screenRoot, pictures);
    background2 = screenSprite(screenRoot, pictures);
    backEffect = makePlaneEffect(screenRoot, 0.0f, 0.0f);
    logoEffect = makePlaneEffect(screenRoot, -540.0f, -150.0f);
    menuRoot = makePlaneRoot(this);
    // The ids are what runMain switches on, and they differ from the order shown: 1, 3, 5, 4, 2.
    // Rows can be moved freely as long as each keeps its id and the zero row stays last.
    const Entry mainEntries[] = {{1, 1, 1, 0, 1487, 1492}, {3, 1, 1, 0, 1488, 1493}, {5, 1, 1, 0, 1489, 1494},
                                 {4, 1, 1, 0, 1490, 1495}, {2, 1, 1, 0, 1491, 1496}, {0, 0, 0, 0, 0, 0}};
    Entry stages[4];
    stageEntries(stages);
    const Entry difficulties[] = {
        {1, 1, 1, 0, 1503, 1506}, {2, 1, 1, 0, 1504, 1507}, {3, 1, 1, 0, 1505, 1508}, {0, 0, 0, 0, 0, 0}};
    mainMenu = buildPlateMenu(menuRoot, mainEntries, atlas);
    stageMenu = buildPlateMenu(menuRoot, stages, atlas);
    difficultyMenu = buildPlateMenu(menuRoot, difficulties, atlas);
    cursorWave =
        UIItem_WaveSprite::create(menuRoot, 32.0f, -20.0f, 136.0f, 84.0f, 1448.0f, 216.0f, 1552.0f, 320.0f, 0.0f, 0.0f,
                                  atlas, 1.0f);
    if (cursorWave != nullptr) {
        cursorWave->setWave(0.0f, 5.0f, 0.2f, true, 3);
        giveResultHolder3D(cursorWave);
    }
    addItem(menuRoot, false);
    for (UIItem* item : {static_cast<UIItem*>(background), static_cast<UIItem*>(background2),
                         static_cast<UIItem*>(backEffect), static_cast<UIItem*>(logoEffect),
                         static_cast<UIItem*>(mainMenu), static_cast<UIItem*>(stageMenu),
                         static_cast<UIItem*>(difficultyMenu), static_cast<UIItem*>(cursorWave)}) {
        addItem(item, false);
    }
    // Has no texture and starts as fully transparent black; enterScreen darkens the title with it
    // behind a window.
    backdrop = UIItem_Sprite::create(this, -960.0f, -540.0f, 960.0f, 540.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f,
                                     nullptr, 1.0f);
    if (backdrop != nullptr) {
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        addItem(backdrop, false);
    }
    descFrame = UIItem_Line::create(screenRoot, 1984.0f, 80.0f, 3840.0f, 64.0f, 8, 8, 8, atlas);
    if (descFrame != nullptr) {
        giveResultHolder3D(descFrame);
        descFrame->moveTo3D(Vector3(-998.4f, 426.6f, 0.0f), 0.0f, 0);
        addItem(descFrame, false);
    }
    // Both texts sit at the same spot in the frame, so only one may show at a time. enterScreen
    // and backToMain swap them.
    for (UIItem_Text** text : {&descText, &subText}) {
        *text = UIItem_Text::create(descFrame, "", 36.0f, false, true, 0.0f, 0.0f, 1.0f);
        if (*text != nullptr) {
            (*text)->textApp = getApp();
            giveResultHolder3D(*text);
            (*text)->moveTo3D(Vector3(384.0f, 19.0f, 0.0f), 0.0f, 0);
            addItem(*text, false);
        }
    }
    if (subText != nullptr) {
        subText->hide();
    }
    optionsWindow = new UIItem_MG16Window();
    listWindow = new UIItem_MG16Window();
    helpWindow = new UIItem_MG16WindowHelp();
    for (UIItem_MG16Window* window : {optionsWindow, listWindow, static_cast<UIItem_MG16Window*>(helpWindow)}) {
        window->build(screenRoot, atlas, pattern);
        window->hide();
    }
    addItem(helpWindow->dimmer, false);
    addItem(helpWindow->backdropPicture, false);
    addItem(helpWindow->pagePicture, false);
    for (UIItem* item : {static_cast<UIItem*>(optionsWindow), static_cast<UIItem*>(listWindow),
                         static_cast<UIItem*>(helpWindow)}) {
        addItem(item, false);
    }
    pageSprite = UIItem_Sprite::create(this, -960.0f, -540.0f, 960.0f, 540.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f,
                                       0.0f, pictures, 1.0f);
    if (pageSprite != nullptr) {
        pageSprite->hide();
        addItem(pageSprite, false);
    }
    // Has to follow the making of descText and cursorWave. The menus only borrow the two, and the
    // destructor takes the pointers back before anything is deleted.
    for (UIItem_MG16PlateMenu* menu : {mainMenu, stageMenu, difficultyMenu}) {
        menu->helpText = descText;
        menu->highlight = cursorWave;
    }
    // update does nothing while the title is hidden, so the intro waits until it is shown.
    hide();
}

Title::~Title() {
    for (UIItem_Effect* effect : {logoEffect, backEffect}) {
        if (effect != nullptr) {
            effect->stop();
            effect->hide();
        }
    }
    // The plate menus point at the shared text and wave; the list deletes them.
    for (UIItem_MG16PlateMenu* menu : {mainMenu, stageMenu, difficultyMenu}) {
        if (menu != nullptr) {
            menu->helpText = nullptr;
            menu->highlight = nullptr;
        }
    }
    // The effect items go before the files they play are released below.
    releaseItems();
    if (KX3EffectMgr* effects = getEffectMgr()) {
        for (const std::int32_t id : effectIds) {
            effects->releaseEffectById(static_cast<std::uint32_t>(id));
        }
    }
    (void)effectIds.reset();
}

// titleState and screenPhase are left as they are; hiding the title is what stops its handlers.
void Title::closeMenus() {
    for (UIItem_MG16PlateMenu* menu : {mainMenu, stageMenu, difficultyMenu}) {
        if (menu != nullptr) {
            menu->closeMenu();
        }
    }
    hide();
}

// Takes r from 0 to 11. With neither flag set, 3846 and 3045 get six values each. With both set, 0
// to 2 give 5328, 3 gives 3638, 4 and 5 give 3846 and the rest 3045, so the order of the two
// checks decides who gets the low values.
std::uint16_t Title::titleVoice(std::uint32_t r) {
    if (flagIsSet(28009) && r < 3) {
        return 5328;
    }
    if (flagIsSet(28005) && r < 4) {
        return 3638;
    }
    return r < 6 ? 3846 : 3045;
}

void Title::playTitleVoice() {
    const std::uint16_t voice = titleVoice(randomUint() % 12);
    if (KX3App* app = getApp()) {
        (void)app->playVoice(voice, 0xFFFF, 1.0f);
    }
}

bool Title::update(float dt) {
    if (isUIItemHidden(this)) {
        return false;
    }
    // Done each frame, so both planes follow a moving camera.
    screenRoot->placeBeforeCamera(-1.0f, 0.0f);
    menuRoot->placeBeforeCamera(-1.0f, 0.0f);
    switch (titleState) {
        case kMain: runMain(dt); break;
        case kStage: runStage(); break;
        case kDifficulty: runDifficulty(); break;
        case kHelp: runHelp(); break;
        case kOptions: runOptions(); break;
        case kUnlocks: runUnlocks(); break;
        // kChosen and kLeave end up here too. The handler that sets one of them returns first, so
        // the caller can read it after that update; the next update turns it into kIdle.
        default:
            titleState = kIdle;
            screenPhase = 0;
            break;
    }
    return MiniGameUIMgrBase::update(dt);
}

void Title::runMain(float dt) {
    if (screenPhase == 0) {
        // The intro belongs to a main menu that is still hidden. Coming back from another screen
        // enters at phase 1 and skips all of this.
        if (isUIItemHidden(mainMenu)) {
            if (KX3App* app = getApp()) {
                (void)app->playBgm(104, 1.0f, 0.0f, 0, 0, true, 0.5f);
            }
            for (UIItem* item : {static_cast<UIItem*>(cursorWave), static_cast<UIItem*>(mainMenu),
                                 static_cast<UIItem*>(stageMenu), static_cast<UIItem*>(difficultyMenu)}) {
                if (item != nullptr) {
                    // Alpha 0 at once; these four are faded in when introTime has run out.
                    item->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
                }
            }
            // Puts the cursor on difficulty 2 before the player first sees that menu.
            difficultyMenu->menu.setCursorToValue(2);
            // The call with time 0 sets the start and the next one eases from it, here from 1.8
            // down to 1.0 in one second. Without the first call the ease would begin at whatever
            // value was left. The colours below work the same way.
            background2->scaleTo3D(Vector3(1.8f, 1.8f, 1.0f), 0.0f, 0);
            background2->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 1.0f, 2);
            background2->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
            background2->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 1.25f, 2);
            background->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
            background->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 1.25f, 2);
            if (pageSprite != nullptr) {
                pageSprite->show();
                pageSprite->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                pageSprite->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 1.25f, 2);
            }
            logoEffect->playById(kLogoEffect, -1, nullptr, 0x800800);
            backEffect->playById(kBackEffect, -1, nullptr, 0x800800);
            mainMenu->setDelay(0.8f);
            mainMenu->moveTo3D(Vector3(-728.0f, 30.0f, 0.0f), 0.0f, 0);
            mainMenu->moveTo3D(Vector3(-728.0f, 30.0f, 0.0f), 0.2f, 3);
            // As long as the menu's own delay; until it has run out the handler returns before it
            // reads any choice.
            introTime = 0.8f;
            playTitleVoice();
        }
        mainMenu->rotateTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        mainMenu->openMenu();
        screenPhase = 1;
        return;
    }
    if (introTime > 0.0f) {
        descText->show();
        introTime -= dt;
        if (introTime <= 0.0f) {
            for (UIItem* item : {static_cast<UIItem*>(cursorWave), static_cast<UIItem*>(mainMenu),
                                 static_cast<UIItem*>(stageMenu), static_cast<UIItem*>(difficultyMenu)}) {
                item->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0);
            }
            introTime = 0.0f;
        }
        return;
    }
    const std::int32_t id = mainMenu->result();
    // Covers -1 and -2 alike, so a cancel on the main menu does nothing.
    if (id < 0) {
        return;
    }
    mainChoice = id;
    // backToMain returns to phase 1 without reopening the menu, so a result left here would start
    // the same screen again.
    mainMenu->menu.result = ListMenu::kNoResult;
    switch (id) {
        case 1: titleState = kStage; break;
        case 2: titleState = kLeave; break;
        case 3: titleState = kUnlocks; break;
        case 4: titleState = kOptions; break;
        case 5: titleState = kHelp; break;
        default: return;
    }
    // Makes the next state's handler open its screen first.
    screenPhase = 0;
    if (id != 2) {
        mainMenu->markChosen(true);
    }
    // Choices 3 to 5 lead to windows with lists of their own, so the plate cursor fades out until
    // backToMain. For choice 1 it stays, since the stage menu uses the same wave.
    if (id >= 3) {
        cursorWave->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.1f, 0);
    }
    mainMenu->rotateTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
}

void Title::runStage() {
    KX3App* app = getApp();
    // While a message is up the menu below gets no reading. Closing it gives back the input that
    // was taken when the message was shown.
    if (app != nullptr && app->isSystemMessageOpen(false)) {
        if (actionPressed(2) || actionPressed(1)) {
            app->closeSystemMessage();
            stageMenu->activate();
        }
        return;
    }
    if (screenPhase == 0) {
        stageMenu->show();
        stageMenu->fadeTo(1.0f, 0.3f, 2);
        stageMenu->moveTo3D(Vector3(-632.0f, 62.0f, 0.0f), 0.0f, 0);
        stageMenu->moveTo3D(Vector3(-632.0f, 62.0f, 0.0f), 0.3f, 3);
        stageMenu->openMenu();
        screenPhase = 1;
        return;
    }
    const std::int32_t c = stageMenu->result();
    if (c == -2) {
        stageMenu->fadeTo(0.0f, 0.1f, 1);
        stageMenu->closeMenu();
        mainMenu->markChosen(false);
        titleState = kMain;
        // Phase 1, because the main menu is still open and only needs its light and input back.
        screenPhase = 1;
        return;
    }
    if (c >= 0) {
        stageChoice = c;
        stageMenu->markChosen(true);
        titleState = kDifficulty;
        screenPhase = 0;
        return;
    }
    // Reached when nothing was decided; a press that gave no result is answered with a message,
    // text 1563 for stage 2 and 1564 for stage 3.
    const std::int32_t pressed = stageMenu->pressedEntry();
    if (pressed >= 0) {
        const ListMenuEntry* entry = stageMenu->menu.getEntry(pressed);
        const std::int64_t value = entry != nullptr ? entry->value : 0;
        if (app != nullptr && (value == 2 || value == 3)) {
            (void)app->showSystemMessage(titleText(value == 2 ? 1563 : 1564));
        }
        // Forgotten at once, or the message would come up again after it is closed.
        stageMenu->menu.pressedIndex = -1;
        stageMenu->deactivate();
    }
}

void Title::runDifficulty() {
    if (screenPhase == 0) {
        difficultyMenu->show();
        difficultyMenu->fadeTo(1.0f, 0.3f, 2);
        difficultyMenu->moveTo3D(Vector3(-536.0f, 94.0f, 0.0f), 0.0f, 0);
        difficultyMenu->moveTo3D(Vector3(-536.0f, 94.0f, 0.0f), 0.3f, 3);
        difficultyMenu->rotateTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        difficultyMenu->openMenu();
        screenPhase = 1;
        return;
    }
    const std::int32_t c = difficultyMenu->result();
    if (c == -2) {
        difficultyMenu->fadeTo(0.0f, 0.1f, 1);
        difficultyMenu->closeMenu();
        stageMenu->markChosen(false);
        titleState = kStage;
        screenPhase = 1;
        return;
    }
    // Also catches -1, the usual case of a frame without a decision.
    if (c < 1 || c > 3) {
        return;
    }
    // The difficulty is kept in two flags: 1 clears both, 2 sets only 28022 and 3 sets only 28023.
    // Both are written each time, so nothing of an earlier choice remains.
    setFlag(28022, c == 2);
    setFlag(28023, c == 3);
    difficultyChoice = c;
    // 0 marks a choice made by stage and difficulty; runUnlocks does the reverse and zeroes those
    // two.
    entryChoice = 0;
    titleState = kChosen;
}

// The shared end of phase 0 for the three windows: it fades the backdrop from 0 to 0.65 and moves
// on to phase 1, so the window must be filled and opened before the next frame.
void Title::enterScreen() {
    backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.65f, 0.1f, 0);
    descText->hide();
    subText->show();
    screenPhase = 1;
}

// Undoes enterScreen as well as the dimming and the cursor fade of runMain. Closing the window is
// left to the caller, which knows which one is open.
void Title::backToMain() {
    backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0);
    descText->show();
    subText->hide();
    mainMenu->markChosen(false);
    cursorWave->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.1f, 0);
    titleState = kMain;
    screenPhase = 1;
}

namespace {

// The list's decided row value, -2 for a cancel, -1 none; the list is
// ready again either way.
std::int32_t decided(UIItem_MG16Window& window) {
    ListMenu& list = window.list;
    // Has to be read before the next line clears it; clearing makes each decision count for one
    // frame only.
    const std::int32_t r = list.getResult();
    list.result = ListMenu::kNoResult;
    list.setActive(true);
    if (r == ListMenu::kCancelled) {
        return -2;
    }
    const ListMenuEntry* entry = r >= 0 ? list.getEntry(r) : nullptr;
    return entry != nullptr ? static_cast<std::int32_t>(entry->value) : -1;
}

}  // namespace

void Title::runHelp() {
    if (screenPhase == 0) {
        helpWindow->open(-547.2f, 0.0f, true);
        helpWindow->show();
        helpWindow->setPage(1, false);
        enterScreen();
        return;
    }
    // Pairs of a help topic and the text of its line. A topic missing here would leave the former
    // line standing.
    static constexpr std::int32_t kTopicLines[][2] = {{1, 1549},  {2, 1550},  {3, 1551},  {4, 1552},  {10, 1553},
                                                      {11, 1554}, {12, 1555}, {13, 1556}, {20, 1557}, {21, 1558},
                                                      {22, 1559}, {23, 1560}, {24, 1561}, {25, 1562}};
    std::int32_t d = decided(*helpWindow);
    const std::int64_t c = helpWindow->cursorValue();
    if (d != -2) {
        if (c == 99) {
            subText->setText(titleText(1486), 0.0f);
            helpWindow->hidePictures();
            // Row 99 is the way out: deciding it is turned into a cancel, so both leave through
            // the same block below. Deciding a topic does nothing more, since the page already
            // follows the cursor.
            d = d == 99 ? -2 : d;
        } else if (c >= 0) {
            helpWindow->showPictures();
            helpWindow->setPage(static_cast<std::uint32_t>(c), true);
            for (const auto& line : kTopicLines) {
                if (line[0] == c) {
                    subText->setText(titleText(line[1]), 0.0f);
                }
            }
        } else {
            helpWindow->showPictures();
        }
    }
    if (d == -2) {
        helpWindow->close();
        helpWindow->hide();
        backToMain();
    }
}

void Title::runOptions() {
    static constexpr std::uint16_t kSwitchFlags[4] = {28026, 28027, 28028, 28029};
    static constexpr std::int32_t kLines[5] = {1472, 1476, 1480, 1484, 1486};
    if (screenPhase == 0) {
        // The rows are built anew at each opening, so the switches show the flags as they are
        // then.
        optionsWindow->clear();
        for (std::int32_t r = 0; r < 4; ++r) {
            const std::int32_t t = 1469 + 4 * r;
            const char* cells[3] = {titleText(t), titleText(t + 1), titleText(t + 2)};
            optionsWindow->addRow(r, cells, 3, flagIsSet(kSwitchFlags[r]) ? 1 : 0);
        }
        const char* leave = titleText(1485);
        optionsWindow->addRow(4, &leave, 1, 0);
        (void)optionsWindow->columnOffsets.pushBack(0);
        (void)optionsWindow->columnOffsets.pushBack(150);
        optionsWindow->open(0.0f, 0.0f, true);
        optionsWindow->show();
        enterScreen();
        return;
    }
    const std::int32_t d = decided(*optionsWindow);
    const bool switched = actionPressed(15) || actionPressed(13);
    const std::int32_t row = optionsWindow->list.getCursorIndex();
    // A switch turns when its row is decided or when action 15 or 13 is pressed on it. The bound
    // of 4 keeps the leave row out, which has no flag.
    if (row >= 0 && row < 4 && (d == row || switched)) {
        if (static_cast<std::uint32_t>(row) < optionsWindow->selections.count()) {
            std::int32_t& shown = optionsWindow->selections[static_cast<std::uint32_t>(row)];
            // The shown side and the flag are both flipped rather than set, so they agree only
            // because the row started from the flag.
            shown = shown == 0 ? 1 : 0;
        }
        if (KX3App* app = getApp()) {
            app->toggleFlag(kSwitchFlags[row]);
        }
        if (switched) {
            playSound(35002);
        }
    }
    if (row >= 0 && row < 5) {
        subText->setText(titleText(kLines[row]), 0.0f);
    }
    if (d == 4 || d == -2) {
        optionsWindow->close();
        optionsWindow->hide();
        backToMain();
    }
}

void Title::runUnlocks() {
    if (screenPhase == 0) {
        listWindow->clear();
        const bool all = flagIsSet(27997);
        for (std::int32_t r = 1; r <= 13; ++r) {
            // Row r looks at flag 28000 + r, as 28012 for row 12, but row 13 looks at 28001. That
            // number is free for it because row 1 is listed without a check, and 27997 lists them
            // all.
            const std::uint16_t flag = static_cast<std::uint16_t>(r == 13 ? 28001 : 28000 + r);
            if (r == 1 || all || flagIsSet(flag)) {
                const char* cell = titleText(1508 + r);
                listWindow->addRow(r, &cell, 1, 0);
            }
        }
        const char* leave = titleText(1485);
        listWindow->addRow(14, &leave, 1, 0);
        listWindow->open(0.0f, 0.0f, true);
        listWindow->show();
        enterScreen();
        return;
    }
    const std::int32_t d = decided(*listWindow);
    const std::int64_t c = listWindow->cursorValue();
    if (c == 14) {
        subText->setText(titleText(1486), 0.0f);
    } else if (c >= 1 && c <= 13) {
        subText->setText(titleText(1521 + static_cast<std::int32_t>(c)), 0.0f);
    }
    // The backdrop and texts are put back by hand, not through backToMain, which would set
    // titleState to kMain and light the main menu again.
    if (d >= 1 && d != 14) {
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0);
        descText->show();
        subText->hide();
        listWindow->close();
        listWindow->hide();
        stageChoice = difficultyChoice = 0;
        entryChoice = d;
        titleState = kChosen;
        return;
    }
    if (d == 14 || d == -2) {
        listWindow->close();
        listWindow->hide();
        backToMain();
    }
}

}  // namespace Mg16
