// Answers the engine's two script questions for a view host: a loaded
// document is started at once, and the ECMAScript types (exactly as
// written in the table, nothing else) switch on the engine's own
// interpreter.
#ifndef INTERNAL_SCRIPT_ENGINE_LOADER_H
#define INTERNAL_SCRIPT_ENGINE_LOADER_H

#include "BaseHostSupports.h"

class BaseSVGRenderer;

class InternalScriptEngineLoader : public BaseScriptEngineLoader {
public:
    explicit InternalScriptEngineLoader(BaseSVGRenderer* view) : m_view(view) {}

    // Starts the document; false tells the engine the host has done so.
    bool documentLoaded() override;
    void loadScriptEngine(const SOM_STR& type) override;

    bool isDocumentLoaded() const { return m_documentLoaded; }
    // Whether the internal interpreter serves the UTF-8 `type` of `length`
    // bytes (a whole, exact match).
    static bool isInternalScriptType(const char* type, int length);

private:
    BaseSVGRenderer* m_view;
    bool m_documentLoaded = false;
};

#endif // INTERNAL_SCRIPT_ENGINE_LOADER_H
