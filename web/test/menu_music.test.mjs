// The main menu in the browser comes up without waiting for its theme: in the first frame the
// game reports the menu and its buttons are within a tap's reach; the theme, whose first seconds
// decode behind the running menu (a call or two) and whose rest streams as it plays, then plays
// on the music object.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPhone, closePhone, watchProblems, waitForState, tapReference } from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;

let opened, page;
const problems = [];

// Runs in the page from its start, looking every frame: keeps the game's state after the
// menu's first frame (the first state with the menu is the one it was just built in, before
// any of its behaviours started).
function keepFirstMenuFrame() {
  let built = -1;
  function look() {
    const m = window.Module;
    if (m && m.calledRun && typeof m.ccall === "function") {
      const s = JSON.parse(m.ccall("ruvu_state", "string", [], []));
      if (s.scene === "MainMenu" && built < 0)
        built = s.frames;
      if (s.scene === "MainMenu" && s.frames > built) {
        window.ruvuFirstMenuFrame = s;
        return;
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

const tap = (rect) => tapReference(page, phone, rect);

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  page = await opened.context.newPage();
  watchProblems(page, problems);
  await page.addInitScript(keepFirstMenuFrame);
  await page.goto(opened.server.url);
});

after(() => closePhone(opened));

test("the menu is up without waiting for its theme, works, and the theme then plays", async () => {
  const first = await (await page.waitForFunction(() => window.ruvuFirstMenuFrame, null,
                                                  { timeout: 120000, polling: 50 })).jsonValue();
  assert.ok(first.buttons.JukeboxSection, "the section bar is within reach");
  assert.ok(["", "MenuTheme"].includes(first.jukebox.clip), "the theme or nothing yet");

  await tap(first.buttons.JukeboxSection);
  await waitForState(page, (s) => s.scene === "MainMenu" && s.buttons.Song0 !== undefined,
                     "the jukebox section open");
  const s = await waitForState(page, (st) => st.jukebox.clip === "MenuTheme" && st.jukebox.playing,
                               "the menu theme playing");
  assert.equal(s.scene, "MainMenu");
  assert.deepEqual(problems, []);
});
