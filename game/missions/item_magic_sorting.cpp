// The order of the magic lists: crafts and arts by element, then by sort
// number within each element; brave orders by character, then by sort
// number. Rows are looked up once per sort.
#include <utility>

#include "game/missions/item_manager.h"
#include "game/missions/magic_row_fields.h"

namespace {

// Two exchange passes over parallel ids and rows: the first orders by the
// key, the second by sort number within runs of equal key. A missing row
// neither moves nor ends a run.
template <class T, class Key>
void exchangeSort(T* entries, const MagicRow** rows, std::uint32_t n, Key key) {
    for (std::uint32_t p = 0; p + 1 < n; ++p) {
        for (std::uint32_t k = p + 1; k < n; ++k) {
            if (rows[p] != nullptr && rows[k] != nullptr && key(entries[k], *rows[k]) < key(entries[p], *rows[p])) {
                std::swap(entries[p], entries[k]);
                std::swap(rows[p], rows[k]);
            }
        }
    }
    for (std::uint32_t p = 0; p < n; ++p) {
        for (std::uint32_t k = p + 1; k < n; ++k) {
            if (rows[p] == nullptr || rows[k] == nullptr) {
                continue;
            }
            if (key(entries[k], *rows[k]) != key(entries[p], *rows[p])) {
                break;
            }
            if (MagicFields::sortNumber(*rows[k]) < MagicFields::sortNumber(*rows[p])) {
                std::swap(entries[p], entries[k]);
                std::swap(rows[p], rows[k]);
            }
        }
    }
}

}  // namespace

void ItemManager::sortMagicList(MagicIdList& list, std::uint16_t dropped) const {
    MagicIdList kept;
    for (std::uint16_t id : list) {
        if (id != dropped) {
            (void)kept.pushBack(id);
        }
    }
    Zizuz::PArray<const MagicRow*> rows;
    if (rows.resize(kept.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    for (std::uint32_t n = 0; n < kept.count(); ++n) {
        rows[n] = findMagic(kept[n]);
    }
    exchangeSort(kept.begin(), rows.begin(), kept.count(),
                 [](std::uint16_t, const MagicRow& row) { return MagicFields::element(row); });
    (void)list.assign(kept);
}

void ItemManager::sortBraveOrders() {
    Zizuz::PArray<BraveOrder>& list = m_area.braveOrders;
    Zizuz::PArray<const MagicRow*> rows;
    if (rows.resize(list.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        rows[n] = findMagic(list[n].magicId);
    }
    exchangeSort(list.begin(), rows.begin(), list.count(),
                 [](const BraveOrder& entry, const MagicRow&) { return entry.chrId; });
}
