// The pictures of docs/screens, in French and English: the HUD at a crowded moment of an Insane
// Level01 flown by the bot on a 412 x 915 and a 320 x 568 phone, and a lock's word in the menu,
// from the web build in Chromium; and, shrunk to half, the desktop pictures named on the command
// line (a window's --screenshot: the HUD under Xvfb, the end screen), whose names are kept.
//
//   NODE_PATH=/usr/share/nodejs node scripts/screens.mjs [OUT_DIR] [desktop.png ...]
//
// OUT_DIR defaults to docs/screens; RUVU_WEB_SITE names the web build as for the browser tests.
import { mkdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { openPhone, closePhone, waitForState, tapButton } from "../web/test/harness.mjs";

const [out = "docs/screens", ...desktop] = process.argv.slice(2);
const languages = [[0, "fr"], [1, "en"]];
// Kill credit by which the bot's Insane run has the screen full of enemies and shots.
const crowded = 30;

async function phoneShots(viewport) {
  for (const [language, tag] of languages) {
    const opened = await openPhone(viewport, 1);
    try {
      await opened.context.addInitScript((l) => {
        localStorage.setItem("ruvu:Language", `i:${l}`);
        localStorage.setItem("ruvu:DifficultySelected", "i:2");
      }, language);
      const page = await opened.context.newPage();
      await page.goto(opened.server.url + "?scene=Level01&autoplay=1");
      await waitForState(page, (s, k) => s.kills >= k, "a crowded moment", crowded, 300000);
      await writeFile(path.join(out, `hud-${viewport.width}-${tag}.png`), await page.screenshot());
      if (viewport.width !== 412)
        continue;
      await page.goto(opened.server.url);
      await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.selection, "the menu");
      await tapButton(page, viewport, "DifficultyHardLock");
      await waitForState(page, (s) => typeof s.notice === "string", "the lock's word");
      await page.waitForTimeout(700); // the notice's fade-in
      await writeFile(path.join(out, `lock-${tag}.png`), await page.screenshot());
    } finally {
      await closePhone(opened);
    }
  }
}

// Half the size, drawn by the browser itself.
async function shrink(file) {
  const opened = await openPhone({ width: 400, height: 400 }, 1);
  try {
    const page = await opened.context.newPage();
    const b64 = await page.evaluate(async (png) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = Math.round(img.width / 2);
      c.height = Math.round(img.height / 2);
      c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
      return c.toDataURL("image/png").split(",")[1];
    }, (await readFile(file)).toString("base64"));
    await writeFile(path.join(out, path.basename(file)), Buffer.from(b64, "base64"));
  } finally {
    await closePhone(opened);
  }
}

await mkdir(out, { recursive: true });
for (const file of desktop)
  await shrink(file);
await phoneShots({ width: 412, height: 915 });
await phoneShots({ width: 320, height: 568 });
