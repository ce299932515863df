// Character data: UTF-8 text edited by character offsets. Offsets and
// counts are UTF-16 positions, which equal characters for text of the
// Basic Multilingual Plane. A text child of an owned attribute reports
// every change to the attribute's element.
#ifndef XP_CHARACTER_DATA_H
#define XP_CHARACTER_DATA_H

#include "XPNode.h"

class XPCharacterData : public XPNode {
public:
    XPCharacterData(XPDocument* document, uint16_t nodeType, const XPString& data);
    XPCharacterData(const XPCharacterData& other);
    ~XPCharacterData() override;

    int getClass() const override { return 6; }
    XPString getNodeName() const override;
    XPString getNodeValue() const override { return getData(); }
    void setNodeValue(const XPString& value) override { setData(value); }

    virtual XPString getData() const;
    virtual void setData(const XPString& data);
    virtual uint32_t getLength() const;
    virtual XPString substringData(uint32_t offset, uint32_t count) const;
    // Bytes, for the parser's consecutive character data.
    virtual void append(const char* bytes, uint32_t count);
    virtual void appendData(const XPString& data);
    virtual void insertData(uint32_t offset, const XPString& data);
    virtual void deleteData(uint32_t offset, uint32_t count);
    virtual void replaceData(uint32_t offset, uint32_t count, const XPString& data);

    static const XPString& poundText();
    static const XPString& poundComment();
    static const XPString& poundCDATASection();
    // Frees the buffers of the shared node names; answers 1.
    static int releaseStatics();

protected:
    // Stores without telling an owning element.
    void setDataQuietly(const XPString& data) { m_data = data; }
    void notifyOwnerElement();
    // Bounds-checked character count of the data (raises 1 past it).
    uint32_t checkedOffset(uint32_t offset) const;

    static XPString s_poundText;
    static XPString s_poundComment;
    static XPString s_poundCDATASection;

private:
    XPString m_data;
};

#endif // XP_CHARACTER_DATA_H
