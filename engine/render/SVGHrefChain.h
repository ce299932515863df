// A walk along the "xlink:href" references of gradients or patterns: the
// first element, then the element its reference names while that is of
// the kind the walk accepts, and so on. Every element is visited once:
// the walk ends before an element it has already visited, so a cycle of
// any length ends, and the visited elements are kept in a hashed set so
// that a long chain costs no more than its length.
#ifndef SVG_HREF_CHAIN_H
#define SVG_HREF_CHAIN_H

#include <unordered_set>

class SVGElementImpl;

class SVGHrefChain {
public:
    // Whether the walk may go on to the element.
    typedef bool (*Accept)(const SVGElementImpl& element);

    SVGHrefChain(const SVGElementImpl* first, Accept accept);
    SVGHrefChain(const SVGHrefChain&) = delete;
    SVGHrefChain& operator=(const SVGHrefChain&) = delete;

    // The element being visited; null once the walk has ended.
    const SVGElementImpl* current() const { return m_current; }
    // Whether the walk ends after the current element.
    bool isLast() const { return m_next == nullptr; }
    // Goes on to the next element.
    void advance();

    // The element the element's "xlink:href" names, or null.
    static const SVGElementImpl* referencedElement(const SVGElementImpl& element);

private:
    // The element after the current one, or null.
    const SVGElementImpl* findNext() const;

    Accept m_accept;
    const SVGElementImpl* m_current;
    const SVGElementImpl* m_next = nullptr;
    std::unordered_set<const SVGElementImpl*> m_visited;
};

#endif // SVG_HREF_CHAIN_H
