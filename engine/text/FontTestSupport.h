// What the font tests share: a span of the layout engine over a range of
// characters, and a host that keeps the problems it is told about.
#ifndef FONT_TEST_SUPPORT_H
#define FONT_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "SVGContextAdapter.h"
#include "TLSpan.h"

namespace fonttest {

class TestSpan : public TLSpan {
public:
    TestSpan(int start, int end) : TLSpan(kTextSpan)
    {
        m_start = start;
        m_end = end;
    }
    TLSpan* newTLSpan() const override { return new TestSpan(*this); }
    void translateToGlyphs(SVGPort*, TLSpanList*, unsigned short*, int, bool, bool, SVGContext*) override {}
    float kern(int, TLSpan*, int, bool) override { return 0; }
};

struct Anomaly {
    SVGAnomalyType type;
    long code;
    long line;
    long column;
    std::string text;
};

class AnomalyHost : public SVGContextAdapter {
public:
    SVGDocument* getDocument() override { return nullptr; }
    void reportAnomaly(SVGAnomalyType type, long code, long line, long column, const XPString& text) override
    {
        anomalies.push_back({type, code, line, column, std::string(text.c_str(), text.length())});
    }

    std::vector<Anomaly> anomalies;
};

} // namespace fonttest

#endif // FONT_TEST_SUPPORT_H
