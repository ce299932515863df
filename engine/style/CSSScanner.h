// The CSS scanner: splits CSS text into tokens, taking the longest match
// at each position (patterns listed first win ties) and matching letters
// without regard to case. Bytes are single characters; 0x80 to 0xFF count
// as name characters; a NUL byte ends the input.
#ifndef CSS_SCANNER_H
#define CSS_SCANNER_H

#include <cstddef>
#include <cstdint>

#include "XPMemory.h"

struct CSSParserState;

struct CSSScannedToken {
    uint32_t code = 0;        // a CSSTokenCode or a character code; 0 at the end
    const char* lexeme = nullptr;
    std::size_t length = 0;
};

class CSSScanner : public XPAllocated {
public:
    // Works on a private copy of the text. Throws std::bad_alloc when the
    // copy cannot be made.
    CSSScanner(const char* text, std::size_t length, const CSSParserState& state);
    ~CSSScanner();
    CSSScanner(const CSSScanner&) = delete;
    CSSScanner& operator=(const CSSScanner&) = delete;

    // The next token; the lexeme stays valid while the scanner lives.
    CSSScannedToken next();

private:
    std::size_t matchToken(std::size_t pos, uint32_t* code) const;

    char* m_text;
    std::size_t m_end;
    std::size_t m_pos = 0;
    // No comment closes at or after this position.
    mutable std::size_t m_noCommentEndFrom = SIZE_MAX;
    const CSSParserState& m_state;
};

#endif // CSS_SCANNER_H
