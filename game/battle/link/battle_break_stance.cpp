/*
 * Runs the choice that follows a break: a cut-in, the panels for link attack, rush and burst, the
 * wait for a button, and the closing animation. begin arms it, and update then steps the state
 * member through the phases; the same member takes over the code of the choice once one is made.
 * closeSequence copies that code to result and sets state back to 0, which is how the owner sees
 * the end. Party choices come from checkChoice and are paid from the party's brave points, while
 * an enemy's choice is made in chooseForEnemy. The sprites are created once and reused for each
 * run.
 */
#include "game/battle/link/battle_break_stance.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/brave_point_record.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

using namespace BattleUiRows;

constexpr float kPromptFade = 0.125f;
constexpr float kCloseTime = 0.25f;
constexpr float kChoiceTime = 1.5f;
constexpr float kEnemyChoiceTime = 1.0f;
constexpr float kAfterChoice = 0.5f;
constexpr std::uint16_t kOpenSe = 35783;
constexpr std::uint16_t kChoiceSe = 35788;
constexpr std::uint32_t kNoCutInImages = 0x4000000u;
// Story gates of the rush and the burst, and of a giant-robot battle's
// combined attack.
constexpr std::uint16_t kRushFlag = 1025;
constexpr std::uint16_t kBurstFlag = 1026;
constexpr std::uint16_t kCombinedFlag = 1066;
// Link abilities that upgrade the choices.
constexpr std::uint16_t kRushVariantAbility = 25;
constexpr std::uint16_t kBurstVariantAbility = 50;
constexpr std::uint32_t kLinkAttackEvent = 5;
constexpr std::uint32_t kBurstBlocked = 0x100051D0u;
constexpr std::uint32_t kBurstBlocked2 = 0x1010u;
constexpr std::uint16_t kLinkAttackKind = 500;
constexpr std::uint16_t kRushKind = 501;

const Zizuz::PArray<BattleLink*>& noLinks() {
    static const Zizuz::PArray<BattleLink*> none;
    return none;
}

// A fighter without magic work has nothing to ask and counts as able to act.
bool canAct(const BattleCharWork& c) { return c.magicWork == nullptr || c.canTakeLink(); }

// The party's brave-point record of the link point, or null.
BravePointRecord* partyRecord(BattleProc* battle) {
    return battle != nullptr && battle->linkPoint != nullptr ? &battle->linkPoint->partyBp : nullptr;
}

// With atRow false the sprite goes to its parent's origin. The heading uses that, since openPanels
// gives it its position.
UIItem_Sprite* rowSprite(const BattleTable* table, UIScript* ui, UIItem* parent, std::int32_t id, bool atRow) {
    const BattleUIData* row = find(table, id);
    if (row == nullptr) {
        return nullptr;
    }
    UIItem_Sprite* sprite = makeSprite(row, ui, parent, 0.0f);
    if (sprite != nullptr && !atRow) {
        sprite->moveTo(0.0f, 0.0f, 0.0f, 0);
    }
    return sprite;
}

// Takes the size and the texture rectangle from the row but not its position: layOutPanels places
// the panels.
UIItem_Sprite2* rowPanel(const BattleTable* table, UIScript* ui, UIItem* parent, std::int32_t id) {
    const BattleUIData* row = find(table, id);
    if (row == nullptr) {
        return nullptr;
    }
    const std::int16_t* l = row->layout;
    return UIItem_Sprite2::create(parent, l[kLeft], l[kTop], l[kRight], l[kBottom], l[kSourceLeft], l[kSourceTop],
                                  l[kSourceRight], l[kSourceBottom], 0.0f, 0.0f, image(row, ui), 0.0f);
}

float rowWidthOf(const UIItem_Sprite2* panel) {
    if (panel == nullptr) {
        return 0.0f;
    }
    return panel->getSize().getX();
}

// The panel shows the cell dx cell widths right and dy cell heights below
// its base texel rectangle.
void showPanelCell(UIItem_Sprite2* panel, float cellWidth, float dx, float dy) {
    if (panel == nullptr) {
        return;
    }
    // The cell is counted from the stored base rectangle and not from the one now shown, so
    // repeated calls do not drift. A base of (0, 0, 0.125, 0.25) with a cell width of 0.125, dx 3
    // and dy 1 gives (0.375, 0.25, 0.5, 0.5).
    const Zizuz::Math::Vector4 base = panel->getImageBaseUv(0);
    const float h = base.getW() - base.getY();
    panel->animateImageUv(0, base.getX() + dx * cellWidth, base.getY() + dy * h, base.getZ() + dx * cellWidth,
                          base.getW() + dy * h, 0.0f, 0);
}

// This width is in texture coordinates, the unit showPanelCell needs; rowWidthOf gives the size on
// screen that layOutPanels needs.
float baseCellWidth(const UIItem_Sprite2* panel) {
    if (panel == nullptr) {
        return 0.0f;
    }
    const Zizuz::Math::Vector4 base = panel->getImageBaseUv(0);
    return base.getZ() - base.getX();
}

// Adds full white at once and then takes it back to nothing over the given seconds.
void flash(UIItem* item, float seconds) {
    if (item != nullptr) {
        item->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        item->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, seconds, 0);
    }
}

}  // namespace

// A null battle leaves the table and the UI script null. The panels must exist before the icons,
// because each icon is created with its panel as parent and so moves along with it.
BattleBreakStance::BattleBreakStance(BattleProc* battle) : m_battle(battle) {
    const BattleTable* table = battle != nullptr ? battle->battleTable : nullptr;
    UIScript* ui = battle != nullptr ? battle->ui : nullptr;
    KX3App* app = getApp();
    overlay = UIItem_Sprite::create(this, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                    app != nullptr ? app->getSystemTexture(ScreenOverlay::kWhiteImage) : nullptr, 0.0f);
    if (overlay != nullptr) {
        // The white system picture is coloured black; openPanels later fades it to 0.5 to darken
        // the battle behind the prompt.
        overlay->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    heading = rowSprite(table, ui, this, kHeadingRow, false);
    headingBack = rowSprite(table, ui, this, kHeadingBackRow, true);
    linkAttackPanel = rowPanel(table, ui, this, kLinkAttackRow);
    rushPanel = rowPanel(table, ui, this, kRushRow);
    burstPanel = rowPanel(table, ui, this, kBurstRow);
    for (auto [icon, panel] : {std::pair{&burstIcon, burstPanel}, std::pair{&rushIcon, rushPanel},
                               std::pair{&linkAttackIcon, linkAttackPanel}}) {
        *icon = UIItem_Sprite2::create(panel, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr,
                                       1.0f);
    }
    // Actions 0 and 3 are the ones checkChoice reads for burst and rush, so icon and input have to
    // change together. The link attack's icon is chosen again in begin.
    placeIcon(burstIcon, 0, kBurstIconRow);
    placeIcon(rushIcon, 3, kRushIconRow);
    placeIcon(linkAttackIcon, 2, kLinkAttackIconRow);
}

BattleBreakStance::~BattleBreakStance() {
    // The icons first: they hang on the panels.
    for (UIItem_Sprite2** icon : {&burstIcon, &rushIcon, &linkAttackIcon}) {
        delete *icon;
        *icon = nullptr;
    }
    for (UIItem_Sprite2** panel : {&linkAttackPanel, &rushPanel, &burstPanel}) {
        // Pieces that were never created are null here, which delete accepts.
        delete *panel;
        *panel = nullptr;
    }
    for (UIItem_Sprite** sprite : {&overlay, &heading, &headingBack}) {
        delete *sprite;
        *sprite = nullptr;
    }
}

// Gives an icon the current button picture, its size and its place on the panel. If the icon, the
// app or the size row is missing, the icon stays as it was, so this can be called again at any
// time.
void BattleBreakStance::placeIcon(UIItem_Sprite2* icon, std::int32_t padAction, std::int32_t sizeRow) {
    KX3App* app = getApp();
    const BattleTable* table = m_battle != nullptr ? m_battle->battleTable : nullptr;
    const BattleUIData* size = find(table, sizeRow);
    if (icon == nullptr || app == nullptr || size == nullptr) {
        return;
    }
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    icon->setImage(0, app->getIconTexture(app->getButtonIcon(padAction, 0), &l, &t, &r, &b, 0.0f, 0.0f, true),
                   false);
    icon->animateImageUv(0, l, t, r, b, 0.0f, 0);
    // The button's rectangle becomes the base as well as the shown one, since the icon was created
    // with an empty texture rectangle.
    icon->setImageBaseUv(0, Zizuz::Math::Vector4(l, t, r, b));
    // These are half extents around the icon's own origin, so it scales about its centre. A row of
    // 100 by 60 gives 65 and 39, a picture of 130 by 78.
    const float w = 0.65f * width(size);
    const float h = 0.65f * height(size);
    icon->setCursorRect(-w, -h, w, h);
    // All three icons take their height offset from the burst row, so they sit equally high on
    // their panels: a row 200 high lifts them by 70.
    const BattleUIData* burstRow = find(table, kBurstRow);
    icon->moveTo(0.0f, -0.35f * (burstRow != nullptr ? height(burstRow) : 0.0f), 0.0f, 0);
}

// A variant costs the same as its plain form. The link attack and any other code cost 0.
std::uint32_t BattleBreakStance::getChoiceCost(std::uint32_t code) {
    return code == kRush || code == kRushVariant ? kRushCost : code == kBurst || code == kBurstVariant ? kBurstCost : 0;
}

// Arms the stance; nothing appears until the next update finds state 1. The timer has to be 0
// here, because a run without a break partner skips the panels and closes as soon as the timer
// falls below 0.
void BattleBreakStance::begin(BattleCharWork* character) {
    state = 1;
    result = 0;
    actor = character;
    rushAvailable = rushVariant = burstAvailable = burstVariant = 0;
    vardanLinkMode = 0;
    timer = 0.0f;
    if (m_battle != nullptr) {
        // The mode is copied once, so a change in the battle during the prompt does not affect
        // this run.
        vardanLinkMode = m_battle->isVardanBattle() && m_battle->vardanLinkMode != 0 ? 1 : 0;
        m_battle->breakStanceChar = character;
    }
    KX3App* app = getApp();
    // The button layout may have changed since the constructor ran, so the link attack's icon is
    // fetched again for each run.
    placeIcon(linkAttackIcon, app != nullptr && app->isAlternateButtonLayout() ? 1 : 2, kLinkAttackIconRow);
}

// Ends the stance without the closing animation. With actor null, update no longer steps the state
// and just keeps the sprites running; their positions and alpha are not reset.
void BattleBreakStance::clear() {
    state = 0;
    result = 0;
    actor = nullptr;
}

// Tries to start the cut-in and then picks the next state. Called from update, which has already
// checked that m_battle and actor are set.
void BattleBreakStance::startCutIn() {
    UIBtlCutIn* cutIn = m_battle->cutIn;
    BattleLinkMgr* links = m_battle->linkMgr;
    BattleCharWork* partner = links != nullptr ? links->getBreakPartner(actor) : nullptr;
    bool started = false;
    if (m_battle->isVardanBattle()) {
        m_battle->addVardanCutin(cutIn, actor);
        started = cutIn != nullptr;
    } else if (partner != nullptr && (actor->stateFlags & kNoCutInImages) == 0 &&
               (partner->stateFlags & kNoCutInImages) == 0) {
        if (cutIn != nullptr) {
            // Old names go first. The partner is added only if the actor was accepted, and both
            // must succeed for the cut-in to count as started.
            cutIn->clearNames();
            started = cutIn->addChar(actor) && cutIn->addChar(partner);
        }
    } else if (partner != nullptr) {
        Zizuz::logPrintf(2, "リンクカットイン画像は読み込まない(%s:0x%x) (%s:0x%x)\n", actor->getDisplayName(),
                         actor->stateFlags, partner->getDisplayName(), partner->stateFlags);
    }
    if (started && cutIn != nullptr) {
        // The update with no elapsed time right after this lets the cut-in act on its new state
        // before update checks it in state 2.
        cutIn->state = 1;
        (void)cutIn->update(0.0f);
    }
    // An enemy without a cut-in decides here and skips the panels, closeSequence and
    // chooseForEnemy. That is why result is written directly: a rush if its points cover
    // kRushCost, else a link attack. No burst is possible on this path and no break history is
    // recorded.
    if (!m_battle->isVardanBattle() && actor->isEnemy() && !started) {
        const BattleLinkPoint* point = m_battle->linkPoint;
        result = point != nullptr && point->getEnemyBravePoints() >= kRushCost ? kRush : kLinkAttack;
        state = 0;
        return;
    }
    // Also reached when a party member has no cut-in; state 2 then moves on to the panels at the
    // next update.
    state = 2;
}

// Arranges the choices around x 1248, y 540, using the link attack panel's width as the unit for
// all of them. With a width of 400 and the burst open, the link attack slides from x 1688 to 1648,
// the rush from y 352 to 392 and the burst from x 808 to 848.
void BattleBreakStance::layOutPanels(bool burstGate) {
    const float w = rowWidthOf(linkAttackPanel);
    struct Slide {
        UIItem_Sprite2* panel;
        float x0, y0, x1, y1;
    };
    const Slide open[] = {
        {linkAttackPanel, 1248.0f + 1.1f * w, 540.0f, 1248.0f + w, 540.0f},
        {rushPanel, 1248.0f, 540.0f - 0.47f * w, 1248.0f, 540.0f - 0.37f * w},
        {burstPanel, 1248.0f - 1.1f * w, 540.0f, 1248.0f - w, 540.0f},
    };
    // Without the burst two panels remain, and the rush moves left and down to balance them: a
    // width of 400 ends it at (1128, 460). The burst panel is not touched here; openPanels hides
    // it.
    const Slide closed[] = {
        {linkAttackPanel, 1248.0f + 1.1f * w, 540.0f, 1248.0f + w, 540.0f},
        {rushPanel, 1248.0f - 0.3f * w, 540.0f - 0.3f * w, 1248.0f - 0.3f * w, 540.0f - 0.2f * w},
    };
    const Slide* slides = burstGate ? open : closed;
    const std::uint32_t count = burstGate ? 3 : 2;
    for (std::uint32_t n = 0; n < count; ++n) {
        UIItem_Sprite2* p = slides[n].panel;
        if (p == nullptr) {
            continue;
        }
        p->show();
        // The first move jumps to the start and the second slides in. Without the jump, a reused
        // panel would start from where the last closing left it.
        p->moveTo(slides[n].x0, slides[n].y0, 0.0f, 0);
        p->moveTo(slides[n].x1, slides[n].y1, kPromptFade, 0);
        p->setColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
        p->fadeTo(1.0f, kPromptFade, 0);
        flash(p, 0.5f);
    }
}

// Choices that can be taken shrink from double size to normal, while the others start at normal
// size and just flash. The times grow from 0.25 to 0.5 seconds, so the icons settle one after
// another.
void BattleBreakStance::animateIcons() {
    struct Pop {
        UIItem_Sprite2* icon;
        float from;
        float time;
    };
    const Pop pops[] = {
        {linkAttackIcon, 2.0f, 0.25f},
        {rushIcon, rushAvailable != 0 || rushVariant != 0 ? 2.0f : 1.0f, 0.375f},
        {burstIcon, burstAvailable != 0 ? 2.0f : 1.0f, 0.5f},
    };
    for (const Pop& pop : pops) {
        if (pop.icon == nullptr) {
            continue;
        }
        pop.icon->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        // This wipes any grey left from the last run, so setPanelCells has to come after this
        // method or its dimming would be lost.
        pop.icon->setColorMultiplier(1.0f, 1.0f, 1.0f, 1.0f);
        pop.icon->scaleTo(pop.from, pop.from, 0.0f, 0);
        pop.icon->scaleTo(1.0f, 1.0f, pop.time, 0);
        flash(pop.icon, pop.time);
    }
}

// Picks the cell of each panel: three columns further in a Vardan battle, and one row lower when
// the choice cannot be taken, with its icon darkened as well. The link attack has no such test
// because it is free.
void BattleBreakStance::setPanelCells() {
    const float c = baseCellWidth(linkAttackPanel);
    const float dx = m_battle->isVardanBattle() ? 3.0f : 0.0f;
    for (UIItem_Sprite2* panel : {linkAttackPanel, rushPanel, burstPanel}) {
        showPanelCell(panel, c, dx, 0.0f);
    }
    if (rushAvailable == 0 && rushVariant == 0) {
        if (rushIcon != nullptr) {
            rushIcon->setColorMultiplier(0.35f, 0.35f, 0.35f, 1.0f);
        }
        showPanelCell(rushPanel, c, dx, 1.0f);
    }
    if (burstAvailable == 0) {
        if (burstIcon != nullptr) {
            burstIcon->setColorMultiplier(0.35f, 0.35f, 0.35f, 1.0f);
        }
        showPanelCell(burstPanel, c, dx, 1.0f);
    }
    // Comes last because its cells replace the ones chosen above.
    applyVardanPanelCells();
}

// Other columns for the link mode. Each call starts from the base cell again, so it also replaces
// the lower row that setPanelCells may have set. With follow-up allies the burst panel keeps its
// cell.
void BattleBreakStance::applyVardanPanelCells() {
    if (!m_battle->isVardanBattle() || vardanLinkMode == 0) {
        return;
    }
    if (m_battle->hasFollowUpAllies()) {
        showPanelCell(linkAttackPanel, baseCellWidth(linkAttackPanel), 5.0f, 0.0f);
        showPanelCell(rushPanel, baseCellWidth(rushPanel), 4.0f, 0.0f);
        return;
    }
    showPanelCell(linkAttackPanel, baseCellWidth(linkAttackPanel), 4.0f, 0.0f);
    showPanelCell(rushPanel, baseCellWidth(rushPanel), 3.0f, 0.0f);
    showPanelCell(burstPanel, baseCellWidth(burstPanel), 2.0f, 1.0f);
}

// Works out what may be chosen, brings the prompt on screen and starts the timer. The order is
// availability, then points, then story flags, then variants, because each step narrows or
// converts what the earlier ones allowed.
void BattleBreakStance::openPanels() {
    KX3App* app = getApp();
    const bool robots = m_battle->isVardanBattle();
    BattleLinkMgr* links = m_battle->linkMgr;
    // What may be chosen.
    const std::uint8_t bp = partyRecord(m_battle) != nullptr ? getBravePoints(*partyRecord(m_battle)) : 0;
    if (robots) {
        rushAvailable = 1;
        burstAvailable = m_battle->hasFollowUpAllies() ? 1 : 0;
    } else {
        std::uint32_t pairs = 0;
        for (const BattleLink* link : links != nullptr ? links->getLinks() : noLinks()) {
            // Links still being built and free ones do not count as pairs.
            if (link->state == BattleLink::kBuilding || link->state == BattleLink::kFree) {
                continue;
            }
            const BattleCharWork* a = link->memberA;
            const BattleCharWork* b = link->memberB;
            if (a != nullptr && b != nullptr && !a->isEnemy() && !b->isEnemy() && !a->isIncapacitated(true) &&
                !b->isIncapacitated(true) && canAct(*a) && canAct(*b)) {
                ++pairs;
            }
        }
        // The burst needs exactly two working pairs, which means four party members who are
        // standing and able to act.
        burstAvailable = pairs == 2 ? 1 : 0;
    }
    // The rush is tested inside the burst test, which relies on kRushCost being no higher than
    // kBurstCost.
    if (bp < kBurstCost) {
        burstAvailable = 0;
        if (bp < kRushCost) {
            rushAvailable = 0;
        }
    }
    auto gate = [app](std::uint16_t id) { return app != nullptr && app->checkFlag(id); };
    const bool burstGate = robots ? gate(kCombinedFlag) : gate(kBurstFlag);
    // In a Vardan battle the rush is shown regardless of its story flag, and the burst follows
    // kCombinedFlag. Without an app the gate answers false.
    m_rushShown = robots || gate(kRushFlag);
    m_burstShown = burstGate;
    // Hiding a panel would not be enough: checkChoice looks at the availability alone, so a locked
    // choice must be cleared here too.
    if (!m_rushShown) {
        rushAvailable = 0;
    }
    if (!m_burstShown) {
        burstAvailable = 0;
    }
    if (!robots && links != nullptr) {
        if (rushAvailable != 0 && links->hasLinkAbility(actor, kRushVariantAbility)) {
            // The variant replaces the plain rush, which is why later tests ask for either of the
            // two. The burst works differently: burstAvailable stays set and burstVariant just
            // changes the code chosen.
            rushAvailable = 0;
            rushVariant = 1;
        }
        if (burstAvailable != 0 && links->hasLinkAbility(actor, kBurstVariantAbility)) {
            burstVariant = 1;
        }
    }
    // On screen.
    if (overlay != nullptr) {
        overlay->fadeTo(0.5f, kPromptFade, 0);
    }
    if (heading != nullptr) {
        heading->moveTo(384.0f, 540.0f, 0.0f, 0);
        heading->moveTo(192.0f, 540.0f, kPromptFade, 0);
        heading->fadeTo(1.0f, kPromptFade, 0);
    }
    if (headingBack != nullptr) {
        headingBack->fadeTo(1.0f, kPromptFade, 0);
    }
    BattleLinkPoint* point = m_battle->linkPoint;
    // An enemy's turn shows no choice panels and hides the point gauge.
    if (!actor->isEnemy()) {
        layOutPanels(burstGate);
    } else if (point != nullptr) {
        point->hide(0.0f);
    }
    // Has to follow layOutPanels, which shows each panel it places.
    for (auto [panel, shown] : {std::pair{rushPanel, m_rushShown}, std::pair{burstPanel, m_burstShown}}) {
        if (panel != nullptr && !shown) {
            panel->hide();
        }
    }
    // The icons are reset to full colour first and dimmed afterwards, so these two calls cannot be
    // swapped.
    animateIcons();
    setPanelCells();
    if (point != nullptr) {
        if (const BattleUIData* row = find(m_battle->battleTable, kGaugeShownRow)) {
            point->moveTo(BattleUiRows::position(row).getX(), BattleUiRows::position(row).getY(), kPromptFade, 0);
        }
    }
    if (app != nullptr) {
        (void)app->playSe(kOpenSe, 1.0f);
    }
    if (actor->chara != nullptr && actor->chara->hasAniFunction("AniBtlLinkAttackVoice")) {
        (void)actor->callAniFunction("AniBtlLinkAttackVoice", 0);
    }
    if (!actor->isEnemy() && m_battle->resultManager != nullptr) {
        m_battle->resultManager->tacticalBonusPanel->countEvent(kLinkAttackEvent, true);
    }
    // Counting starts in state 4, so the wait for the scene capture does not use up choosing time.
    timer = actor->isEnemy() ? kEnemyChoiceTime : kChoiceTime;
    if (app != nullptr) {
        app->setFilterLerp(0.0f, false, 0.0f, 0);
        // State 3 in update waits until this request has been dealt with before input is read.
        app->requestSceneCapture(KX3App::kCaptureFieldView);
    }
}

// Reads the input and, once something is decided, overwrites state with the choice's code. If
// several buttons are pressed in one frame, the link attack comes before the rush and the rush
// before the burst.
void BattleBreakStance::checkChoice() {
    KX3App* app = getApp();
    const bool robots = m_battle->isVardanBattle();
    if (actor->isEnemy()) {
        // An enemy just waits out its time. The code set here is replaced later, when
        // closeSequence calls finishOutcome.
        if (timer < 0.0f) {
            state = kNothing;
        }
        return;
    }
    UIItem_Sprite2* chosen = nullptr;
    bool choice = true;
    // With the toggle mode on, the link attack is taken on the first check without a button press.
    if (app != nullptr && (app->checkAction(1000, 1) || m_battle->isToggleModeOn())) {
        state = kLinkAttack;
        chosen = linkAttackPanel;
    } else if (app != nullptr && app->isPadAction(3, 1, false) && (rushAvailable != 0 || rushVariant != 0)) {
        state = robots || rushAvailable != 0 ? kRush : kRushVariant;
        chosen = rushPanel;
    } else if (app != nullptr && app->isPadAction(0, 1, false) && burstAvailable != 0) {
        state = burstVariant != 0 ? kBurstVariant : kBurst;
        chosen = burstPanel;
    } else {
        choice = false;
        // Time ran out without a choice. The timer stays below 0, so the next update goes straight
        // to closeSequence.
        if (timer < 0.0f) {
            state = kNothing;
        }
    }
    if (choice) {
        flash(chosen, robots ? 1.0f : 0.25f);
        (void)app->playSe(kChoiceSe, 1.0f);
        // The timer is reused as a pause of half a second, leaving time for the flash before the
        // panels close.
        timer = kAfterChoice;
    }
    // In link mode a link attack or rush is raised to the strongest choice available. Pressing for
    // a link attack while the burst is available gives kBurst, although the flash stays on the
    // panel that was pressed.
    if (vardanLinkMode != 0 && state >= kLinkAttack && state <= kRushVariant) {
        if (burstAvailable != 0) {
            state = kBurst;
        } else if (rushAvailable != 0 || rushVariant != 0) {
            state = kRush;
        }
    }
    // Payment follows the raise, so the points taken match the final code and not the button
    // pressed. A timeout costs nothing.
    if (choice) {
        if (BravePointRecord* record = partyRecord(m_battle)) {
            subBravePoints(*record, getChoiceCost(state));
        }
    }
}

// Sends the heading off to the left and the panels off to the right, moves the gauge to its rest
// position and publishes the result. The animations have just begun when this returns and are
// finished by later update calls.
void BattleBreakStance::closeSequence() {
    UIBtlCutIn* cutIn = m_battle->cutIn;
    if (cutIn != nullptr && cutIn->state != 0) {
        cutIn->state = 5;
    }
    if (overlay != nullptr) {
        overlay->fadeTo(0.0f, kCloseTime, 0);
    }
    if (heading != nullptr) {
        const Zizuz::Math::Vector2 at = heading->getLocalPosition(false);
        heading->moveTo(at.getX() - 1920.0f, 540.0f, kCloseTime, 0);
        heading->fadeTo(0.0f, kCloseTime, 0);
    }
    if (headingBack != nullptr) {
        headingBack->fadeTo(0.0f, kCloseTime, 0);
    }
    for (UIItem_Sprite2* panel : {linkAttackPanel, rushPanel, burstPanel}) {
        if (panel != nullptr) {
            const Zizuz::Math::Vector2 at = panel->getLocalPosition(false);
            panel->moveTo(at.getX() + 1920.0f, at.getY(), kCloseTime, 0);
        }
    }
    if (BattleLinkPoint* point = m_battle->linkPoint) {
        if (const BattleUIData* row = find(m_battle->battleTable, kGaugeRestRow)) {
            point->moveTo(BattleUiRows::position(row).getX(), BattleUiRows::position(row).getY(), kCloseTime, 0);
        }
    }
    // Must come before state is copied to result, because an enemy's choice is written into state
    // there.
    finishOutcome();
    if (KX3App* app = getApp()) {
        app->setFilterLerp(1.0f, false, 0.0f, 0);
    }
    result = state;
    // Ends the run; result keeps its value until the next begin or clear.
    state = 0;
}

// Settles an enemy's choice, or counts the party's. In a Vardan battle an enemy gets the link
// attack and party choices are not counted. A timeout counts nothing.
void BattleBreakStance::finishOutcome() {
    const bool robots = m_battle->isVardanBattle();
    if (actor->isEnemy()) {
        if (robots) {
            state = kLinkAttack;
            if (m_battle->linkPoint != nullptr) {
                m_battle->linkPoint->refreshMaxBravePoints();
            }
            return;
        }
        chooseForEnemy();
        return;
    }
    if (!robots) {
        if (state == kLinkAttack) {
            m_battle->countBattleRecord(12);
        } else if (state == kRush || state == kRushVariant) {
            m_battle->countBattleRecord(13);
        } else if (state == kBurst || state == kBurstVariant) {
            m_battle->countBattleRecord(14);
        }
    }
}

// An enemy bursts when enough members are ready and it either has the points or has rushed often
// enough. Otherwise it rushes if it can afford to, and makes a link attack if not.
void BattleBreakStance::chooseForEnemy() {
    BattleLinkMgr* links = m_battle->linkMgr;
    const std::uint32_t eb = m_battle->linkPoint != nullptr ? m_battle->linkPoint->getEnemyBravePoints() : 0;
    BattleCharList chain;
    BattleCharList candidates;
    std::uint32_t expected = 4;
    // Exactly two chain partners make a group of three with the actor. In any other case all of
    // the battle's fighters are looked at, and four of them have to qualify.
    if (links != nullptr && links->getChainPartners(actor, chain) == 2) {
        (void)candidates.append(actor);
        (void)candidates.append(chain[0]);
        (void)candidates.append(chain[1]);
        expected = 3;
    } else {
        (void)candidates.copyFrom(m_battle->chars);
    }
    // This list belongs to the battle and outlives the call: it stays filled for a burst and is
    // emptied again for the other choices.
    BattleCharList& members = m_battle->burstMembers;
    members.clear();
    for (BattleCharWork* c : candidates) {
        // A member must be an enemy, not found in the battle's lists, standing, free of the
        // blocking conditions and linked to someone. A missing link manager rules out everyone.
        if (c->isEnemy() && !m_battle->findCharInLists(c, false, true, true) && !c->isIncapacitated(true) &&
            (c->magicWork == nullptr || ((c->magicWork->getConditionFlags(false) & kBurstBlocked) == 0 &&
                                         (c->magicWork->getConditionFlags(true) & kBurstBlocked2) == 0)) &&
            links != nullptr && links->getLinkPartner(c, false) != nullptr) {
            (void)members.appendOnce(c);
        }
    }
    Zizuz::logPrintf(2, "★バースト人数 %d\n", static_cast<int>(members.count()));
    for (std::uint32_t n = 0; n < members.count(); ++n) {
        Zizuz::logPrintf(2, "★%d : %s\n", static_cast<int>(n), members[n]->getDisplayName());
    }
    // From here 0 means undecided; the block for rush and link attack further down depends on it.
    state = 0;
    if (members.count() == expected && links != nullptr) {
        std::uint32_t rushes = 0;
        for (const BreakHistoryEntry* entry : links->getBreakHistory()) {
            // An entry counts once even if both of its fighters are members. Two earlier rushes
            // are enough for a burst, whatever the points are.
            if (entry->kind == kRushKind && (members.contains(entry->actor) || members.contains(entry->partner))) {
                ++rushes;
            }
        }
        if (eb >= kBurstCost || rushes >= 2) {
            state = kBurst;
            // Starting the history afresh means the members need two new rushes before it can
            // bring on another burst.
            links->clearBreakHistory();
        }
    }
    if (state == 0) {
        members.clear();
        auto* entry = new BreakHistoryEntry();
        entry->actor = actor;
        entry->side = actor->isEnemy() ? 1 : 0;
        if (eb >= kRushCost) {
            state = kRush;
            entry->kind = kRushKind;
            entry->partner = links != nullptr ? links->getBreakPartner(actor) : nullptr;
        } else {
            state = kLinkAttack;
            entry->kind = kLinkAttackKind;
            entry->partner = links != nullptr ? links->getLinkPartner(actor, false) : nullptr;
        }
        // The link manager takes the entry over. Without one it has to be deleted here or it would
        // leak.
        if (links != nullptr) {
            links->appendBreakHistory(entry);
        } else {
            delete entry;
        }
    }
    if (m_battle->linkPoint != nullptr) {
        m_battle->linkPoint->refreshMaxBravePoints();
    }
}

// Takes one step of the state per call and then updates the sprites. Each state sets up what the
// next one relies on: the cut-in, the panels, the scene capture, then the choice.
bool BattleBreakStance::update(float dt) {
    if (actor != nullptr && m_battle != nullptr) {
        switch (state) {
        case 1:
            rushAvailable = rushVariant = burstAvailable = burstVariant = 0;
            if (!m_battle->isVardanBattle()) {
                // Without a break partner there is no cut-in and no prompt. The timer is still 0
                // from begin, so the next update with time elapsed closes the stance.
                if (m_battle->linkMgr == nullptr || m_battle->linkMgr->getBreakPartner(actor) == nullptr) {
                    state = kNothing;
                    break;
                }
                rushAvailable = 1;
            }
            startCutIn();
            if (state == 0) {
                // An enemy without its cut-in chose at once.
                return true;
            }
            break;
        case 2:
            // Holds while the cut-in's own state is 2. A missing cut-in, or one in any other
            // state, lets the panels open.
            if (m_battle->cutIn != nullptr && m_battle->cutIn->state == 2) {
                break;
            }
            openPanels();
            state = 3;
            break;
        case 3: {
            const KX3App* app = getApp();
            // Waits until both capture bits are clear. Without an app there is nothing to wait
            // for.
            if (app == nullptr || (app->getSceneCaptureRequest() &
                                   (KX3App::kCaptureFieldView | KX3App::kCaptureWithDepthOfField)) == 0) {
                state = 4;
            }
            break;
        }
        case 4:
        case 5: {
            timer -= dt;
            // checkChoice may overwrite state, so the earlier value is kept to tell an undecided
            // frame from one that has just brought a choice.
            const std::uint32_t before = state;
            checkChoice();
            if (before == 4 && state == 4) {
                // Once the slide-in has finished, the heading drifts left and the panels right by
                // 19.2 over the time that is left. Going to state 5 keeps the drift from starting
                // again; input is handled the same way in both states.
                if (heading != nullptr && !UIItem::isAnimating(heading)) {
                    // A duration below 0 is avoided by clamping to 0.
                    const float left = timer > 0.0f ? timer : 0.0f;
                    const Zizuz::Math::Vector2 at = heading->getLocalPosition(false);
                    heading->moveTo(at.getX() - 19.2f, at.getY(), left, 0);
                    for (UIItem_Sprite2* panel : {linkAttackPanel, rushPanel, burstPanel}) {
                        if (panel != nullptr) {
                            const Zizuz::Math::Vector2 p = panel->getLocalPosition(false);
                            panel->moveTo(p.getX() + 19.2f, p.getY(), left, 0);
                        }
                    }
                    state = 5;
                }
            }
            break;
        }
        default:
            // A choice has been made and the pause is running. State 0 falls outside this range,
            // so an idle stance does nothing here.
            if (state >= kLinkAttack && state <= kNothing) {
                timer -= dt;
                if (timer < 0.0f) {
                    closeSequence();
                }
            }
            break;
        }
    }
    // Runs in state 0 as well. closeSequence sets that state while its quarter-second animations
    // are still going, and they would freeze if this depended on state.
    for (UIItem* child : {static_cast<UIItem*>(overlay), static_cast<UIItem*>(heading),
                          static_cast<UIItem*>(headingBack), static_cast<UIItem*>(linkAttackPanel),
                          static_cast<UIItem*>(rushPanel), static_cast<UIItem*>(burstPanel),
                          static_cast<UIItem*>(burstIcon), static_cast<UIItem*>(rushIcon),
                          static_cast<UIItem*>(linkAttackIcon)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

// The overlay comes first so that it darkens the battle and not the prompt, and the icons come
// after the panels they sit on.
void BattleBreakStance::render() {
    for (UIItem* child : {static_cast<UIItem*>(overlay), static_cast<UIItem*>(headingBack),
                          static_cast<UIItem*>(heading), static_cast<UIItem*>(linkAttackPanel),
                          static_cast<UIItem*>(rushPanel), static_cast<UIItem*>(burstPanel),
                          static_cast<UIItem*>(burstIcon), static_cast<UIItem*>(rushIcon),
                          static_cast<UIItem*>(linkAttackIcon)}) {
        if (child != nullptr) {
            child->render();
        }
    }
    // The gauge is drawn again on top of the overlay for as long as the stance runs.
    if (state != 0 && m_battle != nullptr && m_battle->linkPoint != nullptr) {
        m_battle->linkPoint->render();
    }
}
