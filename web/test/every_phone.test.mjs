// Every phone, every way up: on a 320 x 568, a 360 x 740 and a 412 x 915 phone, the same held
// sideways (915 x 412) and a 1024 x 1366 tablet, each control a finger can reach (the state's
// `controls`, from the live layout) is at least 44 x 44 CSS px in every menu section, the
// credits and the reset question, the ready panel, the HUD, the pause panel, the leave
// question and the end screen. Pictures of each go to RUVU_SHOTS when it is set.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import {
  openPhone, closePhone, watchProblems, waitForState, gameState, frames, tapButton, smallControls,
} from "./harness.mjs";

const sizes = [
  { width: 320, height: 568 },
  { width: 360, height: 740 },
  { width: 412, height: 915 },
  { width: 915, height: 412 },
  { width: 1024, height: 1366 },
];
const name = (v) => `${v.width}x${v.height}`;

let opened, server, context;

async function shot(page, what) {
  if (!process.env.RUVU_SHOTS)
    return;
  mkdirSync(process.env.RUVU_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.RUVU_SHOTS, `${what}.png`) });
}

async function openPage(prefs, address = "") {
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.addInitScript((p) => {
    for (const [k, v] of Object.entries(p))
      localStorage.setItem("ruvu:" + k, v);
  }, prefs);
  await page.goto(server.url + address);
  return { page, problems };
}

// Turns the page to `view` and lets the game lay itself out again.
async function resize(page, view) {
  await page.setViewportSize(view);
  await frames(page, 6);
}

// Adds to `small` what is under a finger's size now, under `where`; returns how many were seen.
async function measure(page, view, where, small) {
  const s = await gameState(page);
  for (const line of smallControls(view, s.controls, s.turn || 0))
    small.push(`${name(view)} ${where}: ${line}`);
  return Object.keys(s.controls).length;
}

before(async () => {
  opened = await openPhone(sizes[2], 1);
  ({ server, context } = opened);
});

after(() => closePhone(opened));

test("every menu control takes a finger on every phone, every way up", async () => {
  const { page, problems } = await openPage({ Language: "i:1" });
  await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.buttons.PlaySection, "the main menu");
  const sections = Object.keys((await gameState(page)).buttons).filter((n) => n.endsWith("Section"));
  assert.ok(sections.length >= 6, `sections: ${sections}`);
  const small = [];
  let seen = 0;
  for (const view of sizes) {
    await resize(page, view);
    const turn = (await gameState(page)).turn;
    assert.equal(turn, view.width > view.height ? 1 : 0, `${name(view)}: turned with the phone`);
    for (const section of sections) {
      await tapButton(page, view, section);
      await frames(page, 6); // the fade-in under way: its controls take taps
      seen += await measure(page, view, section, small);
      await shot(page, `${name(view)}-${section}`);
    }
    // Over the Options: the credits and the reset question.
    await tapButton(page, view, "OptionsSection");
    await frames(page, 6);
    await tapButton(page, view, "CreditsButton");
    await frames(page, 6);
    seen += await measure(page, view, "the credits", small);
    await tapButton(page, view, "CloseCredits");
    await frames(page, 6);
    await tapButton(page, view, "ResetButton");
    await frames(page, 6);
    seen += await measure(page, view, "the reset question", small);
    await tapButton(page, view, "NoButton");
    await frames(page, 6);
  }
  assert.deepEqual(small, [], "controls under 44 CSS px");
  assert.ok(seen > 100, `${seen} controls measured`);
  assert.deepEqual(problems, []);
  await page.close();
});

test("every control of a level takes a finger on every phone, every way up", async () => {
  // A ship of one hit point on Insane: the failure's end screen comes within seconds.
  const { page, problems } = await openPage(
    { DifficultySelected: "i:2", _structure: "i:1", Language: "i:1" }, "?scene=Level01");
  await waitForState(page, (s) => s.running && s.scene === "Level01" && s.readyPanel, "Level01's ready panel");
  const small = [];
  let seen = 0;
  const everySize = async (where) => {
    for (const view of sizes) {
      await resize(page, view);
      seen += await measure(page, view, where, small);
      await shot(page, `${name(view)}-${where.replaceAll(" ", "-")}`);
    }
  };
  await everySize("ready panel");
  const portrait = sizes[2];
  await resize(page, portrait);
  await tapButton(page, portrait, "ReadyButton");
  await waitForState(page, (s) => !s.readyPanel && s.timeScale === 1, "the run after GO");
  await tapButton(page, portrait, "PauseButton");
  await waitForState(page, (s) => s.pausePanel, "the pause panel");
  await everySize("pause panel");
  await resize(page, portrait);
  await tapButton(page, portrait, "PauseMenuButton");
  await waitForState(page, (s) => s.confirmPanel, "the leave question");
  await everySize("leave question");
  await resize(page, portrait);
  await tapButton(page, portrait, "StayButton");
  const s = await waitForState(page, (st) => !st.confirmPanel, "the question closed");
  if (s.pausePanel)
    await tapButton(page, portrait, "ResumeButton");
  await waitForState(page, (st) => st.ended && st.endPanel, "the end screen", null, 120000);
  await frames(page, 60);
  await everySize("end screen");
  assert.deepEqual(small, [], "controls under 44 CSS px");
  assert.ok(seen > 30, `${seen} controls measured`);
  assert.deepEqual(problems, []);
  await page.close();
});
