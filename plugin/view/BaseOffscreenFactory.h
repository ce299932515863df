// Makes the off-screen buffer of a view host. The default factory makes
// plain memory buffers; the X window's host makes buffers its server can
// copy from.
#ifndef BASE_OFFSCREEN_FACTORY_H
#define BASE_OFFSCREEN_FACTORY_H

class BaseOffscreen;

class BaseOffscreenFactory {
public:
    virtual ~BaseOffscreenFactory() = default;
    // A new buffer, or null when none can be made (an empty or too large
    // size, no memory).
    virtual BaseOffscreen* createOffscreen(int x, int y, int width, int height);

    // The factory of the process, which lives as long as the library.
    static BaseOffscreenFactory* defaultFactory();
};

#endif // BASE_OFFSCREEN_FACTORY_H
