/*
 * Runs the title and the pause as two state machines, each moved on by at most one step per
 * update(). In the title, runningWord picks the step: 1 to 4 each drive one plate menu, and 5 to 7
 * are ends that the next update() turns into 0. subStep separates opening a menu from reading it,
 * so build() has to fill the lists first. In the pause, openWord goes from kRequested through
 * kOpen to kDecided while stepMenu() fills, opens and reads the list. Both take a decision as the
 * entry's value, not as its row.
 */
#include "game/minigames/mg14/mg14_menus.h"

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/ui/ui_sprite.h"
#include "game/title/quest_mgr.h"

namespace {

constexpr std::uint32_t kQuest = 31;

const char* systemText(std::int32_t id) {
    const char* text = getSystemText(id);
    return text != nullptr ? text : "";
}

// Without an app each flag counts as unset, so the items that depend on one stay disabled or
// hidden.
bool flag(std::uint16_t n) {
    KX3App* app = getApp();
    return app != nullptr && app->checkFlag(n);
}

bool questStarted() {
    KX3App* app = getApp();
    return app != nullptr && app->getQuestManager().isStarted(kQuest);
}

// A state of 1 gives 1 & 0x0E = 0, no progress; a state of 3 gives 2 and counts.
bool questProgressed() {
    KX3App* app = getApp();
    // Progress bits 1 to 3 (bit 0 alone is a quest only started).
    return app != nullptr && (app->getQuestManager().getState(kQuest) & 0x0E) != 0;
}

void playSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

}  // namespace

// ---- Title ----

std::int32_t MiniGame14Title::UIItem_MG14PlateMenu::readResult() const {
    // The result is a row, and hidden items get no row, so it is turned into the entry's value:
    // with only items 1 and 3 in the fourth menu, row 1 gives 3. Cancel is tested before the sign,
    // which would turn it into -1.
    const std::int32_t r = menu.getResult();
    if (r == ListMenu::kCancelled) {
        return -2;
    }
    if (r < 0) {
        return -1;
    }
    const ListMenuEntry* entry = menu.getEntry(r);
    return entry != nullptr ? static_cast<std::int32_t>(entry->value) : -1;
}

void MiniGame14Title::UIItem_MG14PlateMenu::openMenu() {
    // Starts without a decision, so that an old one is not read as new. The cursor row is kept
    // unless it is negative, so a menu that is returned to stands where it was left.
    menu.result = ListMenu::kNoResult;
    menu.pressedIndex = -1;
    menu.menuFlags |= ListMenu::kCancellable;
    if (menu.cursorRow < 0) {
        menu.cursorRow = 0;
    }
    // The plates show the list; the list only takes the input.
    menu.m_flags |= Window::kOpen | Window::kActive;
    show();
    isOpen = true;
}

// Drops the decision, so callers take readResult() first. The item itself is not hidden here;
// fading or dimming it is left to the caller.
void MiniGame14Title::UIItem_MG14PlateMenu::closeMenu() {
    isOpen = false;
    menu.m_flags &= ~(Window::kOpen | Window::kActive);
    menu.result = ListMenu::kNoResult;
}

MiniGame14Title::MiniGame14Title() {
    for (UIItem_MG14PlateMenu& m : menus) {
        m.setParent(this);
        m.addFlags(kParentAddColour);
        m.hide();
    }
    hide();
}

void MiniGame14Title::build() {
    // Runs once: flags and quest state are read here, and a later change does not alter the menus.
    if (built) {
        return;
    }
    built = true;
    // The columns are value, enabled, shown, label and description. Rows need not follow the
    // values: here the second row is value 3.
    const Entry a[] = {{1, true, true, 1433, 1437}, {3, true, true, 1434, 1438}, {2, true, true, 1436, 1440}};
    // Item 2 is visible in any case but disabled until flag 27978 is set; item 3 appears with the
    // started quest and is enabled by flag 27990.
    const Entry b[] = {{1, true, true, 1441, 1445},
                       {2, flag(27978), true, 1442, 1446},
                       {3, flag(27990), questStarted(), 1443, 1447}};
    const Entry c[] = {{1, true, true, 1449, 1451}, {2, true, true, 1450, 1452}};
    const Entry d[] = {{1, true, true, 1456, 1460},
                       {2, flag(27988), flag(27988), 1457, 1461},
                       {3, flag(27990), questStarted(), 1458, 1462},
                       {4, questProgressed(), questProgressed(), 1459, 1463}};
    const auto fill = [](UIItem_MG14PlateMenu& m, const Entry* entries, std::uint32_t count) {
        m.menu.clearItems();
        for (std::uint32_t n = 0; n < count; ++n) {
            // A hidden item is left out, which moves the later ones up a row; a disabled one keeps
            // its row.
            if (entries[n].shown) {
                m.menu.addItem(systemText(entries[n].label), entries[n].value,
                               entries[n].enabled ? 0u : ListMenuEntry::kDisabled, entries[n].description);
            }
        }
    };
    fill(menus[0], a, 3);
    fill(menus[1], b, 3);
    fill(menus[2], c, 2);
    fill(menus[3], d, 4);
}

// Clearing subStep makes the next update() begin the new step by opening its menu.
void MiniGame14Title::setRunningWord(std::int32_t word) {
    runningWord = word;
    subStep = 0;
}

void MiniGame14Title::finish() {
    for (UIItem_MG14PlateMenu& m : menus) {
        m.closeMenu();
        m.addFlags(kAutoHide);
    }
    addFlags(kAutoHide);
    // Word 0 runs no step, but update() still advances the closing animations until the title is
    // hidden.
    runningWord = 0;
    subStep = 0;
}

void MiniGame14Title::stepMain() {
    UIItem_MG14PlateMenu& a = menus[0];
    if (subStep == 0) {
        a.rotateTo3D(Zizuz::Math::Vector3(0.0f, 90.0f, 0.0f), 0.0f, 0);
        a.openMenu();
        // The zero-time fade sets alpha 0 at once, so that the quarter-second fade starts from
        // there even when the menu is opened again.
        a.fadeTo(0.0f, 0.0f, 0);
        a.fadeTo(1.0f, 0.25f, 3);
        subStep = 1;
        return;
    }
    const std::int32_t value = a.readResult();
    if (value < 0) {
        // The main menu cannot be left.
        if (value == -2) {
            a.menu.result = ListMenu::kNoResult;
        }
        return;
    }
    mainChoice = value;
    a.closeMenu();
    a.setColorMultiplier(0.3f, 0.3f, 0.3f, 1.0f);
    // Value 1 leads to menus[1] and 3 to menus[3]; the remaining value, 2, ends the title through
    // kDone.
    setRunningWord(value == 1 ? 2 : value == 3 ? 4 : kDone);
}

// Words 2, 3 and 4 use menus[1], menus[2] and menus[3]. Picking value 1 in the main menu, then 3,
// then 2 walks the words 1, 2, 3, 6 and leaves mainChoice 1, subChoice 3 and difficulty 2.
void MiniGame14Title::stepSubMenu(std::int32_t which) {
    UIItem_MG14PlateMenu& m = menus[which - 1];
    if (subStep == 0) {
        m.fadeTo(1.0f, 0.3f, 2);
        m.moveTo3D(Zizuz::Math::Vector3(which == 3 ? 384.0f : 192.0f, which == 3 ? 64.0f : 32.0f, which == 3 ? 400.0f : 200.0f),
                   0.3f, 3);
        m.rotateTo3D(Zizuz::Math::Vector3(0.0f, 90.0f, 0.0f), 0.0f, 0);
        m.openMenu();
        subStep = 1;
        return;
    }
    const std::int32_t value = m.readResult();
    if (value == -1) {
        return;
    }
    if (value == -2) {
        m.fadeTo(0.0f, 0.1f, 1);
        m.closeMenu();
        // The next update() opens the menu one level up: the difficulty menu goes back to word 2,
        // the other two to the main menu.
        setRunningWord(which == 3 ? 2 : 1);
        return;
    }
    m.closeMenu();
    if (which == 2) {
        subChoice = value;
        m.setColorMultiplier(0.3f, 0.3f, 0.3f, 1.0f);
        setRunningWord(3);
    } else if (which == 3) {
        difficulty = value;
        setRunningWord(6);
    } else {
        subChoice = value;
        setRunningWord(7);
    }
}

bool MiniGame14Title::update(float dt) {
    if ((getFlags() & kHidden) != 0) {
        return false;
    }
    switch (runningWord) {
        case 1: stepMain(); break;
        case 2: case 3: case 4: stepSubMenu(runningWord); break;
        // An end word can be read between the update() that decided and this one; the choices stay
        // in their members afterwards.
        case 5: case 6: case 7: setRunningWord(0); break;
        default: break;
    }
    // Input comes after the step, so a decision made here is read in the next update(). Closed
    // menus are updated as well, or their fades would stop halfway.
    for (UIItem_MG14PlateMenu& m : menus) {
        if (m.isOpen) {
            m.menu.processInput(dt);
        }
        (void)m.update(dt);
    }
    return MiniGameUIMgrBase::update(dt);
}

// ---- Pause ----

void MiniGame14Pause::build(UIItem* hudRoot, Zizuz::PRendering::PTexture2D* texture) {
    // menuParent doubles as the sign that build() has already run.
    if (menuParent != nullptr) {
        return;
    }
    menuParent = new UIItem_AttachWindow();
    if (menuParent != nullptr) {
        menuParent->setParent(hudRoot);
    }
    pauseMark = UIItem_Sprite::create(hudRoot, -128.0f, -32.0f, 128.0f, 32.0f, 768.0f, 272.0f, 1024.0f, 336.0f, 0.0f,
                                      0.0f, texture, 0.0f);
    // The fade without a texture rectangle: the plain picture, tinted black.
    fade = UIItem_Sprite::create(hudRoot, -960.0f, -540.0f, 960.0f, 540.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, nullptr,
                                 0.0f);
    // An empty node replaces a sprite that could not be created, so the calls below still have a
    // target.
    if (pauseMark == nullptr) {
        pauseMark = UIItem::createNode(hudRoot, 0.0f, 0.0f, 0.0f);
    }
    if (fade == nullptr) {
        fade = UIItem::createNode(hudRoot, 0.0f, 0.0f, 0.0f);
    }
    for (UIItem* item : {static_cast<UIItem*>(menuParent), pauseMark, fade}) {
        giveResultHolder3D(item);
    }
    for (UIItem* item : {static_cast<UIItem*>(menuParent), pauseMark, fade}) {
        if (item != nullptr) {
            addItem(item, true);
        }
    }
    if (menuParent != nullptr) {
        (void)menuParent->setName("m_uiMenuParent");
    }
    if (pauseMark != nullptr) {
        (void)pauseMark->setName("m_uiPauseMark");
        pauseMark->hide();
    }
    if (fade != nullptr) {
        (void)fade->setName("m_uiFade");
        fade->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        fade->hide();
    }
}

void MiniGame14Pause::stepMenu() {
    switch (subStep) {
        case 0:
            list.clearItems();
            list.addItem(getSystemText(1453) != nullptr ? getSystemText(1453) : "", kContinue, 0, 0);
            list.addItem(getSystemText(1454) != nullptr ? getSystemText(1454) : "", kHelp, 0, 0);
            list.addItem(getSystemText(1455) != nullptr ? getSystemText(1455) : "", kQuit, 0, 0);
            list.menuFlags |= ListMenu::kCancellable;
            list.cursorRow = 0;
            list.scrollTop = 0;
            list.result = ListMenu::kNoResult;
            if (FieldMap* field = MG14::currentField(); field != nullptr && getApp() != nullptr) {
                if (!list.hasMesh()) {
                    (void)list.create(&getApp()->windowLists[0]);
                }
                list.openAt(0, 0, true);
                // kActive is held back until the next step sees kOpening cleared, so the list is
                // not active while its window still opens.
                list.m_flags &= ~Window::kActive;
            } else {
                list.m_flags |= Window::kOpen;
            }
            if (menuParent != nullptr) {
                menuParent->attach(&list);
                // Half the width to the left centres the list on x 0: a width of 300 gives x -150.
                menuParent->moveTo3D(Zizuz::Math::Vector3(-list.m_width / 2.0f, 108.0f, 0.0f), 0.0f,
                                     0);
            }
            subStep = 1;
            break;
        case 1:
            if ((list.m_flags & Window::kOpening) == 0) {
                list.m_flags |= Window::kActive;
                subStep = 2;
            }
            break;
        case 2: {
            list.processInput(0.0f);
            const std::int32_t r = list.getResult();
            if (r == ListMenu::kNoResult) {
                break;
            }
            const ListMenuEntry* entry = r >= 0 ? list.getEntry(r) : nullptr;
            // Cancel or a missing entry counts as continue, so backing out is never taken for
            // quit. kDecided runs no step, so result stands until openWord is set anew.
            result = entry != nullptr ? static_cast<std::int32_t>(entry->value) : kContinue;
            list.result = ListMenu::kNoResult;
            openWord = kDecided;
            break;
        }
        default: break;
    }
}

bool MiniGame14Pause::update(float dt) {
    FieldMap* field = MG14::currentField();
    KX3App* app = getApp();
    switch (openWord) {
        case kRequested:
            if (subStep == 0) {
                // The state is cleared before beginMenu() gets it, and the same fieldMenu goes to
                // endMenu() on closing: the two calls form a pair.
                fieldMenu.clearSavedState();
                if (field != nullptr) {
                    field->beginMenu(fieldMenu);
                }
                playSe(35001);
                if (app != nullptr) {
                    app->m_fieldPauseFlags |= 0x04;
                }
                if (pauseMark != nullptr) {
                    pauseMark->show();
                    pauseMark->fadeTo(1.0f, 0.0f, 0);
                }
                if (fade != nullptr) {
                    fade->show();
                    fade->fadeTo(0.25f, 0.15f, 3);
                }
                openWord = kOpen;
                subStep = 0;
            }
            break;
        case kOpen: stepMenu(); break;
        case kCloseRequested:
            // The list's window goes with its entries: the draw list it was
            // made in may be gone before the game object.
            list.release();
            if (pauseMark != nullptr) {
                pauseMark->hide();
            }
            if (fade != nullptr) {
                fade->hide();
                // Alpha 0 at once lets the next opening fade in from clear to 0.25 again.
                fade->fadeTo(0.0f, 0.0f, 0);
            }
            if (field != nullptr) {
                field->endMenu(fieldMenu);
            }
            openWord = kClosed;
            subStep = 0;
            break;
        default: break;
    }
    // The mark pulses between alpha 0.5 and 1, half a second each way. A new fade starts only when
    // the last has ended, and the limits 0.501 and 0.999 allow for rounding at both ends.
    if (pauseMark != nullptr && !UIItem::isAnimating(pauseMark)) {
        const float alpha = pauseMark->getColorValue().current.getW();
        if (alpha < 0.501f) {
            pauseMark->fadeTo(1.0f, 0.5f, 3);
        } else if (alpha > 0.999f) {
            pauseMark->fadeTo(0.5f, 0.5f, 3);
        }
    }
    return MiniGameUIMgrBase::update(dt);
}
