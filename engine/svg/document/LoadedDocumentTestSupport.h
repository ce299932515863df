// A fixture for tests of documents read from SVG text: parses a body into
// an svg root with the given author and user sheets, finds elements by id
// and reads their computed values as the dump writes them. Header only:
// no part of the library.
#ifndef LOADED_DOCUMENT_TEST_SUPPORT_H
#define LOADED_DOCUMENT_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CSSParser.h"
#include "RecordingSVGContext.h"
#include "SVGDocumentDump.h"
#include "SVGDrawDocument.h"
#include "SVGTestTables.h"
#include "StyleSheet.h"

namespace svgtest {

const char kSVGNamespaceURI[] = "http://www.w3.org/2000/svg";

// Runs the work on a thread whose stack holds `bytes`; false when no such
// thread could be made. A walk that took a call per tree level would need
// far more stack than the deep-tree tests give it.
inline bool runOnStackOf(size_t bytes, std::function<void()> work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool made = pthread_attr_setstacksize(&attributes, bytes) == 0
        && pthread_create(
               &thread, &attributes,
               [](void* argument) -> void* {
                   (*static_cast<std::function<void()>*>(argument))();
                   return nullptr;
               },
               &work) == 0;
    pthread_attr_destroy(&attributes);
    return made && pthread_join(thread, nullptr) == 0;
}

class LoadedDocumentTest : public ::testing::Test {
protected:
    LoadedDocumentTest() { buildLibraryTables(); }

    // A new document of the body inside <svg> (with rootAttributes), the
    // author sheets in order and the user sheet (when not empty) in force
    // while it is read.
    void load(const std::string& body, const std::vector<std::string>& authorSheets = {},
              const std::string& userSheet = std::string())
    {
        document.reset();
        userStyleSheet.reset();
        sheets.clear();
        if (!userSheet.empty()) {
            XPZString ignored;
            userStyleSheet.reset(CSSParser::parseString(userSheet.c_str(), -1, ignored, nullptr,
                                                        nullptr, XPString(), XPString(), nullptr));
        }
        context.userStyleSheet = userStyleSheet.get();
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        for (const std::string& text : authorSheets)
            document->appendStyleSheet(sheet(text.c_str()), true);
        parse(std::string("<svg xmlns=\"") + kSVGNamespaceURI
              + "\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + rootAttributes + ">" + body
              + "</svg>");
    }

    // A new document of the whole text, in the context as it is.
    void loadText(const std::string& text)
    {
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&context);
        context.document = document.get();
        parse(text);
    }

    void parse(const std::string& text)
    {
        ASSERT_TRUE(document->createParser());
        ASSERT_TRUE(document->parse(text.data(), static_cast<int>(text.size()), false)) << text;
        ASSERT_TRUE(document->parse(text.data(), 0, true)) << text;
    }

    // A sheet of the text made by the document; the test keeps it.
    StyleSheet* sheet(const char* text)
    {
        sheets.emplace_back(document->createStyleSheetFromString(XPString(text)));
        return sheets.back().get();
    }

    SVGElementImpl* byId(const char* id) const
    {
        return SVGElementImpl::toSVGElementImpl(document->getElementById(XPString(id)));
    }
    // The computed value as the dump writes it ("#ff0000", "12", ...).
    std::string value(const SVGElementImpl* element, const char* property) const
    {
        const std::string text = svgdump::traitText(*element, property);
        return text.substr(text.find('=') + 1);
    }
    std::string value(const char* id, const char* property) const
    {
        const SVGElementImpl* element = byId(id);
        EXPECT_NE(nullptr, element) << id;
        return element ? value(element, property) : std::string();
    }
    // A new element of the SVG namespace, not yet in the tree.
    SVGElementImpl* create(const char* name) const
    {
        return SVGElementImpl::toSVGElementImpl(
            document->createElementNS(XPString(kSVGNamespaceURI), XPString(name)));
    }

    // Written into the svg start tag by load.
    std::string rootAttributes;
    RecordingSVGContext context;
    std::unique_ptr<CSSStyleSheet> userStyleSheet;
    // A document's sheets belong to whoever put them there.
    std::vector<std::unique_ptr<StyleSheet>> sheets;
    std::unique_ptr<SVGDrawDocument> document;
};

} // namespace svgtest

#endif // LOADED_DOCUMENT_TEST_SUPPORT_H
