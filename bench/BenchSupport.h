// What the benchmarks share: a plain document for the engine's DOM, a
// clock, and the process's peak memory. Run by hand only.
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

template <typename Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of `runs` timings: the least disturbed by the rest of the machine.
template <typename Work>
double bestSecondsOf(int runs, Work&& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double t = secondsOf(work);
        best = t < best ? t : best;
    }
    return best;
}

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
