// Test doubles for the CSS object model's tests: a parser that understands
// just enough text to exercise the object model's use of parsed results, a
// recording style parent element, a recording host context and a document
// whose root vocabulary is SVG. Header only: no part of the library.
#ifndef STYLE_TEST_SUPPORT_H
#define STYLE_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSStyleDeclaration.h"
#include "CSSTextParser.h"
#include "CSSValue.h"
#include "CSSPrimitiveValue.h"
#include "ICSSStyleParentElement.h"
#include "MediaList.h"
#include "StyleSheet.h"
#include "XPContext.h"
#include "XPDOMImplementation.h"
#include "XPDocument.h"
#include "XPElement.h"

namespace styletest {

inline std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

inline std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Declarations "name:value [!priority]" separated by ";"; values are
// identifiers, or numbers when they start with a digit; the value "bogus"
// (or an empty one) does not parse. "@media a,b{}" is the only sheet.
class FakeParser : public ICSSTextParser {
public:
    CSSStyleDeclaration* parseStyleAttribute(const XPString& text) override
    {
        auto* block = new CSSStyleDeclaration();
        std::string rest = str(text);
        while (!trimmed(rest).empty()) {
            const auto end = rest.find(';');
            CSSPropertyDeclaration* declaration = parsePropertyDeclaration(
                XPString(rest.substr(0, end).c_str()));
            if (declaration == nullptr) {
                delete block;
                return nullptr;
            }
            block->appendPropertyDeclaration(declaration);
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        }
        return block;
    }

    CSSRule* parseRule(const XPString& text) override
    {
        if (str(text) == "bogus")
            return nullptr;
        return new CSSUnknownRule(text, nullptr, nullptr);
    }

    CSSValue* parseCSSValue(const XPString& text) override
    {
        const std::string value = trimmed(str(text));
        if (value == "inherit")
            return new CSSValue(CSS_INHERIT);
        return valueOf(value);
    }

    CSSPropertyDeclaration* parsePropertyDeclaration(const XPString& text) override
    {
        requests.push_back(str(text));
        std::string declaration = str(text);
        const auto colon = declaration.find(':');
        if (colon == std::string::npos)
            return nullptr;
        std::string value = declaration.substr(colon + 1);
        std::string priority;
        const auto bang = value.find('!');
        if (bang != std::string::npos) {
            priority = trimmed(value.substr(bang + 1));
            value = value.substr(0, bang);
        }
        CSSValue* parsed = valueOf(trimmed(value));
        if (parsed == nullptr)
            return nullptr;
        return new CSSPropertyDeclaration(XPString(trimmed(declaration.substr(0, colon)).c_str()),
                                          parsed, XPString(priority.c_str()));
    }

    CSSStyleSheet* parseString(const char* text, long length, XPNode*, CSSStyleSheet*,
                               const XPString&, const XPString&, MediaList*) override
    {
        const std::string source(text, static_cast<size_t>(length));
        const std::string prefix = "@media ";
        if (source.compare(0, prefix.size(), prefix) != 0 || source.find("bogus") != std::string::npos)
            return nullptr;
        std::string media = source.substr(prefix.size(), source.find('{') - prefix.size());
        auto* list = new MediaList();
        while (!media.empty()) {
            const auto comma = media.find(',');
            list->appendMedium(XPString(trimmed(media.substr(0, comma)).c_str()));
            media = comma == std::string::npos ? std::string() : media.substr(comma + 1);
        }
        auto* rules = new CSSRuleList();
        rules->appendRule(new CSSMediaRule(list, nullptr, XPString(source.c_str()), nullptr, nullptr));
        return new CSSStyleSheet(false, nullptr, nullptr, nullptr, XPString(), XPString(), nullptr,
                                 rules);
    }

    std::vector<std::string> requests;

private:
    static CSSValue* valueOf(const std::string& value)
    {
        if (value.empty() || value == "bogus")
            return nullptr;
        if (value[0] >= '0' && value[0] <= '9')
            return new CSSValue(CSS_NUMBER, XPString(value.c_str()));
        return new CSSValue(CSS_IDENT, XPString(value.c_str()));
    }
};

// A parser that rejects every text, for the object model's handling of
// text that does not parse whatever parser is linked in.
class RejectingParser : public ICSSTextParser {
public:
    CSSStyleDeclaration* parseStyleAttribute(const XPString&) override { return nullptr; }
    CSSRule* parseRule(const XPString&) override { return nullptr; }
    CSSValue* parseCSSValue(const XPString&) override { return nullptr; }
    CSSPropertyDeclaration* parsePropertyDeclaration(const XPString&) override { return nullptr; }
    CSSStyleSheet* parseString(const char*, long, XPNode*, CSSStyleSheet*, const XPString&,
                               const XPString&, MediaList*) override
    {
        return nullptr;
    }
};

// Installs a parser for the lifetime of the scope and then puts back the
// one that was there (nested scopes unwind in order).
class ParserScope {
public:
    explicit ParserScope(ICSSTextParser* parser) : m_previous(&CSSTextParser::get())
    {
        CSSTextParser::install(parser);
    }
    ~ParserScope() { CSSTextParser::install(m_previous); }
    ParserScope(const ParserScope&) = delete;
    ParserScope& operator=(const ParserScope&) = delete;

private:
    ICSSTextParser* m_previous;
};

class RecordingStyleParent : public ICSSStyleParentElement {
public:
    void setStyleAttribute(const XPString& text) override { styleTexts.push_back(str(text)); }
    void recomputeProperty(const XPString& name) override { recomputed.push_back(str(name)); }

    std::vector<std::string> styleTexts;
    std::vector<std::string> recomputed;
};

class RecordingContext : public XPContext {
public:
    void cleanup() override {}
    void nodeDeleted(XPNode*) override {}
    void mapDeleted(XPNamedNodeMap*) override {}
    void sibsListDeleted(XPSibsList*) override {}
    void tagListDeleted(XPTagList*) override {}
    void implementationDeleted(XPDOMImplementation*) override {}
    void cssStyleDeclDeleted(void* data) override { deletedDeclarationData.push_back(data); }
    void eventListenerRemoved(XPEventListener*) override {}
    XPEventListener* createEventListener(XPNode*, const XPString&, const XPString&) override
    {
        return nullptr;
    }
    XPDOMImplementation* getDOMImplementation() override { return &implementation; }

    XPDOMImplementation implementation;
    std::vector<void*> deletedDeclarationData;
};

constexpr const char* kSVGNamespaceURI = "http://www.w3.org/2000/svg";

// A document whose root vocabulary (type 64) is SVG 1.0.
class SVGTestDocument : public XPDocument {
public:
    explicit SVGTestDocument(XPContext* context = nullptr) : XPDocument(context)
    {
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                    XPString(kSVGNamespaceURI),
                                                    kNamespaceTypeRootElement, 2);
    }

    // A detached SVG element; the document keeps it alive until it is
    // attached somewhere.
    XPElement* element(const char* name, XPNode* parent = nullptr)
    {
        auto* e = new XPElement(this, XPString(name), nullptr, XPString(name), XPString(),
                                getNamespaceCatalog()->find(kNamespaceTypeRootElement, 2), 0);
        if (parent != nullptr)
            parent->appendXPChild(e);
        return e;
    }
};

} // namespace styletest

#endif // STYLE_TEST_SUPPORT_H
