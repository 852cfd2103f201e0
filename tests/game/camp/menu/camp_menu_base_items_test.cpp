// The camp-style menus' widget lists: the foreground list's busy test.
#include <gtest/gtest.h>

#include "game/camp/camp_menu_base.h"
#include "game/ui/ui_item.h"

namespace {

// The busy test of the foreground list, asked again after each change that
// could start an ease: a list once found idle answers anew.
TEST(CampMenuBase, TheListIsBusyWhileAShownMemberEases) {
    // Only first and second start on the foreground list. The parent is on no list and matters
    // just through first, late joins near the end, and back goes on the separate back list, which
    // the busy test does not look at.
    CampMenuBase menu;
    UIItem parent;
    UIItem first;
    UIItem second;
    UIItem late;
    UIItem back;
    first.setParent(&parent);
    menu.addUIItem(&first);
    menu.addUIItem(&second);
    menu.addBackItem(&back);
    // The widgets are passed as arguments because a lambda that captures nothing converts to a
    // plain function pointer, and one that captures does not.
    struct Step {
        const char* what;
        void (*apply)(UIItem& parent, UIItem& first, UIItem& second, UIItem& late, UIItem& back, CampMenuBase& menu);
        bool busy;
    };
    // The steps build on each other, so their order matters. Time moves only for second, in the
    // step that ends its fade. The resize of first therefore keeps running: hiding the parent
    // silences it, showing the parent makes the list busy again, and kNeverAnimating takes it out
    // for good. In the same way late is already moving when it joins, so joining alone turns the
    // answer to true.
    const Step steps[] = {
        {"at rest", [](UIItem&, UIItem&, UIItem&, UIItem&, UIItem&, CampMenuBase&) {}, false},
        {"an instant write", [](UIItem&, UIItem& f, UIItem&, UIItem&, UIItem&, CampMenuBase&) {
             f.addColorTo(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0);
         }, false},
        {"a fade", [](UIItem&, UIItem&, UIItem& s, UIItem&, UIItem&, CampMenuBase&) { s.fadeTo(0.0f, 0.5f, 0); }, true},
        {"the fade ended", [](UIItem&, UIItem&, UIItem& s, UIItem&, UIItem&, CampMenuBase&) { (void)s.update(1.0f); },
         false},
        {"a resize", [](UIItem&, UIItem& f, UIItem&, UIItem&, UIItem&, CampMenuBase&) { f.sizeTo(8.0f, 8.0f, 1.0f, 0); },
         true},
        {"its parent hidden", [](UIItem& p, UIItem&, UIItem&, UIItem&, UIItem&, CampMenuBase&) { p.hide(); }, false},
        {"its parent shown", [](UIItem& p, UIItem&, UIItem&, UIItem&, UIItem&, CampMenuBase&) { p.show(); }, true},
        {"left out of the busy test", [](UIItem&, UIItem& f, UIItem&, UIItem&, UIItem&, CampMenuBase&) {
             f.addFlags(UIItem::kNeverAnimating);
         }, false},
        {"a busy widget off the list", [](UIItem&, UIItem&, UIItem&, UIItem& l, UIItem&, CampMenuBase&) {
             l.moveTo(0.0f, 9.0f, 1.0f, 0);
         }, false},
        {"a back widget busy", [](UIItem&, UIItem&, UIItem&, UIItem&, UIItem& b, CampMenuBase&) {
             b.moveTo(0.0f, 9.0f, 1.0f, 0);
         }, false},
        {"the busy widget joins", [](UIItem&, UIItem&, UIItem&, UIItem& l, UIItem&, CampMenuBase& m) { m.addUIItem(&l); },
         true},
        {"the lists forgotten", [](UIItem&, UIItem&, UIItem&, UIItem&, UIItem&, CampMenuBase& m) { m.clearItemLists(); },
         false},
    };
    for (const Step& step : steps) {
        step.apply(parent, first, second, late, back, menu);
        // Asked twice on purpose: asking must not change the answer, and an idle answer must not
        // stick once a later step starts an ease.
        EXPECT_EQ(menu.isAnimating(), step.busy) << step.what;
        EXPECT_EQ(menu.isAnimating(), step.busy) << step.what << ", asked again";
    }
}

}  // namespace
