// The host context of a document that lives inside another one's host (an
// SVG image, a document a reference points into): the user's settings,
// fonts, preferences and the status line are the parent's, passed on;
// what is the inner document's own (its addresses, its viewport) is left
// to the derived context.
#ifndef SVG_CHILD_CONTEXT_H
#define SVG_CHILD_CONTEXT_H

#include "SVGContextAdapter.h"

class SVGChildContext : public SVGContextAdapter {
public:
    // The parent is the context of the document this one lives in; null
    // leaves the adapter's answers.
    explicit SVGChildContext(SVGContext* parent) : m_parent(parent) {}

    void nodeDeleted(XPNode* node) override;
    XPDOMImplementation* getDOMImplementation() override;
    void* getFontContext() override;
    XPString getDefaultFontFamily() const override;
    float getDefaultFontSize() const override;
    bool getDefaultShapeAntiAlias() const override;
    bool getDefaultTextAntiAlias() const override;
    bool getDefaultImageAntiAlias() const override;
    float getDefaultGreekTextSize() const override;
    void doSafeAutoUpdateCheck() override;
    void switchOffAutoUpdateForThisSession() override;
    XPString getAutoUpdatePlatformString() override;
    bool autoUpdateIsPermittedOnHostInThisSituation() override;
    bool internetConnectionIsPresent() override;
    bool queryUserToUpgrade() override;
    void clearPreferenceEntry(const XPString& section, const XPString& key) override;
    XPString getPreferenceString(const XPString& section, const XPString& key) const override;
    void setPreferenceString(const XPString& section, const XPString& key,
                             const XPString& value) override;
    bool getPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override;
    bool setPreferenceStruct(const XPString& section, const XPString& key, void* buffer,
                             unsigned long size) override;
    int64_t getSystemTime() override;
    void debugModeAlert(const char* text) override;
    bool setFocus(bool focus) override;
    XPString getMediaType() const override;
    void setCursor(SVGCursor cursor) override;
    XPString getUserSystemLanguage() override;
    float getResolution() const override;
    void gotoLocation(const XPString& url, const XPString& target) override;
    void showStatus(const unsigned short* text) override;
    void showDefaultStatus() override;
    void setDefaultStatus(const unsigned short* text, unsigned long priority) override;
    void clearDefaultStatus() override;
    const unsigned short* getDefaultStatus() const override;

protected:
    SVGContext* parent() const { return m_parent; }

private:
    SVGContext* m_parent;
};

#endif // SVG_CHILD_CONTEXT_H
