// The port that draws through the graphics manager. It holds graphics-
// manager ports for each kind of target (a window, the host's off-screen
// surface or bitmap, an image of its own or of the host's) and draws
// through the current one; while that holds no port object ("no
// surface"), drawing does nothing and queries give fixed answers.
//
// Every port holds one reference on the maker's libraries from
// construction to destruction, and one on the colour manager. A port is
// valid once it can be used; the constructors leave it invalid, with no
// surface, when the libraries, colour management or the graphics manager
// fail it.
//
// Failures of the graphics manager never reach the callers as errors:
// what cannot be made is not drawn (or paints black, for gradients), and
// operations that make something answer null or kNone.
#ifndef SVG_ZYG_PORT_H
#define SVG_ZYG_PORT_H

#include <new>
#include <utility>
#include <vector>

#include "CBrixError.h"
#include "CZygPorts.h"
#include "RecentColorPaints.h"
#include "SVGColorMgr.h"
#include "SVGPort.h"
#include "SVGZygPortStatics.h"
#include "ZygLocker.h"

class IOffscreenPort;
class SVGCacheItem;

class SVGZygPort : public SVGPort, public SVGZygPortStatics {
public:
    static constexpr float kMaxScale = 16.0f;
    static constexpr float kMinScale = 0.0625f;

    // A port with no target, for measuring; initPorts gives it one.
    SVGZygPort();
    // Draws into a raster port the caller made over its own pixels.
    SVGZygPort(const CZygRasterPort& target, bool drawingPattern, ePortTypeRequest request,
               float gamma);
    // Draws into a colour image of its own over the device rectangle
    // (print tiles).
    SVGZygPort(short left, short top, short right, short bottom, bool withAlpha, bool noOption256,
               bool drawingPattern, float gamma);
    // Draws into an image of its own whose kind follows the request.
    SVGZygPort(short left, short top, short right, short bottom, bool withAlpha,
               ePortTypeRequest request, bool drawingPattern, float gamma);
    ~SVGZygPort() override;
    // A new port made with the arguments, or null when memory runs out,
    // the constructor's own allocations (which throw) included: a drawing
    // that needs a port goes on without it rather than unwind past what
    // it holds.
    template <class... Args>
    static SVGZygPort* newOrNull(Args&&... args) noexcept
    {
        try {
            return new (std::nothrow) SVGZygPort(std::forward<Args>(args)...);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    bool InitColorMgmt(bool withAlpha);

    // Paths and clipping.
    void NewPath() override;
    void MoveTo(float x, float y) override;
    void LineTo(float x, float y) override;
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void ClosePath() override;
    void RectPath(float left, float top, float right, float bottom) override;
    void Clip() override;
    void EOClip() override;
    void RunClip(const void* run) override;
    void RectClip(short left, short top, short right, short bottom) override;
    void Mask(SVGMaskServer*) override {}

    // Graphics state and matrix.
    void GSave() override;
    void GRestore() override;
    long CurrentGStateLevel() const override;
    void Translate(float tx, float ty) override;
    void Scale(float sx, float sy) override;
    void Concat(const SVGMatrix* matrix) override;
    void Rotate(float degrees) override;
    void GetMatrix(SVGMatrix* out) override;
    void SetMatrix(const SVGMatrix* matrix) override;

    // Stroke parameters.
    void SetLineWidth(float width) override;
    void SetLineDash(float offset, unsigned long count, const float* lengths) override;
    bool SetStrokeAdjust(bool on) override;
    void SetLineCap(long cap) override;
    // The join is kept with or without a surface.
    void SetLineJoin(long join) override;
    void SetMiterLimit(float limit) override;
    void SetVisibility(SVGCSSVisibility) override {}
    SVGCSSVisibility GetVisibility() const override { return kSVGVisibilityVisible; }
    long getLineJoin() const { return m_lineJoin; }

    // Colour, alpha and blending.
    void Set_sRGB_Color(float red, float green, float blue) override;
    void SetDeviceRGBColor(float red, float green, float blue) override;
    void SetICCColor(const SVGColorSpace* space, float* components) override;
    unsigned long SetPortOptions(unsigned long options) override;
    unsigned long getPortOptions() const override { return m_portOptions; }
    void SetColorInterpolation(SVGColorInterpolation interpolation) override;
    // An alpha that is not a number is opaque; others are clamped to 0..1.
    void SetAlpha(float alpha, bool flag) override;
    void SetBlendingMode(SVGBlendingMode mode) override;
    void SetAlphaServer(void* server, bool flag) override;
    // A new CZygPaint holding an image server over the mask's pixels (kept
    // alive by the caller while it is used), or null; needs no surface.
    void* GetAlphaServer(_SVGImageRecord* mask) override;
    void DestroyAlphaServer(void* server) override;
    void SetZygColorServer(const CZygPaint& paint);
    // Installs the paint of a cached paint server; false for another item.
    bool SetZygColorServer(const SVGCacheItem& item);
    // The blending functions and the antialiasing gamma.
    void InitLinearizedBlendingFunction(float gamma);

    // Gradients: black without stops, a solid colour with one, a cached
    // gradient server with more.
    SVGCacheKey SetGradient(SVGGradientType type, SVGSpreadMethod spread,
                            const SVGGradient* gradient, SVGColorInterpolation interpolation,
                            SVGMatrix* gradientMatrix, float g1, float g2, float g3, float g4,
                            float g5, float g6, SVGCache* cache) override;
    // Makes the current gradient object from the stops; none when it
    // cannot be made.
    void resetGradient(SVGGradientType type, SVGSpreadMethod spread, const SVGGradient* gradient);
    ZygGradient* getCurrentGradient() const { return m_gradient; }
    // Patterns: a sub-port of this port draws the tile; endPattern installs
    // the repeated tile (and caches it) and destroys the sub-port.
    SVGPort* beginPattern(const SVGMatrix& matrix, const SVGRectangle& tile,
                          const SVGRectangle& content) override;
    SVGCacheKey endPattern(SVGCache* cache) override;
    // Tiles are kept on the first port while it draws, holding their bytes
    // of the budget until the drawing ends or the budget needs them.
    void beginDrawing() override;
    void endDrawing() override;
    void keepPatternTile(const void* owner) override;
    bool reusePatternTile(const void* owner, const SVGMatrix& matrix, const SVGRectangle& tile,
                          SVGCache* cache, SVGCacheKey& key) override;
    // A tile's own port draws a pattern for as long as it lives, whether
    // or not a tile nested in it is being drawn too.
    bool drawingPattern() const override { return m_drawingPattern || m_drawingTile; }
    void SetGroupOpacity(bool, bool, float, bool, SVGBlendingMode) override {}

    // Fills, strokes, text and images.
    // Draws a run made at another origin as a moved copy.
    bool RunFill(SVGCachedZygRun* run) override;
    bool RunFillMoved(SVGCachedZygRun* run, int32_t dx, int32_t dy) override;
    void Fill() override;
    void FillClip() override;
    void EOFill() override;
    void Stroke() override;
    // Records whose positions are not all finite are not drawn.
    void Show(const _SVGFloatTextRecord* record, const CTextParentTree& tree,
              const SVGTextFillAndStroke* policy) override;
    // Text placed far from the origin: drawn from positions moved to
    // (x0, y0) and scaled down by scale, under a matrix that undoes both.
    void ShowFallback(const _t_ZygFloatTextRecord& text, const _SVGFloatTextRecord* record,
                      const CTextParentTree& tree, const SVGTextFillAndStroke* policy,
                      float scale, float x0, float y0);
    // Replaces bounds with the device bounds of the stroked run (outside
    // marker drawing).
    void UnionWithIrregularShowBounds(const _SVGFloatTextRecord* record,
                                      const CTextParentTree& tree,
                                      const SVGTextFillAndStroke* policy,
                                      SVGInt16Rect* bounds) override;
    void ImageNoCS(const _SVGImageRecord* image, const SVGMatrix* matrix, long flags) override;
    void ImageCK(const _SVGImageRecord* image, SVGColorSpace* space, const SVGMatrix* matrix,
                 _SVGChromaKey* key, long flags) override;
    void ImageCS(const _SVGImageRecord* image, SVGColorSpace* space, const SVGMatrix* matrix,
                 long flags) override;
    void Image(const CZygImage& image, const _t_VLMMatrix* matrix, long flags);

    // Hit tests, bounds and runs.
    void InitClip() override;
    bool InFill(SVGInt16Rect* rect) override;
    bool InEOFill(SVGInt16Rect* rect) override;
    bool InStroke(SVGInt16Rect* rect) override;
    // Tests a run made at another origin moved by the difference.
    bool InRun(SVGCachedZygRun* run, SVGInt16Rect* rect) override;
    int ClipClassDev(SVGInt16Rect* rect) override;
    // Empty when there is no path or no surface.
    void CurrentFillBounds(SVGInt16Rect& out, bool evenOdd) override;
    void CurrentStrokeBounds(SVGInt16Rect& out) override;
    // Full when nothing clips.
    void CurrentClipBounds(SVGInt16Rect& out) override;
    // Needs no surface; empty for no run.
    void GetRunBounds(SVGCachedZygRun* run, SVGInt16Rect* out) override;
    SVGCachedZygRun* GetCurrentZygRun(bool stroke, bool evenOdd) override;
    SVGCachedZygRun* GetCurrentUnclippedRun(bool stroke, bool evenOdd) override;
    const void* GetCopyOfCurrentClipRun() override;
    void ReleaseClipRun(const void* run) override;
    bool GetUnionClipRuns(const void* a, const void* b, const void*& result) override;
    void SetXORMode(bool on) override;
    // The glyphs of the graphics manager's fixed text record against the
    // rectangle.
    bool InShow(SVGInt16Rect* rect, const _t_ZygFixedTextRecord* text, long mode);

    // Targets. With only, the current port becomes the image port (else
    // the bitmap port) when there is one; without, the window port.
    void drawOnlyToOffscreenPort(bool only) override;
    virtual void initPorts(void* window, IOffscreenPort* offscreen);
    virtual void overrideToNewTempBitmapPort(IOffscreenPort* offscreen);
    virtual void releaseTempBitmapPort();
    virtual bool drawingToWindow();
    // Also sets the first port's viewport to the size times the scale.
    virtual void setSize(short width, short height);
    // Saves the region of the off-screen surface (none in this port, so
    // false) to put it back with restoreRegion.
    virtual bool saveRegion(const SVGInt16Rect& region);
    virtual void restoreRegion();
    virtual IOffscreenPort* getOffscreenPort() { return nullptr; }

    // Surface geometry.
    void getSize(short* width, short* height) const override;
    SVGInt16Point getOrigin() const override { return m_origin; }
    SVGInt16Rect getClipRect() const override { return m_clipRect; }
    // Asking the graphics manager for the pixels' address again also has it
    // finish what it may still be drawing into them.
    _SVGImageRecord* getImageRecord() const override;
    void setOrigin(const SVGInt16Point& origin) override;
    // A scale that is not a finite number above 0 is ignored.
    void setScale(float scale) override;
    void setClipRect(const SVGInt16Rect& rect) override { m_clipRect = rect; }
    void setClipRectIsApplied(bool applied) override { m_clipRectIsApplied = applied; }
    bool getClipRectIsApplied() const override { return m_clipRectIsApplied; }
    bool canTightenLayout(const SVGLayout& layout, SVGLayoutStatusValue wanted) const override;
    float getScale() const override { return m_scale; }
    float getMinScale() const override { return kMinScale; }
    float getMaxScale() const override { return kMaxScale; }

    // Groups, masks, intermediate images, background and colour spaces.
    // The opacity of a group is taken as SetAlpha takes it.
    void StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                float opacity, float second, SVGBlendingMode mode,
                                SVGColorInterpolation interpolation) override;
    void EndTransparencyGroup() override;
    // False without a surface or under a matrix that cannot be inverted.
    bool mergeBackgroundImages(SVGPort* child) override;
    SVGPort* beginMask(const SVGInt16Rect& deviceRect) override;
    // Null when no mask can be made, or its bytes would pass the image
    // budget; the child is destroyed in any case.
    _SVGImageRecord* endMask(SVGPort* child) override;
    void disposeMask(_SVGImageRecord* mask) override;
    void SetMask(_SVGImageRecord* mask, bool flag) override;
    SVGColorSpace* GetUncalibratedRGBColorSpace(bool alpha) override;
    bool setUncalibratedColor(bool uncalibrated) override;
    float getAAGamma() const override { return m_aaGamma; }
    SVGPort* beginIntermediateImage(const SVGInt16Rect& deviceRect,
                                    ePortTypeRequest request) override;
    // Null for a size outside 1..32767, a scale of 0 or not a number, or
    // a matrix that cannot be inverted.
    SVGPort* beginIntermediateImage(int width, int height, float tx, float ty, float sx, float sy,
                                    ePortTypeRequest request) override;
    // Composites the child at the opacity (taken as SetAlpha takes it),
    // or through the mask, and destroys it.
    void endIntermediateImage(SVGPort* child, float opacity, SVGColorInterpolation interpolation,
                              _SVGImageRecord* mask) override;
    // Converts the pixels of the image port (within the area when given)
    // to the display's profile, in place.
    void convertToDisplay(const SVGInt16Rect* area);
    // Keeps the profile and makes it the destination of every target;
    // true when the image port and every other target took it.
    bool SetDstColorProfile(SVGColorProfile* profile) override;
    bool SetSrcColorSpace(SVGColorSpace* space) override;

    // Conversions between the engine's and the graphics manager's values.
    // A null matrix converts as the identity; 32-bit coordinates saturate
    // at the 16-bit range.
    static void SVGMatrixToVLMMatrix(_t_VLMMatrix* out, const SVGMatrix* in);
    static void VLMMatrixToSVGMatrix(SVGMatrix* out, const _t_VLMMatrix* in);
    static void ConvertSVGInt16RectToVLMInt32Rect(_t_VLMInt32Rect* out, const SVGInt16Rect* in);
    static void ConvertVLMInt32RectToSVGInt16Rect(SVGInt16Rect* out, const _t_VLMInt32Rect* in);
    static void ConvertSVGInt16RectToVLMInt16Rect(_t_VLMInt16Rect* out, const SVGInt16Rect* in);
    static void ConvertVLMInt16RectToSVGInt16Rect(SVGInt16Rect* out, const _t_VLMInt16Rect* in);
    static _t_ZygImageRecord zygImageRecordOf(const _SVGImageRecord& record);

    // The font engine's UTF-16 encoding in host byte order, asked once.
    static WynEncodingObj* getNativeUnicodeEncoding();

private:
    // Common start of every constructor: the libraries' reference.
    void startLibraries();
    // Fills the image record from an image (format flags given).
    void describeImage(const CZygImage& image, uint16_t format);
    // The rectangle constructors once the pixel kind is chosen: the
    // libraries, colour management, the own image, its port as the current
    // port and, when asked, the display as destination.
    void startOverOwnImage(const SVGInt16Rect& rect, bool withAlpha, bool gray,
                           unsigned long option, uint16_t format, bool displayProfile, float gamma);
    // Leaves the port invalid with no surface.
    void fail();
    bool colorManagementOn() const { return m_colorMgr && !m_colorMgr->CMSDisabled(); }
    // Null without a surface.
    ZygPort* surface() const { return m_currentPort.getObject(); }
    const _t_ZygPortInterface& methods() const { return *m_currentPort.getMethods(); }
    const _t_ZygGStatePortInterface& gstate() const { return *m_currentPort.getGStateProcs(); }
    const _t_ZygRasterPortInterface& raster() const { return *m_currentPort.getRasterProcs(); }
    // Calls the current port's method with the arguments; nothing without
    // a surface.
    template <auto Method, class... Args>
    void onSurface(Args... args) const
    {
        ZygLocker lock;
        if (surface())
            (methods().*Method)(surface(), args...);
    }
    // The same for a drawing method, whose answer is noted.
    template <auto Method>
    void onSurfaceNotingFailure() const
    {
        ZygLocker lock;
        if (surface())
            noteAnswer((methods().*Method)(surface()));
    }
    // Releases the answer of a drawing call. When it says memory ran out,
    // or the surface says memory ran out for a call that answers nothing
    // (building a path), the drawing is noted as failed.
    void noteAnswer(BrixError* answer) const;
    // What the surface kept since it was last asked: memory that ran out
    // (the drawing is noted as failed), a path or text whose device
    // coordinates are not finite, or dashes drawn as their average
    // coverage at libZyg's limit (the picture lacks them: noted as left
    // out).
    void noteHeldError() const;
    // A raster procedure's answer about a rectangle of this port's pixels;
    // `none` without a surface or rectangle.
    template <auto Procedure, class... Extra>
    int32_t askAboutRect(SVGInt16Rect* rect, int32_t none, Extra... extra) const;
    // A new cache item holding the coverage run of the current path's
    // stroke or fill, cut by the clip where asked; null for none.
    SVGCachedZygRun* currentRun(bool stroke, bool evenOdd, bool clipped);
    // An uncalibrated space of the colour manager with the device space
    // attached, one reference taken; null when none is made.
    SVGColorSpace* uncalibratedSpace(const char* name, const CZygColorSpace& device);
    // A constant server of the colour, installed and given back.
    void installColor(const CZygColorSpace& space, const float* components);
    // A colour of one of the port's own RGB spaces, its paint found among
    // those made last where it can be.
    void installRGBColor(const CZygColorSpace& space, float red, float green, float blue);
    void paintBlack();
    // Installs the paint and caches it with the size when there is a
    // cache.
    SVGCacheKey installAndCache(const CZygPaint& paint, SVGCache* cache, int32_t size);
    // The colour space and components (opacity first) of a gradient stop.
    CZygColorSpace stopColor(const SVGColor& color, float opacity, float components[]) const;
    // Paints one stop's colour with its opacity as a constant paint; false
    // when the graphics manager makes none.
    bool installConstantStop(const SVGColor& color, float opacity);
    // Draws the graphics manager's records with the policy's fill, then
    // its stroke, as the element of the first record says.
    void fillAndStroke(const _t_ZygFloatTextRecord* text, const _SVGFloatTextRecord* record,
                       const CTextParentTree& tree, const SVGTextFillAndStroke* policy);
    // Clips to the union of each record's own clip.
    void clipToEachRecord(const _SVGFloatTextRecord* record, const CTextParentTree& tree);
    // The space an image of pixels of the format is drawn in when it
    // names none.
    CZygColorSpace spaceForPixels(uint16_t format) const;
    // The pattern being recorded goes.
    void dropPattern();
    // The whole device pixels of the tile placed by the matrix (under the
    // current one); false when it has none or too many.
    bool tilePixels(const SVGMatrix& matrix, const SVGRectangle& tile, int32_t& width,
                    int32_t& height);
    // Installs the server that repeats the tile image over the tile placed
    // by the matrix, and caches it when there is a cache.
    SVGCacheKey installTile(const CZygImage& image, const SVGRectangle& tile,
                            const SVGMatrix& matrix, SVGCache* cache);
    // The first port of the chain when it is one of these; else null.
    SVGZygPort* firstZygPort() const;
    // Takes bytes of the budget, letting the kept tiles go first when the
    // bytes would not fit beside them.
    bool takeImageBytes(uint64_t bytes);
    void dropKeptTiles();
    // A sub-port with pixels of its own over the rectangle, cleared, for
    // an intermediate image; null when it cannot be made.
    SVGZygPort* newIntermediateImage(const SVGInt16Rect& rect, ePortTypeRequest request);
    // The 8-bit luminance mask of gray-with-alpha pixels (the caller owns
    // it, see disposeMask); null when its pixels cannot be allocated.
    static _SVGImageRecord* luminanceOf(const _SVGImageRecord& source);

    bool m_holdsLibraries = false;
    CZygRasterPort m_currentPort;
    CZygRasterPort m_offscreenPort;
    CZygRasterPort m_windowPort;
    CZygRasterPort m_bitmapPort;
    CZygRasterPort m_imagePort;
    CZygRasterPort m_savedCurrentPort;
    short m_width;
    short m_height;
    SVGInt16Rect m_clipRect;
    bool m_clipRectIsApplied = false;
    SVGInt16Point m_origin;
    float m_scale = 1.0f;
    // What line widths and dash lengths, given in user space, are
    // multiplied by: while text with large coordinates is drawn through the
    // scaled path, the port's matrix holds that scale, which the pen must
    // not take on.
    float m_penScale = 1.0f;
    CZygImage m_ownImage;
    mutable _SVGImageRecord m_imageRecord;
    // The image m_imageRecord describes.
    CZygImage m_recordImage;
    SVGInt16Rect m_savedRegionRect;
    IOffscreenPort* m_savedRegion = nullptr;
    bool m_drawingPattern;
    // Between beginPattern and endPattern.
    bool m_drawingTile = false;
    long m_lineJoin = 0;
    CZygColorSpace m_deviceRGB;
    CZygColorSpace m_deviceARGB;
    CZygColorSpace m_defaultRGBSpace;
    CZygColorSpace m_defaultARGBSpace;
    RecentColorPaints m_recentColors;
    SVGColorSpace* m_uncalibratedRGB = nullptr;
    SVGColorSpace* m_uncalibratedARGB = nullptr;
    CZygFunction m_linearRGBFunction;
    CZygFunction m_sRGBFunction;
    float m_aaGamma = 1.0f;
    unsigned long m_portOptions = 0;
    bool m_sRGBBlending = true;
    ZygGradient* m_gradient = nullptr;
    CZygPaint m_gradientPaint;
    // The pattern being recorded: its tile image, the sub-port drawing it
    // and what beginPattern was given.
    CZygImage m_patternTile;
    SVGZygPort* m_patternPort = nullptr;
    SVGRectangle m_patternTileRect = {0, 0, 0, 0};
    SVGRectangle m_patternContent = {0, 0, 0, 0};
    SVGMatrix m_patternMatrix = SVGMatrix::identity;
    // The bytes of the budget the pattern tile holds.
    uint64_t m_patternBytes = 0;
    // A tile kept for the drawing, with what it was drawn for.
    struct KeptTile {
        const void* owner;
        SVGRectangle tile;
        int32_t width;
        int32_t height;
        bool uncalibrated;
        float viewWidth;
        float viewHeight;
        CZygImage image;
        uint64_t bytes;
    };
    // On the first port: the drawings begun and not ended, and the tiles
    // kept while there are any.
    int32_t m_drawings = 0;
    std::vector<KeptTile> m_keptTiles;
    // An intermediate image: the budget its pixels were taken from (its
    // parent's), and how many bytes, given back when it is destroyed.
    SVGImageBudget* m_heldFrom = nullptr;
    uint64_t m_heldBytes = 0;
    // A mask was set since the last transparency group began or the last
    // restore: the next group composites through it.
    bool m_maskAwaitsGroup = false;
};

#endif // SVG_ZYG_PORT_H
