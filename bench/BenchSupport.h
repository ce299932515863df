// What the benchmarks of the document model share: a plain document for
// the engine's DOM, the clock, and the process's peak memory. Run by hand
// only.
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchTiming.h"
#include "XPDocument.h"
#include "XPDocumentType.h"
#include "XPElementFactory.h"
#include "XPNamespace.h"

namespace bench {

constexpr const char* kSVGNamespace = "http://www.w3.org/2000/svg";

// The engine's document model with the base element factory and SVG as the
// root-element vocabulary; a document type node receives a DOCTYPE.
class BenchDocument : public XPDocument {
public:
    BenchDocument()
        : XPDocument(nullptr)
        , m_factory(this)
    {
        getNamespaceCatalog()->addFamiliarNamespace(XPString::emptyNonNullXPString(),
                                                    XPString(kSVGNamespace),
                                                    kNamespaceTypeRootElement, 1);
        setDefaultXPElementFactory(&m_factory);
        setDoctype(new XPDocumentType(this, XPString(), XPString(), XPString(), XPString()));
    }
    ~BenchDocument() override { setDefaultXPElementFactory(nullptr); }

private:
    XPElementFactory m_factory;
};

// A line of /proc/self/status in kilobytes ("VmHWM" peak, "VmRSS" now).
inline long statusKB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Starts the peak ("VmHWM") afresh from what the process holds now.
inline void resetPeakMemory()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

} // namespace bench

#endif // BENCH_SUPPORT_H
