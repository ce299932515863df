// The image behind one URL: fetched once through the host context of the
// element that first asks, kept as raw bytes until the transfer ends,
// then recognised by its first bytes and decoded into pixels (GIF, JPEG,
// PNG) or kept as the bytes of an SVG document that each showing element
// parses into a hosted document of its own.
//
// The render cache, which every document shares, keeps it under its
// absolute URL, so that elements asking for one URL share one transfer and
// one decode. data: URLs, and every URL when there is no render cache,
// are shared only while some element holds them. Decoded pixels count
// against the budget all images share (DecodedImageBudget): an image whose
// pixels were given up keeps its file's bytes and decodes again when it is
// drawn, and a large PNG or JPEG, or one that does not fit beside the
// pixels held, is decoded only when first drawn (its header gives its
// size), at the largest size it is to be drawn at. The
// elements' pending-resource counts wait on it as a Subject; every
// transfer ends that wait once, failed or not, so that a missing image
// never holds a document's load back.
#ifndef URL_IMAGE_H
#define URL_IMAGE_H

#include <cstdint>

#include "DecodedImageBudget.h"
#include "SVGCacheItem.h"
#include "SVGImage.h"
#include "SVGImageRep.h"
#include "URLReceiver.h"
#include "XPString.h"

class ExternalResourceObserver;
class SVGCache;
class URLConnection;
struct HTChunk8;

class URLImage : public SVGImageRep,
                 public URLReceiver,
                 public SVGCacheItem,
                 private DecodedImageBudget::Holder {
public:
    // The overhead a cached image is accounted beyond its bytes.
    static constexpr int32_t kCacheOverhead = 120;
    // The buffer's first block and growth step.
    static constexpr int32_t kBufferStep = 4096;

    // The image of the URL (absolute, as the element's context makes it):
    // the cached one when there is one, else the one an element holds
    // already, else a new one, cached unless it is a data: URL. The resource observer, when the image is still
    // loading, waits for it as one more pending resource. The context
    // only starts the transfer.
    static SVGImage getImage(const XPString& url, SVGContext* context,
                             ExternalResourceObserver* resourceObserver, SVGCache* cache,
                             SVGDrawImage* drawImage);

    // Registers the observer while the load is not done and starts the
    // transfer on first use; the pixels, or null.
    unsigned char* getData(SVGImageObserver* observer) override;
    // Builds the hosted document from the SVG bytes (nothing for other
    // images).
    void LoadSVGImage(SVGDrawImage* drawImage, SVGSVGImage* svgImage, SVGContext* parent) override;
    bool detachObservers(Observer* resourceObserver, SVGImageObserver* imageObserver) override;
    unsigned char* pixels(int32_t wantWidth, int32_t wantHeight) override;
    void expectDrawingAt(int32_t width, int32_t height) override;
    int32_t getPixelWidth() const override { return m_pixelWidth; }
    int32_t getPixelHeight() const override { return m_pixelHeight; }
    bool hasPixels() const override { return m_data || m_pixelsGivenUp; }
    bool takeUnusableReport() override;

    // The decodes of raster bytes since the program started (first ones
    // and those after pixels were given up).
    static uint64_t decodeCount();
    // The budget of decoded pixels from the context's preferences: the
    // whole number of MiB under "Cache", "MaxDecodedImageMB", when above
    // 0, else the default.
    static uint64_t budgetPreference(const SVGContext* context);

    const XPString& getURL() const { return m_url; }
    // The file's bytes, kept for hosted documents and for decoding a
    // raster again (null otherwise).
    const HTChunk8* getBuffer() const { return m_buffer; }

    unsigned char* onDataAvail(URLConnection*, int*) override { return nullptr; }
    int onData(URLConnection* connection, unsigned char* data, int length) override;

    // The cache gives up its reference.
    void onRemovalFromCache() override { Release(); }

    // What a cache entry of the image weighs: the SVG bytes, or the
    // decoded rows (height x byteWidth x bitDepth / 8), plus the overhead,
    // computed wide and held at the largest 32-bit size.
    static int32_t accountedSize(int64_t bytes);
    static int32_t rasterBytes(int32_t height, int32_t byteWidth, int32_t bitDepth);

private:
    URLImage(const XPString& url, SVGContext* context, ExternalResourceObserver* resourceObserver);
    ~URLImage() override;

    // One more handle to this image; the resource observer, while the
    // image loads, waits for it as one more pending resource.
    SVGImage shareWith(ExternalResourceObserver* resourceObserver);

    struct ObserverNode {
        SVGImageObserver* observer;
        ObserverNode* next;
    };
    void addObserver(SVGImageObserver* observer);
    void removeObserver(SVGImageObserver* observer);
    bool hasObserver(SVGImageObserver* observer) const;

    // Ends the transfer with the status: accounts the image, tells the
    // image observers and releases the connection; `finished` is what the
    // resource observers hear.
    void finish(int32_t status, bool finished);
    // Recognises the complete buffer and decodes it.
    void decode();
    // Runs the loader of the recognised raster format over the buffer, at
    // no more than the largest size where the decoder allows (PNG and
    // JPEG; 0: the image's own), and holds the pixels in the budget;
    // false, with no pixels, when they do not decode or do not fit.
    bool decodeRaster(int32_t maxWidth = 0, int32_t maxHeight = 0);
    // Whether the pixels held serve a drawing of that size.
    bool holdsEnoughPixels(int32_t wantWidth, int32_t wantHeight) const;
    void freePixels();
    void dropDecodedPixels() override;
    bool appendBytes(const unsigned char* data, int length, int connectionStatus);

    XPString m_url;
    SVGContext* m_context;
    URLConnection* m_connection = nullptr;
    ObserverNode* m_observers = nullptr;
    HTChunk8* m_buffer = nullptr;
    // Not cached: listed among the images elements hold, by URL.
    bool m_listed = false;
    // The pixels went to make room for others, or a large PNG waits for
    // its first drawing: the buffer decodes them when drawn.
    bool m_pixelsGivenUp = false;
    bool m_unusable = false;
    // The decoded grid: the image's size, or less for an image decoded at
    // the size it is drawn at.
    int32_t m_pixelWidth = 0;
    int32_t m_pixelHeight = 0;
    // The largest drawing announced or drawn so far, in device pixels: a
    // decode for drawing reads no more than that.
    int32_t m_largestWantedWidth = 0;
    int32_t m_largestWantedHeight = 0;
    // Pixels were decoded for a drawing: one larger than any announced
    // decodes the whole image.
    bool m_decodedToDraw = false;
    bool m_unusableReported = false;
};

#endif // URL_IMAGE_H
