// The character-animation manager the framework application creates and
// starts: a store of 4096 entries and the list of registered controllers.
// Least form: the controllers themselves come with the character animation
// controllers; this holds their registrations.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FAnimationManager : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kStoreEntries = 4096;

    struct Entry {
        void* m_controller;
        Entry* m_next;
    };

    FAnimationManager() = default;
    FAnimationManager(const FAnimationManager&) = delete;
    FAnimationManager& operator=(const FAnimationManager&) = delete;
    ~FAnimationManager();

    // 0, or 13 when the store cannot be allocated.
    int start();
    void stop();
    // Forgets every registration.
    void release();
    bool isStarted() const { return m_store != nullptr; }

    // Files a controller in a free store entry at the list's head; false
    // when the manager is stopped or the store is full.
    bool registerController(void* controller);
    bool unregisterController(void* controller);
    std::uint32_t count() const { return m_count; }

private:
    Entry* m_store = nullptr;
    Entry* m_free = nullptr;
    Entry* m_list = nullptr;
    std::uint32_t m_count = 0;
};
