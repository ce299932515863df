// The last stage of a document's decoding chain: hands the plain bytes to
// the document's XML parser.
#ifndef XP_PARSER_ADAPTER_H
#define XP_PARSER_ADAPTER_H

#include "Decoder.h"

class XPParser;

class XPParserAdapter : public Decoder {
public:
    // The parser is borrowed: deleting the adapter leaves it alone.
    explicit XPParserAdapter(XPParser* parser) : m_parser(parser) {}

    bool decode(const char* data, int length, bool last) override;

private:
    XPParser* m_parser;
};

#endif // XP_PARSER_ADAPTER_H
