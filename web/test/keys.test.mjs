// Level01 in the web build played from the keyboard: Enter reads the briefing through and
// presses GO, the arrow keys steer the ship both ways, Escape holds the run and Escape again
// resumes it. Then from a gamepad (the page's Gamepad API answered by a pad of the test's): A,
// the stick, Start; a hit on the ship asks the phone and the pad for a pulse. Pictures go to
// RUVU_SHOTS when it is set.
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

// `press` for `n` frames of the game, then `release`; the state at the end of the press.
async function during(page, press, release, n, after = 1) {
  await press();
  const s = await frames(page, n);
  await release();
  await frames(page, after);
  return s;
}

// A key held for `n` frames of the game.
const hold = (page, key, n) => during(page, () => page.keyboard.down(key), () => page.keyboard.up(key), n);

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

// A standard-layout pad the page reads through navigator.getGamepads, set by window.testPad;
// the phone's vibrations and the pad's rumbles are counted.
function fakePad() {
  window.testPad = { axes: [0, 0, 0, 0], pressed: new Set() };
  window.testPulses = { phone: [], pad: [] };
  navigator.vibrate = (ms) => { window.testPulses.phone.push(ms); return true; };
  const actuator = { playEffect: (kind, p) => { window.testPulses.pad.push(p.duration); return Promise.resolve("complete"); } };
  navigator.getGamepads = () => [{
    id: "Test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
    axes: window.testPad.axes.slice(),
    buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: window.testPad.pressed.has(i), value: window.testPad.pressed.has(i) ? 1 : 0 })),
    vibrationActuator: actuator,
  }];
}

const padA = 0, padStart = 9, padDown = 13;

// A pad button held for a frame; the state two frames after its release.
async function padButton(page, button) {
  await during(page, () => page.evaluate((b) => window.testPad.pressed.add(b), button),
               () => page.evaluate((b) => window.testPad.pressed.delete(b), button), 1, 2);
  return frames(page, 0);
}

// The stick pushed sideways to `x` for `n` frames, then let go.
const stick = (page, x, n) => during(page, () => page.evaluate((v) => { window.testPad.axes[0] = v; }, x),
                                     () => page.evaluate(() => { window.testPad.axes[0] = 0; }), n);

test("a gamepad starts Level01, steers with its stick and pauses with Start; a hit vibrates", async () => {
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.addInitScript(fakePad);
  // Insane sends aimed shots early; a hull this strong takes them without dying.
  await page.addInitScript(() => {
    for (const [k, v] of [["DifficultySelected", "i:2"], ["_structure", "i:400"]])
      localStorage.setItem("ruvu:" + k, v);
  });
  await page.goto(opened.server.url + "?scene=Level01");
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  await frames(page, 5);

  await padButton(page, padDown);
  let s = await frames(page, 1);
  for (let i = 0; i < 12 && s.readyPanel; i++)
    s = await padButton(page, padA);
  assert.equal(s.readyPanel, false, "A went through the briefing and pressed GO");
  s = await waitForState(page, (st) => st.ship && st.timeScale === 1, "the run after GO");

  const start = s.ship[0];
  const right = (await stick(page, 1, 20)).ship[0];
  assert.ok(right > start + 1, `the stick moved the ship from x ${start.toFixed(2)} to ${right.toFixed(2)}`);
  const left = (await stick(page, -1, 40)).ship[0];
  assert.ok(left < right - 2, `the stick moved the ship from x ${right.toFixed(2)} to ${left.toFixed(2)}`);

  await padButton(page, padStart);
  await waitForState(page, (st) => st.pausePanel && st.timeScale === 0, "the pause panel after Start");
  await padButton(page, padStart);
  await waitForState(page, (st) => !st.pausePanel && st.timeScale === 1, "the run again after Start");

  await waitForState(page, (st) => st.hp && st.hp[0] < st.hp[1], "a hit on the ship", null, 120000);
  await frames(page, 2);
  const pulses = await page.evaluate(() => window.testPulses);
  assert.ok(pulses.phone.length >= 1, "the phone was asked to vibrate");
  assert.ok(pulses.pad.length >= 1, "the pad was asked to rumble");
  assert.equal(pulses.phone[0], pulses.pad[0]);
  assert.deepEqual(problems, []);
  await page.close();
});
