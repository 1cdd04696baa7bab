// The page in a real browser (Debian's Chromium, headless), opened from disk
// and from a static server: typed cases, every shipped example and black-box
// fixture through the file input with the downloaded output compared byte for
// byte with the native tool's, inputs in other encodings, UTF-16, empty and
// binary inputs, a 50 MB file, keyboard-only use, labels, and screenshots.
//
//   node --test web/test/
//
// FDPRESERVE_PAGE (the built page's folder), FDPRESERVE_BIN (the native tool)
// and FDPRESERVE_SHOTS (where the screenshots go) come from .ci/web.sh.
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {FORRAS, beallitas, Ideiglenes, Indit, Kiszolgal, LetoltesFigyelo, Nativ, FajltNyit, Latszik,
       Valasz} = require('./browser');
const MegnyitIn = require('./browser').Megnyit;

const KEPEK = path.resolve(process.env.FDPRESERVE_SHOTS || path.join(FORRAS, 'build-web', 'screenshots'));
const IGEN = 'Dependency preserving';
const NEM = 'Not dependency preserving';
const OLVASHATATLAN = 'The input cannot be read';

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

// The page's answer for `fajl` against the native tool's: the same status, the
// same verdict, and a download of exactly the bytes the native tool wrote.
async function Osszevet(lap, fajl, valasz) {
  const nativ = Nativ(fajl);
  const eset = path.relative(FORRAS, fajl);
  if (nativ.allapot !== 0) {
    assert.equal(valasz.allapot, nativ.allapot, eset + ': status');
    assert.equal(valasz.itelet, OLVASHATATLAN, eset);
    assert.equal(valasz.letoltheto, false, eset + ': a download after a refused input');
    return valasz;
  }
  assert.equal(valasz.allapot, 0, eset + ': status');
  assert.equal(valasz.leallito, false, eset + ': Stop still shown after the run');
  const magyar = NativItelet(nativ.kimenet);
  assert.equal(valasz.itelet, magyar.startsWith('nem') ? NEM : IGEN, eset + ': verdict');
  // (the quotation marks around it are the style's)
  assert.equal(valasz.magyar, 'The tool writes ' + magyar + '.', eset + ': the tool\'s line');
  const {nev, bajtok} = await Letolt(lap);
  const vart = path.basename(fajl).replace(/\.[^.]*$/, '') + '.out';
  assert.equal(nev, fajl.startsWith(munka + path.sep + 'typed') ? 'fdpreserve.out' : vart, eset);
  assert.ok(bajtok.equals(nativ.kimenet), eset + ': the downloaded output differs from the tool\'s (' +
            bajtok.length + ' bytes against ' + nativ.kimenet.length + ')');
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
  const kodol = (s, k) => Buffer.from([...s].map((c) => (c in kodok ? kodok[c][k] : c.charCodeAt(0))));
  const gyakorlat = 'Név,Születés\nSzületés,Cím\nŠtúr,Cím\n\n' +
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
    Iras('crlf-and-ctrl-z.txt', Buffer.from('A,B\r\n\r\n\r\nA->B\r\n\x1a\r\nB->A')),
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
        assert.equal(valasz.jelentes, false, eset.nev + ': a report appeared');
        await Osszevet(lap, Iras('typed-' + i + '.txt', Buffer.from(eset.szoveg, 'utf8')), valasz);
      }
    });

    const fajlok = [...Fajlok('examples', '.txt'), ...Fajlok('tests/cases', '.in')];
    it('gives the tool\'s output for every example and fixture (' + fajlok.length + ' files)',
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
      }
      for (const fajl of tobbi) {
        await FajltNyit(lap, fajl);
        await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
      }
    });

    it('treats a UTF-16 file as the tool does, and says why when it refuses it', async () => {
      const szoveg = 'A,B\nB,C\n\nA->B\nB->C\nA->C\n';
      const le = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(szoveg, 'utf16le')]);
      const be = Buffer.from(le);
      be.swap16();
      for (const fajl of [Iras('utf-16le.txt', le), Iras('utf-16be.txt', be)]) {
        await FajltNyit(lap, fajl);
        const valasz = await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
        if (valasz.allapot !== 0) {
          assert.match(valasz.reszlet, /UTF-16/, fajl);
          assert.match(await lap.$eval('#progress', (e) => e.textContent), /cannot be read/);
        }
      }
    });

    it('answers an empty input, typed or as a file', async () => {
      await lap.$eval('#text', (e) => {
        e.value = '';
        e.dispatchEvent(new Event('input'));
      });
      const typed = await Valasz(lap, () => lap.click('#check'));
      assert.equal(typed.itelet, IGEN);
      assert.match(typed.reszlet, /empty/);
      await Osszevet(lap, Iras('typed-empty.txt', ''), typed);
      const fajl = path.join(FORRAS, 'tests/cases/empty.in');
      await FajltNyit(lap, fajl);
      const valasz = await Osszevet(lap, fajl, await Valasz(lap, () => lap.click('#check')));
      assert.match(valasz.reszlet, /empty/);
    });
  });
}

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

  it('types, loads an example, opens a file, checks and downloads without a mouse', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
    await Tabbal(lap, (f) => f.id === 'text', 'the text area');
    await lap.keyboard.type('A,B\nB,C\n\nA->B\nB->C\nA->C');
    let valasz = await Valasz(lap, () => CtrlEnter(lap));
    assert.equal(valasz.itelet, IGEN);

    await Tabbal(lap, (f) => f.cimke === 'Load the example teaching_lost.txt', 'an example');
    await lap.keyboard.press('Enter');
    assert.equal(await lap.evaluate(() => document.activeElement.id), 'text');
    valasz = await Valasz(lap, () => CtrlEnter(lap));
    assert.equal(valasz.itelet, NEM);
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
    await Tiszta(lap, cim);
  });

  it('names every control and region for screen readers, the report\'s place included', async () => {
    const cim = cimek['from disk (file://)']();
    const lap = await Megnyit(cim);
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

    // The place for the companion's report: hidden without one, a labelled
    // region with the report's text when given one.
    assert.equal(await Latszik(lap, '#report'), false);
    await lap.evaluate(() => window.Fdpreserve.JelentestMutat('lost: B->C\n  the schemes give B'));
    assert.equal(await Latszik(lap, '#report'), true);
    assert.ok((await Csomopontok(lap)).some((c) => c.role === 'region' && c.name === 'Why'),
              'no region named Why');
    assert.equal(await lap.$eval('#report-body', (e) => e.innerText), 'lost: B->C\n  the schemes give B');
    await lap.evaluate(() => window.Fdpreserve.JelentestMutat(null));
    assert.equal(await Latszik(lap, '#report'), false);
    await Tiszta(lap, cim);
  });
});

describe('the page at phone and desktop widths', () => {
  const meretek = [
    {nev: 'desktop', viewport: {width: 1280, height: 900}},
    {nev: 'phone', viewport: {width: 375, height: 740, isMobile: true, hasTouch: true}},
  ];
  for (const meret of meretek) {
    it('fits the ' + meret.nev + ' width with the verdict large (screenshot kept)', async () => {
      const cim = cimek['from disk (file://)']();
      const lap = await Megnyit(cim, meret.viewport);
      await Valasz(lap, async () => {
        await lap.click('button[aria-label="Load the example chain_lost.txt"]');
        await lap.click('#check');
      });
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
