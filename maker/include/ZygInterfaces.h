/* The graphics manager libZyg: its 29 procedure interfaces, its 18 object
 * method interfaces and the records they pass.
 *
 * Type names follow one rule: "Zyg" + interface word + operation + "Proc",
 * then "V" and the version from version 2 on (ZygPortFillProcV2,
 * ZygGStatePortGetColorServerProcV2, ZygNewColorSpaceNewCalColorSpaceProcV3).
 * The interface word is the suite name without "Zyg" and "Interface", or
 * the method table's name likewise ("Port" for _t_ZygPortInterface). Three
 * names are older than the rule and keep their own spelling:
 * ZygNewColorSpaceBaseProcV3 (NewBaseColorSpace), ZygRasterPortNewImagePortV3Proc
 * (NewImagePort of "ZygNewRasterPortInterface") and ZygImageGetColorSpaceV3
 * (the image method GetColorSpace). A procedure at its first version has no
 * suffix: BeginPrintPrintRec and BeginPrint of "ZygPrintSessionInterface"
 * exist only at version 1, so their names carry none either.
 *
 * Integer sizes: the graphics manager is 32-bit throughout. Where the
 * engine's members take long, unsigned long or bool, the procedures take
 * int32_t, uint32_t and int32_t (0 or 1), and the members convert at the
 * call. Callbacks the graphics manager calls follow the same rule.
 *
 * Results of factories and methods carry no reference of the caller's: a
 * new object is floating until its first AddRef, and an object a method
 * hands out stays its holder's.
 *
 * Procedures and methods with a caller have fixed prototypes. Those with
 * none have the pointer type void(void) until one needs them; they must
 * still be registered, since clients bind whole tables. */
#ifndef ZYG_INTERFACES_H
#define ZYG_INTERFACES_H

#include "BrixInterfaces.h"
#include "FontaneInterfaces.h"
#include "PimInterfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Objects: binder containers with a signature and a method table ---- */

/* Every object is a binder container (a ZygImage* is a BrixContainer* of
 * an image). Each kind has a type of its own, never completed, so that
 * handing one kind where another is expected does not compile. */
typedef struct ZygPort ZygPort;
/* A port where its graphics state is wanted: every port answers the
 * graphics-state procedures, so this is a port under another name. */
typedef ZygPort ZygGStatePort;
/* A kind apart from ZygPort, with a method table of its own. ShowPage2B takes it as target where
   ShowPageB takes a ZygPort. The two tables differ in shape: here Fill and Clip take an evenOdd
   argument and answer nothing, where a port has separate EOFill and EOClip methods and answers a
   BrixError*. Clips end with PopClip here, since this table has no GSave or GRestore. A cast
   between the kinds would therefore call through the wrong table. */
typedef struct ZygFlatteningOutputPort ZygFlatteningOutputPort;
/* Three factories answer this one type: NewAlloc (pixels of its own), NewImage (pixels of a shared
   buffer) and NewVirtualImage (pixels fetched in tiles from a client). Code that goes straight for
   the pixels has to tell the last kind apart first, with IsVirtual, and reach its client through
   GetVirtualImage. */
typedef struct ZygImage ZygImage;
/* One type stands for every family, so the compiler cannot tell an indexed space from a
   separation. GetFamily tells them apart at run time, and it decides which of the accessors apply:
   the GetIndexed methods belong to an indexed space, GetTintTransform and GetAltColors to spaces
   that have an alternate. */
typedef struct ZygColorSpace ZygColorSpace;
/* A profile reaches drawing through other objects: NewCalColorSpace turns it into a colour space,
   SetDstProfile gives it to a raster port, and SetUncalProfile sets it for a whole family.
   GetProfile leads back from a space to its profile, which stays the space's own. */
typedef struct ZygColorProfile ZygColorProfile;
/* What the procedures call a server is this type. Constant colours, shadings, patterns, soft
   masks, images, gradients and EPS all come out of their factories as a ZygPaint, which is why
   SetColorServer and SetAlphaServer need only one form each. NewCompositeServer takes an array of
   them and answers another, so a paint may be built of paints. GetType tells the kinds apart. */
typedef struct ZygPaint ZygPaint;
/* Serves wherever a curve or mapping is wanted: tint transforms, shading colours, halftone spot
   and transfer functions, undercolour removal and black generation. The type does not tell how
   many inputs and outputs a function has, so a mismatch shows only at run time; GetDimIn and
   GetDimOut answer the counts. */
typedef struct ZygFunction ZygFunction;
/* Travels with an image rather than with a port: the image factories take one as their opi
   argument, and the image's GetOPI hands it out again, still held by the image. */
typedef struct ZygOPI ZygOPI;
/* There is no factory for an empty list: NewColorSpaceList wants the first colour space, and the
   table's AddColorSpace is the method for further ones. The lists of functions, halftones and
   images are built the same way. Here the list carries the process spaces of the two DeviceN
   factories. */
typedef struct ZygColorSpaceList ZygColorSpaceList;
/* Keeps raw data apart from the object that interprets it. The sample source feeds
   NewSampledFunction; the mesh sources feed NewMeshShadingServer and NewLatticeShadingServer. All
   are the same type, so handing mesh data to a sampled function compiles; GetDataSourceType is the
   method that tells them apart. */
typedef struct ZygDataSource ZygDataSource;
/* Holds the pieces of a stitched function: NewStitchFunction takes this list together with the
   bounds between the pieces and an encode range for each, and GetStitchFunctionData hands all
   three out again. The order of the list therefore matters, since bounds and encode are matched to
   it by position. */
typedef struct ZygFunctionList ZygFunctionList;
/* May hold other halftones: type 5 is made from a default halftone and a ZygHalftoneList. Code
   that walks halftones has to ask GetType first and descend into those of type 5. */
typedef struct ZygHalftone ZygHalftone;
/* Each entry is a pair, a halftone and the name of the colorant it serves, as NewHalftoneList
   takes them. That is why this list has both GetNthHalftone and GetNthColorant where the other
   lists have a single getter by index. */
typedef struct ZygHalftoneList ZygHalftoneList;
/* Taken by NewCompositePort, which makes one raster port over several images, where NewImagePort
   makes one over a single image. */
typedef struct ZygImageList ZygImageList;
/* Virtual images, their clients and their tiles share one method table. */
typedef struct ZygVirtualImage ZygVirtualImage;
/* The type and its table have different interface words: the container is made by NewEPSClient and
   its methods are those of _t_ZygEPSClientInterface. The object wraps a client and two play
   procedures; NewEPSServer and NewEPSServer2 then take it to make a paint. */
typedef struct ZygEPSContainer ZygEPSContainer;
/* Wraps a client together with ten callbacks about the resources of a print job. Each of those
   callbacks has a method of the same shape in _t_ZygPrintPSResInfoInterface, with the object in
   the place of the client, so changing a callback's signature means changing the method's too. */
typedef struct ZygPrintPSResInfo ZygPrintPSResInfo;
/* No factory among these interfaces makes one: it is known only by its method table, whose entries
   all still have the type void(void). None can be called usefully until it is given a real
   prototype there. */
typedef struct ZygPrintDeviceController ZygPrintDeviceController;

/* Not containers: runs belong to their receiver until ReleaseRun;
 * gradients are counted through the utilities. */
typedef struct ZygRun ZygRun;
/* Built in steps: ZygGradientNew fixes the type, the number of stops and the extend, then
   ZygGradientSetColorStop fills each stop by index, and only then is the gradient ready for
   NewGradientServer. With three stops the indexes are 0, 1 and 2. As it is no container, the
   binder's AddRef and Release do not apply to it; ZygGradientAddRef and ZygGradientRelease do. */
typedef struct ZygGradient ZygGradient;
/* Opaque here: it passes through ConvertToBeziers and the rows callback of PaintImage as a bare
   pointer, so nothing that includes only this header can look inside or make one. */
typedef struct PathList_t PathList_t;
/* An output-preview profile, opaque to the engine. */
typedef struct COPPProfile COPPProfile;

/* ---- Geometry --------------------------------------------------------- */

typedef struct _t_VLMMatrix {
    /* Six floats and no third row, as an affine map needs no more. It is passed by pointer and
       read member by member on the other side, so the order of the members is part of the
       contract. The text records carry only four such values, since each glyph brings a position
       of its own. */
    float a, b, c, d, tx, ty;
} _t_VLMMatrix;

/* Four rectangles live side by side in this header: this one in floats, two in integers and the
   image record's own edges. This one and _t_VLMInt32Rect are both 16 bytes, yet a cast between
   them would misread every edge: the float 1.0 has the bits of the integer 1065353216. Convert
   edge by edge. */
typedef struct _t_VLMRect {
    /* Edges, not an origin with a size: a width has to be taken as right less left. A box at 10
       that is 30 wide has left 10 and right 40. */
    float left, top, right, bottom;
} _t_VLMRect;

/* Not always a position: as the step of NewPatternServer and GetPatternParameters, it holds the
   distances from one pattern cell to the next. */
typedef struct _t_VLMFloatPoint {
    float x, y;
} _t_VLMFloatPoint;

/* The raster port's run bounds and hit tests (InFill, InStroke, InShow and the like) speak in
   16-bit device coordinates, while images have 32-bit bounds. Going from the wide form to this one
   needs a range check, since an edge must lie between -32768 and 32767: 40000 cut to 16 bits would
   become -25536. */
typedef struct _t_VLMInt16Rect {
    /* Same order of edges as the other rectangles, at half the size: 8 bytes. The procedures that
       answer bounds hand out a const pointer to one, so copy the values if they are to be kept
       past further calls on the port or run. */
    int16_t left, top, right, bottom;
} _t_VLMInt16Rect;

/* The form for images: bounds in the image factories, the answer of the image's GetBounds, and the
   region asked for in Begin and GetTile of a virtual image. */
typedef struct _t_VLMInt32Rect {
    /* Signed, so an image need not start at 0. A column x of the image lies x - left pixels into
       its row: with left -20, column 5 is the 26th pixel. */
    int32_t left, top, right, bottom;
} _t_VLMInt32Rect;

/* ---- Values ------------------------------------------------------------ */

typedef int32_t VLMRenderIntent;  /* 0 to 3, or -1 for the profile's own */

/* Colour-space families. NewBaseColorSpace makes the first three (gray 1
 * component, RGB 3, CMYK 4; alpha is one more component, the first); a
 * space made from a profile answers kZygFamilyICCBased and the family of
 * its profile as base family; an indexed space answers kZygFamilyIndexed
 * and its base space's family as base family. */
typedef int32_t ZygColorSpaceFamily;
/* These numbers cross into the graphics manager as plain int32_t, and the first four are also
   stored in the low bits of an image record's colorSpace, so they cannot be renumbered. They are
   not component counts either: RGB is 1 with three components, CMYK is 2 with four. */
enum {
    /* Being 0, this is also what a cleared image record names: one component, no alpha, no layout
       flag. */
    kZygFamilyGray = 0,
    /* With alpha the space has four components and alpha is the first of them, so a component
       array reads alpha, red, green, blue. Its length equals that of CMYK without alpha, so the
       length alone does not tell the two apart. */
    kZygFamilyRGB = 1,
    /* Four components, or five with alpha. A decode array for such an image, at two values per
       component, is thus 8 or 10 floats long. */
    kZygFamilyCMYK = 2,
    /* The highest family an image record may name. NewBaseColorSpace does not make it; a
       calibrated Lab space starts from NewLabProfile instead. */
    kZygFamilyLab = 3,
    /* Says that the space has a profile, not how many components it has. A space made from an RGB
       profile answers 4 from GetFamily and 1 from GetBaseFamily, so code that switches on gray,
       RGB or CMYK has to ask for the base family. */
    kZygFamilyICCBased = 4,
    /* A pixel of such a space is one index, whatever the base space's components. The colours sit
       in the table, described by GetIndexedNumEntries, GetIndexedNumComps and GetIndexedEncoding.
       With an RGB base, GetBaseFamily answers 1 and GetBaseCs the base space itself. */
    kZygFamilyIndexed = 5,
    /* One ink with an alternate space to show it in. The three separation factories differ in how
       the tint is mapped: by an array of tint values, by a function, or by picking one component
       of the alternate. */
    kZygFamilySeparation = 6,
    /* Several named colorants in one space; GetDeviceNColorant answers each name by index. Of its
       two factories one maps the colorants through a tint transform into an alternate space, the
       other takes a profile in their place. */
    kZygFamilyDeviceN = 7
};

/* An int32_t rather than the enum's own type: C leaves the size of an enum to the implementation,
   and ZygGradientGetInfo writes this value through a pointer, so both sides must agree on four
   bytes. */
typedef int32_t ZygGradientType;
/* The first argument of ZygGradientNew. The NewGradientServer procedure does not ask for it again:
   it takes the type from the gradient and gets the geometry in its matrix and its float arguments. */
enum { kZygGradientAxial = 0, kZygGradientRadial = 1 };
/* Four bytes fixed for the same reason as the gradient type: ZygGradientGetInfo stores one through
   a pointer. */
typedef int32_t ZygExtendType;
/* The values start at 3, so a variable left at 0 names none of them: set the extend explicitly
   before ZygGradientNew. In a gradient from 0 to 1, the place 1.25 takes the colour at 1 when
   padded, at 0.25 when repeated and at 0.75 when reflected. */
enum { kZygExtendPad = 3, kZygExtendRepeat = 4, kZygExtendReflect = 5 };
/* Answered by ZygGradientGetInk together with the ink's name, for an index below the count that
   ZygGradientGetInkCount gives. No names for its values are defined here, so pass the number on
   rather than switch on it. */
typedef int32_t ZygGradientInkType;
/* Used by SetUncalProfilePolicy alone. That call names neither a port nor a family, so the policy
   holds for the whole graphics manager and a change reaches every client of it. */
typedef int32_t ZygProfilePolicy;

/* The id of the error a port's GetBrixError answers when something drawn
 * since it was last asked was drawn at one of the graphics manager's
 * limits rather than as asked: a dashed stroke drawn as a solid line of
 * its dashes' average coverage, their work in the region drawn being past
 * what is allowed. The drawing itself is done. */
enum { kZygErrorDrawnAtLimit = 0x5A79 };

/* The kind of image an OPI comment describes. */
typedef int32_t ZygOPIType;
/* The first argument of NewOPI. The other arguments are the same for both, so only this value
   tells the graphics manager which of the two kinds of comment they describe. */
enum { kZygOPI13 = 0, kZygOPI20 = 1 };

/* Pixel layout flags: blue first (B, G, R and B, G, R, A), and on 32 bits
 * red first with alpha (or padding) last (R, G, B, A). Without either, the
 * bytes are R, G, B, and on 32 bits A, R, G, B. */
enum { kZygLayoutBlueFirst = 0x100, kZygLayoutRedFirst = 0x200 };

/* A key colour: pixels of this value are not drawn. Packed like one pixel
 * without alpha: {255, R, G, B} for a colour image; the gray value in the
 * first byte (the others 0) for a gray one. */
typedef struct _t_ZygChromaKey {
    /* Bytes rather than one 32-bit word, so that the order does not depend on the machine's. The
       first byte changes its meaning with the image: pure red is {255, 255, 0, 0}, while the gray
       value 128 is {128, 0, 0, 0}. Code that reads a key therefore has to know the image's colour
       space first. The order is also fixed here, whatever layout flags the pixels have. */
    uint8_t bytes[4];
} _t_ZygChromaKey;

/* A plain description of a pixel buffer, from which the engine's client
 * layer makes an image that draws from (or into) those pixels. Bounds are
 * left, top and one past the right and bottom edges. */
typedef struct _t_ZygImageRecord {
    /* Width is right less left and height is bottom less top: left 10 and right 110 make 100
       columns, 10 to 109. The edges are 16-bit while the image factories take 32-bit bounds, so
       widening into a _t_VLMInt32Rect is harmless but the way back needs a range check. */
    int16_t left, top, right, bottom;
    /* The first byte of the row at top, not of a row 0. The pixels are borrowed: an image made
       from the record works directly on this memory, so the memory has to outlive the image. The
       pointer is not const because a port may draw into it. */
    void* baseAddress;
    /* The distance in bytes from one row to the next, which may exceed what the pixels need: 101
       pixels of 24 bits take 303 bytes, and a buffer with rows aligned to four bytes has 304 here.
       Step through rows with this value and never with the width. Being unsigned it cannot
       describe rows that run backwards in memory. */
    uint32_t rowBytes;
    /* Packs three things: the family in the low bits, the alpha bit, and the layout flags in the
       high byte. Pixels laid out B, G, R, A are 0x0001 | 0x0010 | 0x0100 = 0x0111; R, G, B, A are
       0x0211. Take it apart with the masks rather than compare the whole value with a family. */
    uint16_t colorSpace;  /* the kZygImageRecord masks below */
    /* Counts a whole pixel, alpha or padding included, not one component: eight-bit RGB is 24, and
       32 with alpha. It is signed here and uint32_t in the image factories, so rule out a negative
       value before converting, or it would turn into a huge depth. */
    int16_t bitsPerPixel;
    /* Two floats, minimum and maximum, for each component, alpha included when the space has it.
       The record holds no length: it follows from colorSpace, so RGB needs 6 floats and RGB with
       alpha 8. A shorter array would be read past its end. */
    const float* decode;  /* or null */
    /* Counts entries, not bytes: the table is longer than this by the number of bytes in an entry.
       A palette and its count belong together, so set or clear both. */
    uint32_t paletteEntries;  /* 0 for none */
    /* Together with paletteEntries, the record's only place for an indexed image:
       kZygFamilyIndexed is 5 and does not fit the family bits, which accept 0 to 3.
       NewIndexedColorSpace describes such a table in the same manner, as bytes with an entry
       count. */
    const uint8_t* palette;   /* or null */
} _t_ZygImageRecord;
/* The three masks do not overlap, so each part can be set and read without touching the others.
   Together they cover 0xFF1B, which leaves bits 2, 5, 6 and 7 (0x00E4) without a meaning here. */
enum {
    /* Bit 2 is not in the mask, so families above 3 must never be stored: 4 & 0x000B is 0, which
       would turn an ICC-based space into gray, and 5 & 0x000B is 1, which would turn an indexed
       one into RGB. Bit 3 is in the mask, so the values 8 to 11 can come out of it and have to be
       refused. */
    kZygImageRecordFamilyMask = 0x000B,  /* bits 0, 1 and 3; families 0 to 3 accepted */
    /* Masking gives 0 or 16, while the factories' hasAlpha wants 0 or 1: compare with 0 before
       passing it on. When the bit is set, the space has one more component than its family, and
       decode arrays grow by two values. */
    kZygImageRecordAlpha = 0x0010,
    /* The flags keep their places in the high byte, so the masked value can be handed on without a
       shift: 0x0111 & 0xFF00 is 0x0100, which is kZygLayoutBlueFirst. */
    kZygImageRecordLayoutMask = 0xFF00
};

/* ---- Colour calibration ------------------------------------------------ */

/* CIE white and black points (X, Y, Z) with the curves and matrix of a
 * calibrated space, for the profile factories. */
typedef struct _t_VLMRGBCal {
    /* The three values are X, Y, Z in that order, not the two chromaticities x and y. In
       calibrated spaces Y is 1 by convention; for D65 the triple is about 0.9505, 1, 1.089. */
    float whitePoint[3];
    /* In the same X, Y, Z order and scale as the white point; three zeros describe a perfect
       black. */
    float blackPoint[3];
    /* One exponent for each of red, green and blue, applied before the matrix. With 2.2, a
       component of 0.5 becomes about 0.218 in linear light, and 0 and 1 stay where they are. */
    float gamma[3];
    /* Nine values: what each of the three linear components contributes to X, Y and Z. Components
       of 1, 1, 1 should add up to the white point, a quick check that whitePoint and matrix belong
       together. */
    float matrix[9];
} _t_VLMRGBCal;

/* The one-component counterpart of the RGB calibration: with a single channel there is nothing to
   mix, so it has one exponent and no matrix. It is a type of its own so that NewGrayProfile cannot
   be handed the longer record by mistake. */
typedef struct _t_VLMGrayCal {
    float whitePoint[3];
    float blackPoint[3];
    /* A single float, not an array of three as in the RGB record, so the two records cannot share
       code that indexes gamma. */
    float gamma;
} _t_VLMGrayCal;

/* White and black points only, without curves or a matrix: how four inks mix is not something
   those could describe. NewCMYKProfile gets nothing else to work from. */
typedef struct _t_VLMCMYKCal {
    float whitePoint[3];
    float blackPoint[3];
} _t_VLMCMYKCal;

/* Carries ranges in place of curves and a matrix, as Lab values are already measured colour and
   need only their limits and their white point. */
typedef struct _t_VLMLabCal {
    float whitePoint[3];
    float blackPoint[3];
    /* Interleaved pairs, so element 2 is the minimum of b and not the maximum of a. Eight-bit
       style limits are {-128, 127, -128, 127}. Lightness has no entry, since it runs from 0 to 100
       by definition. */
    float range[4];  /* a min, a max, b min, b max */
} _t_VLMLabCal;

/* A sequential stream the graphics manager reads (ICC data): a procedure
 * and the client it serves. Actions: 0 read up to *count bytes into buffer
 * and set *count to the bytes read; 1 nothing; 2 move to position *count;
 * 3 report the position in *count. */
typedef struct ZygSeqStream ZygSeqStream;
/* The first argument is the stream itself, not its client: the procedure finds its own data
   through stream->client. The count works both ways. Asked to read 4096 bytes with 1000 left, the
   procedure fills 1000 bytes of buffer and sets *count to 1000, so the reader must go by the count
   it gets back and not by the one it asked for. Only reading uses buffer. */
typedef int32_t (*ZygSeqStreamProcPtr)(ZygSeqStream* stream, int32_t action, void* buffer, int32_t* count);
/* The reader is given a pointer to this struct and passes that same pointer back in every call, so
   the struct has to stay in place, with its client alive, for as long as anything may read from
   it. */
struct ZygSeqStream {
    /* One procedure answers all four actions and has to switch on the action itself; there is no
       separate pointer per action that could be left null to show one is not supported. */
    ZygSeqStreamProcPtr proc;
    /* Means something only to proc, which casts it back to its own type. Changing one of the two
       without the other would make the procedure read foreign data. */
    void* client;
};
/* Seek moves to an absolute position, not by a distance, and tell is its counterpart. Seek with
   *count 128, then a read of 4 bytes, then tell gives 132. The position is a signed 32-bit value,
   which limits a stream to 2 GB. */
enum { kZygSeqStreamRead = 0, kZygSeqStreamNothing = 1, kZygSeqStreamSeek = 2, kZygSeqStreamTell = 3 };

/* ---- Functions --------------------------------------------------------- */

typedef struct _t_ZygBounds {
    /* Always one pair per dimension, so arrays of it have a length set elsewhere: a function of
       one input and four outputs has a domain of one pair and a range of four. Two floats without
       padding have the same layout as the decode arrays of images, which are declared as plain
       floats. */
    float min, max;
} _t_ZygBounds;

/* f(x) = c0 + x^n (c1 - c0), per output. */
typedef struct ZygInterpFunction_t {
    /* One value per output, so the array is as long as the outputs argument of NewInterpFunction:
       four floats when the function yields CMYK. These are the results at x = 0, for any positive
       exponent. */
    const float* c0;
    /* As long as c0 and matched to it by index: output j runs from c0[j] to c1[j]. These are the
       results at x = 1 whatever the exponent. */
    const float* c1;
    /* One exponent shared by all outputs. With c0 0.2, c1 0.8 and x 0.5, an exponent of 1 gives
       0.2 + 0.5 * 0.6 = 0.5, and 2 gives 0.2 + 0.25 * 0.6 = 0.35. Outputs that need different
       curves need functions of their own. */
    float n;
} ZygInterpFunction_t;

/* A sampled function's table: samples per input, bits per sample, the
 * interpolation order (1 or 3) and the encode and decode ranges (one per
 * input and output, or null for the defaults). The samples come from a
 * data source. */
typedef struct _t_ZygSampledFunction {
    /* One count per input, so the array has as many elements as the inputs argument. The number of
       samples is their product times the outputs: 16 by 16 for two inputs and three outputs makes
       768 samples, which at 8 bits is 768 bytes of data source. It grows fast with the inputs: 16
       steps of four inputs are already 65536 points. */
    const uint32_t* size;
    /* The depth of one output value, not of a whole grid point: with three outputs at 8 bits a
       point takes 24 bits. It sets the largest raw sample as well, 255 at 8 bits and 65535 at 16. */
    uint32_t bitsPerSample;
    /* 1 joins neighbouring samples by straight lines and 3 by cubic curves. No other value is
       accepted, so a cleared record is not a valid one. */
    uint32_t order;
    /* Maps each input from its domain to positions in the table. As in PDF, the default runs from
       0 to size - 1: with a domain of 0 to 1 and 16 samples, the input 0.5 falls on position 7.5,
       halfway between samples 7 and 8. A pair with its ends exchanged reads the table backwards. */
    const _t_ZygBounds* encode;
    /* Maps raw samples to output values, one pair per output. With 8 bits and the pair {0, 1}, the
       sample 128 becomes 128 / 255, about 0.502. As in PDF, null means the function's own range. */
    const _t_ZygBounds* decode;
} _t_ZygSampledFunction;

/* A calculator program: count items of {kind, value}. */
enum { kZygPCReal = 1, kZygPCProcedure = 3, kZygPCOperator = 4 };
/* Stored in an item's op, so the numbers are the contract and the gaps between them must stay;
   they rise in the alphabetical order of the operators. The six are enough to write the sRGB
   curve: dup, 0.04045, le, then {12.92 div} and {0.055 add 1.055 div 2.4 exp}, then ifelse. An
   input of 0.02 takes the first branch and gives about 0.00155; 0.5 takes the second and gives
   about 0.214. */
enum {
    /* Takes the two topmost numbers and leaves their sum. An operand has to come before the
       operator in the list: 0.055 is an item of its own, followed by this one. */
    kZygPCOpAdd = 1,
    /* Divides the lower number by the topmost one, so the order of the items counts: 3, 4, div
       leaves 0.75, not 1.333. */
    kZygPCOpDiv = 10,
    /* Needed because every operator consumes what it works on: a comparison would use up the input
       that the branches still need, unless the input is copied first. */
    kZygPCOpDup = 11,
    /* Raises the lower number to the topmost one, as in PostScript, not e to a power: 3, 2, exp
       leaves 9. This makes it the operator for gamma curves. */
    kZygPCOpExp = 14,
    /* Takes a truth value and two procedures, in that order, so its two kZygPCProcedure items
       stand directly before it. The first runs when the value is true, the second otherwise. Both
       should leave the same number of results, or what follows would find a different stack after
       each branch. */
    kZygPCOpIfElse = 20,
    /* Leaves true when the lower number is at most the topmost one. Equality counts as true, so an
       input exactly at a threshold takes the first branch of the ifelse after it. */
    kZygPCOpLe = 22
};
/* Named before it is defined because the two records refer to each other: an item may hold a
   program and a program is made of items. */
typedef struct _t_ZygPCFunction _t_ZygPCFunction;
/* A tagged value. On a 64-bit build the pointer in the union makes an item 16 bytes, four of them
   padding after kind, so build arrays of this type rather than pack the fields by hand. */
typedef struct _t_ZygPCItem {
    /* Decides which member of value is read, and nothing checks that the two agree: set both
       together. The kinds are 1, 3 and 4, so a cleared item has none of them. */
    int32_t kind;
    /* The members share their storage. Reading the wrong one gives no error but a wrong number:
       the real 1.0 seen as op is 1065353216. */
    union {
        /* For kZygPCReal. Whole numbers are written this way too, as no kind for integers is
           defined here: the operand 2 is 2.0f. */
        float real;
        /* For kZygPCProcedure. A pointer, not a copy in place, so the nested program has to stay
           alive as long as the outer one is being read. A program must not reach itself this way,
           or walking it would never end. */
        const _t_ZygPCFunction* procedure;
        /* For kZygPCOperator, one of the kZygPCOp numbers above. Declared as int32_t and not as
           the enum, so that its size is fixed. */
        int32_t op;
    } value;
} _t_ZygPCItem;
/* Serves both as the whole program given to NewPCFunction and as the body of a branch, so code
   that walks programs calls itself for each kZygPCProcedure item. */
struct _t_ZygPCFunction {
    /* Counts this level only: a nested procedure is one item whatever its length. The sRGB program
       above has 6 items at the top, and its branches have 2 and 6 of their own. */
    int32_t count;
    /* Read from first to last, as in PostScript: operands come before the operator that uses them. */
    const _t_ZygPCItem* items;
};

/* ---- Text records ------------------------------------------------------ */

/* One glyph of a text record: the point its origin lies on, in the port's
 * user space, and its glyph in the record's font. These are the engine's
 * own strikes, handed over as they are. */
typedef struct _t_ZygFloatTextPosition {
    /* Each glyph has an absolute place, not an advance from the one before, so glyphs can be left
       out or reordered without moving the others. */
    float x, y;
    /* An index into the font's glyphs, not a character code; nothing has to pass through the
       encoding to find the outline, and this is the number glyphOutline receives. */
    int32_t glyphID;
    /* Brings the record to 16 bytes, the stride that positionBytes counts in. Dropping it would
       make every array of positions 12 bytes a glyph and break that count. */
    int32_t spare;
} _t_ZygFloatTextPosition;

/* The same with the point in 16.16 fixed point. */
typedef struct _t_ZygFixedTextPosition {
    /* The value times 65536: 1.5 is 98304. The range is -32768 to just below 32768 and the step
       1/65536, so a coordinate outside that range has to be dealt with before the conversion, not
       after. */
    int32_t x, y;
    /* A plain integer among fixed-point neighbours: it must not be scaled. Glyph 36 is 36 here,
       not 36 times 65536. */
    int32_t glyphID;
    /* Keeps this record at the same 16 bytes as the float one, so both kinds of text record count
       their positions alike. */
    int32_t spare;
} _t_ZygFixedTextPosition;

/* Seventeen fields; a run of records is chained through next. The float
 * record goes to the port's ShowFloat, the fixed one (16.16 values) to the
 * raster port's InShow. A point (u, v) of a glyph's outline, in ems with y
 * up, lands at (x + a*u - c*v, y + b*u - d*v) of the port's user space,
 * where (x, y) is the glyph's position. */
typedef struct _t_ZygFloatTextRecord {
    /* ShowFloat takes no count of records, so the chain has to end by itself, with null in the
       last one. A text that changes font or size part way needs a new record, since font and
       matrix are held once per record. */
    const struct _t_ZygFloatTextRecord* next;
    /* Holds for all glyphs of the record, as glyph ids mean nothing without their font. It is
       passed on unread: only glyphOutline of the font server knows what is inside. */
    WynFontDict* font;
    /* Carried beside the font although the positions already name glyphs by id, so the outlines do
       not depend on it. */
    WynEncodingObj* encoding;
    /* Travels in each record rather than being set once for the port. The struct is completed
       further down; a pointer needs only its name here. */
    ZygFontServer* fontServer;
    /* An array in the engine's own memory, handed over without a copy, so it has to stay valid and
       unchanged until the call that takes the record returns. */
    const _t_ZygFloatTextPosition* positions;
    /* A length in bytes, not a number of glyphs: five glyphs are 80. Divide by 16 before using it
       as a loop limit. A record without glyphs has 0. */
    int32_t positionBytes;   /* glyph count x 16 */
    /* The minus signs in the mapping make equal values of a and d stand upright where y runs down.
       With a and d 12, b and c 0, and a glyph at (100, 200), the outline point (0.5, 0.7) lands at
       (100 + 6, 200 - 8.4) = (106, 191.6). Where y runs up, d has to be negative, or the glyphs
       come out upside down. */
    float a, b, c, d;
    /* The eleventh and twelfth of the seventeen fields. They take no part in the mapping of
       outlines, but they have to stay so that the members after them keep their offsets. */
    float field11, field12;
    /* One value per axis of a variable or multiple-master font, in the axes' own units, such as
       700 for a weight; it goes on to glyphOutline in that form. It belongs to the whole record,
       so glyphs at two weights need two records. */
    const float* designVector;
    /* The length of designVector, 0 for a font drawn without one. It goes to glyphOutline along
       with the vector, so the two have to be set together. */
    int32_t designAxisCount;
    int32_t flags;
    /* Not part of the mapping either: a glyph's place comes from its entry in positions alone, so
       changing these does not move the outlines. */
    float originX, originY;
} _t_ZygFloatTextRecord;

/* Field for field the float record in the same order, but the numbers are 16.16, so one must never
   be cast to the other: the bits of the float 1.0 read as fixed point are 16256. Only InShow takes
   this form; a text that is both drawn and hit-tested needs a record of each kind with the same
   values. */
typedef struct _t_ZygFixedTextRecord {
    /* Points to this type and not to the float one, so a chain holds records of one kind only. */
    const struct _t_ZygFixedTextRecord* next;
    WynFontDict* font;
    WynEncodingObj* encoding;
    ZygFontServer* fontServer;
    /* The fixed positions, not the float ones: both have 16-byte entries, so a wrong cast would
       keep the right count and yield wrong places. */
    const _t_ZygFixedTextPosition* positions;
    /* Bytes again, at 16 for each glyph, and a plain integer: it is not a fixed-point value. */
    int32_t positionBytes;
    /* The size 12 is 786432 here. A product of two 16.16 numbers has 32 fraction bits and needs 64
       bits to hold: 786432 * 32768 shifted right by 16 is 393216, which is 12 * 0.5 = 6.0. In 32
       bits the same product would overflow. */
    int32_t a, b, c, d;
    int32_t field11, field12;
    /* In 16.16, where glyphOutline wants floats: a weight of 700 is 45875200 here and has to be
       divided by 65536 before the font server sees it. Axis values of 32768 and above do not fit
       this form. */
    const int32_t* designVector;
    /* A plain count, not fixed point; the same number of values as in the float record. */
    int32_t designAxisCount;
    int32_t flags;
    int32_t originX, originY;
} _t_ZygFixedTextRecord;

/* What ShowFloat and InShow do with the glyphs' outlines: fill them with
 * the fill paint (non-zero rule), stroke them with the stroke parameters,
 * or intersect the clip with their union. */
enum { kZygTextFill = 1, kZygTextStroke = 2, kZygTextClip = 4 };

/* Receives one glyph's outline in ems, y up, relative to the glyph's
 * origin. Every contour ends with closePath. */
typedef struct _t_ZygGlyphPathSink {
    /* Belongs to whoever fills in the sink and comes back as the first argument of all five
       procedures; the walk itself only passes it along. */
    void* client;
    /* Starts a contour. A glyph such as an "o" has two of them, so this may come several times in
       one walk, and a sink must not treat it as the start of the glyph. */
    void (*moveTo)(void* client, float x, float y);
    /* Goes on from the last point given, so a sink that converts or measures segments has to
       remember that point itself. */
    void (*lineTo)(void* client, float x, float y);
    /* One control point, then the end point. The port's path methods know only cubic curves, so a
       sink that feeds one raises the degree: each cubic control point lies two thirds of the way
       from an end to this one. From 0 by 0.3 to 0.6, the control points become 0.2 and 0.4. */
    void (*quadTo)(void* client, float x1, float y1, float x, float y);
    /* Two control points, then the end point, in the order of the port's CurveTo, so a cubic
       passes through with its points mapped and nothing else changed. */
    void (*curveTo)(void* client, float x1, float y1, float x2, float y2, float x, float y);
    /* May have to draw the last side: the final point need not be the first one of the contour. A
       sink that remembers the current point should set it back to the start of the contour here. */
    void (*closePath)(void* client);
} _t_ZygGlyphPathSink;

/* The font engine's outlines, handed to the graphics manager in every text
 * record so that it draws glyphs without linking the font engine. */
enum { kZygFontServerVersion = 1 };
/* Completes a name that the text records already use. The graphics manager gets at the font engine
   only through this table, so a new need of the font engine's becomes a new member here and a new
   version number. */
struct ZygFontServer {
    /* First in the struct, so that it can be read before anything else in the layout is relied on.
       Set it to kZygFontServerVersion when filling in the table. */
    int32_t version;
    /* Walks the outline of a glyph of the font at the given design vector
     * (axisCount values in the axes' own units, or none). Answers 1 when
     * the glyph exists (one without contours, such as a space, walks
     * nothing), 0 when it does not or the font cannot be read. */
    int32_t (*glyphOutline)(WynFontDict* font, const float* designVector, int32_t axisCount, int32_t glyphID,
                            const _t_ZygGlyphPathSink* sink);
};

/* ---- Print-resource records ------------------------------------------- */

typedef struct _t_ZygRGBColorRec {
    /* Filled in by the RGB colour callback, which gets a pointer to storage of the asker's and
       writes all three members there. */
    float red, green, blue;
} _t_ZygRGBColorRec;

/* Shared by two questions, about custom colours and about process colours; which one a record
   answers shows only from the callback or method it was passed to. */
typedef struct _t_ZygCMYKColorRec {
    /* Ink amounts, so larger means darker, the other way round from the members of the RGB record:
       0, 0, 0, 0 is bare paper here and black there. */
    float cyan, magenta, yellow, black;
} _t_ZygCMYKColorRec;

/* An n-ink colour passed through to PostScript: count inks, each named,
 * with its tint. */
typedef struct _t_ZygPSPassThroughNInk {
    /* The length of both arrays. With 0 neither of them should be read. */
    uint32_t count;
    /* Two levels of const: neither the list nor the names may be changed through the record. The
       pointers are handed out, not copied into it, so the strings have to outlive the use of the
       record. */
    const char* const* names;
    /* Matched to names by index. With count 2, names "Orange" and "Green" and tints 0.8 and 0.25,
       the colour is 80 percent of the first ink and 25 percent of the second. */
    const float* tints;
} _t_ZygPSPassThroughNInk;

/* ---- Callbacks ----------------------------------------------------------- */

typedef void (*ZygMonitorProcPtr)(void);
/* PaintImage takes the three of these as pointers to procedure pointers, so its caller passes the
   address of a variable that holds the procedure; the bare procedure would not match the type. The
   clientData of PaintImage comes back here as the only argument. */
typedef int (*ZygPaintImageBeginPtr)(void* clientData);
/* The client data comes last, after ten other arguments, whereas the bridges further down take
   their client first. Mixing up the two conventions is easily done, as a void pointer accepts any
   object pointer without a word. */
typedef int (*ZygPaintImageRowsPtr)(double a, double b, double c, double d, unsigned int e, unsigned int f,
                                    unsigned char* pixels, unsigned int g, PathList_t* paths, uint32_t h,
                                    void* clientData);
/* The same shape as the begin callback, so the compiler will not notice the two being exchanged in
   a call of PaintImage. */
typedef int (*ZygPaintImageEndPtr)(void* clientData);

/* Bridges to engine-side clients; each takes the client first. The delete
 * bridge is BrixClientDeletePtr. */
typedef int32_t (*ZygVirtualImageBeginPtr)(void* client, const _t_VLMInt32Rect* rect);
/* Closes what the begin bridge opened: tiles are asked for between the two. It gets no rectangle,
   so a client that needs the one from the start has to keep it itself. */
typedef void (*ZygVirtualImageEndPtr)(void* client);
/* Answers a tile as a ZygVirtualImage, the type that also stands for the client object. A tile
   comes from NewVirtualImageTile, which takes a shared buffer with its bounds and row length, and
   it is read back through GetBuffer, GetBounds and GetByteWidth. Begin, GetTile and End are for
   client objects only. The bounds of the tile tell which part of the image it covers. */
typedef ZygVirtualImage* (*ZygVirtualImageGetTilePtr)(void* client, const _t_VLMInt32Rect* rect, int32_t flag);
/* Asks for a port with graphics-state procedures, but ZygGStatePort is only another name for
   ZygPort, so the compiler does not tell this type from the artwork bridge below. */
typedef uint32_t (*ZygEPSPlayEPSPtr)(void* client, ZygGStatePort* port);
/* The same shape as the EPS bridge above, and next to it in NewEPSClient: exchanging the two
   arguments there compiles and makes each question play the other's content. */
typedef uint32_t (*ZygEPSPlayArtworkPtr)(void* client, ZygPort* port);
/* One type for two questions, fonts needed and fonts supplied. They are neighbouring arguments of
   NewPrintPSResInfoClient, so only their order tells them apart. The id picks the resource and the
   name is written into storage of the asker's. */
typedef int32_t (*ZygPSResNamePtr)(void* client, uint32_t id, char* name);
/* Also used twice, for procedure sets needed and supplied. Beyond the name it reports a version
   and a revision through pointers; the revision is 16 bits wide, so it has to be stored as a
   uint16_t and not through a pointer to an int. */
typedef int32_t (*ZygPSResProcPtr)(void* client, uint32_t id, char* name, float* version, uint16_t* revision);
/* For a colour of a single ink: one name and one tint are the whole answer, where the n-ink bridge
   below fills in a record. */
typedef int32_t (*ZygPSResInkPtr)(void* client, uint32_t id, char* name, float* tint);
/* Has two places for names: name for the colour as a whole, and the names inside the record for
   each of its inks. The record's arrays are only pointed to, so the client has to keep them alive
   after it returns. */
typedef int32_t (*ZygPSResNInkPtr)(void* client, uint32_t id, char* name, _t_ZygPSPassThroughNInk* inks);
/* Differs from the CMYK bridge only in the record it fills, and that difference lets the compiler
   catch an exchange of the two. */
typedef int32_t (*ZygPSResRGBColorPtr)(void* client, uint32_t id, char* name, _t_ZygRGBColorRec* color);
/* Fills two neighbouring arguments of NewPrintPSResInfoClient, custom colours first and then
   process colours. As the types are equal, the order there has to be watched by hand. */
typedef int32_t (*ZygPSResCMYKColorPtr)(void* client, uint32_t id, char* name, _t_ZygCMYKColorRec* color);
/* Stores 0 or 1 through each of the four pointers. */
typedef void (*ZygPSResProcessColorsUsedPtr)(void* client, int32_t* cyan, int32_t* magenta, int32_t* yellow,
                                             int32_t* black);

/* Bridges to a flattening port's events handler; each takes the handler
 * first. The image event hands over an image the flattener rasterised and
 * the progress event how far it got; both answer nonzero to go on. The
 * colour-space and backdrop events answer an object whose count the
 * handler has lowered for the flattener to take, or null. */
typedef int32_t (*ZygFlattenerImageEventPtr)(void* handler, ZygImage* image);
/* Answering 0 asks the flattener to stop, so a handler that only displays the progress still has
   to answer nonzero each time. */
typedef int32_t (*ZygFlattenerProgressEventPtr)(void* handler, uint32_t percent);
/* Ownership works differently here than for factories and methods: the handler gives up its
   reference with the answer, so it must not release the object again afterwards. A handler that
   wants to go on using the space needs a reference of its own besides the one it hands over. Null
   is a proper answer and needs no count. */
typedef ZygColorSpace* (*ZygFlattenerColorSpaceEventPtr)(void* handler);
/* Follows the same rule of ownership as the colour-space event. The two differ only in the type
   they answer, so they have separate pointer types and cannot be exchanged in
   SetFlattenerEventsHandler. */
typedef ZygPaint* (*ZygFlattenerBackdropEventPtr)(void* handler);

/* ---- Exported entry points ----------------------------------------------- */

#define ZYG_INITIALIZE_SYMBOL "ZygInitialize"
/* The name as a string, for looking the procedure up in the loaded library. It has to be spelled
   exactly like the entry in the list below, since nothing ties the two together when compiling. */
#define ZYG_TERMINATE_SYMBOL "ZygTerminate"
/* A list of rows, each giving a name, a pointer type, a result and the arguments; whoever expands
   it supplies X. ZygInitialize gets the lookup procedure through which the graphics manager finds
   the interfaces of others, so it has to run before anything else here is called, and its result
   has to be looked at. ZygTerminate is its counterpart at the end. All the interface tables below
   are written in the same four-part form. */
#define ZYG_EXPORTS(X)                                                                                       \
    X(ZygInitialize, ZygInitialize, int32_t, (BrixGetProcAddressPtr lookup))                                 \
    X(ZygTerminate, ZygTerminate, void, (void))
/* Applies MAKER_PROC_POINTER_TYPE to both rows, so a further entry point needs only a further row
   in the list. It stands inside the extern "C" block, which gives the pointer types C linkage like
   the procedures they point to. */
ZYG_EXPORTS(MAKER_PROC_POINTER_TYPE)

/* ---- Procedure interfaces (suite lookup) --------------------------------- */

/* "ZygNewColorProfileInterface" */
#define ZYG_NEW_COLOR_PROFILE_SUITE "ZygNewColorProfileInterface"
#define ZYG_NEW_COLOR_PROFILE_PROCS(X)                                                                       \
    X(NewRGBProfile, ZygNewColorProfileNewRGBProfileProcV3, ZygColorProfile*,                                \
      (const _t_VLMRGBCal* calibration))                                                                     \
    X(NewGrayProfile, ZygNewColorProfileNewGrayProfileProcV3, ZygColorProfile*,                              \
      (const _t_VLMGrayCal* calibration))                                                                    \
    X(NewCMYKProfile, ZygNewColorProfileNewCMYKProfileProcV3, ZygColorProfile*,                              \
      (const _t_VLMCMYKCal* calibration))                                                                    \
    X(NewLabProfile, ZygNewColorProfileNewLabProfileProcV3, ZygColorProfile*,                                \
      (const _t_VLMLabCal* calibration))                                                                     \
    X(NewICCProfileFromData, ZygNewColorProfileNewICCProfileFromDataProcV3, ZygColorProfile*,                \
      (VLMRenderIntent intent, BrixStream* data))                                                            \
    X(NewICCProfile, ZygNewColorProfileNewICCProfileProcV3, ZygColorProfile*, (VLMRenderIntent intent,       \
      const PimProfile* profile, const PimProfile* proofProfile))                                            \
    X(NewOPPProfile, ZygNewColorProfileNewOPPProfileProcV3, ZygColorProfile*, (int32_t flag,                 \
      VLMRenderIntent intent, const COPPProfile* profile))                                                   \
    X(NewProfileFromPimTrans, ZygNewColorProfileNewProfileFromPimTransProcV2, ZygColorProfile*,              \
      (VLMRenderIntent intent, const PimTransform* toXYZ, const PimTransform* fromXYZ,                       \
      const PimTransform* proofToXYZ, const PimTransform* proofFromXYZ))                                     \
    X(NewICCProfileBPC, ZygNewColorProfileNewICCProfileBPCProc, ZygColorProfile*,                            \
      (VLMRenderIntent intent, const PimProfile* profile, const PimProfile* proofProfile,                    \
      int32_t blackPointCompensation))
MAKER_DECLARE_INTERFACE(_t_ZygNewColorProfileInterface, ZYG_NEW_COLOR_PROFILE_PROCS)

/* "ZygNewColorSpaceInterface" */
#define ZYG_NEW_COLOR_SPACE_SUITE "ZygNewColorSpaceInterface"
#define ZYG_NEW_COLOR_SPACE_PROCS(X)                                                                         \
    X(NewBaseColorSpace, ZygNewColorSpaceBaseProcV3, ZygColorSpace*, (ZygColorSpaceFamily family,            \
      int32_t hasAlpha, int32_t device))                                                                     \
    X(NewUcrBgColorSpace, ZygNewColorSpaceNewUcrBgColorSpaceProc, ZygColorSpace*,                            \
      (ZygColorSpaceFamily family, ZygFunction* undercolorRemoval, ZygFunction* blackGeneration))            \
    X(NewCalColorSpace, ZygNewColorSpaceNewCalColorSpaceProcV3, ZygColorSpace*, (ZygColorProfile* profile,   \
      int32_t hasAlpha, int32_t device))                                                                     \
    X(NewSeparationColorSpace, ZygNewColorSpaceNewSeparationColorSpaceProcV3, ZygColorSpace*,                \
      (const char* name, ZygColorSpace* alternate, const float* tintValues, int32_t isSpot,                  \
      int32_t hasAlpha, float tint))                                                                         \
    X(NewSeparation2ColorSpace, ZygNewColorSpaceNewSeparation2ColorSpaceProcV3, ZygColorSpace*,              \
      (const char* name, ZygColorSpace* alternate, ZygFunction* tintTransform, int32_t isSpot,               \
      int32_t hasAlpha, float tint))                                                                         \
    X(NewSeparation3ColorSpace, ZygNewColorSpaceNewSeparation3ColorSpaceProcV2, ZygColorSpace*,              \
      (ZygColorSpace* alternate, uint32_t component, int32_t hasAlpha))                                      \
    X(NewDeviceNColorSpace, ZygNewColorSpaceNewDeviceNColorSpaceProcV3, ZygColorSpace*,                      \
      (uint32_t count, const char* const* colorants, ZygColorSpace* alternate,                               \
      ZygFunction* tintTransform, ZygColorSpaceList* process))                                               \
    X(NewDeviceN2ColorSpace, ZygNewColorSpaceNewDeviceN2ColorSpaceProc, ZygColorSpace*,                      \
      (uint32_t count, const char* const* colorants, ZygColorProfile* profile,                               \
      ZygColorSpaceList* process))                                                                           \
    X(NewIndexedColorSpace, ZygNewColorSpaceNewIndexedColorSpaceProcV3, ZygColorSpace*,                      \
      (ZygColorSpace* base, const uint8_t* table, uint32_t entries, uint32_t componentsPerEntry,             \
      uint32_t layout))
MAKER_DECLARE_INTERFACE(_t_ZygNewColorSpaceInterface, ZYG_NEW_COLOR_SPACE_PROCS)

/* "ZygNewColorSpaceListInterface" */
#define ZYG_NEW_COLOR_SPACE_LIST_SUITE "ZygNewColorSpaceListInterface"
#define ZYG_NEW_COLOR_SPACE_LIST_PROCS(X)                                                                    \
    X(NewColorSpaceList, ZygNewColorSpaceListNewColorSpaceListProc, ZygColorSpaceList*,                      \
      (ZygColorSpace* first))
MAKER_DECLARE_INTERFACE(_t_ZygNewColorSpaceListInterface, ZYG_NEW_COLOR_SPACE_LIST_PROCS)

/* "ZygNewDataSourceInterface" */
#define ZYG_NEW_DATA_SOURCE_SUITE "ZygNewDataSourceInterface"
#define ZYG_NEW_DATA_SOURCE_PROCS(X)                                                                         \
    X(NewSampleFunctionDataSource, ZygNewDataSourceNewSampleFunctionDataSourceProcV2, ZygDataSource*,        \
      (BrixSharedBuff* samples, uint32_t size))                                                              \
    X(NewStreamMeshDataSource, ZygNewDataSourceNewStreamMeshDataSourceProcV2, ZygDataSource*,                \
      (BrixStream* stream, uint32_t bitsPerCoordinate, const _t_ZygBounds* coordinateRange,                  \
      uint32_t bitsPerComponent, const _t_ZygBounds* componentRange, uint32_t bitsPerFlag,                   \
      uint32_t componentCount))                                                                              \
    X(NewFloatStreamMeshDataSource, ZygNewDataSourceNewFloatStreamMeshDataSourceProcV2, ZygDataSource*,      \
      (BrixStream* stream))                                                                                  \
    X(NewBitArrayMeshDataSource, ZygNewDataSourceNewBitArrayMeshDataSourceProcV2, ZygDataSource*,            \
      (BrixSharedBuff* data, uint32_t bitsPerCoordinate, const _t_ZygBounds* coordinateRange,                \
      uint32_t bitsPerComponent, const _t_ZygBounds* componentRange, uint32_t bitsPerFlag,                   \
      uint32_t componentCount))
MAKER_DECLARE_INTERFACE(_t_ZygNewDataSourceInterface, ZYG_NEW_DATA_SOURCE_PROCS)

/* "ZygDisplayListPortInterface" */
#define ZYG_DISPLAY_LIST_PORT_SUITE "ZygDisplayListPortInterface"
#define ZYG_DISPLAY_LIST_PORT_PROCS(X)                                                                       \
    X(NewPort, ZygDisplayListPortNewPortProcV5, ZygPort*, (BrixStream* stream, int32_t options,              \
      int32_t mode))                                                                                         \
    X(IsDisplayListPort, ZygDisplayListPortIsDisplayListPortProc, int32_t, (const ZygPort* port))            \
    X(PlayDisplayList, ZygDisplayListPortPlayDisplayListProc, void, (void))                                  \
    X(AddComment, ZygDisplayListPortAddCommentProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygDisplayListPortInterface, ZYG_DISPLAY_LIST_PORT_PROCS)

/* "ZygNewFlatteningPortInterface" */
#define ZYG_NEW_FLATTENING_PORT_SUITE "ZygNewFlatteningPortInterface"
#define ZYG_NEW_FLATTENING_PORT_PROCS(X)                                                                     \
    X(NewPort, ZygNewFlatteningPortNewPortProc, ZygPort*, (uint32_t options, ZygColorSpace* colorSpace,      \
      const _t_VLMRect* page, float a, float b, float c, float d, float e, BrixError** error))
MAKER_DECLARE_INTERFACE(_t_ZygNewFlatteningPortInterface, ZYG_NEW_FLATTENING_PORT_PROCS)

/* "ZygFlatteningPortInterface" */
#define ZYG_FLATTENING_PORT_SUITE "ZygFlatteningPortInterface"
#define ZYG_FLATTENING_PORT_PROCS(X)                                                                         \
    X(SetGlobalRasterizationParameters, ZygFlatteningPortSetGlobalRasterizationParametersProc, void,         \
      (ZygPort* port, float resolution, float gradientResolution, uint32_t options))                         \
    X(SetFlatteningLevel, ZygFlatteningPortSetFlatteningLevelProc, void, (ZygPort* port, int32_t level))     \
    X(SetTextOptions1, ZygFlatteningPortSetTextOptions1Proc, void, (ZygPort* port, uint32_t options))        \
    X(SetPlanarMapOptions, ZygFlatteningPortSetPlanarMapOptionsProc, void, (ZygPort* port,                   \
      uint32_t options))                                                                                     \
    X(GetCompositeColorSpace, ZygFlatteningPortGetCompositeColorSpaceProc, ZygColorSpace*,                   \
      (const ZygPort* port))                                                                                 \
    X(SetFlattenerEventsHandler, ZygFlatteningPortSetFlattenerEventsHandlerProc, void, (ZygPort* port,       \
      ZygFlattenerImageEventPtr image, ZygFlattenerProgressEventPtr progress,                                \
      ZygFlattenerColorSpaceEventPtr colorSpace, ZygFlattenerBackdropEventPtr backdrop, void* handler))      \
    X(IsFlatteningPort, ZygFlatteningPortIsFlatteningPortProc, int32_t, (const ZygPort* port))               \
    X(ShowPageB, ZygFlatteningPortShowPageBProcV2, BrixError*, (ZygPort* port, ZygPort* target,              \
      BrixProgress* progress))                                                                               \
    X(ShowPage2B, ZygFlatteningPortShowPage2BProcV2, BrixError*, (ZygPort* port,                             \
      ZygFlatteningOutputPort* target, BrixProgress* progress))                                              \
    X(DefineSpotColorPlate, ZygFlatteningPortDefineSpotColorPlateProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygFlatteningPortInterface, ZYG_FLATTENING_PORT_PROCS)

/* "ZygNewFunctionInterface" */
#define ZYG_NEW_FUNCTION_SUITE "ZygNewFunctionInterface"
#define ZYG_NEW_FUNCTION_PROCS(X)                                                                            \
    X(NewSampledFunction, ZygNewFunctionNewSampledFunctionProcV2, ZygFunction*, (uint32_t inputs,            \
      const _t_ZygBounds* domain, uint32_t outputs, const _t_ZygBounds* range,                               \
      const _t_ZygSampledFunction* table, ZygDataSource* samples))                                           \
    X(NewInterpFunction, ZygNewFunctionNewInterpFunctionProcV2, ZygFunction*, (uint32_t inputs,              \
      const _t_ZygBounds* domain, uint32_t outputs, const _t_ZygBounds* range,                               \
      const ZygInterpFunction_t* function))                                                                  \
    X(NewStitchFunction, ZygNewFunctionNewStitchFunctionProcV2, ZygFunction*, (uint32_t inputs,              \
      const _t_ZygBounds* domain, uint32_t outputs, const _t_ZygBounds* range,                               \
      ZygFunctionList* functions, const float* bounds, const _t_ZygBounds* encode))                          \
    X(NewPCFunction, ZygNewFunctionNewPCFunctionProcV2, ZygFunction*, (uint32_t inputs,                      \
      const _t_ZygBounds* domain, uint32_t outputs, const _t_ZygBounds* range,                               \
      const _t_ZygPCFunction* program))
MAKER_DECLARE_INTERFACE(_t_ZygNewFunctionInterface, ZYG_NEW_FUNCTION_PROCS)

/* "ZygNewFunctionListInterface" */
#define ZYG_NEW_FUNCTION_LIST_SUITE "ZygNewFunctionListInterface"
#define ZYG_NEW_FUNCTION_LIST_PROCS(X)                                                                       \
    X(NewFunctionList, ZygNewFunctionListNewFunctionListProcV2, ZygFunctionList*, (ZygFunction* first))
MAKER_DECLARE_INTERFACE(_t_ZygNewFunctionListInterface, ZYG_NEW_FUNCTION_LIST_PROCS)

/* "ZygNewHalftoneInterface" */
#define ZYG_NEW_HALFTONE_SUITE "ZygNewHalftoneInterface"
#define ZYG_NEW_HALFTONE_PROCS(X)                                                                            \
    X(NewHalftoneType1, ZygNewHalftoneNewHalftoneType1Proc, ZygHalftone*, (float frequency,                  \
      float angle, ZygFunction* spotFunction, int32_t accurateScreens, ZygFunction* transfer,                \
      const char* name))                                                                                     \
    X(NewHalftoneType5, ZygNewHalftoneNewHalftoneType5Proc, ZygHalftone*,                                    \
      (ZygHalftone* defaultHalftone, ZygHalftoneList* halftones, const char* name))                          \
    X(NewHalftoneType6, ZygNewHalftoneNewHalftoneType6Proc, ZygHalftone*, (uint32_t width,                   \
      uint32_t height, BrixStream* thresholds, ZygFunction* transfer, const char* name))                     \
    X(NewHalftoneType10, ZygNewHalftoneNewHalftoneType10Proc, ZygHalftone*, (uint32_t xSquare,               \
      uint32_t ySquare, BrixStream* thresholds, ZygFunction* transfer, const char* name))                    \
    X(NewHalftoneType16, ZygNewHalftoneNewHalftoneType16Proc, ZygHalftone*, (uint32_t width,                 \
      uint32_t height, uint32_t width2, uint32_t height2, BrixStream* thresholds,                            \
      ZygFunction* transfer, const char* name))
MAKER_DECLARE_INTERFACE(_t_ZygNewHalftoneInterface, ZYG_NEW_HALFTONE_PROCS)

/* "ZygNewHalftoneListInterface" */
#define ZYG_NEW_HALFTONE_LIST_SUITE "ZygNewHalftoneListInterface"
#define ZYG_NEW_HALFTONE_LIST_PROCS(X)                                                                       \
    X(NewHalftoneList, ZygNewHalftoneListNewHalftoneListProc, ZygHalftoneList*, (ZygHalftone* first,         \
      const char* colorant))
MAKER_DECLARE_INTERFACE(_t_ZygNewHalftoneListInterface, ZYG_NEW_HALFTONE_LIST_PROCS)

/* "ZygGStatePortInterface" */
#define ZYG_G_STATE_PORT_SUITE "ZygGStatePortInterface"
#define ZYG_G_STATE_PORT_PROCS(X)                                                                            \
    X(IsGStatePort, ZygGStatePortIsGStatePortProc, int32_t, (const ZygPort* port))                           \
    X(GetMatrix, ZygGStatePortGetMatrixProc, void, (ZygPort* port, _t_VLMMatrix* matrix))                    \
    X(GetVLMMatrix, ZygGStatePortGetVLMMatrixProc, void, (void))                                             \
    X(GetStrokeParams, ZygGStatePortGetStrokeParamsProc, void, (ZygPort* port, float* width, int32_t* cap,   \
      int32_t* join, float* miterLimit, float* dashOffset, int32_t* dashCount, const float** dashes,         \
      int32_t* strokeAdjust))                                                                                \
    X(GetTransparencyGroupInfo, ZygGStatePortGetTransparencyGroupInfoProc, int32_t, (ZygPort* port,          \
      void** group, int32_t* isolated, int32_t* knockout))                                                   \
    X(IteratePathSegs, ZygGStatePortIteratePathSegsProc, void, (void))                                       \
    X(SetMatrix, ZygGStatePortSetMatrixProc, void, (ZygPort* port, const _t_VLMMatrix* matrix))              \
    X(GetColorServer, ZygGStatePortGetColorServerProcV2, void, (void))                                       \
    X(GetAlphaServer, ZygGStatePortGetAlphaServerProcV2, void, (void))                                       \
    X(PSPassThrough, ZygGStatePortPSPassThroughProcV2, void, (void))                                         \
    X(AddComment, ZygGStatePortAddCommentProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygGStatePortInterface, ZYG_G_STATE_PORT_PROCS)

/* "ZygNewImageInterface"
 * NewAlloc makes an image with pixels of its own: rowBytes 0 asks for the
 * default row length, options 256 lays colour pixels out blue first
 * (layout 0x100). NewImage draws from the pixels of a shared buffer with
 * the given row length and layout flags, without a copy. Both answer null
 * for bounds, a row length or a depth the colour space cannot have. A
 * decode array holds two values (minimum, maximum) per component of the
 * colour space and a matte colour one value per component (alpha, when
 * the space has it, first, as everywhere); both are copied. */
#define ZYG_NEW_IMAGE_SUITE "ZygNewImageInterface"
#define ZYG_NEW_IMAGE_PROCS(X)                                                                               \
    X(NewAlloc, ZygNewImageNewAllocProcV4, ZygImage*, (ZygColorSpace* colorSpace,                            \
      const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel, uint32_t rowBytes, uint32_t options,             \
      const float* decode, const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte))               \
    X(NewImage, ZygNewImageNewImageProcV5, ZygImage*, (ZygColorSpace* colorSpace,                            \
      const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel, BrixSharedBuff* pixels, uint32_t rowBytes,       \
      uint32_t layout, const float* decode, const _t_ZygChromaKey* chromaKey, ZygOPI* opi,                   \
      const float* matte))
MAKER_DECLARE_INTERFACE(_t_ZygNewImageInterface, ZYG_NEW_IMAGE_PROCS)

/* "ZygNewImageListInterface" */
#define ZYG_NEW_IMAGE_LIST_SUITE "ZygNewImageListInterface"
#define ZYG_NEW_IMAGE_LIST_PROCS(X)                                                                          \
    X(NewImageList, ZygNewImageListNewImageListProcV2, ZygImageList*, (ZygImage* first))
MAKER_DECLARE_INTERFACE(_t_ZygNewImageListInterface, ZYG_NEW_IMAGE_LIST_PROCS)

/* "ZygNewVirtualImageInterface"
 * A client handed to NewVirtualImageClient is the graphics manager's from
 * the call on: when no object is made, it is deleted through destroy then.
 * NewEPSClient and NewPrintPSResInfoClient ("ZygNewEPSClientInterface",
 * "ZygNewPrintPSResInfoInterface") take their client only with the object
 * they make: a null answer leaves it to the caller. */
#define ZYG_NEW_VIRTUAL_IMAGE_SUITE "ZygNewVirtualImageInterface"
#define ZYG_NEW_VIRTUAL_IMAGE_PROCS(X)                                                                       \
    X(NewVirtualImageClient, ZygNewVirtualImageNewVirtualImageClientProc, ZygVirtualImage*,                  \
      (void* client, ZygVirtualImageBeginPtr begin, ZygVirtualImageEndPtr end,                               \
      ZygVirtualImageGetTilePtr getTile, BrixClientDeletePtr destroy))                                       \
    X(NewVirtualImage, ZygNewVirtualImageNewVirtualImageProc, ZygImage*, (ZygVirtualImage* client,           \
      ZygColorSpace* colorSpace, const _t_VLMInt32Rect* bounds, uint32_t bitsPerPixel,                       \
      uint32_t tileWidth, uint32_t tileHeight, uint32_t layout, const float* decode,                         \
      const _t_ZygChromaKey* chromaKey, ZygOPI* opi, const float* matte))                                    \
    X(NewVirtualImageTile, ZygNewVirtualImageNewVirtualImageTileProc, ZygVirtualImage*,                      \
      (BrixSharedBuff* pixels, const _t_VLMInt32Rect* bounds, uint32_t rowBytes))
MAKER_DECLARE_INTERFACE(_t_ZygNewVirtualImageInterface, ZYG_NEW_VIRTUAL_IMAGE_PROCS)

/* "ZygMultiPlexPortInterface" */
#define ZYG_MULTI_PLEX_PORT_SUITE "ZygMultiPlexPortInterface"
#define ZYG_MULTI_PLEX_PORT_PROCS(X)                                                                         \
    X(NullPort, ZygMultiPlexPortNullPortProcV2, void, (void))                                                \
    X(NewPort, ZygMultiPlexPortNewPortProcV2, void, (void))                                                  \
    X(AppendPort, ZygMultiPlexPortAppendPortProc, void, (void))                                              \
    X(RemovePort, ZygMultiPlexPortRemovePortProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygMultiPlexPortInterface, ZYG_MULTI_PLEX_PORT_PROCS)

/* "ZygNewPaintInterface" */
#define ZYG_NEW_PAINT_SUITE "ZygNewPaintInterface"
#define ZYG_NEW_PAINT_PROCS(X)                                                                               \
    X(NewConstantServer, ZygNewPaintNewConstantServerProcV2, ZygPaint*, (ZygColorSpace* colorSpace,          \
      const float* components))                                                                              \
    X(NewAxialShadingServer, ZygNewPaintNewAxialShadingServerProcV2, ZygPaint*,                              \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, const float* coords,                           \
      const _t_ZygBounds* domain, ZygFunction* function, int32_t extendStart, int32_t extendEnd,             \
      const float* background, const _t_VLMRect* box))                                                       \
    X(NewRadialShadingServer, ZygNewPaintNewRadialShadingServerProcV2, ZygPaint*,                            \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, const float* coords,                           \
      const _t_ZygBounds* domain, ZygFunction* function, int32_t extendStart, int32_t extendEnd,             \
      const float* background, const _t_VLMRect* box))                                                       \
    X(NewFunctionShadingServer, ZygNewPaintNewFunctionShadingServerProcV2, ZygPaint*,                        \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, const _t_VLMRect* domain,                      \
      const _t_VLMMatrix* functionMatrix, ZygFunction* function, const float* background,                    \
      const _t_VLMRect* box))                                                                                \
    X(NewMeshShadingServer, ZygNewPaintNewMeshShadingServerProcV2, ZygPaint*,                                \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, int32_t shadingType, ZygDataSource* data,      \
      ZygFunction* function, const float* background, const _t_VLMRect* box))                                \
    X(NewMeshShadingFloatServer, ZygNewPaintNewMeshShadingFloatServerProc, ZygPaint*,                        \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, int32_t shadingType,                           \
      BrixSharedBuff* data, ZygFunction* function, const float* background, const _t_VLMRect* box))          \
    X(NewLatticeShadingServer, ZygNewPaintNewLatticeShadingServerProcV2, ZygPaint*,                          \
      (const _t_VLMMatrix* matrix, ZygColorSpace* colorSpace, uint32_t verticesPerRow,                       \
      ZygDataSource* data, ZygFunction* function, const float* background, const _t_VLMRect* box))           \
    X(NewPatternServer, ZygNewPaintNewPatternServerProcV6, ZygPaint*, (ZygPort* displayList,                 \
      const _t_VLMMatrix* matrix, const _t_VLMRect* box, const _t_VLMFloatPoint* step,                       \
      ZygColorSpace* colorSpace, const float* components, uint32_t reserved, uint32_t flags))                \
    X(NewSoftMaskServer, ZygNewPaintNewSoftMaskServerProc, ZygPaint*, (ZygPort* displayList,                 \
      const _t_VLMMatrix* matrix, const _t_VLMRect* box, ZygColorSpace* groupSpace,                          \
      const float* backdrop, ZygFunction* transfer, int32_t luminosity))                                     \
    X(NewImageServer, ZygNewPaintNewImageServerProcV2, ZygPaint*, (ZygImage* image,                          \
      const _t_VLMMatrix* matrix, int32_t options))                                                          \
    X(NewGradientServer, ZygNewPaintNewGradientServerProcV4, ZygPaint*, (ZygGradient* gradient,              \
      const _t_VLMMatrix* matrix, float g1, float g2, float g3, float g4, float g5, float g6,                \
      uint32_t reserved, int32_t linearRGB))                                                                 \
    X(NewCompositeServer, ZygNewPaintNewCompositeServerProcV3, ZygPaint*, (ZygPaint* const* servers,         \
      uint32_t count))                                                                                       \
    X(NewEPSServer, ZygNewPaintNewEPSServerProcV2, ZygPaint*, (ZygEPSContainer* client,                      \
      const _t_VLMMatrix* matrix, const _t_VLMRect* box))                                                    \
    X(NewEPSServer2, ZygNewPaintNewEPSServer2Proc, ZygPaint*, (ZygEPSContainer* client,                      \
      const _t_VLMMatrix* matrix, const _t_VLMRect* box, ZygImage* proxy))
MAKER_DECLARE_INTERFACE(_t_ZygNewPaintInterface, ZYG_NEW_PAINT_PROCS)

/* "ZygNewRasterPortInterface" */
#define ZYG_NEW_RASTER_PORT_SUITE "ZygNewRasterPortInterface"
#define ZYG_NEW_RASTER_PORT_PROCS(X)                                                                         \
    X(NewImagePort, ZygRasterPortNewImagePortV3Proc, ZygPort*, (ZygImage* image, BrixError** error))      \
    X(NewWindowPort, ZygNewRasterPortNewWindowPortProcV3, ZygPort*, (void* window, uint32_t options,         \
      BrixError** error))                                                                                    \
    X(NewBitmapPort, ZygNewRasterPortNewBitmapPortProcV3, ZygPort*, (uint32_t options, void* bitmap,         \
      BrixError** error))                                                                                    \
    X(NewCompositePort, ZygNewRasterPortNewCompositePortProcV3, ZygPort*, (ZygImageList* images,             \
      BrixError** error))
MAKER_DECLARE_INTERFACE(_t_ZygNewRasterPortInterface, ZYG_NEW_RASTER_PORT_PROCS)

/* "ZygRasterPortInterface"
 * GetImage accepts a null error pointer: the error is then dropped. */
#define ZYG_RASTER_PORT_SUITE "ZygRasterPortInterface"
#define ZYG_RASTER_PORT_PROCS(X)                                                                             \
    X(IsRasterPort, ZygRasterPortIsRasterPortProc, int32_t, (const ZygPort* port))                           \
    X(CurrentGStateLevel, ZygRasterPortCurrentGStateLevelProc, int32_t, (ZygPort* port))                     \
    X(GRestoreAll, ZygRasterPortGRestoreAllProc, void, (ZygPort* port))                                      \
    X(InitClip, ZygRasterPortInitClipProc, void, (ZygPort* port))                                            \
    X(SetDstProfile, ZygRasterPortSetDstProfileProcV2, int32_t, (ZygPort* port, ZygColorProfile* profile,    \
      int32_t options))                                                                                      \
    X(GetImage, ZygRasterPortGetImageProcV3, ZygImage*, (ZygPort* port, int32_t which, void* group,          \
      BrixError** error))                                                                                    \
    X(GetImageData, ZygRasterPortGetImageDataProc, void, (void))                                             \
    X(RunClip, ZygRasterPortRunClipProc, void, (ZygPort* port, const ZygRun* run))                           \
    X(RunFill, ZygRasterPortRunFillProc, BrixError*, (ZygPort* port, const ZygRun* run))                     \
    X(CurrentFillRun, ZygRasterPortCurrentFillRunProc, ZygRun*, (ZygPort* port, int32_t evenOdd,             \
      int32_t clipped))                                                                                      \
    X(CurrentStrokeRun, ZygRasterPortCurrentStrokeRunProc, ZygRun*, (ZygPort* port, int32_t clipped))        \
    X(CurrentClipRun, ZygRasterPortCurrentClipRunProc, ZygRun*, (ZygPort* port))                             \
    X(CurrentFillRunBounds, ZygRasterPortCurrentFillRunBoundsProc, const _t_VLMInt16Rect*, (ZygPort* port,   \
      int32_t evenOdd, int32_t clipped))                                                                     \
    X(CurrentStrokeRunBounds, ZygRasterPortCurrentStrokeRunBoundsProc, const _t_VLMInt16Rect*,               \
      (ZygPort* port, int32_t clipped))                                                                      \
    X(CurrentClipRunBounds, ZygRasterPortCurrentClipRunBoundsProc, const _t_VLMInt16Rect*, (ZygPort* port))  \
    X(InFill, ZygRasterPortInFillProc, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect))                \
    X(InEOFill, ZygRasterPortInEOFillProc, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect))            \
    X(InStroke, ZygRasterPortInStrokeProc, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect))            \
    X(InShow, ZygRasterPortInShowProcV2, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect,               \
      const _t_ZygFixedTextRecord* text, int32_t mode))                                                      \
    X(InCache, ZygRasterPortInCacheProc, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect,               \
      const ZygRun* run))                                                                                    \
    X(MapPoint, ZygRasterPortMapPointProc, void, (void))                                                     \
    X(InverseMapPoint, ZygRasterPortInverseMapPointProc, void, (void))                                       \
    X(SetCursorProc, ZygRasterPortSetCursorProcProc, void, (void))                                           \
    X(SetVisRun, ZygRasterPortSetVisRunProc, void, (void))                                                   \
    X(SetHalftoneOrigin, ZygRasterPortSetHalftoneOriginProc, void, (void))                                   \
    X(SetWinDCProc, ZygRasterPortSetWinDCProcProcV2, void, (void))                                           \
    X(AttachCallbackData, ZygRasterPortAttachCallbackDataProc, void, (void))                                 \
    X(GetCallbackData, ZygRasterPortGetCallbackDataProc, void, (void))                                       \
    X(SetPatternCache, ZygRasterPortSetPatternCacheProc, void, (void))                                       \
    X(ClipClass, ZygRasterPortClipClassProc, void, (void))                                                   \
    X(ClipClassDev, ZygRasterPortClipClassDevProc, int32_t, (ZygPort* port, const _t_VLMInt16Rect* rect))    \
    X(SetXORMode, ZygRasterPortSetXORModeProc, void, (ZygPort* port, int32_t on))                            \
    X(PlatformDevice, ZygRasterPortPlatformDeviceProcV2, void, (void))                                       \
    X(PlatformBlit, ZygRasterPortPlatformBlitProcV2, void, (void))                                           \
    X(PlatformBitmap, ZygRasterPortPlatformBitmapProcV2, void, (void))                                       \
    X(DefineSpotColorPlate, ZygRasterPortDefineSpotColorPlateProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygRasterPortInterface, ZYG_RASTER_PORT_PROCS)

/* "ZygResourcePortInterface" */
#define ZYG_RESOURCE_PORT_SUITE "ZygResourcePortInterface"
#define ZYG_RESOURCE_PORT_PROCS(X)                                                                           \
    X(NewPort, ZygResourcePortNewPortProc, void, (void))                                                     \
    X(HasTransparency, ZygResourcePortHasTransparencyProc, void, (void))                                     \
    X(HasNonNormalBlendModes, ZygResourcePortHasNonNormalBlendModesProc, void, (void))                       \
    X(HasNonIsolatedBlends, ZygResourcePortHasNonIsolatedBlendsProc, void, (void))                           \
    X(HasNonInkPreservingBlendModes, ZygResourcePortHasNonInkPreservingBlendModesProc, void, (void))         \
    X(HasOverPrint, ZygResourcePortHasOverPrintProc, void, (void))                                           \
    X(HasText, ZygResourcePortHasTextProc, void, (void))                                                     \
    X(HasGradient, ZygResourcePortHasGradientProc, void, (void))                                             \
    X(HasGradientMesh, ZygResourcePortHasGradientMeshProc, void, (void))                                     \
    X(MarksProcessPlates, ZygResourcePortMarksProcessPlatesProc, void, (void))                               \
    X(GetNthSpotColor, ZygResourcePortGetNthSpotColorProcV2, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygResourcePortInterface, ZYG_RESOURCE_PORT_PROCS)

/* "ZygUtilsInterface" */
#define ZYG_UTILS_SUITE "ZygUtilsInterface"
#define ZYG_UTILS_PROCS(X)                                                                                   \
    X(IntersectRuns, ZygUtilsIntersectRunsProc, ZygRun*, (const ZygRun* a, const ZygRun* b))                 \
    X(UnionRuns, ZygUtilsUnionRunsProc, ZygRun*, (const ZygRun* a, const ZygRun* b))                         \
    X(TranslateRun, ZygUtilsTranslateRunProc, ZygRun*, (const ZygRun* run, int32_t dx, int32_t dy,           \
      int32_t copy))                                                                                         \
    X(GetRunBounds, ZygUtilsGetRunBoundsProc, const _t_VLMInt16Rect*, (const ZygRun* run))                   \
    X(GetRunSize, ZygUtilsGetRunSizeProc, uint32_t, (const ZygRun* run))                                     \
    X(ReleaseRun, ZygUtilsReleaseRunProc, void, (const ZygRun* run))                                         \
    X(RegisterMonitorProc, ZygUtilsRegisterMonitorProcProc, int32_t, (ZygMonitorProcPtr* proc))              \
    X(UnregisterMonitorProc, ZygUtilsUnregisterMonitorProcProc, int32_t, (ZygMonitorProcPtr* proc))          \
    X(ZygGradientNew, ZygUtilsZygGradientNewProcV2, ZygGradient*, (ZygGradientType type,                     \
      uint16_t stopCount, ZygExtendType extend))                                                             \
    X(ZygGradientSetColorStop, ZygUtilsZygGradientSetColorStopProc, int32_t, (ZygGradient* gradient,         \
      uint16_t index, float offset, float midpoint, ZygColorSpace* colorSpace, const float* components))     \
    X(ZygGradientAddRef, ZygUtilsZygGradientAddRefProc, int32_t, (ZygGradient* gradient))                    \
    X(ZygGradientRelease, ZygUtilsZygGradientReleaseProc, int32_t, (ZygGradient* gradient))                  \
    X(ZygGradientGetInfo, ZygUtilsZygGradientGetInfoProcV2, int32_t, (ZygGradient* gradient,                 \
      ZygGradientType* type, uint16_t* stopCount, ZygExtendType* extend))                                    \
    X(ZygGradientGetColorStop, ZygUtilsZygGradientGetColorStopProcV2, int32_t, (ZygGradient* gradient,       \
      uint16_t index, float* offset, float* midpoint, ZygColorSpace** colorSpace, float* components))        \
    X(ZygGradientGetInkCount, ZygUtilsZygGradientGetInkCountProc, int32_t, (ZygPort* port,                   \
      ZygGradient* gradient, uint16_t* count))                                                               \
    X(ZygGradientGetInk, ZygUtilsZygGradientGetInkProc, int32_t, (ZygPort* port, ZygGradient* gradient,      \
      uint16_t index, ZygGradientInkType* inkType, char** name))                                             \
    X(PaintImage, ZygUtilsPaintImageProcV2, int32_t, (ZygPaint* paint, ZygColorSpace* colorSpace,            \
      const _t_VLMRect* rect, uint32_t width, uint32_t height, uint32_t options, void* clientData,           \
      ZygPaintImageBeginPtr* begin, ZygPaintImageRowsPtr* rows, ZygPaintImageEndPtr* end))                   \
    X(SetUncalProfile, ZygUtilsSetUncalProfileProc, int32_t, (ZygColorSpaceFamily family,                    \
      ZygColorProfile* profile))                                                                             \
    X(SetUncalProfilePolicy, ZygUtilsSetUncalProfilePolicyProcV3, int32_t, (ZygProfilePolicy policy))        \
    X(ResetDrawWindow, ZygUtilsResetDrawWindowProc, void, (ZygPort* port, void* window))                     \
    X(ConvertToBeziers, ZygUtilsConvertToBeziersProc, int32_t, (PathList_t* paths, double a, double b,       \
      double c, int32_t options))                                                                            \
    X(GetXFormCacheSizeMax, ZygUtilsGetXFormCacheSizeMaxProc, uint32_t, (void))                              \
    X(GetXFormCacheSizeUsed, ZygUtilsGetXFormCacheSizeUsedProc, uint32_t, (void))                            \
    X(SetXFormCacheSizeMax, ZygUtilsSetXFormCacheSizeMaxProc, void, (uint32_t size))                         \
    X(FlushXFormCache, ZygUtilsFlushXFormCacheProc, void, (void))                                            \
    X(FlushGlobalCaches, ZygUtilsFlushGlobalCachesProc, void, (uint32_t which))
MAKER_DECLARE_INTERFACE(_t_ZygUtilsInterface, ZYG_UTILS_PROCS)

/* "ZygNewOPIInterface" */
#define ZYG_NEW_OPI_SUITE "ZygNewOPIInterface"
#define ZYG_NEW_OPI_PROCS(X)                                                                                 \
    X(NewOPI, ZygNewOPINewOPIProcV2, ZygOPI*, (ZygOPIType type, const _t_VLMRect* cropRect,                  \
      const _t_VLMRect* imageBounds, const char* fileName, int32_t omitImage, const char* imageID,           \
      int32_t pageNumber, int32_t dataType))
MAKER_DECLARE_INTERFACE(_t_ZygNewOPIInterface, ZYG_NEW_OPI_PROCS)

/* "ZygNewEPSClientInterface" */
#define ZYG_NEW_EPS_CLIENT_SUITE "ZygNewEPSClientInterface"
#define ZYG_NEW_EPS_CLIENT_PROCS(X)                                                                          \
    X(NewEPSClient, ZygNewEPSClientNewEPSClientProc, ZygEPSContainer*, (void* client,                        \
      ZygEPSPlayEPSPtr playEPS, ZygEPSPlayArtworkPtr playArtwork, BrixClientDeletePtr destroy))
MAKER_DECLARE_INTERFACE(_t_ZygNewEPSClientInterface, ZYG_NEW_EPS_CLIENT_PROCS)

/* "ZygNewPrintPSResInfoInterface" */
#define ZYG_NEW_PRINT_PS_RES_INFO_SUITE "ZygNewPrintPSResInfoInterface"
#define ZYG_NEW_PRINT_PS_RES_INFO_PROCS(X)                                                                   \
    X(NewPrintPSResInfoClient, ZygNewPrintPSResInfoNewPrintPSResInfoClientProc, ZygPrintPSResInfo*,          \
      (void* client, ZygPSResNamePtr fontNeeded, ZygPSResNamePtr fontSupplied,                               \
      ZygPSResProcPtr procNeeded, ZygPSResProcPtr procSupplied, ZygPSResInkPtr ink,                          \
      ZygPSResNInkPtr nInk, ZygPSResRGBColorPtr rgbColor, ZygPSResCMYKColorPtr cmykCustomColor,              \
      ZygPSResCMYKColorPtr cmykProcessColor, ZygPSResProcessColorsUsedPtr processColorsUsed,                 \
      BrixClientDeletePtr destroy))
MAKER_DECLARE_INTERFACE(_t_ZygNewPrintPSResInfoInterface, ZYG_NEW_PRINT_PS_RES_INFO_PROCS)

/* "ZygPrintSessionInterface" */
#define ZYG_PRINT_SESSION_SUITE "ZygPrintSessionInterface"
#define ZYG_PRINT_SESSION_PROCS(X)                                                                           \
    X(New, ZygPrintSessionNewProc, void, (void))                                                             \
    X(ShowOSPrintDialog, ZygPrintSessionShowOSPrintDialogProc, void, (void))                                 \
    X(BeginPrintPrintRec, ZygPrintSessionBeginPrintPrintRecProc, void, (void))                               \
    X(BeginPrint, ZygPrintSessionBeginPrintProc, void, (void))                                               \
    X(GetNextPrintEvent, ZygPrintSessionGetNextPrintEventProc, void, (void))                                 \
    X(SetPrintPageParams, ZygPrintSessionSetPrintPageParamsProc, void, (void))                               \
    X(NewDefaultPrintRecord, ZygPrintSessionNewDefaultPrintRecordProc, void, (void))                         \
    X(RestorePrintRecord, ZygPrintSessionRestorePrintRecordProc, void, (void))                               \
    X(GetExportFeatureAvailDict, ZygPrintSessionGetExportFeatureAvailDictProc, void, (void))                 \
    X(GetDirectFeatureAvailDict, ZygPrintSessionGetDirectFeatureAvailDictProc, void, (void))                 \
    X(GetAvailablePPDFiles, ZygPrintSessionGetAvailablePPDFilesProc, void, (void))                           \
    X(CreatePrinterListDict, ZygPrintSessionCreatePrinterListDictProc, void, (void))                         \
    X(PreflightPrintRec, ZygPrintSessionPreflightPrintRecProc, void, (void))                                 \
    X(Preflight, ZygPrintSessionPreflightProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPrintSessionInterface, ZYG_PRINT_SESSION_PROCS)

/* "ZygPrintParamsFactoryInterface" */
#define ZYG_PRINT_PARAMS_FACTORY_SUITE "ZygPrintParamsFactoryInterface"
#define ZYG_PRINT_PARAMS_FACTORY_PROCS(X)                                                                    \
    X(CreateDefaultPrintJobParams, ZygPrintParamsFactoryCreateDefaultPrintJobParamsProc, void, (void))       \
    X(CreateDefaultPrintJobParamsNonPS, ZygPrintParamsFactoryCreateDefaultPrintJobParamsNonPSProc, void,     \
      (void))                                                                                                \
    X(CreateDefaultPrintPageParams, ZygPrintParamsFactoryCreateDefaultPrintPageParamsProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPrintParamsFactoryInterface, ZYG_PRINT_PARAMS_FACTORY_PROCS)

/* "ZygPPDFactoryInterface" */
#define ZYG_PPD_FACTORY_SUITE "ZygPPDFactoryInterface"
#define ZYG_PPD_FACTORY_PROCS(X)                                                                             \
    X(CreatePPDFromPPDFile, ZygPPDFactoryCreatePPDFromPPDFileProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPPDFactoryInterface, ZYG_PPD_FACTORY_PROCS)

/* "ZygPrintRecordInterface" */
#define ZYG_PRINT_RECORD_SUITE "ZygPrintRecordInterface"
#define ZYG_PRINT_RECORD_PROCS(X)                                                                            \
    X(GetPrintRecordDict, ZygPrintRecordGetPrintRecordDictProc, void, (void))                                \
    X(UpdatePrintRecord, ZygPrintRecordUpdatePrintRecordProc, void, (void))                                  \
    X(Flatten, ZygPrintRecordFlattenProc, void, (void))                                                      \
    X(GetPrintEnvironmentVariables, ZygPrintRecordGetPrintEnvironmentVariablesProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPrintRecordInterface, ZYG_PRINT_RECORD_PROCS)

/* "ZygTrapRecorderPortInterface" */
#define ZYG_TRAP_RECORDER_PORT_SUITE "ZygTrapRecorderPortInterface"
#define ZYG_TRAP_RECORDER_PORT_PROCS(X)                                                                      \
    X(NewPort, ZygTrapRecorderPortNewPortProcV3, void, (void))                                               \
    X(GetTrapDisplayList, ZygTrapRecorderPortGetTrapDisplayListProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygTrapRecorderPortInterface, ZYG_TRAP_RECORDER_PORT_PROCS)
/* ---- Method interfaces (per object, through GetMethod) -------------------- */

#define ZYG_COLOR_PROFILE_METHODS(X)                                                                         \
    X(GetColorSpaceFamily, ZygColorProfileGetColorSpaceFamilyProc, ZygColorSpaceFamily,                      \
      (const ZygColorProfile* profile))                                                                      \
    X(GetNumComponents, ZygColorProfileGetNumComponentsProc, uint32_t,                                       \
      (const ZygColorProfile* profile))                                                                      \
    X(GetIntent, ZygColorProfileGetIntentProc, VLMRenderIntent, (const ZygColorProfile* profile))            \
    X(GetCalData, ZygColorProfileGetCalDataProc, void, (void))                                               \
    X(GetICCProfile, ZygColorProfileGetICCProfileProc, const PimProfile*,                                    \
      (const ZygColorProfile* profile))                                                                      \
    X(GetICCProfile2, ZygColorProfileGetICCProfile2Proc, void, (void))                                       \
    X(GetICCProfileData, ZygColorProfileGetICCProfileDataProc, void, (void))                                 \
    X(IsOPP, ZygColorProfileIsOPPProc, void, (void))                                                         \
    X(GetOPPProfile, ZygColorProfileGetOPPProfileProc, void, (void))                                         \
    X(GetPimRange, ZygColorProfileGetPimRangeProc, void, (void))                                             \
    X(GetSrcPimTrans, ZygColorProfileGetSrcPimTransProc, void, (void))                                       \
    X(SetSrcPimTrans, ZygColorProfileSetSrcPimTransProc, void, (void))                                       \
    X(GetPimTrans, ZygColorProfileGetPimTransProc, void, (void))                                             \
    X(SetPimTrans, ZygColorProfileSetPimTransProc, void, (void))                                             \
    X(GetPimSimulationTransformProfiles, ZygColorProfileGetPimSimulationTransformProfilesProc, void, (void)) \
    X(IsTransform, ZygColorProfileIsTransformProc, void, (void))                                             \
    X(ConsPimXYZProfile, ZygColorProfileConsPimXYZProfileProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygColorProfileInterface, ZYG_COLOR_PROFILE_METHODS)

#define ZYG_COLOR_SPACE_METHODS(X)                                                                           \
    X(GetFamily, ZygColorSpaceGetFamilyProc, ZygColorSpaceFamily, (const ZygColorSpace* colorSpace))         \
    X(NumComponents, ZygColorSpaceNumComponentsProc, uint32_t, (const ZygColorSpace* colorSpace))            \
    X(NumColorComponents, ZygColorSpaceNumColorComponentsProc, uint32_t,                                     \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(HasAlpha, ZygColorSpaceHasAlphaProc, int32_t, (const ZygColorSpace* colorSpace))                       \
    X(GetBaseFamily, ZygColorSpaceGetBaseFamilyProc, ZygColorSpaceFamily,                                    \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetProfile, ZygColorSpaceGetProfileProcV2, ZygColorProfile*, (const ZygColorSpace* colorSpace))        \
    X(GetRange, ZygColorSpaceGetRangeProc, const float*, (const ZygColorSpace* colorSpace))                  \
    X(GetBaseCs, ZygColorSpaceGetBaseCsProcV2, ZygColorSpace*, (const ZygColorSpace* colorSpace))            \
    X(GetUCR, ZygColorSpaceGetUCRProc, ZygFunction*, (const ZygColorSpace* colorSpace))                      \
    X(GetBG, ZygColorSpaceGetBGProc, ZygFunction*, (const ZygColorSpace* colorSpace))                        \
    X(GetOPM, ZygColorSpaceGetOPMProc, int32_t, (const ZygColorSpace* colorSpace))                           \
    X(GetIndexedTable, ZygColorSpaceGetIndexedTableProc, const uint8_t*,                                     \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetIndexedNumEntries, ZygColorSpaceGetIndexedNumEntriesProcV2, uint32_t,                               \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetIndexedNumComps, ZygColorSpaceGetIndexedNumCompsProcV2, uint32_t,                                   \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetIndexedEncoding, ZygColorSpaceGetIndexedEncodingProc, uint32_t,                                     \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetAltColors, ZygColorSpaceGetAltColorsProc, ZygColorSpace*, (const ZygColorSpace* colorSpace))        \
    X(GetSeparationIsSpotColor, ZygColorSpaceGetSeparationIsSpotColorProc, int32_t,                          \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetTintTransform, ZygColorSpaceGetTintTransformProcV2, ZygFunction*,                                   \
      (const ZygColorSpace* colorSpace))                                                                     \
    X(GetDeviceNColorant, ZygColorSpaceGetDeviceNColorantProc, const char*,                                  \
      (const ZygColorSpace* colorSpace, uint32_t index))                                                     \
    X(GetCsList, ZygColorSpaceGetCsListProc, ZygColorSpaceList*, (const ZygColorSpace* colorSpace))          \
    X(ColorSpaceEqual, ZygColorSpaceColorSpaceEqualProc, int32_t, (const ZygColorSpace* colorSpace,          \
      const ZygColorSpace* other))                                                                           \
    X(FillColorTab, ZygColorSpaceFillColorTabProc, void, (void))                                             \
    X(ConvertOneColor, ZygColorSpaceConvertOneColorProc, void, (void))                                       \
    X(ConvertColors, ZygColorSpaceConvertColorsProcV2, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygColorSpaceInterface, ZYG_COLOR_SPACE_METHODS)

#define ZYG_COLOR_SPACE_LIST_METHODS(X)                                                                      \
    X(AddColorSpace, ZygColorSpaceListAddColorSpaceProc, void, (void))                                       \
    X(GetNumColorSpaces, ZygColorSpaceListGetNumColorSpacesProc, void, (void))                               \
    X(GetNthColorSpace, ZygColorSpaceListGetNthColorSpaceProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygColorSpaceListInterface, ZYG_COLOR_SPACE_LIST_METHODS)

#define ZYG_DATA_SOURCE_METHODS(X)                                                                           \
    X(DataSourceEqual, ZygDataSourceDataSourceEqualProc, void, (void))                                       \
    X(GetDataSourceType, ZygDataSourceGetDataSourceTypeProc, void, (void))                                   \
    X(GetSampleFunctionDataSourceParameters, ZygDataSourceGetSampleFunctionDataSourceParametersProc, void,   \
      (void))                                                                                                \
    X(GetStreamMeshDataSourceParameters, ZygDataSourceGetStreamMeshDataSourceParametersProc, void, (void))   \
    X(GetFloatStreamMeshDataSourceParameters, ZygDataSourceGetFloatStreamMeshDataSourceParametersProc,       \
      void, (void))                                                                                          \
    X(GetBitArrayMeshDataSourceParameters, ZygDataSourceGetBitArrayMeshDataSourceParametersProc, void,       \
      (void))
MAKER_DECLARE_INTERFACE(_t_ZygDataSourceInterface, ZYG_DATA_SOURCE_METHODS)

#define ZYG_FLATTENING_OUTPUT_PORT_METHODS(X)                                                                \
    X(NewPath, ZygFlatteningOutputPortNewPathProc, void, (ZygFlatteningOutputPort* port))                    \
    X(MoveTo, ZygFlatteningOutputPortMoveToProc, void, (ZygFlatteningOutputPort* port, float x, float y))    \
    X(LineTo, ZygFlatteningOutputPortLineToProc, void, (ZygFlatteningOutputPort* port, float x, float y))    \
    X(CurveTo, ZygFlatteningOutputPortCurveToProc, void, (ZygFlatteningOutputPort* port, float x1,           \
      float y1, float x2, float y2, float x3, float y3))                                                     \
    X(ClosePath, ZygFlatteningOutputPortClosePathProc, void, (ZygFlatteningOutputPort* port))                \
    X(SetColorServer2, ZygFlatteningOutputPortSetColorServer2ProcV2, void, (ZygFlatteningOutputPort* port,   \
      ZygPaint* server))                                                                                     \
    X(Fill, ZygFlatteningOutputPortFillProc, void, (ZygFlatteningOutputPort* port, int32_t evenOdd))         \
    X(Stroke, ZygFlatteningOutputPortStrokeProc, void, (ZygFlatteningOutputPort* port, float width,          \
      int32_t cap, int32_t join, float miterLimit))                                                          \
    X(TextFill, ZygFlatteningOutputPortTextFillProc, void, (ZygFlatteningOutputPort* port,                   \
      const _t_ZygFloatTextRecord* records))                                                                 \
    X(TextClip2, ZygFlatteningOutputPortTextClip2ProcV2, void, (ZygFlatteningOutputPort* port,               \
      const _t_ZygFloatTextRecord* records, int32_t mode))                                                   \
    X(Clip, ZygFlatteningOutputPortClipProc, void, (ZygFlatteningOutputPort* port, int32_t evenOdd))         \
    X(PopClip, ZygFlatteningOutputPortPopClipProc, void, (ZygFlatteningOutputPort* port))                    \
    X(SetAlpha, ZygFlatteningOutputPortSetAlphaProc, void, (ZygFlatteningOutputPort* port, float alpha))     \
    X(SetAlphaServer2, ZygFlatteningOutputPortSetAlphaServer2ProcV2, void, (ZygFlatteningOutputPort* port,   \
      ZygPaint* server, int32_t flag))                                                                       \
    X(SetBlendingMode, ZygFlatteningOutputPortSetBlendingModeProc, void, (ZygFlatteningOutputPort* port,     \
      int32_t mode))                                                                                         \
    X(SetOverprint, ZygFlatteningOutputPortSetOverprintProc, void, (ZygFlatteningOutputPort* port,           \
      int32_t on))                                                                                           \
    X(SetTransfer, ZygFlatteningOutputPortSetTransferProc, void, (ZygFlatteningOutputPort* port,             \
      ZygFunction* transfer))
MAKER_DECLARE_INTERFACE(_t_ZygFlatteningOutputPortInterface, ZYG_FLATTENING_OUTPUT_PORT_METHODS)

#define ZYG_FUNCTION_METHODS(X)                                                                              \
    X(GetType, ZygFunctionGetTypeProc, int32_t, (const ZygFunction* function))                               \
    X(GetDimIn, ZygFunctionGetDimInProc, uint32_t, (const ZygFunction* function))                            \
    X(GetDimOut, ZygFunctionGetDimOutProc, uint32_t, (const ZygFunction* function))                          \
    X(GetDomain, ZygFunctionGetDomainProc, const _t_ZygBounds*, (const ZygFunction* function))               \
    X(GetRange, ZygFunctionGetRangeProc, const _t_ZygBounds*, (const ZygFunction* function))                 \
    X(GetSampledFunctionData, ZygFunctionGetSampledFunctionDataProc, void, (void))                           \
    X(GetInterpFunctionData, ZygFunctionGetInterpFunctionDataProc, void, (void))                             \
    X(GetStitchFunctionData, ZygFunctionGetStitchFunctionDataProc, int32_t,                                  \
      (const ZygFunction* function, ZygFunctionList** functions, const float** bounds,                       \
      const _t_ZygBounds** encode))                                                                          \
    X(GetPCFunctionData, ZygFunctionGetPCFunctionDataProc, void, (void))                                     \
    X(FunctionEqual, ZygFunctionFunctionEqualProc, void, (void))                                             \
    X(ApplyFunction, ZygFunctionApplyFunctionProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygFunctionInterface, ZYG_FUNCTION_METHODS)

#define ZYG_FUNCTION_LIST_METHODS(X)                                                                         \
    X(AddFunction, ZygFunctionListAddFunctionProc, void, (void))                                             \
    X(GetNumFunctions, ZygFunctionListGetNumFunctionsProc, void, (void))                                     \
    X(GetNthFunction, ZygFunctionListGetNthFunctionProcV2, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygFunctionListInterface, ZYG_FUNCTION_LIST_METHODS)

/* The halftone types are PostScript's (1, 5, 6, 10, 16). Each
 * GetParametersTypeN answers nonzero for a halftone of that type and fills
 * the outputs it is given; objects come without a reference of the
 * caller's, and a threshold stream may be null. */
#define ZYG_HALFTONE_METHODS(X)                                                                              \
    X(GetType, ZygHalftoneGetTypeProc, int32_t, (const ZygHalftone* halftone))                               \
    X(GetParametersType1, ZygHalftoneGetParametersType1Proc, int32_t, (const ZygHalftone* halftone,          \
      float* frequency, float* angle, ZygFunction** spotFunction, int32_t* accurateScreens,                  \
      ZygFunction** transfer))                                                                               \
    X(GetParametersType5, ZygHalftoneGetParametersType5Proc, int32_t, (const ZygHalftone* halftone,          \
      ZygHalftone** defaultHalftone, ZygHalftoneList** halftones))                                           \
    X(GetParametersType6, ZygHalftoneGetParametersType6Proc, int32_t, (const ZygHalftone* halftone,          \
      uint32_t* width, uint32_t* height, BrixStream** thresholds, ZygFunction** transfer))                   \
    X(GetParametersType10, ZygHalftoneGetParametersType10Proc, int32_t, (const ZygHalftone* halftone,        \
      uint32_t* xSquare, uint32_t* ySquare, BrixStream** thresholds, ZygFunction** transfer))                \
    X(GetParametersType16, ZygHalftoneGetParametersType16Proc, int32_t, (const ZygHalftone* halftone,        \
      uint32_t* width, uint32_t* height, uint32_t* width2, uint32_t* height2, BrixStream** thresholds,       \
      ZygFunction** transfer))
MAKER_DECLARE_INTERFACE(_t_ZygHalftoneInterface, ZYG_HALFTONE_METHODS)

#define ZYG_HALFTONE_LIST_METHODS(X)                                                                         \
    X(AddHalftone, ZygHalftoneListAddHalftoneProc, void, (void))                                             \
    X(GetNumHalftones, ZygHalftoneListGetNumHalftonesProc, void, (void))                                     \
    X(GetNthHalftone, ZygHalftoneListGetNthHalftoneProc, void, (void))                                       \
    X(GetNthColorant, ZygHalftoneListGetNthColorantProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygHalftoneListInterface, ZYG_HALFTONE_LIST_METHODS)

#define ZYG_IMAGE_METHODS(X)                                                                                 \
    X(GetColorSpace, ZygImageGetColorSpaceV3, ZygColorSpace*, (const ZygImage* image))                       \
    X(GetSharedBuffer, ZygImageGetSharedBufferProc, BrixSharedBuff*, (const ZygImage* image))                \
    X(PeekBaseAddr, ZygImagePeekBaseAddrProc, void*, (const ZygImage* image))                                \
    X(GetBounds, ZygImageGetBoundsProc, void, (const ZygImage* image, _t_VLMInt32Rect* bounds))              \
    X(GetBufferSize, ZygImageGetBufferSizeProc, uint32_t, (const ZygImage* image))                           \
    X(InitBuffer, ZygImageInitBufferProc, void, (ZygImage* image, int32_t value))                            \
    X(GetChromaKey, ZygImageGetChromaKeyProc, int32_t, (const ZygImage* image, _t_ZygChromaKey* key))        \
    X(GetMatteColor, ZygImageGetMatteColorProc, const float*, (const ZygImage* image))                       \
    X(GetBitsPerPixel, ZygImageGetBitsPerPixelProcV2, uint32_t, (const ZygImage* image))                     \
    X(GetByteWidth, ZygImageGetByteWidthProc, uint32_t, (const ZygImage* image))                             \
    X(GetBaseColorSpace, ZygImageGetBaseColorSpaceProcV3, ZygColorSpace*, (const ZygImage* image))           \
    X(GetDecode, ZygImageGetDecodeProc, const float*, (const ZygImage* image))                               \
    X(GetOPI, ZygImageGetOPIProc, ZygOPI*, (const ZygImage* image))                                          \
    X(GetEncoding, ZygImageGetEncodingProc, uint32_t, (const ZygImage* image))                               \
    X(IsVirtual, ZygImageIsVirtualProc, int32_t, (const ZygImage* image))                                    \
    X(GetVirtualImage, ZygImageGetVirtualImageProc, ZygVirtualImage*, (const ZygImage* image))
MAKER_DECLARE_INTERFACE(_t_ZygImageInterface, ZYG_IMAGE_METHODS)

#define ZYG_IMAGE_LIST_METHODS(X)                                                                            \
    X(AddImage, ZygImageListAddImageProc, void, (void))                                                      \
    X(GetNumImages, ZygImageListGetNumImagesProc, void, (void))                                              \
    X(GetNthImage, ZygImageListGetNthImageProcV2, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygImageListInterface, ZYG_IMAGE_LIST_METHODS)

#define ZYG_VIRTUAL_IMAGE_METHODS(X)                                                                         \
    X(Begin, ZygVirtualImageBeginProc, int32_t, (ZygVirtualImage* client, const _t_VLMInt32Rect* rect))      \
    X(GetTile, ZygVirtualImageGetTileProc, ZygVirtualImage*, (ZygVirtualImage* client,                       \
      const _t_VLMInt32Rect* rect, int32_t flag))                                                            \
    X(End, ZygVirtualImageEndProc, void, (ZygVirtualImage* client))                                          \
    X(GetBuffer, ZygVirtualImageGetBufferProc, BrixSharedBuff*, (const ZygVirtualImage* tile))               \
    X(GetBounds, ZygVirtualImageGetBoundsProc, void, (const ZygVirtualImage* tile,                           \
      _t_VLMInt32Rect* bounds))                                                                              \
    X(GetByteWidth, ZygVirtualImageGetByteWidthProc, uint32_t, (const ZygVirtualImage* tile))                \
    X(GetClient, ZygVirtualImageGetClientProc, void*, (const ZygVirtualImage* client,                        \
      BrixClientDeletePtr destroy))
MAKER_DECLARE_INTERFACE(_t_ZygVirtualImageInterface, ZYG_VIRTUAL_IMAGE_METHODS)

/* GetPatternParameters hands out a pattern server's display list, matrix,
 * box, step and its two words in the order NewPatternServer took them
 * last-first: flags, then (after the underlying paint) the reserved word. */
#define ZYG_PAINT_METHODS(X)                                                                                 \
    X(GetType, ZygPaintGetTypeProc, int32_t, (const ZygPaint* paint))                                        \
    X(GetFlags, ZygPaintGetFlagsProc, void, (void))                                                          \
    X(GetColorSpace, ZygPaintGetColorSpaceProcV2, ZygColorSpace*, (const ZygPaint* paint))                   \
    X(GetBBox, ZygPaintGetBBoxProc, void, (void))                                                            \
    X(GetBoundingBox, ZygPaintGetBoundingBoxProc, void, (void))                                              \
    X(Equal, ZygPaintEqualProc, void, (void))                                                                \
    X(GetAxialParameters, ZygPaintGetAxialParametersProcV3, void, (void))                                    \
    X(GetRadialParameters, ZygPaintGetRadialParametersProcV3, void, (void))                                  \
    X(GetConstantValues, ZygPaintGetConstantValuesProc, void, (void))                                        \
    X(GetConstantColorValues, ZygPaintGetConstantColorValuesProc, void, (void))                              \
    X(GetConstantAlpha, ZygPaintGetConstantAlphaProc, void, (void))                                          \
    X(GetImageParameters, ZygPaintGetImageParametersProcV3, void, (void))                                    \
    X(GetPatternParameters, ZygPaintGetPatternParametersProcV2, int32_t, (const ZygPaint* paint,             \
      ZygPort** displayList, _t_VLMMatrix* matrix, _t_VLMRect* box, _t_VLMFloatPoint* step,                  \
      uint32_t* flags, ZygPaint** underlying, uint32_t* reserved, ZygColorSpace** colorSpace,                \
      const float** components, ZygFunction** function))                                                     \
    X(GetAxialShadingParameters, ZygPaintGetAxialShadingParametersProc, void, (void))                        \
    X(GetRadialShadingParameters, ZygPaintGetRadialShadingParametersProc, void, (void))                      \
    X(GetFunctionShadingParameters, ZygPaintGetFunctionShadingParametersProc, void, (void))                  \
    X(GetTriangleShadingParameters, ZygPaintGetTriangleShadingParametersProc, void, (void))                  \
    X(GetLatticeShadingParameters, ZygPaintGetLatticeShadingParametersProc, void, (void))                    \
    X(GetEPSParameters, ZygPaintGetEPSParametersProcV2, void, (void))                                        \
    X(GetEPSClient, ZygPaintGetEPSClientProc, void, (void))                                                  \
    X(NumCompositePaintServers, ZygPaintNumCompositePaintServersProc, void, (void))                          \
    X(GetPaintServerFromComposite, ZygPaintGetPaintServerFromCompositeProc, void, (void))                    \
    X(ConvertCompositeToProcess, ZygPaintConvertCompositeToProcessProcV3, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPaintInterface, ZYG_PAINT_METHODS)

#define ZYG_PORT_METHODS(X)                                                                                  \
    X(GetPortType, ZygPortGetPortTypeProc, int32_t, (const ZygPort* port))                                   \
    X(GetBrixError, ZygPortGetBrixErrorProc, BrixError*, (ZygPort* port))                                    \
    X(PortOptions, ZygPortPortOptionsProcV2, uint32_t, (ZygPort* port, int32_t set, uint32_t options))       \
    X(SetLinearizationFunction, ZygPortSetLinearizationFunctionProc, void, (ZygPort* port,                   \
      ZygFunction* function))                                                                                \
    X(IsSpotColorPlate, ZygPortIsSpotColorPlateProc, void, (void))                                           \
    X(IsSpotColorCs, ZygPortIsSpotColorCsProc, void, (void))                                                 \
    X(SetTextGridSize, ZygPortSetTextGridSizeProc, void, (void))                                             \
    X(SetTransfer, ZygPortSetTransferProc, void, (void))                                                     \
    X(SetFlat, ZygPortSetFlatProc, void, (void))                                                             \
    X(SetSmoothness, ZygPortSetSmoothnessProc, void, (void))                                                 \
    X(SetHalftone, ZygPortSetHalftoneProc, void, (void))                                                     \
    X(NewPath, ZygPortNewPathProc, void, (ZygPort* port))                                                    \
    X(MoveTo, ZygPortMoveToProc, void, (ZygPort* port, float x, float y))                                    \
    X(RMoveTo, ZygPortRMoveToProc, void, (ZygPort* port, float dx, float dy))                                \
    X(LineTo, ZygPortLineToProc, void, (ZygPort* port, float x, float y))                                    \
    X(CurveTo, ZygPortCurveToProc, void, (ZygPort* port, float x1, float y1, float x2, float y2, float x3,   \
      float y3))                                                                                             \
    X(CurveToV, ZygPortCurveToVProc, void, (void))                                                           \
    X(ClosePath, ZygPortClosePathProc, void, (ZygPort* port))                                                \
    X(HintedMoveTo, ZygPortHintedMoveToProc, void, (void))                                                   \
    X(HintedLineTo, ZygPortHintedLineToProc, void, (void))                                                   \
    X(HintedCurveTo, ZygPortHintedCurveToProc, void, (void))                                                 \
    X(Rect, ZygPortRectProc, void, (ZygPort* port, float a, float b, float c, float d))                      \
    X(Clip, ZygPortClipProcV2, BrixError*, (ZygPort* port))                                                  \
    X(EOClip, ZygPortEOClipProcV2, BrixError*, (ZygPort* port))                                              \
    X(StrokePathClip, ZygPortStrokePathClipProcV2, void, (void))                                             \
    X(SetAlpha, ZygPortSetAlphaProc, void, (ZygPort* port, float alpha, int32_t flag))                       \
    X(SetAlphaServer, ZygPortSetAlphaServerProcV4, void, (ZygPort* port, ZygPaint* server, void* reserved,   \
      int32_t flag))                                                                                         \
    X(RemoveAlphaServer, ZygPortRemoveAlphaServerProc, void, (void))                                         \
    X(StartTransparencyGroup, ZygPortStartTransparencyGroupProcV2, BrixError*, (ZygPort* port,               \
      const _t_VLMRect* box, ZygColorSpace* groupSpace, int32_t isolated, int32_t knockout))                 \
    X(EndTransparencyGroup, ZygPortEndTransparencyGroupProcV2, BrixError*, (ZygPort* port))                  \
    X(SetOverPrint, ZygPortSetOverPrintProc, void, (void))                                                   \
    X(SetBlendingMode, ZygPortSetBlendingModeProc, void, (ZygPort* port, int32_t mode))                      \
    X(GSave, ZygPortGSaveProc, void, (ZygPort* port))                                                        \
    X(GRestore, ZygPortGRestoreProc, void, (ZygPort* port))                                                  \
    X(Translate, ZygPortTranslateProc, void, (ZygPort* port, float tx, float ty))                            \
    X(Scale, ZygPortScaleProc, void, (ZygPort* port, float sx, float sy))                                    \
    X(Concat, ZygPortConcatProc, void, (ZygPort* port, const _t_VLMMatrix* matrix))                          \
    X(Rotate, ZygPortRotateProc, void, (ZygPort* port, float degrees))                                       \
    X(SetLineWidth, ZygPortSetLineWidthProc, void, (ZygPort* port, float width))                             \
    X(SetLineDash, ZygPortSetLineDashProc, void, (ZygPort* port, float offset, int32_t count,                \
      const float* lengths))                                                                                 \
    X(SetLineCap, ZygPortSetLineCapProc, void, (ZygPort* port, int32_t cap))                                 \
    X(SetLineJoin, ZygPortSetLineJoinProc, void, (ZygPort* port, int32_t join))                              \
    X(SetMiterLimit, ZygPortSetMiterLimitProc, void, (ZygPort* port, float limit))                           \
    X(SetStrokeAdjust, ZygPortSetStrokeAdjustProc, void, (ZygPort* port, int32_t on))                        \
    X(SetColorServer, ZygPortSetColorServerProcV4, void, (ZygPort* port, ZygPaint* server, void* reserved1,  \
      int32_t reserved2))                                                                                    \
    X(Fill, ZygPortFillProcV2, BrixError*, (ZygPort* port))                                                  \
    X(EOFill, ZygPortEOFillProcV2, BrixError*, (ZygPort* port))                                              \
    X(FillClip, ZygPortFillClipProcV2, BrixError*, (ZygPort* port))                                          \
    X(Stroke, ZygPortStrokeProcV2, BrixError*, (ZygPort* port))                                              \
    X(Image, ZygPortImageProcV2, BrixError*, (ZygPort* port, ZygImage* image, const _t_VLMMatrix* matrix,    \
      int32_t flags))                                                                                        \
    X(Show, ZygPortShowProcV3, void, (void))                                                                 \
    X(TextClip, ZygPortTextClipProcV2, void, (void))                                                         \
    X(ShowFloat, ZygPortShowFloatProcV3, BrixError*, (ZygPort* port, const _t_ZygFloatTextRecord* records,   \
      int32_t mode, int32_t reserved))                                                                       \
    X(ShadingFill, ZygPortShadingFillProcV2, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPortInterface, ZYG_PORT_METHODS)

#define ZYG_OPI_METHODS(X)                                                                                   \
    X(GetFileName, ZygOPIGetFileNameProc, void, (void))                                                      \
    X(GetImageID, ZygOPIGetImageIDProc, void, (void))                                                        \
    X(GetBeginDataCmt, ZygOPIGetBeginDataCmtProc, void, (void))                                              \
    X(GetEndDataCmt, ZygOPIGetEndDataCmtProc, void, (void))                                                  \
    X(GetCropRect, ZygOPIGetCropRectProc, void, (void))                                                      \
    X(GetImageBounds, ZygOPIGetImageBoundsProc, void, (void))                                                \
    X(GetTiffASCIIField, ZygOPIGetTiffASCIIFieldProc, void, (void))                                          \
    X(GetImageWidth, ZygOPIGetImageWidthProc, void, (void))                                                  \
    X(GetImageHeight, ZygOPIGetImageHeightProc, void, (void))                                                \
    X(GetProxy, ZygOPIGetProxyProc, void, (void))                                                            \
    X(GetOmitImage, ZygOPIGetOmitImageProc, void, (void))                                                    \
    X(GetPageNumber, ZygOPIGetPageNumberProc, void, (void))                                                  \
    X(GetDataType, ZygOPIGetDataTypeProc, void, (void))                                                      \
    X(AppendTiffASCIIField, ZygOPIAppendTiffASCIIFieldProc, void, (void))                                    \
    X(SetBeginDataCmt, ZygOPISetBeginDataCmtProc, void, (void))                                              \
    X(SetEndDataCmt, ZygOPISetEndDataCmtProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygOPIInterface, ZYG_OPI_METHODS)

#define ZYG_EPS_CLIENT_METHODS(X)                                                                            \
    X(PlayEPS, ZygEPSClientPlayEPSProc, uint32_t, (const ZygEPSContainer* client, ZygGStatePort* port))      \
    X(PlayArtwork, ZygEPSClientPlayArtworkProc, uint32_t, (const ZygEPSContainer* client,                    \
      ZygPort* port))
MAKER_DECLARE_INTERFACE(_t_ZygEPSClientInterface, ZYG_EPS_CLIENT_METHODS)

#define ZYG_PRINT_DEVICE_CONTROLLER_METHODS(X)                                                               \
    X(MakePSVMAvail, ZygPrintDeviceControllerMakePSVMAvailProc, void, (void))                                \
    X(FindPSResource, ZygPrintDeviceControllerFindPSResourceProc, void, (void))                              \
    X(RegisterPSResource, ZygPrintDeviceControllerRegisterPSResourceProc, void, (void))                      \
    X(GetASCIIStream, ZygPrintDeviceControllerGetASCIIStreamProc, void, (void))                              \
    X(GetBinaryStream, ZygPrintDeviceControllerGetBinaryStreamProc, void, (void))                            \
    X(GetCanDoBinary, ZygPrintDeviceControllerGetCanDoBinaryProc, void, (void))                              \
    X(SetCanDoBinary, ZygPrintDeviceControllerSetCanDoBinaryProc, void, (void))                              \
    X(GetTTFontDownload, ZygPrintDeviceControllerGetTTFontDownloadProc, void, (void))                        \
    X(GetPSFontDownload, ZygPrintDeviceControllerGetPSFontDownloadProc, void, (void))                        \
    X(GetPSSupportLevel, ZygPrintDeviceControllerGetPSSupportLevelProc, void, (void))                        \
    X(SetPSSupportLevel, ZygPrintDeviceControllerSetPSSupportLevelProc, void, (void))                        \
    X(GetPSVersion, ZygPrintDeviceControllerGetPSVersionProc, void, (void))                                  \
    X(QueryPrinterRes, ZygPrintDeviceControllerQueryPrinterResProc, void, (void))                            \
    X(FontResStatusChng, ZygPrintDeviceControllerFontResStatusChngProc, void, (void))                        \
    X(GetProgress, ZygPrintDeviceControllerGetProgressProc, void, (void))                                    \
    X(AbortJob, ZygPrintDeviceControllerAbortJobProc, void, (void))                                          \
    X(GetFontSubstitutionPolicy, ZygPrintDeviceControllerGetFontSubstitutionPolicyProc, void, (void))
MAKER_DECLARE_INTERFACE(_t_ZygPrintDeviceControllerInterface, ZYG_PRINT_DEVICE_CONTROLLER_METHODS)

#define ZYG_PRINT_PS_RES_INFO_METHODS(X)                                                                     \
    X(FontNeeded, ZygPrintPSResInfoFontNeededProc, int32_t, (const ZygPrintPSResInfo* info,                  \
      uint32_t id, char* name))                                                                              \
    X(FontSupplied, ZygPrintPSResInfoFontSuppliedProc, int32_t, (const ZygPrintPSResInfo* info,              \
      uint32_t id, char* name))                                                                              \
    X(ProcNeeded, ZygPrintPSResInfoProcNeededProc, int32_t, (const ZygPrintPSResInfo* info,                  \
      uint32_t id, char* name, float* version, uint16_t* revision))                                          \
    X(ProcSupplied, ZygPrintPSResInfoProcSuppliedProc, int32_t, (const ZygPrintPSResInfo* info,              \
      uint32_t id, char* name, float* version, uint16_t* revision))                                          \
    X(Ink, ZygPrintPSResInfoInkProc, int32_t, (const ZygPrintPSResInfo* info, uint32_t id, char* name,       \
      float* tint))                                                                                          \
    X(NInk, ZygPrintPSResInfoNInkProc, int32_t, (const ZygPrintPSResInfo* info, uint32_t id,                 \
      char* name, _t_ZygPSPassThroughNInk* inks))                                                            \
    X(RGBColor, ZygPrintPSResInfoRGBColorProc, int32_t, (const ZygPrintPSResInfo* info, uint32_t id,         \
      char* name, _t_ZygRGBColorRec* color))                                                                 \
    X(CMYKCustomColor, ZygPrintPSResInfoCMYKCustomColorProc, int32_t, (const ZygPrintPSResInfo* info,        \
      uint32_t id, char* name, _t_ZygCMYKColorRec* color))                                                   \
    X(CMYKProcessColor, ZygPrintPSResInfoCMYKProcessColorProc, int32_t, (const ZygPrintPSResInfo* info,      \
      uint32_t id, char* name, _t_ZygCMYKColorRec* color))                                                   \
    X(ProcessColorsUsed, ZygPrintPSResInfoProcessColorsUsedProc, void, (const ZygPrintPSResInfo* info,       \
      int32_t* cyan, int32_t* magenta, int32_t* yellow, int32_t* black))                                     \
    X(GetClient, ZygPrintPSResInfoGetClientProc, void*, (const ZygPrintPSResInfo* info,                      \
      BrixClientDeletePtr destroy))
MAKER_DECLARE_INTERFACE(_t_ZygPrintPSResInfoInterface, ZYG_PRINT_PS_RES_INFO_METHODS)
#ifdef __cplusplus
}
#endif

/* Each table is named twice with its list, once where it is declared and once here, for 29
   procedure tables and 18 method tables. A new interface needs both lines. Passing the same list
   to both keeps the check in step when rows are added. Clients bind a table as a whole, so a row's
   place matters as much as its name: inserting, removing or reordering one moves all the rows
   after it. Giving a void(void) row its real prototype changes only the pointer type and leaves
   every place as it was. These lines stand outside the extern "C" block. */
MAKER_CHECK_TABLE(_t_ZygNewColorProfileInterface, ZYG_NEW_COLOR_PROFILE_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewColorSpaceInterface, ZYG_NEW_COLOR_SPACE_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewColorSpaceListInterface, ZYG_NEW_COLOR_SPACE_LIST_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewDataSourceInterface, ZYG_NEW_DATA_SOURCE_PROCS)
MAKER_CHECK_TABLE(_t_ZygDisplayListPortInterface, ZYG_DISPLAY_LIST_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewFlatteningPortInterface, ZYG_NEW_FLATTENING_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygFlatteningPortInterface, ZYG_FLATTENING_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewFunctionInterface, ZYG_NEW_FUNCTION_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewFunctionListInterface, ZYG_NEW_FUNCTION_LIST_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewHalftoneInterface, ZYG_NEW_HALFTONE_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewHalftoneListInterface, ZYG_NEW_HALFTONE_LIST_PROCS)
MAKER_CHECK_TABLE(_t_ZygGStatePortInterface, ZYG_G_STATE_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewImageInterface, ZYG_NEW_IMAGE_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewImageListInterface, ZYG_NEW_IMAGE_LIST_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewVirtualImageInterface, ZYG_NEW_VIRTUAL_IMAGE_PROCS)
MAKER_CHECK_TABLE(_t_ZygMultiPlexPortInterface, ZYG_MULTI_PLEX_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewPaintInterface, ZYG_NEW_PAINT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewRasterPortInterface, ZYG_NEW_RASTER_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygRasterPortInterface, ZYG_RASTER_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygResourcePortInterface, ZYG_RESOURCE_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygUtilsInterface, ZYG_UTILS_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewOPIInterface, ZYG_NEW_OPI_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewEPSClientInterface, ZYG_NEW_EPS_CLIENT_PROCS)
MAKER_CHECK_TABLE(_t_ZygNewPrintPSResInfoInterface, ZYG_NEW_PRINT_PS_RES_INFO_PROCS)
MAKER_CHECK_TABLE(_t_ZygPrintSessionInterface, ZYG_PRINT_SESSION_PROCS)
MAKER_CHECK_TABLE(_t_ZygPrintParamsFactoryInterface, ZYG_PRINT_PARAMS_FACTORY_PROCS)
MAKER_CHECK_TABLE(_t_ZygPPDFactoryInterface, ZYG_PPD_FACTORY_PROCS)
MAKER_CHECK_TABLE(_t_ZygPrintRecordInterface, ZYG_PRINT_RECORD_PROCS)
MAKER_CHECK_TABLE(_t_ZygTrapRecorderPortInterface, ZYG_TRAP_RECORDER_PORT_PROCS)
MAKER_CHECK_TABLE(_t_ZygColorProfileInterface, ZYG_COLOR_PROFILE_METHODS)
MAKER_CHECK_TABLE(_t_ZygColorSpaceInterface, ZYG_COLOR_SPACE_METHODS)
MAKER_CHECK_TABLE(_t_ZygColorSpaceListInterface, ZYG_COLOR_SPACE_LIST_METHODS)
MAKER_CHECK_TABLE(_t_ZygDataSourceInterface, ZYG_DATA_SOURCE_METHODS)
MAKER_CHECK_TABLE(_t_ZygFlatteningOutputPortInterface, ZYG_FLATTENING_OUTPUT_PORT_METHODS)
MAKER_CHECK_TABLE(_t_ZygFunctionInterface, ZYG_FUNCTION_METHODS)
MAKER_CHECK_TABLE(_t_ZygFunctionListInterface, ZYG_FUNCTION_LIST_METHODS)
MAKER_CHECK_TABLE(_t_ZygHalftoneInterface, ZYG_HALFTONE_METHODS)
MAKER_CHECK_TABLE(_t_ZygHalftoneListInterface, ZYG_HALFTONE_LIST_METHODS)
MAKER_CHECK_TABLE(_t_ZygImageInterface, ZYG_IMAGE_METHODS)
MAKER_CHECK_TABLE(_t_ZygImageListInterface, ZYG_IMAGE_LIST_METHODS)
MAKER_CHECK_TABLE(_t_ZygVirtualImageInterface, ZYG_VIRTUAL_IMAGE_METHODS)
MAKER_CHECK_TABLE(_t_ZygPaintInterface, ZYG_PAINT_METHODS)
MAKER_CHECK_TABLE(_t_ZygPortInterface, ZYG_PORT_METHODS)
MAKER_CHECK_TABLE(_t_ZygOPIInterface, ZYG_OPI_METHODS)
MAKER_CHECK_TABLE(_t_ZygEPSClientInterface, ZYG_EPS_CLIENT_METHODS)
MAKER_CHECK_TABLE(_t_ZygPrintDeviceControllerInterface, ZYG_PRINT_DEVICE_CONTROLLER_METHODS)
MAKER_CHECK_TABLE(_t_ZygPrintPSResInfoInterface, ZYG_PRINT_PS_RES_INFO_METHODS)
#endif
