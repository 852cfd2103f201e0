// The base of every screen a mini-game builds out of widgets: a widget that
// owns an ordered list of widgets (linked through their own list element),
// updates them and draws them in list order, later ones over earlier ones.
#pragma once

#include "game/ui/ui_item.h"

class MiniGameUIMgrBase : public UIItem {
public:
    MiniGameUIMgrBase() = default;
    // Deletes every listed widget in list order.
    ~MiniGameUIMgrBase() override;

    // Appends the widget (null is ignored). With moveToEnd a listed widget
    // becomes the last one; without it a listed widget stays where it is.
    void addItem(UIItem* item, bool moveToEnd);
    // Unlinks the widget without deleting it; null or an unlisted one is ignored.
    void removeItem(UIItem* item);
    // Deletes every listed widget; the manager stays.
    virtual void releaseItems();
    bool contains(const UIItem* item) const;

    // False while the manager (or an ancestor) is hidden, and then nothing
    // advances; else each listed widget that is not hidden is updated.
    bool update(float dt) override;
    // The listed widgets that are not hidden, whatever the manager's state.
    void render3D() override;
    void render() override;

    UIItem* items = nullptr;
};
