// The page in a real browser (Debian's Chromium, headless), opened from disk
// and from a static server: typed cases, every shipped example and black-box
// fixture through the file input with the downloaded output compared byte for
// byte with the native tool's and the report compared with the native
// companion's, inputs in other encodings, UTF-16, empty and binary inputs, a
// 50 MB file, keyboard-only use, labels, and screenshots.
//
//   node --test web/test/
//
// FDPRESERVE_PAGE (the built page's folder), FDPRESERVE_BIN (the native tool),
// FDPRESERVE_EXPLAIN (its companion) and FDPRESERVE_SHOTS (where the
// screenshots go) come from .ci/web.sh.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {FORRAS, beallitas, Ideiglenes, Indit, Kiszolgal, LetoltesFigyelo, Nativ, NativJelentes,
       FajltNyit, Latszik, Valasz} = require('./browser');
const MegnyitIn = require('./browser').Megnyit;

const KEPEK = path.resolve(process.env.FDPRESERVE_SHOTS || path.join(FORRAS, 'build-web', 'screenshots'));
const IGEN = 'Dependency preserving';
const NEM = 'Not dependency preserving';
const OLVASHATATLAN = 'The input cannot be read';
const SEMMI = 'Nothing to check';
// How many entries of each list the page shows, and up to how many lines it
// lists the whole input beside the warnings (page.js, worker.js).
const LEGTOBB = 500;
const LISTAZHATO = 300;
const VESZTES = 'Lost dependencies';
const LANC = 'Preserved only through a chain of schemes';
const INTES = 'Warnings';

let bongeszo;
let kiszolgalo;
let letoltesek;
let munka;

// The address of the page for each way of opening it.
const cimek = {
  'from disk (file://)': () => 'file://' + path.join(beallitas.oldal, 'index.html'),
  'from a static server (http://)': () => kiszolgalo.cim,
};

before(async () => {
  assert.ok(fs.existsSync(path.join(beallitas.oldal, 'index.html')), 'no page in ' + beallitas.oldal);
  assert.ok(fs.existsSync(beallitas.nativ), 'no native tool at ' + beallitas.nativ);
  assert.ok(fs.existsSync(beallitas.magyarazo), 'no native companion at ' + beallitas.magyarazo);
  munka = Ideiglenes('web-test');
  fs.mkdirSync(path.join(munka, 'downloads'));
  fs.mkdirSync(KEPEK, {recursive: true});
  bongeszo = await Indit();
  kiszolgalo = await Kiszolgal(beallitas.oldal);
  letoltesek = await LetoltesFigyelo(bongeszo, path.join(munka, 'downloads'));
});

after(async () => {
  if (bongeszo) await bongeszo.close();
  if (kiszolgalo) kiszolgalo.close();
  if (munka) fs.rmSync(munka, {recursive: true, force: true});
});

async function Megnyit(cim, meret) {
  return MegnyitIn(bongeszo, cim, meret);
}

// No error on the page, and nothing requested from outside the page's folder.
async function Tiszta(lap, cim) {
  const mappa = cim.replace(/index\.html$/, '');
  for (const url of lap.kerdesek) {
    assert.ok(url.startsWith(mappa) || url.startsWith('blob:'), 'requested ' + url);
  }
  assert.deepEqual(lap.hibak, []);
  await lap.close();
}

async function CtrlEnter(lap) {
  await lap.keyboard.down('Control');
  await lap.keyboard.press('Enter');
  await lap.keyboard.up('Control');
}

async function Letolt(lap, gomb = () => lap.click('#download')) {
  const kesz = letoltesek.Letoltes();
  await gomb();
  const {nev, fajl} = await kesz;
  const bajtok = fs.readFileSync(fajl);
  fs.rmSync(fajl);
  return {nev, bajtok};
}

function Iras(nev, bajtok) {
  const fajl = path.join(munka, nev);
  fs.writeFileSync(fajl, bajtok);
  return fajl;
}

// The verdict line that ends a native output, decoded.
function NativItelet(kimenet) {
  const sorok = new TextDecoder('iso-8859-2').decode(kimenet).split('\n');
  return sorok[sorok.length - 2];
}

// How the page decodes the input (the text area, and names in the report):
// as UTF-8 when all of it is UTF-8, else as ISO 8859-2.
function Kodolas(bajtok) {
  try {
    new TextDecoder('utf-8', {fatal: true}).decode(bajtok);
    return 'utf-8';
  } catch (e) {
    return 'iso-8859-2';
  }
}

// The input's lines as the tool reads them (split at line feeds, a carriage
// return before one dropped, the UTF-8 byte-order mark skipped), decoded.
function Sorai(bajtok) {
  const eleje = bajtok[0] === 0xef && bajtok[1] === 0xbb && bajtok[2] === 0xbf ? 3 : 0;
  const sorok = new TextDecoder(Kodolas(bajtok), {ignoreBOM: true}).decode(bajtok.subarray(eleje))
      .split('\n');
  const utolso = sorok.pop();
  if (utolso !== '') sorok.push(utolso);
  return sorok.map((sor, i) => (i < sorok.length - 1 || utolso === '' ? sor.replace(/\r$/, '') : sor));
}

// The companion's text report cut into its sections by heading (": none"
// left off the key): each section's heading line and its entries, each entry
// its lines from its "  line" line on.
function Reszek(szoveg) {
  const reszek = {};
  for (const resz of szoveg.split('\n\n')) {
    const sorok = resz.replace(/\n$/, '').split('\n');
    const bejegyzesek = [];
    for (const sor of sorok.slice(1)) {
      if (sor.startsWith('  line')) bejegyzesek.push('');
      bejegyzesek[bejegyzesek.length - 1] += sor + '\n';
    }
    reszek[sorok[0].replace(/: none$/, '')] = {cim: sorok[0], sorok: sorok.slice(1), bejegyzesek};
  }
  // The page shows a lost dependency's two rows apart from its three lines.
  if (reszek[VESZTES]) {
    reszek[VESZTES].bejegyzesek = reszek[VESZTES].bejegyzesek
        .map((b) => b.replace(/ {4}two rows that every scheme accepts[\s\S]*$/, ''));
  }
  // A chain that takes steps an earlier one took refers to them
  // ("3-4. as steps 1-2 under line 7 (A gives ... C)"); the page shows every
  // step.
  if (reszek[LANC]) {
    const lepesek = new Map();  // first line -> its steps' texts
    reszek[LANC].bejegyzesek = reszek[LANC].bejegyzesek.map((b) => {
      const [fej, ...sorok] = b.replace(/\n$/, '').split('\n');
      const sajat = [];
      for (const sor of sorok) {
        const m = /^ {4}(\d+)(?:-(\d+))?\. as steps? (\d+)(?:-(\d+))? under line (\d+) \(.*\)$/.exec(sor);
        if (m) {
          sajat.push(...lepesek.get(Number(m[5])).slice(Number(m[3]) - 1, Number(m[4] || m[3])));
        } else {
          sajat.push(sor.replace(/^ {4}\d+\. /, ''));
        }
      }
      lepesek.set(Number(/^ {2}lines? (\d+)/.exec(fej)[1]), sajat);
      return fej + '\n' + sajat.map((l, i) => '    ' + (i + 1) + '. ' + l + '\n').join('');
    });
  }
  return reszek;
}

// The page's report as it shows it: the headings, the summary's figures, the
// listed input lines ([number, text, has warnings]), and each list's entries
// written out in the companion's layout with how many there are in all.
async function OldalJelentes(lap) {
  return lap.evaluate(() => {
    const torzs = document.getElementById('report-body');
    const bekezdesek = (li) => [...li.children].filter((e) => e.tagName === 'P')
        .map((e) => e.textContent);
    // A chain step's text, without its "why" (the text report has it only
    // with --why).
    const lepes = (l) => {
      const masolat = l.cloneNode(true);
      for (const e of masolat.querySelectorAll('.why')) e.remove();
      return masolat.textContent;
    };
    const lista = (elem, bejegyzesek) => {
      const kov = elem && elem.nextElementSibling;
      const osszes = kov && kov.classList.contains('more') ? Number(kov.dataset.count) :
                                                             bejegyzesek.length;
      return {bejegyzesek, osszes};
    };
    const vesztes = torzs.querySelector('ul.lost');
    const lanc = torzs.querySelector('ul.chains');
    const listazas = torzs.querySelector('ol.listing');
    const sorok = [];
    const intesek = [];
    for (const li of listazas ? listazas.children : []) {
      sorok.push([Number(li.dataset.line), li.querySelector('code').textContent,
                  li.classList.contains('warned')]);
      for (const u of li.querySelectorAll('.warns > li')) {
        intesek.push('  line ' + li.dataset.line + ': ' + u.textContent + '\n');
      }
    }
    const osszegzes = {};
    for (const dt of torzs.querySelectorAll('dl.summary dt')) {
      osszegzes[dt.textContent] = dt.nextElementSibling.textContent;
    }
    const javitas = torzs.querySelector('.panel.repair');
    return {
      cimek: [...torzs.querySelectorAll('h3')].map((h) => h.textContent),
      osszegzes,
      sorok,
      javitas: javitas ? [...javitas.querySelectorAll('ul.add > li > code')].map((c) => c.textContent) :
                         null,
      listak: {
        'Lost dependencies': lista(vesztes, [...(vesztes ? vesztes.children : [])].map((li) => {
          const [mi, z, hianyzo] = bekezdesek(li);
          return '  ' + mi + '\n    ' + z + '\n    ' + hianyzo + '\n';
        })),
        'Preserved only through a chain of schemes': lista(lanc, [...(lanc ? lanc.children : [])]
            .map((li) => '  ' + bekezdesek(li)[0] + '\n' +
                 [...li.querySelectorAll('ol.steps > li')]
                     .map((l, i) => '    ' + (i + 1) + '. ' + lepes(l) + '\n').join(''))),
        'Warnings': lista(listazas, intesek),
      },
    };
  });
}

// The report the page shows for `fajl` against the native companion's on the
// same file: the same headings, summary, lost dependencies (with Z and the
// missing names), chains step by step, and warnings with their line numbers,
// in the same order; the page shows the first `legtobb` entries of each list
// and says how many there are. The listing beside the warnings holds the
// input's own lines: all of them for a short input, else those with warnings.
async function JelentestOsszevet(lap, fajl, legtobb = LEGTOBB, opciok = []) {
  const eset = path.relative(FORRAS, fajl);
  const bajtok = fs.readFileSync(fajl);
  const kodolas = Kodolas(bajtok);
  const nativ = NativJelentes(fajl, opciok);
  assert.ok(nativ.allapot === 0 || nativ.allapot === 1, eset + ': the companion says ' + nativ.hiba);
  let szoveg = new TextDecoder(kodolas).decode(nativ.ki);
  // The warning's own words name the arrow in UTF-8, whatever the input.
  szoveg = szoveg.replaceAll('holds "\u00e2\u0086\u0092": a dependency', 'holds "→": a dependency');
  const vart = Reszek(szoveg);
  const oldal = await OldalJelentes(lap);
  // The panels' headings are the sections' up to what follows in brackets.
  const panel = (eleje) => Object.values(vart).find((r) => r.cim.startsWith(eleje));
  const rovid = (cim) => cim.replace(/ \(.*|;.*/, '');
  assert.deepEqual(oldal.cimek, ['Summary', vart[VESZTES].cim, vart[LANC].cim,
                                 rovid(panel('Lossless join: ').cim), rovid(panel('Repair').cim),
                                 vart[INTES].cim], eset);
  // Every line of the summary but the verdict's two, which the answer shows.
  const osszegzes = {};
  for (const sor of vart.Summary.sorok) {
    const [, cimke, ertek] = /^ +([^:]+):\s+(.*)$/.exec(sor);
    if (cimke === 'verdict' || cimke === 'fdpreserve writes') continue;
    if (cimke === 'trivially preserved') {
      osszegzes[cimke + ' (right side within left side)'] = ertek.replace(/ \(.*/, '');
    } else {
      osszegzes[cimke] = ertek;
    }
  }
  assert.deepEqual(oldal.osszegzes, osszegzes, eset + ': summary');
  // The repair's scheme lines, as the text writes them under its heading.
  const javitas = panel('Repair');
  assert.deepEqual(oldal.javitas, javitas.cim.startsWith('Repair: add') ?
                       javitas.sorok.filter((sor) => !sor.startsWith('  ')) : [],
                   eset + ': the repair');
  for (const cim of [VESZTES, LANC, INTES]) {
    const o = oldal.listak[cim];
    const v = vart[cim].bejegyzesek;
    assert.equal(o.osszes, v.length, eset + ': ' + cim + ', how many');
    assert.equal(o.bejegyzesek.length, Math.min(v.length, legtobb), eset + ': ' + cim + ' shown');
    assert.deepEqual(o.bejegyzesek, v.slice(0, o.bejegyzesek.length), eset + ': ' + cim);
  }
  const sorok = Sorai(bajtok);
  const figyelmeztetett = new Set(oldal.listak[INTES].bejegyzesek.map((b) => Number(/\d+/.exec(b)[0])));
  const vartSorok = sorok.map((sor, i) => [i + 1, sor, figyelmeztetett.has(i + 1)])
      .filter(([n]) => figyelmeztetett.size && (sorok.length <= LISTAZHATO || figyelmeztetett.has(n)));
  assert.deepEqual(oldal.sorok, vartSorok, eset + ': the listed lines');
  return oldal;
}

// The page's answer for `fajl` against the native tool's: the same status, the
// same verdict, a download of exactly the bytes the native tool wrote, and the
// companion's report (run with `opciok`); a refused input is refused with the
// companion's reason.
async function Osszevet(lap, fajl, valasz, opciok = []) {
  const nativ = Nativ(fajl);
  const eset = path.relative(FORRAS, fajl);
  if (nativ.allapot !== 0) {
    assert.equal(valasz.allapot, nativ.allapot, eset + ': status');
    assert.equal(valasz.itelet, OLVASHATATLAN, eset);
    assert.equal(valasz.letoltheto, false, eset + ': a download after a refused input');
    assert.equal(valasz.jelentes, false, eset + ': a report after a refused input');
    const tars = NativJelentes(fajl);
    assert.equal(tars.allapot, 2, eset + ': the companion\'s status');
    if (tars.hiba.includes('it is UTF-16 text')) {
      // The page converts it instead of quoting the command line's advice.
      assert.equal(valasz.ok, null, eset + ': the companion\'s reason quoted');
      assert.equal(valasz.atalakito, true, eset + ': no button that converts it');
    } else {
      assert.equal(valasz.ok, tars.hiba.replace(/\n$/, ''), eset + ': the companion\'s reason');
      assert.equal(valasz.atalakito, false, eset + ': a UTF-16 conversion offered');
    }
    return valasz;
  }
  assert.equal(valasz.allapot, 0, eset + ': status');
  assert.equal(valasz.leallito, false, eset + ': Stop still shown after the run');
  const magyar = NativItelet(nativ.kimenet);
  // An output of the empty line and the verdict alone: the input had no line.
  const ures = nativ.kimenet.length === magyar.length + 2;
  assert.equal(valasz.itelet, ures ? SEMMI : magyar.startsWith('nem') ? NEM : IGEN, eset + ': verdict');
  // (the quotation marks around it are the style's)
  assert.equal(valasz.magyar, 'The tool writes ' + magyar + '.', eset + ': the tool\'s line');
  const {nev, bajtok} = await Letolt(lap);
  const vart = path.basename(fajl).replace(/\.[^.]*$/, '') + '.out';
  assert.equal(nev, fajl.startsWith(munka + path.sep + 'typed') ? 'fdpreserve.out' : vart, eset);
  assert.ok(bajtok.equals(nativ.kimenet), eset + ': the downloaded output differs from the tool\'s (' +
            bajtok.length + ' bytes against ' + nativ.kimenet.length + ')');
  if (ures) {
    assert.equal(valasz.jelentes, false, eset + ': a report of nothing');
    return valasz;
  }
  assert.equal(valasz.jelentes, true, eset + ': no report');
  assert.equal(valasz.jelentesAllapot, valasz.orzo ? 0 : 1, eset + ': the companion\'s status');
  valasz.oldal = await JelentestOsszevet(lap, fajl, LEGTOBB, opciok);
  return valasz;
}

function Fajlok(mappa, vege) {
  return fs.readdirSync(path.join(FORRAS, mappa)).filter((n) => n.endsWith(vege)).sort()
      .map((n) => path.join(FORRAS, mappa, n));
}

// Inputs the repository does not hold: one exercise in three encodings whose
// names must match up for its verdict, a byte-order mark, and every byte value.
function Kulonlegesek() {
  // The letters' bytes in ISO 8859-2 and in Windows-1250: the same but for Š.
  const kodok = {'é': [0xe9, 0xe9], 'í': [0xed, 0xed], 'ü': [0xfc, 0xfc], 'ú': [0xfa, 0xfa],
                 'Š': [0xa9, 0x8a]};
  const kodol = (s, k) => Buffer.from([...s].flatMap((c) => (c in kodok ? kodok[c][k] : c.charCodeAt(0))));
  // The arrow's UTF-8 bytes go into every encoding alike (a scheme line that
  // holds them is warned about).
  kodok['→'] = [[0xe2, 0x86, 0x92], [0xe2, 0x86, 0x92]];
  const gyakorlat = 'Név,Születés\nSzületés,Cím\nŠtúr,Cím\nNév→Cím\n\n' +
      'Név->Születés\nSzületés->Cím\nNév->Cím\nŠtúr->Cím\n';
  const mindenBajt = Buffer.alloc(4096);
  let x = 12345;
  for (let i = 0; i < mindenBajt.length; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    mindenBajt[i] = i < 256 ? i : (x >>> 16) & 0xff;
  }
  return [
    Iras('exercise-iso-8859-2.txt', kodol(gyakorlat, 0)),
    Iras('exercise-windows-1250.txt', kodol(gyakorlat, 1)),
    Iras('exercise-utf-8.txt', Buffer.from(gyakorlat, 'utf8')),
    Iras('exercise-utf-8-bom.txt', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]),
                                                 Buffer.from('A,B\n\nA->B\n')])),
    Iras('binary.bin', mindenBajt),
    // A name with a space and a carriage return that is no line end: warned about
    // on lines that the listing shows as the tool reads them.
    Iras('crlf-and-ctrl-z.txt', Buffer.from('A,B\r\n\r\n\r\n A->B\r\n\x1a\r\nB->A\r')),
  ];
}

for (const [mod, cim] of Object.entries(cimek)) {
  describe('the page opened ' + mod, () => {
    let lap;
    before(async () => {
      lap = await Megnyit(cim());
    });
    after(async () => {
      await Tiszta(lap, cim());
    });

    it('answers a typed exercise, and its output is the tool\'s on the same UTF-8 bytes', async () => {
      const esetek = [
        {nev: 'a chain through two schemes', szoveg: 'A,B\nB,C\n\nA->B\nB->C\nA->C\n', itelet: IGEN},
        {nev: 'a lost dependency', szoveg: 'A,B\nA,C\n\nA->B\nB->C\n', itelet: NEM},
        {nev: 'accented names, typed', szoveg: 'Név,Kor\nKor,Cím\n\nNév->Kor\nKor->Cím\nNév->Cím',
         itelet: IGEN},
        {nev: 'names differ by an accent', szoveg: 'Nev,Kor\n\nNév->Kor\n', itelet: NEM},
        {nev: 'a space belongs to the name', szoveg: 'A, B\n\nA->B\n', itelet: NEM},
        {nev: 'runs of empty lines', szoveg: '\n\nA,B\n\n\n\nA->B\n\n\n', itelet: IGEN},
      ];
      for (const [i, eset] of esetek.entries()) {
        await lap.$eval('#text', (e) => {
          e.value = '';
          e.dispatchEvent(new Event('input'));
        });
        await lap.type('#text', eset.szoveg);
        const valasz = await Valasz(lap, () => CtrlEnter(lap));
        assert.equal(valasz.itelet, eset.itelet, eset.nev);
        await Osszevet(lap, Iras('typed-' + i + '.txt', Buffer.from(eset.szoveg, 'utf8')), valasz);
      }
    });

    const fajlok = [...Fajlok('examples', '.txt'), ...Fajlok('tests/cases', '.in'),
                    ...Fajlok('tests/explain_cases', '.in')];
    it('gives the tool\'s output and the companion\'s report for every example and fixture (' +
           fajlok.length + ' files)',
       async () => {
         for (const fajl of fajlok) {
           await FajltNyit(lap, fajl);
           await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
         }
       });

    it('reads other encodings, byte-order marks and binary bytes as the tool does', async () => {
      const [latin2, cp1250, utf8, ...tobbi] = Kulonlegesek();
      for (const fajl of [latin2, cp1250, utf8]) {
        await FajltNyit(lap, fajl);
        const valasz = await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
        // Each name is spelt alike throughout its own file, so the chain holds.
        assert.equal(valasz.itelet, IGEN, fajl);
        const mutatott = await lap.$eval('#text', (e) => e.value);
        assert.ok(mutatott.startsWith('Név,Születés\n'), fajl + ' shown as ' +
                  JSON.stringify(mutatott.slice(0, 20)));
        // The report spells the names as the text area does: its chain is a
        // line there, and so is the line its warning is about.
        const sorok = mutatott.split('\n');
        const [lanc] = valasz.oldal.listak[LANC].bejegyzesek;
        assert.match(lanc, /^ {2}line 8: Név->Cím\n/, fajl);
        assert.ok(sorok.includes(lanc.slice('  line 8: '.length, lanc.indexOf('\n'))), fajl);
        assert.deepEqual(valasz.oldal.sorok.filter(([, , f]) => f).map(([n, sor]) => [n, sor === sorok[n - 1]]),
                         [[4, true]], fajl);
      }
      for (const fajl of tobbi) {
        await FajltNyit(lap, fajl);
        await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
      }
    });

    it('converts a UTF-16 file to UTF-8 in the page on request, with or without the mark', async () => {
      const szoveg = 'Név,Kor\nKor,Cím\n\nNév->Kor\nKor->Cím\nNév->Cím\n';
      const utf8 = Iras('converted.txt', Buffer.from(szoveg, 'utf8'));
      const le = Buffer.from(szoveg, 'utf16le');
      const be = Buffer.from(le);
      be.swap16();
      const jel = {LE: Buffer.from([0xff, 0xfe]), BE: Buffer.from([0xfe, 0xff])};
      const esetek = [
        {nev: 'utf-16le.txt', bajtok: Buffer.concat([jel.LE, le]), rend: 'LE', jellel: true},
        {nev: 'utf-16be.txt', bajtok: Buffer.concat([jel.BE, be]), rend: 'BE', jellel: true},
        {nev: 'utf-16le-nobom.txt', bajtok: le, rend: 'LE', jellel: false},
        {nev: 'utf-16be-nobom.txt', bajtok: be, rend: 'BE', jellel: false},
      ];
      for (const eset of esetek) {
        const fajl = Iras(eset.nev, eset.bajtok);
        await FajltNyit(lap, fajl);
        const valasz = await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
        if (eset.jellel) {
          // Refused as the command line refuses it, shown decoded, and no
          // command to type.
          assert.equal(await lap.$eval('#text', (e) => e.value), szoveg, eset.nev);
          assert.equal(valasz.itelet, OLVASHATATLAN, eset.nev);
          assert.doesNotMatch(valasz.reszlet, /iconv/, eset.nev);
        } else {
          // Checked as the bytes it holds (names with NUL bytes), and said so.
          assert.match(valasz.reszlet, new RegExp('looks like UTF-16' + eset.rend), eset.nev);
        }
        const gomb = await lap.$eval('#detail button.convert', (e) => e.textContent);
        assert.equal(gomb, 'Convert it from UTF-16' + eset.rend + ' to UTF-8 and check', eset.nev);
        const atalakitott = await Valasz(lap, () => lap.click('#detail button.convert'));
        // Checked as the UTF-8 file would be on the command line: the
        // verdict, the output and the report, the name kept for the output.
        assert.equal(atalakitott.itelet, IGEN, eset.nev);
        assert.equal(await lap.$eval('#text', (e) => e.value), szoveg, eset.nev);
        assert.match(await lap.$eval('#source', (e) => e.textContent),
                     new RegExp('converted in this page from UTF-16' + eset.rend + ' to UTF-8'));
        const {nev, bajtok} = await Letolt(lap);
        assert.equal(nev, eset.nev.replace(/\.txt$/, '.out'));
        assert.ok(bajtok.equals(Nativ(utf8).kimenet), eset.nev + ': the output differs');
        await JelentestOsszevet(lap, utf8);
      }
      // The next input is checked as usual.
      const fajl = path.join(FORRAS, 'examples/chain_lost.txt');
      await FajltNyit(lap, fajl);
      await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
    });

    it('says there is nothing to check on an empty input, typed or as a file', async () => {
      // Only the placeholder shows: nothing runs, nothing to download.
      await lap.$eval('#text', (e) => {
        e.value = '';
        e.dispatchEvent(new Event('input'));
      });
      assert.notEqual(await lap.$eval('#text', (e) => e.placeholder), '');
      const typed = await Valasz(lap, () => lap.click('#check'));
      assert.equal(typed.itelet, SEMMI);
      assert.match(typed.reszlet, /text area is empty/);
      assert.equal(typed.letoltheto, false);
      assert.equal(typed.jelentes, false);
      assert.equal(await lap.$eval('#answer', (e) => e.className), 'empty');
      // Empty lines only, typed or in a file, and an empty file: the tool's
      // output all the same, and no green verdict.
      await Beir(lap, '\n\n\n');
      const sorok = await Valasz(lap, () => CtrlEnter(lap));
      assert.match(sorok.reszlet, /only empty lines/);
      await Osszevet(lap, Iras('typed-empty-lines.txt', '\n\n\n'), sorok);
      const fajl = path.join(FORRAS, 'tests/cases/empty.in');
      await FajltNyit(lap, fajl);
      const valasz = await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
      assert.match(valasz.reszlet, /input is empty/);
      // A line of one space is a scheme of one name: checked.
      await Beir(lap, ' \n');
      assert.equal((await Valasz(lap, () => CtrlEnter(lap))).itelet, IGEN);
    });
  });
}

// A typed exercise whose report has all three lists: A->C holds through a
// chain, C->D is lost (D is in no scheme: " D" is, with its space).
const GYAKORLAT = 'A,B\nB,C\nA, D\n\nA->B\nB->C\nA->C\nC->D\n';

async function Beir(lap, szoveg) {
  await lap.$eval('#text', (e) => {
    e.value = '';
    e.dispatchEvent(new Event('input'));
  });
  await lap.type('#text', szoveg);
}

describe('the companion\'s report in the page', () => {
  it('shows the lost dependency, the chain and the warnings as fdpreserve-explain does', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await Beir(lap, GYAKORLAT);
    const valasz = await Valasz(lap, () => CtrlEnter(lap));
    assert.equal(valasz.itelet, NEM);
    const oldal = (await Osszevet(lap, Iras('typed-report.txt', GYAKORLAT), valasz)).oldal;
    assert.deepEqual(oldal.listak[VESZTES].bejegyzesek, [
      '  line 8: C->D\n    the schemes give from its left side: C\n' +
          '    missing from its right side: D\n',
    ]);
    assert.deepEqual(oldal.listak[LANC].bejegyzesek, [
      '  line 7: A->C\n    1. in A,B (line 1): A gives B\n    2. in B,C (line 2): B gives C\n',
    ]);
    assert.deepEqual(oldal.listak[INTES].bejegyzesek, [
      '  line 3: the name " D" begins with a space (names keep their spaces)\n',
      '  line 8: the name "D" is in a dependency but in no scheme\n',
    ]);
    // Every line of the input is listed, numbered, the two with warnings marked.
    assert.deepEqual(oldal.sorok, GYAKORLAT.split('\n').slice(0, -1)
        .map((sor, i) => [i + 1, sor, i + 1 === 3 || i + 1 === 8]));
    assert.deepEqual(oldal.osszegzes, {
      'scheme lines': '3', 'dependency lines': '4', 'distinct names': '5',
      'trivially preserved (right side within left side)': '0', 'inside one scheme': '2',
      'derived from the projections': '1', 'of one scheme': '0', 'of two or more schemes': '1',
      'lost': '1', 'lossless join': 'lossy', 'repair': 'add 1 scheme, verified',
    });
    // The name's space shows: the text keeps its white space.
    assert.equal(await lap.$eval('#report ol.listing li[data-line="3"] code',
                                 (e) => getComputedStyle(e).whiteSpace), 'pre-wrap');
    await Tiszta(lap, cim);
  });

  // The lossless-join panel's table and steps, a lost dependency's rows per
  // scheme, and the repair's lines, as the page shows them.
  const Panelek = (lap) => lap.evaluate(() => {
    const szovegek = (elemek) => [...elemek].map((e) => e.textContent);
    const tablak = (hol) => [...hol.querySelectorAll('table')].map((t) => [...t.rows]
        .map((tr) => szovegek(tr.cells)));
    const l = document.querySelector('#report .panel.lossless');
    return {
      osszekapcsolas: l.dataset.verdict,
      tabla: tablak(l)[0] || null,
      lepesek: szovegek(l.querySelectorAll('ol.steps > li')),
      sorok: [...document.querySelectorAll('#report ul.lost > li div.pair')].map(tablak),
      javitas: szovegek(document.querySelectorAll('#report .panel.repair h3, #report ul.add code')),
    };
  });

  // The companion's JSON report on `fajl`.
  const NativJson = (fajl) => JSON.parse(NativJelentes(fajl, ['--json']).ki.toString());

  it('shows the lossless join with its witness, the rows under a lost dependency and a repair ' +
         'that checks again', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    // Lossy and preserving: B, which the schemes share, decides neither A nor C.
    const veszteseges = 'A,B\nB,C\n\nA->B\n';
    await Beir(lap, veszteseges);
    const fajl = Iras('typed-lossy.txt', veszteseges);
    await Osszevet(lap, fajl, await Valasz(lap, () => CtrlEnter(lap)));
    let p = await Panelek(lap);
    const w = NativJson(fajl).lossless.witness;
    assert.deepEqual(p.tabla, [['row', ...w.names],
                               ...w.rows.map((r) => [r.scheme + ' (line ' + r.schemeLine + ')', ...r.cells])]);
    assert.deepEqual(p.tabla, [['row', 'A', 'B', 'C'], ['A,B (line 1)', 'a', 'a', '-'],
                               ['B,C (line 2)', '-', 'a', 'a']]);
    assert.deepEqual(p.javitas, ['Repair: add these scheme lines', 'A,C']);
    // The button puts the line into the text and checks it: preserving and lossless.
    let valasz = await Valasz(lap, () => lap.click('#repair'));
    assert.equal(await lap.$eval('#text', (e) => e.value), veszteseges + 'A,C\n');
    await Osszevet(lap, Iras('typed-lossy-repaired.txt', veszteseges + 'A,C\n'), valasz);
    p = await Panelek(lap);
    assert.deepEqual([valasz.itelet, p.osszekapcsolas, p.javitas], [IGEN, 'lossless', ['Repair: nothing to add']]);

    // A lost dependency in a file in ISO 8859-2: the two rows in each scheme,
    // the steps that make the join lossless, and the repair added in the
    // file's own encoding.
    const szoveg = 'Név,Kor\nNév,Cím\n\nNév->Kor\nKor->Cím\n';
    const latin2 = (t) => Buffer.from([...t].map((c) => ({'é': 0xe9, 'í': 0xed}[c] || c.charCodeAt(0))));
    const elveszett = Iras('lost-latin2.txt', latin2(szoveg));
    await FajltNyit(lap, elveszett);
    await Osszevet(lap, elveszett, await Valasz(lap, () => lap.click('#check')));
    p = await Panelek(lap);
    const j = NativJson(elveszett);
    assert.deepEqual(p.sorok, [j.lost.items[0].rows.schemes.map((s) => [
      ['row', ...s.names], ...s.values.map((v, i) => [String(i + 1), ...v.map(String)])])]);
    // Every scheme accepts them: they agree on Kor alone, and differ on Cím.
    assert.deepEqual(p.sorok, [[[['row', 'Név', 'Kor'], ['1', '1', '1'], ['2', '2', '1']],
                                [['row', 'Név', 'Cím'], ['1', '1', '1'], ['2', '2', '2']]]]);
    const lepesek = NativJelentes(elveszett).ki.toString('latin1').split('\n')
        .filter((s) => /^ {4}\d+\. .* now a in row /.test(s)).map((s) => s.replace(/^ {4}\d+\. /, ''));
    assert.equal(p.osszekapcsolas, 'lossless');
    assert.deepEqual(p.lepesek, lepesek.map((s) => new TextDecoder('iso-8859-2').decode(Buffer.from(s, 'latin1'))));
    assert.equal(p.lepesek.length, 2);
    assert.deepEqual(p.javitas, ['Repair: add these scheme lines', j.repair.lines[0]]);
    valasz = await Valasz(lap, () => lap.click('#repair'));
    // (under its own name, which the output keeps)
    fs.mkdirSync(path.join(munka, 'repaired'), {recursive: true});
    const javitott = Iras('repaired/lost-latin2.txt', latin2(szoveg + j.repair.lines[0] + '\n'));
    await Osszevet(lap, javitott, valasz);
    p = await Panelek(lap);
    assert.deepEqual([valasz.itelet, p.osszekapcsolas, p.javitas], [IGEN, 'lossless', ['Repair: nothing to add']]);
    assert.match(await lap.$eval('#source', (e) => e.textContent), /lost-latin2\.txt with the repair/);
    await Tiszta(lap, cim);
  });

  // Each chain step's "why" as the page shows it: whether its list is shown,
  // the button's state, and the list's items.
  const Miertek = (lap) => lap.$$eval('#report ul.chains ol.steps > li', (lik) => lik.map((li) => {
    const ul = li.querySelector(':scope > ul.why');
    return ul && {lathato: !ul.hidden,
                  nyitva: li.querySelector(':scope > button.why').getAttribute('aria-expanded'),
                  sorok: [...ul.children].map((e) => e.textContent)};
  }));

  it('shows the dependencies behind a chain\'s steps on request, the start of a long list and ' +
         'all of it on Show all', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    // D->B through D,C and C,B; C gives B in C,B only by way of A, which no
    // scheme holds (C->A, A->B).
    const szoveg = 'C,B\nD,C\n\nC->A\nA->B\nD->C\nD->B\n';
    await Beir(lap, szoveg);
    const fajl = Iras('typed-why.txt', szoveg);
    await Osszevet(lap, fajl, await Valasz(lap, () => CtrlEnter(lap)));
    // Hidden until asked for; each step's list as the companion's JSON has it.
    const j = JSON.parse(NativJelentes(fajl, ['--json', '--why']).ki.toString());
    const vart = j.chains.items[0].steps.map((l) => ({
      lathato: false, nyitva: 'false', sorok: l.why.map((d) => d.dependency + ' (line ' + d.line + ')'),
    }));
    assert.deepEqual(await Miertek(lap), vart);
    assert.deepEqual(vart.map((v) => v.sorok), [['D->C (line 6)'], ['C->A (line 4)', 'A->B (line 5)']]);
    // The step outside its scheme: the text report's "because" line with --why.
    const mert = /^ +because (.*)$/m.exec(NativJelentes(fajl, ['--why']).ki.toString())[1];
    assert.equal(vart[1].sorok.join(', '), mert);
    await lap.click('#report ol.steps > li:nth-child(2) > button.why');
    assert.deepEqual((await Miertek(lap)).map((m) => [m.lathato, m.nyitva]),
                     [[false, 'false'], [true, 'true']]);
    assert.equal(await Latszik(lap, '#report ol.steps > li:nth-child(2) > ul.why'), true);
    await lap.click('#report ol.steps > li:nth-child(2) > button.why');
    assert.deepEqual((await Miertek(lap)).map((m) => m.lathato), [false, false]);

    // Four dependencies behind the first step of X->Z, with lists inside an
    // entry cut after two: the first two, how many more, and Show all.
    const hosszu = 'X,Y\nY,Z\n\nX->M1\nM1->M2\nM2->M3\nM3->Y\nY->Z\nX->Z\n';
    await lap.evaluate(() => {
      window.Fdpreserve.beallitas.belul = 2;
    });
    await Beir(lap, hosszu);
    await Valasz(lap, () => CtrlEnter(lap));
    const egesz = JSON.parse(NativJelentes(Iras('typed-why-long.txt', hosszu), ['--json', '--why'])
        .ki.toString()).chains.items[0].steps[0].why.map((d) => d.dependency + ' (line ' + d.line + ')');
    assert.equal(egesz.length, 4);
    await lap.click('#report ol.steps > li:nth-child(1) > button.why');
    let m = (await Miertek(lap))[0];
    assert.deepEqual(m.sorok, [...egesz.slice(0, 2), ' … and 2 more dependencies Show all']);
    const elotte = await lap.evaluate(() => window.Fdpreserve.egeszek());
    await lap.click('#report ol.steps > li:nth-child(1) > ul.why button.show-all');
    await lap.waitForFunction((k) => window.Fdpreserve.egeszek() > k, {}, elotte);
    await lap.click('#report ol.steps > li:nth-child(1) > button.why');
    m = (await Miertek(lap))[0];
    assert.deepEqual(m.sorok, egesz);
    await Tiszta(lap, cim);
  });

  it('offers the chase limit: at 1 the lossless join is not decided and says where to raise ' +
         'it, and raised it is decided', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    const szoveg = 'A,B\nB,C\nC,D\n\nA->B\nB->C\nC->D\n';
    const fajl = Iras('typed-limit.txt', szoveg);
    // Empty: the library's default, which decides it.
    assert.equal(await lap.$eval('#chase-limit', (e) => e.value), '');
    await Beir(lap, szoveg);
    await Osszevet(lap, fajl, await Valasz(lap, () => CtrlEnter(lap)));
    assert.equal((await Panelek(lap)).osszekapcsolas, 'lossless');

    await lap.type('#chase-limit', '1');
    let valasz = await Valasz(lap, () => lap.click('#check'));
    // The whole report is the companion's with --chase-limit=1.
    await Osszevet(lap, fajl, valasz, ['--chase-limit=1']);
    const j = JSON.parse(NativJelentes(fajl, ['--json', '--chase-limit=1']).ki.toString());
    assert.equal(j.lossless.verdict, 'not decided');
    let p = await Panelek(lap);
    assert.equal(p.osszekapcsolas, 'not decided');
    const panel = () => lap.$$eval('#report .panel.lossless > p', (ps) => ps.map((e) => e.textContent));
    assert.deepEqual(await panel(), [j.lossless.message, 'Raise the chase limit beside Check (this ' +
                                     'report had 1) and check again. Go to the chase limit']);
    // The download is the command line's report with the same limit.
    const whole = await Letolt(lap, () => lap.click('#whole-report'));
    assert.ok(whole.bajtok.equals(NativJelentes(fajl, ['--chase-limit=1']).ki),
              'the downloaded report differs');

    // Raised from where the panel points, it decides: lossless, and nothing
    // points at the limit.
    await lap.click('#report .panel.lossless button.to-limit');
    assert.equal(await lap.evaluate(() => document.activeElement.id), 'chase-limit');
    await lap.keyboard.type('1000');
    assert.equal(await lap.$eval('#chase-limit', (e) => e.value), '1000');
    valasz = await Valasz(lap, () => lap.keyboard.press('Enter'));
    await Osszevet(lap, fajl, valasz, ['--chase-limit=1000']);
    p = await Panelek(lap);
    assert.deepEqual([p.osszekapcsolas, p.javitas], ['lossless', ['Repair: nothing to add']]);
    assert.equal((await panel()).some((t) => t.includes('chase limit')), false);

    // A limit the companion refuses: its own words, and no report.
    await lap.$eval('#chase-limit', (e) => {
      e.value = '0';
    });
    valasz = await Valasz(lap, () => lap.click('#check'));
    const ok = NativJelentes(fajl, ['--chase-limit=0']).hiba.split('\n')[0]
        .replace(/^fdpreserve-explain: /, '');
    assert.equal(await lap.$eval('#report-body', (e) => e.textContent),
                 'The report could not be made: ' + ok);
    await Tiszta(lap, cim);
  });

  it('shows the start of long lists and only the lines with warnings of a long input', async () => {
    // 400 lines: a path of schemes A0,A1 ... A99,A100 whose far dependencies
    // hold through chains, lost dependencies into names no scheme holds, and
    // warnings on some of the lines.
    const sorok = [];
    for (let i = 0; i < 100; ++i) sorok.push('A' + i + ',A' + (i + 1), 'A' + i + '->A' + (i + 1));
    for (let i = 0; i < 5; ++i) sorok.push('A' + i + '->A' + (i + 3), 'A' + i + '->X' + i);
    sorok.push('A0,A1', ' A7->A8');
    while (sorok.length < 400) sorok.push('A50->A51');
    const fajl = Iras('long.txt', sorok.join('\n') + '\n');
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    // (the lists inside an entry whole: Z holds 101 names here)
    await lap.evaluate(() => {
      window.Fdpreserve.beallitas.legtobb = 2;
      window.Fdpreserve.beallitas.belul = 200;
    });
    await FajltNyit(lap, fajl);
    const valasz = await Valasz(lap, () => lap.click('#check'));
    assert.equal(valasz.itelet, NEM);
    const oldal = await JelentestOsszevet(lap, fajl, 2);
    assert.deepEqual(Object.values(oldal.listak).map((l) => [l.bejegyzesek.length, l.osszes]),
                     [[2, 6], [2, 5], [2, 8]]);
    assert.deepEqual(oldal.sorok.map(([n, , f]) => [n, f]), [[202, true], [204, true]]);
    const megjegyzesek = await lap.$$eval('#report .more', (m) => m.map((e) => e.textContent));
    assert.deepEqual(megjegyzesek, [
      'The first 2 of 6 lost dependencies are shown; fdpreserve-explain lists them all.',
      'The first 2 of 5 chains are shown; fdpreserve-explain lists them all.',
      'The first 2 of 8 warnings are shown; fdpreserve-explain lists them all.',
    ]);
    assert.match(await lap.$eval('#report', (e) => e.textContent), /of its 400 lines/);
    await Tiszta(lap, cim);
  });

  it('shows the start of each list inside an entry, and the whole entry on request', async () => {
    // A scheme of 30 names closed under a ring of dependencies, three lost
    // dependencies into a name no scheme holds (Z is the 30 names and C), one of
    // them on 15 lines; a path of 25 two-name schemes with a chain of 24
    // steps; and a chain of 27 steps, each in the 30-name scheme but the last
    // (four steps shown, each scheme cut, and the steps cut).
    const sorok = [];
    const a = [...Array(30).keys()].map((i) => 'A' + i);
    sorok.push(a.join(','), 'A29,C');
    for (let i = 0; i < 25; ++i) sorok.push('P' + i + ',P' + (i + 1), 'P' + i + '->P' + (i + 1));
    for (let i = 0; i < 30; ++i) sorok.push(a[i] + '->' + a[(i + 1) % 30]);
    for (let i = 0; i < 15; ++i) sorok.push('A0->B');
    sorok.push('A5->B', 'A9->B', 'P0->P24', 'A3->C', 'A29->C');
    const fajl = Iras('entries.txt', sorok.join('\n') + '\n');
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await lap.evaluate(() => {
      window.Fdpreserve.beallitas.belul = 4;
    });
    await FajltNyit(lap, fajl);
    const valasz = await Valasz(lap, () => lap.click('#check'));
    assert.equal(valasz.itelet, NEM);
    const vart = Reszek(NativJelentes(fajl).ki.toString());
    // Each entry as shown: its paragraphs and steps, each text with what
    // follows a cut list.
    const bejegyzesek = () => lap.$$eval('#report li[data-list]', (lik) => lik.map((li) => ({
      lista: li.dataset.list,
      szovegek: [...li.querySelectorAll(':scope > p, ol.steps > li')].map((e) => e.textContent),
      // (those of the dependencies behind a step are counted apart)
      gombok: li.querySelectorAll('button.show-all:not(ul.why *)').length,
    })));
    const elotte = await bejegyzesek();
    assert.deepEqual(elotte.map((b) => [b.lista, b.gombok]),
                     [['lost', 2], ['lost', 1], ['lost', 1], ['chains', 1], ['chains', 5]]);
    // The lines, Z cut to its first names with how many more.
    const z = /give from its left side: (.*)\n/.exec(vart[VESZTES].bejegyzesek[0])[1].split(',');
    assert.equal(z.length, 31);
    assert.deepEqual(elotte[0].szovegek, [
      'lines 83, 84, 85, 86 … and 11 more lines Show all: A0->B',
      'the schemes give from its left side: ' + z.slice(0, 4).join(',') +
          ' … and 27 more names Show all',
      'missing from its right side: B',
    ]);
    // A chain's steps cut, and a step's scheme cut to its first names.
    assert.equal(elotte[3].szovegek.length, 1 + 4 + 1);
    assert.equal(elotte[3].szovegek[5], ' … and 20 more steps Show all');
    const a3 = (await lap.$$eval('#report ul.chains > li', (lik) => lik.map((li) => li.textContent)))
        .find((t) => t.includes('A3->C'));
    assert.match(a3, /in A0,A1,A2,A3 … and 26 more names Show all \(line 1\): /);
    // The download holds it all, as the command line prints it.
    const whole = await Letolt(lap, () => lap.click('#whole-report'));
    assert.equal(whole.nev, 'entries.report.txt');
    assert.ok(whole.bajtok.equals(NativJelentes(fajl).ki), 'the downloaded report differs');

    // Show all, entry by entry, until nothing is cut: then the whole report
    // is the companion's, entry for entry.
    for (let n = 1; await lap.$('#report button.show-all:not(ul.why *)'); ++n) {
      await lap.click('#report button.show-all:not(ul.why *)');
      await lap.waitForFunction((k) => window.Fdpreserve.egeszek() >= k, {}, n);
      assert.ok(n <= 5, 'Show all did not show it all');
    }
    assert.equal(await lap.evaluate(() => window.Fdpreserve.egeszek()), 5);
    await JelentestOsszevet(lap, fajl);
    assert.equal(await lap.$eval('#progress', (e) => e.textContent), 'The whole entry is shown.');

    // Typed text edited after the check: Show all still shows the text that
    // was checked.
    await Beir(lap, sorok.join('\n'));
    await Valasz(lap, () => CtrlEnter(lap));
    await lap.$eval('#text', (e) => {
      e.value = 'X->Y';
      e.dispatchEvent(new Event('input'));
    });
    await lap.click('#report li[data-list="lost"] button.show-all');
    await lap.waitForFunction(() => window.Fdpreserve.egeszek() === 6);
    assert.deepEqual((await bejegyzesek())[0].szovegek.slice(1, 2),
                     ['the schemes give from its left side: ' + z.join(',')]);
    await Tiszta(lap, cim);
  });

  it('keeps the report in proportion when every lost dependency\'s Z is large', async () => {
    // 500 lost dependencies, each Z the 20,000 names of one scheme (a ring of
    // dependencies inside it): written whole, the report would be 500 times
    // the scheme's line. The same scheme again with a name " Q" in front is
    // warned about, and listed cut short.
    const n = 20000;
    const sema = [...Array(n).keys()].map((i) => 'A' + i).join(',');
    const sorok = [sema, ' Q,' + sema, ''];
    for (let i = 0; i < n; ++i) sorok.push('A' + i + '->A' + ((i + 1) % n));
    for (let k = 0; k < 500; ++k) sorok.push('A' + k * 40 + '->B');
    const fajl = Iras('large-z.txt', sorok.join('\n') + '\n');
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await FajltNyit(lap, fajl);
    const valasz = await Valasz(lap, () => lap.click('#check'), 300000);
    assert.equal(valasz.itelet, NEM);
    const vesztes = await lap.$$eval('#report ul.lost > li', (lik) => lik.map((li) => li.textContent));
    assert.equal(vesztes.length, 500);
    for (const v of vesztes) assert.match(v, / … and 19,900 more names Show all/);
    const [[szam, sor]] = await lap.$$eval('#report ol.listing > li', (lik) => lik.map((li) => [
      li.dataset.line, li.textContent]));
    assert.equal(szam, '2');
    assert.equal(sor, 'line 2' + (' Q,' + sema).slice(0, 2000) + ' … and ' +
                 (sema.length + 3 - 2000).toLocaleString('en-US') + ' more characters' +
                 'the name " Q" begins with a space (names keep their spaces)');
    // (each entry a few kilobytes: Z's start, and the two rows in each scheme)
    const meret = await lap.$eval('#report', (e) => e.textContent.length);
    const bemenet = fs.statSync(fajl).size;
    assert.ok(meret < 3 * bemenet, 'the report holds ' + meret + ' characters, the input ' +
              bemenet + ' bytes');
    await Tiszta(lap, cim);
  });
});

// Every node of the page's accessibility tree, as a screen reader gets it.
async function Csomopontok(lap) {
  const csomopontok = [];
  (function Bejar(c) {
    csomopontok.push(c);
    for (const g of c.children || []) Bejar(g);
  })(await lap.accessibility.snapshot());
  return csomopontok;
}

describe('the page used by keyboard alone', () => {
  // Tab until `megfelel` holds for the focused element; fails after a full round.
  async function Tabbal(lap, megfelel, leiras) {
    for (let i = 0; i < 30; ++i) {
      await lap.keyboard.press('Tab');
      const fokusz = await lap.evaluate(() => {
        const e = document.activeElement;
        // The file input is hidden; its label shows the focus.
        const lathato = e.type === 'file' ? e.labels[0] : e;
        return {id: e.id, szoveg: e.textContent, cimke: e.getAttribute('aria-label'),
                korvonal: getComputedStyle(lathato).outlineStyle};
      });
      if (megfelel(fokusz)) {
        assert.notEqual(fokusz.korvonal, 'none', leiras + ' has no visible focus');
        return;
      }
    }
    assert.fail('Tab never reached ' + leiras);
  }

  it('types, loads an example, opens a file, checks and downloads without a mouse, the report shown',
     async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await Tabbal(lap, (f) => f.id === 'text', 'the text area');
    await lap.keyboard.type(GYAKORLAT);
    let valasz = await Valasz(lap, () => CtrlEnter(lap));
    assert.equal(valasz.itelet, NEM);
    assert.equal(valasz.jelentes, true);
    await JelentestOsszevet(lap, Iras('typed-keyboard.txt', GYAKORLAT));
    // The report's text takes no part in the tab order: Tab goes round the
    // controls and stops inside the report only at its buttons.
    const fokuszok = [];
    for (let i = 0; i < 20; ++i) {
      await lap.keyboard.press('Tab');
      fokuszok.push(await lap.evaluate(() => document.activeElement.closest('#report') !== null &&
                                             document.activeElement.tagName !== 'BUTTON'));
    }
    assert.ok(!fokuszok.includes(true), 'the focus went into the report\'s text');
    await Tabbal(lap, (f) => f.id === 'whole-report', 'the whole report\'s button');
    const jelentes = await Letolt(lap, () => lap.keyboard.press('Enter'));
    assert.equal(jelentes.nev, 'fdpreserve.report.txt');
    assert.ok(jelentes.bajtok.equals(NativJelentes(Iras('typed-keyboard.txt', GYAKORLAT)).ki));

    await Tabbal(lap, (f) => f.cimke === 'Load the example teaching_lost.txt', 'an example');
    await lap.keyboard.press('Enter');
    assert.equal(await lap.evaluate(() => document.activeElement.id), 'text');
    valasz = await Valasz(lap, () => CtrlEnter(lap));
    assert.equal(valasz.itelet, NEM);
    assert.equal(valasz.jelentes, true);
    await Tabbal(lap, (f) => f.id === 'download', 'the download link');
    const kimenet = await Letolt(lap, () => lap.keyboard.press('Enter'));
    assert.equal(kimenet.nev, 'teaching_lost.out');
    assert.ok(kimenet.bajtok.equals(Nativ(path.join(FORRAS, 'examples/teaching_lost.txt')).kimenet));

    await Tabbal(lap, (f) => f.id === 'file', 'the file input');
    await FajltNyit(lap, path.join(FORRAS, 'examples/cycle.txt'), () => lap.keyboard.press('Enter'));
    assert.match(await lap.$eval('#source', (e) => e.textContent), /cycle\.txt/);
    assert.match(await lap.$eval('#text', (e) => e.value), /^A,B\nB,C\nC,D\n/);
    await Tabbal(lap, (f) => f.id === 'check', 'the Check button');
    valasz = await Valasz(lap, () => lap.keyboard.press('Enter'));
    assert.equal(valasz.itelet, IGEN);
    await JelentestOsszevet(lap, path.join(FORRAS, 'examples/cycle.txt'));
    await Tiszta(lap, cim);
  });

  it('names every control and region for screen readers, the report included', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    // No report before a check.
    assert.equal(await Latszik(lap, '#report'), false);
    await Valasz(lap, async () => {
      await lap.click('button[aria-label="Load the example chain_lost.txt"]');
      await lap.click('#check');
    });
    const csomopontok = await Csomopontok(lap);
    const szerep = (s) => csomopontok.filter((c) => c.role === s);
    for (const c of csomopontok) {
      if (['button', 'link', 'textbox', 'region'].includes(c.role)) {
        assert.ok(c.name && c.name.trim(), 'a ' + c.role + ' without a name');
      }
    }
    assert.deepEqual(szerep('textbox').map((c) => c.name), ['The exercise']);
    const gombok = szerep('button').map((c) => c.name);
    for (const nev of ['Check', 'Open a file…', 'Load the example chain_lost.txt']) {
      assert.ok(gombok.includes(nev), nev + ' missing among ' + JSON.stringify(gombok));
    }
    assert.ok(szerep('link').some((c) => c.name === 'Download the output file'));
    assert.ok(szerep('status').length === 1, 'no live status region');
    assert.ok(csomopontok.some((c) => c.role === 'heading' && c.name.startsWith('Does the')));
    assert.ok(csomopontok.some((c) => c.name === NEM), 'the verdict is not exposed');

    // The companion's report: a region named Why, a heading for each part,
    // and each line number of the listing read out as "line N".
    assert.ok(szerep('region').some((c) => c.name === 'Why'), 'no region named Why');
    assert.deepEqual(szerep('heading').map((c) => c.name).slice(-7),
                     ['Why', 'Summary', VESZTES, LANC + ': none', 'Lossless join: lossless',
                      'Repair: add these scheme lines', INTES + ': none']);
    await Beir(lap, GYAKORLAT);
    await Valasz(lap, () => CtrlEnter(lap));
    assert.deepEqual(await lap.$$eval('#report ol.listing .num', (n) => n.map((e) => e.textContent)),
                     ['line 1', 'line 2', 'line 3', 'line 4', 'line 5', 'line 6', 'line 7', 'line 8']);
    assert.equal(await lap.$eval('#report', (e) => e.getAttribute('aria-busy')), null);
    // A refused input leaves no report behind.
    await FajltNyit(lap, Iras('refused-utf-16.txt', Buffer.from([0xff, 0xfe, 0x41, 0])));
    const valasz = await Valasz(lap, () => lap.click('#check'));
    assert.equal(valasz.itelet, OLVASHATATLAN);
    assert.equal(valasz.jelentes, false);
    await Tiszta(lap, cim);
  });
});

describe('the page at phone and desktop widths', () => {
  const meretek = [
    {nev: 'desktop', viewport: {width: 1280, height: 900}},
    {nev: 'phone', viewport: {width: 375, height: 740, isMobile: true, hasTouch: true}},
  ];
  for (const meret of meretek) {
    it('fits the ' + meret.nev + ' width with the verdict large and the report (screenshot kept)',
       async () => {
      const cim = cimek['from disk (file://)']();
      const lap = await Megnyit(cim, meret.viewport);
      await Beir(lap, GYAKORLAT);
      const valasz = await Valasz(lap, () => lap.click('#check'));
      assert.equal(valasz.jelentes, true);
      assert.equal(await Latszik(lap, '#report ol.listing'), true);
      const meres = await lap.evaluate(() => ({
        szelesseg: document.documentElement.scrollWidth,
        itelet: parseFloat(getComputedStyle(document.getElementById('verdict')).fontSize),
        torzs: parseFloat(getComputedStyle(document.body).fontSize),
      }));
      assert.ok(meres.szelesseg <= meret.viewport.width,
                'the page is ' + meres.szelesseg + ' px wide at ' + meret.viewport.width);
      assert.ok(meres.itelet >= 1.5 * meres.torzs, 'the verdict is not large: ' + meres.itelet);
      await lap.screenshot({path: path.join(KEPEK, 'page-' + meret.nev + '.png'), fullPage: true});
      await Tiszta(lap, cim);
    });
  }
});

describe('the page on a 50 MB file', () => {
  let nagy;
  before(() => {
    // Ten thousand names in 500 schemes of twenty, and dependencies inside
    // the schemes until the file passes 50 MB; one more is lost at the end.
    const sorok = [];
    for (let s = 0; s < 500; ++s) {
      const nevek = [];
      for (let j = 0; j < 20; ++j) nevek.push('Attribute' + (s * 20 + j));
      sorok.push(nevek.join(','));
    }
    sorok.push('');
    let meret = sorok.join('\n').length;
    for (let i = 0; meret < 50 * 1000 * 1000; ++i) {
      const s = i % 500;
      const a = 'Attribute' + (s * 20 + (i % 19));
      const b = 'Attribute' + (s * 20 + ((i * 7) % 20));
      const c = 'Attribute' + (s * 20 + 19);
      const sor = a + ',' + b + '->' + c;
      sorok.push(sor);
      meret += sor.length + 1;
    }
    sorok.push('Attribute0,Attribute20->Attribute40', '');
    nagy = Iras('large.txt', sorok.join('\n'));
  });

  it('shows progress, stays responsive, can be stopped, and gives the tool\'s output', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await FajltNyit(lap, nagy);
    assert.match(await lap.$eval('#source', (e) => e.textContent), /too large to show/);

    // Stopped midway (Escape): the checker comes back and answers the next check.
    await lap.click('#check');
    await lap.waitForFunction(() => /read [1-9]/.test(document.getElementById('progress').textContent),
                              {timeout: 60000});
    assert.equal(await Latszik(lap, '#stop'), true);
    await lap.keyboard.press('Escape');  // as the Stop button does
    await lap.waitForFunction(() => document.getElementById('progress').textContent === 'Ready.');
    const kicsi = await Valasz(lap, async () => {
      await lap.click('button[aria-label="Load the example chain.txt"]');
      await lap.click('#check');
    });
    assert.equal(kicsi.itelet, IGEN);

    // Stopped while the report is being made: the verdict and the download
    // stay, the report says it was stopped, and the checker comes back.
    await FajltNyit(lap, nagy);
    const megallitott = await Valasz(lap, async () => {
      await lap.click('#check');
      await lap.waitForFunction(
          () => document.getElementById('progress').textContent.includes('Working out why'),
          {timeout: 300000});
      assert.equal(await Latszik(lap, '#stop'), true);
      await lap.keyboard.press('Escape');
    }, 300000);
    assert.equal(megallitott.itelet, NEM);
    assert.equal(megallitott.letoltheto, true);
    assert.equal(megallitott.jelentesAllapot, null);
    assert.equal(await lap.$eval('#report-body', (e) => e.textContent),
                 'The report was stopped before it was complete.');
    await lap.waitForFunction(() => document.getElementById('progress').textContent === 'Ready.');

    // The whole run: the page keeps answering and its note keeps moving.
    await FajltNyit(lap, nagy);
    const jegyzetek = new Set();
    const valasz = await Valasz(lap, async () => {
      await lap.click('#check');
      await lap.waitForFunction(() => document.getElementById('stop').getClientRects().length > 0);
      while (await Latszik(lap, '#stop')) {
        jegyzetek.add(await lap.$eval('#progress', (e) => e.textContent));
        await new Promise((r) => setTimeout(r, 100));
      }
    }, 300000);
    const olvasasok = [...jegyzetek].filter((j) => /^Checking 50\.\d MB: read /.test(j));
    assert.ok(olvasasok.length >= 2, 'progress notes seen: ' + JSON.stringify([...jegyzetek]));
    assert.ok([...jegyzetek].some((j) => /^Working out why: /.test(j)),
              'no progress of the report: ' + JSON.stringify([...jegyzetek]));
    assert.equal(valasz.itelet, NEM);
    await Osszevet(lap, nagy, valasz);

    // The worker that held the large run is replaced; the new one answers.
    await lap.waitForFunction(() => !document.getElementById('check').disabled);
    const utana = await Valasz(lap, async () => {
      await lap.click('button[aria-label="Load the example chain_lost.txt"]');
      await CtrlEnter(lap);
    });
    assert.equal(utana.itelet, NEM);
    await Tiszta(lap, cim);
  });
});
