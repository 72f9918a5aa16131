// A level chosen by touch on a phone: the Play section opened from the section bar, the arrows
// stepping to a level that has no scene yet (it cannot launch) and back, the launch through the
// "Loader" with its bar moving, then GO and a little steering in the level. Every tap goes where
// the game reports the button drawn (ruvu_state's "buttons", in reference pixels).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  openPhone, closePhone, watchProblems, waitForState, gameState, frames, touchDrag, referenceToPage, tapButton,
} from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
// The finger's height while it steers: low on the screen, above the HUD's menu button.
const steerY = { x: 0, y: 450, width: 1080, height: 0 };

let opened, server, browser, context, page;
const problems = [];

const tap = (name) => tapButton(page, phone, name);

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ server, browser, context } = opened);
  // A player who has won Level01 once: Level02 is unlocked.
  await context.addInitScript(() => {
    if (localStorage.getItem("ruvu:Level02") === null)
      localStorage.setItem("ruvu:Level02", "i:1");
  });
  page = await context.newPage();
  watchProblems(page, problems);
  await page.goto(server.url);
});

after(() => closePhone(opened));

test("the Play section steps to the next level, which launches, and back", async () => {
  await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.selection, "the main menu");
  // Away to Options and back, as a player finds the section bar.
  await tap("OptionsSection");
  await waitForState(page, (s) => s.buttons.LaunchButton === undefined, "the Options section");
  await tap("PlaySection");
  let s = await waitForState(page, (st) => st.buttons.LaunchButton !== undefined, "the Play section");
  assert.equal(s.selection.level, "Level01");
  assert.equal(s.buttons.SwipeLeft, undefined, "no left arrow on the first level");

  await tap("SwipeRight");
  s = await waitForState(page, (st) => st.selection.level === "Level02", "Level 1-2");
  assert.match(s.selection.header, /1-2$/);
  assert.equal(s.selection.launchable, true, "Level02 has its scene and launches");
  assert.notEqual(s.buttons.LaunchButton, undefined, "its button takes a tap");

  await tap("SwipeLeft");
  s = await waitForState(page, (st) => st.selection.level === "Level01" && st.selection.launchable,
                         "Level 1-1 again");
  assert.match(s.selection.header, /1-1$/);
  assert.deepEqual(problems, []);
});

// The level's load starts with LAUNCH, behind the launch sound, so the Loader may be up for a
// frame only; while it is, its bar only moves on.
test("the launch goes through the Loader into the level, its bar never going back", async () => {
  await tap("LaunchButton");
  let s = await waitForState(page, (st) => st.scene === "Loader" || st.scene === "Level01", "the Loader");
  const seen = [];
  while (s.scene === "Loader") {
    if (s.sliders.ProgressBar !== undefined)
      seen.push(s.sliders.ProgressBar);
    await page.waitForTimeout(25);
    s = await gameState(page);
  }
  assert.equal(s.scene, "Level01");
  for (let i = 1; i < seen.length; i++)
    assert.ok(seen[i] >= seen[i - 1], `the bar went back from ${seen[i - 1]} to ${seen[i]}`);
  console.log(`the Loader's bar showed ${JSON.stringify([...new Set(seen)])}`);
  assert.deepEqual(problems, []);
});

test("GO starts the run, and the ship follows a finger", async () => {
  await waitForState(page, (s) => s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await tap("ReadyButton");
  const started = await waitForState(page, (s) => !s.readyPanel && s.ship, "the run after GO");
  assert.equal(started.ended, false);

  const y = referenceToPage(phone, steerY).y;
  const points = [];
  for (let i = 0; i <= 8; i++)
    points.push({ x: phone.width * (0.15 + 0.0875 * i), y });
  const from = (await gameState(page)).ship[0];
  await touchDrag(page, points);
  const to = (await frames(page, 10)).ship[0];
  assert.ok(to - from > 4, `the ship went from x ${from.toFixed(2)} to ${to.toFixed(2)}`);
  assert.deepEqual(problems, []);
});
