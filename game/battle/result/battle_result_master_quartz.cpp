/*
 * Walks a state machine through a list of level-ups, one quartz at a time. Each update() lowers
 * the input lock, lets step() act on the current state, updates the panel and backdrop, then drops
 * the frame's confirm press. Entries are added first and start() leaves the idle state; index
 * picks the entry until announce() finds none left. The arts and effect states read what the panel
 * holds for the quartz given to setQuartz(), so they must come after it, and they share one window
 * object in turn.
 */
#include "game/battle/result/battle_result_master_quartz.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/result/result_sound.h"
#include "game/battle/result/ui_btl_result_master_quartz.h"
#include "game/draw/windows/text_window.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kAnnounceSound = 35757;
constexpr std::int32_t kWindowSound = 35759;
constexpr std::int32_t kConfirmSound = 35009;
constexpr std::int16_t kAnnounceText = 1033;
constexpr std::int16_t kNewEffectText = 1034;
constexpr float kQuartzWindowFade = 0.2f;
// Equals the number of ids from 3570 to 3649 that announce() scans, so a list naming each quartz
// once fits.
constexpr std::uint32_t kMaxEntries = 80;

// The text's size at the window's text size.
void measure(const char* text, float& width, float& height) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (KX3App* app = getApp()) {
        (void)app->getTextSize(text, UIBtlResult_MasterQuartz_Window::kTextSize, 0, &w, &h);
    }
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

}  // namespace

BattleResultMasterQuartz::BattleResultMasterQuartz(UIScript* ui) {
    panel = new UIBtlResult_MasterQuartz(ui);
    Zizuz::PRendering::PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    backdrop = UIItem_Sprite::create(this, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, white,
                                     0.0f);
    // The white texture is tinted black at alpha 0 with no duration, so the full-screen sprite
    // starts out invisible.
    if (backdrop != nullptr) {
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    reset();
}

BattleResultMasterQuartz::~BattleResultMasterQuartz() {
    delete backdrop;
    delete panel;
    (void)entries.reset();
}

void BattleResultMasterQuartz::reset() {
    if (panel != nullptr) {
        panel->clearComparison();
    }
    (void)entries.reset();
    state = kIdle;
    index = 0;
    decidePressed = 0;
    inputLockTimer = -1.0f;
}

// Ids are not compared, so a quartz added twice is shown twice. A failed append also gives false,
// but without the log line.
bool BattleResultMasterQuartz::addEntry(std::uint16_t itemId, std::uint16_t newLevel, std::int32_t experience) {
    if (entries.count() >= kMaxEntries) {
        Zizuz::logPrintf(1, "BattleResultMasterQuartz: level-up list full, quartz %d left out\n", itemId);
        return false;
    }
    return entries.pushBack({itemId, newLevel, experience}) == Zizuz::ZE_RESULT_NO_ERROR;
}

void BattleResultMasterQuartz::start() {
    if (state == kIdle) {
        // With an empty list the next update finds index 0 at the end of 0 entries and goes
        // straight to kFinished, so a caller waiting for isFinished() does not hang.
        state = kAnnounce;
    }
}

bool BattleResultMasterQuartz::update(float dt) {
    (void)UIItem::update(dt);
    inputLockTimer -= dt;
    // Pinned at -1 once it runs out, so it does not drift further down. At 0.1 s a frame, a lock
    // of 0.7 holds for about seven updates.
    if (inputLockTimer < 0.0f) {
        inputLockTimer = -1.0f;
    }
    step();
    if (panel != nullptr) {
        (void)panel->update(dt);
    }
    if (backdrop != nullptr) {
        (void)backdrop->update(dt);
    }
    // A press lives for one update. One made while the lock runs, or in a state that does not read
    // it, is dropped here and cannot close a later window.
    decidePressed = 0;
    return true;
}

void BattleResultMasterQuartz::render() {
    if (backdrop != nullptr) {
        backdrop->render();
    }
    if (panel != nullptr) {
        panel->render();
    }
}

void BattleResultMasterQuartz::announce() {
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (index >= entries.count()) {
        // The end of the list also checks the stored levels of ids 3570 to 3649, so a top level
        // reached without an entry here still earns the trophy. One hit is enough, and without an
        // item manager the loop does not run.
        for (std::uint16_t id = kFirstQuartz; items != nullptr && id <= kLastQuartz; ++id) {
            if (items->getMasterQuartzLevel(id) >= UIBtlResult_MasterQuartz::kTopLevel) {
                app->unlockTrophy(kTopLevelTrophy);
                break;
            }
        }
        state = kFinished;
        return;
    }
    const MasterQuartzLevelUpEntry& entry = entries[index];
    const ItemData* row = items != nullptr ? items->getItemData(entry.itemId) : nullptr;
    // An id without an item row is passed over; the state stays kAnnounce, so the next update
    // tries the following entry. A row found also proves that app and items are set, which the
    // lines below rely on.
    if (row == nullptr) {
        ++index;
        return;
    }
    BoundedText<128> text;
    text.appendf(getSystemText(kAnnounceText), items->getItemIconId(row->action.category, row),
                 row->action.name.text(), entry.newLevel);
    TextWindow& message = app->messageWindow;
    (void)message.create(&app->windowLists[0]);
    message.setText(text.c_str());
    message.layoutText();
    message.resetTyping();
    message.setColor(1.0f, 1.0f, 1.0f, 0.0f);
    (void)message.open(kQuartzWindowFade);
    message.centerOnScreen(true, true);
    inputLockTimer = kInputLock;
    (void)message.setNoInput(false);
    playResultSound(kAnnounceSound);
    if (entry.newLevel >= UIBtlResult_MasterQuartz::kTopLevel) {
        app->unlockTrophy(kTopLevelTrophy);
    }
    state = kAnnounceWait;
}

void BattleResultMasterQuartz::openWindow(std::int32_t mode) {
    KX3App* app = getApp();
    (void)window.create(app != nullptr ? &app->windowLists[0] : nullptr);
    window.style = 0;
    window.mode = mode;
    window.textSize = UIBtlResult_MasterQuartz_Window::kTextSize;
    (void)window.open(kQuartzWindowFade);
}

void BattleResultMasterQuartz::placeWindow(float width, float height) {
    window.m_width = width;
    window.m_height = height;
    // The frame and the centring depend on the size, so both come after the width and height are
    // set.
    window.buildFrame();
    window.centerOnScreen(true, true);
    inputLockTimer = kInputLock;
    (void)window.setNoInput(false);
    playResultSound(kWindowSound);
    // Dims the panel behind the window. step() restores it only after the last effect, so it stays
    // dim from one window to the next.
    tintPanel(0.6f);
}

// Gathers the arts of the levels the panel marks as new, which can be several when the quartz rose
// more than one level at once. False comes before any window is opened, and the caller then goes
// on to the first effect.
bool BattleResultMasterQuartz::openArts() {
    panel->revealFlags |= UIBtlResult_MasterQuartz::kRevealArts;
    std::uint16_t learned[UIBtlResult_MasterQuartz::kTopLevel + 1];
    std::uint32_t count = 0;
    for (std::uint16_t level = 1; level <= UIBtlResult_MasterQuartz::kTopLevel; ++level) {
        if (panel->artStatus[level] == UIBtlResult_MasterQuartz::kNewArt) {
            learned[count++] = level;
        }
    }
    KX3App* app = getApp();
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    if (count == 0 || table == nullptr) {
        return false;
    }
    openWindow(UIBtlResult_MasterQuartz_Window::kArts);
    float widest = 0.0f;
    float heights = 0.0f;
    for (std::uint32_t n = 0; n < count; ++n) {
        const MasterQuartzLevel* data = table->getLevelData(panel->quartzId, learned[n]);
        if (data == nullptr) {
            continue;
        }
        for (const std::uint16_t art : {data->dataA, data->dataB}) {
            // 0xFFFF marks an art field that holds nothing; a level can list up to two arts.
            if (art == 0xFFFF) {
                continue;
            }
            const MagicRow* row = magic != nullptr ? magic->find(art) : nullptr;
            if (row == nullptr) {
                Zizuz::logPrintf(1, "BattleResultMasterQuartz: art %d of quartz %d has no magic row\n", art,
                                 panel->quartzId);
                continue;
            }
            BoundedText<128> line;
            line.appendf("#%dI#966c%s", ItemManager::getMagicIconId(row), row->action.name.text());
            // A line the window refuses is left out of the size too, so the frame fits the lines
            // it really holds.
            if (!window.addLine(line.c_str())) {
                continue;
            }
            float w = 0.0f;
            float h = 0.0f;
            measure(line.c_str(), w, h);
            widest = std::max(widest, w);
            heights += h;
        }
    }
    // The width follows the widest line, the height the sum of the lines. A widest line of 300
    // with side margins of 20 gives 20 + 20 + 24 + 300 = 364.
    placeWindow(window.marginLeft + window.marginRight + 24.0f + widest,
                window.marginTop + window.marginBottom + 32.0f + heights);
    return true;
}

void BattleResultMasterQuartz::openEffect(std::uint32_t slot) {
    KX3App* app = getApp();
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    const bool changed = panel->effectStatus[slot] == UIBtlResult_MasterQuartz::kChangedEffect;
    openWindow(changed ? UIBtlResult_MasterQuartz_Window::kChangedEffect : UIBtlResult_MasterQuartz_Window::kNewEffect);
    char text[MasterQuartzTable::kTextCapacity];
    const auto effectText = [&](std::uint16_t level, std::int32_t style) {
        text[0] = '\0';
        if (table != nullptr) {
            table->buildAbilityText(panel->quartzId, static_cast<std::int32_t>(slot), level, 0, text, style);
        }
        (void)window.addLine(text);
    };
    if (changed) {
        // A changed effect takes two lines, the old level's text above the new level's. When the
        // panel's style is 1 both use style 1; otherwise styles 2 and 3 tell the two lines apart.
        const bool plain = panel->effectTextStyle[slot] == 1;
        effectText(panel->oldLevel, plain ? 1 : 2);
        effectText(panel->newLevel, plain ? 1 : 3);
    } else {
        (void)window.addLine(getSystemText(kNewEffectText));
        effectText(panel->newLevel, 1);
    }
    float widest = 0.0f;
    float heights = 0.0f;
    for (std::uint32_t n = 0; n < window.lineCount(); ++n) {
        float w = 0.0f;
        float h = 0.0f;
        measure(window.line(n), w, h);
        widest = std::max(widest, w);
        heights += h;
    }
    placeWindow(widest + window.marginLeft + window.marginRight + 24.0f,
                heights + window.marginTop + window.marginBottom + 48.0f + 32.0f);
}

bool BattleResultMasterQuartz::confirmClose(Window& shown) {
    // The lock is tested before the press, so a button still being tapped from the previous step
    // does not close a window that has just appeared.
    if (inputLockTimer > 0.0f) {
        return false;
    }
    (void)shown.setNoInput(true);
    if (!confirmed()) {
        return false;
    }
    playResultSound(kConfirmSound);
    shown.close(0.0f);
    return true;
}

void BattleResultMasterQuartz::tintPanel(float grey) {
    if (panel != nullptr) {
        panel->colorTo(grey, grey, grey, 1.0f, kTintTime, 0);
    }
}

void BattleResultMasterQuartz::step() {
    if (panel == nullptr) {
        return;
    }
    switch (state) {
        case kAnnounce:
            announce();
            break;
        case kAnnounceWait: {
            KX3App* app = getApp();
            if (app == nullptr || inputLockTimer > 0.0f) {
                break;
            }
            TextWindow& message = app->messageWindow;
            (void)message.setNoInput(true);
            if (message.isReady() && confirmed()) {
                message.m_flags |= Window::kReleaseWhenClosed;
                message.close(0.0f);
                state = kShowPanel;
            }
            break;
        }
        case kShowPanel: {
            const MasterQuartzLevelUpEntry& entry = entries[index];
            panel->setQuartz(entry.itemId, entry.newLevel, entry.experience);
            state = kPanelWait;
            break;
        }
        case kPanelWait:
            if (confirmed()) {
                // One press both raises the flag that ends the counting and moves on to the arts.
                panel->revealFlags |= UIBtlResult_MasterQuartz::kFinishCount;
                state = kArts;
            }
            break;
        case kArts:
            state = openArts() ? kArtsWait : kEffect0;
            break;
        case kArtsWait:
            if (confirmClose(window)) {
                state = kEffect0;
            }
            break;
        case kEffect0:
        case kEffect1:
        case kEffect2: {
            // Each effect has a show state directly followed by its wait state, so the slot is
            // half the distance from kEffect0: for kEffect2, (11 - 7) / 2 = 2. The enum order of
            // these six states must be kept.
            const auto slot = static_cast<std::uint32_t>((state - kEffect0) / 2);
            panel->revealFlags |= UIBtlResult_MasterQuartz::revealEffectBit(slot);
            if (panel->effectStatus[slot] >= UIBtlResult_MasterQuartz::kNewEffect) {
                openEffect(slot);
                state = state + 1;
            } else {
                // When the last effect has no window, the dimming left by an earlier window must
                // still be undone; otherwise the wait state does it on closing.
                if (state == kEffect2) {
                    tintPanel(1.0f);
                }
                // Steps over the wait state: 7 becomes 9, and 11 becomes 13, which is kLeave.
                state = state + 2;
            }
            break;
        }
        case kEffect0Wait:
        case kEffect1Wait:
        case kEffect2Wait:
            if (confirmClose(window)) {
                if (state == kEffect2Wait) {
                    tintPanel(1.0f);
                }
                state = state + 1;
            }
            break;
        case kLeave:
            // With no changed effect the screen leaves by itself; otherwise the panel stays up
            // until one more press.
            if (confirmed() || !panel->anyEffectChanged()) {
                playResultSound(kConfirmSound);
                panel->fadeTo(0.0f, kTintTime, 0);
                if (index < entries.count()) {
                    // Apart from skipped entries, the index moves only here, so kShowPanel reads
                    // the same entry that announce() named.
                    ++index;
                    state = kAnnounce;
                } else {
                    state = kFinished;
                }
            }
            break;
        default:
            break;
    }
}
