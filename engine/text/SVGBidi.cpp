// The resolution of embedding levels over one text element's class array.
// Each step is one pass over the array. The explicit codes stay in the
// array as BN entries instead of being removed: the layout engine gives
// its marker spans their levels, and the BN that stands where the level
// changes carries the direction that ends one level run and starts the
// next, so the weak and neutral steps can walk the whole array at once.
#include "SVGBidi.h"

namespace {

// The working classes of a BN at a change of level during the weak and
// neutral steps: a strong type of the direction of the higher level. The
// implicit step turns them back into BN.
constexpr int kBoundaryL = 32;
constexpr int kBoundaryR = 33;

bool isOdd(int level)
{
    return (level & 1) != 0;
}

int directionOfLevel(int level)
{
    return isOdd(level) ? bidi_type_R : bidi_type_L;
}

bool isBoundary(int bidiClass)
{
    return bidiClass == kBoundaryL || bidiClass == kBoundaryR;
}

// The first strong character decides; a text without one is left to right.
int paragraphLevel(const int* classes, int count)
{
    for (int i = 0; i < count; ++i) {
        if (classes[i] == bidi_type_L)
            return 0;
        if (classes[i] == bidi_type_R || classes[i] == bidi_type_AL)
            return 1;
    }
    return 0;
}

// The classifier answers none of NSM, S, WS or B; whatever else a caller
// hands in, the later steps see only the classes they resolve.
int classForResolution(int bidiClass)
{
    switch (bidiClass) {
    case bidi_type_L:
    case bidi_type_R:
    case bidi_type_AN:
    case bidi_type_EN:
    case bidi_type_AL:
    case bidi_type_CS:
    case bidi_type_ES:
    case bidi_type_ET:
    case bidi_type_BN:
        return bidiClass;
    default:
        return bidi_type_ON;
    }
}

// Explicit levels. The embeddings open at an entry are kept in a fixed
// stack: every valid code opens a higher level than the one it is in, so
// at most bidi_max_explicit_level of them are open at once. A code that
// would go deeper is ignored but still counted as open inside the
// embedding where it stands, so that its PDF does not end that embedding.
void resolveExplicitLevels(int* classes, int* levels, int count, int paragraph)
{
    struct Embedding {
        int level;
        int override;  // ON for none, else L or R
        int ignoredOpen;
    };
    Embedding open[bidi_max_explicit_level + 1];
    int depth = 0;
    open[0] = {paragraph, bidi_type_ON, 0};

    for (int i = 0; i < count; ++i) {
        Embedding& current = open[depth];
        const int bidiClass = classes[i];
        if (bidiClass >= bidi_code_RLO && bidiClass <= bidi_code_LRE) {
            const bool rightToLeft = bidiClass == bidi_code_RLO || bidiClass == bidi_code_RLE;
            // The least odd, or least even, level above the current one.
            const int level = rightToLeft ? (current.level + 1) | 1 : (current.level + 2) & ~1;
            classes[i] = bidi_type_BN;
            if (level > bidi_max_explicit_level) {
                levels[i] = current.level;
                ++current.ignoredOpen;
                continue;
            }
            levels[i] = level;
            int override = bidi_type_ON;
            if (bidiClass == bidi_code_RLO)
                override = bidi_type_R;
            else if (bidiClass == bidi_code_LRO)
                override = bidi_type_L;
            open[++depth] = {level, override, 0};
        } else if (bidiClass == bidi_code_PDF) {
            classes[i] = bidi_type_BN;
            levels[i] = current.level;
            if (current.ignoredOpen > 0)
                --current.ignoredOpen;
            else if (depth > 0)
                --depth;
        } else {
            levels[i] = current.level;
            const int resolved = classForResolution(bidiClass);
            classes[i] = current.override != bidi_type_ON && resolved != bidi_type_BN
                             ? current.override
                             : resolved;
        }
    }
}

// Gives every entry of [from, to) whose class is still `pending` the class
// `resolved`; the BNs among them stay.
void resolvePending(int* classes, int from, int to, int pending, int resolved)
{
    for (int i = from; i < to; ++i) {
        if (classes[i] == pending)
            classes[i] = resolved;
    }
}

// Weak types. A BN takes the level of the run it stands in; the last BN
// before a change of level takes the higher level and becomes a strong
// type of its direction, as does a BN that ends the text above the
// paragraph level. Other BNs take no part: the rules look through them.
// Separators and terminators wait for the entry after them.
class WeakTypeResolver {
public:
    WeakTypeResolver(int* classes, int* levels, int count, int paragraph)
        : m_classes(classes), m_levels(levels), m_count(count), m_paragraph(paragraph),
          m_runLevel(paragraph), m_lastStrong(directionOfLevel(paragraph)),
          m_previous(m_lastStrong)
    {
    }

    void run()
    {
        for (int i = 0; i < m_count; ++i) {
            int bidiClass = m_classes[i];
            if (bidiClass == bidi_type_BN) {
                bidiClass = boundaryAt(i);
                if (bidiClass == bidi_type_BN)
                    continue;
                m_classes[i] = bidiClass;
            } else {
                m_runLevel = m_levels[i];
            }
            // W2: a European number in Arabic context is an Arabic number.
            if (bidiClass == bidi_type_EN && m_lastStrong == bidi_type_AL)
                bidiClass = bidi_type_AN;
            visit(i, bidiClass);
        }
        // The end counts as the strong direction of the last level.
        endSeparator(bidi_type_ON);
        endTerminators(m_count, bidi_type_ON);
    }

private:
    // Sets a BN's level and answers its working class: BN, or the strong
    // type of a boundary between level runs.
    int boundaryAt(int i)
    {
        m_levels[i] = m_runLevel;
        if (i + 1 < m_count) {
            const int nextLevel = m_levels[i + 1];
            if (m_classes[i + 1] == bidi_type_BN || nextLevel == m_runLevel)
                return bidi_type_BN;
            m_levels[i] = nextLevel > m_runLevel ? nextLevel : m_runLevel;
        } else if (m_runLevel == m_paragraph) {
            return bidi_type_BN;
        }
        return isOdd(m_levels[i]) ? kBoundaryR : kBoundaryL;
    }

    void visit(int i, int bidiClass)
    {
        switch (bidiClass) {
        case bidi_type_EN: {
            // W4 and W5: a single separator between two European numbers
            // and terminators next to one are European numbers too.
            const int european = europeanNumber();
            endSeparator(m_separatorBetween == bidi_type_EN ? european : bidi_type_ON);
            endTerminators(i, european);
            m_classes[i] = european;
            m_previousIsEN = true;
            break;
        }
        case bidi_type_AN:
            endSeparator(m_separatorBetween == bidi_type_AN ? bidi_type_AN : bidi_type_ON);
            endTerminators(i, bidi_type_ON);
            m_classes[i] = bidi_type_AN;
            m_previousIsEN = false;
            break;
        case bidi_type_CS:
        case bidi_type_ES:
            endSeparator(bidi_type_ON);
            endTerminators(i, bidi_type_ON);
            // W4: only a CS may join two Arabic numbers.
            if (m_previous == bidi_type_EN || (m_previous == bidi_type_AN && bidiClass == bidi_type_CS)) {
                m_pendingSeparator = i;
                m_separatorBetween = m_previous;
            } else {
                m_classes[i] = bidi_type_ON;  // W6
            }
            m_previousIsEN = false;
            break;
        case bidi_type_ET:
            endSeparator(bidi_type_ON);
            if (m_previousIsEN)
                m_classes[i] = europeanNumber();  // W5
            else if (m_pendingTerminators < 0)
                m_pendingTerminators = i;
            break;
        case bidi_type_ON:
            endSeparator(bidi_type_ON);
            endTerminators(i, bidi_type_ON);
            m_previousIsEN = false;
            break;
        default:  // L, R, AL and boundaries
            endSeparator(bidi_type_ON);
            endTerminators(i, bidi_type_ON);
            if (bidiClass == kBoundaryL)
                m_lastStrong = bidi_type_L;
            else if (bidiClass == kBoundaryR)
                m_lastStrong = bidi_type_R;
            else
                m_lastStrong = bidiClass;
            if (bidiClass == bidi_type_AL)
                m_classes[i] = bidi_type_R;  // W3
            m_previousIsEN = false;
            break;
        }
        // What W4 looks back at is the class before W5 and W7 changed it.
        m_previous = bidiClass;
    }

    // W7: after a left-to-right strong type a European number is L.
    int europeanNumber() const
    {
        return m_lastStrong == bidi_type_L ? bidi_type_L : bidi_type_EN;
    }

    void endSeparator(int resolved)
    {
        if (m_pendingSeparator < 0)
            return;
        m_classes[m_pendingSeparator] = resolved;
        m_pendingSeparator = -1;
        m_separatorBetween = bidi_type_ON;
    }

    void endTerminators(int end, int resolved)
    {
        if (m_pendingTerminators < 0)
            return;
        resolvePending(m_classes, m_pendingTerminators, end, bidi_type_ET, resolved);
        m_pendingTerminators = -1;
    }

    int* m_classes;
    int* m_levels;
    int m_count;
    int m_paragraph;
    int m_runLevel;
    int m_lastStrong;  // L, R or AL
    int m_previous;
    bool m_previousIsEN = false;
    int m_pendingSeparator = -1;
    int m_separatorBetween = bidi_type_ON;
    int m_pendingTerminators = -1;
};

// N1 and N2: neutrals between two strong types of one direction take it
// (numbers count as R); others take the direction of their own level.
void resolveNeutralTypes(int* classes, const int* levels, int count, int paragraph)
{
    int previousDirection = directionOfLevel(paragraph);
    int pendingStart = -1;
    auto resolve = [&](int end, int nextDirection) {
        const int direction =
            previousDirection == nextDirection ? nextDirection : directionOfLevel(levels[pendingStart]);
        resolvePending(classes, pendingStart, end, bidi_type_ON, direction);
        pendingStart = -1;
    };
    for (int i = 0; i < count; ++i) {
        const int bidiClass = classes[i];
        if (bidiClass == bidi_type_BN)
            continue;
        if (bidiClass == bidi_type_ON) {
            if (pendingStart < 0)
                pendingStart = i;
            continue;
        }
        const int direction =
            bidiClass == bidi_type_L || bidiClass == kBoundaryL ? bidi_type_L : bidi_type_R;
        if (pendingStart >= 0)
            resolve(i, direction);
        previousDirection = direction;
    }
    if (pendingStart >= 0)
        resolve(count, directionOfLevel(levels[count - 1]));
}

// I1 and I2. BNs, boundaries among them, keep their level.
void resolveImplicitLevels(int* classes, int* levels, int count)
{
    for (int i = 0; i < count; ++i) {
        const int bidiClass = classes[i];
        if (bidiClass == bidi_type_BN || isBoundary(bidiClass)) {
            classes[i] = bidi_type_BN;
            continue;
        }
        const bool number = bidiClass == bidi_type_AN || bidiClass == bidi_type_EN;
        if (!isOdd(levels[i])) {
            if (bidiClass == bidi_type_R)
                levels[i] += 1;
            else if (number)
                levels[i] += 2;
        } else if (bidiClass == bidi_type_L || number) {
            levels[i] += 1;
        }
    }
}

} // namespace

void bidiApply(int* classes, int* levels, int count)
{
    if (!classes || !levels || count <= 0)
        return;
    const int paragraph = paragraphLevel(classes, count);
    resolveExplicitLevels(classes, levels, count, paragraph);
    WeakTypeResolver(classes, levels, count, paragraph).run();
    resolveNeutralTypes(classes, levels, count, paragraph);
    resolveImplicitLevels(classes, levels, count);
}
