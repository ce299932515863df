// The shared representation of one image: its load status, and once it is
// decoded, its pixels and how they are laid out. Elements reach it through
// the counted handle SVGImage; it goes when the last reference does.
#ifndef SVG_IMAGE_REP_H
#define SVG_IMAGE_REP_H

#include <cstdint>

#include "XPMemory.h"

class Observer;
class SVGContext;
class SVGDrawImage;
class SVGImageObserver;
class SVGSVGImage;

class SVGImageRep : public XPAllocated {
public:
    enum Status : int32_t {
        kNotRequested = 0,
        kLoading = 1,
        kComplete = 4,
        kAborted = 5,
        kFailed = 6
    };
    // Where the bytes came from, once recognised.
    enum Source : int32_t { kSourceNone = 0, kSourceGIF = 1, kSourcePNG = 2, kSourceJPEG = 3, kSourceSVG = 4 };
    // The colour-space word: the colour type in the low bits, transparency
    // (an alpha channel, or alpha in the palette), and an alpha channel in
    // the pixels.
    static constexpr int32_t kColorTypeMask = 0x0F;
    static constexpr int32_t kColorTypeGray = 0;
    static constexpr int32_t kColorTypeRGB = 1;
    static constexpr int32_t kColorTypeCMYK = 2;
    static constexpr int32_t kHasTransparency = 0x10;
    static constexpr int32_t kHasAlphaChannel = 0x200;

    SVGImageRep() = default;
    SVGImageRep(const SVGImageRep&) = delete;
    SVGImageRep& operator=(const SVGImageRep&) = delete;

    void AddRef() { ++m_refCount; }
    // One reference less; the last deletes the representation.
    void Release();
    int32_t getRefCount() const { return m_refCount; }

    int32_t getStatus() const { return m_status; }
    bool isDone() const { return m_status > 3; }
    int32_t getImageSource() const { return m_imageSource; }

    // The pixels (null until decoded); a representation that loads starts
    // its load here and tells the observer when it ends.
    virtual unsigned char* getData(SVGImageObserver*) { return m_data; }
    virtual int32_t getWidth(SVGImageObserver* = nullptr) { return m_width; }
    virtual int32_t getHeight(SVGImageObserver* = nullptr) { return m_height; }
    virtual int32_t getColorSpace() const { return m_colorSpace; }
    // One 32-bit entry a colour, bytes alpha, red, green, blue.
    virtual unsigned char* getColorMap() const { return m_colorMap; }
    virtual int32_t getNumColors() const { return m_numColors; }
    virtual int32_t getTransparentColor() const { return m_transparentColor; }
    virtual int32_t getByteWidth() const { return m_byteWidth; }
    virtual int32_t getBitDepth() const { return m_bitDepth; }
    // A palette index, a packed colour in the colour map's byte order, or
    // a gray level.
    virtual int32_t getBGColor() const { return m_bgColor; }
    virtual bool hasBGColor() const { return m_hasBGColor != 0; }
    virtual bool hasTransparentColor() const { return m_hasTransparentColor != 0; }

    // The pixels for drawing them at about wantWidth x wantHeight device
    // pixels (0 for the image's own size): a representation whose decoded
    // pixels were given up to make room for others, or that holds fewer
    // than wanted, decodes them again here, when its decoder allows at no
    // more than the largest size expected or wanted so far. Null when
    // there are none or they cannot be had.
    virtual unsigned char* pixels(int32_t /*wantWidth*/, int32_t /*wantHeight*/) { return getData(nullptr); }
    // A drawing of about width x height device pixels is to come (a
    // layout tells each before any is drawn), so that pixels decoded for
    // the first serve them all.
    virtual void expectDrawingAt(int32_t /*width*/, int32_t /*height*/) {}
    // The size of the pixel grid pixels() gave: the image's own, or less
    // when it was decoded at the size it is drawn at.
    virtual int32_t getPixelWidth() const { return m_width; }
    virtual int32_t getPixelHeight() const { return m_height; }
    // Whether the image has pixels to draw, decoded now or to be decoded
    // when drawn, without decoding them.
    virtual bool hasPixels() const { return m_data != nullptr; }
    // True once, the first time it is asked after the image turned out
    // unusable: its complete bytes do not decode, or its pixels do not fit
    // in memory. Whoever hears it tells the host, so that one line names
    // each image that is missing from the picture.
    virtual bool takeUnusableReport() { return false; }

    // Builds the hosted document of an SVG image into the holder, under
    // the context of the element that shows it.
    virtual void LoadSVGImage(SVGDrawImage* drawImage, SVGSVGImage* svgImage, SVGContext* parent) = 0;
    // Forgets an element's observers; either may be null. True when the
    // resource observer was still waiting for the load.
    virtual bool detachObservers(Observer* resourceObserver, SVGImageObserver* imageObserver) = 0;

protected:
    virtual ~SVGImageRep();

    int32_t m_refCount = 1;
    int32_t m_status = kNotRequested;
    unsigned char* m_data = nullptr;
    unsigned char* m_colorMap = nullptr;
    int32_t m_transparentColor = -1;
    int32_t m_numColors = -1;
    int32_t m_width = -1;
    int32_t m_height = -1;
    int32_t m_byteWidth = 0;
    int32_t m_bitDepth = 0;
    int32_t m_hasBGColor = 0;
    int32_t m_bgColor = 0;
    int32_t m_colorSpace = 0;
    int32_t m_imageSource = kSourceNone;
    int32_t m_hasTransparentColor = 0;
};

#endif // SVG_IMAGE_REP_H
