// What the browser test needs around the page: a static server for the web build, Debian's
// Chromium through playwright-core, the game's own state, touches and screenshot statistics.
import { createServer } from "node:http";
import { readFile, access } from "node:fs/promises";
import { constants, mkdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "..", "..");

// The folder the web build writes (ruvu.js, ruvu.wasm, ruvu.data, index.html).
export const siteDir = path.resolve(process.env.RUVU_WEB_SITE || path.join(repoRoot, "build", "web", "site"));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", // needed for streaming compilation
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// The web time source's record for `date`: "MM-dd-yyyy/HH:mm:ss" in UTC.
export function timeRecord(date) {
  const two = (n) => String(n).padStart(2, "0");
  return `${two(date.getUTCMonth() + 1)}-${two(date.getUTCDate())}-${date.getUTCFullYear()}/` +
    `${two(date.getUTCHours())}:${two(date.getUTCMinutes())}:${two(date.getUTCSeconds())}`;
}

// Serves `root` on a free loopback port, and the day at /set_date.php as the time source does;
// resolves to { url, close, requests } (every address asked for, in order).
export async function serveSite(root = siteDir) {
  const requests = [];
  const server = createServer(async (req, res) => {
    requests.push(req.url);
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name === "/set_date.php") {
      res.writeHead(200, { "Content-Type": "text/plain", "Cache-Control": "no-store" });
      res.end(timeRecord(new Date()));
      return;
    }
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

async function executable(file) {
  try {
    await access(file, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// RUVU_CHROMIUM, else the first Chromium or Chrome on PATH.
export async function findChromium() {
  if (process.env.RUVU_CHROMIUM)
    return process.env.RUVU_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"])
      if (dir && await executable(path.join(dir, name)))
        return path.join(dir, name);
  throw new Error("no Chromium on PATH (install Debian's chromium, or set RUVU_CHROMIUM)");
}

export async function launchChromium() {
  let playwright;
  try {
    playwright = await import("playwright-core");
  } catch {
    throw new Error("playwright-core is not installed in web/ (run scripts/setup.sh)");
  }
  return playwright.chromium.launch({
    executablePath: await findChromium(),
    headless: true,
    args: [
      // WebGL 2 on the processor: there is no GPU here.
      "--use-gl=swiftshader",
      "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      // This machine's network is closed: no background calls home.
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
    ],
  });
}

// The web build (or a copy of it in `root`) served and Chromium opened with a touch-screen
// phone of `viewport` CSS pixels at `pixelRatio`: { server, browser, context }. Fails with how
// to build when the web build is missing.
export async function openPhone(viewport, pixelRatio, root = siteDir) {
  await access(path.join(root, "ruvu.js")).catch(() => {
    throw new Error(`no web build in ${root} (cmake --preset web && cmake --build --preset web)`);
  });
  const server = await serveSite(root);
  let browser;
  try {
    browser = await launchChromium();
    const context = await browser.newContext({
      viewport, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true,
    });
    return { server, browser, context };
  } catch (e) {
    await browser?.close();
    await server.close();
    throw e;
  }
}

// A picture of the page as `name`.png in RUVU_SHOTS, when it is set.
export async function shot(page, name) {
  if (!process.env.RUVU_SHOTS)
    return;
  mkdirSync(process.env.RUVU_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.RUVU_SHOTS, `${name}.png`) });
}

// Closes what openPhone opened; any of them may be missing when it failed.
export async function closePhone(phone) {
  await phone?.browser?.close();
  await phone?.server?.close();
}

// Adds to `problems` each console error, page error, failed request and HTTP error of the page.
export function watchProblems(page, problems) {
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
}

// The game's own report (see WebApp::stateJson), or null before the module is up.
export async function gameState(page) {
  return page.evaluate(() => {
    const m = window.Module;
    if (!m || !m.calledRun || typeof m.ccall !== "function")
      return null;
    return JSON.parse(m.ccall("ruvu_state", "string", [], []));
  });
}

// Waits until the game reports a state for which `test(state, arg)` holds, and returns that
// state. `test` runs in the page, so it may use only its arguments.
export async function waitForState(page, test, what, arg = null, timeout = 120000) {
  const handle = await page.waitForFunction(
    ({ source, arg: value }) => {
      const m = window.Module;
      if (!m || !m.calledRun || typeof m.ccall !== "function")
        return false;
      const s = JSON.parse(m.ccall("ruvu_state", "string", [], []));
      return (0, eval)(`(${source})`)(s, value) ? s : false;
    },
    { source: test.toString(), arg },
    { timeout, polling: 50 },
  ).catch((e) => {
    throw new Error(`the game never reached: ${what} (${e.message.split("\n")[0]})`);
  });
  return handle.jsonValue();
}

// Lets the game run `n` more frames, so it has seen what happened before.
export async function frames(page, n = 2) {
  const start = (await gameState(page)).frames;
  return waitForState(page, (s, until) => s.frames >= until, `${n} more frames`, start + n);
}

// A one-finger drag through page points (CSS pixels), each step seen by the game;
// `beforeRelease`, when given, runs just before the finger lifts.
export async function touchDrag(page, points, beforeRelease = null) {
  const cdp = await page.context().newCDPSession(page);
  const [first, ...rest] = points;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: first.x, y: first.y, id: 1 }] });
  await frames(page);
  for (const p of rest) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
    await frames(page);
  }
  if (beforeRelease)
    await beforeRelease();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page);
  await cdp.detach();
}

// The interface's 1080 x 1920 reference rectangle (origin bottom left) in page CSS pixels, as
// the game fits it: scaled uniformly and centred (see ui_layout.hpp). `turn` is the state's: on
// a phone held sideways the page shows the portrait canvas a quarter turned (see index.html),
// 1 with its top at the page's left, -1 at its right.
export function referenceToPage(viewport, rect, turn = 0) {
  const canvas = turn === 0 ? viewport : { width: viewport.height, height: viewport.width };
  const scale = Math.min(canvas.width / 1080, canvas.height / 1920);
  const ox = (canvas.width - 1080 * scale) / 2;
  const oy = (canvas.height - 1920 * scale) / 2;
  const r = {
    x: ox + rect.x * scale,
    y: canvas.height - (oy + (rect.y + rect.height) * scale),
    width: rect.width * scale,
    height: rect.height * scale,
  };
  if (turn === 1)
    return { x: r.y, y: canvas.width - (r.x + r.width), width: r.height, height: r.width };
  if (turn === -1)
    return { x: canvas.height - (r.y + r.height), y: r.x, width: r.height, height: r.width };
  return r;
}

// The controls of a state's `controls` (name to a reference [x, y, width, height]) that come out
// under `minimum` CSS px either way on `viewport`, as "Name 40.0 x 43.3".
export function smallControls(viewport, controls, turn = 0, minimum = 44) {
  const small = [];
  for (const [name, [x, y, width, height]] of Object.entries(controls)) {
    const r = referenceToPage(viewport, { x, y, width, height }, turn);
    if (r.width < minimum || r.height < minimum)
      small.push(`${name} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`);
  }
  return small;
}

// A finger's tap in the middle of a reference rectangle [x, y, width, height].
export async function tapReference(page, viewport, [x, y, width, height], turn = 0, beforeRelease = null) {
  const r = referenceToPage(viewport, { x, y, width, height }, turn);
  await touchDrag(page, [{ x: r.x + r.width / 2, y: r.y + r.height / 2 }], beforeRelease);
}

// Taps the middle of the control the game reports under `name`, once it is on the screen.
export async function tapButton(page, viewport, name) {
  const s = await waitForState(page, (st, n) => st.buttons && st.buttons[n] !== undefined,
                               `the control ${name} on the screen`, name);
  await tapReference(page, viewport, s.buttons[name], s.turn || 0);
}

// How varied a PNG is: decoded by the browser itself in a blank page.
export async function pictureStats(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      let bright = 0;
      for (let i = 0; i < d.length; i += 4) {
        const key = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
        if (d[i] + d[i + 1] + d[i + 2] > 450)
          bright++;
      }
      const pixels = d.length / 4;
      return {
        width: c.width,
        height: c.height,
        colours: counts.size,
        commonest: Math.max(...counts.values()) / pixels,
        bright: bright / pixels,
      };
    }, png.toString("base64"));
  } finally {
    await page.close();
  }
}
