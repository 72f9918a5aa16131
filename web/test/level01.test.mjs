// Level01 in the web build: started from the page address, GO tapped where the layout puts it
// and the ship swept side to side by one finger; then the bot plays a whole run through the
// page's touch path to the end screen, drawn without a console error, and scores as it does
// headless; its end screen's "Save replay" is a download of the run's replay, which a native
// build names as made by another build. An address with an unknown scene still gets the game.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  openPhone, closePhone, watchProblems, waitForState, gameState, frames, touchDrag,
  referenceToPage, pictureStats, repoRoot, tapButton,
} from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
// The ready panel's GO button, in reference pixels (content/levels/level_scene.cpp).
const goButton = { x: 290, y: 700, width: 500, height: 160 };
// The finger's height while it steers: low on the screen, above the HUD's menu button.
const steerY = { x: 0, y: 450, width: 1080, height: 0 };
// Level01's track is some 140 s long; this only bounds a stuck run.
const runLimitMs = 240000;

let opened, server, browser, context;

// The same run headless, when the native build is there: its summary, or null.
const nativeBinary = process.env.RUVU_BINARY || path.join(repoRoot, "build", "headless", "src", "ruvu");

function headlessRun() {
  const binary = nativeBinary;
  if (!existsSync(binary))
    return null;
  const dir = mkdtempSync(path.join(os.tmpdir(), "ruvu-web-headless-"));
  try {
    const out = execFileSync(binary, ["--headless", "--autoplay", "--scene", "Level01",
                                      "--store", path.join(dir, "prefs.db")]);
    return JSON.parse(out.toString().trim().split("\n").pop());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function phonePage() {
  const page = await context.newPage();
  const problems = [];
  const warnings = [];
  watchProblems(page, problems);
  page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
  return { page, problems, warnings };
}

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ server, browser, context } = opened);
});

after(() => closePhone(opened));

test("Level01 steers by touch: the ship follows a finger swept across the screen", async () => {
  const { page, problems } = await phonePage();
  await page.goto(server.url + "?scene=Level01");
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await frames(page, 5);

  const go = referenceToPage(phone, goButton);
  await touchDrag(page, [{ x: go.x + go.width / 2, y: go.y + go.height / 2 }]);
  const started = await waitForState(page, (s) => !s.readyPanel && s.ship, "the run after GO");
  assert.equal(started.ended, false, "the run has not ended at its start");

  // One finger held down and swept across the screen and back, a step per frame.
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
  let s = await frames(page, 1);
  let least = s.ship[0], most = s.ship[0];
  for (let step = 0; step < 3 * sweep.length && !s.ended; step++) {
    await touch("touchMove", sweep[step % sweep.length]);
    s = await frames(page, 1);
    least = Math.min(least, s.ship[0]);
    most = Math.max(most, s.ship[0]);
  }
  await touch("touchEnd", 0);
  await cdp.detach();
  // The field is some 15 units wide; a ship that follows the finger crosses most of it.
  assert.ok(most - least > 8, `the ship moved from x ${least.toFixed(2)} to ${most.toFixed(2)}`);
  assert.deepEqual(problems, []);
  await page.close();
});

// The bot's finger goes in where the page's touches do, so the page plays as the headless game.
test("the bot plays Level01 in the page to its end screen, as it does headless", async () => {
  const { page, problems } = await phonePage();
  await page.goto(server.url + "?scene=Level01&autoplay=1");
  const end = await waitForState(page, (s) => s.ended && s.endPanel, "the end screen", null,
                                 runLimitMs);
  assert.equal(end.scene, "Level01");
  assert.equal(end.outcome, "victory");
  const headless = headlessRun();
  if (headless) {
    assert.equal(headless.outcome, "victory");
    assert.ok(Math.abs(end.kills - headless.kills) <= 0.05 * headless.kills,
              `${end.kills} kills in the page, ${headless.kills} headless`);
  }
  await frames(page, 5);
  const stats = await pictureStats(browser, await page.screenshot());
  assert.ok(stats.colours > 100, `the end screen has ${stats.colours} colours`);
  assert.ok(stats.commonest < 0.95, `one colour covers ${(100 * stats.commonest).toFixed(1)}% of it`);
  assert.ok(stats.bright > 0.001, "there is bright text on it");
  assert.deepEqual(problems, []);
  console.log(`Level01 ended in ${end.outcome} with ${end.kills} kills at game time ${end.time.toFixed(1)} s`);

  const download = page.waitForEvent("download");
  await tapButton(page, phone, "EndReplayButton");
  const file = await download;
  assert.equal(file.suggestedFilename(), "Level01-Normal.ruvureplay");
  const dir = mkdtempSync(path.join(os.tmpdir(), "ruvu-web-replay-"));
  try {
    const saved = path.join(dir, "run.ruvureplay");
    await file.saveAs(saved);
    assert.equal(readFileSync(saved).subarray(0, 10).toString(), "RUVUREPLAY");
    if (existsSync(nativeBinary)) {
      let said = "";
      try {
        execFileSync(nativeBinary, ["--headless", "--replay", saved], { stdio: "pipe" });
      } catch (e) {
        said = e.stderr.toString();
        assert.equal(e.status, 1);
      }
      assert.match(said, /another build/);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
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

// A level's tracks are not part of the first download: the Loader fetches them from tracks/
// when it loads the level, here asked for by address, at the version the page names.
test("a level's track is fetched only when its level loads", async () => {
  const { page, problems, warnings } = await phonePage();
  const trackRequests = [];
  page.on("request", (r) => { if (/\/tracks\/[^/?]+\.ogg(\?|$)/.test(r.url())) trackRequests.push(r.url()); });
  await page.goto(server.url);
  await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu");
  await frames(page, 30);
  assert.deepEqual(trackRequests, [], "no track is fetched for the menu");
  const packaged = await page.evaluate(async () => (await fetch("ruvu.js")).text());
  assert.ok(packaged.includes("/audio/Laser.ogg"), "the first download lists the sounds");
  assert.ok(!/\/audio\/(Level\d+|Boss|Victory)\.ogg/.test(packaged), "and no level track");

  await page.goto(server.url + "?scene=Level02");
  await waitForState(page, (s) => s.running && s.scene === "Level02" && s.readyPanel, "Level02's ready panel");
  const levels = trackRequests.filter((u) => /\/Level\d+\.ogg(\?|$)/.test(u));
  assert.equal(levels.length, 1, `requests: ${trackRequests.join(", ")}`);
  // At the version of its bytes the page names, so the browser keeps it.
  const version = await page.evaluate(() => siteVersions["tracks/Level02.ogg"]);
  assert.match(version, /^[0-9a-f]{16}$/);
  assert.ok(levels[0].endsWith(`/tracks/Level02.ogg?v=${version}`), levels[0]);
  assert.ok(!warnings.some((w) => w.includes("playing silence")), `warnings: ${JSON.stringify(warnings)}`);
  assert.deepEqual(problems, []);
  await page.close();
});
