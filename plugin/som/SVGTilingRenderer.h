// Proxy of the tiling renderer that prints a document tile by tile.
// Every member is one call of the object-model method of the same name.
#ifndef SVG_TILING_RENDERER_H
#define SVG_TILING_RENDERER_H

#include <cstdint>

#include "ProxyMethodTable.h"
#include "SOMImported.h"
#include "SOM_STR.h"

class SVGTilingRenderer : public SOMImported {
public:
    // A new engine object of class SVGTilingRenderer.
    SVGTilingRenderer();
    // The proxy of an existing engine object; becomes the handle's peer.
    explicit SVGTilingRenderer(SOMHandle_s handle);

    // A proxy only stores its handle: the plug-in's references, not the
    // handle, keep it alive.
    void setHandle(SOMHandle_s handle) override;

    PLOVER_TILING_RENDERER_METHODS(PLOVER_PROXY_DECLARE)
};

#endif // SVG_TILING_RENDERER_H
