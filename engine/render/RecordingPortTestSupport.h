// A port without a surface that records, by name and in order, the calls
// the drawing frame and the drawing document make of it: graphics states,
// matrices, clips, masks, transparency groups, options and the export
// callbacks. It can act as an exporting port, and its mask ports record
// into the same list. Header only: no part of the library.
#ifndef RECORDING_PORT_TEST_SUPPORT_H
#define RECORDING_PORT_TEST_SUPPORT_H

#include <algorithm>
#include <string>
#include <vector>

#include "SVGPortTestSupport.h"
#include "XPMemory.h"

namespace rendertest {

class RecordingPort : public svgtest::TestPort {
public:
    explicit RecordingPort(std::vector<std::string>* log = nullptr)
        : m_log(log ? log : &m_ownLog)
    {
    }

    void GSave() override
    {
        note("GSave");
        TestPort::GSave();
    }
    void GRestore() override
    {
        note("GRestore");
        TestPort::GRestore();
    }
    void Concat(const SVGMatrix* matrix) override
    {
        note("Concat");
        TestPort::Concat(matrix);
    }
    void Clip() override { note("Clip"); }
    void ClipEverything() override { note("ClipEverything"); }
    void RectClip(short left, short top, short right, short bottom) override
    {
        note("RectClip");
        rectClips.push_back(SVGInt16Rect(left, top, right, bottom));
    }
    unsigned long SetPortOptions(unsigned long options) override
    {
        note("SetPortOptions " + std::to_string(options));
        const unsigned long previous = m_options;
        m_options = options;
        return previous;
    }
    void SetXORMode(bool on) override { note(on ? "SetXORMode on" : "SetXORMode off"); }
    void Fill() override { note("Fill"); }
    void Stroke() override { note("Stroke"); }
    void setClipRectIsApplied(bool applied) override
    {
        note(applied ? "ClipRectApplied" : "ClipRectNotApplied");
        TestPort::setClipRectIsApplied(applied);
    }

    void SetMask(_SVGImageRecord* mask, bool flag) override
    {
        note(flag ? "SetMask share" : "SetMask");
        maskSet = mask;
    }
    void StartTransparencyGroup(const SVGInt16Rect* bounds, bool isolated, bool knockout,
                                float opacity, float second, SVGBlendingMode mode,
                                SVGColorInterpolation interpolation) override
    {
        note("StartTransparencyGroup");
        groupBounds.push_back(*bounds);
        TestPort::StartTransparencyGroup(bounds, isolated, knockout, opacity, second, mode,
                                         interpolation);
    }
    void EndTransparencyGroup() override
    {
        note("EndTransparencyGroup");
        TestPort::EndTransparencyGroup();
    }
    // A mask port of this kind that records into the same list, and a
    // mask record over the device rectangle it was asked for.
    SVGPort* beginMask(const SVGInt16Rect& rect) override
    {
        note("beginMask");
        maskRects.push_back(rect);
        if (refuseMasks)
            return nullptr;
        auto* child = new RecordingPort(m_log);
        child->setClipRect(SVGInt16Rect(-32768, -32768, 32767, 32767));
        return child;
    }
    _SVGImageRecord* endMask(SVGPort* child) override
    {
        note("endMask");
        delete child;
        void* memory = svg_malloc(sizeof(_SVGImageRecord));
        auto* record = new (memory) _SVGImageRecord();
        record->bounds = maskRects.empty() ? SVGInt16Rect() : maskRects.back();
        record->baseAddress = svg_malloc(16);
        ++masksMade;
        return record;
    }

    // Exporting.
    bool isImport() override { return exporting; }
    bool canDoMaskElement() override { return exporting; }
    int beginUnknownElement(const XPNode*) override
    {
        note("beginUnknownElement");
        return exportAnswer;
    }
    void endUnknownElement() override { note("endUnknownElement"); }
    int textNode(XPText*) override
    {
        note("textNode");
        return 0;
    }
    int commentNode(XPComment*) override
    {
        note("commentNode");
        return 0;
    }

    const std::vector<std::string>& calls() const { return *m_log; }
    bool called(const std::string& name) const
    {
        return std::find(m_log->begin(), m_log->end(), name) != m_log->end();
    }
    void clearCalls() { m_log->clear(); }

    bool exporting = false;
    int exportAnswer = 0;
    bool refuseMasks = false;
    int masksMade = 0;
    _SVGImageRecord* maskSet = nullptr;
    std::vector<SVGInt16Rect> rectClips;
    std::vector<SVGInt16Rect> groupBounds;
    std::vector<SVGInt16Rect> maskRects;

protected:
    void note(const std::string& call) { m_log->push_back(call); }

private:
    std::vector<std::string> m_ownLog;
    std::vector<std::string>* m_log;
    unsigned long m_options = 0;
};

} // namespace rendertest

#endif // RECORDING_PORT_TEST_SUPPORT_H
