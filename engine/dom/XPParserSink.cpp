/*
 * Hands each block straight to the parser; without one, decode fails.
 */
#include "XPParserSink.h"

#include "XPParser.h"

bool XPParserSink::decode(const char* data, int length, bool last)
{
    return m_parser && m_parser->parse(data, length, last);
}
