// The web build on a phone-sized touch screen in Chromium: it reaches the main menu and draws
// it, without a console error; the canvas follows the screen (turned with a phone held
// sideways); the music slider moves under a finger, and the value it was left at is there again
// after a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  openPhone, closePhone, watchProblems, waitForState, frames, touchDrag, referenceToPage,
  pictureStats,
} from "./harness.mjs";

// A 6-inch phone in portrait; its pixel ratio is above the game's cap of 2.
const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
const bufferRatio = 2;
// The Options section's button, in reference pixels (content/menu), and the music slider's
// default.
const optionsSection = { x: 390, y: 60, width: 300, height: 130 };
const defaultVolume = 0.8;

let opened, server, browser, context, page;
const problems = [];

// These run in the page (see waitForState), so each stands on its own.
const inMainMenu = (s) => s.running && s.scene === "MainMenu";
const inOptions = (s) => s.running && s.scene === "MainMenu" && s.sliders.MusicSlider !== undefined;

// Taps the Options section, whose panel holds the volume sliders.
async function openOptions(what) {
  await waitForState(page, inMainMenu, what);
  const r = referenceToPage(phone, optionsSection);
  await touchDrag(page, [{ x: r.x + r.width / 2, y: r.y + r.height / 2 }]);
  return waitForState(page, inOptions, `${what}, its options`);
}

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ server, browser, context } = opened);
  page = await context.newPage();
  watchProblems(page, problems);
  await page.goto(server.url);
});

after(() => closePhone(opened));

test("the main menu comes up and is drawn", async () => {
  const s = await openOptions("the main menu");
  assert.equal(s.sliders.MusicSlider.toFixed(3), defaultVolume.toFixed(3), "a first visit has the default volume");
  await frames(page, 5);
  await page.waitForSelector("#status.done", { state: "attached" });

  const stats = await pictureStats(browser, await page.screenshot());
  assert.ok(stats.colours > 200, `the picture has ${stats.colours} colours`);
  assert.ok(stats.commonest < 0.9, `one colour covers ${(100 * stats.commonest).toFixed(1)}% of it`);
  assert.ok(stats.bright > 0.001, "there is bright text on it");
  assert.deepEqual(problems, []);
});

test("the canvas fills the screen at the capped pixel ratio and follows a rotation", async () => {
  const expect = (v) => ({ width: Math.round(v.width * bufferRatio), height: Math.round(v.height * bufferRatio) });
  const canvasSize = () => page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height,
             scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth };
  });

  let c = await canvasSize();
  assert.deepEqual({ width: c.width, height: c.height }, expect(phone));
  assert.deepEqual({ width: c.cssWidth, height: c.cssHeight }, phone);
  assert.equal(c.scrolls, false, "no scrolling");

  // Held sideways, the phone shows the portrait game turned with it: the canvas keeps its
  // portrait buffer and covers the whole landscape page.
  const landscape = { width: phone.height, height: phone.width };
  await page.setViewportSize(landscape);
  const sized = (s, want) => s.width === want.width && s.height === want.height && s.turn === want.turn;
  const s = await waitForState(page, sized, "the portrait canvas turned", { ...expect(phone), turn: 1 });
  assert.equal(s.turn, 1);
  c = await canvasSize();
  assert.deepEqual({ width: c.cssWidth, height: c.cssHeight }, landscape, "the turned canvas covers the page");
  assert.equal(c.scrolls, false, "no scrolling");

  await page.setViewportSize(phone);
  const back = expect(phone);
  await waitForState(page, sized, "the portrait canvas again", { ...back, turn: 0 });
  c = await canvasSize();
  assert.deepEqual({ width: c.width, height: c.height }, back);
  assert.deepEqual(problems, []);
});

test("a finger moves the music slider, and the value is kept over a reload", async () => {
  // Where the layout puts it.
  const shown = await waitForState(page, (st) => st.controls && st.controls.MusicSlider, "the music slider");
  const [x, y0, width, height] = shown.controls.MusicSlider;
  const r = referenceToPage(phone, { x, y: y0, width, height });
  const y = r.y + r.height / 2;
  const at = (v) => ({ x: r.x + v * r.width, y });
  const target = 0.25;
  // From the handle, leftwards in steps, as a finger slides.
  await touchDrag(page, [at(defaultVolume), at(0.6), at(0.4), at(target)]);

  const moved = await waitForState(page, inOptions, "the main menu after the drag");
  assert.ok(Math.abs(moved.sliders.MusicSlider - target) < 0.02,
            `the slider is at ${moved.sliders.MusicSlider}, the finger left it at ${target}`);
  // The first tap is the gesture a browser wants before it plays sound.
  assert.equal(moved.audio, "running", "sound started with the first touch");

  await page.reload();
  const again = await openOptions("the main menu after the reload");
  assert.ok(Math.abs(again.sliders.MusicSlider - moved.sliders.MusicSlider) < 1e-6,
            `after the reload the slider is at ${again.sliders.MusicSlider}, it was left at ${moved.sliders.MusicSlider}`);

  const item = await page.evaluate(() => localStorage.getItem("ruvu:OptionVolume"));
  assert.match(item ?? "", /^f:/, "stored as a typed float under the game's prefix");
  assert.ok(Math.abs(Number(item.slice(2)) - moved.sliders.MusicSlider) < 1e-6, `stored ${item}`);
  assert.deepEqual(problems, []);
});

test("the game draws again after the browser loses and restores its WebGL context", async () => {
  const lose = await page.evaluate(() => {
    const gl = document.getElementById("canvas").getContext("webgl2");
    const ext = gl && gl.getExtension("WEBGL_lose_context");
    if (!ext)
      return false;
    ext.loseContext();
    window.ruvuRestore = () => ext.restoreContext();
    return true;
  });
  assert.ok(lose, "the context can be lost on purpose");
  await frames(page, 3);
  await page.evaluate(() => window.ruvuRestore());
  await page.waitForFunction(() => !document.getElementById("canvas").getContext("webgl2").isContextLost());
  await frames(page, 5);

  const stats = await pictureStats(browser, await page.screenshot());
  assert.ok(stats.colours > 200 && stats.bright > 0.001, `after the restore: ${JSON.stringify(stats)}`);
  assert.deepEqual(problems.filter((p) => !/context was lost|CONTEXT_LOST/i.test(p)), []);
});
