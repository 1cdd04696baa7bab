// The page's Web Worker. Its source follows the Emscripten glue (which defines
// FdpreserveModul) in one string that the page turns into a Blob: a worker
// cannot be loaded from a file:// address, and the module's bytes come from the
// page, since the worker can fetch nothing there either.
//
// Messages from the page:
//   {tipus: 'betolt', wasm: ArrayBuffer}        instantiate the module once
//   {tipus: 'futtat', bajtok: ArrayBuffer, nev, legtobb, belul, hajsza}
//       one run of the tool on these bytes, then one of its companion; `nev`
//       is the file's name (null for typed text), `legtobb` how many entries
//       of each list the report keeps, `belul` how many items of each list
//       inside an entry (the rest are counted: JsonBeallitas in explain.h),
//       `hajsza` the chase limit as the page's control holds it ('' for the
//       default; the companion reads it as its --chase-limit)
//   {tipus: 'egesz', bajtok: ArrayBuffer, nev, lista, index, sorszam, hajsza}
//       the companion on these bytes again for entry `index` of its list
//       `lista` ('lost', 'chains') alone, with every list inside it whole
//   {tipus: 'szoveg', bajtok: ArrayBuffer, nev, sorszam, hajsza}
//       the companion's whole text report on these bytes, for download
// Messages to the page:
//   {tipus: 'kesz', bemelegites}                 ready for runs, after warming up for so many ms
//   {tipus: 'halad', olvasva, meret, jelentes}   bytes of the input read so far, by the
//                                                tool or (jelentes true) by the companion
//   {tipus: 'eredmeny', allapot, kimenet, orzo, ures, ms, ok, utf16}
//       the exit status, the output file's bytes (null after status 1), whether
//       it ends with the preserving verdict (null when neither verdict ends it),
//       whether the input had no line to check (the output is the empty line
//       and the verdict alone; no report follows), the run's time in the
//       worker, and when the tool refused the input, the companion's one-line
//       reason for it (else null) and whether the library refused it as UTF-16
//   {tipus: 'jelentes', allapot, jelentes, sorok, sorDb, ms, ok}
//       after a run with status 0: the companion's status and report (its JSON,
//       parsed), the input lines the report shows as [number, text] pairs (all
//       of them when there are at most LISTAZHATO, else those with warnings;
//       the library reads and numbers them, the report's "input"), how many
//       lines the input has, the time it took, and its reason when it failed
//   {tipus: 'egesz', sorszam, lista, index, bejegyzes, ok}
//       the entry asked for, whole (null when the companion failed: `ok` says why)
//   {tipus: 'szoveg', sorszam, allapot, bajtok, ok}
//       the companion's status and its text report's bytes (null after
//       trouble: `ok` says why)
//   {tipus: 'hiba', szoveg}                      the module failed; the page starts a new worker
'use strict';

// The input is written under its own name in a folder of its own, which the
// runs start in: the companion's messages then name the file as the command
// line would name it when run beside the file.
const MAPPA = '/bemenet';
const KI = '/ki';
const JELENTES = '/jelentes.json';
const HIBA = '/hiba.txt';
// What typed text is called, and any name the file system cannot hold.
const ALAPNEV = 'fdpreserve.txt';
// A progress message at most every this many bytes of input.
const HALAD_LEPES = 1 << 20;
// An input of at most this many lines is listed whole beside the warnings.
const LISTAZHATO = 300;

let modul = null;
let iteletek = null;  // [not preserving, preserving]: the bytes that end the output, the empty line's included
let bemelegites = 0;  // ms spent warming up
// The input being read, and whether by the companion, for the progress notes;
// only the first pass over it in each of the two is reported (the companion
// reads the lines it lists beside the warnings again).
let figyelt = null;
let jelentesFut = false;
let figyeltFolyam = null;  // the stream of that pass, once it has begun
// Runs on the made-up exercise at load time (about 12 kB: each run takes a few
// ms once compiled, some tens before).
const BEMELEGITO_FUTASOK = 2;

// The verdict text as the library holds it, plus the line feed that ends it.
function Itelet(orzo) {
  const mutato = modul.ccall('OldalItelet', 'number', ['number'], [orzo ? 1 : 0]);
  let vege = mutato;
  while (modul.HEAPU8[vege] !== 0) ++vege;
  const bajtok = new Uint8Array(vege - mutato + 1);
  bajtok.set(modul.HEAPU8.subarray(mutato, vege));
  bajtok[bajtok.length - 1] = 0x0a;
  return bajtok;
}

function VegzodikVele(bajtok, vege) {
  if (bajtok.length < vege.length) return false;
  const eleje = bajtok.length - vege.length;
  for (let i = 0; i < vege.length; ++i) {
    if (bajtok[eleje + i] !== vege[i]) return false;
  }
  return true;
}

// Reports how far the reader has got: every read of the input goes through
// FS.read, which the glue looks up on the FS object at each call.
function HaladastFigyel(FS) {
  const olvas = FS.read;
  let meret = 0;
  let jelentett = 0;
  FS.read = function(stream, ...tobbi) {
    const n = olvas.call(this, stream, ...tobbi);
    if (stream.path === figyelt && (figyeltFolyam === null || figyeltFolyam === stream)) {
      if (figyeltFolyam === null) {  // the first block
        figyeltFolyam = stream;
        meret = stream.node.usedBytes;
        jelentett = 0;
      }
      if (stream.position - jelentett >= HALAD_LEPES || n === 0) {
        jelentett = stream.position;
        self.postMessage({tipus: 'halad', olvasva: stream.position, meret, jelentes: jelentesFut});
      }
    }
    return n;
  };
}

// The name the input gets in the file system: its own, when it can be one.
function FajlNev(nev) {
  if (typeof nev !== 'string' || nev === '' || nev === '.' || nev === '..' || /[/\0]/.test(nev)) {
    return ALAPNEV;
  }
  return nev;
}

function Torol(path) {
  try {
    modul.FS.unlink(path);
  } catch (e) {
    // A run that failed early left nothing there.
  }
}

// The companion on the file `nev` (in MAPPA): its status, its report parsed
// (null after trouble) and its reason for trouble ('' when none). The report
// carries the input's lines that the page lists, as the library reads them.
// `reszek`: {belul, kezdet, csak, listazhato} as JsonBeallitas takes them
// (-1: no limit), by default the whole of every entry and LISTAZHATO, and
// `hajsza`, the chase limit's text ('' for the default).
function Magyaraz(nev, legtobb, reszek = {}) {
  const FS = modul.FS;
  const {belul = -1, kezdet = 0, csak = '', listazhato = LISTAZHATO, hajsza = ''} = reszek;
  const allapot = modul.ccall(
      'OldalMagyaraz', 'number',
      ['string', 'string', 'string', 'number', 'number', 'number', 'number', 'string', 'string'],
      [nev, JELENTES, HIBA, legtobb, listazhato, belul, kezdet, csak, hajsza]);
  let jelentes = null;
  let ok = '';
  try {
    ok = FS.readFile(HIBA, {encoding: 'utf8'}).trim();
    if (allapot !== 2) jelentes = JSON.parse(FS.readFile(JELENTES, {encoding: 'utf8'}));
  } finally {
    Torol(JELENTES);
    Torol(HIBA);
  }
  return {allapot, jelentes, ok};
}

// A made-up exercise that walks every part of a run: schemes of twelve names
// with dependencies inside them, a path of two-name schemes whose far
// dependencies hold only through chains, and lost ones.
function Bemelegito() {
  const sorok = [];
  for (let s = 0; s < 30; ++s) {
    const nevek = [];
    for (let j = 0; j < 12; ++j) nevek.push('N' + ((s * 7 + j * 13) % 100));
    sorok.push(nevek.join(','));
    for (let d = 0; d < 20; ++d) {
      sorok.push(nevek[d % 12] + ',' + nevek[(d * 5 + 1) % 12] + '->' + nevek[(d * 7 + 3) % 12]);
    }
  }
  for (let i = 0; i < 100; ++i) {
    sorok.push('R' + i + ',R' + (i + 1), 'R' + i + '->R' + (i + 1), 'R' + (i + 1) + '->R' + i);
  }
  for (let i = 0; i < 100; i += 10) sorok.push('R' + i + '->R' + ((i + 50) % 100));
  sorok.push('N1->R1', 'R2, N2->N3');
  return new TextEncoder().encode(sorok.join('\n') + '\n');
}

// The engine compiles the module's code quickly and its hot functions again,
// optimised, once they have run for a while: a few runs on a made-up exercise
// at load time spare the user's first real run the slow code.
function Bemelegit() {
  const bajtok = Bemelegito();
  for (let i = 0; i < BEMELEGITO_FUTASOK; ++i) {
    modul.FS.writeFile(ALAPNEV, bajtok);
    modul.ccall('OldalFuttat', 'number', ['string', 'string'], [ALAPNEV, KI]);
    Magyaraz(ALAPNEV, 100);
  }
  Torol(ALAPNEV);
  Torol(KI);
}

async function Betolt(wasm) {
  modul = await FdpreserveModul({
    wasmBinary: wasm,
    print() {},
    printErr() {},
  });
  modul.FS.mkdir(MAPPA);
  modul.FS.chdir(MAPPA);
  iteletek = [Itelet(false), Itelet(true)];
  const kezdet = performance.now();
  Bemelegit();
  bemelegites = performance.now() - kezdet;
  HaladastFigyel(modul.FS);
}

function Futtat(kerdes) {
  const FS = modul.FS;
  const nev = FajlNev(kerdes.nev);
  const bajtok = new Uint8Array(kerdes.bajtok);
  figyelt = MAPPA + '/' + nev;
  jelentesFut = false;
  figyeltFolyam = null;
  FS.writeFile(nev, bajtok, {canOwn: true});
  try {
    const kezdet = performance.now();
    const allapot = modul.ccall('OldalFuttat', 'number', ['string', 'string'], [nev, KI]);
    const ms = performance.now() - kezdet;
    let kimenet = null;
    let orzo = null;
    if (allapot === 0) {
      kimenet = FS.readFile(KI);
      if (VegzodikVele(kimenet, iteletek[1])) {
        orzo = true;
      } else if (VegzodikVele(kimenet, iteletek[0])) {
        orzo = false;
      }
    }
    Torol(KI);
    // A refused input: the companion says why, in its own words, and the
    // library's reader whether it is UTF-16.
    const ok = allapot === 0 ? null : Magyaraz(nev, 0).ok || null;
    const utf16 = allapot !== 0 && modul.ccall('OldalUtf16', 'number', ['string'], [nev]) === 1;
    // The tool echoes every line that is not empty, so an output of the empty
    // line and the verdict alone (the bytes iteletek holds) had none to echo.
    const ures = orzo === true && kimenet.length === iteletek[1].length;
    const valasz = {tipus: 'eredmeny', allapot, kimenet: kimenet && kimenet.buffer, orzo, ures, ms,
                    ok, utf16};
    self.postMessage(valasz, kimenet ? [kimenet.buffer] : []);
    if (allapot !== 0 || ures) return;

    jelentesFut = true;
    figyeltFolyam = null;
    const jelentesKezdet = performance.now();
    const m = Magyaraz(nev, kerdes.legtobb, {belul: kerdes.belul, hajsza: kerdes.hajsza || ''});
    let sorok = [];
    let sorDb = 0;
    if (m.jelentes) {
      ({listed: sorok, lines: sorDb} = m.jelentes.input);
      delete m.jelentes.input;  // the page has it as sorok
    }
    self.postMessage({tipus: 'jelentes', allapot: m.allapot, jelentes: m.jelentes, sorok, sorDb,
                      ms: performance.now() - jelentesKezdet, ok: m.ok || null});
  } finally {
    figyelt = null;
    Torol(nev);
  }
}

// One entry of the report whole, for the page's "show all".
function Egesz(kerdes) {
  const nev = FajlNev(kerdes.nev);
  modul.FS.writeFile(nev, new Uint8Array(kerdes.bajtok), {canOwn: true});
  try {
    const m = Magyaraz(nev, 1, {kezdet: kerdes.index, csak: kerdes.lista, listazhato: 0,
                                hajsza: kerdes.hajsza || ''});
    const bejegyzes = m.jelentes ? m.jelentes[kerdes.lista].items[0] || null : null;
    self.postMessage({tipus: 'egesz', sorszam: kerdes.sorszam, lista: kerdes.lista,
                      index: kerdes.index, bejegyzes, ok: m.ok || null});
  } finally {
    Torol(nev);
  }
}

// The companion's whole text report, as the command line prints it.
function Szoveg(kerdes) {
  const FS = modul.FS;
  const nev = FajlNev(kerdes.nev);
  FS.writeFile(nev, new Uint8Array(kerdes.bajtok), {canOwn: true});
  let bajtok = null;
  let ok = '';
  try {
    const allapot = modul.ccall('OldalSzoveg', 'number', ['string', 'string', 'string', 'string'],
                                [nev, JELENTES, HIBA, kerdes.hajsza || '']);
    ok = FS.readFile(HIBA, {encoding: 'utf8'}).trim();
    if (allapot !== 2) bajtok = FS.readFile(JELENTES);
    self.postMessage({tipus: 'szoveg', sorszam: kerdes.sorszam, allapot,
                      bajtok: bajtok && bajtok.buffer, ok: ok || null},
                     bajtok ? [bajtok.buffer] : []);
  } finally {
    Torol(JELENTES);
    Torol(HIBA);
    Torol(nev);
  }
}

self.onmessage = async (esemeny) => {
  const kerdes = esemeny.data;
  try {
    if (kerdes.tipus === 'betolt') {
      await Betolt(kerdes.wasm);
      self.postMessage({tipus: 'kesz', bemelegites});
    } else if (kerdes.tipus === 'futtat') {
      Futtat(kerdes);
    } else if (kerdes.tipus === 'egesz') {
      Egesz(kerdes);
    } else if (kerdes.tipus === 'szoveg') {
      Szoveg(kerdes);
    }
  } catch (e) {
    // An abort inside the module leaves it unusable: the page replaces the worker.
    self.postMessage({tipus: 'hiba', szoveg: String(e && e.message ? e.message : e)});
  }
};
