// The web build played in Debian's Chromium, headless, over the DevTools protocol (scripts/web-test):
// consent, level 1 opened from the map, a swap made with touch events, the score, progress kept across a
// reload, and a picture of a moment compared with the desktop's `zelk --screenshot` of the same moment.
//   node web/test/web-test.mjs SITE-DIR DESKTOP-ZELK SHOTS-DIR
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";

const [site, desktop, shots] = process.argv.slice(2).map((p) => resolve(p));
const chromium = process.env.ZELK_CHROMIUM || "/usr/bin/chromium";
const W = 540, H = 960; // the desktop's default window, a phone's shape
const picture = { level: 1, seed: 7, frames: 300 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (ok) passes++; else failures++;
  return ok;
}

// The local server, as scripts/web --serve runs it, on a port of its own.
const server = spawn(process.execPath, [resolve(import.meta.dirname, "../serve.mjs"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
const address = await new Promise((done, fail) => {
  let said = "";
  server.stdout.on("data", (d) => { said += d; const m = said.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) done(m[0]); });
  server.on("exit", () => fail(new Error("the server did not start")));
});
const profile = mkdtempSync(join(tmpdir(), "zelk-chromium-"));
let browser;

// The bytes a first visit downloads, compressed as the server sends them.
function sentSize(path) {
  return new Promise((done, fail) => {
    const req = request(new URL(path, address), { method: "GET", headers: { "Accept-Encoding": "gzip" } }, (res) => {
      let n = 0;
      res.on("data", (d) => (n += d.length));
      res.on("end", () => done(n));
    });
    req.on("error", fail);
    req.end();
  });
}

try {
  let download = 0;
  for (const file of readdirSync(site)) download += await sentSize(file);
  console.log(`figure: first visit downloads ${(download / 1e6).toFixed(2)} MB compressed (goal <= 15 MB)`);

  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio"];
  // Chromium's sandbox refuses to run as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                                     protocolTimeout: 60000 });
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (process.env.ZELK_WEB_TEST_VERBOSE) console.log("page:", m.text()); });
  await page.setViewport({ width: W, height: H, deviceScaleFactor: 1, hasTouch: true, isMobile: true });

  // What the test module tells of the game (zelk_web_test_hooks.cpp), empty until the module runs: the
  // game's frame figures, and what a player sees and could press, in CSS pixels.
  const figures = () => page.evaluate(() => (Module.calledRun
    ? JSON.parse(Module.ccall("zelk_figures", "string", [], [])) : {}));
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return Module.calledRun
      ? JSON.parse(Module.ccall("zelk_look", "string", ["number"], [canvas.width / canvas.clientWidth])) : {};
  });
  async function until(what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let seen;
    while (Date.now() < end) {
      seen = await look().catch(() => null);
      if (seen && test(seen)) return seen;
      await sleep(100);
    }
    throw new Error(`${what} did not happen within ${seconds} s (last seen: ${JSON.stringify(seen && { ...seen, buttons: seen.buttons.map((b) => b.path) })})`);
  }
  const button = (seen, name) => seen.buttons.find((b) => b.path.endsWith(name));
  async function press(name, seconds) {
    const seen = await until(`a button ${name}`, (s) => !s.moving && button(s, name), seconds);
    const at = button(seen, name).at;
    await page.touchscreen.tap(at[0], at[1]);
  }

  // A first visit: the consent question, answered with a tap.
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelk && zelk.firstFrameMs > 0, { timeout: 30000 });
  const firstFrame = await page.evaluate(() => zelk.firstFrameMs);
  console.log(`figure: first frame ${(firstFrame / 1000).toFixed(2)} s after the page was asked for (goal <= 3 s)`);
  await press("GDPRConsent/Menu/Panel/Personalised");
  check((await page.evaluate(() => zelk.soundState)) === "running", "the page's sound runs after the first tap");

  // A first start plays level 1 by itself; leave it for the map and open level 1 from there.
  await until("level 1 in play", (s) => s.playing);
  await press("PauseButton/Pause");
  await until("the pause page", (s) => s.page === "Pause");
  await press("Pause/Quit");
  // Leaving a level in play asks once more.
  const leaving = await until("the level left or a question", (s) => s.page === "LevelList" || (!s.moving && button(s, "QuitConfirm/Quit")), 30);
  if (button(leaving, "QuitConfirm/Quit")) await page.touchscreen.tap(...button(leaving, "QuitConfirm/Quit").at);
  // Leaving a level may bring up an advertisement over the map (the local advertising client's page).
  let map = await until("the map", (s) => s.page === "LevelList" && !s.moving && (button(s, "/Level1") || button(s, "Interstitial/Shade/Close")), 30);
  if (button(map, "Interstitial/Shade/Close")) {
    await page.touchscreen.tap(...button(map, "Interstitial/Shade/Close").at);
    map = await until("the map without the advertisement", (s) => !s.moving && button(s, "/Level1"), 30);
  }
  check(true, "the level map shows level 1");
  await page.touchscreen.tap(...button(map, "/Level1").at);
  await press("LevelSelectedPopup/Play", 10).catch(async () => press("/Play"));
  // The camera glides onto the board as a level starts: the move is made once its place holds still.
  let playing = null;
  await until("level 1 in play, the board still under a resting camera", (s) => {
    const same = playing && s.move && JSON.stringify(s.move) === JSON.stringify(playing.move);
    playing = s.still && !s.moving && s.move ? (same ? playing : { ...s, since: Date.now() }) : null;
    return playing && Date.now() - playing.since > 600;
  }, 30);

  // A swap, finger down on one chip and dragged onto its neighbour, as a player's thumb does it.
  const { from, to } = playing.move;
  await page.touchscreen.touchStart(from[0], from[1]);
  for (let i = 1; i <= 6; i++) {
    await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / 6, from[1] + ((to[1] - from[1]) * i) / 6);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
  const scored = await until("a score after the swap", (s) => s.score > 0, 10).catch(() => null);
  check(scored && scored.score > playing.score, `the swap scored (${playing.score} -> ${scored ? scored.score : "nothing"})`);

  // What the player has now must be there after a reload.
  await sleep(500);
  await page.waitForFunction(() => zelk.pendingWrites === 0, { timeout: 10000 });
  const before = await look();
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.zelk && zelk.firstFrameMs > 0, { timeout: 30000 });
  const after = await until("the game after the reload", (s) => s.page && s.page !== "", 20);
  check(!after.buttons.some((b) => b.path.startsWith("GDPRConsent")), "after a reload the consent question is not asked again");
  check(after.lives === before.lives && after.currentLevel === before.currentLevel,
        `after a reload the progress is kept (lives ${before.lives} -> ${after.lives}, level ${before.currentLevel} -> ${after.currentLevel})`);
  const stored = await page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("zelk");
    open.onsuccess = () => { const get = open.result.transaction("store").objectStore("store").get("progress"); get.onsuccess = () => done(get.result || ""); };
    open.onerror = () => done("");
  }));
  check(/"Profile_current_level"/.test(stored), "the progress is a record in the page's IndexedDB");

  // The same moment in the browser and on the desktop, at the same size.
  mkdirSync(shots, { recursive: true });
  for (const old of ["web.png", "desktop.png"]) rmSync(join(shots, old), { force: true }); // never last run's
  await page.goto(`${address}?level=${picture.level}&seed=${picture.seed}&frames=${picture.frames}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelk && zelk.firstFrameMs > 0 && Module.calledRun &&
                             JSON.parse(Module.ccall("zelk_figures", "string", [], [])).held, { timeout: 60000 });
  await sleep(200);
  const webLogic = (await figures()).logicMsPerFrame;
  const webShot = join(shots, "web.png");
  await page.screenshot({ path: webShot });
  const desktopShot = join(shots, "desktop.png");
  const run = spawnSync(desktop, ["--screenshot", desktopShot, "--level", String(picture.level), "--seed", String(picture.seed),
                                      "--frames", String(picture.frames), "--size", `${W}x${H}`],
                       { env: { ...process.env, SDL_AUDIODRIVER: "dummy" }, encoding: "utf8" });
  if (!check(run.status === 0, `the desktop draws the same moment (${desktop} --screenshot)`)) console.log(run.stderr);
  const said = run.stdout + run.stderr;
  const desktopLogic = Number((said.match(/([\d.]+) ms of logic a frame/) || [])[1]);
  console.log(`figure: frame logic ${webLogic.toFixed(3)} ms in the page, ${desktopLogic.toFixed(3)} ms on the desktop (${desktop}): ${(webLogic / desktopLogic).toFixed(2)}x (goal <= 2x)`);

  // Both pictures compared pixel by pixel in the browser's own decoder.
  const diff = await page.evaluate(async (a, b) => {
    const load = async (data) => { const img = new Image(); img.src = "data:image/png;base64," + data; await img.decode(); return img; };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    const pixels = (img) => { const c = new OffscreenCanvas(img.width, img.height); const g = c.getContext("2d"); g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
    const [p, q] = [pixels(x), pixels(y)];
    let differing = 0, sum = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      sum += d;
      if (d > 24) differing++;
    }
    const n = p.length / 4;
    return { differing: differing / n, mean: sum / n };
  }, readFileSync(webShot).toString("base64"), readFileSync(desktopShot).toString("base64"));
  if (diff.size) check(false, `the pictures have one size (${diff.size})`);
  else {
    console.log(`figure: ${(diff.differing * 100).toFixed(3)} % of the pixels differ (by more than 24 of 255), mean difference ${diff.mean.toFixed(3)} of 255`);
    check(diff.differing < 0.01, `the browser's picture matches the desktop's (${webShot} and ${desktopShot})`);
  }
  check(errors.length === 0, `the page threw no errors${errors.length ? ": " + errors.join("; ") : ""}`);
} catch (e) {
  check(false, e.message);
} finally {
  if (browser) await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`web-test: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
