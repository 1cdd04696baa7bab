// The page's Web Worker. Its source follows the Emscripten glue (which defines
// FdpreserveModul) in one string that the page turns into a Blob: a worker
// cannot be loaded from a file:// address, and the module's bytes come from the
// page, since the worker can fetch nothing there either.
//
// Messages from the page:
//   {tipus: 'betolt', wasm: ArrayBuffer}        instantiate the module once
//   {tipus: 'futtat', bajtok: ArrayBuffer}       one run of the tool on these bytes
// Messages to the page:
//   {tipus: 'kesz', bemelegites}                 ready for runs, after warming up for so many ms
//   {tipus: 'halad', olvasva, meret}             bytes of the input read so far
//   {tipus: 'eredmeny', allapot, kimenet, orzo, ms}
//       the exit status, the output file's bytes (null after status 1), whether
//       it ends with the preserving verdict (null when neither verdict ends it),
//       and the run's time in the worker
//   {tipus: 'hiba', szoveg}                      the module failed; the page starts a new worker
'use strict';

const BE = '/be';
const KI = '/ki';
// A progress message at most every this many bytes of input.
const HALAD_LEPES = 1 << 20;

let modul = null;
let iteletek = null;  // [not preserving, preserving]: the bytes that end the output
let bemelegites = 0;  // ms spent warming up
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

// Reports how far the tool's reader has got: every read of the input goes
// through FS.read, which the glue looks up on the FS object at each call.
function HaladastFigyel(FS) {
  const olvas = FS.read;
  let meret = 0;
  let jelentett = 0;
  FS.read = function(stream, ...tobbi) {
    const n = olvas.call(this, stream, ...tobbi);
    if (stream.path === BE) {
      if (stream.position === n) {  // the first block
        meret = stream.node.usedBytes;
        jelentett = 0;
      }
      if (stream.position - jelentett >= HALAD_LEPES || n === 0) {
        jelentett = stream.position;
        self.postMessage({tipus: 'halad', olvasva: stream.position, meret});
      }
    }
    return n;
  };
}

// A made-up exercise that walks every part of a run: schemes of twelve names
// with dependencies inside them, and a path of two-name schemes whose far
// dependencies hold only through chains.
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
  return new TextEncoder().encode(sorok.join('\n') + '\n');
}

// The engine compiles the module's code quickly and its hot functions again,
// optimised, once they have run for a while: a few runs on a made-up exercise
// at load time spare the user's first real run the slow code.
function Bemelegit() {
  const FS = modul.FS;
  const bajtok = Bemelegito();
  for (let i = 0; i < BEMELEGITO_FUTASOK; ++i) {
    FS.writeFile(BE, bajtok);
    modul.ccall('OldalFuttat', 'number', ['string', 'string'], [BE, KI]);
  }
  FS.unlink(BE);
  FS.unlink(KI);
}

async function Betolt(wasm) {
  modul = await FdpreserveModul({
    wasmBinary: wasm,
    print() {},
    printErr() {},
  });
  iteletek = [Itelet(false), Itelet(true)];
  const kezdet = performance.now();
  Bemelegit();
  bemelegites = performance.now() - kezdet;
  HaladastFigyel(modul.FS);
}

function Futtat(bajtok) {
  const FS = modul.FS;
  FS.writeFile(BE, new Uint8Array(bajtok), {canOwn: true});
  const kezdet = performance.now();
  let allapot;
  try {
    allapot = modul.ccall('OldalFuttat', 'number', ['string', 'string'], [BE, KI]);
  } finally {
    FS.unlink(BE);
  }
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
  try {
    FS.unlink(KI);
  } catch (e) {
    // A run that failed before creating the output left nothing to remove.
  }
  const valasz = {tipus: 'eredmeny', allapot, kimenet: kimenet && kimenet.buffer, orzo, ms};
  self.postMessage(valasz, kimenet ? [kimenet.buffer] : []);
}

self.onmessage = async (esemeny) => {
  const kerdes = esemeny.data;
  try {
    if (kerdes.tipus === 'betolt') {
      await Betolt(kerdes.wasm);
      self.postMessage({tipus: 'kesz', bemelegites});
    } else if (kerdes.tipus === 'futtat') {
      Futtat(kerdes.bajtok);
    }
  } catch (e) {
    // An abort inside the module leaves it unusable: the page replaces the worker.
    self.postMessage({tipus: 'hiba', szoveg: String(e && e.message ? e.message : e)});
  }
};
