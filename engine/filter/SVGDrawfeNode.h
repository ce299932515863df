// A node of a filter graph: a standard input or a primitive. A node
// produces its pixels once per pass, on demand, in the form a consumer
// asks for (premultiplied or not, sRGB or linearRGB); it hands copies to
// all consumers but the last, which gets the buffer itself, counted by two
// reference counts (one per form). Buffers come from the filter's pass
// memory (CFilterMemory.h).
//
// A pixel buffer holds width x height pixels of 4 bytes A, R, G, B, rows
// top to bottom without gaps; width and height are those of the node's
// pass rectangle.
#ifndef SVG_DRAW_FE_NODE_H
#define SVG_DRAW_FE_NODE_H

#include <cstdint>

#include "SVGInt16Rect.h"
#include "SVGInt32Rect.h"

class CFilterMemory;
class SVGDrawFilterElement;
class SVGPort;
struct SVGRGBAQuad;

class SVGDrawfeNode {
public:
    // Channel bits of setChannelReferences.
    enum Channel { kAlpha = 1, kRed = 2, kGreen = 4, kBlue = 8, kAllChannels = 0xF };

    SVGDrawfeNode(bool premultiplied, int alphaOnly);
    // Keeps what the node is; its pass state starts empty.
    SVGDrawfeNode(const SVGDrawfeNode& other);
    SVGDrawfeNode& operator=(const SVGDrawfeNode&) = delete;
    virtual ~SVGDrawfeNode() = default;

    // Clears the pass state; with freeBuffers the results go back to the
    // pool first.
    virtual void reset(bool freeBuffers);
    // One more consumer of the form; true for the node's first reference.
    virtual bool incReferenceCount(bool premultiplied);
    virtual void setChannelReferences(int mask);
    virtual bool referencesBackgroundImage();
    // The node's pixels over `rect` in the asked form and colour space: a
    // copy while more consumers of the form follow, else the buffer
    // itself, which the caller then owns. Null when they cannot be made.
    virtual unsigned char* getNodeOutput(bool premultiplied, bool linearRGB,
                                         const SVGInt16Rect& rect, int& alphaOnly);
    // A new pool buffer of the node's native form, or null.
    virtual unsigned char* generateOutput() = 0;
    // Widens `needed` by what the node reads to produce `requested`, and
    // requests that from its inputs (requestRegion); the driver then asks
    // each input once for all its consumers requested.
    virtual void calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                      const SVGInt32Rect& requested) = 0;
    // The pass-buffer pixels the node computes.
    virtual void getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2) = 0;
    virtual void calculateSubRegion(SVGPort* port) = 0;

    // Adds `area` to what the node's consumers need of it in this pass. A
    // result read by several consumers is asked of its own inputs once,
    // for all of them, never once per path through the graph, which would
    // double with each level of a graph whose primitives read the two
    // before them.
    void requestRegion(const SVGInt32Rect& area);
    bool regionRequested() const { return m_regionRequested; }
    const SVGInt32Rect& requestedRegion() const { return m_requested; }

    // The count of the form after one less, never below 0.
    int decReferenceCount(bool premultiplied);
    bool hasReferences() const { return m_plainCount != 0 || m_premultipliedCount != 0; }
    int getReferenceCount(bool premultiplied) const
    {
        return premultiplied ? m_premultipliedCount : m_plainCount;
    }
    int getChannelReferences() const { return m_channelReferences; }

    // Makes the native form, and the other form when it is asked for or
    // has consumers; true when the asked form exists.
    bool generateBothOutputs(bool premultiplied);
    // A copy of the buffer from the pool while `count` consumers remain
    // (untouched in the planning run), else the buffer itself.
    unsigned char* generateCopy(unsigned char* buffer, int count);

    // The subregion relative to the filter region, in pass pixels; with
    // clip, limited to the pass buffer.
    void getSubRegionInDeviceUnits(float& x, float& y, float& w, float& h, bool clip) const;
    void getSubRegion(float& x, float& y, float& w, float& h) const;
    void setSubRegion(float x, float y, float w, float h);
    bool subRegionComputed() const { return m_subWidth >= 0; }
    void setLinearRGB(bool linear) { m_linearRGB = linear; }
    bool getLinearRGB() const { return m_linearRGB; }
    bool isPremultiplied() const { return m_premultiplied; }
    int getAlphaOnly() const { return m_alphaOnly; }
    void bindFilter(SVGDrawFilterElement* filter) { m_filter = filter; }
    SVGDrawFilterElement* owningFilter() const { return m_filter; }
    const SVGInt16Rect& getPassRect() const { return m_passRect; }
    void setPassRect(const SVGInt16Rect& rect);
    unsigned getBufferSize() const { return m_bufferSize; }
    int passWidth() const { return int(m_passRect.right) - m_passRect.left; }
    int passHeight() const { return int(m_passRect.bottom) - m_passRect.top; }

    // Sets every pixel outside columns x1 to x2 - 1 and rows y1 to y2 - 1
    // to 0; an empty area clears all.
    void clearExteriorRegion(unsigned char* buffer, int x1, int y1, int x2, int y2) const;
    // In place over the pass rectangle.
    void premultiply(unsigned char* buffer) const;
    void unpremultiply(unsigned char* buffer) const;
    void linearize(unsigned char* buffer) const;
    void unlinearize(unsigned char* buffer) const;
    // The colour's R, G and B through linearizedRGB.
    static void linearize(SVGRGBAQuad& color);

    // Takes the other node's pass state, leaving it without results.
    void moveFilterState(SVGDrawfeNode& other);

    // The colour-space tables; built once per process.
    static unsigned char linearizedRGB[256];
    static unsigned char unlinearizedRGB[256];
    static void intializeLinearization();

protected:
    // The filter's pass memory; null when unbound.
    CFilterMemory* pool() const;
    bool planning() const;
    unsigned pixelCount() const { return m_bufferSize / 4; }
    // For nodes whose native form follows an attribute; set before the
    // pass counts its references.
    void setPremultiplied(bool premultiplied) { m_premultiplied = premultiplied; }

private:
    unsigned char*& resultOf(bool premultiplied)
    {
        return premultiplied ? m_premultipliedResult : m_plainResult;
    }
    int& countOf(bool premultiplied)
    {
        return premultiplied ? m_premultipliedCount : m_plainCount;
    }

    SVGDrawFilterElement* m_filter = nullptr;
    bool m_premultiplied;
    bool m_linearRGB = true;
    int m_alphaOnly;
    int m_channelReferences = 0;
    SVGInt16Rect m_passRect;
    unsigned m_bufferSize = 0;
    float m_subX = 0, m_subY = 0, m_subWidth = -1, m_subHeight = -1;
    bool m_regionRequested = false;
    SVGInt32Rect m_requested;
    unsigned char* m_plainResult = nullptr;
    unsigned char* m_premultipliedResult = nullptr;
    int m_plainCount = 0;
    int m_premultipliedCount = 0;
};

// The pixel arithmetic every primitive shares, over `count` pixels of
// A, R, G, B.
namespace filterpixels {
void premultiply(unsigned char* pixels, unsigned count);
void unpremultiply(unsigned char* pixels, unsigned count);
// R, G and B through the table; A stays.
void mapColors(unsigned char* pixels, unsigned count, const unsigned char* table);
} // namespace filterpixels

#endif // SVG_DRAW_FE_NODE_H
