// The result screen's build, lines, open and close, rank and new record,
// release and frame record; its per-frame sequence is in
// minigame_result_step.cpp.
#include "game/minigames/common/minigame_result.h"

#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/font_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/common/minigame_result_windows.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector3;

namespace {

constexpr const char* kImage = "I_MG_RESULT";
constexpr const char* kRankEffectFile = "minigame/minirt_rank.eff";

// Built, placed in 3D and listed.
template <class T>
T* listed(MiniGameUIMgrBase& screen, T* item) {
    // A null item passes through unlisted, so build can wrap each creation in this call and test
    // the result once afterwards.
    if (item != nullptr) {
        giveResultHolder3D(item);
        screen.addItem(item, false);
    }
    return item;
}

}  // namespace

MinigameResult::MinigameResult() {
    (void)setName("MinigameResult");
    hide();
}

MinigameResult::~MinigameResult() {
    // The base destructor cannot reach this class's releaseItems, so the texture, effect file and
    // table have to be given back here.
    MinigameResult::releaseItems();
    (void)lines.reset();
}

Zizuz::PRendering::PTexture2D* MinigameResult::texture() const {
    return textureEntry != nullptr ? textureEntry->texture : nullptr;
}

const char* MinigameResult::tableText(std::int32_t textId) const {
    const char* text = table != nullptr ? table->getTextData(textId) : nullptr;
    // An empty string stands in for a missing table or an unknown id, so callers get a blank label
    // and need no null check.
    return text != nullptr ? text : "";
}

void MinigameResult::releaseItems() {
    // The base releases the listed widgets first. lines and the members below point at those same
    // objects, so they are only reset here; deleting them again would free them twice.
    MiniGameUIMgrBase::releaseItems();
    (void)lines.reset();
    container = nullptr;
    background = nullptr;
    titleBanner = nullptr;
    resultFrameLine = nullptr;
    stageTitle = nullptr;
    scoreFrame = nullptr;
    bestScoreWindow = nullptr;
    rewardWindow = nullptr;
    rankEffect = nullptr;
    newRecordSprite = nullptr;
    KX3App* app = getApp();
    // The widgets are gone, so no play of the rank effect is left.
    if (rankEffectFile != nullptr && app != nullptr) {
        app->getEffectMgr().releaseEffectFile(rankEffectFile, true);
    }
    // Cleared so that a second release skips the file and applyRank loads it again when a rank is
    // next reached.
    rankEffectFile = nullptr;
    if (textureEntry != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(textureEntry);
    }
    textureEntry = nullptr;
    delete table;
    table = nullptr;
    if (app != nullptr) {
        // The pattern from registerTextImage refers to the texture released above and must not
        // outlive it. The next build then finds none and registers it again.
        app->getFontMgr().clearFillPatterns();
    }
}

// Creates the table, the texture and the widgets, and ends hidden with rank 0. The order matters:
// container, resultFrameLine and bestScoreWindow are each passed as parent to widgets made after
// them.
void MinigameResult::build(std::int32_t id) {
    gameId = id;
    if (table == nullptr) {
        table = new MGResultRewardDataTable();
        if (table != nullptr) {
            (void)table->load();
        }
    }
    giveResultHolder3D(this);
    // One layout unit becomes 1/540 and y is flipped, so the -540 that placeContainer uses comes
    // out as +1.
    scaleTo3D(Vector3(1.0f / 540.0f, -1.0f / 540.0f, 1.0f), 0.0f, 0);
    KX3App* app = getApp();
    if (textureEntry == nullptr && app != nullptr) {
        textureEntry = app->getTextureMgr().loadTexture(kImage, nullptr, 0, -1);
    }
    Zizuz::PRendering::PTexture2D* image = texture();

    container = listed(*this, UIItem::createNode(this, 0.0f, 0.0f, 1.0f));
    background = listed(*this, UIItem_Frame::createUniform(container, 652, 1144, 0, 0, 224, 32, 224, 18, image, true));
    if (background != nullptr) {
        // 326 is half of the frame's width of 652. The position and the anchor offset share it, so
        // both must follow a change of the width.
        background->moveTo3D(Vector3(326.0f, -32.0f, 0.0f), 0.0f, 0);
        background->holder3D->anchorOffset[0] = 326.0f;
    }
    resultFrameLine = listed(*this, UIItem_Line::create(container, 644.0f, 82.0f, 0.0f, 96.0f, 224, 224, 224, image));
    if (resultFrameLine != nullptr) {
        (void)resultFrameLine->setName("mgResultFrame");
    }
    titleBanner =
        listed(*this, UIItem_Sprite::create(resultFrameLine, 0.0f, 0.0f, 672.0f, 64.0f, 0.0f, 192.0f, 672.0f, 256.0f,
                                            -36.0f, 12.0f, image, 1.0f));
    stageTitle = listed(*this, UIItem_Text::create(resultFrameLine, "", 40.0f, true, true, 40.0f, -56.0f, 1.0f));
    if (stageTitle != nullptr) {
        (void)stageTitle->setName("m_uiStageTitle");
    }
    scoreFrame = listed(*this, UIItem_Frame::createUniform(container, 644, 144, 0, 96, 224, 32, 224, 18, image, true));
    if (scoreFrame != nullptr) {
        (void)scoreFrame->setName("uiFrameScore");
    }
    // The window's label is text 11, so the table has to be loaded before this point.
    bestScoreWindow =
        listed(*this, new MinigameResultBestScoreWindow(this, container, image, tableText(11), valueColumnX));
    if (bestScoreWindow != nullptr) {
        bestScoreWindow->hide();
    }
    rewardWindow = listed(*this, new MinigameResultRewardWindow(this, container, image));
    newRecordSprite = listed(*this, UIItem_Sprite2::create(bestScoreWindow, -128.0f, -32.0f, 128.0f, 32.0f, 768.0f,
                                                           0.0f, 1024.0f, 64.0f, 0.0f, 0.0f, image, 1.0f));
    if (newRecordSprite != nullptr) {
        newRecordSprite->hide();
    }
    rankEffect = listed(*this, UIItem_Effect::create(resultFrameLine));
    if (rankEffect != nullptr) {
        rankEffect->moveTo3D(Vector3(518.0f, 0.0f, 0.0f), 0.0f, 0);
        rankEffect->scaleTo3D(Vector3(135.0f, -135.0f, 1.0f), 0.0f, 0);
        rankEffect->hide();
    }
    // A negative score gives rank 0 and a faded-out highlight bar. It has to come after the reward
    // window is made, since that window holds the bar.
    applyRank(-1);
    registerTextImage();
    hide();
}

void MinigameResult::registerTextImage() {
    KX3App* app = getApp();
    // A pattern already registered under this name is kept, so repeated calls add nothing.
    if (app == nullptr || app->getFontMgr().findFillPattern(kTextImage) != nullptr) {
        return;
    }
    Zizuz::PRendering::PTexture2D* image = texture();
    // A missing image or a zero size divides by 1 instead of 0.
    const float w = image != nullptr && image->m_width != 0 ? static_cast<float>(image->m_width) : 1.0f;
    const float h = image != nullptr && image->m_height != 0 ? static_cast<float>(image->m_height) : 1.0f;
    // The pixel rectangle from (972, 78) to (1008, 114), 36 by 36, is turned into texture
    // fractions. On an image 1024 wide, u runs from about 0.949 to 0.984.
    const float uv[4] = {972.0f / w, 78.0f / h, 1008.0f / w, 114.0f / h};
    (void)app->getFontMgr().addFillPattern(kTextImage, image, uv);
}

// ---- Lines ----

void MinigameResult::clearLines() {
    // Each line leaves the widget list before it is deleted, so that list is not left with a
    // dangling pointer. The array is reset after the loop because the loop is still walking it.
    for (UIItem_MgResultScoreElementBase* line : lines) {
        removeItem(line);
        delete line;
    }
    (void)lines.reset();
}

UIItem_MgResultScoreElement* MinigameResult::newScoreLine(std::int32_t lineId) {
    // Checked before anything is allocated, so a refused line leaves nothing to clean up. Callers
    // see the null and return false.
    if (lines.count() >= kLineCapacity) {
        frameworkLog(1, "MinigameResult: line %d left out: %u lines already\n", static_cast<int>(lineId),
                     static_cast<unsigned>(kLineCapacity));
        return nullptr;
    }
    auto* line = new UIItem_MgResultScoreElement(lineId, scoreFrame);
    if (line != nullptr) {
        // The column is copied when the line is made, so a later change of valueColumnX does not
        // move lines that already exist.
        line->valueX = valueColumnX;
        addItem(line, false);
        (void)lines.pushBack(line);
    }
    return line;
}

bool MinigameResult::addScoreLine(std::int32_t lineId, std::int32_t textId, std::int32_t value) {
    return addLabelScoreLine(lineId, tableText(textId), value);
}

bool MinigameResult::addLabelScoreLine(std::int32_t lineId, const char* label, std::int32_t value) {
    UIItem_MgResultScoreElement* line = newScoreLine(lineId);
    if (line == nullptr) {
        return false;
    }
    line->setLabel(label);
    // The line shows 0, matching startValue, while the real score waits in targetValue.
    // checkNewRecord compares targetValue, so its answer does not depend on how far the display
    // has counted.
    line->startValue = 0;
    line->setValueText("0");
    line->targetValue = value;
    return true;
}

bool MinigameResult::addTextLine(std::int32_t lineId, std::int32_t textId, const char* value) {
    return addLabelTextLine(lineId, tableText(textId), value);
}

bool MinigameResult::addLabelTextLine(std::int32_t lineId, const char* label, const char* value) {
    UIItem_MgResultScoreElement* line = newScoreLine(lineId);
    if (line == nullptr) {
        return false;
    }
    line->setLabel(label);
    // The value arrives as finished text, so startValue and targetValue are left alone.
    line->setValueText(value);
    return true;
}

bool MinigameResult::addIconLine(std::int32_t lineId, const MinigameResultIcon& icon, const char* value) {
    UIItem_MgResultScoreElement* line = newScoreLine(lineId);
    if (line == nullptr) {
        return false;
    }
    line->setIcon(icon.texture, icon.left, icon.top, icon.right, icon.bottom);
    line->setValueText(value);
    return true;
}

bool MinigameResult::addSeparator(std::int32_t lineId) {
    Zizuz::PRendering::PTexture2D* image = texture();
    // A separator is drawn from the screen's image and is refused without it; score and text lines
    // have no such condition.
    if (image == nullptr) {
        return false;
    }
    if (lines.count() >= kLineCapacity) {
        frameworkLog(1, "MinigameResult: line %d left out: %u lines already\n", static_cast<int>(lineId),
                     static_cast<unsigned>(kLineCapacity));
        return false;
    }
    auto* line = new UIItem_MgResultScoreElementLine(lineId, scoreFrame, image);
    if (line == nullptr) {
        return false;
    }
    addItem(line, false);
    (void)lines.pushBack(line);
    return true;
}

void MinigameResult::resetValueColumns() {
    // Both places need the reset: valueColumnX serves lines made from now on, while the best-score
    // line already holds its own copy.
    valueColumnX = -1.0f;
    if (bestScoreWindow != nullptr && bestScoreWindow->scoreLine != nullptr) {
        bestScoreWindow->scoreLine->valueX = -1.0f;
        bestScoreWindow->scoreLine->resetSize();
    }
}

void MinigameResult::placeContainer(float x) {
    if (container != nullptr) {
        container->moveTo3D(Vector3(x, -540.0f, 0.0f), 0.0f, 2);
    }
}

UIItem_MgResultScoreElementBase* MinigameResult::findLine(std::int32_t lineId) const {
    for (UIItem_MgResultScoreElementBase* line : lines) {
        // The first match wins, so a line added later under an id already in use is not found.
        if (line->lineId == lineId) {
            return line;
        }
    }
    return nullptr;
}

// ---- Open, close, rank, record ----

void MinigameResult::open() {
    if (rewardWindow != nullptr) {
        rewardWindow->clearRewards();
        if (table != nullptr) {
            // Ranks are offered from 10 down to 0, which lists the highest number first. findRank
            // returns null for a rank the table lacks, and that null is passed on to addReward.
            for (std::int32_t r = 10; r >= 0; --r) {
                rewardWindow->addReward(table->findRank(gameId, stage, r));
            }
        }
        const float rows = static_cast<float>(rewardWindow->getRewardCount());
        // The height is 106 plus 34 for each reward, so three rewards give 208. The count is only
        // right once the loop above has finished.
        rewardWindow->sizeTo(644.0f, 34.0f * rows + 106.0f, 0.0f, 0);
        if (rewardWindow->highlight != nullptr) {
            rewardWindow->highlight->setWidth(644.0f, 0.0f, 0);
        }
    }
    // Drops the rank and highlight left from an earlier showing; the new rank is applied later
    // from a score.
    applyRank(-1);
    if (newRecordSprite != nullptr) {
        newRecordSprite->hide();
    }
    addItem(rankEffect, true);
    const MGResultRewardDataTable::MGStage* row = table != nullptr ? table->findStage(gameId, stage) : nullptr;
    if (row != nullptr && row->title.c_str() != nullptr && stageTitle != nullptr) {
        stageTitle->setText(row->title.c_str(), 1.7014118e38f);
    }
    show();
    setState(kOpened);
}

// Only the state changes here; the widgets stay alive until releaseItems.
void MinigameResult::close() { setState(kClosing); }

void MinigameResult::applyRank(std::int32_t score) {
    // A negative score means no rank yet, which is how build and open reset the screen. A score
    // below every threshold also gives 0, so 0 means unranked in the code below.
    rank = score >= 0 && table != nullptr ? table->rankForScore(gameId, stage, score) : 0;
    // The screen holds the rank effect file and lends it to the widget.
    if (KX3App* app = getApp(); rank != 0 && rankEffectFile == nullptr && app != nullptr) {
        (void)app->getEffectMgr().loadEffectFile(&rankEffectFile, kRankEffectFile, true);
        if (rankEffect != nullptr) {
            rankEffect->setSharedEffect(rankEffectFile);
        }
    }
    if (rewardWindow != nullptr) {
        rewardWindow->highlightRank = rank;
        UIItem_Line* bar = rewardWindow->highlight;
        if (bar != nullptr) {
            const float y = rewardWindow->highlightY(rank);
            // A reached rank fades the bar in and slides it to its row over half a second. Without
            // a rank it is hidden and moved in zero time, so a reset shows no motion.
            if (rank != 0) {
                bar->fadeTo(1.0f, 0.5f, 2);
                bar->moveTo(0.0f, y, 0.5f, 2);
            } else {
                bar->fadeTo(0.0f, 0.0f, 0);
                bar->moveTo(0.0f, y, 0.0f, 0);
            }
        }
    }
}

void MinigameResult::checkNewRecord() {
    auto* total = static_cast<UIItem_MgResultScoreElement*>(findLine(kTotalLine));
    // The kind is tested before targetValue is read because findLine returns the base type and a
    // separator is no score line. A negative bestScore means there is nothing to beat, and a tie
    // is no record: with a best of 500, a total of 500 returns here and 501 goes on.
    if (bestScoreWindow == nullptr || total == nullptr || total->lineKind != UIItem_MgResultScoreElementBase::kKindScore ||
        bestScore < 0 || bestScore >= total->targetValue) {
        return;
    }
    UIItem_MgResultScoreElement* best = bestScoreWindow->scoreLine;
    if (best != nullptr) {
        // The best-score line counts from the old best up to the new total in half a second.
        // bestScore itself is not changed here, so another call that passes the tests starts the
        // count again.
        best->targetValue = total->targetValue;
        best->startValue = bestScore;
        best->startCount(0.5f);
    }
    if (newRecordSprite != nullptr) {
        if (KX3App* app = getApp(); app != nullptr) {
            (void)app->playSe(35033, 1.0f);
        }
        newRecordSprite->show();
        newRecordSprite->fadeTo(1.0f, 0.0f, 0);
        newRecordSprite->fadeTo(1.0f, 0.15f, 0);
        // The calls work in pairs: the first sets the starting value in zero time, the second runs
        // to the end value in 0.15 seconds. The scale drops from 2 to 1 and the added colour from
        // white to none, so the order within a pair must stay.
        newRecordSprite->scaleTo3D(Vector3(2.0f, 2.0f, 2.0f), 0.0f, 0);
        newRecordSprite->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.15f, 0);
        newRecordSprite->rotateTo3D(Vector3(0.0f, 0.0f, 9.5f), 0.15f, 0);
        newRecordSprite->addColorTo4(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        newRecordSprite->addColorTo4(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.15f, 0);
        // The offset is 14% of the sprite's width and 40% of the window's height, so it follows
        // both sizes.
        newRecordSprite->moveTo(newRecordSprite->getSize().getX() * 0.14f, bestScoreWindow->getSize().getY() * 0.4f,
                                0.0f, 0);
    }
}

void MinigameResult::render() { MiniGameUIMgrBase::render(); }

void MinigameResult::writeFrameState(FrameStateWriter& writer) const {
    // Packs three values into one word: state in bits 0 to 7, subState in bits 8 to 15, nextLine
    // from bit 16. State 2, subState 1 and nextLine 3 give 2 + 256 + 196608 = 196866. State and
    // subState must stay below 256 or they run into the next field.
    writer.addU32("mgResultState", static_cast<std::uint32_t>(state) | static_cast<std::uint32_t>(subState) << 8 |
                                       nextLine << 16);
    // The rank takes the low 8 bits and the granted rewards the bits above: rank 3 with 2 granted
    // gives 515.
    writer.addU32("mgResultRank", static_cast<std::uint32_t>(rank) | rewardsGranted << 8);
    const UIItem_MgResultScoreElementBase* total = findLine(kTotalLine);
    const auto* counted = total != nullptr && total->lineKind == UIItem_MgResultScoreElementBase::kKindScore
                              ? static_cast<const UIItem_MgResultScoreElement*>(total)
                              : nullptr;
    // Records the number the counter has reached, not the target, so a frame in mid-count shows a
    // partial total. A missing total line, or one that is no score line, is written as 0.
    writer.addU32("mgResultTotal", counted != nullptr ? static_cast<std::uint32_t>(counted->counter.current) : 0u);
}
