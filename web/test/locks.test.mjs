// Locks that explain themselves, on a fresh phone: a tap on the locked next level, on a locked
// difficulty and on a locked song opens the menu's notice with what opens it, in the language
// chosen, and OK closes it. Every tap goes where the game reports the control drawn.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { openPhone, closePhone, watchProblems, waitForState, tapButton } from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
// Pictures of the messages, kept for a person to look at (RUVU_SHOTS to put them elsewhere).
const shots = process.env.RUVU_SHOTS || "/work/shots/locks";

let opened, page;

const tap = (name) => tapButton(page, phone, name);

// The three locks of a fresh store and the words each says, per language ("Language": 0 French).
const locks = [
  { section: "PlaySection", lock: "NextLevelLock",
    said: [/^Gagnez le niveau 1-1 en Normal pour ouvrir le niveau 1-2\.$/, /^Win Level 1-1 on Normal to open Level 1-2\.$/] },
  { section: "PlaySection", lock: "DifficultyHardLock",
    said: [/^Trois étoiles en Normal ouvrent Difficile\.$/, /^Three stars on Normal open Hard\.$/] },
  { section: "JukeboxSection", lock: "Song1",
    said: [/^Débloquez le niveau 2-1 pour ouvrir ce morceau\.$/, /^Unlock Level 2-1 to open this song\.$/] },
];

before(async () => {
  opened = await openPhone(phone, pixelRatio);
});

after(() => closePhone(opened));

for (const [language, name] of [[0, "French"], [1, "English"]]) {
  test(`each lock says what opens it, in ${name}`, async () => {
    // A page of its own for each language, the language stored before the game starts.
    const problems = [];
    page = await opened.context.newPage();
    watchProblems(page, problems);
    await page.addInitScript((l) => localStorage.setItem("ruvu:Language", `i:${l}`), language);
    await page.goto(opened.server.url);
    await waitForState(page, (s) => s.running && s.scene === "MainMenu" && s.selection, "the main menu");
    for (const { section, lock, said } of locks) {
      await tap(section);
      await tap(lock);
      const s = await waitForState(page, (st) => typeof st.notice === "string", `the word of ${lock}`);
      assert.match(s.notice, said[language], lock);
      await mkdir(shots, { recursive: true });
      await writeFile(path.join(shots, `${lock}-${name}.png`), await page.screenshot());
      await tap("NotificationOk");
      await waitForState(page, (st) => st.notice === false, `the notice of ${lock} closed`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
}
