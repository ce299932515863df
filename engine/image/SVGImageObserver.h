// What an image element (or feImage primitive) hears from the image it
// shows: the image's status and extent whenever its transfer ends.
#ifndef SVG_IMAGE_OBSERVER_H
#define SVG_IMAGE_OBSERVER_H

class SVGImageRep;

class SVGImageObserver {
public:
    // True when the observer took the news.
    virtual bool imageUpdate(const SVGImageRep& rep, int status, int x, int y, int width,
                             int height) = 0;
    virtual ~SVGImageObserver() = default;
};

#endif // SVG_IMAGE_OBSERVER_H
