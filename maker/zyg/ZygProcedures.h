// The procedures libZyg offers in its procedure interfaces, one struct per
// interface; every procedure of an interface that its struct does not name
// answers "unavailable" (see Procedures.h). The structs' members are
// defined beside the objects they work on.
#ifndef ZYG_ZYG_PROCEDURES_H
#define ZYG_ZYG_PROCEDURES_H

#include "MakerInterfaces.h"

namespace zyg {

// Callers reach these through the binder by interface and procedure name (registerSuites hands
// over one row per procedure), so a changed parameter list breaks them without a compile error
// here. The members are static: without a hidden this, their addresses are plain function
// pointers.
struct NewColorProfileProcedures {
    // There is no BrixError parameter, so the returned pointer is all the signature has to show a
    // failure with. The two profiles share a type: swapped, they still compile.
    static ZygColorProfile* NewICCProfile(VLMRenderIntent intent, const PimProfile* profile,
                                          const PimProfile* proofProfile);
};

struct NewColorSpaceProcedures {
    // hasAlpha and device are neighbours of one type, here and in NewCalColorSpace, so a call with
    // the two swapped compiles silently.
    static ZygColorSpace* NewBaseColorSpace(ZygColorSpaceFamily family, int32_t hasAlpha, int32_t device);
    static ZygColorSpace* NewCalColorSpace(ZygColorProfile* profile, int32_t hasAlpha, int32_t device);
    // The table comes without a byte length. Its size can only follow from entries,
    // componentsPerEntry and layout, so the caller must keep the three in step with it.
    static ZygColorSpace* NewIndexedColorSpace(ZygColorSpace* base, const uint8_t* table, uint32_t entries,
                                               uint32_t componentsPerEntry, uint32_t layout);
};

struct NewFunctionProcedures {
    // domain and range carry no length of their own: inputs and outputs are the only counts passed
    // with them. NewPCFunction takes the same four and differs in the last argument alone.
    static ZygFunction* NewInterpFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                          const _t_ZygBounds* range, const ZygInterpFunction_t* function);
    static ZygFunction* NewPCFunction(uint32_t inputs, const _t_ZygBounds* domain, uint32_t outputs,
                                      const _t_ZygBounds* range, const _t_ZygPCFunction* program);
};

struct NewImageProcedures {
    // Takes no pixels, unlike NewImage. The uint32_t after rowBytes is options here but layout
    // there, which the compiler cannot tell apart.
    static ZygImage* NewAlloc(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                              uint32_t rowBytes, uint32_t options, const float* decode,
                              const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte);
    // rowBytes is given on its own, not derived from bitsPerPixel: 10 pixels of 24 bits fill 30
    // bytes, and a row padded to 32 has to say so.
    static ZygImage* NewImage(ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,
                              BrixSharedBuff* pixels, uint32_t rowBytes, uint32_t layout, const float* decode,
                              const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte);
};

struct NewPaintProcedures {
    // No component count is passed; how many floats are read has to come from the colour space, so
    // the array must suit it.
    static ZygPaint* NewConstantServer(ZygColorSpace* colorSpace, const float* components);
    // The one paint here made from a port. It also takes a colour space with components, as
    // NewConstantServer does.
    static ZygPaint* NewPatternServer(ZygPort* displayList, const _t_VLMMatrix* matrix, const _t_VLMRect* box,
                                      const _t_VLMFloatPoint* step, ZygColorSpace* colorSpace,
                                      const float* components, uint32_t reserved, uint32_t flags);
    static ZygPaint* NewImageServer(ZygImage* image, const _t_VLMMatrix* matrix, int32_t options);
    // Six floats in a row: any two of them swapped still compile, so the order here, in the
    // definition and at the callers must agree.
    static ZygPaint* NewGradientServer(ZygGradient* gradient, const _t_VLMMatrix* matrix, float g1, float g2,
                                       float g3, float g4, float g5, float g6, uint32_t reserved,
                                       int32_t linearRGB);
};

struct NewVirtualImageProcedures {
    // client is a bare void*, which tells nothing of its type or size, so only the callbacks can
    // work on it; destroy is the one to give it up with.
    static ZygVirtualImage* NewVirtualImageClient(void* client, ZygVirtualImageBeginPtr begin,
                                                  ZygVirtualImageEndPtr end, ZygVirtualImageGetTilePtr getTile,
                                                  BrixClientDeletePtr destroy);
};

struct NewRasterPortProcedures {
    // The result is the port itself, so an error has to come back through the second pointer,
    // where drawing methods such as Fill return theirs.
    static ZygPort* NewImagePort(ZygImage* image, BrixError** error);
    // Ports over an X window or pixmap id (DrawablePorts.h).
    static ZygPort* NewWindowPort(void* window, uint32_t options, BrixError** error);
    // Takes options before the bitmap, while NewWindowPort takes the window before options.
    static ZygPort* NewBitmapPort(uint32_t options, void* bitmap, BrixError** error);
};

struct RasterPortProcedures {
    static int32_t IsRasterPort(const ZygPort* port);
    static int32_t CurrentGStateLevel(ZygPort* port);
    static void GRestoreAll(ZygPort* port);
    static void InitClip(ZygPort* port);
    static int32_t SetDstProfile(ZygPort* port, ZygColorProfile* profile, int32_t options);
    static ZygImage* GetImage(ZygPort* port, int32_t which, void* group, BrixError** error);
    static void RunClip(ZygPort* port, const ZygRun* run);
    // Returns its error as Fill and Stroke do; RunClip has no way to return one.
    static BrixError* RunFill(ZygPort* port, const ZygRun* run);
    // The fill rule is an argument here and in CurrentFillRunBounds, where InFill and InEOFill, or
    // Fill and EOFill, split it over two names.
    static ZygRun* CurrentFillRun(ZygPort* port, int32_t evenOdd, int32_t clipped);
    static ZygRun* CurrentStrokeRun(ZygPort* port, int32_t clipped);
    static ZygRun* CurrentClipRun(ZygPort* port);
    static const _t_VLMInt16Rect* CurrentFillRunBounds(ZygPort* port, int32_t evenOdd, int32_t clipped);
    static const _t_VLMInt16Rect* CurrentStrokeRunBounds(ZygPort* port, int32_t clipped);
    static const _t_VLMInt16Rect* CurrentClipRunBounds(ZygPort* port);
    static int32_t InFill(ZygPort* port, const _t_VLMInt16Rect* rect);
    static int32_t InEOFill(ZygPort* port, const _t_VLMInt16Rect* rect);
    static int32_t InStroke(ZygPort* port, const _t_VLMInt16Rect* rect);
    static int32_t InShow(ZygPort* port, const _t_VLMInt16Rect* rect, const _t_ZygFixedTextRecord* text,
                          int32_t mode);
    // The run to test against comes from the caller; the other tests of this group take no run.
    static int32_t InCache(ZygPort* port, const _t_VLMInt16Rect* rect, const ZygRun* run);
    static int32_t ClipClassDev(ZygPort* port, const _t_VLMInt16Rect* rect);
    static void SetXORMode(ZygPort* port, int32_t on);
};

struct GStatePortProcedures {
    static int32_t IsGStatePort(const ZygPort* port);
    static void GetMatrix(ZygPort* port, _t_VLMMatrix* matrix);
    // All but the port are outputs. dashes receives a pointer to a const array instead of having
    // floats copied into the caller's buffer, and dashCount is its only length.
    static void GetStrokeParams(ZygPort* port, float* width, int32_t* cap, int32_t* join, float* miterLimit,
                                float* dashOffset, int32_t* dashCount, const float** dashes, int32_t* strokeAdjust);
    static int32_t GetTransparencyGroupInfo(ZygPort* port, void** group, int32_t* isolated, int32_t* knockout);
    static void SetMatrix(ZygPort* port, const _t_VLMMatrix* matrix);
};

// The methods of every port. Image ports draw; display-list ports record
// fills, strokes and images.
struct PortMethods {
    // Gives a port's error by itself, as the many methods here that return void cannot report one.
    static BrixError* GetBrixError(ZygPort* port);
    static uint32_t PortOptions(ZygPort* port, int32_t set, uint32_t options);
    static void SetLinearizationFunction(ZygPort* port, ZygFunction* function);
    static void NewPath(ZygPort* port);
    // Coordinates are floats, exact for whole numbers only up to 16777216: a caller's 16777217
    // arrives as 16777216.
    static void MoveTo(ZygPort* port, float x, float y);
    static void RMoveTo(ZygPort* port, float dx, float dy);
    static void LineTo(ZygPort* port, float x, float y);
    static void CurveTo(ZygPort* port, float x1, float y1, float x2, float y2, float x3, float y3);
    static void ClosePath(ZygPort* port);
    // Takes two corners, not a corner and a size: 30 by 20 at (10, 10) is passed as 10, 10, 40,
    // 30.
    static void Rect(ZygPort* port, float left, float top, float right, float bottom);
    static BrixError* Clip(ZygPort* port);
    static BrixError* EOClip(ZygPort* port);
    static void SetAlpha(ZygPort* port, float alpha, int32_t flag);
    static void SetAlphaServer(ZygPort* port, ZygPaint* server, void* reserved, int32_t flag);
    static BrixError* StartTransparencyGroup(ZygPort* port, const _t_VLMRect* box, ZygColorSpace* groupSpace,
                                             int32_t isolated, int32_t knockout);
    static BrixError* EndTransparencyGroup(ZygPort* port);
    static void SetBlendingMode(ZygPort* port, int32_t mode);
    static void GSave(ZygPort* port);
    static void GRestore(ZygPort* port);
    static void Translate(ZygPort* port, float tx, float ty);
    static void Scale(ZygPort* port, float sx, float sy);
    static void Concat(ZygPort* port, const _t_VLMMatrix* matrix);
    // Degrees, while the C library's sine and cosine take radians: 90 stands for about 1.5708.
    static void Rotate(ZygPort* port, float degrees);
    static void SetLineWidth(ZygPort* port, float width);
    // count is the only length lengths has. Offset, count and array come in the same order as in
    // GetStrokeParams.
    static void SetLineDash(ZygPort* port, float offset, int32_t count, const float* lengths);
    static void SetLineCap(ZygPort* port, int32_t cap);
    static void SetLineJoin(ZygPort* port, int32_t join);
    static void SetMiterLimit(ZygPort* port, float limit);
    static void SetStrokeAdjust(ZygPort* port, int32_t on);
    static void SetColorServer(ZygPort* port, ZygPaint* server, void* reserved1, int32_t reserved2);
    static BrixError* Fill(ZygPort* port);
    static BrixError* EOFill(ZygPort* port);
    static BrixError* Stroke(ZygPort* port);
    static BrixError* ShowFloat(ZygPort* port, const _t_ZygFloatTextRecord* records, int32_t mode, int32_t reserved);
    static BrixError* Image(ZygPort* port, ZygImage* image, const _t_VLMMatrix* matrix, int32_t flags);
};

struct DisplayListPortProcedures {
    static ZygPort* NewPort(BrixStream* stream, int32_t options, int32_t mode);
    static int32_t IsDisplayListPort(const ZygPort* port);
};

struct UtilsProcedures {
    static ZygRun* IntersectRuns(const ZygRun* a, const ZygRun* b);
    static ZygRun* UnionRuns(const ZygRun* a, const ZygRun* b);
    static ZygRun* TranslateRun(const ZygRun* run, int32_t dx, int32_t dy, int32_t copy);
    static const _t_VLMInt16Rect* GetRunBounds(const ZygRun* run);
    static uint32_t GetRunSize(const ZygRun* run);
    // Takes a const run, so a holder of a const pointer can release it too. ZygTerminate deletes
    // the runs still live, so no run may be released after it.
    static void ReleaseRun(const ZygRun* run);
    // The stop count is fixed here, as no other procedure of the interface changes it. Being
    // uint16_t, it ends at 65535: 65536 arrives as 0.
    static ZygGradient* ZygGradientNew(ZygGradientType type, uint16_t stopCount, ZygExtendType extend);
    static int32_t ZygGradientSetColorStop(ZygGradient* gradient, uint16_t index, float offset, float midpoint,
                                           ZygColorSpace* colorSpace, const float* components);
    // Pairs with ZygGradientRelease. A reference does not carry a gradient past ZygTerminate,
    // which deletes those still live.
    static int32_t ZygGradientAddRef(ZygGradient* gradient);
    static int32_t ZygGradientRelease(ZygGradient* gradient);
    static int32_t ZygGradientGetInfo(ZygGradient* gradient, ZygGradientType* type, uint16_t* stopCount,
                                      ZygExtendType* extend);
    // The counterpart of ZygGradientSetColorStop, with pointers to fill. components has no length
    // beside it, so the caller must have room for as many floats as the stop's colour space needs.
    static int32_t ZygGradientGetColorStop(ZygGradient* gradient, uint16_t index, float* offset, float* midpoint,
                                           ZygColorSpace** colorSpace, float* components);
};

// Interfaces libZyg offers nothing of yet.
struct NoProcedures {
};

} // namespace zyg

#endif // ZYG_ZYG_PROCEDURES_H
