// The save point's question on the field: a centred list of one or two
// entries that a scene script opens with a kind and waits on. Its first
// entry hands over to the field's save menu (save or load by the kind) and
// comes back to the list when the save menu is done; the second, or a
// cancel, closes it with a short fade.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"

class FieldMap;
class UIItem_List;

class ScpSaveMenu : public ScriptSaveMenuBase {
public:
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kChoosing = 2;
    static constexpr std::int32_t kInSaveMenu = 3;
    static constexpr std::int32_t kDisappearing = 8;
    // The entries' values.
    static constexpr std::int64_t kOpenSaveMenu = 0;
    static constexpr std::int64_t kLeave = 2;
    // Entry texts of a kind: the first, and the second (0 for none).
    struct Entries {
        std::int32_t first;
        std::int32_t second;
    };
    static Entries entriesOf(std::int32_t kind);
    // The save menu's operation the first entry opens (load for kinds 2
    // and 4, save for the others).
    static std::int32_t saveMenuKindOf(std::int32_t kind);

    explicit ScpSaveMenu(FieldMap* field);
    ~ScpSaveMenu() override;
    ScpSaveMenu(const ScpSaveMenu&) = delete;
    ScpSaveMenu& operator=(const ScpSaveMenu&) = delete;

    void open(std::int32_t kind) override;
    void update(float dt) override;
    void render() override;
    void release() override;
    Progress getProgress() const override { return {m_state, m_kind, m_messageWindowTaken ? 1 : 0, 0}; }

    std::int32_t getState() const { return m_state; }
    UIItem_List* getList() const { return m_list; }
    // The application's mode word as open found it (given back at the end).
    std::int32_t getSavedModeWord() const { return m_savedModeWord; }

private:
    void choose();
    void beginClose();
    void setState(std::int32_t state);

    FieldMap* m_field;
    UIItem_List* m_list = nullptr;
    std::int32_t m_state = kClosed;
    bool m_messageWindowTaken = false;
    std::int32_t m_savedModeWord = 0;
};
