// The types of the Netscape plug-in interface that this plug-in and a
// browser exchange, declared from the interface's public conventions with
// native pointer sizes. Only what the plug-in uses is declared.
#ifndef PLOVER_NPAPI_H
#define PLOVER_NPAPI_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t NPError;
typedef int16_t NPReason;
typedef unsigned char NPBool;
typedef char* NPMIMEType;

// Error codes a plug-in entry answers.
enum {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_INVALID_FUNCTABLE_ERROR = 3,
    NPERR_MODULE_LOAD_FAILED_ERROR = 4,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
    NPERR_INVALID_PLUGIN_ERROR = 6,
    NPERR_INVALID_PLUGIN_DIR_ERROR = 7,
    NPERR_INCOMPATIBLE_VERSION_ERROR = 8
};

// Why a stream ended: 0 when it was complete.
enum { NPRES_DONE = 0, NPRES_NETWORK_ERR = 1, NPRES_USER_BREAK = 2 };

// How an instance was placed in the page.
enum { NP_EMBED = 1, NP_FULL = 2 };

// Stream delivery kinds; this plug-in always asks for plain streaming.
enum { NP_NORMAL = 1, NP_SEEK = 2, NP_ASFILE = 3, NP_ASFILEONLY = 4 };

// What the browser may ask a plug-in about itself.
typedef enum {
    NPPVpluginNameString = 1,
    NPPVpluginDescriptionString = 2,
    NPPVpluginWindowBool = 3,
    NPPVpluginTransparentBool = 4
} NPPVariable;

// What a plug-in may ask the browser (values of the browser's own list).
typedef enum {
    NPNVxDisplay = 1,
    NPNVxtAppContext = 2
} NPNVariable;

// One plug-in instance: the plug-in's own word and the browser's.
typedef struct _NPP {
    void* pdata;
    void* ndata;
} NPP_t;
typedef NPP_t* NPP;

typedef struct _NPStream {
    void* pdata;
    void* ndata;
    const char* url;
    uint32_t end;
    uint32_t lastmodified;
    void* notifyData;
    const char* headers;
} NPStream;

typedef struct _NPByteRange {
    int32_t offset;
    uint32_t length;
    struct _NPByteRange* next;
} NPByteRange;

typedef struct _NPSavedData {
    int32_t len;
    void* buf;
} NPSavedData;

typedef struct _NPRect {
    uint16_t top;
    uint16_t left;
    uint16_t bottom;
    uint16_t right;
} NPRect;

typedef enum { NPWindowTypeWindow = 1, NPWindowTypeDrawable = 2 } NPWindowType;

// The window an instance draws into; on X11 `window` holds the X window id
// and `ws_info` the browser's description of its display and visual.
typedef struct _NPWindow {
    void* window;
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    NPRect clipRect;
    void* ws_info;
    NPWindowType type;
} NPWindow;

// What `ws_info` points at on X11: the window's display, visual, colour
// map and depth, as pointers and ids the plug-in hands on to Xlib.
typedef struct {
    int32_t type;
    void* display;
    void* visual;
    unsigned long colormap;
    unsigned int depth;
} NPSetWindowCallbackStruct;

typedef struct _NPFullPrint {
    NPBool pluginPrinted;
    NPBool printOne;
    void* platformPrint;
} NPFullPrint;

typedef struct _NPEmbedPrint {
    NPWindow window;
    void* platformPrint;
} NPEmbedPrint;

// What an X11 browser hands over as the platform part of an embedded
// print: the PostScript stream it is writing for the whole page.
typedef struct {
    int32_t type;
    FILE* fp;
} NPPrintCallbackStruct;

typedef struct _NPPrint {
    uint16_t mode;  // NP_FULL or NP_EMBED
    union {
        NPFullPrint fullPrint;
        NPEmbedPrint embedPrint;
    } print;
} NPPrint;

#ifdef __cplusplus
}
#endif

#endif // PLOVER_NPAPI_H
