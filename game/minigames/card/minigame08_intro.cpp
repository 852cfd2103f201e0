// The card match's entrance (the leader panels and the versus banner, the
// board coming in, both leaders on their cells) and its ending (the result
// on the board and in the game data, the opponent's last line, the fade
// and the field's music). One sub-step a call.
#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/field/field_map.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"

using namespace Mg08Match;

namespace {

// Both sequences are switches on the shared step member: a case starts its animations, leaves the
// pause before the next case in waitTime and waitForWidgets, and names the step to go to. Each
// default case ends its sequence with clearStep and hands over through phase, to CoinToss after
// the entrance and to End after the ending. The ending first settles the match state: a half-cast
// spell is closed and the losing leader's hp goes to 0, and the step after it clears the board by
// that hp.
constexpr std::int32_t kVersusEffect = 11;
constexpr std::int32_t kLeaderEntersEffect = 23;
constexpr std::int32_t kLeaderFallsEffect = 9;
constexpr std::uint16_t kFirstTutorialFlag = 28113;
constexpr std::uint16_t kLastTutorialFlag = 28141;
constexpr std::int32_t kMostResults = 999;

// A null item gives the origin, so callers can add their offsets without a check of their own.
UIItem::Vector2 worldOf(const UIItem* item) {
    return item != nullptr ? item->getWorldPosition(true, true) : UIItem::Vector2(0.0f, 0.0f);
}

}  // namespace

// Looks through all the side's cells for a card whose data says leader instead of reading
// kLeaderCell, so it finds the leader wherever it stands. Returns null when the side has none.
UIItem_Mg08_Card* MiniGame08::leaderCard(std::int32_t sideIndex) {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(sideIndex, n);
        if (card != nullptr && card->data != nullptr && card->data->isLeader()) {
            return card;
        }
    }
    return nullptr;
}

void MiniGame08::stepIntro(float dt) {
    (void)dt;
    // Read again on every call and before the switch, so in step 1 x and y still hold the place
    // the layer had before it is moved to 0, 0.
    const UIItem::Vector2 at = worldOf(introLayer);
    const float x = at.getX();
    const float y = at.getY();
    switch (step) {
        case 0:
            step = 1;
            break;
        case 1:
            if (introLayer != nullptr) {
                introLayer->moveTo(0.0f, 0.0f, 0.0f, 0);
                introLayer->show();
            }
            for (UIItem_Mg08_DeckInfo* panel : {playerDeckInfo, enemyDeckInfo}) {
                if (panel != nullptr && panel->status != nullptr) {
                    // Both panels share one height and differ only in x: 560 from the layer for
                    // the player, 1350 for the enemy.
                    panel->status->moveTo(x + (panel == playerDeckInfo ? 560.0f : 1350.0f), y + 410.0f, 0.0f, 0);
                }
            }
            if (matchKind == 1) {
                fadeTo(specialMatchLabel(), 1.0f, 0.0f, 0);
            }
            waitForWidgets = 1;
            // A nonzero quickMode picks the longer wait here and in the later steps of the
            // entrance.
            waitTime = quickMode != 0 ? 2.4f : 0.8f;
            step = 2;
            break;
        case 2:
            if (UIItem_Sprite* banner = versusBanner(); banner != nullptr) {
                banner->moveTo(x + 960.0f, y + 518.4f, 0.0f, 0);
                banner->show();
                // The call with no duration sets the starting alpha, and the next one runs from it
                // to 1 in 0.45. The scale below is done the same way, from 0.6 to 1.1.
                banner->fadeTo(0.0f, 0.0f, 0);
                banner->fadeTo(1.0f, 0.45f, 1);
                banner->scaleTo(0.6f, 0.6f, 0.0f, 0);
                banner->scaleTo(1.1f, 1.1f, 0.45f, 1);
                // Asked for after the banner has been placed, so that the effect goes off where
                // the banner now is.
                const UIItem::Vector2 b = worldOf(banner);
                playEffect(kVersusEffect, b.getX(), b.getY(), 1.0f);
            }
            waitTime = quickMode != 0 ? 5.6f : 2.4f;
            waitForWidgets = 1;
            step = 3;
            break;
        case 3:
            if (introLayer != nullptr) {
                introLayer->fadeTo(0.0f, 0.45f, 3);
            }
            if (matchKind == 1) {
                fadeTo(specialMatchLabel(), 0.0f, 0.45f, 0);
            }
            // The board frames are one run of kBoardFrameCount entries in sprites, starting at
            // kBoardFrames.
            for (std::uint32_t n = kBoardFrames; n < kBoardFrames + kBoardFrameCount; ++n) {
                fadeTo(sprites[n], 1.0f, 0.45f, 3);
            }
            waitForWidgets = 1;
            if (boardLayer != nullptr) {
                boardLayer->moveTo(0.0f, 0.0f, 0.0f, 0);
                boardLayer->show();
                boardLayer->fadeTo(1.0f, 0.0f, 0);
            }
            // The cells get their places before the two effects below, which are played at the
            // leader cells' cards.
            layoutCells();
            for (std::int32_t s = 0; s < 2; ++s) {
                playEffectAtCard(kLeaderEntersEffect, cellCard(s, kLeaderCell), -45.0f, 0.9f);
            }
            waitTime = quickMode != 0 ? 1.25f : 0.25f;
            step = 4;
            break;
        case 4:
            for (std::int32_t s = 0; s < 2; ++s) {
                UIItem_Mg08_Card* cell = cellCard(s, kLeaderCell);
                if (cell == nullptr) {
                    continue;
                }
                // The card must be set before the next call, since applyEntryPassives reads its
                // data and returns at once when there is none.
                cell->setCellCard(dataTable != nullptr ? dataTable->findCard(sides[s].leaderId) : nullptr);
                // Leaders go through the same entry rules as other cards. Those rules spare a
                // leader the first turn's wait, so it comes out Ready unless it is frozen.
                applyEntryPassives(s, kLeaderCell);
                if (cell->status != nullptr) {
                    cell->status->fadeTo(0.0f, 0.0f, 0);
                    cell->status->fadeTo(1.0f, 0.45f, 1);
                }
            }
            for (UIItem_Sprite* portrait : {playerLeaderPortrait(), enemyLeaderPortrait()}) {
                fadeTo(portrait, 1.0f, 0.45f, 1);
            }
            highlightMarks(0);
            highlightMarks(1);
            fadeTo(playerTurnBanner(), 1.0f, 0.35f, 3);
            fadeTo(enemyTurnBanner(), 1.0f, 0.35f, 3);
            if (matchKind == 1) {
                if (UIItem_Sprite* label = specialMatchLabel(); label != nullptr) {
                    label->moveTo(224.0f, 351.0f, 0.0f, 0);
                    fadeTo(label, 1.0f, 0.35f, 0);
                }
            }
            // Comes after the loop, when both leader cells have their cards and any entry bonuses.
            updateLeaderHp();
            waitForWidgets = 1;
            step = 5;
            break;
        // Reached with step 5. The match goes on in another phase, so the step state is cleared
        // for it.
        default:
            waitTime = quickMode != 0 ? 1.25f : 0.25f;
            clearStep();
            phase = CoinToss;
            break;
    }
}

void MiniGame08::stepEnding(float dt) {
    (void)dt;
    KX3App* app = getApp();
    switch (step) {
        case 0: {
            fadeTo(selectFrame, 0.0f, 0.0f, 0);
            fadeTo(selectGlow, 0.0f, 0.0f, 0);
            if (app != nullptr) {
                // The result goes into the work slot named by resultWork, which is how it leaves
                // the match.
                app->storeWork(resultWork, result);
            }
            turnOpponentHead(true);
            resetOpponentFace();
            // The first flag stands for the whole run: if it is not set, all 29 flags from 28113
            // to 28141 are set together. The flags used by the exchange and haste tutorials, 28117
            // and 28126, lie inside that run.
            if (app != nullptr && !app->checkFlag(kFirstTutorialFlag)) {
                for (std::uint32_t f = kFirstTutorialFlag; f <= kLastTutorialFlag; ++f) {
                    app->setFlag(static_cast<std::uint16_t>(f));
                }
            }
            std::uint8_t* save = Mg08CardSave::current();
            // Result 1 is the player's win and 2 the loss. With any other value no leader falls
            // and neither count changes. Without a save block the leader still falls and only the
            // counting is left out.
            if (result == 1) {
                settleCutSpell();
                fellLeader(1);
                if (save != nullptr) {
                    // The count stops at 999: 998 becomes 999, and 999 stays there.
                    Mg08CardSave block(save);
                    block.setWins(std::min(block.wins() + 1, kMostResults));
                }
            } else if (result == 2) {
                fellLeader(0);
                if (save != nullptr) {
                    Mg08CardSave block(save);
                    block.setLosses(std::min(block.losses() + 1, kMostResults));
                }
            }
            waitForWidgets = 1;
            waitTime = 0.35f;
            step = 1;
            break;
        }
        case 1: {
            fadeTo(playerTurnTitle, 0.0f, 0.0f, 0);
            fadeTo(enemyTurnTitle, 0.0f, 0.0f, 0);
            const Mg08CardData* blank = dataTable != nullptr ? dataTable->findCard(Mg08Cards::kBlank) : nullptr;
            for (std::int32_t s = 0; s < 2; ++s) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    UIItem_Mg08_Card* card = cellCard(s, n);
                    // The cells of fallen cards go back to the blank. This includes the leader
                    // that fellLeader brought to 0 in the step before, so its falling effect has
                    // had its wait by now. Spells are left alone, and without the blank's row
                    // nothing is reset.
                    if (card != nullptr && !card->isBlank() && card->hp == 0 && card->data != nullptr &&
                        !card->data->isSpell() && blank != nullptr) {
                        card->resetToCard(blank);
                    }
                }
            }
            if (resultSprite != nullptr) {
                // Frame 0 is the win, 1 the loss and 2 everything else.
                const std::int32_t frame = result == 1 ? 0 : result == 2 ? 1 : 2;
                if (CustomSprite* image = resultSprite->getSprite(); image != nullptr) {
                    // The frames lie below each other, 120 pixels apart, and the offset is a
                    // fraction of the texture's height. In a texture 480 high, frame 2 would start
                    // at 240 / 480 = 0.5. The scale is passed back unchanged.
                    image->setUV(image->m_uvScale[0], image->m_uvScale[1], 0.0f,
                                 120.0f * static_cast<float>(frame) / UIDraw::textureHeight(image->m_texture));
                }
                resultSprite->show();
                resultSprite->scaleTo(3.0f, 3.0f, 0.0f, 0);
                resultSprite->scaleTo(1.0f, 1.0f, 0.35f, 3);
                resultSprite->fadeTo(1.0f, 0.35f, 3);
            }
            opponentTalk(opponentId, result == 1 ? 13 : result == 2 ? 12 : 14);
            waitForWidgets = 1;
            waitTime = 4.0f;
            step = 2;
            break;
        }
        case 2:
            // Either close button ends the talk early. Step 3 follows with or without a press.
            if (app != nullptr && (app->isPadAction(kCloseB, kPressed, true) || app->isPadAction(kCloseA, kPressed, true))) {
                closeTalk();
            }
            step = 3;
            break;
        default:
            if (app != nullptr) {
                app->fadeOut(0, 0, 0.3f, 1.0f);
                // The cast relies on the app's field map being a FieldMap, as nothing checks its
                // type here.
                if (auto* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
                    field->playMapBgm(0);
                }
            }
            clearStep();
            phase = End;
            break;
    }
}

void MiniGame08::settleCutSpell() {
    // Only a cursor that points into the player's list goes on, and the sign is tested before the
    // cast to unsigned.
    if (handCursor < 0 || static_cast<std::uint32_t>(handCursor) >= playerCards.count()) {
        return;
    }
    UIItem_Mg08_Card* card = playerCards[static_cast<std::uint32_t>(handCursor)];
    // Anything but a chosen spell under the cursor is left as it is, so a win by other means
    // changes nothing here.
    if (card == nullptr || card->chosen == 0 || card->data == nullptr || !card->data->isSpell()) {
        return;
    }
    // The win came while the spell was being cast: it is paid and spent.
    const std::int16_t savedSide = side;
    // payMana is given no side, so side is turned to the player for the call and put back after
    // it.
    side = 0;
    payMana(card->cost);
    side = savedSide;
    card->chosen = 0;
    card->raiseMark = card->spreadMark = 0;
    card->location = Mg08Location::Used;
    // Sorting, layout and lighting follow the change of location, so that they work on a hand
    // without the spent spell.
    sortHandFirst(0);
    layoutHand(0);
    lightAll();
}

// Only brings the leader's hp to 0 and shows it. The card stays on its cell until the next step of
// stepEnding resets it to the blank.
void MiniGame08::fellLeader(std::int32_t sideIndex) {
    UIItem_Mg08_Card* leader = leaderCard(sideIndex);
    if (leader == nullptr) {
        return;
    }
    leader->hp = 0;
    leader->refreshHp();
    playEffectAtCard(kLeaderFallsEffect, leader, 0.0f, 1.0f);
}
