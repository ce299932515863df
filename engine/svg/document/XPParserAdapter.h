// The last stage of an SVG document's decoding chain: the DOM's parser
// sink, which hands the plain bytes to the document's XML parser and
// leaves the parser alone when it is deleted.
#ifndef XP_PARSER_ADAPTER_H
#define XP_PARSER_ADAPTER_H

#include "XPParserSink.h"

using XPParserAdapter = XPParserSink;

#endif // XP_PARSER_ADAPTER_H
