/*
 * Describes the viewer module as three nested levels of tables: the module row points to the class
 * rows, and each class row points to its method rows. Every level ends in a row whose name is
 * null, so the tables can be walked without counts. viewerImports hands out the module table
 * itself, not a copy, while viewerClassId and viewerMethods look into the same class rows by
 * ViewerClass index. The rows are writable and each class id starts at 0, so an id means something
 * only after it has been written into its row.
 */
#include "ViewerImports.h"

#include "ProxyMethodTable.h"

namespace {

// The methods the host classes answer, by name and kind.
SOMImportMethod_s s_noMethods[] = {{nullptr, 0, nullptr}};
SOMImportMethod_s s_actionQueueSupport[] = {
    {"processActionQueueAfter", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
// A method's place in its table is also its index from the pointer viewerMethods returns: here
// menuBegin is row 0 and menuEnd row 3. A row inserted in the middle shifts those after it for
// code that indexes, and a row placed after the null one is out of reach for a walk that stops
// there.
SOMImportMethod_s s_menuSupport[] = {
    {"menuBegin", kSOMMethod, nullptr},
    {"menuAddItem", kSOMMethod, nullptr},
    {"menuAddSeparator", kSOMMethod, nullptr},
    {"menuEnd", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_captionSupport[] = {
    {"setStatus", kSOMMethod, nullptr},
    {"setDefaultStatus", kSOMMethod, nullptr},
    {"setTitle", kSOMMethod, nullptr},
    {"setToolTip", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_hostActionSupport[] = {
    {"supportsAction", kSOMMethod, nullptr}, {"performAction", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_messageBoxSupport[] = {{"messageBox", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_commonDialogSupport[] = {
    {"showSaveAsDialog", kSOMMethod, nullptr},
    {"showFindDialog", kSOMMethod, nullptr},
    {"canFindAgain", kSOMMethod, nullptr},
    {"findAgain", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_svgDialogSupport[] = {
    {"createSVGDialog", kSOMMethod, nullptr}, {"showSVGDialog", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_cursorSupport[] = {
    {"createCustomCursor", kSOMMethod, nullptr},
    {"createStandardCursor", kSOMMethod, nullptr},
    {"setCursor", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_keyboardFocusSupport[] = {{"setFocus", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_navigationSupport[] = {{"gotoLocation", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_scriptEngine[] = {
    {"setWindowObject", kSOMMethod, nullptr},
    {"setEvtObject", kSOMMethod, nullptr},
    {"evalScript", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_scriptEngineLoader[] = {
    {"documentLoaded", kSOMMethod, nullptr}, {"loadScriptEngine", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_animationStatusListener[] = {
    {"animationDurationChanged", kSOMMethod, nullptr},
    {"pauseStateChanged", kSOMMethod, nullptr},
    {"muteStateChanged", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_viewListener[] = {
    {"viewChanged", kSOMMethod, nullptr}, {"areaChanged", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};
SOMImportMethod_s s_urlLoader[] = {
    {"loadURL", kSOMMethod, nullptr},
    {"abort", kSOMMethod, nullptr},
    {"postURL", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_hostProperties[] = {
    {"getProperty", kSOMMethod, nullptr},
    {"getPreference", kSOMMethod, nullptr},
    {"setPreference", kSOMMethod, nullptr},
    {"autoUpdateIsPermittedOnHostInThisSituation", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_offscreenManager[] = {
    {"setSelectedRect", kSOMMethod, nullptr},
    {"setZoomRect", kSOMMethod, nullptr},
    {"scroll", kSOMMethod, nullptr},
    {"setViewRect", kSOMMethod, nullptr},
    {nullptr, 0, nullptr}};
SOMImportMethod_s s_tileSink[] = {
    {"tileReady", kSOMMethod, nullptr}, {"reportProgress", kSOMMethod, nullptr}, {nullptr, 0, nullptr}};

// The methods the proxies call, from the proxies' own tables.
SOMImportMethod_s s_asyncStatusCallback[] = {
    PLOVER_ASYNC_STATUS_CALLBACK_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
// The terminator follows the macro directly, so each row the method list expands to has to bring
// its own trailing comma.
SOMImportMethod_s s_dataSink[] = {PLOVER_DATA_SINK_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_tilingRenderer[] = {PLOVER_TILING_RENDERER_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};
SOMImportMethod_s s_svgRenderer[] = {PLOVER_SVG_RENDERER_METHODS(PLOVER_PROXY_IMPORT){nullptr, 0, nullptr}};

// The rows must stand in the order of the ViewerClass values, because the lookups below index this
// array directly and never compare names. The extra element is for the null row. Too many rows
// fail to compile, but a forgotten one does not: the rows after it move down by one and the end of
// the array is filled with zeros.
SOMImportClass_s s_viewerClasses[kViewerClassCount + 1] = {
    {"Cursor", 0, s_noMethods},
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

SOMImportModule_s s_viewerModule[] = {
    {"viewer", 0, s_viewerClasses},
    {nullptr, 0, nullptr},
};

} // namespace

SOMImportModule_s* viewerImports()
{
    return s_viewerModule;
}

// Reads the id as it stands at the moment of the call, so a result taken before ids are written is
// 0 and should not be kept.
int viewerClassId(ViewerClass viewerClass)
{
    // An out-of-range value gets 0, the same answer as a class whose id is still unset; callers
    // can't tell the two apart.
    if (viewerClass < 0 || viewerClass >= kViewerClassCount)
        return 0;
    return s_viewerClasses[viewerClass].id;
}

const SOMImportMethod_s* viewerMethods(ViewerClass viewerClass)
{
    // The count itself is refused too: its row is the terminator, whose method pointer is null.
    // Returning the empty table instead lets a caller walk the result without a null check.
    if (viewerClass < 0 || viewerClass >= kViewerClassCount)
        return s_noMethods;
    return s_viewerClasses[viewerClass].methods;
}
