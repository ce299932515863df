// The plug-in's import list of the object model's "viewer" module: the
// classes it implements as host objects and the engine classes it calls
// through proxies, each with the methods it answers or calls. The engine
// resolves the list in place at registration; from then on every entry's
// second word is the engine's id for it (0 when the engine lacks it).
#ifndef VIEWER_IMPORTS_H
#define VIEWER_IMPORTS_H

#include "SOMRecords.h"

// The classes in the list's order: 19 host classes, then 4 engine classes.
enum ViewerClass {
    kCursorClass,
    kActionQueueSupportClass,
    kMenuSupportClass,
    kCaptionSupportClass,
    kHostActionSupportClass,
    kMessageBoxSupportClass,
    kCommonDialogSupportClass,
    kSVGDialogSupportClass,
    kCursorSupportClass,
    kKeyboardFocusSupportClass,
    kNavigationSupportClass,
    kScriptEngineClass,
    kScriptEngineLoaderClass,
    kAnimationStatusListenerClass,
    kViewListenerClass,
    kURLLoaderClass,
    kHostPropertiesClass,
    kOffscreenManagerClass,
    kTileSinkClass,
    kAsyncStatusCallbackClass,
    kDataSinkClass,
    kSVGTilingRendererClass,
    kSVGRendererClass,
    kViewerClassCount
};

enum { kFirstEngineClass = kAsyncStatusCallbackClass };

// The list itself, for resolution.
SOMImportModule_s* viewerImports();

// The engine's id of a class of the list; 0 before resolution or when the
// engine lacks it.
int viewerClassId(ViewerClass viewerClass);

// The method entries of a class, in its table's order.
const SOMImportMethod_s* viewerMethods(ViewerClass viewerClass);

#endif // VIEWER_IMPORTS_H
