// Play feel on a phone: the level holds itself when the page is hidden and waits on its pause
// panel; Retry plays the level again (from the pause panel and from the end screen); the
// hit-point bar falls on a hit; every control is at least 44 x 44 CSS pixels as laid out and a
// slider takes a tap beside its track; a phone turned sideways turns the game with it; the page is installable (its manifest and icons) and
// plays offline once opened. Pictures of each screen go to RUVU_SHOTS when it is set.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import {
  openPhone, closePhone, watchProblems, waitForState, gameState, frames, touchDrag, referenceToPage, tapButton,
  smallControls,
} from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
const minimumCss = 44;
// A hit or a death comes within the first waves of Level01 on Insane.
const hitLimitMs = 120000;

let opened, server, browser, context;

async function shot(page, name) {
  if (!process.env.RUVU_SHOTS)
    return;
  mkdirSync(process.env.RUVU_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.RUVU_SHOTS, `${name}.png`) });
}

// A page whose stored preferences are `prefs` (key to "i:..." values) before the game starts.
async function phonePage(prefs = {}, address = "") {
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.addInitScript((p) => {
    if (sessionStorage.getItem("ruvu-test-prefs"))
      return; // a reload keeps what the game stored
    sessionStorage.setItem("ruvu-test-prefs", "1");
    for (const [k, v] of Object.entries(p))
      localStorage.setItem("ruvu:" + k, v);
  }, prefs);
  await page.goto(server.url + address);
  return { page, problems };
}

// Taps the control `name` where the game reports it, in the viewport `view`.
const tap = (page, name, view = phone) => tapButton(page, view, name);

async function startLevel(page) {
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await tap(page, "ReadyButton");
  return waitForState(page, (s) => !s.readyPanel && s.timeScale === 1, "the run after GO");
}

// The page as a browser shows it in a background tab, and back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    for (const [name, value] of [["hidden", h], ["visibilityState", h ? "hidden" : "visible"]])
      Object.defineProperty(document, name, { value, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

function expectLarge(rects, where) {
  assert.deepEqual(smallControls(phone, rects, 0, minimumCss), [],
                   `controls under ${minimumCss} CSS px in ${where}`);
  return Object.keys(rects).length;
}

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ server, browser, context } = opened);
});

after(() => closePhone(opened));

test("a hidden page holds the level, the pause panel waits on return; the HP bar falls on a hit; Retry replays", async () => {
  // Insane sends aimed shots early; a hull this strong takes them without dying.
  const { page, problems } = await phonePage(
    { DifficultySelected: "i:2", _structure: "i:400", Language: "i:1" }, "?scene=Level01");
  await startLevel(page);
  await shot(page, "hud");

  await setHidden(page, true);
  let s = await waitForState(page, (st) => st.pausePanel && st.timeScale === 0, "the pause on hiding");
  await setHidden(page, false);
  await frames(page, 20);
  const back = await gameState(page);
  assert.ok(back.pausePanel, "the panel waits for the player");
  assert.equal(back.time, s.time, "no game time went by while held");
  expectLarge(back.controls, "the pause panel");
  await shot(page, "pause-panel");

  await tap(page, "ResumeButton");
  s = await waitForState(page, (st) => !st.pausePanel && st.timeScale === 1, "the run resumed");
  assert.equal(s.hpBar, 1, "a full bar at the start");
  expectLarge(s.controls, "the HUD");

  s = await waitForState(page, (st) => st.hp && st.hp[0] < st.hp[1], "a hit on the ship", null, hitLimitMs);
  await frames(page, 2);
  s = await gameState(page);
  assert.ok(s.hpBar < 1, `the bar shows ${s.hpBar} after ${s.hp[0]} / ${s.hp[1]}`);
  assert.ok(Math.abs(s.hpBar - Math.max(s.hp[0], 0) / s.hp[1]) < 1e-3);

  // The HUD's menu asks first; staying plays on, and Retry from the pause panel.
  await tap(page, "ReturnToMenu");
  await waitForState(page, (st) => st.confirmPanel && st.timeScale === 0, "the question before leaving");
  expectLarge((await gameState(page)).controls, "the question");
  await tap(page, "StayButton");
  await waitForState(page, (st) => !st.confirmPanel && !st.pausePanel && st.timeScale === 1,
                     "the game again");
  await tap(page, "PauseButton");
  await waitForState(page, (st) => st.pausePanel, "the pause panel");
  await tap(page, "PauseRetryButton");
  // Held on the ready panel again, with a whole ship and no kill.
  await waitForState(page, (st) => st.scene === "Loader", "the Loader");
  await waitForState(page, (st) => st.scene === "Level01" && st.readyPanel && st.timeScale === 0 &&
                                   st.kills === 0 && st.hp && st.hp[0] === st.hp[1],
                     "Level01 from its start again");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the end screen dims the whole screen and its Retry plays the level again", async () => {
  // One hit point: the first hit ends the run.
  const { page, problems } = await phonePage(
    { DifficultySelected: "i:2", _structure: "i:1", Language: "i:1" }, "?scene=Level01");
  await startLevel(page);
  await waitForState(page, (st) => st.ended && st.endPanel, "the end screen", null, hitLimitMs);
  await frames(page, 5);
  const s = await gameState(page);
  assert.equal(s.outcome, "failure");
  expectLarge(s.controls, "the end screen");
  assert.ok(s.buttons.EndRetryButton && s.buttons.EndMenuButton);
  await shot(page, "end-screen");

  await tap(page, "EndRetryButton");
  await waitForState(page, (st) => st.scene === "Loader", "the Loader");
  await waitForState(page, (st) => st.scene === "Level01" && st.readyPanel && !st.ended, "Level01 again");
  assert.deepEqual(problems, []);
  await page.close();
});

test("every menu control is at least 44 CSS px and a slider takes a tap beside its track", async () => {
  const { page, problems } = await phonePage({ Language: "i:1" });
  await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.buttons.PlaySection, "the main menu");
  const sections = Object.keys((await gameState(page)).buttons).filter((n) => n.endsWith("Section"));
  assert.ok(sections.length >= 6, `sections: ${sections}`);
  let measured = 0;
  for (const section of sections) {
    await tap(page, section);
    await frames(page, 40); // the fade-in
    measured += expectLarge((await gameState(page)).controls, section);
  }
  assert.ok(measured > 20, `${measured} controls measured`);

  // The music slider, 12 CSS px below the middle of its bar and three quarters along.
  await tap(page, "OptionsSection");
  const s = await waitForState(page, (st) => st.controls.MusicSlider, "the options");
  const [x, y, width, height] = s.controls.MusicSlider;
  const r = referenceToPage(phone, { x, y, width, height });
  await touchDrag(page, [{ x: r.x + 0.75 * r.width, y: r.y + r.height / 2 + 12 }]);
  const after = await waitForState(page, (st) => Math.abs(st.sliders.MusicSlider - 0.75) < 0.05,
                                   "the slider set by a tap beside its bar");
  assert.ok(after.sliders.MusicSlider > 0.7);
  await shot(page, "options");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a phone turned sideways turns the game with it; a wide tablet shows a portrait column and a hint", async () => {
  const { page, problems } = await phonePage({ Language: "i:1" }, "?scene=Level01");
  await startLevel(page);
  const wide = { width: phone.height, height: phone.width };
  await page.setViewportSize(wide);
  await frames(page, 10);
  let s = await gameState(page);
  assert.equal(s.turn, 1, "the picture turned a quarter, its top to the phone's top");
  assert.ok(s.width < s.height, `the game still draws a portrait screen: ${s.width} x ${s.height}`);
  assert.ok(!s.turnHint, "no hint: the game is upright to the phone");
  assert.ok(s.shipInView);
  await shot(page, "landscape");
  // Tall enough for controls of a finger's size upright: a portrait column and the hint.
  await page.setViewportSize({ width: 1366, height: 1024 });
  await frames(page, 10);
  s = await gameState(page);
  assert.equal(s.turn, 0);
  assert.ok(s.turnHint, "the hint to turn the screen is up");
  await shot(page, "landscape-tablet");
  await page.setViewportSize(phone);
  await frames(page, 10);
  const upright = await gameState(page);
  assert.ok(!upright.turnHint);
  assert.ok(upright.shipInView, "the ship is in view after turning back");
  await shot(page, "portrait");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the manifest parses and names icons that are there", async () => {
  const { page } = await phonePage();
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const img = new Image();
      img.src = new URL(icon.src, link.href).href;
      await img.decode();
      icons.push({ sizes: icon.sizes, type: icon.type, size: `${img.naturalWidth}x${img.naturalHeight}` });
    }
    return { name: manifest.name, display: manifest.display, start: manifest.start_url, icons };
  });
  assert.equal(found.name, "Ruvuruzav Skies");
  assert.equal(found.display, "fullscreen");
  assert.ok(found.start);
  assert.ok(found.icons.some((i) => i.sizes === "512x512"), "a 512 px icon");
  for (const icon of found.icons) {
    assert.equal(icon.type, "image/png");
    assert.equal(icon.size, icon.sizes, "the picture has the size the manifest names");
  }
  await page.close();
});

// Last: it stops the server.
test("once opened, a reload asks for no versioned file, and with the server stopped still reaches the menu", async () => {
  const { page } = await phonePage();
  await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu");
  const versioned = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    // The install's copy of the site is complete once the worker is active: each file at the
    // version the page names, and no other copy of it.
    const c = await caches.open("ruvu-site");
    const kept = (await c.keys()).map((r) => new URL(r.url)).map((u) => u.pathname + u.search);
    for (const name of ["ruvu.js", "ruvu.wasm", "ruvu.data"]) {
      const copies = kept.filter((k) => k.startsWith("/" + name));
      if (copies.join() !== `/${name}?v=${siteVersions[name]}`)
        throw new Error(`${name}: kept ${copies.join(" ")} of ${kept.join(" ")}`);
    }
    return Object.keys(siteVersions);
  });
  // The server answers with no-store: what the reload does not ask for, the worker served.
  server.requests.length = 0;
  await page.reload();
  await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu again");
  const asked = server.requests.filter((u) => versioned.includes(new URL(u, server.url).pathname.slice(1)));
  assert.deepEqual(asked, [], `asked again of ${server.requests.join(" ")}`);
  await server.close();
  await page.reload();
  await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu offline");
  await page.close();
});
