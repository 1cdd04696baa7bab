// What the browser tests and the benchmark share: Debian's Chromium started
// headless with a profile of its own, a static server for the page on the
// loopback address, the page's downloads caught in a folder, and runs of the
// native tool and its companion.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const FORRAS = path.resolve(__dirname, '..', '..');

// The paths a run is given; web.sh sets them, and these are its defaults.
const beallitas = {
  oldal: path.resolve(process.env.FDPRESERVE_PAGE || path.join(FORRAS, 'build-web', 'page')),
  nativ: path.resolve(process.env.FDPRESERVE_BIN || path.join(FORRAS, 'build-web-native', 'fdpreserve')),
  magyarazo: path.resolve(process.env.FDPRESERVE_EXPLAIN ||
                          path.join(FORRAS, 'build-web-native', 'fdpreserve-explain')),
  chromium: process.env.FDPRESERVE_CHROMIUM || '/usr/bin/chromium',
};

function Ideiglenes(nev) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'fdpreserve-' + nev + '-'));
}

// Chromium as root in a container: no sandbox, no GPU, and nothing that calls
// home (updates, sync, field trials); a fresh profile each time.
async function Indit() {
  const profil = Ideiglenes('chromium');
  const bongeszo = await puppeteer.launch({
    executablePath: beallitas.chromium,
    headless: true,
    userDataDir: profil,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  const bezar = bongeszo.close.bind(bongeszo);
  bongeszo.close = async () => {
    await bezar();
    fs.rmSync(profil, {recursive: true, force: true});
  };
  return bongeszo;
}

// Serves the page's folder on 127.0.0.1, on a port the system picks.
function Kiszolgal(mappa) {
  const tipusok = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript'};
  const kiszolgalo = http.createServer((kerdes, valasz) => {
    const nev = decodeURIComponent(new URL(kerdes.url, 'http://x').pathname);
    const fajl = path.join(mappa, nev === '/' ? 'index.html' : nev);
    if (!fajl.startsWith(mappa + path.sep) || !fs.existsSync(fajl)) {
      valasz.writeHead(404).end();
      return;
    }
    valasz.writeHead(200, {'Content-Type': tipusok[path.extname(fajl)] || 'application/octet-stream'});
    fs.createReadStream(fajl).pipe(valasz);
  });
  return new Promise((kesz) => {
    kiszolgalo.listen(0, '127.0.0.1', () => {
      kiszolgalo.cim = 'http://127.0.0.1:' + kiszolgalo.address().port + '/';
      kesz(kiszolgalo);
    });
  });
}

// Catches the page's downloads in `mappa`: Letoltes() resolves with the name
// the page suggested and the path of the bytes once a download has finished.
async function LetoltesFigyelo(bongeszo, mappa) {
  const cdp = await bongeszo.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
                 {behavior: 'allowAndName', downloadPath: mappa, eventsEnabled: true});
  const nevek = new Map();
  const varok = [];
  cdp.on('Browser.downloadWillBegin', (e) => nevek.set(e.guid, e.suggestedFilename));
  cdp.on('Browser.downloadProgress', (e) => {
    if (e.state !== 'completed' && e.state !== 'canceled') return;
    const var_ = varok.shift();
    if (!var_) return;
    if (e.state === 'canceled') var_.hiba(new Error('download canceled'));
    else var_.kesz({nev: nevek.get(e.guid), fajl: path.join(mappa, e.guid)});
  });
  return {
    Letoltes() {
      return new Promise((kesz, hiba) => varok.push({kesz, hiba}));
    },
  };
}

// The native tool on `bemenet`: its exit status and its output's bytes (null
// when it wrote no file).
function Nativ(bemenet) {
  const mappa = Ideiglenes('native');
  const ki = path.join(mappa, 'out');
  try {
    const futas = childProcess.spawnSync(beallitas.nativ, [bemenet, ki]);
    if (futas.error) throw futas.error;
    return {allapot: futas.status, kimenet: fs.existsSync(ki) ? fs.readFileSync(ki) : null};
  } finally {
    fs.rmSync(mappa, {recursive: true, force: true});
  }
}

// The native companion on `bemenet`, run in the file's folder on its bare name
// (as the page names it): its exit status, its report's bytes and its message.
function NativJelentes(bemenet, opciok = []) {
  const futas = childProcess.spawnSync(beallitas.magyarazo, [...opciok, path.basename(bemenet)],
                                       {cwd: path.dirname(bemenet), maxBuffer: 1 << 30});
  if (futas.error) throw futas.error;
  return {allapot: futas.status, ki: futas.stdout, hiba: futas.stderr.toString()};
}

// Opens the page and waits until the checker is ready. Everything the page
// requests and every error it reports is kept in lap.kerdesek and lap.hibak.
async function Megnyit(bongeszo, cim, meret = {width: 1024, height: 800}) {
  const lap = await bongeszo.newPage();
  await lap.setViewport(meret);
  lap.kerdesek = [];
  lap.hibak = [];
  lap.on('request', (k) => lap.kerdesek.push(k.url()));
  lap.on('pageerror', (e) => lap.hibak.push('page error: ' + e.message));
  lap.on('console', (u) => {
    if (u.type() === 'error' || u.type() === 'warning') lap.hibak.push('console: ' + u.text());
  });
  lap.valaszto = await FajlValaszto(lap);
  await lap.goto(cim);
  await lap.waitForFunction(() => document.getElementById('progress').textContent === 'Ready.');
  return lap;
}

// Whether the element is drawn at all (the hidden attribute alone may be
// overridden by a style).
async function Latszik(lap, valaszto) {
  return lap.$eval(valaszto, (e) => e.getClientRects().length > 0);
}

async function Utolso(lap) {
  return lap.evaluate(() => Object.assign({}, window.Fdpreserve.utolso));
}

// Does `inditas` (which starts a check) and waits for the answer.
async function Valasz(lap, inditas, idokorlat = 30000) {
  const elotte = (await Utolso(lap)).sorszam;
  await inditas();
  await lap.waitForFunction((n) => window.Fdpreserve.utolso.sorszam > n, {timeout: idokorlat},
                            elotte);
  return {
    ...(await Utolso(lap)),
    itelet: await lap.$eval('#verdict', (e) => e.textContent),
    magyar: await lap.$eval('#line', (e) => e.textContent),
    reszlet: await lap.$eval('#detail', (e) => e.textContent),
    // The companion's reason for refusing the input, as the page quotes it.
    ok: await lap.$eval('#detail', (e) => (e.querySelector('samp') || {}).textContent || null),
    letoltheto: (await Latszik(lap, '#download')) &&
        (await lap.$eval('#download', (e) => e.hasAttribute('href'))),
    jelentes: await Latszik(lap, '#report'),
    // The answer offers to convert the input from UTF-16.
    atalakito: (await lap.$$('#detail button.convert')).length > 0,
    leallito: await Latszik(lap, '#stop'),
  };
}

// Takes over the page's file chooser: Valaszt(inditas, fajl) does `inditas`,
// which must open the chooser, and chooses `fajl` in it. The interception is
// on before anything can open a chooser (waitForFileChooser turns it on while
// the chooser may already be opening).
async function FajlValaszto(lap) {
  const cdp = await lap.createCDPSession();
  await cdp.send('Page.enable');
  await cdp.send('Page.setInterceptFileChooserDialog', {enabled: true});
  return {
    async Valaszt(inditas, fajl) {
      const nyitva = new Promise((kesz) => cdp.once('Page.fileChooserOpened', kesz));
      await inditas();
      const {backendNodeId} = await nyitva;
      await cdp.send('DOM.setFileInputFiles', {files: [fajl], backendNodeId});
    },
  };
}

// Opens `fajl` through the page's file input, as a user would, by `inditas`
// (a click on the button by default).
async function FajltNyit(lap, fajl, inditas = () => lap.click('#open')) {
  const elotte = await lap.evaluate(() => window.Fdpreserve.megnyitott());
  await lap.valaszto.Valaszt(inditas, fajl);
  await lap.waitForFunction((n) => window.Fdpreserve.megnyitott() > n, {}, elotte);
}

module.exports = {FORRAS, beallitas, Ideiglenes, Indit, Kiszolgal, LetoltesFigyelo, Nativ,
                  NativJelentes, Megnyit, Latszik, Utolso, Valasz, FajltNyit};

