// The field's render of one character alone into a target, installed for
// the 2D layer's character pictures, render slots and monitors while the
// field exists.
#pragma once

class FieldMap;

void installFieldCharacterTargets(FieldMap& field);
void uninstallFieldCharacterTargets(FieldMap& field);
