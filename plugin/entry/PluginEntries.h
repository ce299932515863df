// The instance entries the plug-in hands the browser in its table.
#ifndef PLUGIN_ENTRIES_H
#define PLUGIN_ENTRIES_H

#include "npapi/npfunctions.h"

// Fills the classic entries of the plug-in's table (not its size or
// version).
void fillPluginEntries(NPPluginFuncs& table);

#endif // PLUGIN_ENTRIES_H
