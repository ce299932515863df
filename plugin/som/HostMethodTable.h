// The methods the engine calls on the plug-in's host objects, one table per
// interface of the "viewer" module, in the interface's slot order. Each
// row gives the member's name (the object model's name too), its result
// type and its parameters. The same rows declare the host classes' abstract
// members, decode the engine's calls into them and make the interfaces'
// entries in the import list, so a member and the id it answers cannot
// drift apart.
//
// Types as they cross: long int32_t, unsigned long uint32_t, short int16_t,
// boolean bool, string const SOM_STR& in and SOM_STR out, byte block
// SOMBinary_s (the engine's bytes, valid during the call), object
// SOMImported* in and a counted SOMImportedRef out.
#ifndef HOST_METHOD_TABLE_H
#define HOST_METHOD_TABLE_H

// This interface has no methods of its own, so its table expands to nothing. Its row in
// PLOVER_HOST_CLASSES still lists the class, so a cursor can be given a handle of its own class
// id, while a method call on it is refused.
#define PLOVER_CURSOR_HOST(M)

// The parameter list sits in its own parentheses so that its commas do not split M's three
// arguments; keep them even around a single parameter.
#define PLOVER_ACTION_QUEUE_SUPPORT_HOST(M) M(processActionQueueAfter, void, (uint32_t delay))

// Position matters here: menuBegin is index 0, menuAddItem 1, menuAddSeparator 2 and menuEnd 3 in
// the resolved list. A row put in between shifts the ones after it. The command is cut to 16
// signed bits when decoded, so 0x1FFFE arrives as -2.
#define PLOVER_MENU_SUPPORT_HOST(M)                                               \
    M(menuBegin, void, (const SOM_STR& label, uint32_t flags))                    \
    M(menuAddItem, void, (const SOM_STR& label, uint32_t flags, int16_t command)) \
    M(menuAddSeparator, void, ())                                                 \
    M(menuEnd, int16_t, (int32_t x, int32_t y))

// All four rows share one signature, so the compiler will not notice two of them being swapped,
// though code that picks a method by index would then reach the wrong one. An argument that is not
// a string with text arrives as a null SOM_STR, which each member must accept.
#define PLOVER_CAPTION_SUPPORT_HOST(M)               \
    M(setStatus, void, (const SOM_STR& text))        \
    M(setDefaultStatus, void, (const SOM_STR& text)) \
    M(setTitle, void, (const SOM_STR& text))         \
    M(setToolTip, void, (const SOM_STR& text))

// The strings refer to values decoded for this one call and gone once the member returns, so an
// implementation that performs the action later has to copy them.
#define PLOVER_HOST_ACTION_SUPPORT_HOST(M)             \
    M(supportsAction, bool, (const SOM_STR& action)) \
    M(performAction, void, (const SOM_STR& action, const SOM_STR& argument))

// With four parameters, a call carrying three arguments is refused before the member runs. The
// int16_t answer goes back as a short variant, a negative one with its sign.
#define PLOVER_MESSAGE_BOX_SUPPORT_HOST(M) \
    M(messageBox, int16_t, (int32_t type, const SOM_STR& text, const SOM_STR& caption, const SOM_STR& message))

// The two rows without parameters can be called with a null argument array; the decoder insists on
// one just for members that take something.
#define PLOVER_COMMON_DIALOG_SUPPORT_HOST(M)                                                   \
    M(showSaveAsDialog, void, (const SOM_STR& first, const SOM_STR& second, const SOM_STR& third)) \
    M(showFindDialog, void, (const SOM_STR& text))                                              \
    M(canFindAgain, bool, ())                                                                   \
    M(findAgain, void, ())

// The dialog's counted reference passes to the handle written into the result. The renderer is
// held just while showSVGDialog runs, and may be null; keeping it for longer takes a reference of
// one's own.
#define PLOVER_SVG_DIALOG_SUPPORT_HOST(M)    \
    M(createSVGDialog, SOMImportedRef, ()) \
    M(showSVGDialog, void,                 \
      (SOMImported * renderer, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags))

// The pixels are null with length 0 when the engine passes anything but a byte block, so the
// length has to be checked against width and height before reading. An empty reference returned
// from either create method reaches the engine as the null object.
#define PLOVER_CURSOR_SUPPORT_HOST(M)                                                                   \
    M(createCustomCursor, SOMImportedRef,                                                               \
      (int32_t width, int32_t height, SOMBinary_s pixels, int32_t hotX, int32_t hotY))                  \
    M(createStandardCursor, SOMImportedRef, (int32_t style))                                            \
    M(setCursor, void, (SOMImported * cursor))

// Any nonzero boolean from the engine reads as true, and the answer is written back as exactly 1
// or 0.
#define PLOVER_KEYBOARD_FOCUS_SUPPORT_HOST(M) M(setFocus, bool, (bool focus))

// Either string may be null, the target as well as the address.
#define PLOVER_NAVIGATION_SUPPORT_HOST(M) M(gotoLocation, void, (const SOM_STR& url, const SOM_STR& target))

// The window and event objects are released as soon as their setter returns. An implementation
// that needs them in a later evalScript must add its own reference.
#define PLOVER_SCRIPT_ENGINE_HOST(M)                 \
    M(setWindowObject, void, (SOMImported * window)) \
    M(setEvtObject, void, (SOMImported * event))     \
    M(evalScript, void, (int32_t kind, bool flag, const SOM_STR& script))

#define PLOVER_SCRIPT_ENGINE_LOADER_HOST(M) \
    M(documentLoaded, bool, ())             \
    M(loadScriptEngine, void, (const SOM_STR& type))

// Numbers and booleans are read by the parameter's type without a look at the variant's own type.
// Exchanging two parameters in a row would therefore decode without any refusal and hand over
// wrong values.
#define PLOVER_ANIMATION_STATUS_LISTENER_HOST(M)                        \
    M(animationDurationChanged, void, (bool indefinite, int32_t duration)) \
    M(pauseStateChanged, void, (bool paused, int32_t time))            \
    M(muteStateChanged, void, (bool muted, int32_t time))

// Both rows take the same four signed numbers, so the method's id alone tells the two
// notifications apart.
#define PLOVER_VIEW_LISTENER_HOST(M)                                             \
    M(viewChanged, void, (int32_t x, int32_t y, int32_t width, int32_t height)) \
    M(areaChanged, void, (int32_t x, int32_t y, int32_t width, int32_t height))

// The body is the engine's memory and the sink is held for the length of the call. A loader that
// works after postURL returns needs its own copy of the bytes and its own reference to the sink.
#define PLOVER_URL_LOADER_HOST(M)                                                                        \
    M(loadURL, void, (const SOM_STR& url, SOMImported * sink))                                           \
    M(abort, void, (SOMImported * sink))                                                                 \
    M(postURL, void,                                                                                     \
      (const SOM_STR& url, SOMBinary_s body, const SOM_STR& contentType, const SOM_STR& contentEncoding, \
       SOMImported* sink))

// A returned string is moved into the result variant, and the caller takes it over from there.
#define PLOVER_HOST_PROPERTIES_HOST(M)                                                         \
    M(getProperty, SOM_STR, (const SOM_STR& name))                                             \
    M(getPreference, SOM_STR, (const SOM_STR& section, const SOM_STR& key))                    \
    M(setPreference, void, (const SOM_STR& section, const SOM_STR& key, const SOM_STR& value)) \
    M(autoUpdateIsPermittedOnHostInThisSituation, bool, ())

#define PLOVER_OFFSCREEN_MANAGER_HOST(M)                                             \
    M(setSelectedRect, void, (int32_t x, int32_t y, int32_t width, int32_t height)) \
    M(setZoomRect, void, (int32_t x, int32_t y, int32_t width, int32_t height))     \
    M(scroll, void, (int32_t dx, int32_t dy))                                        \
    M(setViewRect, void, (int32_t x, int32_t y, int32_t width, int32_t height))

// The percentage keeps its low 16 bits: 0x10032 would arrive as 50. The pixels must be used or
// copied before tileReady returns.
#define PLOVER_TILE_SINK_HOST(M)                                                                     \
    M(tileReady, bool,                                                                               \
      (int32_t x, int32_t y, int32_t width, int32_t height, int32_t byteWidth, const SOM_STR& format, \
       SOMBinary_s pixels))                                                                          \
    M(reportProgress, void, (int16_t percent))

// Every host class: its name, its entry in the import list and its table.
#define PLOVER_HOST_CLASSES(C)                                                           \
    C(BaseCursor, kCursorClass, PLOVER_CURSOR_HOST)                                      \
    C(BaseActionQueueSupport, kActionQueueSupportClass, PLOVER_ACTION_QUEUE_SUPPORT_HOST) \
    C(BaseMenuSupport, kMenuSupportClass, PLOVER_MENU_SUPPORT_HOST)                      \
    C(BaseCaptionSupport, kCaptionSupportClass, PLOVER_CAPTION_SUPPORT_HOST)             \
    C(BaseHostActionSupport, kHostActionSupportClass, PLOVER_HOST_ACTION_SUPPORT_HOST)   \
    C(BaseMessageBoxSupport, kMessageBoxSupportClass, PLOVER_MESSAGE_BOX_SUPPORT_HOST)   \
    C(BaseCommonDialogSupport, kCommonDialogSupportClass, PLOVER_COMMON_DIALOG_SUPPORT_HOST) \
    C(BaseSVGDialogSupport, kSVGDialogSupportClass, PLOVER_SVG_DIALOG_SUPPORT_HOST)      \
    C(BaseCursorSupport, kCursorSupportClass, PLOVER_CURSOR_SUPPORT_HOST)                \
    C(BaseKBDFocusSupport, kKeyboardFocusSupportClass, PLOVER_KEYBOARD_FOCUS_SUPPORT_HOST) \
    C(BaseNavigationSupport, kNavigationSupportClass, PLOVER_NAVIGATION_SUPPORT_HOST)    \
    C(BaseScriptEngine, kScriptEngineClass, PLOVER_SCRIPT_ENGINE_HOST)                   \
    C(BaseScriptEngineLoader, kScriptEngineLoaderClass, PLOVER_SCRIPT_ENGINE_LOADER_HOST) \
    C(BaseAnimationStatusListener, kAnimationStatusListenerClass, PLOVER_ANIMATION_STATUS_LISTENER_HOST) \
    C(BaseViewListener, kViewListenerClass, PLOVER_VIEW_LISTENER_HOST)                   \
    C(BaseURLLoader, kURLLoaderClass, PLOVER_URL_LOADER_HOST)                            \
    C(BaseHostProperties, kHostPropertiesClass, PLOVER_HOST_PROPERTIES_HOST)             \
    C(BaseOffscreenManager, kOffscreenManagerClass, PLOVER_OFFSCREEN_MANAGER_HOST)       \
    C(BaseTileSink, kTileSinkClass, PLOVER_TILE_SINK_HOST)

// Used as M, this turns a row into one import entry, setTitle becoming {"setTitle", kSOMMethod,
// nullptr}, and ignores the result and parameters. The name is taken literally from the row, so
// renaming a member also changes the name the engine is asked to resolve. The closing comma lets
// the entries follow one another in an initialiser.
#define PLOVER_HOST_IMPORT(name, Result, Params) {#name, kSOMMethod, nullptr},

#endif // HOST_METHOD_TABLE_H
