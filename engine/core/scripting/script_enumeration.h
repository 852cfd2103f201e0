// Native enumerations published to scripts by name: one process-wide list of
// (value name, value) tables that the script bridge consults.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PScripting {

struct PScriptEnumerationValue {
    const char* name;
    std::uint32_t value;
};

class PScriptEnumeration {
public:
    explicit PScriptEnumeration(const char* name) : m_name(name) {}

    void setValues(const PScriptEnumerationValue* values, std::uint32_t count) {
        m_values = values;
        m_valueCount = count;
    }
    // Finds a value by its exact (case-sensitive) name; the output is left
    // untouched when there is none.
    bool lookupValue(const char* name, std::uint32_t& value) const;

    const char* getName() const { return m_name; }
    const PScriptEnumeration* getNext() const { return m_next; }
    const PScriptEnumerationValue* getValues() const { return m_values; }
    std::uint32_t getValueCount() const { return m_valueCount; }

private:
    friend void registerScriptEnumeration(PScriptEnumeration&, const PScriptEnumerationValue*, std::uint32_t);

    const char* m_name;
    PScriptEnumeration* m_next = nullptr;
    const PScriptEnumerationValue* m_values = nullptr;
    std::uint32_t m_valueCount = 0;
};

// Stores the values and links the enumeration at the front of the list, unless
// one of the same name is already listed or the enumeration has no name.
void registerScriptEnumeration(PScriptEnumeration& enumeration, const PScriptEnumerationValue* values,
                               std::uint32_t count);
// Head of the list (the enumeration registered last), null when empty.
const PScriptEnumeration* firstScriptEnumeration();
// The first listed enumeration with exactly this name, or null.
const PScriptEnumeration* findScriptEnumeration(const char* name);

}  // namespace PScripting
}  // namespace Zizuz
