// The view host's part of printing: its document as PostScript.
#include "XtVistane.h"

#include "PostScriptPrinting.h"

void XtVistane::print(std::FILE* file, int x, int y, int width, int height, bool embedded, int, int)
{
    printViewAsPostScript(*this, file, x, y, width, height, embedded);
}
