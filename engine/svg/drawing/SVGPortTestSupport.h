// A port without a surface for tests of the element layer: it keeps a
// matrix with a graphics-state stack, its size, origin, scale and clip
// rectangle, and records the intermediate images it is asked for (making
// them as ports of its own kind, which it destroys when they come back).
// Everything else draws nothing and answers as a port without a surface.
// Header only: no part of the library.
#ifndef SVG_PORT_TEST_SUPPORT_H
#define SVG_PORT_TEST_SUPPORT_H

#include <vector>

#include "SVGPort.h"

namespace svgtest {

// Stands in for a drawing port in tests by tracking a matrix and a few settings and logging what
// the sub-port code asks of it. Pushing on it logs a request and normally creates another
// TestPort; popping that child logs its opacity on the parent and deletes it. Each port keeps its
// own logs, so what happens on a nested child is recorded there and disappears with it. Tests call
// refuseImages or setPixels beforehand to steer pushes and background building.
class TestPort : public SVGPort {
public:
    // One request for an intermediate image.
    struct ImageRequest {
        // The requests are built with brace lists in member order, so moving a field here means
        // changing both beginIntermediateImage overloads. When sized is false, only rect and
        // request carry the caller's values.
        bool sized;
        SVGInt16Rect rect;
        int width, height;
        float tx, ty, sx, sy;
        ePortTypeRequest request;
    };

    void NewPath() override {}
    void MoveTo(float, float) override {}
    void LineTo(float, float) override {}
    void CurveTo(float, float, float, float, float, float) override {}
    void ClosePath() override {}
    void RectPath(float, float, float, float) override {}
    void Clip() override {}
    void EOClip() override {}
    void RunClip(const void*) override {}
    void RectClip(short, short, short, short) override {}
    void Mask(SVGMaskServer*) override {}

    // Only the matrix is saved. The origin, scale and clip rectangle are not part of the stack and
    // keep their latest values across GRestore.
    void GSave() override { m_saved.push_back(m_matrix); }
    void GRestore() override
    {
        // A restore without a matching save leaves the matrix alone, since back and pop_back on an
        // empty vector are undefined.
        if (m_saved.empty())
            return;
        m_matrix = m_saved.back();
        m_saved.pop_back();
    }
    long CurrentGStateLevel() const override { return long(m_saved.size()); }
    // The new step applies to points before the existing matrix: after Scale(2, 2), Translate(5,
    // 0) puts the user origin at x = 10, not 5.
    void Translate(float tx, float ty) override { m_matrix.concat(SVGMatrix{1, 0, 0, 1, tx, ty}); }
    void Scale(float sx, float sy) override { m_matrix.concat(SVGMatrix{sx, 0, 0, sy, 0, 0}); }
    void Concat(const SVGMatrix* matrix) override
    {
        if (matrix)
            m_matrix.concat(*matrix);
    }
    void Rotate(float) override {}
    void GetMatrix(SVGMatrix* out) override { *out = m_matrix; }
    // Replaces the matrix instead of adding to it, which is how buildBackgroundImage resets it to
    // identity between GSave and GRestore. Null leaves it unchanged.
    void SetMatrix(const SVGMatrix* matrix) override
    {
        if (matrix)
            m_matrix = *matrix;
    }

    void SetLineWidth(float) override {}
    void SetLineDash(float, unsigned long, const float*) override {}
    bool SetStrokeAdjust(bool) override { return true; }
    void SetLineCap(long) override {}
    void SetLineJoin(long) override {}
    void SetMiterLimit(float) override {}
    void SetVisibility(SVGCSSVisibility) override {}
    SVGCSSVisibility GetVisibility() const override { return kSVGVisibilityVisible; }

    void Set_sRGB_Color(float, float, float) override {}
    void SetDeviceRGBColor(float, float, float) override {}
    void SetICCColor(const SVGColorSpace*, float*) override {}
    unsigned long SetPortOptions(unsigned long) override { return 0; }
    void SetColorInterpolation(SVGColorInterpolation) override {}
    void SetAlpha(float, bool) override {}
    void SetBlendingMode(SVGBlendingMode) override {}
    void SetAlphaServer(void*, bool) override {}
    void* GetAlphaServer(_SVGImageRecord*) override { return nullptr; }
    void DestroyAlphaServer(void*) override {}
    SVGCacheKey SetGradient(SVGGradientType, SVGSpreadMethod, const SVGGradient*,
                            SVGColorInterpolation, SVGMatrix*, float, float, float, float, float,
                            float, SVGCache*) override
    {
        return SVGCacheKey::kNone;
    }
    // Gives no pattern port, so code under test that begins a pattern has to cope with null.
    SVGPort* beginPattern(const SVGMatrix&, const SVGRectangle&, const SVGRectangle&) override
    {
        return nullptr;
    }
    SVGCacheKey endPattern(SVGCache*) override { return SVGCacheKey::kNone; }
    bool drawingPattern() const override { return false; }
    void SetGroupOpacity(bool, bool, float, bool, SVGBlendingMode) override {}

    bool RunFill(SVGCachedZygRun*) override { return true; }
    void Fill() override {}
    void FillClip() override {}
    void EOFill() override {}
    void Stroke() override {}
    void Show(const _SVGFloatTextRecord*, const CTextParentTree&,
              const SVGTextFillAndStroke*) override
    {}
    void UnionWithIrregularShowBounds(const _SVGFloatTextRecord*, const CTextParentTree&,
                                      const SVGTextFillAndStroke*, SVGInt16Rect*) override
    {}
    void ImageNoCS(const _SVGImageRecord*, const SVGMatrix*, long) override {}
    void ImageCK(const _SVGImageRecord*, SVGColorSpace*, const SVGMatrix*, _SVGChromaKey*,
                 long) override
    {}
    void ImageCS(const _SVGImageRecord*, SVGColorSpace*, const SVGMatrix*, long) override {}

    void InitClip() override {}
    bool InFill(SVGInt16Rect*) override { return false; }
    bool InEOFill(SVGInt16Rect*) override { return false; }
    bool InStroke(SVGInt16Rect*) override { return false; }
    bool InRun(SVGCachedZygRun*, SVGInt16Rect*) override { return false; }
    int ClipClassDev(SVGInt16Rect*) override { return 2; }
    void CurrentFillBounds(SVGInt16Rect& out, bool) override { out.makeEmpty(); }
    void CurrentStrokeBounds(SVGInt16Rect& out) override { out.makeEmpty(); }
    // The clip reports full while the fill and stroke bounds report empty: nothing is painted
    // here, yet nothing is cut off either.
    void CurrentClipBounds(SVGInt16Rect& out) override { out.makeFull(); }
    void GetRunBounds(SVGCachedZygRun*, SVGInt16Rect* out) override { out->makeEmpty(); }
    SVGCachedZygRun* GetCurrentZygRun(bool, bool) override { return nullptr; }
    const void* GetCopyOfCurrentClipRun() override { return nullptr; }
    void ReleaseClipRun(const void*) override {}
    bool GetUnionClipRuns(const void*, const void*, const void*& result) override
    {
        // Cleared even though the answer is false, so the caller's pointer is not left with an old
        // value.
        result = nullptr;
        return false;
    }
    void SetXORMode(bool) override {}
    void drawOnlyToOffscreenPort(bool) override {}

    // Either pointer may be null when the caller wants one dimension only. The values are those
    // set at construction, -1 by -1, because no method here changes them.
    void getSize(short* width, short* height) const override
    {
        if (width)
            *width = m_width;
        if (height)
            *height = m_height;
    }
    SVGInt16Point getOrigin() const override { return m_origin; }
    SVGInt16Rect getClipRect() const override { return m_clip; }
    _SVGImageRecord* getImageRecord() const override { return &m_image; }
    void setOrigin(const SVGInt16Point& origin) override { m_origin = origin; }
    // Stored as given, without consulting getMinScale or getMaxScale.
    void setScale(float scale) override { m_scale = scale; }
    void setClipRect(const SVGInt16Rect& rect) override { m_clip = rect; }
    void setClipRectIsApplied(bool applied) override { m_clipApplied = applied; }
    bool getClipRectIsApplied() const override { return m_clipApplied; }
    bool canTightenLayout(const SVGLayout&, SVGLayoutStatusValue) const override { return false; }
    float getScale() const override { return m_scale; }
    float getMinScale() const override { return 0.0625f; }
    float getMaxScale() const override { return 16; }

    // Records the child's matrix at the time.
    bool mergeBackgroundImages(SVGPort* child) override
    {
        // Under buildBackgroundImage the child has just been set to identity, so that is what gets
        // logged, on the parent and not on the child. A different matrix in the log means the
        // reset was skipped.
        SVGMatrix m = SVGMatrix::identity;
        child->GetMatrix(&m);
        m_merges.push_back(m);
        return true;
    }
    SVGPort* beginMask(const SVGInt16Rect&) override { return nullptr; }
    _SVGImageRecord* endMask(SVGPort*) override { return nullptr; }
    SVGColorSpace* GetUncalibratedRGBColorSpace(bool) override { return nullptr; }
    // Returns the earlier setting so that a caller can put it back afterwards. The flag itself is
    // inherited from SVGPort.
    bool setUncalibratedColor(bool uncalibrated) override
    {
        const bool previous = m_uncalibrated;
        m_uncalibrated = uncalibrated;
        return previous;
    }
    SVGPort* beginIntermediateImage(const SVGInt16Rect& rect, ePortTypeRequest request) override
    {
        // Logged before the refusal is checked, so a refused push still shows up in requests().
        // The zeros and ones fill the fields that only a sized request uses.
        m_requests.push_back({false, rect, 0, 0, 0, 0, 1, 1, request});
        // The new port starts from its defaults: it does not take over the requested rectangle,
        // this port's matrix or the refusal flag. A test that wants nested pushes refused has to
        // call refuseImages on the child as well.
        return m_refuseImages ? nullptr : new TestPort();
    }
    SVGPort* beginIntermediateImage(int width, int height, float tx, float ty, float sx, float sy,
                                    ePortTypeRequest request) override
    {
        // The rectangle is a default one here, because a sized request is described by its width,
        // height, offset and scale.
        m_requests.push_back({true, SVGInt16Rect(), width, height, tx, ty, sx, sy, request});
        return m_refuseImages ? nullptr : new TestPort();
    }
    void endIntermediateImage(SVGPort* child, float opacity, SVGColorInterpolation,
                              _SVGImageRecord*) override
    {
        // One entry is added for each image handed back, in the order of the pops, so two children
        // popped with opacities 0.5 and then 0.25 leave 0.5, 0.25.
        m_composited.push_back(opacity);
        // The child came from new in beginIntermediateImage and is owned by this port from the pop
        // on. The comparison keeps a port that is passed to itself from deleting itself.
        if (child != this)
            delete child;
    }
    bool SetDstColorProfile(SVGColorProfile*) override { return true; }
    bool SetSrcColorSpace(SVGColorSpace*) override { return true; }

    // What the tests look at and set.
    const std::vector<ImageRequest>& requests() const { return m_requests; }
    const std::vector<float>& composited() const { return m_composited; }
    const std::vector<SVGMatrix>& merges() const { return m_merges; }
    // There is no way to switch this back, so later pushes on this port return null as well.
    void refuseImages() { m_refuseImages = true; }
    // Pixels for buildBackgroundImage.
    void setPixels(void* pixels, int16_t width, int16_t height, int32_t rowBytes)
    {
        m_image.bounds = SVGInt16Rect(0, 0, width, height);
        m_image.baseAddress = pixels;
        m_image.rowBytes = rowBytes;
    }

private:
    SVGMatrix m_matrix = SVGMatrix::identity;
    std::vector<SVGMatrix> m_saved;
    short m_width = -1;
    short m_height = -1;
    SVGInt16Point m_origin;
    float m_scale = 1;
    SVGInt16Rect m_clip;
    bool m_clipApplied = false;
    // Mutable because getImageRecord is const yet returns a pointer through which the record can
    // be changed.
    mutable _SVGImageRecord m_image;
    std::vector<ImageRequest> m_requests;
    std::vector<float> m_composited;
    std::vector<SVGMatrix> m_merges;
    bool m_refuseImages = false;
};

} // namespace svgtest

#endif // SVG_PORT_TEST_SUPPORT_H
