// What the font manager's tests share: a host that hands out a font
// context and a settable default family and keeps the problems it is told
// about, and documents read from SVG text in it, whose managers are the
// text layer's. Header only: no part of the library.
#ifndef FONT_MANAGER_TEST_SUPPORT_H
#define FONT_MANAGER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGFontManagerImpl.h"
#include "SVGTestTables.h"

namespace fonttest {

struct ReportedAnomaly {
    SVGAnomalyType type;
    long code;
    long line;
    long column;
    std::string text;
    bool operator==(const ReportedAnomaly& other) const
    {
        return type == other.type && code == other.code && line == other.line
            && column == other.column && text == other.text;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ReportedAnomaly& anomaly)
{
    return out << anomaly.type << " " << std::hex << anomaly.code << std::dec << " "
               << anomaly.line << " " << anomaly.column << " " << anomaly.text;
}

class FontHost : public svgtest::RecordingSVGContext {
public:
    void* getFontContext() override { return fontContext; }
    XPString getDefaultFontFamily() const override { return XPString(defaultFamily.c_str()); }
    void reportAnomaly(SVGAnomalyType type, long code, long line, long column,
                       const XPString& text) override
    {
        anomalies.push_back({type, code, line, column, svgtest::utf8(text)});
    }

    // The host's own highlight colours (none: the built-in ones) and its
    // focus.
    const SVGPaint* getSystemSelectionBackground() override { return selectionBackground; }
    const SVGPaint* getSystemSelectionForeground() override { return selectionForeground; }
    bool hasFocus() const override { return focus; }

    void* fontContext = nullptr;
    std::string defaultFamily = "ArialMT";
    const SVGPaint* selectionBackground = nullptr;
    const SVGPaint* selectionForeground = nullptr;
    bool focus = true;
    std::vector<ReportedAnomaly> anomalies;
};

// Documents made while it lives have the text layer's font manager.
class FontDocument {
public:
    FontDocument()
    {
        svgtest::buildLibraryTables();
        SVGFontManagerImpl::installFactory();
    }
    ~FontDocument()
    {
        document.reset();
        SVGFontManager::setFactory(nullptr);
    }

    // A new document of the body inside <svg>.
    void load(const std::string& body)
    {
        document.reset();
        document = std::make_unique<SVGDrawDocument>(&host);
        host.document = document.get();
        const std::string text = "<svg xmlns='http://www.w3.org/2000/svg'>" + body + "</svg>";
        ASSERT_TRUE(document->createParser());
        ASSERT_TRUE(document->parse(text.data(), static_cast<int>(text.size()), false)) << text;
        ASSERT_TRUE(document->parse(text.data(), 0, true)) << text;
    }

    SVGFontManager* manager() const { return document->getFontManager(); }

    FontHost host;
    std::unique_ptr<SVGDrawDocument> document;
};

} // namespace fonttest

#endif // FONT_MANAGER_TEST_SUPPORT_H
