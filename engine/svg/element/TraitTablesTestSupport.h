// Test support for the element trait tables and the animators: the real
// tables built once per test program (after the atoms, as at library
// load), and a document whose elements are made with the value classes'
// lists. Header only: no part of the library.
#ifndef TRAIT_TABLES_TEST_SUPPORT_H
#define TRAIT_TABLES_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "CSSParser.h"
#include "CSSValue.h"
#include "CTraitAnimator.h"
#include "CTraitContainer.h"
#include "SVGAtom.h"
#include "RecordingSVGContext.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGElementTestSupport.h"
#include "SVGElementTraitTables.h"
#include "SVGElementValueClasses.h"
#include "XPAtom.h"

namespace tabletest {

struct BuiltTables {
    SVGAtom atoms;
    BuiltTables() { SVGElementTraitTables::build(); }
    ~BuiltTables() { SVGElementTraitTables::release(); }
};

inline void buildTables()
{
    static BuiltTables tables;
}

inline int atom(const char* text)
{
    return XPAtom::stringID(XPString(text));
}

inline const CTraitContainer* property(const char* name)
{
    const int id = atom(name);
    return id >= 0 ? CTraitContainer::m_pGlobalTraitContainers[id] : nullptr;
}

inline std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

typedef std::initializer_list<std::pair<const char*, const char*>> Attributes;

class TableTest : public ::testing::Test {
protected:
    struct Tables {
        Tables() { buildTables(); }
    };

    TableTest() : document(&context)
    {
        root = detached("svg", SVGSVGElementValues::m_pClassTraitList).release();
        document.appendChild(root);
    }

    // An element of the value class's list with the attributes, outside
    // the document.
    std::unique_ptr<SVGElementImpl> detached(const char* name, CTraitContainer* list,
                                             Attributes attributes = {})
    {
        std::unique_ptr<SVGElementImpl> e(new svgtest::TestElement(
            XPString(name), XPString(), nullptr, nullptr, &document, list));
        for (const auto& attribute : attributes)
            e->setAttribute(XPString(attribute.first), XPString(attribute.second));
        return e;
    }
    // The same appended to the parent (the root when none is given), so
    // that it is in the document and has parsed its attributes.
    SVGElementImpl* make(const char* name, CTraitContainer* list, Attributes attributes = {},
                         SVGElementImpl* parent = nullptr)
    {
        SVGElementImpl* e = detached(name, list, attributes).release();
        (parent ? parent : root)->appendChild(e);
        return e;
    }

    // The value the element holds (or its default) in the block.
    template <class T>
    static const T& value(const SVGElementImpl* e, const char* name, bool isCSS = false,
                          ValuesBlockSelector block = kBaseValues)
    {
        const void* found = e->getTraitList().getTraitValueOrDefault(block, atom(name), isCSS);
        EXPECT_NE(nullptr, found) << name;
        static const T none{};
        return found ? *static_cast<const T*>(found) : none;
    }
    // The property's value after inheritance.
    template <class T>
    static const T& computed(const SVGElementImpl* e, const char* name,
                             ValuesBlockSelector block = kAnimatedValues)
    {
        const void* found =
            property(name)->getComputedTraitValue(e, block, true, false, nullptr, nullptr);
        return *static_cast<const T*>(found);
    }
    // Stores "name: text" as the cascade would.
    static void store(SVGElementImpl* e, const char* name, const char* text)
    {
        std::unique_ptr<CSSValue> css(CSSParser::parseCSSValue(XPString(text)));
        ASSERT_NE(nullptr, css) << text;
        e->setInternalProperty(atom(name), *css);
    }
    // The animator of the trait, the element prepared for animation.
    static std::unique_ptr<CTraitAnimator> animate(SVGElementImpl* e, const char* name,
                                                   SVGAttributeType type, unsigned int mask)
    {
        CTraitList& list = e->getTraitList();
        std::unique_ptr<CTraitAnimator> animator(
            list.getTraitAnimator(atom(name), type, mask, e, nullptr));
        list.prepareForAnimation(e);
        return animator;
    }

    Tables tables;
    svgtest::RecordingSVGContext context;
    SVGDocument document;
    SVGElementImpl* root;
};

} // namespace tabletest

#endif // TRAIT_TABLES_TEST_SUPPORT_H
