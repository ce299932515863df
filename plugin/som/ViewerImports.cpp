/*
 * Builds the "viewer" import list as nested static tables: one module, its classes, and the
 * methods of each class. The method rows are expanded from the same macro tables that the host
 * classes and proxies use, so both sides share one order. Resolution writes the ids into these
 * tables, and the lookups at the end read them from there by ViewerClass. Each level ends with an
 * entry whose name is null.
 */
#include "ViewerImports.h"

#include "HostMethodTable.h"
#include "ProxyMethodTable.h"

namespace {

// The methods the host classes answer, from the host classes' own tables.
SOMImportMethod_s s_noMethods[] = {{nullptr, 0, nullptr}};
// The terminator follows the macro directly, so a table that is not empty must end its last entry
// with a comma. The same holds for the arrays below.
SOMImportMethod_s s_cursor[] = {PLOVER_CURSOR_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_actionQueueSupport[] = {PLOVER_ACTION_QUEUE_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_menuSupport[] = {PLOVER_MENU_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_captionSupport[] = {PLOVER_CAPTION_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_hostActionSupport[] = {PLOVER_HOST_ACTION_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_messageBoxSupport[] = {PLOVER_MESSAGE_BOX_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_commonDialogSupport[] = {
    PLOVER_COMMON_DIALOG_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_svgDialogSupport[] = {PLOVER_SVG_DIALOG_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_cursorSupport[] = {PLOVER_CURSOR_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_keyboardFocusSupport[] = {
    PLOVER_KEYBOARD_FOCUS_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_navigationSupport[] = {PLOVER_NAVIGATION_SUPPORT_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_scriptEngine[] = {PLOVER_SCRIPT_ENGINE_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_scriptEngineLoader[] = {PLOVER_SCRIPT_ENGINE_LOADER_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_animationStatusListener[] = {
    PLOVER_ANIMATION_STATUS_LISTENER_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_viewListener[] = {PLOVER_VIEW_LISTENER_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_urlLoader[] = {PLOVER_URL_LOADER_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_hostProperties[] = {PLOVER_HOST_PROPERTIES_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_offscreenManager[] = {PLOVER_OFFSCREEN_MANAGER_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_tileSink[] = {PLOVER_TILE_SINK_HOST(PLOVER_HOST_IMPORT){nullptr, 0, nullptr}};

// The methods the proxies call, from the proxies' own tables.
SOMImportMethod_s s_asyncStatusCallback[] = {
    PLOVER_ASYNC_STATUS_CALLBACK_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_dataSink[] = {PLOVER_DATA_SINK_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_tilingRenderer[] = {PLOVER_TILING_RENDERER_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_svgRenderer[] = {PLOVER_SVG_RENDERER_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};

// The rows must stand in the order of ViewerClass, because the enum value is the index:
// kTileSinkClass is 18 and "TileSink" is row 18. The size is 23 classes plus the terminator, 24
// rows. One row too many does not compile, but a missing or swapped row does, and shifts or mixes
// up the ids.
SOMImportClass_s s_viewerClasses[kViewerClassCount + 1] = {
    {"Cursor", 0, s_cursor},
    {"ActionQueueSupport", 0, s_actionQueueSupport},
    {"MenuSupport", 0, s_menuSupport},
    {"CaptionSupport", 0, s_captionSupport},
    {"HostActionSupport", 0, s_hostActionSupport},
    {"MessageBoxSupport", 0, s_messageBoxSupport},
    {"CommonDialogSupport", 0, s_commonDialogSupport},
    {"SVGDialogSupport", 0, s_svgDialogSupport},
    {"CursorSupport", 0, s_cursorSupport},
    {"KeyboardFocusSupport", 0, s_keyboardFocusSupport},
    {"NavigationSupport", 0, s_navigationSupport},
    {"ScriptEngine", 0, s_scriptEngine},
    {"ScriptEngineLoader", 0, s_scriptEngineLoader},
    {"AnimationStatusListener", 0, s_animationStatusListener},
    {"ViewListener", 0, s_viewListener},
    {"URLLoader", 0, s_urlLoader},
    {"HostProperties", 0, s_hostProperties},
    {"OffscreenManager", 0, s_offscreenManager},
    {"TileSink", 0, s_tileSink},
    {"AsyncStatusCallback", 0, s_asyncStatusCallback},
    {"DataSink", 0, s_dataSink},
    {"SVGTilingRenderer", 0, s_tilingRenderer},
    {"SVGRenderer", 0, s_svgRenderer},
    {nullptr, 0, nullptr},
};

// The module points at the class table itself, not at a copy, so ids stored through this list are
// the ones viewerClassId reads.
SOMImportModule_s s_viewerModule[] = {
    {"viewer", 0, s_viewerClasses},
    {nullptr, 0, nullptr},
};

} // namespace

// The pointer is not const because resolution writes into the list.
SOMImportModule_s* viewerImports()
{
    return s_viewerModule;
}

int viewerClassId(ViewerClass viewerClass)
{
    // The upper bound also shuts out kViewerClassCount itself, which would pick the terminator
    // row. The 0 given here looks the same to a caller as an unresolved class.
    if (viewerClass < 0 || viewerClass >= kViewerClassCount)
        return 0;
    return s_viewerClasses[viewerClass].id;
}

const SOMImportMethod_s* viewerMethods(ViewerClass viewerClass)
{
    // A value outside the list gets a table holding only the terminator, so the answer is never
    // null and a loop over it ends at once.
    if (viewerClass < 0 || viewerClass >= kViewerClassCount)
        return s_noMethods;
    return s_viewerClasses[viewerClass].methods;
}
