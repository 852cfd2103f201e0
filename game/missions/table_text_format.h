// Table texts used as formats, and the bounded texts that help and effect
// texts are composed in. Data never chooses a C conversion: only %d, %s, %c
// (one byte of a number) and %f take the next typed argument (a missing one
// gives nothing, nor does a real that is not finite), each with
// an optional '-' or '0' flag, a width and, for %f, a precision of at most
// two digits each, and %% gives %; a number given to %f prints as a real, a
// real given to %d as its integer part. Every other character is copied.
// Every append is cut to the room left, never inside a UTF-8 sequence.
#pragma once

#include <cstdint>
#include <type_traits>

struct TableTextArg {
    const char* text = nullptr;
    std::int64_t number = 0;
    bool isText = false;
    bool isReal = false;
    double real = 0.0;

    static TableTextArg of(const char* value) { return {value != nullptr ? value : "", 0, true, false, 0.0}; }
    template <class T>
        requires std::is_arithmetic_v<T>
    static TableTextArg of(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return {nullptr, 0, false, true, static_cast<double>(value)};
        } else {
            return {nullptr, static_cast<std::int64_t>(value), false, false, 0.0};
        }
    }
    static TableTextArg of(TableTextArg value) { return value; }
};

// A NUL-terminated text of at most Capacity - 1 bytes.
class BoundedTextBase {
public:
    const char* c_str() const { return m_text; }
    std::uint32_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }
    void clear() {
        m_length = 0;
        m_text[0] = '\0';
    }
    void append(const char* text);
    void appendNumber(std::int64_t value);
    // The format's %d and %s take args in order.
    void appendFormat(const char* format, const TableTextArg* args, std::uint32_t count);
    template <class... A>
    void appendf(const char* format, A... values) {
        const TableTextArg args[] = {TableTextArg::of(values)..., TableTextArg()};
        appendFormat(format, args, sizeof...(A));
    }

protected:
    BoundedTextBase(char* text, std::uint32_t capacity) : m_text(text), m_capacity(capacity) { clear(); }
    BoundedTextBase(const BoundedTextBase&) = delete;
    BoundedTextBase& operator=(const BoundedTextBase&) = delete;

private:
    void appendBytes(const char* text, std::uint32_t length);
    // The text padded to the width: left-aligned with '-', with zeros with '0'.
    void appendConverted(const char* text, std::uint32_t length, char flag, int width);
    void appendPadding(char fill, std::uint32_t count);

    char* m_text;
    std::uint32_t m_capacity;
    std::uint32_t m_length = 0;
};

template <std::uint32_t Capacity>
class BoundedText : public BoundedTextBase {
public:
    BoundedText() : BoundedTextBase(m_buffer, Capacity) {}
    explicit BoundedText(const char* text) : BoundedText() { append(text); }

private:
    char m_buffer[Capacity];
};

// Composed texts hold 1023 characters, their pieces 511, parameters 255.
using ComposedText = BoundedText<1024>;
using PieceText = BoundedText<512>;
using ParamText = BoundedText<256>;
