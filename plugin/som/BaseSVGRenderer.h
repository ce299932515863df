// Proxy of the view object (class SVGRenderer). The plug-in's view host
// derives from it; its default constructor registers the plug-in's
// framework on first use and makes the engine's view object.
// Every member is one call of the object-model method of the same name.
#ifndef BASE_SVG_RENDERER_H
#define BASE_SVG_RENDERER_H

#include <cstdint>

#include "ProxyMethodTable.h"
#include "SOMImported.h"
#include "SOM_STR.h"

class BaseSVGRenderer : public SOMImported {
public:
    // A new engine view object, the framework registered first when
    // needed (which opens the engine).
    BaseSVGRenderer();
    // The proxy of an existing engine object; becomes the handle's peer.
    explicit BaseSVGRenderer(SOMHandle_s handle);

    // A proxy only stores its handle: the plug-in's references, not the
    // handle, keep it alive.
    void setHandle(SOMHandle_s handle) override;

    PLOVER_SVG_RENDERER_METHODS(PLOVER_PROXY_DECLARE)
};

#endif // BASE_SVG_RENDERER_H
