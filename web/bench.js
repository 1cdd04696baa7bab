// The page's benchmark in headless Chromium, opened from disk: the sizes of
// what it loads, the time until the checker is ready, and for each input the
// time from Check to the answer on the page (the file read from disk, handed
// to the worker, the run, the output handed back and shown) against the native
// tool's on the same file (hyperfine), with the run inside the worker apart.
//
//   node web/bench.js [--runs N] FILE...
//
// web/bench.sh builds what it needs and names the files; FDPRESERVE_PAGE and
// FDPRESERVE_BIN as for the tests. Prints figures; judges nothing but the
// verdicts, which must be the native tool's.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {beallitas, Ideiglenes, Indit, Nativ, Megnyit, Valasz, FajltNyit} = require('./test/browser');

let futasok = 10;
const fajlok = [];
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--runs') futasok = Number(process.argv[++i]);
  else fajlok.push(path.resolve(process.argv[i]));
}
if (!fajlok.length || !(futasok > 0)) {
  console.error('usage: node web/bench.js [--runs N] FILE...');
  process.exit(2);
}

const median = (t) => {
  const r = [...t].sort((a, b) => a - b);
  return r.length % 2 ? r[(r.length - 1) / 2] : (r[r.length / 2 - 1] + r[r.length / 2]) / 2;
};
const ms = (x) => x.toFixed(x < 10 ? 2 : 1);

// The native tool's median wall time in ms, as bench/run.sh takes it.
function NativIdo(fajl, n) {
  const mappa = Ideiglenes('web-bench');
  try {
    const json = path.join(mappa, 'h.json');
    childProcess.execFileSync('hyperfine', [
      '-N', '--style', 'none', '--warmup', '1', '--runs', String(n), '--export-json', json,
      beallitas.nativ + ' ' + fajl + ' ' + path.join(mappa, 'out'),
    ], {stdio: 'ignore'});
    return 1000 * JSON.parse(fs.readFileSync(json, 'utf8')).results[0].median;
  } finally {
    fs.rmSync(mappa, {recursive: true, force: true});
  }
}

(async () => {
  const wasm = path.join(beallitas.oldal, '..', 'web', 'fdpreserve_web.wasm');
  const script = fs.readFileSync(path.join(beallitas.oldal, 'fdpreserve.js'));
  const html = fs.readFileSync(path.join(beallitas.oldal, 'index.html'));
  console.log('sizes (bytes): module %d (gzip %d); fdpreserve.js %d (gzip %d); index.html %d',
              fs.statSync(wasm).size, zlib.gzipSync(fs.readFileSync(wasm), {level: 9}).length,
              script.length, zlib.gzipSync(script, {level: 9}).length, html.length);

  const bongeszo = await Indit();
  const cim = 'file://' + path.join(beallitas.oldal, 'index.html');
  try {
    const betoltesek = [];
    for (let i = 0; i < 5; ++i) {
      const lap = await Megnyit(bongeszo, cim);
      const b = await lap.evaluate(() => window.Fdpreserve.betoltve());
      console.log(JSON.stringify(b));
      betoltesek.push(b.kesz);
      await lap.close();
    }
    console.log('ready after loading (ms from navigation, median of 5): %s', ms(median(betoltesek)));
    const sor = (...mezok) => console.log(mezok[0].padEnd(20) + mezok.slice(1).map((m) => m.padStart(10)).join(''));
    sor('input', 'MB', 'native', 'page_1st', 'page', 'worker', 'page/nat', 'verdict');
    for (const fajl of fajlok) {
      const nativ = Nativ(fajl);
      const lap = await Megnyit(bongeszo, cim);
      await FajltNyit(lap, fajl);
      const magyar = new TextDecoder('iso-8859-2').decode(nativ.kimenet).trimEnd().split('\n').pop();
      const oldal = [];
      const munkas = [];
      let elso = null;
      for (let i = 0; i <= futasok; ++i) {
        const v = await Valasz(lap, () => lap.click('#check'), 600000);
        if (v.allapot !== 0 || v.magyar !== 'The tool writes ' + magyar + '.') {
          throw new Error(fajl + ': the page says ' + v.itelet + ', the tool ' + magyar);
        }
        // The first run compiles the module's hot code; the rest are warm.
        if (i === 0) elso = v.osszesen;
        else {
          oldal.push(v.osszesen);
          munkas.push(v.futas);
        }
      }
      await lap.close();
      const n = NativIdo(fajl, Math.max(futasok, 10));
      const o = median(oldal);
      sor(path.basename(fajl, '.txt'), (fs.statSync(fajl).size / 1e6).toFixed(2), ms(n), ms(elso), ms(o),
          ms(median(munkas)), (o / n).toFixed(2) + 'x', magyar.startsWith('nem') ? 'no' : 'yes');
    }
    console.log('times in ms; page: Check to the answer shown (median of %d warm runs), worker: ' +
                'the run inside the worker', futasok);
  } finally {
    await bongeszo.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
