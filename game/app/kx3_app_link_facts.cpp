// What the link data ask of the application: the link-level thresholds, the
// front line (the camp menu's working party while it edits), the report of
// the highest link level and the battle's kind.
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/chr_face.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/wait_marker.h"
#include "game/missions/table_text_format.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/tables/character_tables.h"

namespace {

// Answers the link data's questions from the application's tables, party and running battle, and
// draws the like panels and level message for them. Queries guard against a table that is not
// there and return a fixed fallback instead. While the camp menu edits, party questions go to the
// working list in CampParty; otherwise the application's own party decides. Drawing goes through
// likeQuad, which turns texel rectangles into texture coordinates, and the message reuses the
// application's one message window, so showing, polling, measuring and closing all act on that
// shared window.
bool inCampParty(std::uint16_t id, std::uint32_t limit) {
    const Zizuz::PArray<std::uint16_t>& members = CampParty::members();
    for (std::uint32_t n = 0; n < members.count() && n < limit; ++n) {
        if (members[n] == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Without the table each level costs 9999, whereas getLikeLevelPoints falls back to 0; callers see
// different defaults for the two kinds of level.
std::int32_t KX3App::SaveAreas::LinkFacts::getLinkLevelExp(std::uint8_t level) const {
    const LinkAbilityTable* table = m_app.getTables().linkAbility;
    return table != nullptr ? table->getLevelExp(level) : 9999;
}

// While editing, the front is the first frontCount entries of the working party; otherwise the
// application also rules out members flagged away.
bool KX3App::SaveAreas::LinkFacts::isFrontMember(std::uint16_t id, bool editing) const {
    if (editing) {
        const std::int32_t front = CampParty::frontCount();
        // A negative count becomes 0 before the cast; cast directly, -1 would turn into 4294967295
        // and let the whole working party pass as front.
        return inCampParty(id, front > 0 ? static_cast<std::uint32_t>(front) : 0);
    }
    return m_app.isFrontMember(id);
}

bool KX3App::SaveAreas::LinkFacts::isPartyMember(std::uint16_t id, bool editing) const {
    // The largest limit leaves the list's own count as the loop's bound, so the whole working
    // party is searched.
    return editing ? inCampParty(id, 0xFFFFFFFFu) : m_app.isPartyMember(id);
}

// The character data's order column is the link index; without the table
// index i is character i.
std::uint16_t KX3App::SaveAreas::LinkFacts::getLinkIndexCharacter(std::uint32_t index) const {
    // 0xFFFF is the answer for an index outside the link data's range, so callers must test for it
    // before using the result as a character id.
    if (index >= LinkLevelData::kIds) {
        return 0xFFFF;
    }
    const CharDataTable* chars = m_app.getTables().charData;
    return chars != nullptr ? chars->findIdByOrder(static_cast<std::int32_t>(index)) : static_cast<std::uint16_t>(index);
}

// The leading :: picks the free function of the same name; without it the call would resolve to
// this method, which takes no arguments.
void KX3App::SaveAreas::LinkFacts::reportHighestLinkLevel() {
    (void)::reportHighestLinkLevel(m_areas.linkData, m_app.checkFlag(826), m_areas.highestLinkLevel);
}

bool KX3App::SaveAreas::LinkFacts::isVardanBattle() const {
    const BattleProcBase* battle = m_app.getBattleProc();
    return battle != nullptr && battle->isVardanBattle();
}

std::uint32_t KX3App::SaveAreas::LinkFacts::getLikeCharaCount() const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    return table != nullptr ? table->getCount() : 0;
}

// Returns false and leaves out untouched for a missing table, an index past the end or an unused
// row. Rows can have gaps, so a false result does not mean that the rows after it are unused too.
bool KX3App::SaveAreas::LinkFacts::getLikeChara(std::uint32_t index, LikeCharaRow& out) const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    if (table == nullptr || index >= table->m_charas.count() || !table->m_charas[index].used) {
        return false;
    }
    const LikeLvTable::LikeChara& row = table->m_charas[index];
    out.slot = static_cast<std::uint16_t>(row.slot);
    out.chrId = row.chrId;
    out.stage1Flag = row.unlockFlag;
    out.stage2Flag = row.secondStageFlag;
    out.markFlag = row.eventFlag;
    out.activeFlag = row.partnerFlag;
    out.maxLevel = row.maxLevel;
    return true;
}

std::int32_t KX3App::SaveAreas::LinkFacts::getLikeLevelPoints(std::uint8_t level) const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    return table != nullptr ? table->getLevelExp(level) : 0;
}

// The input and sound go through the running application, which owns them.
void KX3App::SaveAreas::LinkFacts::playSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

bool KX3App::SaveAreas::LinkFacts::isConfirmPressed() {
    KX3App* app = getApp();
    return app != nullptr && (app->checkAction(1000, 1) || app->checkAction(1001, 1));
}

bool KX3App::SaveAreas::LinkFacts::isPadPressed(std::uint32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, 1, false);
}

void KX3App::SaveAreas::LinkFacts::setAutoWaitTimer(float seconds) {
    if (KX3App* app = getApp()) {
        app->setAutoWaitTimer(seconds);
    }
}

bool KX3App::SaveAreas::LinkFacts::toggleAutoMode() {
    KX3App* app = getApp();
    return app != nullptr && app->toggleHudByAction();
}

// ---- The like panels' drawing, on the application's window sheet ----

namespace {

Zizuz::PRendering::PTexture2D* likeSheet(const KX3App& app) { return app.getSystemTexture(6); }

// Takes the source rectangle in texels of the sheet and the target in screen units. An empty or
// negative size draws nothing, which drawLikeBackdrop relies on when its middle cells vanish.
void likeQuad(Zizuz::PRendering::PTexture2D* sheet, float x, float y, float w, float h, float u0, float v0, float u1,
              float v1, float alpha, float flash) {
    if (sheet == nullptr || w <= 0.0f || h <= 0.0f) {
        return;
    }
    // A size of 0 is replaced by 1 to keep the divisions below from dividing by zero.
    const float tw = static_cast<float>(sheet->m_width > 0 ? sheet->m_width : 1);
    const float th = static_cast<float>(sheet->m_height > 0 ? sheet->m_height : 1);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    // The added colour's alpha is scaled by the piece's alpha, so the flash fades with the piece:
    // flash 0.5 at alpha 0.5 gives 0.25.
    const float add[4] = {flash, flash, flash, flash > 0.0f ? flash * alpha : 0.0f};
    (void)drawTexture(sheet, x, y, 0.0f, 0.0f, w, h, u0 / tw, v0 / th, u1 / tw, v1 / th, 0.0f, colour, add, 0);
}

}  // namespace

void KX3App::SaveAreas::LinkFacts::drawLikePiece(float x, float y, float w, float h, float u0, float v0, float u1,
                                                 float v1, float alpha, float flash) {
    likeQuad(likeSheet(m_app), x, y, w, h, u0, v0, u1, v1, alpha, flash);
}

void KX3App::SaveAreas::LinkFacts::drawLikeBackdrop(float x, float y, float w, float h, float alpha) {
    // Nine cells: 36-texel corners and edges around a 72-texel centre,
    // stretched to the size.
    constexpr float kCorner = 36.0f;
    constexpr float kCentre = 72.0f;
    // The corners keep 36 units and the middle takes the rest: x 10 and w 200 give 10, 46, 174 and
    // 210. With w at 72 or less the middle width is zero or negative and likeQuad skips that
    // column.
    const float xs[4] = {x, x + kCorner, x + w - kCorner, x + w};
    const float ys[4] = {y, y + kCorner, y + h - kCorner, y + h};
    // The cuts fall at texels 0, 36, 108 and 144. The source block is square, so the same array
    // serves the rows as well as the columns.
    const float us[4] = {0.0f, kCorner, kCorner + kCentre, 2.0f * kCorner + kCentre};
    Zizuz::PRendering::PTexture2D* sheet = likeSheet(m_app);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            likeQuad(sheet, xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row], us[column],
                     us[row], us[column + 1], us[row + 1], alpha, 0.0f);
        }
    }
}

// Loads the face on demand if it is not held yet, and draws nothing when none can be had. The cut
// from layout 0 gives both the size on screen and the texel rectangle, so the face is drawn at one
// unit per texel.
void KX3App::SaveAreas::LinkFacts::drawLikeFace(std::uint16_t charId, float x, float y, float alpha) {
    Zizuz::PRendering::PTexture2D* face = ChrFaces::findOrLoad(static_cast<std::int16_t>(charId));
    if (face == nullptr) {
        return;
    }
    const ChrFaceLayout cut = chrFaceLayout(0);
    const float tw = static_cast<float>(face->m_width > 0 ? face->m_width : 1);
    const float th = static_cast<float>(face->m_height > 0 ? face->m_height : 1);
    const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    (void)ChrFaces::drawQuad(face, x, y, 0.0f, 0.0f, cut.width, cut.height, cut.left / tw, cut.top / th,
                             (cut.left + cut.width) / tw, (cut.top + cut.height) / th, colour, nullptr, 0);
}

void KX3App::SaveAreas::LinkFacts::drawLikeIcon(std::uint32_t icon, float x, float y, float alpha) {
    if (KX3App* app = getApp()) {
        float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
        (void)app->drawIcon(static_cast<std::int32_t>(icon), x, y, 48.0f, 48.0f, colour, 1.0f);
    }
}

void KX3App::SaveAreas::LinkFacts::drawLikeWaitMarker(float x, float y, float alpha) {
    float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    drawWaitMarker(x, y, colour, false);
}

// ---- The like level's message, in the application's message window ----

namespace {

constexpr std::int32_t kLikeLevelText = 1183;
constexpr std::int32_t kLikeTopLevelText = 1184;
constexpr float kLikeMessageFade = 0.2f;
constexpr float kLikeMessageTextSize = 36.0f;
constexpr float kLikeMessageDrop = 146.0f;

}  // namespace

// Fills and opens the shared message window. False means the application or the text was not there
// and the window was left as it was; true means it has been told to open, not that it is fully
// visible yet.
bool KX3App::SaveAreas::LinkFacts::showLikeLevelMessage(std::uint16_t charId, std::uint32_t level, bool atMax,
                                                        bool instant) {
    KX3App* app = getApp();
    // The two texts take different arguments: the top-level one is given just the name, the other
    // the name and then the level. A changed text must keep that order.
    const char* format = getSystemText(atMax ? kLikeTopLevelText : kLikeLevelText);
    if (app == nullptr || format == nullptr) {
        return false;
    }
    const char* name = app->getCharacterName(charId, 0);
    BoundedText<256> text;
    if (atMax) {
        text.appendf(format, name != nullptr ? name : "");
    } else {
        text.appendf(format, name != nullptr ? name : "", static_cast<std::int32_t>(level));
    }
    TextWindow& window = app->messageWindow;
    (void)window.create(&app->windowLists[0]);
    // The size is set before the text is laid out, and the window is centred after the layout, so
    // that both work from the final measures.
    window.textSize = kLikeMessageTextSize;
    window.setText(text.c_str());
    window.layoutText();
    window.centerOnScreen(true, true);
    (void)window.setNoInput(true);
    // Starts at alpha 0, from which the opening fade of 0.2 seconds brings the window in.
    window.setColor(1.0f, 1.0f, 1.0f, 0.0f);
    app->resetMessageSpeaker();
    if (!instant) {
        // The shift has to follow the centring, which sets the position anew. An instant message
        // stays at the centre but still opens with the same fade.
        window.m_position[1] += kLikeMessageDrop;
    }
    (void)window.open(kLikeMessageFade);
    return true;
}

// True while the window is opening or closing; a window standing fully open is not busy, and
// neither is a closed one.
bool KX3App::SaveAreas::LinkFacts::isLikeMessageBusy() const {
    const KX3App* app = getApp();
    return app != nullptr && (app->messageWindow.m_flags & (Window::kOpening | Window::kClosing)) != 0;
}

void KX3App::SaveAreas::LinkFacts::closeLikeMessage() {
    if (KX3App* app = getApp()) {
        app->messageWindow.close(kLikeMessageFade);
    }
}

// With no window shown the answer is 1080; otherwise it is the window's top plus its height,
// including any downward shift made when it was opened.
float KX3App::SaveAreas::LinkFacts::getMessageWindowBottom() const {
    const KX3App* app = getApp();
    if (app == nullptr || !app->messageWindow.isShown()) {
        return 1080.0f;
    }
    return app->messageWindow.m_position[1] + app->messageWindow.m_height;
}
