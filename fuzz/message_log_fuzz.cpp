// Fuzz target of the message log: the input is split into messages (a
// colour, a name and a text, each length-prefixed) that go through the log's
// filter during an event and outside one, with page commits between them;
// every stored page is joined and measured through the landed font on the
// null device, and the window's entry heights are walked. Texts are exactly
// sized, so nothing past a message may be read, and every page must stay
// within its four parts with its terminator.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/text_fuzz_app.h"
#include "game/missions/msg_log.h"

namespace {

// length-prefixed bytes of the input, or what is left of it.
std::string take(const std::uint8_t* data, std::size_t size, std::size_t& at, std::size_t limit) {
    if (at >= size) {
        return {};
    }
    std::size_t length = data[at++];
    length = length * 8 < limit ? length * 8 : limit;
    length = length < size - at ? length : size - at;
    std::string out(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextFuzz::startRendering();
    static const TextFuzz::Folder folder("message_log");
    static KX3App& app = TextFuzz::appWithSmallFont(folder);
    (void)app;
    static MsgLog* log = new MsgLog();
    log->clear();
    std::size_t at = 0;
    while (at < size) {
        const std::int32_t colour = static_cast<std::int8_t>(data[at++]) * 37;
        const std::string name = take(data, size, at, 200);
        const std::string text = take(data, size, at, 4000);
        log->addMessage(name.c_str(), text.data(), colour, text.size());
        if ((colour & 1) != 0) {
            log->commitPage();
        }
    }
    log->commitPending();
    char page[MsgLog::kPageSize];
    for (std::uint32_t n = 0; n < log->getCount(); ++n) {
        const std::uint32_t slot = log->slotOf(n);
        log->joinText(slot, page);
        if (page[MsgLog::kPageSize - 1] != 0 || log->getSlot(slot).name[MsgLogEntry::kNameSize - 1] != 0) {
            __builtin_trap();
        }
        if (log->entryHeight(n) < 0.0f) {
            __builtin_trap();
        }
    }
    return 0;
}
