// The simple-particle definitions the field's object services emit: the
// pick-up flights' item, AP and CP glows, the burst at the character when
// an item arrives and the AP charge's burst on the screen. Short-lived additive sparks of one look each, so that a
// test can find every definition and tell the kinds apart by colour.
#pragma once

#include "tools/inf/inf_writer.h"

namespace InfTool {

// Every id below, each a definition of its own.
Document fieldParticleDocument();

// The ids, in the order of the document.
extern const char* const kFieldParticleIds[13];

}  // namespace InfTool
