// The page's benchmark in headless Chromium, opened from disk: the sizes of
// what it loads, the time until the checker is ready, and for each input the
// time from Check to the answer on the page (the file read from disk, handed
// to the worker, the run, the output handed back and shown) against the native
// tool's on the same file (hyperfine), with the run inside the worker apart;
// then the time the companion's report takes after the answer, against the
// native companion's.
//
//   node web/bench.js [--rounds N] [--runs N] FILE...
//
// Each round loads the page afresh, opens the file, checks it once (the first
// check) and N times more (3), and runs the native tool and its companion 3
// times each (5 rounds).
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

let korok = 5;
let futasok = 3;
const fajlok = [];
for (let i = 2; i < process.argv.length; ++i) {
  if (process.argv[i] === '--rounds') korok = Number(process.argv[++i]);
  else if (process.argv[i] === '--runs') futasok = Number(process.argv[++i]);
  else fajlok.push(path.resolve(process.argv[i]));
}
if (!fajlok.length || !(korok > 0) || !(futasok > 0)) {
  console.error('usage: node web/bench.js [--rounds N] [--runs N] FILE...');
  process.exit(2);
}

const median = (t) => {
  const r = [...t].sort((a, b) => a - b);
  return r.length % 2 ? r[(r.length - 1) / 2] : (r[r.length / 2 - 1] + r[r.length / 2]) / 2;
};
const ms = (x) => x.toFixed(x < 10 ? 2 : 1);

// The native tool's median wall time in ms, as bench/run.sh takes it; with
// `tars`, the companion's on the same file, its report thrown away.
function NativIdo(fajl, n, tars = false) {
  const mappa = Ideiglenes('web-bench');
  try {
    const json = path.join(mappa, 'h.json');
    childProcess.execFileSync('hyperfine', [
      '-N', '--style', 'none', '--warmup', '1', '--runs', String(n), '--export-json', json,
      tars ? beallitas.magyarazo + ' ' + fajl : beallitas.nativ + ' ' + fajl + ' ' + path.join(mappa, 'out'),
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
      betoltesek.push((await lap.evaluate(() => window.Fdpreserve.betoltve())).kesz);
      await lap.close();
    }
    console.log('ready after loading (ms from navigation, median of 5): %s', ms(median(betoltesek)));
    const sor = (...mezok) => console.log(mezok[0].padEnd(20) + mezok.slice(1).map((m) => m.padStart(10)).join(''));
    sor('input', 'MB', 'native', 'page_1st', 'page', 'worker', '1st/nat', 'page/nat', 'explain',
        'report', 'rep_wkr', 'verdict');
    for (const fajl of fajlok) {
      const nativ = Nativ(fajl);
      const magyar = new TextDecoder('iso-8859-2').decode(nativ.kimenet).trimEnd().split('\n').pop();
      const elsok = [];
      const oldal = [];
      const munkas = [];
      const nativok = [];
      const jelentesek = [];
      const jelentesMunkas = [];
      const tarsak = [];
      // Rounds of a fresh page (its first check, then warm ones) and the
      // native tool in turn, so that both meet the same load on the machine.
      for (let kor = 0; kor < korok; ++kor) {
        const lap = await Megnyit(bongeszo, cim);
        await FajltNyit(lap, fajl);
        for (let i = 0; i <= futasok; ++i) {
          const v = await Valasz(lap, () => lap.click('#check'), 600000);
          if (v.allapot !== 0 || v.magyar !== 'The tool writes ' + magyar + '.') {
            throw new Error(fajl + ': the page says ' + v.itelet + ', the tool ' + magyar);
          }
          if (v.jelentesAllapot !== (v.orzo ? 0 : 1)) {
            throw new Error(fajl + ': the report ended with status ' + v.jelentesAllapot);
          }
          // The first check after loading runs code not yet optimised.
          if (i === 0) {
            elsok.push(v.osszesen);
          } else {
            oldal.push(v.osszesen);
            munkas.push(v.futas);
            jelentesek.push(v.jelentesKesz - v.osszesen);
            jelentesMunkas.push(v.jelentesFutas);
          }
        }
        await lap.close();
        nativok.push(NativIdo(fajl, 3));
        tarsak.push(NativIdo(fajl, 3, true));
      }
      const n = median(nativok);
      const o = median(oldal);
      sor(path.basename(fajl, '.txt'), (fs.statSync(fajl).size / 1e6).toFixed(2), ms(n),
          ms(median(elsok)), ms(o), ms(median(munkas)), (median(elsok) / n).toFixed(2) + 'x',
          (o / n).toFixed(2) + 'x', ms(median(tarsak)), ms(median(jelentesek)),
          ms(median(jelentesMunkas)), magyar.startsWith('nem') ? 'no' : 'yes');
    }
    console.log('times in ms, medians over %d rounds; native: hyperfine (median of 3 a round); ' +
                'page_1st: Check to the answer shown, first check on a freshly loaded page; page: ' +
                'the same, %d checks more a round; worker: the run inside the worker; explain: the ' +
                'native companion, report to /dev/null (hyperfine); report: from the answer shown to ' +
                'the report shown (checks after the first); rep_wkr: the report inside the worker ' +
                '(the companion\'s run, its JSON read and the input lines cut out)', korok, futasok);
  } finally {
    await bongeszo.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
