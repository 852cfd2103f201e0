// The widget base: what a new widget reports, the world state composed up
// the parent chain, the start delay, shake, auto-hide and the tree queries.
#include "game/ui/ui_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "game/ui/ui_item3_info.h"
#include "game/ui/ui_services.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

class UIItemTest : public UITest::WidgetTest {};

TEST_F(UIItemTest, ANewWidgetIsVisibleInheritsAndCountsSerials) {
    // The two are made back to back, because the serial test needs that no other widget is created
    // between them.
    UIItem a;
    UIItem b;
    EXPECT_EQ(a.getFlags(), 0x57000u);
    EXPECT_EQ(a.guard, 0x89ABCDEFu);
    EXPECT_EQ(b.serialId, a.serialId + 1);
    // The counter holds the serial the next widget will get, not the last one given.
    EXPECT_EQ(UIItem::getSerialCounter(), b.serialId + 1);
    EXPECT_EQ(a.getWorldAlpha(true), 1.0f);
    EXPECT_EQ(a.getWorldScale().getX(), 1.0f);
    EXPECT_EQ(a.getWorldScale().getY(), 1.0f);
    EXPECT_EQ(a.getWorldPosition(true, true).getX(), 0.0f);
    EXPECT_STREQ(a.getName(), "");
    EXPECT_STREQ(a.getTag(), "");
    EXPECT_EQ(a.spareValue, -2);
    // Storing no text is not an error: the result is 0, the same as for a real name.
    EXPECT_EQ(a.setTag(nullptr), 0);
    EXPECT_EQ(a.getTag(), nullptr) << "a null text stores none";
    EXPECT_EQ(a.setName("cursor"), 0);
    EXPECT_STREQ(a.getName(), "cursor");
}

TEST_F(UIItemTest, MovingAtOnceSetsZeroDepthAndNoAnimation) {
    UIItem item;
    // Gives the item a depth first, so that the 2D move has something to reset.
    item.moveTo3D(Vector3(1.0f, 2.0f, 3.0f), 0.0f, 0);
    item.moveTo(40.0f, 50.0f, 0.0f, 0);
    EXPECT_EQ(item.getPosition().getZ(), 0.0f);
    EXPECT_EQ(item.getWorldPosition(false, true).getX(), 40.0f);
    EXPECT_FALSE(UIItem::isAnimating(&item));
    item.moveTo(80.0f, 50.0f, 1.0f, 0);
    EXPECT_TRUE(UIItem::isAnimating(&item));
    // The move of one second is still running; the flag changes only what isAnimating answers.
    item.addFlags(UIItem::kNeverAnimating);
    EXPECT_FALSE(UIItem::isAnimating(&item)) << "0x800 never animates";
}

TEST_F(UIItemTest, AChildComposesItsParentsScaleRotationAndPlace) {
    UIItem parent;
    parent.moveTo(100.0f, 100.0f, 0.0f, 0);
    parent.rotateTo(90.0f, 0.0f, 0);
    parent.scaleTo(2.0f, 2.0f, 0.0f, 0);
    UIItem child;
    child.setParent(&parent);
    // The child's 10, 0 is scaled to 20, 0 by the parent, then turned by 90 degrees to 0, -20,
    // then moved to 100, 80. Scaling, turning and moving happen in this order, and a positive
    // angle turns +x upwards on the screen.
    child.moveTo(10.0f, 0.0f, 0.0f, 0);
    const auto p = child.getWorldPosition(true, true);
    EXPECT_NEAR(p.getX(), 100.0f, 1e-4f);
    EXPECT_NEAR(p.getY(), 80.0f, 1e-4f);
    EXPECT_EQ(child.getWorldRotation(), 90.0f);
    EXPECT_EQ(child.getWorldScale().getX(), 2.0f);
    const auto own = child.getWorldPosition(true, false);
    EXPECT_EQ(own.getX(), 10.0f) << "without inheriting";

    // The parent's animated offset moves the child only with 0x8000.
    parent.rotateTo(0.0f, 0.0f, 0);
    // With the turn and the scale undone the child stands at 100 + 10 = 110, so the parent's
    // offset of 5, 7 can be read off directly as 115, 107.
    parent.scaleTo(1.0f, 1.0f, 0.0f, 0);
    parent.offsetTo(5.0f, 7.0f, 0.0f, 0);
    EXPECT_EQ(child.getWorldPosition(false, true).getX(), 110.0f);
    child.addFlags(UIItem::kInheritOffset);
    EXPECT_EQ(child.getWorldPosition(false, true).getX(), 115.0f);
    EXPECT_EQ(child.getWorldPosition(false, true).getY(), 107.0f);
}

TEST_F(UIItemTest, ColoursAndAlphaFollowTheFlags) {
    UIItem parent;
    // The child's colour is multiplied by this one channel by channel: 1 * 0.5, 0.5 * 0.5 = 0.25
    // and, for alpha, 0.8 * 0.5 = 0.4.
    parent.colorTo(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0);
    parent.addColorTo(0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0);
    UIItem child;
    child.setParent(&parent);
    child.colorTo(1.0f, 0.5f, 1.0f, 0.8f, 0.0f, 0);
    child.addColorTo(0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 0);
    Vector4 c = child.getWorldColor(true);
    EXPECT_FLOAT_EQ(c.getX(), 0.5f);
    EXPECT_FLOAT_EQ(c.getY(), 0.25f);
    EXPECT_FLOAT_EQ(c.getW(), 0.4f);
    EXPECT_FLOAT_EQ(child.getWorldColor(false).getX(), 1.0f);
    // Without kParentAddColour the parent's added colour plays no part. With it the parent's
    // replaces the child's own 0.9; the two are neither summed nor multiplied.
    EXPECT_FLOAT_EQ(child.getWorldAddColor().getX(), 0.9f);
    child.addFlags(UIItem::kParentAddColour);
    const Vector4 add = child.getWorldAddColor();
    EXPECT_FLOAT_EQ(add.getX(), 0.1f);
    EXPECT_FLOAT_EQ(add.getW(), 0.4f) << "the parent's, whole";
    // Only alpha leaves the product here, so the child's own 0.8 comes back.
    child.clearFlags(UIItem::kInheritAlpha);
    EXPECT_FLOAT_EQ(child.getWorldAlpha(true), 0.8f);
}

TEST_F(UIItemTest, TheCursorPointsWhereTheMoveEnds) {
    UIItem item;
    item.setCursorRect(10.0f, 20.0f, 0.0f, 60.0f);
    // The update below covers a quarter of the second, so the item itself is still on its way. The
    // cursor must already stand at the target: x is 100 + 10, and y is 200 + 40 for the edges 20
    // and 60.
    item.moveTo(100.0f, 200.0f, 1.0f, 0);
    (void)item.update(0.25f);
    const auto cursor = item.getCursorPosition();
    EXPECT_EQ(cursor.getX(), 110.0f);
    EXPECT_EQ(cursor.getY(), 240.0f);
}

TEST_F(UIItemTest, TheStartDelayHoldsEverythingUntilItRunsOut) {
    // A delay used up within a step lets the animation run in that same step. 0.5 less 0.5 leaves
    // no time over, yet the item moves, so the step is not shortened by the delay. With 0.6 the
    // remaining 0.1 still holds the item.
    const struct {
        float delay, dt, left;
        bool moved;
    } cases[] = {{0.5f, 0.5f, 0.0f, true}, {0.6f, 0.5f, 0.1f, false}, {0.0f, 0.5f, 0.0f, true}};
    for (const auto& c : cases) {
        UIItem item;
        item.moveTo(100.0f, 0.0f, 1.0f, 0);
        item.setDelay(c.delay);
        // Waiting still counts as a successful update, unlike being hidden.
        EXPECT_TRUE(item.update(c.dt));
        EXPECT_NEAR(item.getDelay(), c.left, 1e-6f) << c.delay;
        EXPECT_EQ(item.getPosition().getX() > 0.0f, c.moved) << c.delay;
    }
}

TEST_F(UIItemTest, AHiddenParentFreezesItsSubtree) {
    UIItem parent;
    UIItem child;
    child.setParent(&parent);
    child.setDelay(1.0f);
    parent.hide();
    // The child's own hidden bit is clear; update returns false because of the parent alone,
    // before the delay is touched.
    EXPECT_FALSE(child.update(0.5f));
    EXPECT_EQ(child.getDelay(), 1.0f) << "the delay does not run";
    EXPECT_TRUE(isUIItemHidden(&child));
    EXPECT_FALSE(UIItem::isAnimating(&child));
    parent.show();
    // Showing the parent is enough: no call on the child is needed to make it run again.
    EXPECT_TRUE(child.update(0.5f));
}

TEST_F(UIItemTest, ShakeMovesOnlyAxesWithAmplitudeAndEndsAFrameLater) {
    UIItem item;
    item.shakeTime = 0.1f;
    // Only x gets an amplitude, so y must read exactly 0 in every frame.
    item.shakeAmplitude[0] = 4.0f;
    bool movedX = false;
    (void)item.update(0.05f);
    // The offset may happen to be 0 in one frame, so movement in either of the two frames counts.
    movedX = movedX || item.getWorldShake().getX() != 0.0f;
    EXPECT_LT(std::fabs(item.getWorldShake().getX()), 4.0f + 1e-6f);
    EXPECT_EQ(item.getWorldShake().getY(), 0.0f);
    (void)item.update(0.05f);
    movedX = movedX || item.getWorldShake().getX() != 0.0f;
    // The time runs out in this step, but the offset drawn for it stays up. Only the next update
    // sets the offset back to 0.
    EXPECT_EQ(item.shakeTime, 0.0f);
    EXPECT_TRUE(movedX);
    EXPECT_EQ(item.getWorldShake().getY(), 0.0f);
    (void)item.update(0.05f);
    EXPECT_EQ(item.getWorldShake().getX(), 0.0f) << "back at rest a frame after";
    EXPECT_EQ(item.getWorldShake().getY(), 0.0f);
}

// The hidden answer is kept between asks: a write of any level's hidden bit
// or parent after an ask must show in the next one, as a walk up the chain
// sees it.
TEST_F(UIItemTest, TheKeptHiddenAnswerFollowsEveryWriteOfTheBitOrTheParent) {
    // One way to change the hidden answer. apply gets the widget to change and a hidden widget
    // outside the chain, which only the case with a new parent uses.
    struct Write {
        const char* what;
        void (*apply)(UIItem&, UIItem& outside);
    };
    const Write writes[] = {
        {"hide", [](UIItem& i, UIItem&) { i.hide(); }},
        {"show", [](UIItem& i, UIItem&) { i.show(); }},
        {"added bit", [](UIItem& i, UIItem&) { i.addFlags(UIItem::kHidden); }},
        {"cleared bit", [](UIItem& i, UIItem&) { i.clearFlags(UIItem::kHidden); }},
        {"flags with the bit", [](UIItem& i, UIItem&) { i.setFlags(i.getFlags() | UIItem::kHidden); }},
        {"flags without the bit", [](UIItem& i, UIItem&) { i.setFlags(i.getFlags() & ~UIItem::kHidden); }},
        {"auto-hide", [](UIItem& i, UIItem&) {
             // The widget has no animation to wait for, so this update of length 0 can hide it at
             // once, from inside update and not through a setter.
             i.addFlags(UIItem::kAutoHide);
             (void)i.update(0.0f);
         }},
        {"a hidden new parent", [](UIItem& i, UIItem& outside) { i.setParent(&outside); }},
        {"no parent", [](UIItem& i, UIItem&) { i.setParent(nullptr); }},
    };
    // The reference answer: it reads the flags and parents afresh and keeps nothing, so a stale
    // kept answer in isUIItemHidden shows up as a difference.
    const auto walk = [](const UIItem* item) {
        for (const UIItem* at = item; at != nullptr; at = at->getParent()) {
            if ((at->getFlags() & UIItem::kHidden) != 0) {
                return true;
            }
        }
        return false;
    };
    // Some writes change nothing in a given chain, such as show on a widget that was never hidden.
    // Starting with the middle one both shown and hidden makes the answer change in both
    // directions.
    for (const bool middleHidden : {false, true}) {
        for (const Write& write : writes) {
            for (int level = 0; level < 3; ++level) {
                // Each combination gets a new chain, so no kept answer or hidden bit carries over
                // from the one before.
                UIItem items[3];
                UIItem outside;
                outside.hide();
                for (int n = 1; n < 3; ++n) {
                    items[n].setParent(&items[n - 1]);
                }
                if (middleHidden) {
                    items[1].hide();
                }
                // Asks at each level first, so that there is a kept answer which the write below
                // can make stale.
                for (const UIItem& item : items) {
                    (void)isUIItemHidden(&item);
                }
                write.apply(items[level], outside);
                // All levels are asked again: a write at the root must reach the leaf, and one at
                // the leaf must leave the levels above alone.
                for (int n = 0; n < 3; ++n) {
                    EXPECT_EQ(isUIItemHidden(&items[n]), walk(&items[n]))
                        << write.what << " at level " << level << ", asked at " << n << ", middle hidden "
                        << middleHidden;
                }
            }
        }
    }
}

// Settled widgets skip their eases' steps; an ease set on one that has
// stood still for frames must run again.
TEST_F(UIItemTest, AnEaseSetOnASettledWidgetRuns) {
    // One setter with the reading it should give after half of its second. The readers take plain
    // functions, so the lambdas in the table cannot capture anything.
    struct Ease {
        const char* what;
        void (*set)(UIItem&);
        float (*read)(const UIItem&);
        float halfway;
    };
    // Half way the ease has covered half the distance, so each expected value is the middle of
    // start and target: a scale from 1 to 3 reads 2, a rotation from 0 to 90 reads 45. For the
    // effect point y runs from 0 to 1 and reads 0.5.
    const Ease eases[] = {
        {"move", [](UIItem& i) { i.moveTo(100.0f, 0.0f, 1.0f, 0); }, [](const UIItem& i) { return i.getPosition().getX(); },
         50.0f},
        {"move in 3D", [](UIItem& i) { i.moveTo3D(Vector3(0.0f, 0.0f, 8.0f), 1.0f, 0); },
         [](const UIItem& i) { return i.getPosition().getZ(); }, 4.0f},
        {"effect point", [](UIItem& i) { i.moveToEffectPoint(960.0f, 0.0f, 1.0f, 0); },
         [](const UIItem& i) { return i.getPosition().getY(); }, 0.5f},
        {"offset", [](UIItem& i) { i.offsetTo(0.0f, 40.0f, 1.0f, 0); }, [](const UIItem& i) { return i.getOffset().getY(); },
         20.0f},
        {"rotation", [](UIItem& i) { i.rotateTo(90.0f, 1.0f, 0); }, [](const UIItem& i) { return i.getRotation().getZ(); },
         45.0f},
        {"rotation in 3D", [](UIItem& i) { i.rotateTo3D(Vector3(30.0f, 0.0f, 0.0f), 1.0f, 0); },
         [](const UIItem& i) { return i.getRotation().getX(); }, 15.0f},
        {"scale", [](UIItem& i) { i.scaleTo(3.0f, 1.0f, 1.0f, 0); }, [](const UIItem& i) { return i.getWorldScale().getX(); },
         2.0f},
        {"scale in 3D", [](UIItem& i) { i.scaleTo3D(Vector3(1.0f, 2.0f, 1.0f), 1.0f, 0); },
         [](const UIItem& i) { return i.getWorldScale().getY(); }, 1.5f},
        {"colour", [](UIItem& i) { i.colorTo(0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0); },
         [](const UIItem& i) { return i.getColorValue().current.getX(); }, 0.5f},
        {"colour vector", [](UIItem& i) { i.colorTo4(Vector4(1.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0); },
         [](const UIItem& i) { return i.getColorValue().current.getY(); }, 0.5f},
        {"alpha", [](UIItem& i) { i.fadeTo(0.0f, 1.0f, 0); }, [](const UIItem& i) { return i.getWorldAlpha(false); }, 0.5f},
        {"added colour", [](UIItem& i) { i.addColorTo(0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0); },
         [](const UIItem& i) { return i.getAddColor().getZ(); }, 0.25f},
        {"added colour vector", [](UIItem& i) { i.addColorTo4(Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0); },
         [](const UIItem& i) { return i.getAddColor().getW(); }, 0.5f},
    };
    for (const Ease& ease : eases) {
        UIItem item;
        // Lets the new widget settle, so that the ease is set on one that has begun to skip its
        // steps.
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(item.update(0.25f));
        }
        ease.set(item);
        ASSERT_TRUE(item.update(0.5f));
        EXPECT_NEAR(ease.read(item), ease.halfway, 1e-5f) << ease.what;
        EXPECT_TRUE(UIItem::isAnimating(&item)) << ease.what;
        // The second half second uses up the time, which has to put the widget back to rest.
        ASSERT_TRUE(item.update(0.5f));
        EXPECT_FALSE(UIItem::isAnimating(&item)) << ease.what << " ends";
    }
}

class HideCounter : public UIItem {
public:
    // Called out of update when the auto-hide takes effect, so the count tells one hiding from a
    // repeated one.
    void onAutoHidden() override { ++hidden; }
    int hidden = 0;
};

TEST_F(UIItemTest, AutoHideWaitsForTheAnimationsAndShowCancelsIt) {
    HideCounter item;
    // The fade takes two updates of 0.1. After the first it is still running and the widget must
    // stay visible; the second ends it and hides the widget in the same call, which still returns
    // true.
    item.fadeTo(0.0f, 0.2f, 0);
    item.addFlags(UIItem::kAutoHide);
    EXPECT_TRUE(item.update(0.1f));
    EXPECT_EQ(item.getFlags() & UIItem::kHidden, 0u);
    EXPECT_TRUE(item.update(0.1f));
    EXPECT_NE(item.getFlags() & UIItem::kHidden, 0u);
    // The request is used up when it takes effect. If the bit stayed set, the update after show
    // would hide the widget again.
    EXPECT_EQ(item.getFlags() & UIItem::kAutoHide, 0u);
    EXPECT_EQ(item.hidden, 1);
    item.show();
    EXPECT_TRUE(item.update(0.1f));
    EXPECT_EQ(item.getFlags() & UIItem::kHidden, 0u) << "no second auto-hide";
}

TEST_F(UIItemTest, WorldMatricesComeFromTheHolderOrTheOwnStorage) {
    UIItem item;
    // A widget without a matrix of its own still answers with an identity, so the caller gets a
    // matrix to read. The field worldMatrix stays null, and that is what marks it as drawn in 2D.
    const float* identity = item.getWorldMatrix();
    ASSERT_NE(identity, nullptr);
    for (int n = 0; n < 16; ++n) {
        // In a 4 by 4 matrix the diagonal is at 0, 5, 10 and 15, the multiples of 5.
        EXPECT_EQ(identity[n], n % 5 == 0 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(item.worldMatrix, nullptr) << "draws in 2D";
    float matrix[16] = {};
    matrix[12] = 7.0f;
    item.setWorldMatrix(matrix);
    ASSERT_NE(item.worldMatrix, nullptr);
    // The widget must hold its own storage: a pointer to the caller's array would dangle once that
    // array is gone.
    EXPECT_NE(item.worldMatrix, matrix) << "a copy";
    EXPECT_EQ(item.worldMatrix[12], 7.0f);

    // A holder without a matrix to draw with is reported every frame.
    UIItem bare;
    bare.holder3D = new UIItem3Info;
    m_log.clear();
    (void)bare.update(0.016f);
    EXPECT_TRUE(m_log.contains(2, "setWorldMatrix()"));
    // Once there is a holder, the holder's matrix is the one handed out, in place of the identity
    // or the stored copy.
    EXPECT_EQ(bare.getWorldMatrix(), bare.holder3D->getWorldMatrix());
    m_log.clear();
    // The flag silences only the report; the holder is still there and is updated as before.
    bare.addFlags(UIItem::kQuiet3D);
    (void)bare.update(0.016f);
    EXPECT_FALSE(m_log.contains(2, "setWorldMatrix()"));
}

// A holder's placement: the owner's position scaled, turned and moved by the
// parent's holder as the inherit flags say, the second rotation turning the
// translation, then the local matrix and the anchor offset in its own axes.
TEST_F(UIItemTest, AHolderPlacesItsWidgetUnderItsParentsHolder) {
    // Row vectors put the translation in the last row, elements 12 to 14, and the x axis in
    // elements 0 to 2.
    const auto translationOf = [](const UIItem3Info& h) {
        return Vector3(h.worldMatrix[12], h.worldMatrix[13], h.worldMatrix[14]);
    };
    const auto expectNear = [](const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_NEAR(a.getX(), b.getX(), 1e-5f) << what;
        EXPECT_NEAR(a.getY(), b.getY(), 1e-5f) << what;
        EXPECT_NEAR(a.getZ(), b.getZ(), 1e-5f) << what;
    };
    UIItem parent;
    parent.setHolder3D(new UIItem3Info(&parent));
    parent.addFlags(UIItem::kQuiet3D);
    // The numbers are chosen so that each inherited part shows: the child's 1, 0, 0 is scaled to
    // 2, 0, 0, turned about z to 0, 2, 0 and moved to 10, 2, 0.
    parent.moveTo3D(Vector3(10.0f, 0.0f, 0.0f), 0.0f, 0);
    parent.rotateTo3D(Vector3(0.0f, 0.0f, 90.0f), 0.0f, 0);
    parent.scaleTo3D(Vector3(2.0f, 2.0f, 2.0f), 0.0f, 0);
    UIItem child;
    child.setParent(&parent);
    child.setHolder3D(new UIItem3Info(&child));
    child.moveTo3D(Vector3(1.0f, 0.0f, 0.0f), 0.0f, 0);
    // The parent goes first, because the child's holder reads what the parent's holder worked out.
    // Updated the other way round, the child would use the parent's state from before this step.
    ASSERT_TRUE(parent.update(0.0f));
    ASSERT_TRUE(child.update(0.0f));
    // This reference is used through the rest of the test, so the child's holder must not be
    // replaced; each update changes it in place.
    const UIItem3Info& h = *child.holder3D;
    expectNear(translationOf(h), Vector3(10.0f, 2.0f, 0.0f), "scaled, turned and moved by the parent");
    EXPECT_FLOAT_EQ(h.worldScale[0], 2.0f);
    expectNear(Vector3(h.rotation[0], h.rotation[1], h.rotation[2]), Vector3(0.0f, 1.0f, 0.0f), "the parent's turn");
    expectNear(Vector3(h.worldMatrix[0], h.worldMatrix[1], h.worldMatrix[2]), Vector3(0.0f, 2.0f, 0.0f),
               "the x axis turned and scaled");

    // With the three bits cleared the child's own 1, 0, 0 must come back, although it still has
    // its parent.
    child.setFlags(child.getFlags() & ~(UIItem::kInheritScale | UIItem::kInheritPosition | UIItem::kInheritRotation));
    ASSERT_TRUE(child.update(0.0f));
    expectNear(translationOf(h), Vector3(1.0f, 0.0f, 0.0f), "nothing inherited");
    expectNear(Vector3(h.worldMatrix[0], h.worldMatrix[1], h.worldMatrix[2]), Vector3(1.0f, 0.0f, 0.0f), "unturned");

    // The second rotation always turns the translation; only with 0x100000
    // does it turn the placement too.
    child.setVector2(Vector3(0.0f, 0.0f, 90.0f), 0.0f, 0);
    // The quarter turn about z takes the translation 1, 0, 0 to 0, 1, 0, while the axes stay as
    // they were until the flag is added.
    ASSERT_TRUE(child.update(0.0f));
    expectNear(translationOf(h), Vector3(0.0f, 1.0f, 0.0f), "translation turned");
    expectNear(Vector3(h.rotation[0], h.rotation[1], h.rotation[2]), Vector3(1.0f, 0.0f, 0.0f), "placement not");
    child.addFlags(0x100000);
    ASSERT_TRUE(child.update(0.0f));
    expectNear(Vector3(h.rotation[0], h.rotation[1], h.rotation[2]), Vector3(0.0f, 1.0f, 0.0f), "placement turned");

    // The local matrix and the anchor offset move it along its own axes (x
    // now points along y).
    UIItem3Info& holder = *child.holder3D;
    // The placement's x axis now points along world y, so a local step of 1 in x takes 0, 1, 0 to
    // 0, 2, 0.
    holder.localMatrix[12] = 1.0f;
    ASSERT_TRUE(child.update(0.0f));
    expectNear(translationOf(h), Vector3(0.0f, 2.0f, 0.0f), "local x along world y");
    // The anchor's x is scaled and subtracted: 1 * 2 = 2 along the local x axis, which is world y,
    // takes 2 down to 0. Its z is added unscaled and gives 3.
    holder.anchorOffset[0] = 1.0f;
    holder.anchorOffset[2] = 3.0f;
    holder.anchorScale[0] = 2.0f;
    ASSERT_TRUE(child.update(0.0f));
    expectNear(translationOf(h), Vector3(0.0f, 0.0f, 3.0f), "anchor: -x 2, +z 3");
    expectNear(Vector3(h.worldTranslation[0], h.worldTranslation[1], h.worldTranslation[2]),
               Vector3(0.0f, 1.0f, 0.0f), "the kept translation is before the local matrix");
    child.setParent(nullptr);
}

TEST_F(UIItemTest, ATrackedPointPlacesTheWidgetOnTheScreen) {
    UIItem item;
    Vector3 point(0.5f, 0.5f, 0.0f);
    // The widget keeps the address and reads the point in each update. That is why the assignment
    // to point further down is enough to move it, and why the point has to live as long as it is
    // tracked.
    item.setTrackTarget(&point);
    (void)item.update(0.016f);
    EXPECT_EQ(item.getScreenOffset()[0], 0.0f) << "no camera installed: nothing projects";
    UIServices::CameraView view;
    UIServices::setCameraView(&view);
    // The own position is added to the projected one. On a screen of 1920 by 1080, 0.5 across
    // gives (0.5 + 1) / 2 * 1920 = 1440, plus 10 is 1450; y points up, so 0.5 gives (1 - 0.5) / 2
    // * 1080 = 270.
    item.moveTo(10.0f, 0.0f, 0.0f, 0);
    (void)item.update(0.016f);
    EXPECT_FLOAT_EQ(item.getWorldPosition(false, true).getX(), 1450.0f);
    EXPECT_FLOAT_EQ(item.getWorldPosition(false, true).getY(), 270.0f);
    EXPECT_EQ(item.inFront, 1);

    // Above the screen, clamped so the cursor top sits on the edge.
    point = Vector3(0.0f, 1.5f, 0.0f);
    // The point 1.5 would project to (1 - 1.5) / 2 * 1080 = -270. With the cursor's top 20 below
    // the widget's origin, the clamp stops at -20, where the top edge is exactly at 0.
    item.setCursorRect(0.0f, 20.0f, 0.0f, 40.0f);
    item.addFlags(UIItem::kTrackClampTop);
    (void)item.update(0.016f);
    EXPECT_FLOAT_EQ(item.getScreenOffset()[1], -20.0f);

    // Makes w negative for this point, which is how a point behind the camera is recognised.
    view.viewProjection[15] = -1.0f;
    UIServices::setCameraView(&view);
    (void)item.update(0.016f);
    EXPECT_EQ(item.inFront, 0) << "behind the camera";
    item.addFlags(UIItem::kNoTracking);
    // Set by hand to the value tracking would not give here: had tracking run, it would be 0 again
    // after the update.
    item.inFront = 1;
    (void)item.update(0.016f);
    EXPECT_EQ(item.inFront, 1) << "0x100 turns tracking off";
    // The camera view is set for all widgets and not for this one, so it is taken away before the
    // local view ends and before another test runs.
    UIServices::setCameraView(nullptr);
}

TEST_F(UIItemTest, PlacedBeforeTheCameraAlongItsViewAndTurnedLikeIt) {
    UIItem item;
    // Three different coordinates away from the origin, so that a move without a camera would
    // show.
    item.moveTo3D(Vector3(7.0f, 8.0f, 9.0f), 0.0f, 0);
    item.placeBeforeCamera(5.0f, 0.5f);
    EXPECT_EQ(item.getPosition().getX(), 7.0f) << "no camera: nothing moves";

    UIServices::CameraView view;
    view.eye[0] = 1.0f;
    view.eye[1] = 2.0f;
    view.eye[2] = 3.0f;
    UIServices::setCameraView(&view);
    // The camera looks against its backward axis, here +z, so z is 3 - 5 = -2. The second argument
    // raises y from 2 to 2.5, and x is the eye's.
    item.placeBeforeCamera(5.0f, 0.5f);
    EXPECT_FLOAT_EQ(item.getPosition().getX(), 1.0f);
    EXPECT_FLOAT_EQ(item.getPosition().getY(), 2.5f) << "raised by the offset";
    EXPECT_FLOAT_EQ(item.getPosition().getZ(), -2.0f) << "down the view, against the backward axis";
    EXPECT_FALSE(UIItem::isAnimating(&item)) << "placed at once";

    // A negative distance is where 2 units fill the view height; a camera
    // without a projection scale counts as 30 degrees.
    const struct {
        float fov;
        float distance;
    } kFills[] = {{1.5707964f, 1.0f}, {0.0f, 1.0f / std::tan(15.0f * 0.017453292f)}};
    for (const auto& fill : kFills) {
        view.fov = fill.fov;
        // The view is set again after each change to it, so the new values are in place when the
        // item is placed.
        UIServices::setCameraView(&view);
        item.placeBeforeCamera(-1.0f, 0.0f);
        EXPECT_NEAR(item.getPosition().getZ(), 3.0f - fill.distance, 1e-5f) << fill.fov;
    }

    // Looking along +x (right = -z, back = -x): the item stands at +x and is
    // turned a quarter about the vertical.
    const float turned[9] = {0, 0, -1, 0, 1, 0, -1, 0, 0};
    std::memcpy(view.axes, turned, sizeof turned);
    view.fov = 1.5707964f;
    UIServices::setCameraView(&view);
    item.placeBeforeCamera(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(item.getPosition().getX(), 3.0f);
    EXPECT_FLOAT_EQ(item.getPosition().getZ(), 3.0f);
    // A quarter turn may be stored with either sign, so only its size is compared.
    EXPECT_NEAR(std::fabs(item.getRotation().getY()), 90.0f, 1e-3f);

    // A camera turned about the vertical and looking down (and one rolled
    // too): the item's own 3D holder lays its axes along the camera's, so it
    // faces the camera square.
    const auto axesOf = [](float yaw, float pitch, float roll, float out[9]) {
        // The columns of this product are the camera's axes. It applies the roll first, then the
        // pitch, then the yaw; another order would give a different camera for the second turn,
        // which uses all three.
        const Zizuz::Math::Matrix4 m = Zizuz::Math::Matrix4::rotationY(yaw) * Zizuz::Math::Matrix4::rotationX(pitch) *
                                       Zizuz::Math::Matrix4::rotationZ(roll);
        for (int axis = 0; axis < 3; ++axis) {
            for (int n = 0; n < 3; ++n) {
                out[axis * 3 + n] = m.getCol(axis)[n];
            }
        }
    };
    UIItem placed;
    placed.setHolder3D(new UIItem3Info(&placed));
    // The last turn looks straight down, where yaw and roll turn about the same axis. A rotation
    // stored as angles has no single answer there, so the axes are compared and not the angles.
    const float kTurns[][3] = {{0.5f, -0.7f, 0.0f}, {-2.4f, 0.9f, 0.3f}, {1.0f, -1.5707964f, 0.0f}};
    for (const auto& turn : kTurns) {
        axesOf(turn[0], turn[1], turn[2], view.axes);
        UIServices::setCameraView(&view);
        placed.placeBeforeCamera(2.0f, 0.0f);
        // placeBeforeCamera sets only the position and the rotation; the holder has to be updated
        // before its matrix shows them.
        placed.holder3D->update(0.0f);
        // Row vectors: row n of the matrix is the item's axis n.
        const float* m = placed.holder3D->getWorldMatrix();
        // The matrix has rows of four floats and the camera axes rows of three, hence the
        // different strides.
        for (int axis = 0; axis < 3; ++axis) {
            for (int n = 0; n < 3; ++n) {
                EXPECT_NEAR(m[axis * 4 + n], view.axes[axis * 3 + n], 1e-4f)
                    << "turn " << turn[0] << "," << turn[1] << "," << turn[2] << " axis " << axis << "." << n;
            }
        }
    }
    UIServices::setCameraView(nullptr);
}

TEST_F(UIItemTest, AnAnchorNodeTakesItsPlaceAndAlphaAtOnce) {
    UIItem parent;
    // The test owns the node although it has a parent. It is declared after the parent, so it is
    // destroyed first and never outlives it.
    std::unique_ptr<UIItem> node(UIItem::createNode(&parent, 12.0f, 34.0f, 0.5f));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), &parent);
    EXPECT_EQ(node->getPosition().getY(), 34.0f);
    EXPECT_EQ(node->getWorldAlpha(false), 0.5f);
    EXPECT_FALSE(UIItem::isAnimating(node.get()));
}

}  // namespace

namespace {

// The world state asked in one walk against each query's own walk, bit for
// bit.
void expectWorldStateMatchesQueries(const UIItem& leaf) {
    // Comparing the bytes tells 0.0 from -0.0, which == calls equal, and leaves no room for a
    // small rounding difference between the one walk and the single queries.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The state is taken before any query runs, so a stale kept state cannot be refreshed by them
    // first.
    const UIItem::WorldState w = leaf.getWorldState();
    const Zizuz::Math::Vector2 p = leaf.getWorldPosition(true, true);
    const Zizuz::Math::Vector2 s = leaf.getWorldScale();
    const Zizuz::Math::Vector2 shake = leaf.getWorldShake();
    const Vector4 c = leaf.getWorldColor(true);
    const Vector4 add = leaf.getWorldAddColor();
    // The state's position with the offset is the counterpart of getWorldPosition with both
    // arguments true.
    EXPECT_TRUE(same(w.positionWithOffset().getX(), p.getX()) && same(w.positionWithOffset().getY(), p.getY()));
    EXPECT_TRUE(same(w.scale.getX(), s.getX()) && same(w.scale.getY(), s.getY()));
    EXPECT_TRUE(same(w.rotation, leaf.getWorldRotation()));
    EXPECT_TRUE(same(w.alpha, leaf.getWorldAlpha(true)));
    EXPECT_TRUE(same(w.shake.getX(), shake.getX()) && same(w.shake.getY(), shake.getY()));
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(same(w.color[k], c[k])) << "colour channel " << k;
        EXPECT_TRUE(same(w.addColor[k], add[k])) << "added colour channel " << k;
    }
}

// A chain of three whose middle item takes flags and the others a fixed
// other mix, so a chain mixes flags across levels.
void buildChain(UIItem (&items)[3], std::uint32_t flags) {
    // The widgets are filled from the root down and each gets the one before it as its parent. The
    // caller's array is destroyed from its end, so a child goes before its parent.
    for (int n = 0; n < 3; ++n) {
        UIItem& item = items[n];
        item.setParent(n > 0 ? &items[n - 1] : nullptr);
        // Flipping some bits makes neighbouring levels differ, so a walk that applied one level's
        // flags to another would be caught. With flags 0 the outer two get 0x00A5A000 & 0x009FF000
        // = 0x0085A000. The call replaces all flags, including the defaults of a new widget.
        item.setFlags(n == 1 ? flags : (flags ^ 0x00A5A000u) & 0x009FF000u);
        // Most values depend on n, so a level that is skipped or counted twice changes the result.
        item.moveTo(13.0f + 7.0f * n, -4.5f * n, 0.0f, 0);
        item.offsetTo(1.25f * n, 2.5f, 0.0f, 0);
        item.rotateTo(33.0f - 11.0f * n, 0.0f, 0);
        item.scaleTo(1.1f + 0.3f * n, 0.7f, 0.0f, 0);
        item.colorTo(0.9f, 0.6f - 0.1f * n, 0.3f, 0.8f - 0.2f * n, 0.0f, 0);
        item.addColorTo(0.1f * n, 0.2f, 0.3f, 0.4f, 0.0f, 0);
        item.setColorMultiplier(0.5f + 0.1f * n, 1.0f, 0.75f, 1.0f);
        item.setScreenOffset(3.0f, 0.0f);
        // A shake in its first frame: offsets drawn on both axes.
        item.shakeTime = 1.0f;
        // The update of length 0 that follows draws the shake without using up its time, so the
        // shake is still running when the chain is handed back.
        item.shakeAmplitude[0] = 1.5f * (n + 1);
        item.shakeAmplitude[1] = 0.5f;
        (void)item.update(0.0f);
    }
}

// The order is the meaning of a mix: bit n selects entry n.
// TheKeptWorldStateFollowsEverySetterAndStep picks its mixes by these positions, so moving an
// entry changes what they cover.
constexpr std::uint32_t kInheritBits[] = {UIItem::kInheritScale,    UIItem::kInheritPosition, UIItem::kInheritRotation,
                                          UIItem::kInheritOffset,   UIItem::kInheritAlpha,    UIItem::kInheritColour,
                                          UIItem::kParentAddColour, UIItem::kInheritWorldColour};

// Turns a number from 0 to 255 into flags. Mix 5, for example, has bits 0 and 2 and gives
// kInheritScale | kInheritRotation. No other flag is ever set by it.
std::uint32_t inheritMix(int mix) {
    std::uint32_t flags = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((mix & (1 << bit)) != 0) {
            flags |= kInheritBits[bit];
        }
    }
    return flags;
}

// An instant set of the value an input already rests at writes nothing:
// the kept state, its stamp and the world epoch stand, and the widget
// stays at rest. Any other value (bit for bit), or a set with a time, is a
// write.
TEST_F(UIItemTest, AnInstantSetOfTheRestingValueWritesNothing) {
    // v lands in one component and the others are constants, so two calls with the same v and no
    // time set exactly the same value.
    struct Setter {
        const char* what;
        void (*set)(UIItem&, float v, float time);
    };
    const Setter setters[] = {
        {"move", [](UIItem& i, float v, float t) { i.moveTo(v, 2.0f, t, 0); }},
        {"move in 3D", [](UIItem& i, float v, float t) { i.moveTo3D(Vector3(1.0f, v, 3.0f), t, 0); }},
        {"rotation", [](UIItem& i, float v, float t) { i.rotateTo(v, t, 0); }},
        {"rotation in 3D", [](UIItem& i, float v, float t) { i.rotateTo3D(Vector3(v, 0.0f, 0.0f), t, 0); }},
        {"scale", [](UIItem& i, float v, float t) { i.scaleTo(v, 1.0f, t, 0); }},
        {"scale in 3D", [](UIItem& i, float v, float t) { i.scaleTo3D(Vector3(1.0f, v, 1.0f), t, 0); }},
        {"offset", [](UIItem& i, float v, float t) { i.offsetTo(v, 0.0f, t, 0); }},
        {"colour", [](UIItem& i, float v, float t) { i.colorTo(v, 1.0f, 1.0f, 1.0f, t, 0); }},
        {"colour vector", [](UIItem& i, float v, float t) { i.colorTo4(Vector4(1.0f, v, 1.0f, 1.0f), t, 0); }},
        {"alpha", [](UIItem& i, float v, float t) { i.fadeTo(v, t, 0); }},
        {"added colour", [](UIItem& i, float v, float t) { i.addColorTo(v, 0.0f, 0.0f, 0.0f, t, 0); }},
        {"added colour vector", [](UIItem& i, float v, float t) { i.addColorTo4(Vector4(0.0f, 0.0f, v, 0.0f), t, 0); }},
    };
    for (const Setter& setter : setters) {
        SCOPED_TRACE(setter.what);
        UIItem parent;
        UIItem item;
        item.setParent(&parent);
        // The first set is a real write. The update of length 0 after it lets the widget come to
        // rest, which the comparison with the resting value needs.
        setter.set(item, 0.5f, 0.0f);
        (void)item.update(0.0f);
        ASSERT_TRUE(item.isAtRest());
        // The stamp belongs to this widget and the epoch to all of them. Both are taken at rest,
        // so that a change in either can come only from the repeated set.
        const std::uint64_t stamp = item.getWorldStamp();
        const std::uint64_t epoch = UIItem::getWorldEpoch();
        setter.set(item, 0.5f, 0.0f);
        EXPECT_TRUE(item.isAtRest());
        EXPECT_EQ(item.getWorldStamp(), stamp);
        EXPECT_EQ(UIItem::getWorldEpoch(), epoch);

        setter.set(item, 0.0f, 0.0f);
        (void)item.update(0.0f);
        EXPECT_NE(UIItem::getWorldEpoch(), epoch) << "another value";
        // Taken after the write of 0.0, so that the next set differs from the resting value in
        // nothing but the sign.
        const std::uint64_t zero = UIItem::getWorldEpoch();
        // 0.0 == -0.0 holds, so a test for equal numbers would drop this write; the bits have to
        // be compared.
        setter.set(item, -0.0f, 0.0f);
        EXPECT_NE(UIItem::getWorldEpoch(), zero) << "negative zero";
        expectWorldStateMatchesQueries(item);

        const std::uint64_t before = UIItem::getWorldEpoch();
        // The target equals the resting value, yet the set must count: for its 0.5 the widget has
        // to report itself as animating, and code may wait for that to end.
        setter.set(item, -0.0f, 0.5f);
        EXPECT_NE(UIItem::getWorldEpoch(), before) << "with a time";
        EXPECT_FALSE(item.isAtRest());
        EXPECT_TRUE(UIItem::isAnimating(&item));
        (void)item.update(0.5f);
        EXPECT_FALSE(UIItem::isAnimating(&item));
        EXPECT_TRUE(item.isAtRest());
    }
}

// The world epoch moves with every write that changes what a widget's
// update or world state would be, and with nothing else.
TEST_F(UIItemTest, TheWorldEpochFollowsEveryWriteAndNothingElse) {
    UIItem root;
    UIItem leaf;
    leaf.setParent(&root);
    Vector3 point(0.0f, 0.0f, 0.0f);
    // A step gets the two widgets and the tracked point as arguments, because its function is a
    // plain pointer and cannot capture them. moves says whether the epoch has to change.
    struct Step {
        const char* what;
        void (*apply)(UIItem& root, UIItem& leaf, Vector3& point);
        bool moves;
    };
    // The order matters, since the steps work on the same two widgets. "The same move" writes
    // nothing only because "a move" came just before it, and "its last step" finishes the ease
    // that the step before it began.
    const Step steps[] = {
        {"a move", [](UIItem&, UIItem& f, Vector3&) { f.moveTo(4.0f, 0.0f, 0.0f, 0); }, true},
        {"the same move", [](UIItem&, UIItem& f, Vector3&) { f.moveTo(4.0f, 0.0f, 0.0f, 0); }, false},
        {"hidden", [](UIItem&, UIItem& f, Vector3&) { f.hide(); }, true},
        {"the same flags", [](UIItem&, UIItem& f, Vector3&) { f.setFlags(f.getFlags()); }, false},
        {"shown", [](UIItem&, UIItem& f, Vector3&) { f.show(); }, true},
        {"a multiplier", [](UIItem& r, UIItem&, Vector3&) { r.setColorMultiplier(0.5f, 1, 1, 1); }, true},
        {"the same multiplier", [](UIItem& r, UIItem&, Vector3&) { r.setColorMultiplier(0.5f, 1, 1, 1); }, false},
        {"a new parent", [](UIItem&, UIItem& f, Vector3&) { f.setParent(nullptr); }, true},
        {"the same parent", [](UIItem&, UIItem& f, Vector3&) { f.setParent(nullptr); }, false},
        {"an ease's step", [](UIItem&, UIItem& f, Vector3&) {
             // Sets the ease and runs half of it. The next step's update of 1.0 goes past the
             // remaining 0.5 and ends it, so the one after that has nothing left to change.
             f.moveTo(0.0f, 9.0f, 1.0f, 0);
             (void)f.update(0.5f);
         }, true},
        {"its last step", [](UIItem&, UIItem& f, Vector3&) { (void)f.update(1.0f); }, true},
        {"a settled update", [](UIItem&, UIItem& f, Vector3&) { (void)f.update(1.0f); }, false},
        {"a start delay", [](UIItem&, UIItem& f, Vector3&) { f.setDelay(0.5f); }, true},
        {"a tracked point", [](UIItem&, UIItem& f, Vector3& p) { f.setTrackTarget(&p); }, true},
        {"a new widget", [](UIItem&, UIItem&, Vector3&) { UIItem made; }, true},
        {"the queries", [](UIItem& r, UIItem& f, Vector3&) {
             (void)f.getWorldState();
             (void)r.getWorldPosition(true, true);
             (void)UIItem::isAnimating(&f);
         }, false},
    };
    for (const Step& step : steps) {
        // Read again for each step, so the test compares the epoch across one step and does not
        // depend on how far it moves.
        const std::uint64_t before = UIItem::getWorldEpoch();
        step.apply(root, leaf, point);
        EXPECT_EQ(UIItem::getWorldEpoch() != before, step.moves) << step.what;
    }
    // The point is declared after the leaf and so ends first; the leaf lets go of its address
    // before that.
    leaf.setTrackTarget(nullptr);
}

// A negative time never ends: the busy test keeps it running through
// every update.
TEST_F(UIItemTest, AnEaseWithANegativeTimeStaysRunning) {
    UIItem item;
    // A time of 0 would set the alpha at once, and a positive one would run out. With -1 the
    // updates below, 1.5 in all, must leave the fade unfinished.
    item.fadeTo(0.5f, -1.0f, 0);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(item.update(0.5f));
        EXPECT_TRUE(UIItem::isAnimating(&item)) << frame;
    }
}

}  // namespace

// The per-frame update reads the world values in one walk: it must give what
// each query gives, bit for bit, under every mix of the inherit flags.
TEST_F(UIItemTest, TheWorldStateInOneWalkMatchesEveryQuery) {
    // All 256 combinations of the eight inherit bits at the middle level; the outer levels follow
    // with their own mix out of buildChain. The leaf is compared, since its state depends on all
    // three.
    for (int mix = 0; mix < 1 << 8; ++mix) {
        UIItem items[3];
        buildChain(items, inheritMix(mix));
        SCOPED_TRACE(mix);
        expectWorldStateMatchesQueries(items[2]);
    }
}

// The world state is kept between asks: every input written at any level
// after an ask, by a setter, the per-frame step or the flag setters, must
// show in the next one, as the queries (which keep nothing) see it.
TEST_F(UIItemTest, TheKeptWorldStateFollowsEverySetterAndStep) {
    // Unlike the hidden case, a write needs only the widget itself. It may read the current value
    // first, as the position and the rotation do, to be sure that the new one differs.
    struct Write {
        const char* what;
        void (*apply)(UIItem&);
    };
    // Several writes change a single component on purpose. The screen offset keeps its x of 3 and
    // takes y from 0 to 11, so a comparison that looked at x alone would keep the old state.
    const Write writes[] = {
        {"position", [](UIItem& i) { i.moveTo(i.getPosition().getX() + 5.0f, i.getPosition().getY(), 0.0f, 0); }},
        {"position in 3D", [](UIItem& i) { i.moveTo3D(Vector3(-3.0f, 8.0f, 1.0f), 0.0f, 0); }},
        {"rotation", [](UIItem& i) { i.rotateTo(i.getRotation().getZ() + 30.0f, 0.0f, 0); }},
        {"rotation in 3D", [](UIItem& i) { i.rotateTo3D(Vector3(0.0f, 0.0f, 75.0f), 0.0f, 0); }},
        {"scale", [](UIItem& i) { i.scaleTo(1.1f, 1.9f, 0.0f, 0); }},
        {"scale in 3D", [](UIItem& i) { i.scaleTo3D(Vector3(0.6f, 1.2f, 1.0f), 0.0f, 0); }},
        {"offset", [](UIItem& i) { i.offsetTo(-7.0f, 2.5f, 0.0f, 0); }},
        {"colour", [](UIItem& i) { i.colorTo(0.9f, 0.125f, 0.3f, 0.5f, 0.0f, 0); }},
        {"colour vector", [](UIItem& i) { i.colorTo4(Vector4(0.2f, 0.4f, 0.6f, 0.7f), 0.0f, 0); }},
        {"alpha", [](UIItem& i) { i.fadeTo(0.25f, 0.0f, 0); }},
        {"added colour", [](UIItem& i) { i.addColorTo(0.0f, 0.2f, 0.9f, 0.4f, 0.0f, 0); }},
        {"added colour vector", [](UIItem& i) { i.addColorTo4(Vector4(0.5f, 0.0f, 0.1f, 1.0f), 0.0f, 0); }},
        {"multiplier", [](UIItem& i) { i.setColorMultiplier(0.5f, 0.3f, 0.75f, 1.0f); }},
        {"screen offset", [](UIItem& i) { i.setScreenOffset(3.0f, 11.0f); }},
        {"effect point", [](UIItem& i) { i.moveToEffectPoint(480.0f, 270.0f, 0.0f, 0); }},
        {"shake", [](UIItem& i) {
             // buildChain has left a shake running with smaller amplitudes. The update of length 0
             // draws new offsets, which is the write under test; the fields themselves show only
             // through it.
             i.shakeTime = 1.0f;
             i.shakeAmplitude[0] = 9.0f;
             (void)i.update(0.0f);
         }},
        {"shake ended", [](UIItem& i) {
             i.shakeTime = 0.0f;
             (void)i.update(0.0f);
         }},
        {"flags", [](UIItem& i) { i.setFlags(i.getFlags() ^ (UIItem::kInheritRotation | UIItem::kInheritWorldColour)); }},
        {"added flags", [](UIItem& i) { i.addFlags(UIItem::kInheritAlpha | UIItem::kInheritScale); }},
        {"cleared flags", [](UIItem& i) { i.clearFlags(UIItem::kInheritPosition | UIItem::kParentAddColour); }},
        {"negative zero", [](UIItem& i) { i.rotateTo(-0.0f, 0.0f, 0); }},
        {"an ease", [](UIItem& i) {
             // A quarter of the ease is run, so the state must follow a value written by the
             // per-frame step and not by the setter.
             i.moveTo(40.0f, 20.0f, 1.0f, 0);
             (void)i.update(0.25f);
         }},
    };
    // 0xFF inherits everything and 0x7F everything but kInheritWorldColour. 0xA5 takes entries 0,
    // 2, 5 and 7 of kInheritBits and 0x5A the other four, so each flag is met both set and clear.
    for (const int mix : {0xFF, 0x7F, 0xA5, 0x5A}) {
        for (const Write& write : writes) {
            // The leaf is read in each case: a write at level 0 has to pass through the middle
            // widget, whose flags decide how much of it arrives.
            for (int level = 0; level < 3; ++level) {
                UIItem items[3];
                buildChain(items, inheritMix(mix));
                (void)items[2].getWorldState();
                write.apply(items[level]);
                SCOPED_TRACE(testing::Message() << write.what << " at level " << level << ", mix " << mix);
                expectWorldStateMatchesQueries(items[2]);
            }
        }
    }
    // A new parent, and a parent made where a deleted one stood.
    UIItem items[3];
    buildChain(items, inheritMix(0xFF));
    UIItem other;
    // Placed far from the chain, so that the old parent's place cannot pass for the new one.
    other.moveTo(500.0f, 300.0f, 0.0f, 0);
    (void)items[2].getWorldState();
    items[2].setParent(&other);
    expectWorldStateMatchesQueries(items[2]);
    // Raw storage lets two widgets live one after the other at the same address, which ordinary
    // allocation would not promise. It must be aligned for a UIItem.
    alignas(UIItem) unsigned char room[sizeof(UIItem)];
    UIItem* first = new (room) UIItem;
    first->moveTo(1.0f, 2.0f, 0.0f, 0);
    // The state is asked for right after this, so the leaf has kept values that were worked out
    // with the first parent.
    items[2].setParent(first);
    (void)items[2].getWorldState();
    first->~UIItem();
    // The new parent has the address of the old one, so comparing addresses cannot tell them
    // apart. A state kept on that alone would still use 1, 2 where the parent now stands at -60,
    // 9.
    UIItem* second = new (room) UIItem;
    second->moveTo(-60.0f, 9.0f, 0.0f, 0);
    expectWorldStateMatchesQueries(items[2]);
    // The leaf outlives the widget in the storage, so it is taken off before that one is
    // destroyed.
    items[2].setParent(nullptr);
    // A widget made by placement new is not destroyed with its storage; the destructor has to be
    // called by hand.
    second->~UIItem();
}
