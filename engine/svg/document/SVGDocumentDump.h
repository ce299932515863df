// A readable dump of an SVG document's tree for tests and the
// svgdoc-dump tool: one line per node, indented by depth, with each
// element's name, class, namespace, flag bits, change state and id, and
// the value chosen for each trait asked for (the computed value of a
// property, the element's own value or the default of an attribute).
// Header only: no part of the library.
#ifndef SVG_DOCUMENT_DUMP_H
#define SVG_DOCUMENT_DUMP_H

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "CColorTraitContainers.h"
#include "CEnumTraitContainers.h"
#include "CGeometryTraitContainers.h"
#include "CLengthTraitContainers.h"
#include "CListTraitContainers.h"
#include "CScalarTraitContainers.h"
#include "CStringTraitContainers.h"
#include "SVGDocument.h"
#include "SVGElementImpl.h"
#include "SVGLength.h"
#include "SVGMatrix.h"
#include "SVGPaint.h"
#include "SVGRGBAQuad.h"
#include "SVGStringList.h"
#include "XPAtom.h"
#include "XPCharacterData.h"
#include "XPDocumentType.h"
#include "XPProcessingInstruction.h"

namespace svgdump {

// The length is passed along with the pointer, so a value that holds a zero character is not cut
// short there.
inline std::string text(const XPString& value)
{
    return std::string(value.c_str(), value.length());
}

// The class of an object as its source names it.
template <class T>
std::string className(const T& object)
{
    // Since T is taken by reference, typeid gives the run-time class of a polymorphic object, not
    // the declared one. The demangled buffer comes from malloc and must be freed here; when
    // demangling fails the raw name is used, and freeing null does nothing.
    int status = 0;
    const char* mangled = typeid(object).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // A placeholder goes by the name of the class it stands for.
    const std::string placeholder = "svgplaceholder::";
    // For example, "svgplaceholder::Foo" becomes "Foo". A name shorter than the prefix simply
    // compares unequal.
    if (name.compare(0, placeholder.size(), placeholder) == 0)
        name.erase(0, placeholder.size());
    return name;
}

inline std::string quoted(const std::string& value)
{
    // Line breaks are escaped so that a node whose text spans lines still takes one line of the
    // dump. The loop uses unsigned char so that bytes from 0x80 up do not look negative and fall
    // into the control character branch; they pass through unchanged.
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20) {
            // Four characters and the terminator fit: the byte 1 becomes \x01.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

inline std::string number(double value)
{
    char buffer[32];
    // %g keeps six significant digits, so 0.5 prints as 0.5 and 1234567 as 1.23457e+06. Values
    // that differ only beyond the sixth digit look the same in a dump.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string rgb(unsigned r, unsigned g, unsigned b)
{
    char buffer[16];
    // Masking keeps each component to two digits, so the result always has seven characters: 255,
    // 128, 0 gives #ff8000.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
    return buffer;
}

inline std::string lengthText(const SVGLength& length)
{
    // Indexed by the unit code, so the order must follow the codes up to kSVGLengthPc. Code 5
    // prints px; entry 0 also serves for codes outside the table.
    static const char* const kUnits[] = {"?",  "",   "%",  "em", "ex", "px",
                                         "cm", "mm", "in", "pt", "pc"};
    // A keyword has no number and unit to print, so it is handled before the table is consulted.
    if (length.unit == kSVGLengthKeyword)
        return "keyword " + std::to_string(length.keyword());
    const int unit = length.unit >= 0 && length.unit <= kSVGLengthPc ? length.unit : 0;
    return number(length.value) + kUnits[unit];
}

inline std::string colorText(const SVGColor& color)
{
    // The special states are asked first, and the first that holds decides the text; the
    // components are printed only when none does.
    if (color.hasNone())
        return "none";
    if (color.hasUnknown())
        return "unknown";
    if (color.hasCurrent())
        return "currentColor";
    return rgb(color.getRed(), color.getGreen(), color.getBlue());
}

// The value at `value` as its container's family stores it.
inline std::string valueText(const CTraitContainer* container, const void* value)
{
    if (!value)
        return "(none)";
    // The container alone says how to read the untyped value, so each cast must match its
    // container's family. A dynamic_cast also accepts derived classes, so a narrower family has to
    // be tested before any family it derives from; keep that in mind when adding or moving a test.
    if (dynamic_cast<const CSVGPaintTraitContainer*>(container)) {
        const auto& paint = *static_cast<const SVGPaint*>(value);
        if (paint.hasPaintServer())
            return "url(" + text(paint.getPaintServer()) + ") " + colorText(paint);
        return colorText(paint);
    }
    if (dynamic_cast<const CSVGColorTraitContainer*>(container))
        return colorText(*static_cast<const SVGColor*>(value));
    if (dynamic_cast<const CColorTraitContainer*>(container)) {
        const auto& quad = *static_cast<const SVGRGBAQuad*>(value);
        return rgb(quad.r, quad.g, quad.b);
    }
    // Pairs and arrays are shown by size only, and leave here before the single length cast below
    // could be applied to them.
    if (dynamic_cast<const CSVGLengthPairTraitContainer*>(container)
        || dynamic_cast<const CSVGLengthArrayTraitContainer*>(container))
        return "(" + std::to_string(container->getTraitValueByteSize()) + " bytes)";
    if (dynamic_cast<const CSVGLengthTraitContainer*>(container))
        return lengthText(*static_cast<const SVGLength*>(value));
    if (dynamic_cast<const CEnumTraitContainer*>(container)
        || dynamic_cast<const CIntTraitContainer*>(container))
        return std::to_string(*static_cast<const int32_t*>(value));
    if (dynamic_cast<const CFloatTraitContainer*>(container))
        return number(*static_cast<const float*>(value));
    if (dynamic_cast<const CXPStringTraitContainer*>(container))
        return quoted(text(*static_cast<const XPString*>(value)));
    if (dynamic_cast<const CSVGStringListTraitContainer*>(container)) {
        const auto& list = *static_cast<const SVGStringList*>(value);
        return "[" + text(list.BuildDelimitedString(',')) + "]";
    }
    if (dynamic_cast<const CTransformTraitContainer*>(container)) {
        const auto& m = *static_cast<const SVGMatrix*>(value);
        return "matrix(" + number(m.a) + " " + number(m.b) + " " + number(m.c) + " "
            + number(m.d) + " " + number(m.e) + " " + number(m.f) + ")";
    }
    // A family with no reader above is shown by its size, since its bytes cannot be interpreted
    // here.
    return "(" + std::to_string(container->getTraitValueByteSize()) + " bytes)";
}

// "name=value" of one trait of the element; empty when the element has no
// such trait.
inline std::string traitText(const SVGElementImpl& element, const std::string& name)
{
    const XPString key(name.c_str());
    // The name is looked up in two atom tables, the second only when the first does not know it. A
    // name in neither gives the empty string, which elementLine leaves out of the line.
    int atom = XPAtom::stringID(key);
    if (atom == XPAtom::kNotAnAtom)
        atom = XPAtom::kelvoNSStringID(key);
    if (atom == XPAtom::kNotAnAtom)
        return std::string();
    // The range test guards the array index. An atom outside the range, or one whose slot is null,
    // is looked up in the element's own trait list instead.
    const CTraitContainer* container = atom >= 0 && atom < SVGAtom::kAtomCount
        ? CTraitContainer::m_pGlobalTraitContainers[atom]
        : nullptr;
    const void* value = nullptr;
    if (container) {
        value = element.getComputedTraitValue(atom, nullptr, container->traitIsCSSProperty(),
                                              false);
    } else {
        container = element.getTraitList().getTraitContainer(atom, false);
        if (!container)
            return std::string();
        value = element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    }
    return name + "=" + valueText(container, value);
}

inline std::string elementLine(const SVGElementImpl& element,
                               const std::vector<std::string>& traits)
{
    // Builds a line such as: rect [Foo] ns=1.2 flags=0x0010 changed id="a" width=10px. The
    // "changed" and "id" parts appear only when they apply, and the traits follow in the order
    // asked for.
    std::string line = text(element.getNodeName()) + " [" + className(element) + "]";
    if (const XPNamespace* ns = element.getNamespace())
        line += " ns=" + std::to_string(ns->getType()) + "." + std::to_string(ns->getVersion());
    // Nine characters of text, up to six hex digits and the terminator fit; snprintf cuts off
    // anything longer.
    char flags[16];
    std::snprintf(flags, sizeof flags, " flags=0x%04x", element.getFlags());
    line += flags;
    if (element.elementChanged())
        line += " changed";
    if (!element.getId().empty())
        line += " id=" + quoted(text(element.getId()));
    for (const std::string& trait : traits) {
        const std::string value = traitText(element, trait);
        if (!value.empty())
            line += " " + value;
    }
    return line;
}

inline std::string nodeLine(const XPNode& node, const std::vector<std::string>& traits)
{
    switch (node.getXPNodeType()) {
    case ELEMENT_NODE: {
        // An element that does not convert to SVGElementImpl has no flags or traits to read, so it
        // gets just its name and class.
        if (const SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(&node))
            return elementLine(*element, traits);
        return text(node.getNodeName()) + " [" + className(node) + "]";
    }
    case TEXT_NODE:
        return quoted(text(node.getNodeValue())) + " [" + className(node) + "]";
    case CDATA_SECTION_NODE:
        return "<![CDATA[" + quoted(text(node.getNodeValue())) + "]]> [" + className(node) + "]";
    case COMMENT_NODE:
        return "<!--" + quoted(text(node.getNodeValue())) + "-->";
    case PROCESSING_INSTRUCTION_NODE:
        return "<?" + text(node.getNodeName()) + " " + quoted(text(node.getNodeValue())) + "?> ["
            + className(node) + "]";
    default:
        return text(node.getNodeName()) + " [" + className(node) + "]";
    }
}

// The whole document, the document type first.
inline std::string dump(const XPDocument& document, const std::vector<std::string>& traits = {})
{
    std::string out = "#document [" + className(document) + "]\n";
    if (const XPDocumentType* doctype = document.getXPDoctype()) {
        out += "  <!DOCTYPE " + text(doctype->getName()) + " public="
            + quoted(text(doctype->getPublicId())) + ">\n";
    }
    // Walked without one nested call per level: documents may be deep.
    const XPNode* root = &document;
    const XPNode* node = root->getXPFirstChild();
    size_t depth = 0;
    while (node) {
        // Children of the document are at depth 0 and get two spaces, which sets them under the
        // #document line; a node at depth 2 gets six.
        out += std::string(2 + 2 * depth, ' ') + nodeLine(*node, traits) + "\n";
        if (const XPNode* child = node->getXPFirstChild()) {
            node = child;
            ++depth;
            // Children come before siblings, so the sibling search below runs only for a node
            // without children.
            continue;
        }
        // Climbs until a node with a next sibling is found. With a holding b, b holding c, and d
        // after a, the walk goes from c at depth 2 up to b and a, then on to d at depth 0.
        // Reaching the root sets node to null before the root's own siblings can be asked for, and
        // that ends both loops.
        while (node && !node->getXPNextSibling()) {
            node = node->getXPParentNode();
            if (node == root)
                node = nullptr;
            else if (depth > 0)
                --depth;
        }
        if (node)
            node = node->getXPNextSibling();
    }
    return out;
}

} // namespace svgdump

#endif // SVG_DOCUMENT_DUMP_H
