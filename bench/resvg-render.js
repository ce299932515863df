// Renders one SVG file to PNG through resvg (the npm package
// @resvg/resvg-js), scaled to the given width, for render-bench.sh.
// Usage: node resvg-render.js MODULES_DIR IN.svg OUT.png WIDTH
'use strict';
const fs = require('fs');
const path = require('path');
const [modules, input, output, width] = process.argv.slice(2);
const { Resvg } = require(path.join(modules, '@resvg', 'resvg-js'));
const svg = fs.readFileSync(input);
const resvg = new Resvg(svg, { fitTo: { mode: 'width', value: Number(width) }, font: { loadSystemFonts: true } });
fs.writeFileSync(output, resvg.render().asPng());
