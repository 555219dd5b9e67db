// Writes the one file of the page: the template with its styles; the
// window's markup with what the program shows at its start, and the places
// of its controls added to the styles (window_markup.js); the first script,
// which the markup needs before the program starts (number_format.js,
// early.js), and before it the one that fits the window to the page
// (fit.js); the program's WebAssembly compressed with gzip and in base64 in
// a data block (a script element of a type no browser runs: less than half
// the text for the browser to read before the script starts), and the
// program's layout table as JSON in another, as the program writes it; and the
// script, the program's module and then the page's view. The styles and
// both scripts are each allowed by their hash in the Content-Security-Policy.
// Usage: node assemble.js TEMPLATE STYLE PROGRAM_JS PROGRAM_WASM VIEW_JS PRERENDER_JS VERSION OUTPUT
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');
const { prerender } = require('./window_markup.js');

const [template, style, program, wasm, viewScript, prerenderProgram, version, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

prerender(path.resolve(prerenderProgram), 'en-GB').then(({ markup, layout, early, size }) => {
  const css = `${read(style)}\n/* The window's controls at their places, from the layout table. */\n${markup.css}`;
  const wasmText = zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
  const firstScript = `'use strict';\nconst unitfundPrerendered = ${JSON.stringify(early)};\n` +
    `${read(path.join(__dirname, 'number_format.js'))}\n${read(path.join(__dirname, 'early.js'))}`;
  const fitScript = `const unitfundWindowSize = ${JSON.stringify(size)};\n${read(path.join(__dirname, 'fit.js'))}`;
  const script = `${read(program)}\n${read(viewScript)}`;
  // None may end its element early.
  if ([script, fitScript, firstScript].some((s) => /<\/script/i.test(s)) || /<\/style/i.test(css)) {
    console.error('assemble.js: a closing tag inside a script or the styles');
    process.exit(1);
  }
  const hash = (text) => `sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}`;
  const values = {
    STYLE: css,
    FIT: fitScript,
    FIT_HASH: hash(fitScript),
    EARLY: firstScript,
    SCRIPT: script,
    STYLE_HASH: hash(css),
    EARLY_HASH: hash(firstScript),
    SCRIPT_HASH: hash(script),
    VERSION: version,
    PROGRAM: wasmText,
    // No "<" that could end its element.
    LAYOUT: JSON.stringify(layout).replace(/</g, '\\u003c'),
    DIAGRAM: markup.parts.diagram,
    CONTROLS: markup.parts.controls,
    STEPS: markup.parts.steps,
  };
  // One pass, so that nothing put in is read as a placeholder again.
  const page = read(template).replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`assemble.js: no value for ${whole}`);
    return values[name];
  });
  fs.writeFileSync(`${output}.part`, page);
  fs.renameSync(`${output}.part`, output);
}).catch((error) => {
  console.error('assemble.js:', error);
  process.exit(1);
});
