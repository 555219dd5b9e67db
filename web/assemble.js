// Writes the one file of the page: the template with its styles, the
// program's WebAssembly compressed with gzip and in base64 in a data block (a
// script element of a type no browser runs: less than half the text for the
// browser to read before the script starts), and one script, the program's
// module and then the page's view; the styles and the script are each allowed by their hash in
// the Content-Security-Policy.
// Usage: node assemble.js TEMPLATE STYLE PROGRAM_JS PROGRAM_WASM VIEW_JS VERSION OUTPUT
'use strict';
const fs = require('fs');
const crypto = require('crypto');
const zlib = require('zlib');

const [template, style, program, wasm, viewScript, version, output] = process.argv.slice(2);
const read = (path) => fs.readFileSync(path, 'utf8');
const css = read(style);
const wasmText = zlib.gzipSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
const script = `${read(program)}\n${read(viewScript)}`;
// Neither may end its element early.
if (/<\/script/i.test(script) || /<\/style/i.test(css)) {
  console.error('assemble.js: a closing tag inside the script or the styles');
  process.exit(1);
}
const hash = (text) => `sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}`;
const values = {
  STYLE: css,
  SCRIPT: script,
  STYLE_HASH: hash(css),
  SCRIPT_HASH: hash(script),
  VERSION: version,
  PROGRAM: wasmText,
};
// One pass, so that nothing put in is read as a placeholder again.
const page = read(template).replace(/@([A-Z_]+)@/g, (whole, name) => {
  if (!(name in values)) throw new Error(`assemble.js: no value for ${whole}`);
  return values[name];
});
fs.writeFileSync(`${output}.part`, page);
fs.renameSync(`${output}.part`, output);
