// Makes the page's folder from the build's pieces:
//
//   node bundle.js OUT GLUE WASM WORKER PAGE HTML EXAMPLE...
//
// OUT/index.html is HTML as it is; OUT/fdpreserve.js holds, in order, the
// module's bytes in base64, the worker's source (the Emscripten glue GLUE and
// WORKER) as one string, the EXAMPLE files' bytes in base64, and PAGE. A page
// opened from disk can load a script but can fetch nothing, so whatever the
// page needs at run time has to be inside that one script.
'use strict';
const fs = require('fs');
const path = require('path');

const [out, glue, wasm, worker, page, html, ...examples] = process.argv.slice(2);
if (!examples.length) {
  console.error('usage: node bundle.js OUT GLUE WASM WORKER PAGE HTML EXAMPLE...');
  process.exit(2);
}

const base64 = (file) => fs.readFileSync(file).toString('base64');
const text = (file) => fs.readFileSync(file, 'utf8');

const peldak = examples.map((file) => ({nev: path.basename(file), bajtok: base64(file)}));
const script = [
  '// fdpreserve in the browser, made by web/bundle.js from the build: do not edit.',
  '\'use strict\';',
  'const FDPRESERVE_WASM = ' + JSON.stringify(base64(wasm)) + ';',
  'const FDPRESERVE_WORKER = ' + JSON.stringify(text(glue) + '\n' + text(worker)) + ';',
  'const FDPRESERVE_PELDAK = ' + JSON.stringify(peldak) + ';',
  text(page),
].join('\n');

fs.mkdirSync(out, {recursive: true});
fs.writeFileSync(path.join(out, 'fdpreserve.js'), script);
fs.copyFileSync(html, path.join(out, 'index.html'));
