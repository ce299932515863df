// Drives one hostile input through everything a loaded document goes
// through: the decoder chain, the parser in blocks of any size, a walk of
// the tree, printing, cloning, normalising, collection and teardown. Used by
// the mutation test and by longer local fuzzing runs, so that both exercise
// the same paths. Header only: no part of the library.
#ifndef XP_PARSER_FUZZ_SUPPORT_H
#define XP_PARSER_FUZZ_SUPPORT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Decoder.h"
#include "XPDocument.h"
#include "XPDocumentFragment.h"
#include "XPDocumentType.h"
#include "XPElement.h"
#include "XPElementFactory.h"
#include "XPNamedNodeMap.h"
#include "XPParser.h"
#include "XPParserSink.h"

namespace xpfuzz {

// A plain document with the base factory; the root-element namespace is
// SVG's, so that seeds declaring it build the usual records.
class FuzzDocument : public XPDocument {
public:
    FuzzDocument()
        : XPDocument(nullptr)
        , m_factory(this)
    {
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                    XPString("http://www.w3.org/2000/svg"),
                                                    kNamespaceTypeRootElement, 1);
        setDefaultXPElementFactory(&m_factory);
    }
    ~FuzzDocument() override { setDefaultXPElementFactory(nullptr); }

private:
    XPElementFactory m_factory;
};

// How one input is fed: the block sizes come from a small generator so
// that a run is reproducible from its settings alone.
struct FeedPlan {
    uint32_t blockSeed = 1;
    uint32_t maxBlock = 64;
    bool expectSVGDocType = false;
    bool withDocTypeNode = false;
    bool acceptAny = false;
    bool intoFragment = false;
    bool useParserBuffer = false;
};

struct FuzzOutcome {
    bool parsed = false;
    int32_t errorCode = 0;
    std::size_t nodes = 0;
    std::size_t printed = 0;
};

inline uint32_t nextBlock(uint32_t& state, uint32_t maxBlock)
{
    state = state * 1664525u + 1013904223u;
    return 1 + (state >> 8) % (maxBlock ? maxBlock : 1);
}

// Reads every node, attribute and name of a branch without recursion.
inline std::size_t walk(const XPNode* top, std::size_t& characters)
{
    std::size_t nodes = 0;
    const XPNode* node = top;
    while (node) {
        ++nodes;
        characters += node->getNodeName().length() + node->getNodeValue().length()
                      + node->getLocalName().length() + node->getPrefix().length();
        if (XPNamedNodeMap* map = node->getXPAttributes()) {
            // item() walks the map from its start: a few through the DOM
            // (which makes nodes of them), the rest as records, so that an
            // element with thousands of attributes stays cheap to read.
            const uint32_t length = map->getLength();
            for (uint32_t i = 0; i < length && i < 8; ++i) {
                const XPNode* attribute = map->item(i);
                characters += attribute->getNodeName().length() + attribute->getNodeValue().length()
                              + attribute->getNamespaceURI().length();
            }
            for (int32_t i = 0; i < map->getPairCount(); ++i)
                characters += map->getPair(i).m_name.length() + map->getPair(i).m_value.length();
        }
        if (const XPNode* child = node->getXPFirstChild()) {
            node = child;
            continue;
        }
        while (node && node != top && !node->getXPNextSibling())
            node = node->getXPParentNode();
        node = node && node != top ? node->getXPNextSibling() : nullptr;
    }
    return nodes;
}

inline bool feed(Decoder* chain, const std::string& bytes, const FeedPlan& plan)
{
    uint32_t state = plan.blockSeed;
    std::size_t at = 0;
    bool ok = true;
    do {
        const std::size_t n = std::min<std::size_t>(nextBlock(state, plan.maxBlock), bytes.size() - at);
        const bool last = at + n == bytes.size();
        ok = chain->decode(bytes.data() + at, static_cast<int>(n), last);
        at += n;
    } while (ok && at < bytes.size());
    return ok;
}

inline bool feedBuffer(XPParser& parser, const std::string& bytes, const FeedPlan& plan)
{
    uint32_t state = plan.blockSeed;
    std::size_t at = 0;
    bool ok = true;
    do {
        const std::size_t n = std::min<std::size_t>(nextBlock(state, plan.maxBlock), bytes.size() - at);
        void* buffer = parser.getBuffer(static_cast<int32_t>(n));
        if (!buffer)
            return false;
        if (n)
            std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        ok = parser.parseBuffer(static_cast<int32_t>(n), at == bytes.size());
    } while (ok && at < bytes.size());
    return ok;
}

// Parses, uses and throws away one document built from `bytes`.
inline FuzzOutcome exercise(const std::string& bytes, const FeedPlan& plan)
{
    FuzzOutcome outcome;
    std::unique_ptr<FuzzDocument> document(new FuzzDocument());
    document->setAcceptAny(plan.acceptAny);
    if (plan.withDocTypeNode)
        document->setDoctype(new XPDocumentType(document.get(), XPString(), XPString(), XPString(), XPString()));
    XPDocumentFragment* fragment = plan.intoFragment ? document->createDocumentFragment() : nullptr;
    {
        XPParser parser(document.get(), XPString());
        if (plan.expectSVGDocType)
            parser.setExpectedDocTypeName(XPString("svg"));
        if (fragment)
            parser.setCurrentNode(fragment);
        if (plan.useParserBuffer) {
            outcome.parsed = feedBuffer(parser, bytes, plan);
        } else {
            Decoder* sink = new XPParserSink(&parser);
            Decoder* chain = bytes.size() >= 2 ? Decoder::findDecoder(bytes[0], bytes[1], sink) : sink;
            outcome.parsed = feed(chain, bytes, plan);
            delete chain;  // an inflating stage deletes the sink it owns
        }
        outcome.errorCode = parser.getErrorCode();
        (void)parser.getErrorLineNumber();
        (void)parser.getErrorColumnNumber();
        (void)parser.getErrorByteIndex();
        (void)parser.getExtErrorCode();
        (void)XPParser::errorMessageKey(outcome.errorCode);
        if (!outcome.parsed)
            parser.abortParse();
    }

    XPNode* top = fragment ? static_cast<XPNode*>(fragment) : document.get();
    std::size_t characters = 0;
    outcome.nodes = walk(top, characters);
    if (XPDocumentType* doctype = document->getXPDoctype())
        outcome.nodes += walk(doctype, characters);

    XPString markup;
    top->printNode(markup);
    outcome.printed = markup.length();

    if (XPNode* branch = fragment ? fragment->getXPFirstChild() : document->getDocumentElement()) {
        XPNode* clone = branch->cloneNode(true);
        if (clone) {
            clone->normalize();
            XPString copy;
            clone->printNode(copy);
            outcome.printed += copy.length();
            clone->cleanup();
        }
    }
    top->normalize();
    outcome.nodes += walk(top, characters);

    if (fragment) {
        fragment->cleanup();
    } else if (XPNode* root = document->getDocumentElement()) {
        document->removeChild(root);
        document->garbageCollect();
    }
    document.reset();
    outcome.printed += characters & 1;  // keep the reads observable
    return outcome;
}

} // namespace xpfuzz

#endif // XP_PARSER_FUZZ_SUPPORT_H
