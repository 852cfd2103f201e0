// The manager's store is one block of entries chained into a free list.
#include "framework/animation/animation_manager.h"

#include "engine/core/log.h"

FAnimationManager::~FAnimationManager() { stop(); }

// Calling it again while the store exists returns 0 at once and leaves the registrations as they
// are.
int FAnimationManager::start() {
    if (m_store != nullptr) {
        return 0;
    }
    m_store = static_cast<Entry*>(Zizuz::memAlignedAlloc(sizeof(Entry) * kStoreEntries, alignof(Entry)));
    if (m_store == nullptr) {
        return 13;
    }
    m_free = nullptr;
    // Chaining from the last entry down leaves m_store[0] at the head, so a fresh store hands out
    // its entries in index order.
    for (std::uint32_t index = kStoreEntries; index > 0; --index) {
        m_store[index - 1] = Entry{nullptr, m_free};
        m_free = &m_store[index - 1];
    }
    m_list = nullptr;
    m_count = 0;
    return 0;
}

void FAnimationManager::stop() {
    Zizuz::PMemoryBase::operator delete(m_store);
    m_store = nullptr;
    m_free = nullptr;
    m_list = nullptr;
    m_count = 0;
}

// Unlike stop, this keeps the store, so controllers can be registered again without another start.
void FAnimationManager::release() {
    while (m_list != nullptr) {
        Entry* entry = m_list;
        // The list head moves on first, because the next line reuses the entry's link for the free
        // list.
        m_list = entry->m_next;
        *entry = Entry{nullptr, m_free};
        m_free = entry;
    }
    m_count = 0;
}

bool FAnimationManager::registerController(void* controller) {
    if (m_free == nullptr || controller == nullptr) {
        if (m_store != nullptr && controller != nullptr) {
            Zizuz::logPrintf(1, "FAnimationManager: store full (%u entries)\n", kStoreEntries);
        }
        return false;
    }
    Entry* entry = m_free;
    m_free = entry->m_next;
    *entry = Entry{controller, m_list};
    m_list = entry;
    m_count += 1;
    return true;
}

bool FAnimationManager::unregisterController(void* controller) {
    // link is the address of the pointer leading to the entry, either m_list or the previous
    // m_next, so removing the head needs no case of its own.
    for (Entry** link = &m_list; *link != nullptr; link = &(*link)->m_next) {
        if ((*link)->m_controller == controller) {
            Entry* entry = *link;
            *link = entry->m_next;
            *entry = Entry{nullptr, m_free};
            m_free = entry;
            m_count -= 1;
            return true;
        }
    }
    return false;
}
