// Graphics-manager objects that call back into the engine: a virtual image
// asks its client for pixel tiles, an EPS client plays placed artwork into
// a port, and a PostScript resource-information client is told which
// fonts, procedure sets and inks a print job needs.
//
// Each has two sides. The engine-side client (ZygVirtualImageClient,
// ZygEPSClient, ZygPrintPSResInfoClient) is an abstract class whose
// operations the graphics manager reaches through bridging procedures; once
// registered it belongs to the graphics manager, which deletes it through
// the delete bridge. The wrapper (CZygVirtualImageClient, CZygEPSClient,
// CZygPrintPSResInfoClient) holds the graphics-manager object standing for
// such a client and calls its methods. A wrapper keeps an object that
// lacks methods, and then each operation gives its fixed answer.
#ifndef CZYG_CLIENTS_H
#define CZYG_CLIENTS_H

#include "CZygFactories.h"

#include <memory>

class ZygVirtualImageClient {
public:
    virtual ~ZygVirtualImageClient() = default;
    // Tiles of the rectangle are about to be asked for.
    virtual long Begin(const _t_VLMInt32Rect& rect) = 0;
    virtual void End() = 0;
    // The pixels of a rectangle as a tile; an empty tile for none.
    virtual CZygVirtualImageTile GetTile(const _t_VLMInt32Rect& rect, bool flag) = 0;
};

class ZygEPSClient {
public:
    virtual ~ZygEPSClient() = default;
    virtual unsigned long PlayEPS(const CZygGStatePort& port) = 0;
    virtual unsigned long PlayArtwork(const CZygPort& port) = 0;
};

class ZygPrintPSResInfoClient {
public:
    virtual ~ZygPrintPSResInfoClient() = default;
    virtual long FontNeeded(unsigned long id, char* name) = 0;
    virtual long FontSupplied(unsigned long id, char* name) = 0;
    virtual long ProcNeeded(unsigned long id, char* name, float* version, unsigned short* revision) = 0;
    virtual long ProcSupplied(unsigned long id, char* name, float* version, unsigned short* revision) = 0;
    virtual long Ink(unsigned long id, char* name, float* tint) = 0;
    virtual long NInk(unsigned long id, char* name, _t_ZygPSPassThroughNInk* inks) = 0;
    virtual long RGBColor(unsigned long id, char* name, _t_ZygRGBColorRec* color) = 0;
    virtual long CMYKCustomColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) = 0;
    virtual long CMYKProcessColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) = 0;
    virtual void ProcessColorsUsed(bool& cyan, bool& magenta, bool& yellow, bool& black) = 0;
};

class CZygNewVirtualImage
    : public TZygProcs<_t_ZygNewVirtualImageInterface, &GetGlobalZygNewVirtualImageInterfaceProcs> {
public:
    // Registers the client, which is the graphics manager's from the call
    // on; when the interface is unavailable it is deleted here.
    static ZygVirtualImage* NewVirtualImageClient(ZygVirtualImageClient* client);
    static ZygImage* NewVirtualImage(const CZygVirtualImageClient& client, const CZygColorSpace& colorSpace,
                                     const _t_VLMInt32Rect& bounds, unsigned long bitsPerPixel,
                                     unsigned long tileWidth, unsigned long tileHeight, unsigned long layout,
                                     const float* decode, const _t_ZygChromaKey* chromaKey, const CZygOPI& opi,
                                     const float* matte);
    static ZygVirtualImage* NewVirtualImageTile(const TBrixSharedBuffer<unsigned char>& pixels,
                                                const _t_VLMInt32Rect& bounds, unsigned long rowBytes);
};

// These two leave the client to the caller when no object comes back.
class CZygNewEPSClient : public TZygProcs<_t_ZygNewEPSClientInterface, &GetGlobalZygNewEPSClientInterfaceProcs> {
public:
    static ZygEPSContainer* NewEPSClient(ZygEPSClient* client, ZygEPSPlayEPSPtr playEPS,
                                         ZygEPSPlayArtworkPtr playArtwork, BrixClientDeletePtr destroy);
};

class CZygNewPrintPSResInfo
    : public TZygProcs<_t_ZygNewPrintPSResInfoInterface, &GetGlobalZygNewPrintPSResInfoInterfaceProcs> {
public:
    static ZygPrintPSResInfo* NewPrintPSResInfoClient(
        ZygPrintPSResInfoClient* client, ZygPSResNamePtr fontNeeded, ZygPSResNamePtr fontSupplied,
        ZygPSResProcPtr procNeeded, ZygPSResProcPtr procSupplied, ZygPSResInkPtr ink, ZygPSResNInkPtr nInk,
        ZygPSResRGBColorPtr rgbColor, ZygPSResCMYKColorPtr cmykCustomColor, ZygPSResCMYKColorPtr cmykProcessColor,
        ZygPSResProcessColorsUsedPtr processColorsUsed, BrixClientDeletePtr destroy);
};

class CZygVirtualImageClient
    : public TZygObject<CZygVirtualImageClient, ZygVirtualImage, ZygMissingMethods::keepObject> {
public:
    CZygVirtualImageClient() = default;
    explicit CZygVirtualImageClient(ZygVirtualImage* object);
    // Registers the client (see CZygNewVirtualImage::NewVirtualImageClient).
    explicit CZygVirtualImageClient(ZygVirtualImageClient* client);
    CZygVirtualImageClient(const CZygVirtualImageClient&) = default;
    CZygVirtualImageClient& operator=(const CZygVirtualImageClient&) = default;

    static CZygVirtualImageClient NewClient(ZygVirtualImageClient* client);
    static CZygVirtualImageClientTerminate& fTerm;

    // Without methods: 0, an empty tile, nothing.
    virtual long Begin(const _t_VLMInt32Rect& rect);
    virtual CZygVirtualImageTile GetTile(const _t_VLMInt32Rect& rect, bool flag);
    virtual void End();

    // The engine-side client behind the object; null for another's client
    // or without methods.
    ZygVirtualImageClient* GetClient();
};

class CZygEPSClient : public TZygObject<CZygEPSClient, ZygEPSContainer, ZygMissingMethods::keepObject> {
public:
    // Owns a client until the graphics manager has taken it.
    using ClientHolder = std::unique_ptr<ZygEPSClient>;

    CZygEPSClient() = default;
    explicit CZygEPSClient(ZygEPSContainer* object);
    // Registers the client; the caller keeps it when no object comes back.
    explicit CZygEPSClient(ZygEPSClient* client);
    CZygEPSClient(const CZygEPSClient&) = default;
    CZygEPSClient& operator=(const CZygEPSClient&) = default;

    // Registers the client, which is deleted here when no object comes back.
    static CZygEPSClient NewClient(ZygEPSClient* client);
    static CZygEPSClientTerminate& fTerm;

    // Without methods: 0.
    virtual unsigned long PlayEPS(ZygGStatePort* port) const;
    virtual unsigned long PlayArtwork(ZygPort* port) const;
};

class CZygPrintPSResInfoClient
    : public TZygObject<CZygPrintPSResInfoClient, ZygPrintPSResInfo, ZygMissingMethods::keepObject> {
public:
    // Owns a client until the graphics manager has taken it.
    using ClientHolder = std::unique_ptr<ZygPrintPSResInfoClient>;

    CZygPrintPSResInfoClient() = default;
    explicit CZygPrintPSResInfoClient(ZygPrintPSResInfo* object);
    // Registers the client; the caller keeps it when no object comes back.
    explicit CZygPrintPSResInfoClient(ZygPrintPSResInfoClient* client);
    CZygPrintPSResInfoClient(const CZygPrintPSResInfoClient&) = default;
    CZygPrintPSResInfoClient& operator=(const CZygPrintPSResInfoClient&) = default;
    virtual ~CZygPrintPSResInfoClient() = default;

    // Registers the client, which is deleted here when no object comes back.
    static CZygPrintPSResInfoClient NewClient(ZygPrintPSResInfoClient* client);
    static CZygPrintPSResInfoClientTerminate& fTerm;

    // Without methods these answer 8, and ProcessColorsUsed leaves the four
    // flags as they were.
    virtual long FontNeeded(unsigned long id, char* name) const;
    virtual long FontSupplied(unsigned long id, char* name) const;
    virtual long ProcNeeded(unsigned long id, char* name, float* version, unsigned short* revision) const;
    virtual long ProcSupplied(unsigned long id, char* name, float* version, unsigned short* revision) const;
    virtual long Ink(unsigned long id, char* name, float* tint) const;
    virtual long NInk(unsigned long id, char* name, _t_ZygPSPassThroughNInk* inks) const;
    virtual long RGBColor(unsigned long id, char* name, _t_ZygRGBColorRec* color) const;
    virtual long CMYKCustomColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) const;
    virtual long CMYKProcessColor(unsigned long id, char* name, _t_ZygCMYKColorRec* color) const;
    virtual void ProcessColorsUsed(bool& cyan, bool& magenta, bool& yellow, bool& black) const;

    // The engine-side client behind the object; null for another's client
    // or without methods.
    ZygPrintPSResInfoClient* GetClient() const;
};

// An image whose pixels the virtual-image client hands over tile by tile;
// its methods are an image's (on CZygImage::fTerm).
class CZygVirtualImage : public CZygImage {
public:
    CZygVirtualImage() = default;
    CZygVirtualImage(const CZygVirtualImageClient& client, const CZygColorSpace& colorSpace,
                     const _t_VLMInt32Rect& bounds, unsigned long bitsPerPixel, unsigned long tileWidth,
                     unsigned long tileHeight, unsigned long layout, const float* decode,
                     const _t_ZygChromaKey* chromaKey, const CZygOPI& opi, const float* matte);
};

#endif // CZYG_CLIENTS_H
