// The widget manager base of the mini-games' screens: its list kept in
// order without duplicates, what a hidden manager or widget updates and
// draws, and which widgets it deletes.
#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/common/minigame_ui_mgr_base.h"

namespace {

// A widget that counts its passes and notes its deletion.
class CountingItem : public UIItem {
public:
    // The counter is borrowed and written in the destructor, so it must outlive the widget.
    // Without one, the deletion goes uncounted.
    explicit CountingItem(int* deleted = nullptr) : m_deleted(deleted) {}
    ~CountingItem() override {
        if (m_deleted != nullptr) {
            ++*m_deleted;
        }
    }
    // Counting comes first and the base's result is handed on, so the manager gets the same answer
    // as from a plain widget.
    bool update(float dt) override {
        ++updates;
        return UIItem::update(dt);
    }
    void render() override { ++renders; }
    void render3D() override { ++renders3D; }
    int updates = 0;
    int renders = 0;
    int renders3D = 0;

private:
    int* m_deleted;
};

// Walks the manager's own links from its head, so a wrong link shows up as a wrong order. An empty
// list gives an empty vector.
std::vector<UIItem*> listed(const MiniGameUIMgrBase& manager) {
    std::vector<UIItem*> items;
    for (UIItem* at = manager.items; at != nullptr; at = at->m_next) {
        items.push_back(at);
    }
    return items;
}

TEST(MiniGameUIMgrBase, KeepsItsListInOrderWithoutDuplicates) {
    MiniGameUIMgrBase manager;
    auto* a = new CountingItem();
    auto* b = new CountingItem();
    auto* c = new CountingItem();
    struct Step {
        const char* what;
        UIItem* item;
        bool moveToEnd;
        bool remove;
        std::vector<UIItem*> after;
    };
    const Step steps[] = {
        {"appended", a, false, false, {a}},
        {"appended after", b, false, false, {a, b}},
        {"a listed one without the flag stays", a, false, false, {a, b}},
        {"null changes nothing", nullptr, true, false, {a, b}},
        {"appended last", c, false, false, {a, b, c}},
        {"the flag moves a listed one to the end", a, true, false, {b, c, a}},
        {"removed from the middle", c, false, true, {b, a}},
        {"removing what is not listed changes nothing", c, false, true, {b, a}},
        {"removing null changes nothing", nullptr, false, true, {b, a}},
    };
    // The steps build on each other: every row starts from the list the row before it left. With
    // {a, b, c} listed, moving a gives {b, c, a}, and removing c then gives {b, a}.
    for (const Step& step : steps) {
        if (step.remove) {
            manager.removeItem(step.item);
        } else {
            manager.addItem(step.item, step.moveToEnd);
        }
        EXPECT_EQ(listed(manager), step.after) << step.what;
    }
    EXPECT_EQ(c->m_next, nullptr) << "a removed widget keeps no link";
    // The last steps took c off the list, so the test has to delete it. The manager's destructor
    // deletes a and b, which are still listed.
    delete c;
}

TEST(MiniGameUIMgrBase, AHiddenManagerOrWidgetIsNotUpdatedNorDrawn) {
    MiniGameUIMgrBase manager;
    auto* shown = new CountingItem();
    auto* hidden = new CountingItem();
    auto* under = new CountingItem();
    auto* hiddenParent = new CountingItem();
    auto* child = new CountingItem();
    hidden->hide();
    // Only this widget has the manager itself as parent; shown has none. The two part ways once
    // the manager is hidden.
    under->setParent(&manager);
    hiddenParent->hide();
    child->setParent(hiddenParent);
    for (UIItem* item : {static_cast<UIItem*>(shown), static_cast<UIItem*>(hidden), static_cast<UIItem*>(under),
                         static_cast<UIItem*>(hiddenParent), static_cast<UIItem*>(child)}) {
        manager.addItem(item, false);
    }
    EXPECT_TRUE(manager.update(0.1f));
    manager.render();
    manager.render3D();
    for (const CountingItem* item : {shown, under}) {
        EXPECT_EQ(item->updates, 1);
        EXPECT_EQ(item->renders, 1);
        EXPECT_EQ(item->renders3D, 1);
    }
    for (const CountingItem* item : {hidden, hiddenParent, child}) {
        // The counters only go up from 0, so a sum of 0 proves that none of the three passes
        // reached the widget.
        EXPECT_EQ(item->updates + item->renders + item->renders3D, 0);
    }
    manager.hide();
    EXPECT_FALSE(manager.update(0.1f));
    manager.render();
    EXPECT_EQ(shown->updates, 1) << "nothing advances under a hidden manager";
    EXPECT_EQ(shown->renders, 1);
    manager.render3D();
    EXPECT_EQ(shown->renders3D, 2) << "the 3D pass does not ask the manager";
    // The second 3D pass takes shown from 1 to 2, while under stays at 1 because its parent is now
    // hidden.
    EXPECT_EQ(under->renders3D, 1) << "but a widget under it counts as hidden";
}

TEST(MiniGameUIMgrBase, DeletesItsListedWidgetsOnly) {
    // Declared outside the manager's block, because the manager's destructor still adds to it at
    // the closing brace.
    int deleted = 0;
    auto* removed = new CountingItem(&deleted);
    {
        MiniGameUIMgrBase manager;
        manager.addItem(new CountingItem(&deleted), false);
        manager.addItem(removed, false);
        manager.addItem(new CountingItem(&deleted), false);
        // Removing a widget hands it back to the caller undeleted, so releaseItems() finds two of
        // the three.
        manager.removeItem(removed);
        manager.releaseItems();
        EXPECT_EQ(deleted, 2);
        // The head must be null after the release, or the destructor would walk widgets that are
        // already deleted.
        EXPECT_EQ(manager.items, nullptr);
        manager.addItem(new CountingItem(&deleted), false);
    }
    EXPECT_EQ(deleted, 3) << "the destructor deletes what is still listed";
    delete removed;
    EXPECT_EQ(deleted, 4);
}

}  // namespace
