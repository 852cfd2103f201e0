// The endless dungeon's weighted list: candidates with parallel weights and
// one draw that takes a number of them out without replacement, from a
// repeatable stream (or the framework random when none is given). Every
// weighted choice of the mode goes through it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/array.h"
#include "framework/core/math_helpers.h"
#include "game/modes/infinity/rand_mgr.h"

template <class T>
class LotteryList {
    static_assert(std::is_trivially_copyable_v<T>, "candidates are plain values");

public:
    // 0, or 13 when memory runs short (nothing is added then).
    std::int32_t add(const T& item, float weight) {
        const std::uint32_t n = items.count();
        if (items.pushBack(item) != Zizuz::ZE_RESULT_NO_ERROR) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
        if (weights.pushBack(weight) != Zizuz::ZE_RESULT_NO_ERROR) {
            // The two stay parallel: the item goes again.
            items.m_count = n;
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    std::uint32_t count() const { return items.count(); }
    void clear() {
        items.reset();
        weights.reset();
    }
    // Empty, keeping the room for the next filling.
    void rewind() {
        if (items.isOwned() && weights.isOwned()) {
            items.m_count = 0;
            weights.m_count = 0;
        } else {
            clear();
        }
    }

    // Takes count items: afterwards the list holds them in draw order with
    // their weights, the rest outputs what was not drawn in list order. A
    // list shorter than count draws nothing and stays as it is.
    LotteryList& draw(std::uint32_t count, RandMgr* stream, Zizuz::PArray<T>* drawn = nullptr,
                      Zizuz::PArray<T>* restItems = nullptr, Zizuz::PArray<float>* restWeights = nullptr) {
        clearOutputs(drawn, restItems, restWeights);
        if (items.count() < count) {
            if (drawn != nullptr && drawn != &items) {
                (void)drawn->assign(items);
            }
            return *this;
        }
        Zizuz::PArray<T> remaining;
        Zizuz::PArray<float> remainingWeights;
        moveInto(remaining, items);
        moveInto(remainingWeights, weights);
        if (count == 0) {
            copyRest(remaining, remainingWeights, restItems, restWeights);
            return *this;
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            if (restItems != nullptr) {
                restItems->reset();
            }
            if (restWeights != nullptr) {
                restWeights->reset();
            }
            const std::uint32_t chosen = pickIndex(remainingWeights, stream);
            Zizuz::PArray<T> nextItems;
            Zizuz::PArray<float> nextWeights;
            for (std::uint32_t i = 0; i < remaining.count(); ++i) {
                if (i == chosen) {
                    (void)add(remaining[i], remainingWeights[i]);
                    continue;
                }
                (void)nextItems.pushBack(remaining[i]);
                (void)nextWeights.pushBack(remainingWeights[i]);
                if (restItems != nullptr) {
                    (void)restItems->pushBack(remaining[i]);
                }
                if (restWeights != nullptr) {
                    (void)restWeights->pushBack(remainingWeights[i]);
                }
            }
            moveInto(remaining, nextItems);
            moveInto(remainingWeights, nextWeights);
        }
        if (drawn != nullptr && drawn != &items) {
            (void)drawn->assign(items);
        }
        return *this;
    }

    // The index one draw of the weights takes: the first whose running
    // total passes u times the sum; the last when none does (all weights 0,
    // or u at 1).
    static std::uint32_t pickIndex(const Zizuz::PArray<float>& w, RandMgr* stream) {
        float sum = 0.0f;
        for (float v : w) {
            sum += v;
        }
        const float u = stream != nullptr ? stream->nextFloat()
                                          : static_cast<float>(randomUint()) * (1.0f / 4294967296.0f);
        const float target = u * sum;
        float running = 0.0f;
        for (std::uint32_t i = 0; i < w.count(); ++i) {
            running += w[i];
            if (running > target) {
                return i;
            }
        }
        return w.count() > 0 ? w.count() - 1 : 0;
    }

    Zizuz::PArray<T> items;
    Zizuz::PArray<float> weights;

private:
    template <class E>
    static void moveInto(Zizuz::PArray<E>& to, Zizuz::PArray<E>& from) {
        to.reset();
        to.m_els = from.m_els;
        to.m_count = from.m_count;
        from.m_els = nullptr;
        from.m_count = 0;
    }
    void clearOutputs(Zizuz::PArray<T>* drawn, Zizuz::PArray<T>* restItems, Zizuz::PArray<float>* restWeights) {
        if (restItems != nullptr && restItems != &items) {
            restItems->reset();
        }
        if (restWeights != nullptr && restWeights != &weights) {
            restWeights->reset();
        }
        if (drawn != nullptr && drawn != &items) {
            drawn->reset();
        }
    }
    static void copyRest(const Zizuz::PArray<T>& rest, const Zizuz::PArray<float>& restW, Zizuz::PArray<T>* restItems,
                         Zizuz::PArray<float>* restWeights) {
        if (restItems != nullptr) {
            (void)restItems->assign(rest);
        }
        if (restWeights != nullptr) {
            (void)restWeights->assign(restW);
        }
    }
};

// The weighted draw of the layer passes: the same list.
template <class T>
using MazePickList = LotteryList<T>;
template <class T>
using MazeWeightedList = LotteryList<T>;
