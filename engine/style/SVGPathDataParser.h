// Turns the text of a path ("d" and the other path-valued attributes) into
// the internal path form: relative commands become absolute, horizontal and
// vertical lines become lines, quadratic and smooth curves become cubics,
// and elliptical arcs become runs of cubics.
//
// Parsing stops at the first error; what was parsed before it is kept and
// ended by kPathOpEnd, and the error message says what went wrong.
#ifndef SVG_PATH_DATA_PARSER_H
#define SVG_PATH_DATA_PARSER_H

#include <cstdint>

#include "PathOp.h"
#include "SVGPathDataTokenizer.h"
#include "XPZString.h"

class SVGPathDataParser {
public:
    explicit SVGPathDataParser(const XPString& text);
    ~SVGPathDataParser();
    SVGPathDataParser(const SVGPathDataParser&) = delete;
    SVGPathDataParser& operator=(const SVGPathDataParser&) = delete;

    // Parses the whole text and hands over both arrays (svg_malloc blocks
    // the caller frees with svg_free) with their counts, the end operation
    // included, whether or not the text was valid. True for a text without
    // errors. Throws the C string "SVGPathDataParser: out of memory\n" when
    // an array cannot grow.
    bool ParsePathData(unsigned long* opCount, PathOp** ops, unsigned long* floatCount,
                       float** floats);

    // Empty after a successful parse.
    const XPZString& getErrorMessage() const { return m_errorMessage; }

    // The command of a letter (the letter itself), 0 for any other byte.
    static const unsigned char LookupCommandFromChar[256];
    // The command assumed when numbers follow a finished command: M -> L,
    // m -> l, Z and z none (0), every other command itself.
    static const unsigned char LookupDefaultCommandFollowingCommand[128];
    static const unsigned char LookupNumParamsExpectedFromCommand[128];

private:
    bool parseToEnd();
    void reset();
    bool parseNextCommand();
    void emitCommand();
    void ConvertArcToInternalPathOps();
    void reflectedControlPoint(float* x, float* y) const;
    void emitLineTo(float x, float y);
    void emitCurveTo(PathOp op, float x1, float y1, float x2, float y2, float x, float y);
    void emitQuadratic(float controlX, float controlY, float x, float y);
    void appendOp(PathOp op);
    void appendFloats(const float* values, unsigned count);
    // Room for `ops` more operations and `floats` more numbers.
    void ensureRoom(uint32_t ops, uint32_t floats);
    void fail(const char* key, const char* parameterKey, char parameter);
    void freeArrays();

    PathOp* m_ops;
    float* m_data;
    uint32_t m_opCount;
    uint32_t m_dataCount;
    uint32_t m_opCapacity;
    uint32_t m_dataCapacity;
    SVGPathDataTokenizer m_tokenizer;
    const char* m_textBytes;
    XPZString m_errorMessage;
    float m_currentX, m_currentY;
    float m_subpathStartX, m_subpathStartY;
    float m_lastControlX, m_lastControlY;
    bool m_movetoRequired;
    bool m_previousWasCurve;
    bool m_absolute;
    unsigned char m_command;
    unsigned m_paramsRead;
    unsigned m_paramsExpected;
    float m_params[7];
};

#endif // SVG_PATH_DATA_PARSER_H
