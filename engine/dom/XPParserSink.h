// The last stage of a resource's decoder chain when the resource is XML:
// every block reaches the parser as it arrives, so the tree grows while the
// data comes in. Put an inflating stage in front with Decoder::findDecoder
// for gzip or zlib streams.
#ifndef XP_PARSER_SINK_H
#define XP_PARSER_SINK_H

#include "Decoder.h"

class XPParser;

class XPParserSink : public Decoder {
public:
    explicit XPParserSink(XPParser* parser) : m_parser(parser) {}
    // False as soon as the parser reports an error; the chain then stops.
    bool decode(const char* data, int length, bool last) override;

private:
    XPParser* m_parser;
};

#endif // XP_PARSER_SINK_H
