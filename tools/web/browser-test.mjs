// The web build in Debian's chromium, headless, as a phone (390 x 844 CSS pixels at ratio 3, touch):
// the boot reaches the map, rotation refits the screen, a tap on the first stage starts a play, touch drags
// of the hand's front unit join pairs (one of them with a second finger down), a hidden page pauses the play
// and a tap on the resume menu's Continue goes on with it, a reload at the very moment the play commits its
// result keeps the play count and the high score, a second play ends in its result and leads back to the
// map, and a page without touch finds the progress and starts a play with mouse clicks.
// No console error is allowed. Usage: node browser-test.mjs SITE_FOLDER [SCREENSHOT_PREFIX]
// Prints the first-frame time, the download size and the frame times of the play.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";
import { startServer } from "./serve.mjs";

const site = process.argv[2];
const shots = process.argv[3] || path.join(os.tmpdir(), "sushi-web-");
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

const server = await startServer(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sushi-chromium-"));
const args = [
  "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
  "--no-first-run", "--no-default-browser-check", `--user-data-dir=${profile}`,
];
// Chromium's sandbox cannot start as root; everyone else keeps it.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true, defaultViewport: phone });

const errors = [];
try {
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()}`));
  const cdp = await page.createCDPSession();

  let downloaded = 0;
  page.on("response", async (r) => {
    const length = Number(r.headers()["content-length"] || 0);
    downloaded += length;
  });

  // A probe of a page that is going away answers nothing.
  const probe = () =>
    page.evaluate(() => (window.Module && Module._sushi_probe ? Module.sushiProbe(false) : {})).catch(() => ({}));
  async function waitFor(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const state = await probe();
      if (test(state)) return state;
      if (Date.now() > end) {
        check(false, `${what} (within ${seconds} s; last state ${JSON.stringify(state).slice(0, 300)})`);
        return null;
      }
      await sleep(100);
    }
  }
  const touch = (type, points) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  // A finger's tap: down for a few frames, then up.
  const tap = async ([x, y]) => {
    await touch("touchStart", [[x, y]]);
    await sleep(120);
    await touch("touchEnd", []);
  };
  const onMap = (s) => s.scenes?.includes("Map") && s.mapTap && s.score === undefined;
  const stored = (s) => ({ plays: s?.prefs?.PlayCount1 ?? 0, best: s?.prefs?.HiScore1 ?? 0 });
  // The map's next tap may first open a quest's dialog, then its start control.
  async function startPlay(what) {
    let s = await probe();
    for (const end = Date.now() + 30000; Date.now() < end && s.score === undefined; s = await probe()) {
      if (s.mapTap) await tap(s.mapTap);
      await sleep(1500);
    }
    check(s.score !== undefined, what);
    return s.score !== undefined ? s : null;
  }
  // The page goes hidden (as when the phone switches apps) or comes back.
  const setHidden = (hidden) =>
    page.evaluate((hidden) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
      return Module.sushiProbe(false).paused;
    }, hidden);
  const frameStats = (frameMs) => {
    const sorted = [...frameMs].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `frame time (events, step, draw calls) over ${sorted.length} frames: median ${at(0.5).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`;
  };

  // A drag of the front unit onto the nearest unit of its kind, following it as it rides; with `twoFingers`
  // a second finger is down meanwhile and lifts first.
  async function drag(state, twoFingers) {
    const from = state.front;
    const nearest = (s) =>
      s.targets?.reduce((best, t) => (!best || Math.hypot(t[0] - from[0], t[1] - from[1]) < Math.hypot(best[0] - from[0], best[1] - from[1]) ? t : best), null);
    let to = nearest(state);
    const second = twoFingers ? [[phone.width - 20, 40]] : [];
    await touch("touchStart", [from]);
    if (second.length) await touch("touchStart", [from, ...second]);
    for (let i = 1; i <= 6; i++) {
      const now = await probe();
      to = nearest(now) || to;
      const f = i / 6;
      await touch("touchMove", [[from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f], ...second]);
      await sleep(16);
    }
    if (second.length) await touch("touchEnd", [[to[0], to[1]]]);  // the second finger lifts first
    await touch("touchEnd", []);
  }

  // The first frame of a cold load (own context: nothing cached), measured once more if a busy machine slowed
  // it. A figure to report, not a check: the time depends on the machine's load.
  const firstFrames = [];
  for (let attempt = 0; attempt < 2 && !(firstFrames.at(-1) < 1500); attempt++) {
    const context = await browser.createBrowserContext();
    const cold = await context.newPage();
    await cold.setViewport(phone);
    await cold.goto(url, { waitUntil: "load" });
    const at = await cold.waitForFunction(() => window.Module && Module.sushiFirstFrameAt, { timeout: 30000 });
    firstFrames.push(await at.jsonValue());
    await context.close();
  }
  console.log(`first frame at ${firstFrames.map((t) => t.toFixed(0)).join(", then ")} ms after navigation (cold)`);
  check(firstFrames.length > 0, "the boot draws its first frame");

  // Boot.
  await page.goto(url, { waitUntil: "load" });
  const map = await waitFor("the boot reaches the map", onMap, 60);
  if (map) {
    await sleep(3000);  // the boot's last picture dissolves over the map first
    await page.screenshot({ path: `${shots}map.png` });
  }
  console.log(`download: ${(downloaded / 1e6).toFixed(2)} MB as sent (gzip)`);

  // Rotation refits the 9:16 screen to the new height; rotating back restores it.
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  const turned = await waitFor("rotation refits the screen", (s) => s.screen && s.screen[1] === phone.width * 3, 10);
  if (turned) check(Math.abs(turned.screen[0] / turned.screen[1] - 9 / 16) < 0.01, "rotated screen keeps 9:16");
  await page.setViewport(phone);
  await waitFor("rotating back refits the screen", (s) => s.screen && s.screen[0] === phone.width * 3, 10);

  // A tap on the first stage (the map's next tap on a fresh profile) starts a play.
  let state = await probe();
  const stageTap = state.mapTap;
  if (stageTap) await tap(stageTap);
  state = await waitFor("a tap on the first stage starts a play", (s) => s.score !== undefined, 30);

  // The moment the play commits its result (the play count is in the store's file), the page reloads, from
  // within the commit: nothing may wait for the copy to IndexedDB.
  let reloaded = false;
  if (state) {
    await page.evaluate(() => {
      const persist = Module.sushiPersist;
      Module.sushiPersist = function () {
        persist();
        const file = new TextDecoder("latin1").decode(FS.readFile("/data/prefs.db"));
        if (!window.sushiReloading && file.includes("PlayCount1")) {
          window.sushiReloading = true;
          location.reload();
        }
      };
    });
    page.on("framenavigated", (frame) => {
      if (frame === page.mainFrame()) reloaded = true;
    });
  }

  // Drags of the front unit onto units of its kind; every other drag has a second finger down meanwhile.
  let drags = 0, score = 0, frameMs = null, resumed = false;
  await page.evaluate(() => Module._sushi_clear_frame_times());
  const playEnd = Date.now() + 240 * 1000;
  while (state && !reloaded && Date.now() < playEnd) {
    state = await probe();
    if (reloaded) break;
    if (state.score !== undefined) score = state.score;
    if (state.menu) {
      // The offer of extra time at the end: no thanks.
      frameMs = (await page.evaluate(() => Module.sushiProbe(true).frameMs).catch(() => null)) || frameMs;
      const buttons = state.menuButtons || [];
      const choice = buttons.find((b) => b.cancel) || buttons[0];
      if (choice) await tap(choice.at);
      await sleep(700);
      continue;
    }
    if (!state.front || !state.targets || state.targets.length === 0 || state.paused) {
      await sleep(50);
      continue;
    }
    await drag(state, drags % 2 === 1);
    drags++;
    await sleep(400);
    state = await probe();
    if (state.score !== undefined) score = state.score;
    if (score > 0 && !resumed) {
      await page.screenshot({ path: `${shots}play.png` });
      // The phone switches to another app in the middle of the play, and back: the play stands still under
      // the resume menu, whose Continue answers a tap.
      resumed = true;
      check((await setHidden(true)) === true, "a hidden page pauses the play");
      await sleep(300);
      await setHidden(false);
      const menu = await waitFor("the resume menu opens when the page is shown again", (s) => s.menu === "Resume", 5);
      if (menu) {
        await sleep(500);
        await page.screenshot({ path: `${shots}resume.png` });
        const cont = (menu.menuButtons || []).find((b) => b.cancel);
        if (cont) await tap(cont.at);
        const goesOn = await waitFor("a tap on the resume menu's Continue closes it", (s) => s.score !== undefined && !s.menu && !s.paused, 5);
        if (goesOn) check(true, "a tap on the resume menu's Continue goes on with the play");
      }
    }
    if (drags % 10 === 0) frameMs = (await page.evaluate(() => Module.sushiProbe(true).frameMs).catch(() => null)) || frameMs;
  }
  check(drags > 0 && score > 0, `touch drags join pairs (${drags} drags, score ${score})`);
  if (frameMs && frameMs.length) console.log(`play: ${frameStats(frameMs)}`);

  // The reload came in the middle of the result's commits; what they stored is there after it.
  check(reloaded, "the page reloaded as the play committed its result");
  const after = await waitFor("the reload reaches the map", onMap, 60);
  check(stored(after).plays === 1 && stored(after).best === score && score > 0,
        `a reload right after the commit keeps the play count and high score (${JSON.stringify(stored(after))}, the play scored ${score})`);

  // A second play: it ends in its result, which leads back to the map, and is counted.
  state = await startPlay("a tap on the map starts a second play");
  const secondEnd = Date.now() + 180 * 1000;
  while (state && Date.now() < secondEnd) {
    state = await probe();
    if (state.result) break;
    const choice = (state.menuButtons || []).find((b) => b.cancel);
    if (state.menu && choice) await tap(choice.at);
    if (!state.menu && state.front && state.targets?.length && !state.paused) await drag(state, false);
    await sleep(state.menu ? 700 : 300);
  }
  check(state && state.result, "the play ends in its result");
  if (state && state.result) {
    await sleep(1500);
    await page.screenshot({ path: `${shots}result.png` });
  }
  const end = Date.now() + 60 * 1000;
  while (Date.now() < end) {
    const s = await probe();
    if (onMap(s)) break;
    if (s.resultTap) await tap(s.resultTap);
    await sleep(1500);
  }
  const before = await waitFor("the result leads back to the map", onMap, 30);
  check(stored(before).plays === 2 && stored(before).best >= score, `the second play is stored (${JSON.stringify(stored(before))})`);

  // A mouse works as well, in a desktop browser's page without touch: clicks on the map start a play, and
  // the page finds the progress the phone's page stored.
  await page.close();
  const desk = await browser.newPage();
  desk.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  desk.on("pageerror", (e) => errors.push(String(e)));
  await desk.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await desk.goto(url, { waitUntil: "load" });
  const deskProbe = () => desk.evaluate(() => (window.Module && Module._sushi_probe ? Module.sushiProbe(false) : {}));
  let d = {};
  for (const end = Date.now() + 60000; Date.now() < end && !onMap(d); await sleep(100)) d = await deskProbe();
  check(onMap(d) && stored(d).plays === stored(before).plays, `a new page finds the progress (${JSON.stringify(stored(d))})`);
  // The map's next tap may first open a quest's dialog, then its start control.
  for (const end = Date.now() + 30000; Date.now() < end && d.score === undefined; d = await deskProbe()) {
    if (d.mapTap) {
      await desk.mouse.move(d.mapTap[0], d.mapTap[1]);
      await desk.mouse.down();
      await sleep(120);
      await desk.mouse.up();
    }
    await sleep(1500);
  }
  check(d.score !== undefined, "mouse clicks on the map start a play");
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
check(errors.length === 0, `no console errors${errors.length ? ":\n  " + errors.slice(0, 10).join("\n  ") : ""}`);
process.exit(failures ? 1 : 0);
