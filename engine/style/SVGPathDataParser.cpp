#include "SVGPathDataParser.h"

#include <cstdint>
#include <cstring>

#include "XPCharClasses.h"
#include "XPGrowth.h"
#include "XPMemory.h"

namespace {

const char kOutOfMemory[] = "SVGPathDataParser: out of memory\n";

const char kMissingMoveto[] = "$$$/Error/PathData_MissingMoveto=path data missing a moveto";
const char kUnknownCommand[] = "$$$/Error/PathData_UnkPathDataCmd=unknown path data command '^1'";
const char kBadParameter[] =
    "$$$/Error/PathData_BadParam=path data command '^1' bad or missing parameter(s)";

bool isUpper(unsigned char command)
{
    return command >= 'A' && command <= 'Z';
}

unsigned char toUpper(unsigned char command)
{
    return isUpper(command) ? command : static_cast<unsigned char>(command - 'a' + 'A');
}

// Small arrays grow in fixed steps (most paths are short); from `step
// limit` on they grow by half, so that long paths stay linear.
uint32_t grownCapacity(uint32_t capacity, uint32_t first, uint32_t step, uint32_t stepLimit)
{
    if (capacity == 0)
        return first;
    if (capacity < stepLimit)
        return capacity + step;
    return XPGrownCapacity(capacity);
}

// Makes room for `needed` more items after `count`, or throws.
template <typename T>
void growToFit(T*& array, uint32_t count, uint32_t& capacity, uint32_t needed, uint32_t first,
               uint32_t step, uint32_t stepLimit)
{
    if (capacity - count >= needed)
        return;
    uint32_t grownTo = capacity;
    do {
        grownTo = grownCapacity(grownTo, first, step, stepLimit);
    } while (grownTo != 0 && grownTo - count < needed);
    // A long path's arrays grow where they lie when the allocator can.
    T* grown = grownTo && grownTo <= SIZE_MAX / sizeof(T)
                   ? static_cast<T*>(svg_realloc(array, sizeof(T) * grownTo))
                   : nullptr;
    if (!grown)
        throw kOutOfMemory;
    array = grown;
    capacity = grownTo;
}

// Gives the array back down to `count` items where that frees room; a
// shrink that cannot be had keeps the array as it is.
template <typename T>
void shrinkToCount(T*& array, uint32_t count, uint32_t& capacity)
{
    if (!array || count == 0 || count >= capacity)
        return;
    const std::size_t needed = sizeof(T) * count;
    if (mallocBlockSize(array) - needed < 16)
        return;
    if (void* shrunk = svg_realloc(array, needed)) {
        array = static_cast<T*>(shrunk);
        capacity = count;
    }
}

} // namespace

SVGPathDataParser::SVGPathDataParser(const XPString& text)
    : m_ops(nullptr)
    , m_data(nullptr)
    , m_opCount(0)
    , m_dataCount(0)
    , m_opCapacity(0)
    , m_dataCapacity(0)
    , m_tokenizer(text)
    , m_textBytes(m_tokenizer.getBytes())
    , m_currentX(0)
    , m_currentY(0)
    , m_subpathStartX(0)
    , m_subpathStartY(0)
    , m_lastControlX(0)
    , m_lastControlY(0)
    , m_movetoRequired(true)
    , m_previousWasCurve(false)
    , m_absolute(true)
    , m_command('z')
    , m_paramsRead(0)
    , m_paramsExpected(0)
    , m_params()
{
}

SVGPathDataParser::~SVGPathDataParser()
{
    freeArrays();
}

void SVGPathDataParser::freeArrays()
{
    svg_free(m_ops);
    svg_free(m_data);
    m_ops = nullptr;
    m_data = nullptr;
    m_opCount = m_dataCount = m_opCapacity = m_dataCapacity = 0;
}

bool SVGPathDataParser::ParsePathData(unsigned long* opCount, PathOp** ops,
                                      unsigned long* floatCount, float** floats)
{
    const bool ok = parseToEnd();
    // The arrays grow in steps and then live as long as their element: a
    // document of many short paths would keep every step's spare room.
    shrinkToCount(m_ops, m_opCount, m_opCapacity);
    shrinkToCount(m_data, m_dataCount, m_dataCapacity);
    *opCount = m_opCount;
    *ops = m_ops;
    *floatCount = m_dataCount;
    *floats = m_data;
    m_ops = nullptr;
    m_data = nullptr;
    m_opCount = m_dataCount = m_opCapacity = m_dataCapacity = 0;
    return ok;
}

void SVGPathDataParser::reset()
{
    freeArrays();
    m_tokenizer.rewind();
    m_currentX = m_currentY = 0;
    m_subpathStartX = m_subpathStartY = 0;
    m_lastControlX = m_lastControlY = 0;
    m_movetoRequired = true;
    m_previousWasCurve = false;
    m_absolute = true;
    m_command = 'z';
    m_errorMessage.Clear();
}

bool SVGPathDataParser::parseToEnd()
{
    reset();
    while (!m_tokenizer.atEnd()) {
        if (!parseNextCommand()) {
            appendOp(kPathOpEnd);
            return false;
        }
        if (m_movetoRequired) {
            if (m_command != 'M' && m_command != 'm') {
                appendOp(kPathOpEnd);
                fail(kMissingMoveto, nullptr, 0);
                return false;
            }
            m_movetoRequired = false;
        }
        emitCommand();
    }
    appendOp(kPathOpEnd);
    return true;
}

void SVGPathDataParser::fail(const char* key, const char* parameterKey, char parameter)
{
    m_errorMessage = XPZString(key, std::strlen(key));
    if (parameterKey) {
        XPString parameterText(parameterKey);
        parameterText += parameter;
        const ZString value(parameterText.c_str(), parameterText.length());
        m_errorMessage.zstring().Replace(1, value);
    }
}

bool SVGPathDataParser::parseNextCommand()
{
    unsigned long tokenStart = 0;
    long simpleLength = 0;
    const char c = m_tokenizer.peek();
    const unsigned char command = LookupCommandFromChar[static_cast<unsigned char>(c)];
    if (XPIsASCIILetter(c)) {
        m_tokenizer.nextTokenIndex(tokenStart, &simpleLength);
        if (command == 0) {
            fail(kUnknownCommand, "$$$UnknownCmd=", c);
            return false;
        }
        m_command = command;
        m_absolute = isUpper(command);
        m_paramsExpected = LookupNumParamsExpectedFromCommand[command];
    } else {
        // Numbers without a letter repeat the previous command; nothing
        // may follow a closepath but a new command.
        const unsigned char follower =
            m_command < 128 ? LookupDefaultCommandFollowingCommand[m_command] : 0;
        if (follower == 0) {
            m_command = 0;
            fail(kMissingMoveto, nullptr, 0);
            return false;
        }
        m_command = follower;
    }

    m_paramsRead = 0;
    const bool relative = !m_absolute;
    const bool relativeArc = m_command == 'a';
    while (m_paramsRead < m_paramsExpected && !m_tokenizer.atEnd()) {
        if (m_tokenizer.nextTokenIndex(tokenStart, &simpleLength) != kPathTokenNumber)
            break;
        float value = SVG_atof(m_textBytes + tokenStart, simpleLength);
        if (relative) {
            const unsigned i = m_paramsRead;
            if (relativeArc) {
                if (i == 5)
                    value += m_currentX;
                else if (i == 6)
                    value += m_currentY;
            } else if (m_command == 'v' || i % 2 == 1) {
                value += m_currentY;
            } else {
                value += m_currentX;
            }
        }
        m_params[m_paramsRead++] = value;
    }
    if (m_paramsRead < m_paramsExpected) {
        fail(kBadParameter, "$$$CurrentPathOpCommand=", static_cast<char>(m_command));
        m_command = 0;
        return false;
    }
    return true;
}

void SVGPathDataParser::emitCommand()
{
    const float* p = m_params;
    switch (toUpper(m_command)) {
    case 'M':
        ensureRoom(1, 2);
        appendOp(kPathOpMoveTo);
        appendFloats(p, 2);
        m_subpathStartX = m_currentX = p[0];
        m_subpathStartY = m_currentY = p[1];
        m_previousWasCurve = false;
        break;
    case 'L':
        emitLineTo(p[0], p[1]);
        break;
    case 'H':
        emitLineTo(p[0], m_currentY);
        break;
    case 'V':
        emitLineTo(m_currentX, p[0]);
        break;
    case 'C':
        emitCurveTo(kPathOpCurveTo, p[0], p[1], p[2], p[3], p[4], p[5]);
        m_lastControlX = p[2];
        m_lastControlY = p[3];
        break;
    case 'S': {
        float x1, y1;
        reflectedControlPoint(&x1, &y1);
        emitCurveTo(kPathOpCurveTo, x1, y1, p[0], p[1], p[2], p[3]);
        m_lastControlX = p[0];
        m_lastControlY = p[1];
        break;
    }
    case 'Q':
        emitQuadratic(p[0], p[1], p[2], p[3]);
        break;
    case 'T': {
        float controlX, controlY;
        reflectedControlPoint(&controlX, &controlY);
        emitQuadratic(controlX, controlY, p[0], p[1]);
        break;
    }
    case 'A':
        m_previousWasCurve = false;
        ConvertArcToInternalPathOps();
        m_currentX = p[5];
        m_currentY = p[6];
        break;
    case 'Z':
        ensureRoom(1, 0);
        appendOp(kPathOpClosePath);
        m_currentX = m_subpathStartX;
        m_currentY = m_subpathStartY;
        m_previousWasCurve = false;
        break;
    default:
        break;
    }
}

// The previous curve's last control point mirrored through the current
// point; the current point itself after anything but a curve.
void SVGPathDataParser::reflectedControlPoint(float* x, float* y) const
{
    *x = m_currentX;
    *y = m_currentY;
    if (m_previousWasCurve) {
        *x = 2 * m_currentX - m_lastControlX;
        *y = 2 * m_currentY - m_lastControlY;
    }
}

void SVGPathDataParser::emitLineTo(float x, float y)
{
    ensureRoom(1, 2);
    appendOp(kPathOpLineTo);
    const float point[2] = {x, y};
    appendFloats(point, 2);
    m_currentX = x;
    m_currentY = y;
    m_previousWasCurve = false;
}

void SVGPathDataParser::emitCurveTo(PathOp op, float x1, float y1, float x2, float y2, float x,
                                    float y)
{
    ensureRoom(1, 6);
    appendOp(op);
    const float values[6] = {x1, y1, x2, y2, x, y};
    appendFloats(values, 6);
    m_currentX = x;
    m_currentY = y;
    m_previousWasCurve = true;
}

// The cubic that draws the same curve as the quadratic with this control
// point: each cubic control lies two thirds of the way to the quadratic's.
void SVGPathDataParser::emitQuadratic(float controlX, float controlY, float x, float y)
{
    emitCurveTo(kPathOpCurveTo, (m_currentX + 2 * controlX) / 3, (m_currentY + 2 * controlY) / 3,
                (x + 2 * controlX) / 3, (y + 2 * controlY) / 3, x, y);
    m_lastControlX = controlX;
    m_lastControlY = controlY;
}

void SVGPathDataParser::ensureRoom(uint32_t ops, uint32_t floats)
{
    growToFit(m_ops, m_opCount, m_opCapacity, ops, 10, 50, 100);
    growToFit(m_data, m_dataCount, m_dataCapacity, floats, 30, 80, 300);
}

void SVGPathDataParser::appendOp(PathOp op)
{
    ensureRoom(1, 0);
    m_ops[m_opCount++] = op;
}

void SVGPathDataParser::appendFloats(const float* values, unsigned count)
{
    ensureRoom(0, count);
    std::memcpy(m_data + m_dataCount, values, sizeof(float) * count);
    m_dataCount += count;
}
