// The counted handle through which elements hold an image: each handle
// carries one reference to the representation and, when the
// representation lives in the render cache, one lock on it, so that an
// image in use is never purged. An image no handle holds stays cached,
// unlocked, until the cache purges it.
#ifndef SVG_IMAGE_H
#define SVG_IMAGE_H

class SVGImageRep;

class SVGImage {
public:
    SVGImage() = default;
    // Adopts one reference and one lock that the maker took for it.
    explicit SVGImage(SVGImageRep* rep) : m_rep(rep) {}
    SVGImage(const SVGImage& other);
    SVGImage& operator=(const SVGImage& other);
    ~SVGImage();

    SVGImageRep* get() const { return m_rep; }
    SVGImageRep* operator->() const { return m_rep; }
    explicit operator bool() const { return m_rep != nullptr; }
    void reset() { *this = SVGImage(); }

private:
    static void lock(SVGImageRep* rep);
    static void unlock(SVGImageRep* rep);

    SVGImageRep* m_rep = nullptr;
};

#endif // SVG_IMAGE_H
