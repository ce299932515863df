/*
 * Forwards each block to the parser; without one, decoding fails.
 */
#include "XPParserAdapter.h"

#include "XPParser.h"

bool XPParserAdapter::decode(const char* data, int length, bool last)
{
    return m_parser && m_parser->parse(data, length, last);
}
