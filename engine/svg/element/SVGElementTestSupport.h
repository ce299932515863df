// An element of no class of its own for tests of the element base: it
// follows the simple elements' change rule and records what it is told.
// Header only: no part of the library.
#ifndef SVG_ELEMENT_TEST_SUPPORT_H
#define SVG_ELEMENT_TEST_SUPPORT_H

#include <utility>
#include <vector>

#include "SVGElementImpl.h"

namespace svgtest {

class TestElement : public SVGElementImpl {
public:
    using SVGElementImpl::SVGElementImpl;
    TestElement(const TestElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new TestElement(*this); }
    void traitValueChanged(ValuesBlockSelector block, int atom) override
    {
        m_traitChanges.emplace_back(block, atom);
        SVGElementImpl::traitValueChanged(block, atom);
    }
    void valuesChanged(ValuesBlockSelector block) override { m_valuesChanges.push_back(block); }
    void setElementChanged(bool changed, bool notifyParent) override
    {
        m_elementChanges.emplace_back(changed, notifyParent);
        setSimpleElementChanged(changed, notifyParent);
    }
    void childElementChanged(const SVGInt16Rect& area) override
    {
        m_childAreas.push_back(area);
        SVGElementImpl::childElementChanged(area);
    }

    // What the element was told, in order.
    const std::vector<std::pair<ValuesBlockSelector, int>>& getTraitChanges() const
    {
        return m_traitChanges;
    }
    const std::vector<ValuesBlockSelector>& getValuesChanges() const { return m_valuesChanges; }
    const std::vector<std::pair<bool, bool>>& getElementChanges() const
    {
        return m_elementChanges;
    }
    const std::vector<SVGInt16Rect>& getChildAreas() const { return m_childAreas; }
    void forgetNotices()
    {
        m_traitChanges.clear();
        m_valuesChanges.clear();
        m_elementChanges.clear();
        m_childAreas.clear();
    }

    using SVGElementImpl::setPresentationStyle;

    // A member of the form the id registry's walk calls: counts the calls,
    // and adds one to the int the argument points at.
    void mark(void* counter)
    {
        ++marks;
        if (counter)
            ++*static_cast<int*>(counter);
    }
    int marks = 0;

private:
    std::vector<std::pair<ValuesBlockSelector, int>> m_traitChanges;
    std::vector<ValuesBlockSelector> m_valuesChanges;
    std::vector<std::pair<bool, bool>> m_elementChanges;
    std::vector<SVGInt16Rect> m_childAreas;
};

} // namespace svgtest

#endif // SVG_ELEMENT_TEST_SUPPORT_H
