// What the browser tests and the benchmark share: Debian's Chromium started
// headless with a profile of its own, a static server for the page on the
// loopback address, the page's downloads caught in a folder, and runs of the
// native tool.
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
  await lap.goto(cim);
  await lap.waitForFunction(() => document.getElementById('progress').textContent === 'Ready.');
  return lap;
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
    letoltheto: await lap.$eval('#download', (e) => !e.hidden && e.hasAttribute('href')),
    jelentes: await lap.$eval('#report', (e) => !e.hidden),
  };
}

// Opens `fajl` through the page's file input, as a user would.
async function FajltNyit(lap, fajl) {
  const elotte = await lap.evaluate(() => window.Fdpreserve.megnyitott());
  const [valaszto] = await Promise.all([lap.waitForFileChooser(), lap.click('#open')]);
  await valaszto.accept([fajl]);
  await lap.waitForFunction((n) => window.Fdpreserve.megnyitott() > n, {}, elotte);
}

module.exports = {FORRAS, beallitas, Ideiglenes, Indit, Kiszolgal, LetoltesFigyelo, Nativ, Megnyit,
                  Utolso, Valasz, FajltNyit};

