// The card match's widget tree and the first frame of the duel: the two
// sides' leaders, the opponent's deck and play values, the card objects,
// the leader portraits, the fade-in and the match music.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"

namespace {

// Board art of the system atlas: each slot a cell of its own.
constexpr float kArtCell = 220.0f;

}  // namespace

void MiniGame08::createWidgets() {
    rootItem = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    if (rootItem == nullptr) {
        return;
    }
    rootItem->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    // The intro layer shows at the entrance; the board comes in after it.
    introLayer = UIItem::createNode(rootItem, 0.0f, 0.0f, 1.0f);
    boardLayer = UIItem::createNode(rootItem, 0.0f, 0.0f, 1.0f);
    if (introLayer != nullptr) {
        introLayer->hide();
    }
    if (boardLayer != nullptr) {
        boardLayer->fadeTo(0.0f, 0.0f, 0);
    }
    // The board art: the cell marks sit on the cells, the rest along the
    // edges; each shows its own cell of the system atlas.
    for (std::uint32_t n = 0; n < kSprites; ++n) {
        const float u = kArtCell * static_cast<float>(n % 8);
        const float v = kArtCell * static_cast<float>(n / 8);
        float x = 960.0f;
        float y = 540.0f;
        if (n >= 2 && n < 16) {
            x = cellPos[n - 2][0];
            y = cellPos[n - 2][1];
        }
        // The versus banner belongs to the entrance, the special match's
        // label to both the entrance and the board.
        UIItem* parent = n == kVersusBanner ? introLayer : n == kSpecialMatchLabel ? rootItem : boardLayer;
        sprites[n] = UIItem_Sprite::create(parent, -100.0f, -100.0f, 100.0f, 100.0f, u, v, u + 200.0f, v + 200.0f,
                                           x, y, systemTexture, n >= 2 && n < 16 ? 1.0f : 0.0f);
    }
    playerTurnTitle = UIItem_Sprite::create(boardLayer, -300.0f, -50.0f, 300.0f, 50.0f, 0.0f, 1760.0f, 600.0f,
                                            1860.0f, 960.0f, 540.0f, systemTexture, 0.0f);
    enemyTurnTitle = UIItem_Sprite::create(boardLayer, -300.0f, -50.0f, 300.0f, 50.0f, 0.0f, 1870.0f, 600.0f,
                                           1970.0f, 960.0f, 540.0f, systemTexture, 0.0f);
    resultSprite = UIItem_Sprite::create(boardLayer, -300.0f, -60.0f, 300.0f, 60.0f, 1000.0f, 1760.0f, 1600.0f,
                                         1880.0f, 960.0f, 540.0f, systemTexture, 0.0f);
    // The opening's exchange panel, its confirm sign and the three marks.
    exchangePanel = UIItem_Sprite::create(boardLayer, -200.0f, -60.0f, 200.0f, 60.0f, 1620.0f, 1760.0f, 2020.0f,
                                          1880.0f, 960.0f, 160.0f, systemTexture, 0.0f);
    exchangeConfirm = UIItem_Sprite::create(boardLayer, -140.0f, -30.0f, 140.0f, 30.0f, 1620.0f, 1890.0f, 1900.0f,
                                            1950.0f, 960.0f, 800.0f, systemTexture, 0.0f);
    for (UIItem_Sprite*& mark : exchangeMarks) {
        mark = UIItem_Sprite::create(boardLayer, -60.0f, -60.0f, 60.0f, 60.0f, 1910.0f, 1890.0f, 2030.0f, 2010.0f,
                                     0.0f, 0.0f, systemTexture, 0.0f);
    }
    promptIcon = UIItem_Sprite::create(boardLayer, -200.0f, -40.0f, 200.0f, 40.0f, 0.0f, 1980.0f, 400.0f, 2060.0f,
                                       960.0f, 1180.0f, systemTexture, 1.0f);
    if (promptIcon != nullptr) {
        promptIcon->hide();
    }
    selectFrame = UIItem_Sprite::create(boardLayer, -180.0f, -260.0f, 180.0f, 260.0f, 1240.0f, 1488.0f, 1600.0f,
                                        2008.0f, 0.0f, 0.0f, gameTexture, 0.0f);
    selectGlow = UIItem_WaveSprite::create(boardLayer, -180.0f, -260.0f, 180.0f, 260.0f, 888.0f, 1488.0f, 1234.0f,
                                           2008.0f, 0.0f, 0.0f, gameTexture, 0.0f);
    if (selectGlow != nullptr) {
        selectGlow->setWave(12.0f, 0.0f, 1.0f, true, 3);
    }
    // The damage and skill numbers of each cell, from the card atlas's
    // digit strip, hidden until a step shows them.
    for (std::uint32_t s = 0; s < 2; ++s) {
        for (std::uint32_t cell = 0; cell < kCells; ++cell) {
            const float* at = cellPos[s * kCells + cell];
            UIItem_Num*& hit = (s == 0 ? playerHitNumbers : enemyHitNumbers)[cell];
            UIItem_Num*& skill = (s == 0 ? playerSkillNumbers : enemySkillNumbers)[cell];
            hit = UIItem_Num::create(boardLayer, 2656.0f, 2762.0f, 28.0f, 36.0f, 20.0f, 2, at[0], at[1], cardTexture, 0.0f);
            skill = UIItem_Num::create(boardLayer, 2656.0f, 2762.0f, 28.0f, 36.0f, 20.0f, 2, at[0], at[1] - 40.0f,
                                       cardTexture, 0.0f);
        }
    }
    menuWindow = UIItem_List::create(boardLayer, 92.0f, 90.0f, 0, 0, 36, 36, 72, 72, 0.0f, 0.0f, systemTexture,
                                     nullptr, 1.0f);
    if (menuWindow != nullptr) {
        menuWindow->fadeTo(0.0f, 0.0f, 0);
        menuWindow->hide();
    }
}

void MiniGame08::setUpDuel() {
    KX3App* app = getApp();
    // 1. The player's leader, repaired in the save when out of range.
    std::uint8_t* save = Mg08CardSave::current();
    if (save != nullptr) {
        Mg08CardSave block(save);
        const std::uint8_t deck = block.playedDeck();
        const std::uint8_t leader = Mg08Cards::validLeader(block.leader(deck));
        block.setLeader(deck, leader);
        sides[0].leaderId = leader;
    } else {
        sides[0].leaderId = Mg08Cards::kFirstLeader;
    }
    // 2 and 3. The opponent's row.
    const Mg08EnemyAiData* enemy = gameTable != nullptr ? gameTable->findEnemy(opponentId, 0) : nullptr;
    nextStep = 19;
    if (enemy != nullptr) {
        sides[1].leaderId = enemy->leader();
        for (std::uint32_t i = 0; i < Mg08Cards::kDeckCards; ++i) {
            enemyDeckIds[i] = enemy->deckCard(i);
        }
        enemySwapCard1 = enemy->swapCard1;
        enemySwapCard2 = enemy->swapCard2;
        enemyTargetMode = enemy->targetMode;
        enemyLeaderFocus = enemy->leaderFocus;
    } else {
        // No row: leader 34 and an empty deck.
        frameworkLog(6, "MiniGame08: opponent %d has no MG08EnemyAi row of variant 0; it plays leader 34 without a deck.\n",
                     static_cast<int>(opponentId));
        sides[1].leaderId = Mg08Cards::kFirstLeader;
        enemySwapCard1 = enemySwapCard2 = Mg08Cards::kBlank;
    }
    enemySwapPending1 = enemySwapCard1 != Mg08Cards::kBlank ? 1 : 0;
    enemySwapPending2 = matchKind == 1 && enemySwapCard2 != Mg08Cards::kBlank ? 1 : 0;

    // Every card the match relies on must be in the table.
    for (std::int32_t id : {static_cast<std::int32_t>(Mg08Cards::kBlank), static_cast<std::int32_t>(Mg08Cards::kToken),
                            static_cast<std::int32_t>(sides[0].leaderId), static_cast<std::int32_t>(sides[1].leaderId)}) {
        if (requireCard(id) == nullptr) {
            return;
        }
    }
    // 4. The card objects and panels.
    createCardObjects();
    // 5. The leader portraits.
    for (std::uint32_t s = 0; s < 2; ++s) {
        const float u = static_cast<float>(sides[s].leaderId - Mg08Cards::kFirstLeader) * 212.0f;
        UIItem_Sprite*& portrait = s == 0 ? playerLeaderPortrait() : enemyLeaderPortrait();
        delete portrait;
        portrait = UIItem_Sprite::create(rootItem, 0.0f, 0.0f, 212.0f, 212.0f, u, 3883.0f, u + 212.0f, 4095.0f,
                                         s == 0 ? 153.0f : 1543.0f, s == 0 ? 805.0f : 100.0f, cardTexture, 0.0f);
    }
    // 6. The fade-in, the intro and the music.
    if (app != nullptr) {
        app->fadeIn(0, 0, 0.3f, 1.0f);
        (void)app->playBgm(kBgm, 1.0f, 0.0f, 0, 1, false, 0.0f);
    }
    phase = Intro;
    clearStep();
}
