// Marks the span of one parse: the parser's state is process-wide and a
// lock, were the parser ever used from more than one thread, would go here.
#ifndef CSS_PARSER_LOCKER_H
#define CSS_PARSER_LOCKER_H

class CSSParserLocker {
public:
    CSSParserLocker() {}
    ~CSSParserLocker() {}
    CSSParserLocker(const CSSParserLocker&) = delete;
    CSSParserLocker& operator=(const CSSParserLocker&) = delete;
    static void assertLocked() {}
};

#endif // CSS_PARSER_LOCKER_H
