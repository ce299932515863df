// The context menu every view starts with, as a plain document scripts
// may change: a "menu" with its "header" and the view's commands, each
// "item" carrying its action as "action" and "id" and its localised label
// ("&" before the mnemonic letter) as text.
#ifndef SVG_DEFAULT_CONTEXT_MENU_H
#define SVG_DEFAULT_CONTEXT_MENU_H

class SVGScriptableRenderer;
class SVGScriptXMLDocument;

// A new document with the view as its context.
SVGScriptXMLDocument* SVGBuildDefaultContextMenu(SVGScriptableRenderer* view);

#endif // SVG_DEFAULT_CONTEXT_MENU_H
