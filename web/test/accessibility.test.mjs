// The Options section's Accessibility panel on a 412 x 915 and a 320 x 568 touch phone: its
// button and every control of the panel at least 44 CSS pixels each way, its options stored
// by a tap (localStorage's ruvu:<key>) and still on after a reload. Pictures go to RUVU_SHOTS
// when it is set.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import {
  openPhone, closePhone, watchProblems, waitForState, frames, referenceToPage, tapButton,
} from "./harness.mjs";

const phones = [
  { name: "phone412", viewport: { width: 412, height: 915 }, pixelRatio: 2.625 },
  { name: "phone320", viewport: { width: 320, height: 568 }, pixelRatio: 2 },
];
const toggles = ["ReduceFlashesButton", "HighContrastShotsButton", "LargerTextButton"];
const panelControls = [...toggles, "CloseAccessibility"];
const minCss = 44;

async function shot(page, name) {
  if (!process.env.RUVU_SHOTS)
    return;
  mkdirSync(process.env.RUVU_SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(process.env.RUVU_SHOTS, `${name}.png`) });
}

function assertBigEnough(viewport, s, names, where) {
  for (const name of names) {
    const [x, y, width, height] = s.buttons[name];
    const r = referenceToPage(viewport, { x, y, width, height });
    assert.ok(r.width >= minCss && r.height >= minCss,
              `${name} in ${where} is ${r.width.toFixed(1)} x ${r.height.toFixed(1)} CSS px`);
  }
}

for (const phone of phones) {
  test(`the accessibility options on a ${phone.viewport.width}-pixel phone`, async () => {
    const opened = await openPhone(phone.viewport, phone.pixelRatio);
    try {
      const page = await opened.context.newPage();
      const problems = [];
      watchProblems(page, problems);
      await page.goto(opened.server.url);
      await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the main menu");
      await tapButton(page, phone.viewport, "OptionsSection");
      const options = await waitForState(
        page, (s) => s.buttons && s.buttons.AccessibilityButton !== undefined, "the options");
      assertBigEnough(phone.viewport, options, ["AccessibilityButton"], "Options");
      await frames(page, 20);
      await shot(page, `${phone.name}-options`);

      await tapButton(page, phone.viewport, "AccessibilityButton");
      const panel = await waitForState(
        page, (s, names) => s.buttons && names.every((n) => s.buttons[n] !== undefined),
        "the accessibility panel", panelControls);
      assertBigEnough(phone.viewport, panel, panelControls, "the accessibility panel");
      for (const name of ["ReduceFlashesButton", "LargerTextButton"]) {
        await tapButton(page, phone.viewport, name);
        await frames(page, 4);
      }
      const stored = () => page.evaluate(() => [localStorage.getItem("ruvu:ReduceFlashes"),
                                                localStorage.getItem("ruvu:HighContrastShots"),
                                                localStorage.getItem("ruvu:LargerText")]);
      assert.deepEqual(await stored(), ["i:1", null, "i:1"]);
      await frames(page, 20);
      await shot(page, `${phone.name}-accessibility`);

      // Read at start: after a reload the larger text is drawn in the options again.
      await page.reload();
      await waitForState(page, (s) => s.running && s.scene === "MainMenu", "the reloaded menu");
      await tapButton(page, phone.viewport, "OptionsSection");
      await tapButton(page, phone.viewport, "AccessibilityButton");
      const again = await waitForState(
        page, (s, names) => s.buttons && names.every((n) => s.buttons[n] !== undefined),
        "the accessibility panel after the reload", panelControls);
      assertBigEnough(phone.viewport, again, panelControls, "the panel after the reload");
      assert.deepEqual(await stored(), ["i:1", null, "i:1"]);
      await frames(page, 20);
      await shot(page, `${phone.name}-accessibility-larger`);
      assert.deepEqual(problems, []);
    } finally {
      await closePhone(opened);
    }
  });
}
