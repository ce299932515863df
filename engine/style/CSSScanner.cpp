#include "CSSScanner.h"

#include <cstring>
#include <new>

#include "CSSParserState.h"
#include "CSSParserToken.h"

namespace {

// The text as the patterns see it: every position past the end reads as
// NUL, which no pattern accepts.
class Text {
public:
    Text(const unsigned char* s, std::size_t end) : m_s(s), m_end(end) {}
    unsigned char at(std::size_t i) const { return i < m_end ? m_s[i] : 0; }

    static bool isHex(unsigned char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isNonAscii(unsigned char c) { return c >= 0x80; }
    static bool isSpace(unsigned char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    }
    static unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

    // A fixed text, letters in any case.
    bool literal(std::size_t p, const char* word) const
    {
        for (std::size_t i = 0; word[i] != 0; ++i) {
            if (lower(at(p + i)) != static_cast<unsigned char>(word[i]))
                return false;
        }
        return true;
    }

    // unicode: backslash, 1 to 6 hex digits, one optional white-space byte;
    // escape: unicode, or backslash and a printable or non-ASCII byte.
    // Taking the longest escape never shortens a name, since hex digits and
    // the bytes that may follow are name characters too.
    std::size_t escape(std::size_t p) const
    {
        if (at(p) != '\\')
            return 0;
        std::size_t n = 1;
        while (n <= 6 && isHex(at(p + n)))
            ++n;
        if (n > 1) {
            if (isSpace(at(p + n)))
                ++n;
            return n;
        }
        const unsigned char c = at(p + 1);
        return ((c >= ' ' && c <= '~') || isNonAscii(c)) ? 2 : 0;
    }
    std::size_t nmstart(std::size_t p) const
    {
        const unsigned char c = at(p);
        return (isLetter(c) || isNonAscii(c)) ? 1 : escape(p);
    }
    std::size_t nmchar(std::size_t p) const
    {
        const unsigned char c = at(p);
        return (isLetter(c) || isDigit(c) || c == '-' || isNonAscii(c)) ? 1 : escape(p);
    }
    std::size_t ident(std::size_t p) const
    {
        std::size_t n = nmstart(p);
        if (n == 0)
            return 0;
        while (std::size_t m = nmchar(p + n))
            n += m;
        return n;
    }
    std::size_t name(std::size_t p) const
    {
        std::size_t n = 0;
        while (std::size_t m = nmchar(p + n))
            n += m;
        return n;
    }
    // digits ["." digits*] | "." digits+
    std::size_t num(std::size_t p) const
    {
        std::size_t n = 0;
        while (isDigit(at(p + n)))
            ++n;
        if (n > 0) {
            if (at(p + n) == '.') {
                ++n;
                while (isDigit(at(p + n)))
                    ++n;
            }
            return n;
        }
        if (at(p) == '.' && isDigit(at(p + 1))) {
            n = 1;
            while (isDigit(at(p + n)))
                ++n;
            return n;
        }
        return 0;
    }
    std::size_t exponent(std::size_t p) const
    {
        if (lower(at(p)) != 'e')
            return 0;
        std::size_t n = 1;
        if (at(p + n) == '+' || at(p + n) == '-')
            ++n;
        const std::size_t digitsAt = n;
        while (isDigit(at(p + n)))
            ++n;
        return n > digitsAt ? n : 0;
    }
    std::size_t white(std::size_t p) const
    {
        std::size_t n = 0;
        while (isSpace(at(p + n)))
            ++n;
        return n;
    }

    // A quoted string. A backslash is an ordinary character as well as the
    // start of an escape, so the string is followed as a set of states and
    // the last place where the closing quote could be accepted wins.
    // With beforeClose only a string that white space and ")" follow
    // counts (the string of url("...")): a shorter string may be followed
    // by them where the longest is not.
    std::size_t quoted(std::size_t p, bool beforeClose = false) const
    {
        const unsigned char quote = at(p);
        if (quote != '"' && quote != '\'')
            return 0;
        return escapedRun(p + 1, quote, false, beforeClose);
    }

    // url chars: "!#$%&", "*" to "~", non-ASCII, escapes; then w and ")".
    std::size_t unquotedURL(std::size_t p) const { return escapedRun(p, ')', true, false); }

private:
    enum : unsigned {
        kItem = 1u << 0,          // at the start of the next item
        kAfterBackslash = 1u << 1,
        kAfterEscapedCR = 1u << 2, // inside backslash CR LF (strings)
        kTrailingSpace = 1u << 3,  // the white space before ")" (urls)
        kHexBase = 4               // kHex1 .. kHex6 follow
    };
    static unsigned hexState(unsigned k) { return 1u << (kHexBase + k - 1); }

    static bool plainStringByte(unsigned char c, unsigned char quote)
    {
        if (c == quote)
            return false;
        return c == '\t' || c == ' ' || c == '!' || c == '#' || c == '$' || c == '%' || c == '&' ||
               (c >= '(' && c <= '~') || c == '\'' || c == '"' || isNonAscii(c);
    }
    static bool plainURLByte(unsigned char c)
    {
        return c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || (c >= '*' && c <= '~') ||
               isNonAscii(c);
    }

    // Answers the length from p (including the terminator) of the longest
    // accepted run, or 0. For strings the terminator is the quote; for urls
    // it is ")" after optional white space.
    std::size_t escapedRun(std::size_t p, unsigned char terminator, bool url, bool beforeClose) const
    {
        unsigned states = kItem;
        std::size_t accepted = 0;
        for (std::size_t i = p; states != 0; ++i) {
            const unsigned char c = at(i);
            if (c == 0 && i >= m_end)
                break;
            unsigned next = 0;
            // Places where an item (or an escape) may end.
            unsigned ends = kItem;
            for (unsigned k = 1; k <= 6; ++k)
                ends |= hexState(k);
            if (c == terminator && (states & (ends | (url ? unsigned(kTrailingSpace) : 0u))) != 0 &&
                (!beforeClose || at(i + 1 + white(i + 1)) == ')'))
                accepted = i + 1 - p + (url ? 0 : 1);
            if (states & ends) {
                if (c == '\\')
                    next |= kItem | kAfterBackslash;  // plain backslash, or an escape begins
                else if (url ? plainURLByte(c) : plainStringByte(c, terminator))
                    next |= kItem;
                if (url && isSpace(c))
                    next |= kTrailingSpace;
            }
            if (states & kAfterBackslash) {
                if (!url && (c == '\n' || c == '\f'))
                    next |= kItem;
                else if (!url && c == '\r')
                    next |= kItem | kAfterEscapedCR;
                else if (isHex(c))
                    next |= kItem | hexState(1);
                else if ((c >= ' ' && c <= '~') || isNonAscii(c))
                    next |= kItem;
            }
            if ((states & kAfterEscapedCR) && c == '\n')
                next |= kItem;
            for (unsigned k = 1; k <= 6; ++k) {
                if (!(states & hexState(k)))
                    continue;
                if (k < 6 && isHex(c))
                    next |= kItem | hexState(k + 1);
                else if (isSpace(c))
                    next |= kItem;  // the white space that closes a unicode escape
            }
            if ((states & kTrailingSpace) && url && isSpace(c))
                next |= kTrailingSpace;
            states = next;
        }
        return accepted;
    }

    const unsigned char* m_s;
    std::size_t m_end;
};

struct Candidate {
    std::size_t length = 0;
    uint32_t code = 0;
    // Among equal lengths the pattern listed first wins: offer candidates
    // in table order and replace only on a strictly longer match.
    void offer(std::size_t n, uint32_t c)
    {
        if (n > length) {
            length = n;
            code = c;
        }
    }
};

struct Keyword {
    const char* text;
    std::size_t length;
    uint32_t code;
};

#define KEYWORD(text, code) {text, sizeof(text) - 1, code}

const Keyword kPseudoKeywords[] = {
    KEYWORD("first-child", kCSSFirstChild), KEYWORD("link", kCSSLink),
    KEYWORD("visited", kCSSVisited),        KEYWORD("active", kCSSActive),
    KEYWORD("hover", kCSSHover),            KEYWORD("focus", kCSSFocus),
    KEYWORD("lang(", kCSSLang),
};

const Keyword kUnits[] = {
    KEYWORD("em", kCSSEms),   KEYWORD("ex", kCSSExs),     KEYWORD("px", kCSSPx),
    KEYWORD("cm", kCSSCm),    KEYWORD("mm", kCSSMm),      KEYWORD("in", kCSSIn),
    KEYWORD("pt", kCSSPt),    KEYWORD("pc", kCSSPc),      KEYWORD("deg", kCSSDeg),
    KEYWORD("rad", kCSSRad),  KEYWORD("grad", kCSSGrad),  KEYWORD("ms", kCSSMs),
    KEYWORD("s", kCSSSecs),   KEYWORD("hz", kCSSHz),      KEYWORD("khz", kCSSKhz),
};

const Keyword kFunctions[] = {
    KEYWORD("attr(", kCSSAttrFunc),     KEYWORD("counter(", kCSSCounterFunc),
    KEYWORD("counters(", kCSSCountersFunc), KEYWORD("rect(", kCSSRectFunc),
    KEYWORD("rgb(", kCSSRGBFunc),       KEYWORD("format(", kCSSFormatFunc),
    KEYWORD("local(", kCSSLocalFunc),   KEYWORD("icc-color(", kCSSICCColorFunc),
};

const Keyword kAtKeywords[] = {
    KEYWORD("@import", kCSSImportSym),     KEYWORD("@page", kCSSPageSym),
    KEYWORD("@media", kCSSMediaSym),       KEYWORD("@font-face", kCSSFontFaceSym),
    KEYWORD("@charset", kCSSCharsetSym),   KEYWORD("@color-profile", kCSSColorProfileSym),
};

#undef KEYWORD

std::size_t keywordLength(const Text& t, std::size_t p, const Keyword& word)
{
    return t.literal(p, word.text) ? word.length : 0;
}

// Offers the keywords of the table that start with the letter c (in the
// table's order, as the longest match with ties to the first requires).
template <std::size_t N>
void offerKeywords(const Text& t, std::size_t p, unsigned char c, const Keyword (&table)[N], Candidate& best)
{
    for (const Keyword& k : table) {
        if (static_cast<unsigned char>(k.text[0]) == c)
            best.offer(keywordLength(t, p, k), k.code);
    }
}

// "U+" then up to six hex digits and question marks (hex digits first, six
// in all, at least one), or a range "U+h-h".
std::size_t unicodeRange(const Text& t, std::size_t p)
{
    if (Text::lower(t.at(p)) != 'u' || t.at(p + 1) != '+')
        return 0;
    const std::size_t start = p + 2;
    std::size_t hex = 0;
    while (hex < 6 && Text::isHex(t.at(start + hex)))
        ++hex;
    std::size_t marks = 0;
    while (hex + marks < 6 && t.at(start + hex + marks) == '?')
        ++marks;
    std::size_t best = (hex + marks > 0) ? 2 + hex + marks : 0;
    if (hex > 0 && t.at(start + hex) == '-') {
        std::size_t second = 0;
        while (second < 6 && Text::isHex(t.at(start + hex + 1 + second)))
            ++second;
        if (second > 0 && 2 + hex + 1 + second > best)
            best = 2 + hex + 1 + second;
    }
    return best;
}

} // namespace

CSSScanner::CSSScanner(const char* text, std::size_t length, const CSSParserState& state)
    : m_text(static_cast<char*>(svg_malloc(length + 1))), m_end(0), m_state(state)
{
    if (m_text == nullptr)
        throw std::bad_alloc();
    if (length != 0)
        std::memcpy(m_text, text, length);
    m_text[length] = 0;
    // A NUL byte ends the input, as it would end a C string.
    m_end = std::strlen(m_text);
}

CSSScanner::~CSSScanner()
{
    svg_free(m_text);
}

// The patterns that can match are chosen by the first byte, so each token
// costs the few patterns that may start there, offered in the table's
// order so that the longest match wins and ties go to the first listed.
std::size_t CSSScanner::matchToken(std::size_t p, uint32_t* code) const
{
    const Text t(reinterpret_cast<const unsigned char*>(m_text), m_end);
    const unsigned char c = t.at(p);
    Candidate best;

    switch (c) {
    case '/':
        if (t.at(p + 1) == '*' && p + 2 < m_noCommentEndFrom) {
            const char* close = nullptr;
            for (std::size_t i = p + 2; i + 1 < m_end; ++i) {
                if (m_text[i] == '*' && m_text[i + 1] == '/') {
                    close = m_text + i;
                    break;
                }
            }
            // Remember a failed search: a text full of "/*" would otherwise
            // be searched to its end from every one of them.
            if (close == nullptr)
                m_noCommentEndFrom = p + 2;
            if (close != nullptr) {
                *code = 0;  // a comment: skipped by the caller
                return std::size_t(close - (m_text + p)) + 2;
            }
        }
        break;
    case '<':
        best.offer(t.literal(p, "<!--") ? 4 : 0, kCSSCDO);
        break;
    case '-':
        best.offer(t.literal(p, "-->") ? 3 : 0, kCSSCDC);
        break;
    case '~':
        best.offer(t.at(p + 1) == '=' ? 2 : 0, kCSSIncludes);
        break;
    case '|':
        best.offer(t.at(p + 1) == '=' ? 2 : 0, kCSSDashMatch);
        break;
    case '"':
    case '\'':
        best.offer(t.quoted(p), kCSSString);
        break;
    case '#': {
        const std::size_t n = t.name(p + 1);
        best.offer(n ? n + 1 : 0, kCSSHash);
        break;
    }
    case '@': {
        for (const Keyword& k : kAtKeywords) {
            uint32_t atCode = k.code;
            if ((atCode == kCSSImportSym && m_state.finished_imports)
                || (atCode == kCSSCharsetSym && m_state.finished_charset))
                atCode = kCSSAtKeyword;
            best.offer(keywordLength(t, p, k), atCode);
        }
        const std::size_t n = t.ident(p + 1);
        best.offer(n ? n + 1 : 0, kCSSAtKeyword);
        break;
    }
    case ';':
    case '}':
        best.offer(1, c);
        break;
    default:
        break;
    }

    // Names: pseudo-class keywords, identifiers, url(, functions and
    // unicode ranges all start like an identifier.
    if (Text::isLetter(c) || Text::isNonAscii(c) || c == '\\') {
        const unsigned char first = Text::lower(c);
        offerKeywords(t, p, first, kPseudoKeywords, best);
        const std::size_t identLength = t.ident(p);
        best.offer(identLength, kCSSIdent);
        if (first == 'u' && t.literal(p, "url(")) {
            const std::size_t open = p + 4;
            const std::size_t lead = t.white(open);
            if (const std::size_t s = t.quoted(open + lead, true)) {
                const std::size_t after = open + lead + s;
                const std::size_t trail = t.white(after);
                if (t.at(after + trail) == ')')
                    best.offer(after + trail + 1 - p, kCSSURI);
            }
            const std::size_t u = t.unquotedURL(open + lead);
            best.offer(u ? 4 + lead + u : 0, kCSSURI);
        }
        offerKeywords(t, p, first, kFunctions, best);
        if (identLength != 0 && t.at(p + identLength) == '(')
            best.offer(identLength + 1, kCSSFunction);
        if (first == 'u')
            best.offer(unicodeRange(t, p), kCSSUnicodeRange);
    }

    // Numbers, with a unit, a percent sign or any other name after them.
    if (Text::isDigit(c) || c == '.') {
        if (const std::size_t number = t.num(p)) {
            const std::size_t withExp = number + t.exponent(p + number);
            for (const Keyword& unit : kUnits) {
                std::size_t n = 0;
                if (withExp > number && t.literal(p + withExp, unit.text))
                    n = withExp + unit.length;
                else if (t.literal(p + number, unit.text))
                    n = number + unit.length;
                best.offer(n, unit.code);
            }
            if (t.at(p + withExp) == '%')
                best.offer(withExp + 1, kCSSPercentage);
            else if (t.at(p + number) == '%')
                best.offer(number + 1, kCSSPercentage);
            if (withExp > number) {
                const std::size_t n = t.ident(p + withExp);
                best.offer(n ? withExp + n : 0, kCSSDimen);
                best.offer(withExp, kCSSNumber);
            }
            const std::size_t n = t.ident(p + number);
            best.offer(n ? number + n : 0, kCSSDimen);
            best.offer(number, kCSSNumber);
        }
    }

    // w "+" w, w ">" w, w "," w, w "{" w, and white space alone.
    if (Text::isSpace(c) || c == '+' || c == '>' || c == ',' || c == '{') {
        const std::size_t lead = t.white(p);
        const unsigned char op = t.at(p + lead);
        if (op == '+' || op == '>' || op == ',' || op == '{')
            best.offer(lead + 1 + t.white(p + lead + 1), op);
        best.offer(lead, kCSSS);
    }
    best.offer(1, c);
    *code = best.code;
    return best.length;
}

CSSScannedToken CSSScanner::next()
{
    for (;;) {
        CSSScannedToken token;
        if (m_pos >= m_end) {
            token.lexeme = m_text + m_end;
            return token;
        }
        uint32_t code = 0;
        const std::size_t length = matchToken(m_pos, &code);
        if (code == 0) {
            m_pos += length;  // a comment
            continue;
        }
        if ((code == ';' || code == '}') && m_state.backup_semicolon_or_closecurly) {
            // Error recovery stops here and leaves the character unread.
            token.lexeme = m_text + m_pos;
            return token;
        }
        token.code = code;
        token.lexeme = m_text + m_pos;
        token.length = length;
        m_pos += length;
        if (code == kCSSS && !m_state.report_ws)
            continue;
        return token;
    }
}
