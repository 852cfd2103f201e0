// The integer and string expression evaluators and the typed-operand reader.
// Every read is bounded by the image; arithmetic wraps as 32-bit two's
// complement and never traps.
#include <climits>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/function_work.h"
#include "game/script/script_text.h"
#include "game/script/kx3_script.h"
#include "game/script/script_math.h"
#include "game/script/script_thread.h"

namespace {

constexpr std::uint32_t kIntStackSize = 100;
constexpr std::uint32_t kStrStackSize = 4;
constexpr std::uint32_t kStrEntrySize = 128;
// Nested commands inside expressions inside nested commands: a damaged image
// could otherwise recurse until the native stack ends.
constexpr std::uint32_t kMaxNesting = 16;

// Shared by all string evaluations: the pointer evalStrExpression returns stays valid, but the
// next evaluation, a nested one included, replaces its text.
char g_strResult[kStrEntrySize];

std::int32_t divide(ScriptThread& thread, std::int32_t left, std::int32_t right, bool remainder) {
    // A zero divisor is only logged here; the result still comes from ScriptMath.
    if (right == 0) {
        frameworkLog(1, "%s(%d): %s by 0 in an expression gives 0\n", thread.scriptNameForMessages(),
                     static_cast<int>(thread.m_line), remainder ? "remainder" : "division");
    }
    return remainder ? ScriptMath::mod(left, right) : ScriptMath::div(left, right);
}

// Runs the command at pos as part of an expression; the offset it left, or
// the end of the image (with the thread marked faulty) when it did not move on.
std::uint32_t runNestedCommand(KX3Script& script, ScriptThread& thread, std::uint32_t pos) {
    // The depth is kept in the thread, so integer and string expressions that nest in each other
    // count against the same limit.
    if (thread.m_nesting >= kMaxNesting) {
        frameworkLog(1, "%s(%d): commands nested deeper than %u in expressions\n", thread.scriptNameForMessages(),
                     static_cast<int>(thread.m_line), kMaxNesting);
        thread.m_codeFault = true;
        return thread.m_imageSize;
    }
    if (!thread.codeAvailable(pos, 1)) {
        thread.m_codeFault = true;
        return thread.m_imageSize;
    }
    const std::uint8_t opcode = thread.m_image[pos];
    // The command finds its own start in m_codeOffset and leaves its end there, while the
    // evaluators keep their position in a local pos.
    thread.m_codeOffset = pos;
    ++thread.m_nesting;
    // The evaluators fetch the result from the thread's script when it has one, so the command has
    // to run on that same script.
    KX3Script* current = thread.m_script != nullptr ? thread.m_script : &script;
    current->dispatch(&thread, opcode);
    --thread.m_nesting;
    // Demanding an offset beyond pos makes each nested command consume at least one byte, so an
    // expression cannot loop on the same command forever.
    if (thread.m_image == nullptr || thread.m_codeOffset <= pos || (thread.m_flags & ScriptThread::kRunning) == 0) {
        // The command waits or ended the thread: the expression cannot go on.
        thread.m_codeFault = true;
        return thread.m_imageSize;
    }
    return thread.m_codeOffset;
}

}  // namespace

// Runs stack code that ends at byte 1: values are pushed, and a binary operation replaces the top
// two by its result. The codes 0 (value 7), 0 (value 5), 13, 1 push 7 and 5 and return 7 - 5 = 2.
// Afterwards m_codeOffset lies just past the end byte, or at the image's end if the thread is
// faulty; the value on top is returned in both cases.
std::int32_t KX3Script::evalIntExpression(ScriptThread* thread, std::int32_t initial) {
    std::int32_t stack[kIntStackSize];
    std::uint32_t top = 0;
    // An expression that holds nothing but its end byte returns this value.
    stack[0] = initial;
    bool overflowReported = false;
    // The byte at m_codeOffset is skipped, so the caller must leave the offset one byte before the
    // expression.
    std::uint32_t pos = thread->m_codeOffset + 1;
    KX3App* app = getApp();

    auto push = [&](std::int32_t value) {
        // Slot 0 belongs to the initial value, which leaves 99 slots for pushes. A value beyond
        // them is dropped, and the log is written once per expression.
        if (top + 1 < kIntStackSize) {
            stack[++top] = value;
        } else if (!overflowReported) {
            overflowReported = true;
            frameworkLog(1, "%s(%d): more than %u values on the expression stack\n", thread->scriptNameForMessages(),
                         static_cast<int>(thread->m_line), kIntStackSize);
        }
    };
    // The bottom value is never popped: an operation short of values reads it.
    auto binary = [&](auto op) {
        // The value pushed last is the right operand, which matters for subtraction, division and
        // the comparisons. With only 5 in slot 0 an addition gives 5 + 5 = 10 and top stays 0.
        const std::int32_t right = stack[top];
        const std::int32_t left = top > 0 ? stack[top - 1] : stack[0];
        if (top > 0) {
            --top;
        }
        stack[top] = op(left, right);
    };

    for (;;) {
        // The flag is tested before every byte, so a fault raised during the previous operation,
        // such as a nested command, ends the loop here.
        if (thread->m_codeFault || !thread->codeAvailable(pos, 1)) {
            thread->m_codeFault = true;
            break;
        }
        const std::uint8_t byte = thread->m_image[pos++];
        if (byte == 1) {
            break;
        }
        switch (byte) {
            case 0: push(thread->readCode<std::int32_t>(pos)); break;
            case 2: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l == r); }); break;
            case 3: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l != r); }); break;
            case 4: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l < r); }); break;
            case 5: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l > r); }); break;
            case 6: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l <= r); }); break;
            case 7: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l >= r); }); break;
            // Unary operations rewrite the top value in place, so they work at any depth, even on
            // the initial value alone.
            case 8: stack[top] = stack[top] == 0 ? 1 : 0; break;
            // There is no short circuit: both sides are already evaluated, so a nested command on
            // the right has run even when the left is 0.
            case 9: binary([](std::int32_t l, std::int32_t r) { return std::int32_t(l != 0 && r != 0); }); break;
            // Bitwise, unlike code 9: the operands 2 and 1 give 0 here but 1 there.
            case 10:
            case 25: binary([](std::int32_t l, std::int32_t r) { return l & r; }); break;
            case 11:
            case 27: binary([](std::int32_t l, std::int32_t r) { return l | r; }); break;
            case 12:
            case 23: binary(ScriptMath::add); break;
            case 13:
            case 24: binary(ScriptMath::sub); break;
            case 14: stack[top] = ScriptMath::sub(0, stack[top]); break;
            case 15:
            case 26: binary([](std::int32_t l, std::int32_t r) { return l ^ r; }); break;
            case 16:
            case 20: binary(ScriptMath::mul); break;
            case 17:
            case 21: binary([&](std::int32_t l, std::int32_t r) { return divide(*thread, l, r, false); }); break;
            case 18:
            case 22: binary([&](std::int32_t l, std::int32_t r) { return divide(*thread, l, r, true); }); break;
            case 28:
                // After a failed command a value is still pushed, but the fault flag ends the loop
                // on the next round.
                pos = runNestedCommand(*this, *thread, pos);
                push(thread->m_script != nullptr ? thread->m_script->m_intResult : m_intResult);
                break;
            case 29: stack[top] = ~stack[top]; break;
            case 30: {
                // Operands are read before app is tested, here and in the cases below, so pos
                // moves past them even when there is no app and 0 is pushed.
                const std::uint16_t flag = thread->readCode<std::uint16_t>(pos);
                push(app != nullptr && app->checkFlag(flag) ? 1 : 0);
                break;
            }
            case 31: push(getVar(thread->readCode<std::uint8_t>(pos))); break;
            case 32: {
                const std::uint8_t kind = thread->readCode<std::uint8_t>(pos);
                push(app != nullptr ? app->getSystemValue(kind) : 0);
                break;
            }
            case 33: {
                // The two reads are separate statements because call arguments have no fixed order
                // of evaluation, and id comes before kind in the code.
                const std::uint16_t id = thread->readCode<std::uint16_t>(pos);
                const std::uint8_t kind = thread->readCode<std::uint8_t>(pos);
                push(getCharaValue(id, kind, thread));
                break;
            }
            case 34: {
                // The cast turns the upper half of the unsigned range negative before the absolute
                // value is taken: 0xFFFFFFFF becomes -1 and then 1.
                push(ScriptMath::absolute(static_cast<std::int32_t>(randomUint())));
                break;
            }
            case 35: {
                const std::uint8_t n = thread->readCode<std::uint8_t>(pos);
                push(app != nullptr ? app->getWork(n) : 0);
                break;
            }
            case 36: {
                // One common bit is enough: state flags 6 with mask 3 share bit 2 and give 1.
                const std::uint32_t mask = thread->readCode<std::uint32_t>(pos);
                push(app != nullptr && (app->getStateFlags() & mask) != 0 ? 1 : 0);
                break;
            }
            case 37: {
                const std::uint8_t n = thread->readCode<std::uint8_t>(pos);
                // This byte is read only to move pos past it; its value is dropped.
                thread->readCode<std::uint8_t>(pos);
                const FunctionWork* work = thread->m_work;
                push(work != nullptr && n < work->m_ints.count() ? work->m_ints[n] : 0);
                break;
            }
            default: break;  // 19 and 38-255: nothing
        }
    }
    // Nested commands have moved m_codeOffset in the meantime, so it is set again from the local
    // position.
    thread->m_codeOffset = thread->m_codeFault ? thread->m_imageSize : pos;
    return stack[top];
}

// Pushes literals (byte 2) and the texts of nested commands (byte 28) until byte 1, then returns
// the text pushed last; texts are not joined. The bytes 2 'a' 0 2 'b' 0 1 return "b". Without a
// push the result is the empty text of entry 0, and other bytes are passed over.
const char* KX3Script::evalStrExpression(ScriptThread* thread) {
    char stack[kStrStackSize][kStrEntrySize];
    std::uint32_t count = 1;
    stack[0][0] = '\0';
    std::uint32_t pos = thread->m_codeOffset + 1;

    // After a push the count must stay below 4: a third push is refused.
    auto push = [&](const char* text, std::uint32_t length) {
        // Entry 0 is taken from the start, so count runs 1, 2, 3, and at 3 the test 3 + 1 >= 4
        // refuses. The text pushed second then remains the result.
        if (count + 1 >= kStrStackSize) {
            frameworkLog(3, "Error: str stack over.\n");
            return;
        }
        // No length check is made here: callers must pass at most 127, so that the NUL still fits
        // in the 128-byte entry.
        std::memcpy(stack[count], text, length);
        stack[count][length] = '\0';
        ++count;
    };

    for (;;) {
        if (thread->m_codeFault || !thread->codeAvailable(pos, 1)) {
            thread->m_codeFault = true;
            break;
        }
        const std::uint8_t byte = thread->m_image[pos++];
        if (byte == 1) {
            break;
        }
        if (byte == 2) {
            // At most 127 characters are taken; the code goes on after them
            // and one byte (the NUL of a literal that fits).
            std::uint32_t length = 0;
            while (length < kStrEntrySize - 1 && thread->codeAvailable(pos + length, 1) &&
                   thread->m_image[pos + length] != 0) {
                ++length;
            }
            // The byte after the characters must lie in the image too; a literal that runs into
            // the image's end is a fault and is not pushed.
            if (!thread->codeAvailable(pos, length + 1)) {
                thread->m_codeFault = true;
                break;
            }
            push(reinterpret_cast<const char*>(thread->m_image + pos), length);
            pos += length + 1;
        } else if (byte == 28) {
            pos = runNestedCommand(*this, *thread, pos);
            const KX3Script* source = thread->m_script != nullptr ? thread->m_script : this;
            if (source->m_strResult[0] == '\0') {
                frameworkLog(1, "「文字列の式」：文字列が取得できませんでした。\n");
                // The empty text is pushed as an entry of its own, so it becomes the result
                // instead of an earlier literal.
                push("", 0);
            } else {
                // push copies the text, so a later nested command may overwrite m_strResult
                // without changing this entry.
                push(source->m_strResult, static_cast<std::uint32_t>(strnlen(source->m_strResult, kStrEntrySize - 1)));
            }
        }
    }
    thread->m_codeOffset = thread->m_codeFault ? thread->m_imageSize : pos;
    std::memcpy(g_strResult, stack[count - 1], kStrEntrySize);
    g_strResult[kStrEntrySize - 1] = '\0';
    return g_strResult;
}

// Reads a tag byte and the operand it announces, and returns true for a text and false for a
// number. A number goes to intOut, or to floatOut only when intOut is null; text is written only
// for text tags. Outputs of the other kind stay untouched, so the caller must look at the result.
// An unknown tag writes nothing and leaves pos just behind the tag.
bool readTypedOperand(KX3Script* script, std::int32_t* intOut, float* floatOut, char* text, std::uint32_t size,
                      std::uint32_t& pos, ScriptThread* thread) {
    const std::uint8_t tag = thread->readCode<std::uint8_t>(pos);
    // An integer counts thousandths when a float is wanted: 1500 is stored as 1.5. Tag 0xEE scales
    // the other way.
    auto storeInt = [&](std::int32_t value) {
        if (intOut != nullptr) {
            *intOut = value;
        } else if (floatOut != nullptr) {
            *floatOut = static_cast<float>(value) / 1000.0f;
        }
    };
    auto storeText = [&](const char* value) {
        if (text != nullptr && size != 0) {
            copyBounded(text, size, value);
        }
    };
    KX3App* app = getApp();
    switch (tag) {
        case 0x11: {
            const std::int32_t n = thread->readCode<std::int32_t>(pos);
            // One more byte follows the four of the number, here and in the other cases that read
            // a four-byte value; it is read only to step over it.
            thread->readCode<std::uint8_t>(pos);
            storeInt(n >= 0 && n < 64 ? script->getVar(static_cast<std::uint32_t>(n)) : 0);
            return false;
        }
        case 0x22: {
            const std::int32_t n = thread->readCode<std::int32_t>(pos);
            thread->readCode<std::uint8_t>(pos);
            char value[KX3Script::kStringSize] = {};
            if (n >= 0 && n < 64) {
                // The copy with its last byte forced to NUL bounds the text even if the variable
                // fills its whole array. An index outside 0 to 63 leaves the empty text.
                std::memcpy(value, script->m_strVars[n], sizeof value);
                value[sizeof value - 1] = '\0';
            }
            storeText(value);
            return true;
        }
        case 0x33: {
            const std::int32_t n = thread->readCode<std::int32_t>(pos);
            thread->readCode<std::uint8_t>(pos);
            const FunctionWork* work = thread->m_work;
            storeInt(work != nullptr && n >= 0 && std::uint32_t(n) < work->m_ints.count() ? work->m_ints[n] : 0);
            return false;
        }
        case 0x44: {
            const std::int32_t n = thread->readCode<std::int32_t>(pos);
            thread->readCode<std::uint8_t>(pos);
            const FunctionWork* work = thread->m_work;
            const char* value = nullptr;
            if (work == nullptr) {
                frameworkLog(1, "ScriptThread::getFunctionStrWorkValue(%d) fwork not found\n", n);
            } else {
                if (n >= 0 && std::uint32_t(n) < work->m_strings.count()) {
                    value = work->m_strings[n].c_str();
                }
                if (value == nullptr) {
                    frameworkLog(1, "ScriptThread::getFunctionStrWorkValue(%d) is null\n", n);
                }
            }
            // A missing work and an index out of range both end as an empty text, and the operand
            // still counts as text.
            storeText(value != nullptr ? value : "");
            return true;
        }
        case 0x55: {
            const std::int32_t n = thread->readCode<std::int32_t>(pos);
            thread->readCode<std::uint8_t>(pos);
            storeInt(app != nullptr && n >= 0 ? app->getWork(static_cast<std::uint32_t>(n)) : 0);
            return false;
        }
        case 0xDD:
            storeText(thread->readCodeString(pos));
            return true;
        case 0xEE: {
            const float value = thread->readCode<float>(pos);
            thread->readCode<std::uint8_t>(pos);
            if (intOut != nullptr) {
                // 2147483520 is the largest float below 2^31, so values from there on take
                // INT_MAX. A NaN fails both range comparisons and needs its own test to become 0.
                // Only then is the cast defined; 2.5 gives 2500.
                const float scaled = value * 1000.0f;
                // Out of range converts to the nearest end instead of trapping.
                *intOut = scaled >= 2147483520.0f ? INT_MAX
                          : scaled <= -2147483648.0f ? INT_MIN
                          : scaled != scaled         ? 0
                                                     : static_cast<std::int32_t>(scaled);
            } else if (floatOut != nullptr) {
                *floatOut = value;
            }
            return false;
        }
        case 0xFF: {
            // The four bytes are passed on without scaling: 0x3F800000 is 1065353216 through
            // intOut and 1.0 through floatOut.
            const std::uint32_t bits = thread->readCode<std::uint32_t>(pos);
            thread->readCode<std::uint8_t>(pos);
            if (intOut != nullptr) {
                *intOut = static_cast<std::int32_t>(bits);
            } else if (floatOut != nullptr) {
                std::memcpy(floatOut, &bits, sizeof bits);
            }
            return false;
        }
        default:
            return false;
    }
}
