// The field installs its party-scene answers for the speech bubbles while
// it exists.
#pragma once

class FieldMap;

void installFieldTalkScene(FieldMap& field);
void uninstallFieldTalkScene(FieldMap& field);
