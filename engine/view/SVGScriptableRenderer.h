// The view object (class "SVGRenderer"): what the plug-in creates to show a
// document. So far its process-wide part (loading the maker's libraries from
// the engine's directory and starting them once per process, and giving that
// start back when the engine is unloaded) and the object the package's
// factory makes: it refuses to be created by scripts and offers the
// "SharedOffscreen" procedure table, whose procedures are stand-ins until
// the view object draws.
#ifndef SVG_SCRIPTABLE_RENDERER_H
#define SVG_SCRIPTABLE_RENDERER_H

#include "SOMObject.h"
#include "XPMemory.h"
#include "XPString.h"

// The "SharedOffscreen" procedures, version 2; each takes the view object
// first.
typedef void (*SVGDrawThreadCallback)(void* context);
struct SVGSharedOffscreenInterface_s {
    void (*setSharedOffscreen)(void* renderer, int width, int height, int rowBytes,
                               const char* format, void* pixels);
    void (*setHWND)(void* renderer, void* window);
    void (*startDrawThread)(void* renderer, void* context, SVGDrawThreadCallback started,
                            SVGDrawThreadCallback finished);
    void (*endDrawThread)(void* renderer);
    void (*scheduleImmediatePaint)(void* renderer, long left, long top, long right, long bottom);
};

class SVGScriptableRenderer : public SOMObjectImpl, public XPAllocated {
public:
    enum { kClassId = 137 };

    // Throws VistaneException SECURITY_VIOLATION_ERR when the package call
    // in progress comes from a framework that runs scripts: a script may
    // not make a view object.
    SVGScriptableRenderer();

    int getClass() const override { return kClassId; }
    // Deletes the view object once no framework and no reference holds it.
    void cleanup() override;

    // The class's C-interface getter: the "SharedOffscreen" table for
    // exactly that name and version 2, else null.
    static const void* getCInterface(const char* name, int version);

    // The "SharedOffscreen" procedures. Stand-ins: the view object does
    // not draw yet, so they change nothing.
    static void setSharedOffscreen(void* renderer, int width, int height, int rowBytes,
                                   const char* format, void* pixels);
    static void setHWND(void* renderer, void* window);
    static void startDrawThread(void* renderer, void* context, SVGDrawThreadCallback started,
                                SVGDrawThreadCallback finished);
    static void endDrawThread(void* renderer);
    static void scheduleImmediatePaint(void* renderer, long left, long top, long right,
                                       long bottom);

    // Opens the four libraries, registers their entry points and takes the
    // first reference on them; only the first call in a process does
    // anything.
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

private:
    ~SVGScriptableRenderer() override = default;
};

#endif // SVG_SCRIPTABLE_RENDERER_H
