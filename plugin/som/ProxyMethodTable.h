// The methods the plug-in calls on engine objects, one table per engine
// class. Each row gives the proxy's member name, the object model's name,
// its kind (method, attribute setter or getter), the result type, the
// member's parameters and the arguments passed on. The same rows declare
// the proxies' members, define their bodies and make their entries in the
// "viewer" import list, so a member and the id it calls cannot drift apart.
//
// Types as they cross: long (I) int32_t, short (H) int16_t, boolean (Z)
// bool, float (F) float, string (S) SOM_STR, byte block (Y) SOMBinary_s,
// object (P) SOMImported* in and a counted SOMImportedRef out.
#ifndef PROXY_METHOD_TABLE_H
#define PROXY_METHOD_TABLE_H

// class AsyncStatusCallback
#define PLOVER_ASYNC_STATUS_CALLBACK_METHODS(M) \
    M(operationComplete, "operationComplete", kSOMMethod, void, (SOMImported * status), (status))

// class DataSink
#define PLOVER_DATA_SINK_METHODS(M) \
    M(reportHeaderField, "reportHeaderField", kSOMMethod, void, (const SOM_STR& name, const SOM_STR& value), (name, value)) \
    M(onData, "onData", kSOMMethod, void, (SOMBinary_s data), (data)) \
    M(close, "close", kSOMMethod, void, (bool abort), (abort))

// class SVGTilingRenderer
#define PLOVER_TILING_RENDERER_METHODS(M) \
    M(setOverlap, "overlap", kSOMSetter, void, (int16_t value), (value)) \
    M(getOverlap, "overlap", kSOMGetter, int16_t, (), ()) \
    M(setFormat, "format", kSOMSetter, void, (const SOM_STR& value), (value)) \
    M(getFormat, "format", kSOMGetter, SOM_STR, (), ()) \
    M(setFlags, "flags", kSOMSetter, void, (int32_t value), (value)) \
    M(getFlags, "flags", kSOMGetter, int32_t, (), ()) \
    M(setBackground, "background", kSOMSetter, void, (const SOM_STR& value), (value)) \
    M(getBackground, "background", kSOMGetter, SOM_STR, (), ()) \
    M(setMediaType, "mediaType", kSOMSetter, void, (const SOM_STR& value), (value)) \
    M(getMediaType, "mediaType", kSOMGetter, SOM_STR, (), ()) \
    M(setXRes, "xRes", kSOMSetter, void, (float value), (value)) \
    M(getXRes, "xRes", kSOMGetter, float, (), ()) \
    M(setYRes, "yRes", kSOMSetter, void, (float value), (value)) \
    M(getYRes, "yRes", kSOMGetter, float, (), ()) \
    M(setWidth, "width", kSOMSetter, void, (int32_t value), (value)) \
    M(getWidth, "width", kSOMGetter, int32_t, (), ()) \
    M(setHeight, "height", kSOMSetter, void, (int32_t value), (value)) \
    M(getHeight, "height", kSOMGetter, int32_t, (), ()) \
    M(setTileWidthMultiple, "tileWidthMultiple", kSOMSetter, void, (int32_t value), (value)) \
    M(getTileWidthMultiple, "tileWidthMultiple", kSOMGetter, int32_t, (), ()) \
    M(setTileHeightMultiple, "tileHeightMultiple", kSOMSetter, void, (int32_t value), (value)) \
    M(getTileHeightMultiple, "tileHeightMultiple", kSOMGetter, int32_t, (), ()) \
    M(render, "render", kSOMMethod, void, (SOMBinary_s data, SOMImported * sink), (data, sink))

// class SVGRenderer
#define PLOVER_SVG_RENDERER_METHODS(M) \
    M(setDocumentURL, "documentURL", kSOMSetter, void, (const SOM_STR& value), (value)) \
    M(getDocumentURL, "documentURL", kSOMGetter, SOM_STR, (), ()) \
    M(getDomain, "domain", kSOMGetter, SOM_STR, (), ()) \
    M(getDocument, "document", kSOMGetter, SOMImportedRef, (), ()) \
    M(getNaturalWidth, "naturalWidth", kSOMGetter, float, (), ()) \
    M(getNaturalHeight, "naturalHeight", kSOMGetter, float, (), ()) \
    M(getSelectedText, "selectedText", kSOMGetter, SOM_STR, (), ()) \
    M(getWindow, "window", kSOMGetter, SOMImportedRef, (), ()) \
    M(setActionQueueEnabled, "actionQueueEnabled", kSOMSetter, void, (bool value), (value)) \
    M(getActionQueueEnabled, "actionQueueEnabled", kSOMGetter, bool, (), ()) \
    M(setRenderingOptions, "renderingOptions", kSOMSetter, void, (int32_t value), (value)) \
    M(getRenderingOptions, "renderingOptions", kSOMGetter, int32_t, (), ()) \
    M(setMediaOpacity, "mediaOpacity", kSOMSetter, void, (float value), (value)) \
    M(getMediaOpacity, "mediaOpacity", kSOMGetter, float, (), ()) \
    M(setBackgroundARGB, "backgroundARGB", kSOMSetter, void, (int32_t value), (value)) \
    M(getBackgroundARGB, "backgroundARGB", kSOMGetter, int32_t, (), ()) \
    M(setPixelsPerInch, "pixelsPerInch", kSOMSetter, void, (float value), (value)) \
    M(getPixelsPerInch, "pixelsPerInch", kSOMGetter, float, (), ()) \
    M(setActionQueueSupport, "setActionQueueSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setMenuSupport, "setMenuSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setCaptionSupport, "setCaptionSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setMessageBoxSupport, "setMessageBoxSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setCursorSupport, "setCursorSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setNavigationSupport, "setNavigationSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setCommonDialogSupport, "setCommonDialogSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setSVGDialogSupport, "setSVGDialogSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setHostActionSupport, "setHostActionSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setScriptEngineLoader, "setScriptEngineLoader", kSOMMethod, void, (SOMImported * loader), (loader)) \
    M(setURLLoader, "setURLLoader", kSOMMethod, void, (SOMImported * loader), (loader)) \
    M(setHostProperties, "setHostProperties", kSOMMethod, void, (SOMImported * properties), (properties)) \
    M(setKeyboardFocusSupport, "setKeyboardFocusSupport", kSOMMethod, void, (SOMImported * support), (support)) \
    M(setOffscreenManager, "setOffscreenManager", kSOMMethod, void, (SOMImported * manager), (manager)) \
    M(banishMenuAction, "banishMenuAction", kSOMMethod, void, (const SOM_STR& action, bool banish), (action, banish)) \
    M(isBanishedMenuAction, "isBanishedMenuAction", kSOMMethod, bool, (const SOM_STR& action), (action)) \
    M(getSerializedSVG, "getSerializedSVG", kSOMMethod, SOM_STR, (), ()) \
    M(setScriptEngine, "setScriptEngine", kSOMMethod, void, (const SOM_STR& type, SOMImported * engine), (type, engine)) \
    M(addAnimationStatusListener, "addAnimationStatusListener", kSOMMethod, void, (SOMImported * listener), (listener)) \
    M(removeAnimationStatusListener, "removeAnimationStatusListener", kSOMMethod, void, (SOMImported * listener), (listener)) \
    M(addViewListener, "addViewListener", kSOMMethod, void, (SOMImported * listener), (listener)) \
    M(removeViewListener, "removeViewListener", kSOMMethod, void, (SOMImported * listener), (listener)) \
    M(setClientRect, "setClientRect", kSOMMethod, void, (int32_t width, int32_t height), (width, height)) \
    M(setViewportMatrix, "setViewportMatrix", kSOMMethod, void, (SOMImported * matrix), (matrix)) \
    M(renderTo, "renderTo", kSOMMethod, void, \
      (int32_t x, int32_t y, int32_t width, int32_t height, int32_t byteWidth, const SOM_STR& format, SOMBinary_s buffer, int32_t flags), \
      (x, y, width, height, byteWidth, format, buffer, flags)) \
    M(processMouseEvent, "processMouseEvent", kSOMMethod, int32_t, \
      (int32_t x, int32_t y, int32_t type, int32_t modifiers, int32_t button), (x, y, type, modifiers, button)) \
    M(processKeyboardEvent, "processKeyboardEvent", kSOMMethod, int32_t, \
      (int32_t x, int32_t y, int32_t type, int32_t modifiers, int32_t charCode, int32_t keyCode, bool flag), \
      (x, y, type, modifiers, charCode, keyCode, flag)) \
    M(processFocusEvent, "processFocusEvent", kSOMMethod, int32_t, \
      (int32_t x, int32_t y, int32_t type, int32_t modifiers), (x, y, type, modifiers)) \
    M(hitTest, "hitTest", kSOMMethod, SOMImportedRef, (int32_t x, int32_t y), (x, y)) \
    M(doMenuCommand, "doMenuCommand", kSOMMethod, void, (int16_t command), (command)) \
    M(getProcessingOption, "getProcessingOption", kSOMMethod, SOM_STR, (const SOM_STR& name), (name)) \
    M(saveAs, "saveAs", kSOMMethod, void, (const SOM_STR& file, const SOM_STR& type, int32_t flags), (file, type, flags)) \
    M(findText, "findText", kSOMMethod, void, (const SOM_STR& text, int32_t flags), (text, flags)) \
    M(resetDirtyAreas, "resetDirtyAreas", kSOMMethod, void, (), ()) \
    M(processActionQueue, "processActionQueue", kSOMMethod, void, (), ()) \
    M(documentOpen, "documentOpen", kSOMMethod, void, (), ()) \
    M(documentWriteData, "documentWriteData", kSOMMethod, void, (SOMBinary_s data), (data)) \
    M(documentWriteString, "documentWriteString", kSOMMethod, void, (const SOM_STR& text), (text)) \
    M(documentClose, "documentClose", kSOMMethod, void, (bool abort), (abort)) \
    M(getLocalizedString, "getLocalizedString", kSOMMethod, SOM_STR, (const SOM_STR& key, const SOM_STR& fallback), (key, fallback)) \
    M(reload, "reload", kSOMMethod, void, (), ()) \
    M(enableInternalECMAScriptEngine, "enableInternalECMAScriptEngine", kSOMMethod, SOMImportedRef, (const SOM_STR& type), (type)) \
    M(startDocument, "startDocument", kSOMMethod, void, (), ()) \
    M(createTilingRenderer, "createTilingRenderer", kSOMMethod, SOMImportedRef, (bool forPrinting), (forPrinting)) \
    M(getURLDomain, "getURLDomain", kSOMMethod, SOM_STR, (const SOM_STR& url), (url)) \
    M(doAutoUpdateCheck, "doAutoUpdateCheck", kSOMMethod, void, (), ()) \
    M(setAnimationClockSlaveMode, "setAnimationClockSlaveMode", kSOMMethod, void, (bool slave), (slave)) \
    M(getAnimationDuration, "getAnimationDuration", kSOMMethod, int32_t, (), ()) \
    M(getAnimationClockTime, "getAnimationClockTime", kSOMMethod, int32_t, (), ()) \
    M(getAnimationFrameRenderTime, "getAnimationFrameRenderTime", kSOMMethod, int32_t, (), ()) \
    M(pauseAnimationClock, "pauseAnimationClock", kSOMMethod, void, (bool pause), (pause)) \
    M(setAnimationClockTime, "setAnimationClockTime", kSOMMethod, void, \
      (int32_t time, int32_t wallClock, int32_t frameTime, bool seek), (time, wallClock, frameTime, seek)) \
    M(debugInit, "debugInit", kSOMMethod, void, (int32_t flags, int32_t level), (flags, level))

// The parts every use of a table needs.
#define PLOVER_PROXY_INDEX(name, model, kind, Result, Params, Args) k_##name,
// Turns one row into one braced entry of an import list, with a trailing comma so that rows can
// follow each other inside an array initializer. PLOVER_PROXY_DEFINE finds an entry by position,
// as viewerMethods(viewerClass)[k_name], so the list and the PLOVER_PROXY_INDEX enumerators must
// be expanded from the same table in the same order. In PLOVER_DATA_SINK_METHODS, with enumerators
// counted from zero, k_close is 2 and its entry is the third. A setter and its getter share the
// model name, as both "documentURL" rows do, so the kind is what tells their entries apart.
#define PLOVER_PROXY_IMPORT(name, model, kind, Result, Params, Args) {model, kind, nullptr},
// Declares the member that PLOVER_PROXY_DEFINE later gives a body: the close row becomes void
// close(bool abort). Params carries its own parentheses, which keeps the commas between parameters
// inside one macro argument. The parameter types also choose the ProxyCrossing::pass overload, and
// so the form in which a value enters the variable-argument call: int16_t goes as an int, float as
// a double. The compiler cannot check that form against what the engine reads, so a wrong type in
// a row still builds. A Result type needs a ProxyCrossing::Storage specialization, or the body
// does not compile.
#define PLOVER_PROXY_DECLARE(name, model, kind, Result, Params, Args) Result name Params;

#endif // PROXY_METHOD_TABLE_H
