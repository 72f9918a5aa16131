// The README's pictures of the trailer and the credits (both pages), in French and in English,
// taken from the web build on a 412 x 915 phone: node web/tools/screens.mjs [DIR], DIR being
// docs/screens by default.
import { mkdirSync } from "node:fs";
import path from "node:path";
import {
  openPhone, closePhone, waitForState, frames, tapButton, repoRoot,
} from "../test/harness.mjs";

const phone = { width: 412, height: 915 };
const out = path.resolve(process.argv[2] || path.join(repoRoot, "docs", "screens"));
mkdirSync(out, { recursive: true });

const opened = await openPhone(phone, 1);
try {
  for (const [code, language] of [["fr", "i:0"], ["en", "i:1"]]) {
    const page = await opened.context.newPage();
    await page.addInitScript((l) => localStorage.setItem("ruvu:Language", l), language);
    await page.goto(opened.server.url);
    await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.dailyReward === "open",
                       "the main menu with the daily reward open");
    const tap = (name) => tapButton(page, phone, name);
    const shot = (name) => page.screenshot({ path: path.join(out, `${name}-${code}.png`) });
    await tap("OptionsSection");
    await tap("CreditsButton");
    await frames(page, 40);
    await shot("credits");
    await tap("LicencesButton");
    await frames(page, 40);
    await shot("licences");
    await tap("CloseLicences");
    await tap("RewardsSection");
    await tap("DailyRewardButton");
    await waitForState(page, (s) => s.adVideo !== false && s.adVideo >= 3.6, "the trailer as its first enemies come down",
                       null, 60000);
    await shot("trailer");
    await page.close();
  }
} finally {
  await closePhone(opened);
}
console.log(`pictures in ${out}`);
