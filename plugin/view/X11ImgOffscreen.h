// A buffer in the plug-in's memory sent to the window with XPutImage. For
// windows other than 24 bits deep with 8 bits per colour the view object
// renders "RGB" and each blit converts the area through a conversion table.
#ifndef X11_IMG_OFFSCREEN_H
#define X11_IMG_OFFSCREEN_H

#include <X11/Xutil.h>

#include "X11Offscreen.h"

struct X11ConvTable;

class X11ImgOffscreen : public X11Offscreen {
public:
    X11ImgOffscreen(Display* display, Window window, int x, int y, int width, int height);
    ~X11ImgOffscreen() override;

    bool isValid() const override { return m_valid; }
    void blit(Drawable drawable, int x, int y, int width, int height) override;
    void flush() override;

    const X11ConvTable* convTable() const { return m_table; }

private:
    XImage m_image{};
    X11ConvTable* m_table = nullptr;
};

#endif // X11_IMG_OFFSCREEN_H
