// Script assets for tests: scripts compiled from source in the test, with
// their source name, and a recording of the entry points that scripts ran.
#pragma once

#include <memory>
#include <string>

#include "engine/core/scripting/script.h"

namespace ZizuzTest {

// The chunk of source as the script compiler writes it.
std::string compileChunk(const std::string& source);

// A script whose 64-bit chunk is source compiled; no function names yet.
std::unique_ptr<Zizuz::PScripting::PScript> makeScript(const std::string& source, const char* sourceName);

// Fills the script's function names by running it once in a context of its own.
void collectFunctionNames(Zizuz::PScripting::PScript& script);

// Sets an engine string to an owned copy of text.
void setText(Zizuz::PString& string, const char* text);

}  // namespace ZizuzTest
