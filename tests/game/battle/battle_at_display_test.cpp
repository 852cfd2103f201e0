// The AT bar on the screen: where the places are, how each placement mode
// moves an icon, the display states that bring the bar in and take it out,
// the markers of the running state, the delay indicator and a bar built
// without its layout rows.
#include <gtest/gtest.h>

#include "game/battle/at_delay_indicator.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Zizuz::Math::Vector2;

class AtDisplay : public BattleTest::AtBarFixture {
protected:
    // Runs the bar's update until its display state is the one asked for.
    void runUntil(std::int32_t state) {
        for (int frame = 0; frame < 600 && m_bar->displayState != state; ++frame) {
            ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
        }
        ASSERT_EQ(m_bar->displayState, state);
    }
};

TEST_F(AtDisplay, ThePlacesDownTheLeftEdge) {
    struct Case {
        std::uint32_t place;
        float x, y;
    };
    // The demo's frame row sits at (0, 0): the places are the table's.
    const Case cases[] = {{0, 314, 102}, {1, 256, 197}, {9, 158, 773}, {10, 148, 845}, {12, 148, 861},
                          {0xFFFFFFFFu, 148, 757}};
    for (const Case& c : cases) {
        const Vector2 at = m_bar->placeOf(c.place);
        EXPECT_EQ(at.getX(), c.x) << c.place;
        EXPECT_EQ(at.getY(), c.y) << c.place;
    }
}

TEST_F(AtDisplay, EachModeMovesAnIconItsWay) {
    BattleCharWork* a = fighter(1);
    UIBtlAtIcon* icon = main(a);
    const float w = BattleUiRows::width(m_bar->row(BattleAtManager::kPartyFrameRow));
    ASSERT_EQ(w, 96.0f);
    struct Case {
        std::int32_t mode;
        std::uint32_t place;
        float duration;
        bool slides;
        float alpha;
    };
    const Case cases[] = {
        {BattleAtManager::kMoveOn, 2, 0.25f, false, 1.0f},
        {BattleAtManager::kSlideInInTurn, 3, 1.0f, true, 1.0f},  // (3 + 1) x 0.25 seconds
        {BattleAtManager::kSlideIn, 3, 0.25f, true, 1.0f},
        {BattleAtManager::kFadeOut, 5, 0.25f, false, 0.0f},
        {7, 4, 0.0f, false, 1.0f},
    };
    for (const Case& c : cases) {
        icon->moveTo(10.0f, 20.0f, 0.0f, 0);
        icon->iconFlags |= UIBtlAtIcon::kSBreakMark;
        m_bar->placeIcon(icon, c.place, c.mode);
        const auto& position = icon->getPositionValue();
        EXPECT_FLOAT_EQ(position.duration, c.duration) << c.mode;
        const Vector2 target = c.mode == BattleAtManager::kFadeOut ? Vector2(10.0f, 20.0f) : m_bar->placeOf(c.place);
        EXPECT_FLOAT_EQ(position.target.getX(), target.getX()) << c.mode;
        EXPECT_FLOAT_EQ(position.target.getY(), target.getY()) << c.mode;
        if (c.slides) {
            // W to the left along a line 10 degrees down.
            EXPECT_NEAR(position.start.getX(), target.getX() - w * 0.98480775f, 1e-3f);
            EXPECT_NEAR(position.start.getY(), target.getY() + w * 0.17364818f, 1e-3f);
        }
        EXPECT_FLOAT_EQ(icon->getColorValue().target.getW(), c.alpha) << c.mode;
        EXPECT_EQ(icon->getFlags() & UIItem::kHidden, 0u) << "the icon itself is shown";
        EXPECT_EQ((icon->iconFlags & UIBtlAtIcon::kSBreakMark) == 0, c.mode == BattleAtManager::kFadeOut)
            << "only a fade-out takes the S-break mark";
    }
}

TEST_F(AtDisplay, TheBarSlidesInLaysOutItsOrderAndLeaves) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    main(a)->setDelay(30);
    main(b)->setDelay(10);
    m_bar->show();
    m_bar->displayState = 1;
    runUntil(5);
    EXPECT_EQ(m_bar->baseSprite->getPosition().getX(), 0.0f);
    EXPECT_EQ(main(b)->getPosition().getX(), m_bar->placeOf(0).getX()) << "b first";
    EXPECT_EQ(main(a)->getPosition().getY(), m_bar->placeOf(1).getY());
    EXPECT_FLOAT_EQ(main(a)->getWorldAlpha(true), 1.0f);
    m_bar->displayState = 6;
    runUntil(0);
    EXPECT_EQ(m_bar->baseSprite->getPosition().getX(), -225.0f);
    EXPECT_TRUE(isUIItemHidden(main(a)));
}

TEST_F(AtDisplay, MarkersOfTheRunningState) {
    BattleCharWork* actor = fighter(1);
    BattleCharWork* holding = fighter(2);
    BattleCharWork* casting = fighter(3);
    BattleCharWork* breaking = fighter(4);
    BattleCharWork* sleeping = fighter(5);
    BattleCharWork* plain = fighter(6);
    BattleCharWork* broken = fighter(7);
    int delay = 0;
    for (BattleCharWork* c : {actor, holding, casting, breaking, sleeping, plain, broken}) {
        main(c)->setDelay(delay);
        delay += 10;
    }
    BattleActionRow strike;
    strike.data.category = 1;
    BattleActionRow art;
    art.data.category = 21;
    holding->aiWork->state = BattleAiWork::kStateHeld;
    holding->aiWork->current = &strike;
    casting->aiWork->state = BattleAiWork::kStateHeld;
    casting->aiWork->current = &art;
    main(breaking)->iconFlags |= UIBtlAtIcon::kSBreakMark;
    sleeping->magicWork->conditions[0].kind = COND_SLEEP;
    sleeping->magicWork->conditions[0].active = 1;
    broken->magicWork->cond2[0].kind = COND2_GUARD_BREAK;
    broken->magicWork->cond2[0].active = 1;
    // The current actor holds an action too: its own icon shows none.
    actor->aiWork->state = BattleAiWork::kStateHeld;
    actor->aiWork->current = &strike;
    m_bar->currentActor = actor;
    m_bar->show();
    m_bar->displayState = 5;
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
    }
    // Cells side by side, each as wide as the sprite (24 texels).
    const auto cellStep = [](const UIItem_Sprite* marker) {
        return 24.0f / UIDraw::textureWidth(marker->sprite->m_texture);
    };
    struct Case {
        const char* what;
        BattleCharWork* character;
        int cell;  // -1 none
    };
    const Case cases[] = {{"the current actor's own icon", actor, -1}, {"an action held", holding, 0},
                          {"an art held", casting, 1},               {"the S-break mark", breaking, 2},
                          {"the kind-16 condition (a broken guard)", broken, 3},
                          {"sleep is not it", sleeping, -1},          {"nothing to show", plain, -1}};
    for (const Case& c : cases) {
        UIItem_Sprite* marker = main(c.character)->markerSprite;
        ASSERT_NE(marker, nullptr);
        EXPECT_FLOAT_EQ(marker->getColorValue().target.getW(), c.cell >= 0 ? 1.0f : 0.0f) << c.what;
        if (c.cell >= 0) {
            EXPECT_NEAR(marker->sprite->m_uvOffset[0], static_cast<float>(c.cell) * cellStep(marker), 1e-6f) << c.what;
        }
    }
    holding->aiWork->current = nullptr;
    casting->aiWork->current = nullptr;
    actor->aiWork->current = nullptr;
}

// While the actor picks a target, the faces of its action's targets are
// tinted (blue for its own side, red for the other); every face is plain
// again once the choice ends, and the next choice tints again.
TEST_F(AtDisplay, TheTargetChoiceTintsTheTargetsFacesUntilItEnds) {
    BattleCharWork* actor = fighter(1);
    BattleCharWork* ally = fighter(2);
    BattleCharWork* foe = fighter(3, 10, true);
    main(actor)->setDelay(0);
    main(ally)->setDelay(10);
    main(foe)->setDelay(20);
    m_bar->show();
    m_bar->displayState = 1;
    runUntil(5);
    m_bar->currentActor = actor;
    ASSERT_TRUE(actor->magicWork->targets.append(foe));
    const auto multiplier = [&](const BattleCharWork* c) { return main(c)->faceSprite->getColorMultiplier(); };
    const auto isPlain = [&](const BattleCharWork* c) {
        const auto m = multiplier(c);
        return m.getX() == 1.0f && m.getY() == 1.0f && m.getZ() == 1.0f && m.getW() == 1.0f;
    };
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
        }
    };
    struct Step {
        const char* what;
        std::int32_t phase;
        std::int32_t step;
        bool ownSide;
        float red;   // the foe's face, red and blue factors
        float blue;
    };
    const Step steps[] = {{"an attack's choice", 3, 23, false, 1.0f, 0.6f},
                          {"the choice over", 3, 3, false, 1.0f, 1.0f},
                          {"a heal's choice", 3, 23, true, 0.6f, 1.0f},
                          {"another phase", 4, 23, true, 1.0f, 1.0f}};
    for (const Step& s : steps) {
        m_battle.phase = s.phase;
        m_battle.commandStep = s.step;
        actor->magicWork->action.flags = s.ownSide ? 0x1u : 0u;
        frames(2);
        EXPECT_EQ(multiplier(foe).getX(), s.red) << s.what;
        EXPECT_EQ(multiplier(foe).getY(), s.red == 1.0f && s.blue == 1.0f ? 1.0f : 0.6f) << s.what;
        EXPECT_EQ(multiplier(foe).getZ(), s.blue) << s.what;
        EXPECT_TRUE(isPlain(ally)) << s.what << ": not a target";
        EXPECT_TRUE(isPlain(actor)) << s.what;
    }
    actor->magicWork->targets.clear();
}

// Work a frame or a turn need not do: an icon that keeps its place is not
// moved again, a marker resting at its alpha is not faded again.
TEST_F(AtDisplay, OnlyIconsWhosePlaceChangedMoveAndSettledMarkersStay) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    main(a)->setDelay(10);
    main(b)->setDelay(30);
    main(b)->iconFlags |= UIBtlAtIcon::kSBreakMark;
    m_bar->show();
    m_bar->displayState = 1;
    runUntil(5);
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
    }
    for (const BattleCharWork* c : {a, b}) {
        const UIItem_Sprite* marker = main(c)->markerSprite;
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(BattleWidgets::isFadeRunning(marker)) << "a settled marker is not faded again";
        EXPECT_EQ(marker->getColorValue().current.getW(), c == b ? 1.0f : 0.0f);
    }
    // a acts; the delays fall by 10 and the order stands.
    ASSERT_EQ(m_bar->nextActor(true), a);
    EXPECT_FALSE(BattleWidgets::isMoveRunning(main(a)));
    EXPECT_FALSE(BattleWidgets::isMoveRunning(main(b)));
    EXPECT_EQ(main(b)->delay, 20);
    // a's next turn comes after b's: both change places.
    m_bar->moveIcon(a, 50, false, true);
    EXPECT_TRUE(BattleWidgets::isMoveRunning(main(a)));
    EXPECT_TRUE(BattleWidgets::isMoveRunning(main(b)));
    EXPECT_FLOAT_EQ(main(b)->getPositionValue().target.getY(), m_bar->placeOf(0).getY());
    EXPECT_FLOAT_EQ(main(a)->getPositionValue().target.getY(), m_bar->placeOf(1).getY());
}

TEST_F(AtDisplay, AnOffFieldCharactersIconsAreNotDrawnNorActive) {
    BattleCharWork* a = fighter(1);
    main(a)->setDelay(10);
    EXPECT_TRUE(m_bar->isIconActive(main(a)));
    a->stateFlags |= BattleCharWork::kOffField;
    EXPECT_FALSE(m_bar->isIconActive(main(a)));
    AtIconList order;
    EXPECT_FALSE(m_bar->buildOrder(order, true));
}

TEST_F(AtDisplay, AnIndicatorShowsOnlyWithAnActiveSecondIcon) {
    BattleCharWork* a = fighter(1);
    main(a)->setDelay(10);
    m_battle.commandStep = 5;
    m_bar->show();
    m_bar->displayState = 5;
    AtDelayIndicator* indicator = m_bar->indicators[0];
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->plate, nullptr);
    indicator->update(1.0f / 60.0f);
    EXPECT_FALSE(indicator->isShowing()) << "the second icon is inactive";
    second(a)->setDelay(45);
    second(a)->setExtraDelay(5);
    indicator->update(1.0f / 60.0f);
    EXPECT_TRUE(indicator->isShowing());
    EXPECT_EQ(indicator->number->value, 50) << "the second icon's key";
    a->magicWork->action.effects[2].type = 204;
    indicator->update(1.0f / 60.0f);
    EXPECT_FALSE(indicator->isShowing()) << "an action of effect 204 hides the indicator";
}

// The parts run no update of their own: what the bar draws of them must be
// where and how the widget tree composes them (the frame and face at the
// icon's alpha taken twice, the marker at its own alpha under the icon's),
// for icons on their way to a new place, one nudged and tinted by a hit, a
// tinted face, the small bonus icons at 0.7 and the waving arrows.
TEST_F(AtDisplay, TheDrawnPartsStandWhereTheWidgetTreePutsThem) {
    BattleCharWork* a = fighter(1);
    BattleCharWork* b = fighter(2);
    BattleCharWork* c = fighter(3, 10, true);
    int delay = 10;
    for (BattleCharWork* f : {a, b, c}) {
        main(f)->setDelay(delay);
        delay += 10;
    }
    main(b)->iconFlags |= UIBtlAtIcon::kSBreakMark;
    m_battle.commandStep = 5;
    m_bar->bonuses->reset(0);
    m_bar->show();
    m_bar->displayState = 1;
    runUntil(5);
    // The second icons come onto the bar behind the main ones.
    for (BattleCharWork* f : {a, b, c}) {
        m_bar->moveIcon(f, main(f)->delay + 100, true, true);
    }
    m_bar->moveIcon(a, 45, false, true);
    main(b)->flashHit();
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(m_bar->update(1.0f / 60.0f));
        // Outside the target choice the running bar leaves a face's colour
        // be once every face is plain.
        main(c)->tintFace(0.6f, 0.6f, 1.0f, 1.0f);
    }
    ASSERT_TRUE(BattleWidgets::isMoveRunning(main(a))) << "a is on its way";
    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    m_bar->render();
    UIDraw::setRecorder(nullptr);
    const auto drawnOf = [&](const UIItem_Sprite* part) -> const UIDraw::Call* {
        for (const UIDraw::Call& call : recorder.calls) {
            if (call.kind == UIDraw::Call::kSprite && call.sprite == part->sprite) {
                return &call;
            }
        }
        return nullptr;
    };
    const auto expectPart = [&](const UIItem_Sprite* part, float alpha, const Zizuz::Math::Vector4& tint,
                                const std::string& what) {
        const UIDraw::Call* call = drawnOf(part);
        ASSERT_NE(call, nullptr) << what;
        const Vector2 at = part->getWorldPosition(true, true) + part->getWorldShake();
        EXPECT_FLOAT_EQ(call->x, at.getX()) << what;
        EXPECT_FLOAT_EQ(call->y, at.getY()) << what;
        EXPECT_FLOAT_EQ(call->scale[0], part->getWorldScale().getX()) << what;
        EXPECT_FLOAT_EQ(call->scale[1], part->getWorldScale().getY()) << what;
        const Zizuz::Math::Vector4 add = part->getWorldAddColor();
        EXPECT_FLOAT_EQ(call->specular[0], add.getX()) << what;
        EXPECT_FLOAT_EQ(call->specular[1], add.getY()) << what;
        EXPECT_FLOAT_EQ(call->specular[3], add.getW()) << what;
        EXPECT_FLOAT_EQ(call->colour[0], tint.getX()) << what;
        EXPECT_FLOAT_EQ(call->colour[2], tint.getZ()) << what;
        EXPECT_FLOAT_EQ(call->colour[3], alpha) << what;
    };
    const Zizuz::Math::Vector4 plain(1.0f, 1.0f, 1.0f, 1.0f);
    for (BattleCharWork* f : {a, b, c}) {
        const UIBtlAtIcon* icon = main(f);
        const float alpha = icon->getWorldAlpha(true);
        ASSERT_GT(alpha, 0.0f);
        const std::string who = "fighter " + std::to_string(f->getModelId());
        expectPart(icon->frameSprite, alpha * alpha, plain, who + "'s frame");
        expectPart(icon->faceSprite, alpha * alpha, f == c ? Zizuz::Math::Vector4(0.6f, 0.6f, 1.0f, 1.0f) : plain,
                   who + "'s face");
    }
    EXPECT_NE(main(b)->getOffsetValue().current.getX(), 0.0f) << "the hit's nudge";
    EXPECT_GT(drawnOf(main(b)->frameSprite)->specular[0], 0.0f) << "the hit's red";
    const UIItem_Sprite* marker = main(b)->markerSprite;
    expectPart(marker, marker->getColorValue().current.getW() * main(b)->getWorldAlpha(true), plain, "b's marker");
    int bonuses = 0;
    for (const UIBtlAtIcon* icon : m_bar->bonuses->icons->strip) {
        if (icon->bonusKind != 0 && !isUIItemHidden(icon) && icon->getWorldAlpha(true) > 0.0f) {
            const float alpha = icon->getWorldAlpha(true);
            expectPart(icon->frameSprite, alpha * alpha, plain, "a bonus icon");
            EXPECT_FLOAT_EQ(drawnOf(icon->frameSprite)->scale[0], 0.7f);
            ++bonuses;
        }
    }
    EXPECT_GT(bonuses, 0);
    // The arrows: at the icons with their rows' offsets, moved by the wave.
    for (std::uint32_t n = 0; n < m_bar->indicatorCount; ++n) {
        const AtDelayIndicator* indicator = m_bar->indicators[n];
        const UIBtlAtIcon* icons[2] = {indicator->mainIcon, indicator->secondIcon};
        const UIItem_WaveSprite* arrows[2] = {indicator->arrowA, indicator->arrowB};
        for (std::uint32_t k = 0; k < 2; ++k) {
            const UIDraw::Call* call = drawnOf(arrows[k]);
            ASSERT_NE(call, nullptr) << "arrow " << k << " of indicator " << n;
            const Vector2 at = icons[k]->getWorldPosition(true, true);
            const auto& offset = arrows[k]->getOffsetValue().current;
            EXPECT_FLOAT_EQ(call->x, at.getX() + offset.getX() + arrows[k]->waveOffsetX) << n << " " << k;
            EXPECT_FLOAT_EQ(call->y, at.getY() + offset.getY() + arrows[k]->waveOffsetY) << n << " " << k;
            EXPECT_FLOAT_EQ(call->colour[3], arrows[k]->getWorldAlpha(true));
        }
    }
}

// A table without the bar's rows builds an empty, hidden bar.
class AtBarWithoutRows : public TableTest::TableFixture {};

TEST_F(AtBarWithoutRows, BuildsEmptyAndHidden) {
    writeRows("t_btlsys", {});
    writeRows("t_battle", {});
    BattleTable table;
    BattleProc battle(nullptr);
    battle.battleTable = &table;
    UIScript ui(32, "Battle");
    battle.ui = &ui;
    BattleAtManager bar(&battle);
    EXPECT_EQ(bar.baseSprite, nullptr);
    EXPECT_EQ(bar.coverSprite, nullptr);
    EXPECT_TRUE(isUIItemHidden(&bar));
    CharWork model(1);
    BattleCharWork* a = BattleTest::joinBattle(battle, model);
    a->status.hp = a->status.maxHp = 100;
    EXPECT_EQ(bar.addActor(a), 0);
    UIBtlAtIcon* icon = bar.findIcon(a, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frameSprite, nullptr);
    icon->setDelay(5);
    EXPECT_EQ(bar.nextActor(true), a) << "the order works without its pictures";
    bar.show();
    bar.displayState = 1;
    for (int frame = 0; frame < 120; ++frame) {
        (void)bar.update(1.0f / 60.0f);
    }
    bar.render();
    battle.releaseChars();
}

}  // namespace
