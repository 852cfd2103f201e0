// The field map as the script commands see it (script_world.h): its scripts
// and scene threads by kind, and what it holds of events. Characters reach
// the commands once the field characters implement the script's character.
#pragma once

class FieldMap;
class FieldScriptWorld;

FieldScriptWorld* createFieldScriptWorld(FieldMap& field);
void releaseFieldScriptWorld(FieldScriptWorld* world);
// Makes the field the commands' world (null: none).
void installFieldScriptWorld(FieldScriptWorld* world);
