// The page: takes the exercise from the text area, a file or a shipped example,
// hands its bytes to the worker that runs the tool and its companion, and
// shows the verdict, the output file and the companion's report. web/bundle.js puts this after the module's bytes
// (FDPRESERVE_WASM), the worker's source (FDPRESERVE_WORKER) and the examples
// (FDPRESERVE_PELDAK) in fdpreserve.js.
(function() {
'use strict';

const $ = (id) => document.getElementById(id);
const szoveg = $('text');
const forrasNote = $('source');
const ellenorzoGomb = $('check');
const leallitoGomb = $('stop');
const fajlBemenet = $('file');
const hajszaBemenet = $('chase-limit');
const halad = $('progress');
const valaszResz = $('answer');
const iteletSor = $('verdict');
const magyarSor = $('line');
const reszlet = $('detail');
const letoltes = $('download');
const idozites = $('timing');
const jelentesResz = $('report');
const jelentesTorzs = $('report-body');

// A file larger than this is checked but not shown in the text area: a text
// area holding megabytes makes typing slow.
const MUTATHATO = 1 << 20;
// After a run on more than this, the worker is replaced: the module's memory
// only grows, and a large input leaves it at many times its size.
const FRISSITENDO = 16 << 20;
// How many entries of each list of the report (lost dependencies, chains,
// warnings) are shown, and how many items of each list inside an entry (a Z,
// the missing names, a chain's steps, a step's names) before "show all"; the
// tests turn them down. A line listed beside the warnings shows its first
// `sorHossz` characters.
const beallitas = {legtobb: 500, belul: 100, sorHossz: 2000};

// What Check runs on: the typed text (as UTF-8), or the bytes of a file or of
// an example as they are, until the text is edited.
let forras = {tipus: 'szoveg'};
let munkas = null;
let kesz = false;
let csendes = false;
// The run in progress: when Check was pressed and when the bytes were sent, the
// input's size, name (null for typed text) and first two bytes; once the
// verdict is shown, what Rogzit will keep of it (the run lasts until the
// report is shown too).
let futo = null;
// The report shown: its number, and the bytes it was made from (a file, an
// example's or converted bytes, or typed text as it was), for "show all".
let jelentesSzam = 0;
let jelentesForras = null;
// A "show all" in progress: {sorszam, lista, index, li}.
let kerdezett = null;
// The whole text report being made for download: its button.
let szovegGomb = null;
// How many items of a list inside an entry the report shown was asked for,
// and the chase limit it was made with ('' for the default), which "show
// all" and the download keep.
let jelentesBelul = Infinity;
let jelentesHajsza = '';
let letoltUrl = null;
let wasmBajtok = null;

// The latest run, for the benchmark and the tests: its number, size, status,
// verdict, and times (the run in the worker, the round trip from the worker's
// message to the answer, and the whole from Check); then the report's status,
// its time in the worker, and the time from Check until it was shown.
const utolso = {sorszam: 0};
let futasok = 0;
// How many files have been opened, and entries shown whole, for the tests.
let megnyitott = 0;
let egeszek = 0;
// When the checker first became ready, in ms since the page began to load, and
// how long it warmed up.
let betoltve = null;

function Rogzit(adatok) {
  for (const kulcs of Object.keys(utolso)) delete utolso[kulcs];
  Object.assign(utolso, adatok, {sorszam: ++futasok});
}

function Base64Bajtok(b64) {
  const s = atob(b64);
  const bajtok = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) bajtok[i] = s.charCodeAt(i);
  return bajtok;
}

function Meret(n) {
  if (n < 1000) return n + (n === 1 ? ' byte' : ' bytes');
  if (n < 1000 * 1000) return (n / 1000).toFixed(1) + ' kB';
  return (n / 1000 / 1000).toFixed(1) + ' MB';
}

function Ido(ms) {
  return ms < 1000 ? ms.toFixed(ms < 10 ? 1 : 0) + ' ms' : (ms / 1000).toFixed(2) + ' s';
}

// The output file's name: the input's with .out in place of its extension;
// the report's, with .report.txt.
function KimenetNev(nev, vege = '.out') {
  if (!nev) return 'fdpreserve' + vege;
  const pont = nev.lastIndexOf('.');
  return (pont > 0 ? nev.slice(0, pont) : nev) + vege;
}

// The bytes for the text area only: what the tool reads is never decoded.
// Null when they do not look like text.
function Mutathato(bajtok) {
  if (bajtok[0] === 0xff && bajtok[1] === 0xfe) return new TextDecoder('utf-16le').decode(bajtok);
  if (bajtok[0] === 0xfe && bajtok[1] === 0xff) return new TextDecoder('utf-16be').decode(bajtok);
  for (const b of bajtok) {
    if (b < 0x20 && b !== 0x09 && b !== 0x0a && b !== 0x0d) return null;
  }
  try {
    return new TextDecoder('utf-8', {fatal: true}).decode(bajtok);
  } catch (e) {
    return new TextDecoder('iso-8859-2').decode(bajtok);
  }
}

function ForrastMutat() {
  if (forras.tipus === 'szoveg') {
    forrasNote.textContent = 'The text above is checked, taken as UTF-8.';
  } else if (forras.tipus === 'javitott') {
    forrasNote.textContent = 'Checking ' + forras.nev + ' with the repair\'s scheme lines added at ' +
        'its end (' + Meret(forras.meret) + '). Edit the text to check the text instead.';
  } else if (forras.tipus === 'atalakitott') {
    let note = 'Checking the file ' + forras.nev + ' converted in this page from ' + forras.honnan +
        ' to UTF-8 (' + Meret(forras.meret) + '). The command line needs the file converted too.';
    if (forras.rejtett) note += ' ' + forras.rejtett;
    forrasNote.textContent = note + ' Edit the text to check the text instead.';
  } else {
    const mi = forras.tipus === 'pelda' ? 'the example ' : 'the file ';
    let note = 'Checking ' + mi + forras.nev + ' (' + Meret(forras.meret) + ') byte for byte, as ' +
        'the command line reads it.';
    if (forras.rejtett) note += ' ' + forras.rejtett;
    forrasNote.textContent = note + ' Edit the text to check the text instead.';
  }
}

function BajtokatMutat(bajtok, nev, tipus, fajl) {
  forras = {tipus, nev, meret: bajtok.length, fajl, bajtok: fajl ? null : bajtok};
  const mutat = bajtok.length <= MUTATHATO ? Mutathato(bajtok) : null;
  if (bajtok.length > MUTATHATO) {
    forras.rejtett = 'It is too large to show here.';
  } else if (mutat === null) {
    forras.rejtett = 'It holds bytes that are not text, so it is not shown.';
  }
  szoveg.value = mutat === null ? '' : mutat;
  ForrastMutat();
}

async function FajltMegnyit(fajl) {
  const eleje = new Uint8Array(await fajl.slice(0, MUTATHATO + 1).arrayBuffer());
  BajtokatMutat(eleje, fajl.name, 'fajl', fajl);
  forras.meret = fajl.size;
  ForrastMutat();
  ++megnyitott;
}

// The bytes of the source `f` (the current one by default), a fresh buffer
// that can be handed to the worker.
async function Bajtok(f = forras) {
  if (f.tipus === 'fajl') return await f.fajl.arrayBuffer();
  if (f.bajtok) return f.bajtok.slice().buffer;
  return new TextEncoder().encode(szoveg.value).buffer;
}

// The bytes of `f` read again for another run (a file may have changed or
// gone since it was chosen); null, with the reason shown, when they cannot be.
async function UjraOlvas(f) {
  try {
    return await Bajtok(f);
  } catch (e) {
    halad.textContent = 'The file could not be read again: ' + e.message;
    return null;
  }
}

// Converts the source `f`, UTF-16 text in the byte order `rend` ('LE' or
// 'BE'), to UTF-8 in the page, and checks that. The bytes are only decoded and
// encoded again: the reading stays the library's.
async function Atalakit(f, rend) {
  const olvasott = await UjraOlvas(f);
  if (!olvasott) return;
  const bajtok = new Uint8Array(olvasott);
  const utf8 = new TextEncoder().encode(new TextDecoder('utf-16' + rend.toLowerCase()).decode(bajtok));
  BajtokatMutat(utf8, f.nev || 'fdpreserve.txt', 'atalakitott', null);
  forras.honnan = 'UTF-16' + rend;
  ForrastMutat();
  Ellenoriz();
}

// A button in the answer that converts the run's source from UTF-16.
function AtalakitoGomb(f, rend) {
  const gomb = Elem('button', {type: 'button', className: 'convert'},
                    'Convert it from UTF-16' + rend + ' to UTF-8 and check');
  gomb.addEventListener('click', () => Atalakit(f, rend));
  return gomb;
}

// Starts a worker with the module. `halkan`: the status line keeps what it says.
function MunkastIndit(halkan = false) {
  kesz = false;
  // A "show all" or a report the old worker was making is lost with it.
  if (kerdezett) {
    kerdezett = null;
    jelentesResz.removeAttribute('aria-busy');
    for (const g of jelentesTorzs.querySelectorAll('button.show-all')) g.disabled = false;
  }
  if (szovegGomb) szovegGomb.disabled = false;
  szovegGomb = null;
  csendes = halkan;
  ellenorzoGomb.disabled = true;
  const forraskod = new Blob([FDPRESERVE_WORKER], {type: 'text/javascript'});
  const url = URL.createObjectURL(forraskod);
  try {
    munkas = new Worker(url);
  } catch (e) {
    halad.textContent = 'This browser did not start the checker: ' + e.message;
    return;
  } finally {
    URL.revokeObjectURL(url);
  }
  munkas.onmessage = (esemeny) => Uzenet(esemeny.data);
  munkas.onerror = (esemeny) => {
    esemeny.preventDefault();
    Hiba(esemeny.message || 'the checker stopped');
  };
  munkas.postMessage({tipus: 'betolt', wasm: wasmBajtok.slice(0)});
}

function Uzenet(u) {
  if (u.tipus === 'kesz') {
    if (betoltve === null) betoltve = {kesz: performance.now(), bemelegites: u.bemelegites};
    kesz = true;
    ellenorzoGomb.disabled = false;
    if (!futo && !csendes) halad.textContent = 'Ready.';
  } else if (u.tipus === 'halad' && futo) {
    HaladastMutat(u.olvasva, u.meret, u.jelentes);
  } else if (u.tipus === 'eredmeny' && futo) {
    EredmenytMutat(u);
  } else if (u.tipus === 'jelentes' && futo && futo.adatok) {
    JelentesErkezett(u);
  } else if (u.tipus === 'egesz') {
    EgeszErkezett(u);
  } else if (u.tipus === 'szoveg') {
    SzovegErkezett(u);
  } else if (u.tipus === 'hiba') {
    Hiba(u.szoveg);
  }
}

// The note changes at most twice a second, so that a screen reader reading
// the status line out is not flooded. The tool reads the input first, then the
// companion reads it again for the report.
function HaladastMutat(olvasva, meret, jelentes = false) {
  const most = performance.now();
  if (olvasva > 0 && olvasva < meret && most - (futo.jegyzet || 0) < 500) return;
  futo.jegyzet = most;
  const eltelt = ((most - futo.kezdet) / 1000).toFixed(0);
  const mi = jelentes ? 'Working out why' : 'Checking ' + Meret(meret);
  if (olvasva < meret) {
    halad.textContent = mi + ': read ' + Meret(olvasva) + (jelentes ? ' of ' + Meret(meret) : '') +
        ' (' + Math.floor((100 * olvasva) / meret) + '%), ' + eltelt + ' s so far.';
  } else {
    halad.textContent = mi + ': all read, deciding' + (jelentes ? ' every dependency' : '') + '; ' +
        eltelt + ' s so far.';
  }
}

function Hiba(szovegMi) {
  const volt = futo;
  FutasVege();
  if (munkas) munkas.terminate();
  munkas = null;
  if (!kesz && !volt) {
    // It never got ready: the browser cannot run it, and trying again won't help.
    halad.textContent = 'This browser cannot run the checker (' + szovegMi + '). A browser ' +
        'from 2022 or later can.';
    return;
  }
  if (volt && volt.adatok) {
    // The verdict stands; the report was not made.
    Rogzit(Object.assign(volt.adatok, {jelentesAllapot: null}));
    JelentestMutat({hiba: 'The report could not be made: the checker stopped (' + szovegMi + ').'});
  } else if (volt) {
    Rogzit({allapot: null, orzo: null});
    ValasztMutat('refused', 'The check failed', '',
                 'The checker stopped: ' + szovegMi + '. It has been restarted; try again.');
  }
  halad.textContent = 'The checker stopped (' + szovegMi + '); restarting it.';
  MunkastIndit();
}

function FutasVege() {
  futo = null;
  leallitoGomb.hidden = true;
  ellenorzoGomb.disabled = !kesz;
  szoveg.removeAttribute('aria-busy');
}

async function Ellenoriz() {
  if (futo) return;
  if (!kesz) {
    if (munkas) halad.textContent = 'The checker is still loading; try again in a moment.';
    return;
  }
  if (forras.tipus === 'szoveg' && szoveg.value === '') {
    // Only the placeholder shows: it is a hint, not an exercise.
    Rogzit({allapot: null, orzo: null, ures: true});
    ValasztMutat('empty', 'Nothing to check', '',
                 'The text area is empty (the grey lines in it are only an example of the ' +
                     'format). Type or paste an exercise, open a file, or pick an example.');
    JelentestMutat(null);
    halad.textContent = 'Nothing to check.';
    return;
  }
  if (hajszaBemenet.validity.badInput) {
    // (what the browser takes for a number goes to the companion, which says
    // what it makes of it)
    halad.textContent = 'The chase limit is not a number: give a whole number from 1, or ' +
        'leave it empty for the default.';
    hajszaBemenet.focus();
    return;
  }
  futo = {kezdet: performance.now(), nev: forras.tipus === 'szoveg' ? null : forras.nev,
          hajsza: hajszaBemenet.value.trim()};
  ellenorzoGomb.disabled = true;
  szoveg.setAttribute('aria-busy', 'true');
  let bajtok;
  try {
    bajtok = await Bajtok();
  } catch (e) {
    FutasVege();
    Rogzit({allapot: null, orzo: null});
    ValasztMutat('refused', 'The input cannot be read', '',
                 'The browser could not read the file: ' + e.message);
    halad.textContent = 'The file could not be read.';
    return;
  }
  futo.meret = bajtok.byteLength;
  // Typed text is kept as it was checked: it may be edited while the report
  // is shown.
  futo.forras = forras.tipus === 'szoveg' ? {tipus: 'szoveg', bajtok: new Uint8Array(bajtok.slice(0))} :
                                            forras;
  futo.elso = new Uint8Array(bajtok, 0, Math.min(2, bajtok.byteLength)).slice();
  if (bajtok.byteLength > MUTATHATO) {
    leallitoGomb.hidden = false;
    HaladastMutat(0, bajtok.byteLength);
  } else {
    halad.textContent = 'Checking…';
  }
  futo.elkuldve = performance.now();
  futo.belul = beallitas.belul;
  munkas.postMessage({tipus: 'futtat', bajtok, nev: futo.nev, legtobb: beallitas.legtobb,
                      belul: futo.belul, hajsza: futo.hajsza}, [bajtok]);
}

function Leallit() {
  if (!futo) return;
  const volt = futo;
  FutasVege();
  munkas.terminate();
  munkas = null;
  halad.textContent = 'Stopped. Restarting the checker…';
  if (volt.adatok) {
    Rogzit(Object.assign(volt.adatok, {jelentesAllapot: null}));
    JelentestMutat({hiba: 'The report was stopped before it was complete.'});
  }
  MunkastIndit();
}

function ValasztMutat(osztaly, itelet, magyar, mi) {
  valaszResz.hidden = false;
  valaszResz.className = osztaly;
  iteletSor.textContent = itelet;
  magyarSor.textContent = '';
  if (magyar) {
    magyarSor.append('The tool writes ');
    const q = document.createElement('q');
    q.textContent = magyar;
    magyarSor.append(q, '.');
  }
  reszlet.textContent = '';
  reszlet.append(...[].concat(mi));
  if (letoltUrl) URL.revokeObjectURL(letoltUrl);
  letoltUrl = null;
  letoltes.hidden = true;
  letoltes.removeAttribute('href');
  idozites.textContent = '';
}

// After a run on a large input, a fresh worker (FRISSITENDO).
function NagyUtan(run) {
  if (run.meret <= FRISSITENDO) return;
  munkas.terminate();
  MunkastIndit(true);
}

function EredmenytMutat(u) {
  const run = futo;
  const most = performance.now();
  const adatok = {meret: run.meret, allapot: u.allapot, orzo: u.orzo, futas: u.ms,
                  korut: most - run.elkuldve, osszesen: most - run.kezdet};
  if (u.allapot !== 0) {
    FutasVege();
    NagyUtan(run);
    Rogzit(adatok);
    const mi = [];
    if (u.utf16) {
      // The library refused it as UTF-16; the mark tells the byte order.
      const rend = run.elso[0] === 0xfe ? 'BE' : 'LE';
      mi.push('It is a UTF-16 file: it starts with a UTF-16 byte-order mark, as Notepad\'s ' +
                  '"Unicode" and PowerShell\'s > write it. The tool reads bytes, and refuses ' +
                  'UTF-16 here as on the command line (status 1, no output file). This page ' +
                  'can convert it to UTF-8 and check that: ',
              AtalakitoGomb(run.forras, rend));
    } else {
      // The companion's own words, as the command line prints them.
      if (u.ok) {
        const samp = document.createElement('samp');
        samp.textContent = u.ok;
        mi.push(samp, ' ');
      }
      mi.push('The tool could not read it to the end, or ran out of memory. The command line ' +
              'refuses it the same way (status 1), and writes no output file.');
    }
    ValasztMutat('refused', 'The input cannot be read', '', mi);
    halad.textContent = 'Not checked: the input cannot be read.';
    JelentestMutat(null);
    return;
  }
  const kimenet = new Uint8Array(u.kimenet);
  // The output's last line is the verdict, in ISO 8859-2.
  const vege = kimenet.lastIndexOf(0x0a, kimenet.length - 2) + 1;
  const magyar = new TextDecoder('iso-8859-2').decode(kimenet.subarray(vege, kimenet.length - 1));
  let itelet = 'The output file has no verdict';
  let osztaly = 'refused';
  if (u.orzo === true) {
    itelet = 'Dependency preserving';
    osztaly = 'yes';
  } else if (u.orzo === false) {
    itelet = 'Not dependency preserving';
    osztaly = 'no';
  }
  let mi = u.orzo ? 'Every dependency can be checked inside the schemes.' :
                    'At least one dependency cannot be checked inside the schemes; the report ' +
                        'below says which, and why.';
  if (u.ures) {
    // No scheme and no dependency: the tool still writes its verdict.
    itelet = 'Nothing to check';
    osztaly = 'empty';
    mi = (run.meret === 0 ? 'The input is empty' : 'The input has only empty lines') +
        ': no scheme and no dependency to check. The tool still writes its verdict for it ' +
        '(with no dependency to lose, nothing is lost).';
  }
  ValasztMutat(osztaly, itelet, magyar, mi);
  letoltUrl = URL.createObjectURL(new Blob([kimenet], {type: 'application/octet-stream'}));
  letoltes.href = letoltUrl;
  letoltes.download = KimenetNev(run.nev);
  letoltes.hidden = false;
  idozites.textContent = 'Answered in ' + Ido(adatok.osszesen) + '.';
  run.itelet = 'Checked: ' + itelet.toLowerCase() + ' (' + magyar + ').';
  if (u.ures) {
    FutasVege();
    Rogzit(Object.assign(adatok, {ures: true}));
    JelentestMutat(null);
    halad.textContent = 'Nothing to check.';
    return;
  }
  halad.textContent = run.itelet + ' Working out why…';
  // The run goes on until the report is shown.
  run.adatok = adatok;
  JelentestMutat({folyik: true});
}

function JelentesErkezett(u) {
  const run = futo;
  FutasVege();
  NagyUtan(run);
  jelentesForras = run.forras;
  jelentesBelul = run.belul;
  jelentesHajsza = run.hajsza;
  JelentestMutat(u);
  Utf16Szeru(u.jelentes, run.forras);
  const kesz = performance.now() - run.kezdet;
  Rogzit(Object.assign(run.adatok, {jelentesAllapot: u.allapot, jelentesFutas: u.ms,
                                    jelentesKesz: kesz}));
  if (u.jelentes) {
    idozites.textContent = 'Answered in ' + Ido(run.adatok.osszesen) + ', the report in ' +
        Ido(kesz) + '.';
  }
  halad.textContent = run.itelet + (u.jelentes ? ' The report is below.' : '');
}

// A file the companion warns looks like UTF-16 without a byte-order mark
// (its NUL bytes): the verdict is about those bytes, and the answer offers to
// convert it.
function Utf16Szeru(j, f) {
  const intes = j && j.warnings.items.find((i) => i.kind === 'utf16Like');
  if (!intes) return;
  const rend = intes.byteOrder === 'big-endian' ? 'BE' : 'LE';
  reszlet.append(' ', Elem('span', {className: 'utf16'},
      'The file looks like UTF-16' + rend + ' text without a byte-order mark (the report warns ' +
          'about its NUL bytes), so this verdict is about names that hold NUL bytes. This page ' +
          'can convert it to UTF-8 and check that: ', AtalakitoGomb(f, rend)));
}

// THE COMPANION'S REPORT, as fdpreserve-explain gives it on the same input
// (the worker runs it and hands over its JSON): the summary, the lost
// dependencies with what the schemes give and what is missing, the chains step
// by step, and the warnings beside the lines they are about. Names come as the
// report decoded them, the way the text area shows the input (UTF-8 when every
// name is, else ISO 8859-2). Every text goes in through textContent.

function Elem(tag, tulajdonsagok, ...gyerekek) {
  const e = document.createElement(tag);
  Object.assign(e, tulajdonsagok);
  e.append(...gyerekek);
  return e;
}

// Input text: a name, a list, a line.
function Kod(szovegMi) {
  return Elem('code', {className: 'input'}, szovegMi);
}

// Names joined by commas, as a line of the input writes them; "" for the
// empty name alone, which would otherwise show as nothing, and a name with a
// space or tab at an end in quotes.
function Lista(nevek) {
  return nevek.length === 1 && nevek[0] === '' ? '""' : nevek.map(ListaNev).join(',');
}

// A name in a list: in quotes when a space or a tab at one of its ends would
// not show otherwise, as the companion writes it.
function ListaNev(nev) {
  return /^[ \t]|[ \t]$/.test(nev) ? '"' + nev + '"' : nev;
}

function Szam(n) {
  return n.toLocaleString('en-US');
}

// An entry's list cut short by the companion (its whole length under key +
// "Count"): how many more there are, else 0.
function Tobbi(e, kulcs) {
  const osszes = e[kulcs + 'Count'];
  return osszes === undefined ? 0 : osszes - e[kulcs].length;
}

// "… and N more names" after a list cut short, with a button that shows the
// whole entry (Egeszet), or nothing when the list is whole.
function Folytatas(tobbi, mik) {
  if (!tobbi) return [];
  const gomb = Elem('button', {type: 'button', className: 'show-all'}, 'Show all');
  gomb.addEventListener('click', () => Egeszet(gomb));
  return [Elem('span', {className: 'cut'}, ' … and ' + Szam(tobbi) + ' more ' + mik + ' '), gomb];
}

function Sorai(e) {
  const sorok = e.lines;
  const tobbi = Tobbi(e, 'lines');
  return [(sorok.length + tobbi === 1 ? 'line ' : 'lines ') + sorok.join(', '),
          ...Folytatas(tobbi, 'lines')];
}

// A list of names inside an entry, with how many more there are.
function Nevsor(e, kulcs) {
  return [Kod(Lista(e[kulcs])), ...Folytatas(Tobbi(e, kulcs), 'names')];
}

// A list's heading, ": none" when it is empty, and a note when only its start
// is shown.
function Cim(szovegMi, lista) {
  const h = Elem('h3', {}, szovegMi + (lista.count === 0 ? ': none' : ''));
  jelentesTorzs.append(h);
  return h;
}

function Tobb(lista, mik) {
  if (lista.items.length >= lista.count) return;
  const p = Elem('p', {className: 'muted more'}, 'The first ' + lista.items.length + ' of ' +
                 lista.count + ' ' + mik + ' are shown; fdpreserve-explain lists them all.');
  p.dataset.count = lista.count;
  jelentesTorzs.append(p);
}

function Osszegzest(j) {
  const o = j.summary;
  const r = j.repair;
  const sorok = [
    ['scheme lines', o.schemeLines],
    ['dependency lines', o.dependencyLines],
    ['distinct names', o.distinctNames],
    ['trivially preserved (right side within left side)', o.triviallyPreserved],
    ['inside one scheme', o.insideOneScheme],
    ['derived from the projections', o.derivedFromProjections],
    ['of one scheme', o.derivedInOneScheme, 'sub'],
    ['of two or more schemes', o.derivedThroughSeveralSchemes, 'sub'],
    ['lost', o.lost],
    ['lossless join', j.lossless.verdict],
    ['repair', !r.needed ? 'nothing to add' : !r.done ? 'not found within the work limit' :
        'add ' + r.add.length + (r.add.length === 1 ? ' scheme' : ' schemes') +
        (r.verified ? ', verified' : ', NOT verified')],
  ];
  const dl = Elem('dl', {className: 'summary'});
  for (const [cimke, ertek, osztaly = ''] of sorok) {
    dl.append(Elem('dt', {className: osztaly}, cimke), Elem('dd', {}, String(ertek)));
  }
  jelentesTorzs.append(Elem('h3', {}, 'Summary'), dl);
}

// Each entry's element knows its list and its place in it, for "show all".
function Bejegyzes(lista, index, ...gyerekek) {
  const li = Elem('li', {}, ...gyerekek);
  li.dataset.list = lista;
  li.dataset.index = index;
  return li;
}

function Vesztett(v, index) {
  return Bejegyzes('lost', index,
                   Elem('p', {}, ...Sorai(v), ': ', Kod(v.dependency)),
                   Elem('p', {}, 'the schemes give from its left side: ', ...Nevsor(v, 'z')),
                   Elem('p', {}, 'missing from its right side: ', ...Nevsor(v, 'missing')),
                   ...KetSor(v));
}

// The dependencies of the input behind a chain step (its "why"), each as its
// first line writes it (a long one by its line alone), behind a button that
// shows and hides them; cut after as many as any list inside an entry.
function Miert(lepes) {
  const ul = Elem('ul', {className: 'why', hidden: true},
                  ...lepes.why.map((d) => Elem('li', {}, ...(d.dependency === null ?
                      ['the dependency of line ' + d.line] :
                      [Kod(d.dependency), ' (line ' + d.line + ')']))));
  const tobbi = Tobbi(lepes, 'why');
  if (tobbi) ul.append(Elem('li', {}, ...Folytatas(tobbi, 'dependencies')));
  const gomb = Elem('button', {type: 'button', className: 'why'}, 'why');
  gomb.setAttribute('aria-expanded', 'false');
  gomb.addEventListener('click', () => {
    ul.hidden = !ul.hidden;
    gomb.setAttribute('aria-expanded', String(!ul.hidden));
  });
  return [gomb, ul];
}

function Lancolt(l, index) {
  const ol = Elem('ol', {className: 'steps'});
  for (const lepes of l.steps) {
    ol.append(Elem('li', {}, 'in ', Kod(lepes.scheme),
                   // (a scheme's text is cut after as many names as any list)
                   ...Folytatas(lepes.schemeCount ? lepes.schemeCount - jelentesBelul : 0, 'names'),
                   ' (line ' + lepes.schemeLine + '): ',
                   lepes.from.length ? Kod(Lista(lepes.from)) : 'nothing',
                   ...Folytatas(Tobbi(lepes, 'from'), 'names'), ' gives ', ...Nevsor(lepes, 'gives'),
                   ...(lepes.why && lepes.why.length ? Miert(lepes) : [])));
  }
  const tobbi = Tobbi(l, 'steps');
  const li = Bejegyzes('chains', index, Elem('p', {}, ...Sorai(l), ': ', Kod(l.dependency)), ol);
  if (tobbi) li.append(Elem('p', {className: 'cut-steps'}, ...Folytatas(tobbi, 'steps')));
  return li;
}

function Vesztettek(lista) {
  Cim('Lost dependencies', lista);
  if (!lista.items.length) return;
  const ul = Elem('ul', {className: 'entries lost'});
  lista.items.forEach((v, i) => ul.append(Vesztett(v, i)));
  jelentesTorzs.append(ul);
  Tobb(lista, 'lost dependencies');
}

function Lancok(lista) {
  Cim('Preserved only through a chain of schemes', lista);
  if (!lista.items.length) return;
  const ul = Elem('ul', {className: 'entries chains'});
  lista.items.forEach((l, i) => ul.append(Lancolt(l, i)));
  jelentesTorzs.append(ul);
  Tobb(lista, 'chains');
}

// "Show all" in an entry: the worker makes that entry again, whole, from the
// same bytes, and it takes the place of the one cut short.
async function Egeszet(gomb) {
  const li = gomb.closest('li[data-list]');
  if (!li || futo || kerdezett || !kesz || !jelentesForras) return;
  const bajtok = await UjraOlvas(jelentesForras);
  if (!bajtok) return;
  kerdezett = {sorszam: jelentesSzam, lista: li.dataset.list, index: Number(li.dataset.index), li};
  for (const g of jelentesTorzs.querySelectorAll('button.show-all')) g.disabled = true;
  jelentesResz.setAttribute('aria-busy', 'true');
  halad.textContent = 'Getting the whole entry…';
  munkas.postMessage({tipus: 'egesz', bajtok, nev: jelentesForras.nev || null,
                      lista: kerdezett.lista, index: kerdezett.index, sorszam: jelentesSzam,
                      hajsza: jelentesHajsza}, [bajtok]);
}

function EgeszErkezett(u) {
  const k = kerdezett;
  kerdezett = null;
  jelentesResz.removeAttribute('aria-busy');
  for (const g of jelentesTorzs.querySelectorAll('button.show-all')) g.disabled = false;
  if (!k || u.sorszam !== jelentesSzam || !k.li.isConnected) return;
  if (!u.bejegyzes) {
    halad.textContent = 'The whole entry could not be made' + (u.ok ? ': ' + u.ok : '.');
    return;
  }
  const uj = (k.lista === 'lost' ? Vesztett : Lancolt)(u.bejegyzes, k.index);
  k.li.replaceWith(uj);
  ++egeszek;
  halad.textContent = 'The whole entry is shown.';
}

// "Download the whole report": the worker runs the companion on the same
// bytes as the command line would, and its text report is saved as it is.
async function SzovegetLetolt(gomb) {
  if (futo || szovegGomb || !kesz || !jelentesForras) return;
  const bajtok = await UjraOlvas(jelentesForras);
  if (!bajtok) return;
  szovegGomb = gomb;
  gomb.disabled = true;
  halad.textContent = 'Writing the whole report…';
  munkas.postMessage({tipus: 'szoveg', bajtok, nev: jelentesForras.nev || null,
                      sorszam: jelentesSzam, hajsza: jelentesHajsza}, [bajtok]);
}

function SzovegErkezett(u) {
  const gomb = szovegGomb;
  szovegGomb = null;
  if (!gomb) return;
  gomb.disabled = false;
  if (u.sorszam !== jelentesSzam || !gomb.isConnected) return;
  if (!u.bajtok) {
    halad.textContent = 'The report could not be made' + (u.ok ? ': ' + u.ok : '.');
    return;
  }
  const url = URL.createObjectURL(new Blob([u.bajtok], {type: 'text/plain'}));
  const a = Elem('a', {href: url, download: KimenetNev(jelentesForras.nev, '.report.txt'),
                       hidden: true});
  document.body.append(a);
  a.click();
  a.remove();
  // (the browser has the bytes once the download has begun)
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  halad.textContent = 'The whole report is downloaded (' + Meret(u.bajtok.byteLength) + ').';
}

// At most this many rows and columns of a table in the report; the whole
// report has them all.
const TABLA = 50;

// A table of rows over names: a header of the names, then one row per entry
// of `sorok` ({cim, cellak}: its heading and its cells' texts), cut to TABLA
// rows and columns with how many more there are.
function Tablazat(osztaly, nevek, sorok, sorDb = sorok.length, nevDb = nevek.length) {
  const oszlop = Math.min(nevek.length, TABLA);
  const fej = Elem('tr', {}, Elem('th', {scope: 'col'}, 'row'),
                   ...nevek.slice(0, oszlop).map((n) => Elem('th', {scope: 'col'}, Kod(Lista([n])))));
  const torzs = Elem('tbody');
  for (const sor of sorok.slice(0, TABLA)) {
    torzs.append(Elem('tr', {}, Elem('th', {scope: 'row'}, ...[].concat(sor.cim)),
                      ...sor.cellak.slice(0, oszlop).map((c) => Elem('td', {className: 'v-' + c},
                                                                     c))));
  }
  const resz = [Elem('div', {className: 'table-wrap'},
                     Elem('table', {className: 'rows ' + osztaly}, Elem('thead', {}, fej), torzs))];
  const sorTobbi = sorDb - Math.min(sorok.length, TABLA);
  const nevTobbi = nevDb - oszlop;
  if (sorTobbi > 0 || nevTobbi > 0) {
    resz.push(Elem('p', {className: 'cut'}, 'The first ' + Szam(Math.min(sorok.length, TABLA)) +
                   ' of ' + Szam(sorDb) + ' rows and ' + Szam(oszlop) + ' of ' + Szam(nevDb) +
                   ' names are shown; the whole report has them all.'));
  }
  return resz;
}

// A scheme as the report names it: its text (cut to its first names, with
// how many more) and its line.
function Sema(s) {
  const tobbi = s.schemeCount ? s.schemeCount - jelentesBelul : 0;
  return [Kod(s.scheme), ...(tobbi > 0 ? [Elem('span', {className: 'cut'},
                                               ' … and ' + Szam(tobbi) + ' more names')] : []),
          ' (line ' + s.schemeLine + ')'];
}

// Under a lost dependency: two rows that every scheme accepts and that break
// it together (1 in every name; the second row 2 outside what the schemes
// give from its left side), projected onto each scheme that holds a name of
// it, with why each scheme's checks pass and why the joined rows break it.
function KetSor(v) {
  const r = v.rows;
  if (!r) return [];
  const resz = Elem('div', {className: 'pair'},
                    Elem('p', {}, 'two rows that every scheme accepts (1 in every name; the ' +
                         'second row 2 outside what the schemes give from its left side):'));
  for (const sema of r.schemes) {
    const miert = !sema.differ.length ? 'the same row twice, which every check accepts' :
        !sema.agree.length ? 'they agree on no name, so no dependency of the scheme applies' :
                             ['they agree only on ', Kod(Lista(sema.agree)), ', from which the ' +
                              'schemes give no other name of it, so its checks pass'];
    resz.append(Elem('p', {}, 'in ', ...Sema(sema), ': ', ...[].concat(miert)),
                ...Tablazat('pair', sema.names, sema.values.map((ertekek, i) => ({
                  cim: String(i + 1), cellak: ertekek.map(String)})), 2,
                            sema.namesCount || sema.names.length));
  }
  if (r.schemeCount > r.schemes.length) {
    resz.append(Elem('p', {}, '(' + Szam(r.schemeCount - r.schemes.length) + ' more schemes ' +
                     'hold its names; each accepts the rows for the same reason)'));
  }
  resz.append(Elem('p', {}, 'joined, the rows agree on ',
                   r.agreeOn.length ? Kod(Lista(r.agreeOn)) : 'the (empty) left side',
                   ' and differ on ', Kod(Lista(r.differ)), ', so ', Kod(v.dependency), ' fails'));
  return [resz];
}

// One step of the lossless witness, in the input's own words.
function HajszaLepes(l) {
  const lett = l.distinguished.flatMap((d) => [l.distinguished.length === 1 ? ': ' : '; ',
                                               Kod(Lista(d.names)), ' now a in row ', ...Sema(d)]);
  return Elem('li', {}, Kod(l.dependency), ' (line ' + l.line + '): rows ', ...Sema(l.rows[0]),
              ' and ', ...Sema(l.rows[1]), ' agree on ',
              l.agreeOn.length ? Kod(Lista(l.agreeOn)) : 'nothing', ', so on ',
              Kod(Lista(l.equal)), ...lett);
}

// What each answer of the chase means, in a line.
const OSSZEKAPCSOLAS = {
  'lossless': 'joining the schemes\' projections gives back exactly the rows',
  'lossy': 'joining the schemes\' projections can give rows that were not there',
  'nothing to join': 'the input has no names',
};

// Where the chase stopped at its limit: a pointer to the control that
// raises it, with the limit the report was made with.
function KeretreMutat() {
  const gomb = Elem('button', {type: 'button', className: 'to-limit'}, 'Go to the chase limit');
  gomb.addEventListener('click', () => {
    hajszaBemenet.focus();
    hajszaBemenet.select();
  });
  return Elem('p', {className: 'limit'}, 'Raise the chase limit beside Check (this report had ' +
              (jelentesHajsza ? jelentesHajsza : 'the default') + ') and check again. ', gomb);
}

// The lossless-join panel: the answer, and its witness: the steps that make
// one scheme's row distinguished everywhere, each by a dependency of the
// input, or the chase's final rows, which satisfy every dependency while
// their projections join to a row that is not among them.
function Osszekapcsolas(j) {
  const l = j.lossless;
  if (!l) return;
  const panel = Elem('div', {className: 'panel lossless'},
                     Elem('h3', {}, 'Lossless join: ' + l.verdict));
  panel.dataset.verdict = l.verdict;
  const mi = OSSZEKAPCSOLAS[l.verdict] || l.message;
  if (mi) panel.append(Elem('p', {}, mi));
  // Not decided within the chase's limit of work or of cells.
  if (l.verdict === 'not decided' && ['workLimit', 'cellLimit'].includes(l.reason)) {
    panel.append(KeretreMutat());
  }
  const w = l.witness;
  if (l.namesInNoScheme && l.namesInNoScheme.length) {
    panel.append(Elem('p', {}, 'no scheme holds ', Kod(Lista(l.namesInNoScheme)),
                      ', so the join has no value for ' +
                          (l.namesInNoScheme.length === 1 ? 'it' : 'them')));
  } else if (l.reason === 'noSchemes') {
    panel.append(Elem('p', {}, 'there are no schemes: no row of the relation can be joined back'));
  } else if (!w) {
    if (l.witnessMissing) panel.append(Elem('p', {}, 'no witness: ' + l.witnessMissing));
  } else if (w.names) {
    panel.append(Elem('p', {}, 'the chase ends with these rows; they satisfy every dependency, ' +
                      'yet joining their projections onto the schemes gives the row of a in ' +
                      'every name, which is not among them (a: the distinguished value; b1, ' +
                      'b2, …: a value that the cells so marked share; -: a value no other ' +
                      'cell holds):'),
                 ...Tablazat('chase', w.names, w.rows.map((r) => ({cim: Sema(r), cellak: r.cells})),
                             w.rowCount, w.namesCount || w.names.length));
  } else if (!w.steps.length) {
    panel.append(Elem('p', {}, 'the row of ', ...Sema(w.row), ' holds every name: it is a in ' +
                      'every name from the start'));
  } else {
    panel.append(Elem('p', {}, 'the row of ', ...Sema(w.row), ' becomes a (the distinguished ' +
                      'value) in every name:'),
                 Elem('ol', {className: 'steps'}, ...w.steps.slice(0, TABLA).map(HajszaLepes)));
    const tobbi = (w.stepsCount || w.steps.length) - Math.min(w.steps.length, TABLA);
    if (tobbi > 0) {
      panel.append(Elem('p', {className: 'cut'}, '… and ' + Szam(tobbi) + ' more steps; the ' +
                        'whole report has them all.'));
    }
  }
  jelentesTorzs.append(panel);
}

// The repair panel: the scheme lines to add so that the decomposition both
// preserves the dependencies and is a lossless join, verified by the same
// engine and chase, and a button that puts them into the input and checks
// it again.
function Javitas(j) {
  const r = j.repair;
  if (!r) return;
  const panel = Elem('div', {className: 'panel repair'});
  jelentesTorzs.append(panel);
  if (!r.needed) {
    panel.append(Elem('h3', {}, 'Repair: nothing to add'),
                 Elem('p', {}, 'the decomposition preserves its dependencies and is lossless'));
    return;
  }
  if (!r.done) {
    panel.append(Elem('h3', {}, 'Repair: not found within the work limit'),
                 Elem('p', {}, 'the chase limit beside Check raises it (fdpreserve-explain ' +
                      '--chase-limit=N)'));
    return;
  }
  panel.append(Elem('h3', {}, 'Repair: add these scheme lines'),
               Elem('p', {}, 'a small repair, not necessarily the smallest possible'));
  const ul = Elem('ul', {className: 'add'});
  r.add.forEach((nevek, i) => {
    const sor = r.lines[i];
    ul.append(Elem('li', {}, sor === null ?
        ['(no line can add the scheme of ', Kod(Lista(nevek)), ': a name holds "->" or every ' +
         'name ends in a carriage return)'] : Kod(sor),
        r.key[i] ? Elem('span', {className: 'muted'}, ' (a key of the relation)') : ''));
  });
  panel.append(ul, Elem('p', {}, r.verified ?
      'verified: with them the decomposition preserves every dependency and is a lossless join' :
      'NOT verified: the check of the repaired decomposition failed or stopped at its limit'));
  if (r.lines.every((sor) => sor !== null)) {
    const gomb = Elem('button', {type: 'button', id: 'repair'},
                      'Add these lines to the input and check again');
    gomb.addEventListener('click', () => Javit(r.lines, j.encoding));
    panel.append(Elem('p', {}, gomb));
  }
}

// The bytes of a text in the input's encoding as the report names it
// (ISO 8859-2 has a byte for each character the report decoded so).
function Kodol(szovegMi, kodolas) {
  if (kodolas !== 'ISO-8859-2') return new TextEncoder().encode(szovegMi);
  const dekodolt = new TextDecoder('iso-8859-2').decode(Uint8Array.from({length: 256}, (_, i) => i));
  const bajtok = new Uint8Array(szovegMi.length);
  for (let i = 0; i < szovegMi.length; ++i) bajtok[i] = dekodolt.indexOf(szovegMi[i]);
  return bajtok;
}

// Puts the repair's scheme lines at the end of the input that was checked
// (its own bytes, so a file keeps its encoding) and checks that.
async function Javit(sorok, kodolas) {
  if (futo || !jelentesForras) return;
  const olvasott = await UjraOlvas(jelentesForras);
  if (!olvasott) return;
  const bajtok = new Uint8Array(olvasott);
  const uj = Kodol((bajtok.length && bajtok[bajtok.length - 1] !== 0x0a ? '\n' : '') +
                       sorok.join('\n') + '\n', kodolas);
  const osszes = new Uint8Array(bajtok.length + uj.length);
  osszes.set(bajtok);
  osszes.set(uj, bajtok.length);
  if (jelentesForras.tipus === 'szoveg') {
    szoveg.value = new TextDecoder().decode(osszes);
    forras = {tipus: 'szoveg'};
    ForrastMutat();
  } else {
    BajtokatMutat(osszes, jelentesForras.nev, 'javitott', null);
  }
  Ellenoriz();
}

// The warnings beside the lines of the input: the whole input, numbered, when
// the worker sent every line, else the lines that have warnings.
function Intesek(lista, sorok, sorDb) {
  Cim('Warnings', lista);
  if (!lista.items.length) return;
  const szerint = new Map();
  for (const f of lista.items) {
    if (!szerint.has(f.line)) szerint.set(f.line, []);
    szerint.get(f.line).push(f.message);
  }
  const mind = sorok.length === sorDb;
  jelentesTorzs.append(Elem('p', {}, mind ?
      'The input line by line, each warning beside its line:' :
      'The lines of the input that have warnings (of its ' + sorDb + ' lines), each warning ' +
          'beside its line:'));
  const ol = Elem('ol', {className: 'listing'});
  for (const [n, szovegMi] of sorok) {
    const uzenetek = szerint.get(n);
    // A line of a million names is cut: the whole report has it whole.
    const tobbi = szovegMi.length - beallitas.sorHossz;
    const li = Elem('li', {className: uzenetek ? 'warned' : ''},
                    Elem('span', {className: 'num'}, Elem('span', {className: 'visually-hidden'},
                                                          'line '), String(n)),
                    Elem('span', {}, Kod(tobbi > 0 ? szovegMi.slice(0, beallitas.sorHossz) : szovegMi),
                         ...(tobbi > 0 ? [Elem('span', {className: 'cut'},
                                               ' … and ' + Szam(tobbi) + ' more characters')] :
                                         [])));
    li.dataset.line = n;
    if (uzenetek) {
      li.append(Elem('ul', {className: 'warns'}, ...uzenetek.map((u) => Elem('li', {}, u))));
    }
    ol.append(li);
  }
  jelentesTorzs.append(ol);
  Tobb(lista, 'warnings');
}

// Shows the report `r` (the worker's message), a note while it is being made
// ({folyik: true}) or why it is missing ({hiba}); null hides the section.
function JelentestMutat(r) {
  ++jelentesSzam;
  jelentesTorzs.textContent = '';
  jelentesResz.removeAttribute('aria-busy');
  if (r === null || r === undefined) {
    jelentesResz.hidden = true;
    return;
  }
  jelentesResz.hidden = false;
  if (r.folyik) {
    jelentesResz.setAttribute('aria-busy', 'true');
    jelentesTorzs.append(Elem('p', {className: 'muted'}, 'Working out why…'));
  } else if (r.hiba || !r.jelentes) {
    jelentesTorzs.append(Elem('p', {}, r.hiba || 'The report could not be made: ' + r.ok));
  } else {
    const j = r.jelentes;
    const gomb = Elem('button', {type: 'button', id: 'whole-report'},
                      'Download the whole report');
    gomb.addEventListener('click', () => SzovegetLetolt(gomb));
    jelentesTorzs.append(Elem('p', {className: 'muted'}, 'What ',
                              Elem('code', {}, 'fdpreserve-explain'),
                              ' reports on the same input; long lists are cut here. ', gomb,
                              ' gives all of it, as the command line prints it.'));
    Osszegzest(j);
    Vesztettek(j.lost);
    Lancok(j.chains);
    Osszekapcsolas(j);
    Javitas(j);
    Intesek(j.warnings, r.sorok, r.sorDb);
  }
}

function PeldakatMutat() {
  const hely = document.querySelector('.examples');
  for (const pelda of FDPRESERVE_PELDAK) {
    const gomb = document.createElement('button');
    gomb.type = 'button';
    gomb.textContent = pelda.nev.replace(/\.txt$/, '');
    gomb.setAttribute('aria-label', 'Load the example ' + pelda.nev);
    gomb.addEventListener('click', () => {
      BajtokatMutat(Base64Bajtok(pelda.bajtok), pelda.nev, 'pelda', null);
      szoveg.focus();
    });
    hely.append(gomb);
  }
}

$('form').addEventListener('submit', (e) => {
  e.preventDefault();
  Ellenoriz();
});
document.addEventListener('keydown', (e) => {
  if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
    e.preventDefault();
    Ellenoriz();
  } else if (e.key === 'Escape' && futo) {
    Leallit();
  }
});
szoveg.addEventListener('input', () => {
  if (forras.tipus !== 'szoveg') {
    forras = {tipus: 'szoveg'};
    ForrastMutat();
  }
});
fajlBemenet.addEventListener('change', () => {
  if (fajlBemenet.files.length) FajltMegnyit(fajlBemenet.files[0]);
  fajlBemenet.value = '';
});
szoveg.addEventListener('dragover', (e) => e.preventDefault());
szoveg.addEventListener('drop', (e) => {
  if (e.dataTransfer.files.length) {
    e.preventDefault();
    FajltMegnyit(e.dataTransfer.files[0]);
  }
});
leallitoGomb.addEventListener('click', Leallit);

PeldakatMutat();
wasmBajtok = Base64Bajtok(FDPRESERVE_WASM).buffer;
MunkastIndit();

window.Fdpreserve = {beallitas, utolso, betoltve: () => betoltve, megnyitott: () => megnyitott,
                     egeszek: () => egeszek};
})();
