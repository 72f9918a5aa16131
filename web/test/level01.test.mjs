// Level01 played by one finger in the web build: started from the page address, GO tapped
// where the layout puts it, the ship swept side to side until the run ends, and the end
// screen drawn without a console error. An address with an unknown scene still gets the game.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { access } from "node:fs/promises";
import path from "node:path";
import {
  siteDir, serveSite, launchChromium, waitForState, gameState, frames, touchDrag,
  referenceToPage, pictureStats,
} from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
// The ready panel's GO button, in reference pixels (level01_scene.cpp).
const goButton = { x: 290, y: 700, width: 500, height: 160 };
// The finger's height while it steers: low on the screen, above the HUD's menu button.
const steerY = { x: 0, y: 450, width: 1080, height: 0 };
// A fresh store's ship dies at its first hit, some 14 s in; a run that dodges everything lasts
// longer, so this only bounds a stuck run.
const runLimitMs = 120000;

let server, browser, context;

async function phonePage() {
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  page.on("console", (m) => {
    if (m.type() === "error")
      problems.push(`console error: ${m.text()}`);
    else if (m.type() === "warning")
      warnings.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  return { page, problems, warnings };
}

before(async () => {
  await access(path.join(siteDir, "ruvu.js")).catch(() => {
    throw new Error(`no web build in ${siteDir} (cmake --preset web && cmake --build --preset web)`);
  });
  server = await serveSite();
  browser = await launchChromium();
  context = await browser.newContext({
    viewport: phone, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true,
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("Level01 plays by touch from GO to its end screen", async () => {
  const { page, problems } = await phonePage();
  await page.goto(server.url + "?scene=Level01");
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await frames(page, 5);

  const go = referenceToPage(phone, goButton);
  await touchDrag(page, [{ x: go.x + go.width / 2, y: go.y + go.height / 2 }]);
  const started = await waitForState(page, (s) => !s.readyPanel, "the run after GO");
  assert.equal(started.ended, false, "the run has not ended at its start");

  // One finger held down and swept across the screen, a step per frame, until the run ends.
  const y = referenceToPage(phone, steerY).y;
  const xs = [];
  for (let i = 0; i <= 10; i++)
    xs.push(phone.width * (0.1 + 0.08 * i));
  const sweep = [...xs, ...xs.slice(1, -1).reverse()];
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }],
  });
  await touch("touchStart", xs[0]);
  const deadline = Date.now() + runLimitMs;
  let s = await frames(page, 1);
  for (let step = 0; !s.ended && Date.now() < deadline; step++) {
    await touch("touchMove", sweep[step % sweep.length]);
    s = await frames(page, 1);
  }
  await touch("touchEnd", 0);
  await cdp.detach();
  assert.ok(s.ended, `the run ended within ${runLimitMs / 1000} s (game time ${s.time})`);
  assert.equal(s.scene, "Level01");

  const end = await waitForState(page, (v) => v.ended && v.endPanel, "the end screen");
  assert.match(end.outcome, /^(victory|failure)$/);
  await frames(page, 5);
  const stats = await pictureStats(browser, await page.screenshot());
  assert.ok(stats.colours > 100, `the end screen has ${stats.colours} colours`);
  assert.ok(stats.commonest < 0.95, `one colour covers ${(100 * stats.commonest).toFixed(1)}% of it`);
  assert.ok(stats.bright > 0.001, "there is bright text on it");
  assert.deepEqual(problems, []);
  console.log(`Level01 ended in ${end.outcome} at game time ${end.time.toFixed(1)} s`);
  await page.close();
});

test("an unknown scene in the address starts the game as usual, with a warning", async () => {
  const { page, problems, warnings } = await phonePage();
  await page.goto(server.url + "?scene=NoSuchScene");
  await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu");
  assert.ok(warnings.some((w) => w.includes("NoSuchScene")), `warnings: ${JSON.stringify(warnings)}`);
  assert.deepEqual(problems, []);
  await page.close();
});
