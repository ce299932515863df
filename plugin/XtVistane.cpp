#include "XtVistane.h"

XtVistane::XtVistane()
{
    setRenderingOptions(1);
}

void XtVistane::attachTo(void* widget, bool)
{
    m_widget = widget;
}

void XtVistane::detach(bool)
{
    m_widget = nullptr;
}

void XtVistane::setupSupportObjects()
{
}

bool XtVistane::setSize(int width, int height)
{
    if (width == m_width && height == m_height)
        return false;
    setClientRect(width, height);
    m_width = width;
    m_height = height;
    return true;
}

void XtVistane::blitToScreen(int, int, int, int)
{
}
