// Shared between the GTK files of the dialog layer: the open dialogs, the modal
// hook, the key translation and the pad device watch.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/dialog.h"

#include <gtk/gtk.h>

namespace Platform::Ui::Internal {

// Dialogs whose modal loop is running, the topmost last.
void registerOpenDialog(Dialog* dialog);
void unregisterOpenDialog(Dialog* dialog);
bool isOpenDialog(const Dialog* dialog);

// Schedules the modal hook for a dialog just shown; the returned source is
// removed by cancelModalHook when the dialog goes before the hook ran.
unsigned scheduleModalHook(Dialog* dialog);
void cancelModalHook(unsigned source);

// Starts serving pad device notifications to the open dialogs.
void startDeviceWatch();

// The virtual-key code of a key event, 0 when the key has none.
int virtualKeyFromEvent(const GdkEventKey* event);
// A key value that gives the virtual key, 0 when there is none.
unsigned keyValueForVirtualKey(int virtualKey);

}  // namespace Platform::Ui::Internal
