// Counts the listed script enumerations of one name, for tests.
#pragma once

#include <string>

#include "engine/core/scripting/script_enumeration.h"

namespace ZizuzTest {

inline int countListedScriptEnumerations(const char* name) {
    int count = 0;
    for (const Zizuz::PScripting::PScriptEnumeration* e = Zizuz::PScripting::firstScriptEnumeration(); e != nullptr;
         e = e->getNext()) {
        if (std::string(e->getName()) == name) ++count;
    }
    return count;
}

}  // namespace ZizuzTest
