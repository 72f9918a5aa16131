// The options' progress panel on the smallest phone: its controls a finger's size, whether the
// browser keeps the storage, an export as a download, an import from that file and from a
// pasted code bringing back every value after the storage was cleared, and a damaged code
// changing nothing. Pictures of the panel go to RUVU_SHOTS when it is set.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import {
  openPhone, closePhone, watchProblems, waitForState, gameState, frames, referenceToPage, tapButton, shot,
} from "./harness.mjs";

const small = { width: 320, height: 568 };
const large = { width: 412, height: 915 };
const minimumCss = 44;

let opened, context;

// The game's items in localStorage, sorted.
const storedItems = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const k = localStorage.key(i);
    if (k.startsWith("ruvu:"))
      out[k] = localStorage.getItem(k);
  }
  return Object.fromEntries(Object.entries(out).sort());
});

const clearStored = (page) => page.evaluate(() => {
  for (const k of Object.keys(localStorage))
    if (k.startsWith("ruvu:"))
      localStorage.removeItem(k);
});

// Opens Options, checks its Progress button is a finger's size, and opens the panel.
async function openPanel(page, view) {
  await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.buttons.OptionsSection, "the main menu");
  await tapButton(page, view, "OptionsSection");
  await frames(page, 30);
  expectLarge(view, (await gameState(page)).controls, ["ProgressButton"]);
  await tapButton(page, view, "ProgressButton");
  await frames(page, 30);
  return waitForState(page, (s) => s.buttons.ExportProgress && s.progress, "the progress panel");
}

function expectLarge(view, rects, names) {
  for (const name of names) {
    assert.ok(rects[name], `${name} is on the screen`);
    const [x, y, width, height] = rects[name];
    const r = referenceToPage(view, { x, y, width, height });
    assert.ok(r.width >= minimumCss && r.height >= minimumCss,
              `${name} is ${r.width.toFixed(1)} x ${r.height.toFixed(1)} CSS px at ${view.width} x ${view.height}`);
  }
}

before(async () => {
  opened = await openPhone(small, 2);
  ({ context } = opened);
});

after(() => closePhone(opened));

test("export, a damaged code, then import by file and by code bring back every value", async () => {
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.addInitScript(() => {
    if (sessionStorage.getItem("ruvu-test-prefs"))
      return;
    sessionStorage.setItem("ruvu-test-prefs", "1");
    localStorage.setItem("ruvu:Language", "i:1");
    localStorage.setItem("ruvu:_count", "i:269");
    localStorage.setItem("ruvu:Level02", "i:1");
  });
  await page.goto(opened.server.url);
  let s = await openPanel(page, small);
  const buttons = ["ExportProgress", "ImportProgress", "PasteProgress", "CloseProgress"];
  expectLarge(small, s.controls, buttons);
  assert.match(s.progress.status, /^This browser (keeps|may clear) your progress/);
  await shot(page, "progress-320x568");

  const download = page.waitForEvent("download");
  await tapButton(page, small, "ExportProgress");
  const file = await download;
  assert.equal(file.suggestedFilename(), "ruvuruzav-progress.txt");
  const code = readFileSync(await file.path(), "utf8").trim();
  assert.match(code, /^RUVU1\./);
  s = await waitForState(page, (st) => st.progress.message.startsWith("Saved as"), "the export's message");
  const before = await storedItems(page);
  assert.equal(before["ruvu:_count"], "i:269");

  // A code with one letter changed: one message, nothing changed, the menu stays.
  const damaged = code.slice(0, 20) + (code[20] === "A" ? "B" : "A") + code.slice(21);
  page.once("dialog", (d) => d.accept(damaged));
  await tapButton(page, small, "PasteProgress");
  await waitForState(page, (st) => st.progress.message.includes("cannot be read"), "the refusal");
  assert.deepEqual(await storedItems(page), before);

  // The file, after the browser lost everything.
  await clearStored(page);
  const chooser = page.waitForEvent("filechooser");
  await tapButton(page, small, "ImportProgress");
  await (await chooser).setFiles(await file.path());
  await waitForState(page, (st) => st.scene === "MainMenu" && !st.buttons.ExportProgress, "the menu built again");
  await frames(page, 10);
  assert.deepEqual(await storedItems(page), before);

  // The pasted code, the same way.
  await clearStored(page);
  s = await openPanel(page, small);
  page.once("dialog", (d) => d.accept(code));
  await tapButton(page, small, "PasteProgress");
  await waitForState(page, (st) => st.scene === "MainMenu" && !st.buttons.ExportProgress, "the menu built again");
  await frames(page, 10);
  assert.deepEqual(await storedItems(page), before);

  await page.setViewportSize(large);
  s = await openPanel(page, large);
  expectLarge(large, s.controls, buttons);
  await shot(page, "progress-412x915");
  assert.deepEqual(problems, []);
  await page.close();
});
