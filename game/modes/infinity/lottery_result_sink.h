// Where the lottery's results go as the scripts hand them out one by one:
// the camp lottery screen's result display, above the application, sets
// itself on the run while it shows them.
#pragma once

#include <cstdint>

class LotteryResultSink {
public:
    virtual ~LotteryResultSink() = default;
    // isNew: the item had never been obtained; last: no entry follows.
    virtual void addResult(std::uint16_t id, bool isNew, bool last) = 0;
};
