// Level01 in the web build played from the keyboard: Enter reads the briefing through and
// presses GO, the arrow keys steer the ship both ways, Escape holds the run and Escape again
// resumes it. Pictures go to RUVU_SHOTS when it is set.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { openPhone, closePhone, watchProblems, waitForState, frames } from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;

let opened, context;

async function shot(page, name) {
  if (!process.env.RUVU_SHOTS)
    return;
  mkdirSync(process.env.RUVU_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.RUVU_SHOTS, `${name}.png`) });
}

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ context } = opened);
});

after(() => closePhone(opened));

// A key held for `n` frames of the game.
async function hold(page, key, n) {
  await page.keyboard.down(key);
  const s = await frames(page, n);
  await page.keyboard.up(key);
  await frames(page, 1);
  return s;
}

test("the keyboard starts Level01, steers the ship with the arrows and pauses with Escape", async () => {
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.goto(opened.server.url + "?scene=Level01");
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await frames(page, 5);

  // The first key shows the focus; Enter then presses what it is on, up to GO.
  await hold(page, "ArrowDown", 1);
  await shot(page, "keys-focus");
  let s = await frames(page, 1);
  for (let i = 0; i < 12 && s.readyPanel; i++) {
    await hold(page, "Enter", 1);
    s = await frames(page, 2);
  }
  assert.equal(s.readyPanel, false, "Enter went through the briefing and pressed GO");
  s = await waitForState(page, (st) => st.ship && st.timeScale === 1, "the run after GO");

  const start = s.ship[0];
  const right = (await hold(page, "ArrowRight", 20)).ship[0];
  assert.ok(right > start + 1, `ArrowRight moved the ship from x ${start.toFixed(2)} to ${right.toFixed(2)}`);
  const left = (await hold(page, "ArrowLeft", 40)).ship[0];
  assert.ok(left < right - 2, `ArrowLeft moved the ship from x ${right.toFixed(2)} to ${left.toFixed(2)}`);

  await page.keyboard.press("Escape");
  s = await waitForState(page, (st) => st.pausePanel && st.timeScale === 0, "the pause panel after Escape");
  await shot(page, "keys-paused");
  const held = s.ship[0];
  await hold(page, "ArrowRight", 10);
  s = await frames(page, 1);
  assert.equal(s.ship[0], held, "held, the keys fly nothing");
  await page.keyboard.press("Escape");
  await waitForState(page, (st) => !st.pausePanel && st.timeScale === 1, "the run again after Escape");
  assert.deepEqual(problems, []);
  await page.close();
});
