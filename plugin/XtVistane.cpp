#include "XtVistane.h"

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
