// The view object. So far only its process-wide part: loading the maker's
// libraries from the engine's directory and starting them once per
// process, and giving that start back when the engine is unloaded.
#ifndef SVG_SCRIPTABLE_RENDERER_H
#define SVG_SCRIPTABLE_RENDERER_H

#include "XPString.h"

class SVGScriptableRenderer {
public:
    // Opens the four libraries, registers their entry points and takes the
    // first reference on them; only the first call in a process does
    // anything. Called by every view object's constructor.
    static void staticInit();
    // Gives back the reference staticInit took (when it took one) and lets
    // the next staticInit run again. The libraries stay loaded.
    static void staticDestroy();
    // The directory holding the maker's libraries, ending in "/", worked
    // out on the first call and kept for the process: KELVO_VISTANE_PATH
    // when set, else the nearest directory beside the engine library (or
    // along its symbolic links) that holds all five libraries, else
    // "/usr/local/derizedi".
    static XPString getTamberLocation();
};

#endif // SVG_SCRIPTABLE_RENDERER_H
