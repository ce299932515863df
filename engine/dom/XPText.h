// Text nodes and CDATA sections (a text node of type 4).
#ifndef XP_TEXT_H
#define XP_TEXT_H

#include "XPCharacterData.h"

class XPText : public XPCharacterData {
public:
    // The first `count` bytes of `bytes` (count -1: up to the NUL).
    XPText(XPDocument* document, const char* bytes, int32_t count);
    // The byte range [start, start + count) of `data`.
    XPText(XPDocument* document, const XPString& data, uint32_t start, uint32_t count);
    XPText(const XPText& other);
    ~XPText() override;

    // The text of the first `count` bytes (count -1: up to the NUL; null
    // bytes give the null string). Short runs of white space share their
    // buffers with equal runs made before.
    static XPString textOf(const char* bytes, int32_t count);

    int getClass() const override { return getXPNodeType() == CDATA_SECTION_NODE ? 11 : 9; }
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    // Splits at a character offset; answers the new node holding the tail.
    virtual XPText* splitText(uint32_t offset);

    void coerceToCDATASection() { setNodeTypeInPlace(CDATA_SECTION_NODE); }
};

class XPCDATASection : public XPText {
public:
    XPCDATASection(XPDocument* document, const char* bytes, int32_t count);
    XPCDATASection(XPDocument* document, const XPString& data, uint32_t start, uint32_t count);
    XPCDATASection(const XPCDATASection& other);
    ~XPCDATASection() override;

    int getClass() const override { return 11; }
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;
};

#endif // XP_TEXT_H
