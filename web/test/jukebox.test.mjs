// The jukebox in the browser: a song is not part of the first download; pressing its button
// fetches it from the site then, and it plays on the music object while the visualiser behind
// the buttons moves with it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import {
  openPhone, closePhone, watchProblems, waitForState, frames, pictureStats, gameState, tapReference,
} from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;
// Pictures of the jukebox, kept for a person to look at (RUVU_SHOTS to put them elsewhere).
const shots = process.env.RUVU_SHOTS || "/work/shots/jukebox";

let opened, page;
const problems = [];
const songRequests = [];

const inMainMenu = (s) => s.running && s.scene === "MainMenu" && s.buttons.JukeboxSection !== undefined;
const inJukebox = (s) => s.running && s.buttons.Song0 !== undefined;

const tap = (rect) => tapReference(page, phone, rect);

async function keepShot(name) {
  await mkdir(shots, { recursive: true });
  const picture = await page.screenshot();
  await writeFile(path.join(shots, name), picture);
  return picture;
}

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  page = await opened.context.newPage();
  watchProblems(page, problems);
  page.on("request", (r) => { if (/\/songs\/Song\d\.ogg(\?|$)/.test(r.url())) songRequests.push(r.url()); });
  await page.goto(opened.server.url);
});

after(() => closePhone(opened));

test("a song pressed is fetched then and plays, and the visualiser moves", async () => {
  let s = await waitForState(page, inMainMenu, "the main menu");
  await tap(s.buttons.JukeboxSection);
  s = await waitForState(page, inJukebox, "the jukebox section");
  await frames(page, 30);
  assert.deepEqual(songRequests, [], "no song is fetched before a press");
  const packaged = await page.evaluate(async () => (await fetch("ruvu.js")).text());
  assert.ok(packaged.includes("/audio/MenuTheme.ogg"), "the first download lists the menu theme");
  assert.ok(!/\/audio\/Song\d\.ogg/.test(packaged), "and no song");
  // The theme comes in behind the menu.
  s = await waitForState(page, (st) => st.jukebox.clip === "MenuTheme" && st.jukebox.playing,
                         "the menu theme playing");
  await keepShot("jukebox-menu-theme.png");

  await tap(s.buttons.Song0);
  s = await waitForState(page, (st) => st.jukebox.clip === "Song0" && st.jukebox.playing,
                         "song 0 playing");
  assert.equal(songRequests.length, 1, `requests: ${songRequests.join(", ")}`);
  assert.match(songRequests[0], /\/songs\/Song0\.ogg\?v=[0-9a-f]{16}$/);

  // The bands and the bars follow the music: they are up, and they change.
  const heights = new Set();
  let loudest = 0;
  for (let i = 0; i < 12; ++i) {
    await frames(page, 6);
    const now = await gameState(page);
    heights.add(now.jukebox.bar.toFixed(2));
    loudest = Math.max(loudest, ...now.jukebox.bands);
  }
  assert.ok(loudest > 0.2, `the loudest band read ${loudest}`);
  assert.ok(heights.size > 3, `the first bar took ${heights.size} heights`);
  const picture = await keepShot("jukebox-song0-visualiser.png");
  const stats = await pictureStats(opened.browser, picture);
  assert.ok(stats.colours > 200, `the picture has ${stats.colours} colours`);

  // A second press brings the menu theme back without fetching anything.
  await tap(s.buttons.Song0);
  await waitForState(page, (st) => st.jukebox.clip === "MenuTheme" && st.jukebox.playing,
                     "the menu theme back");
  assert.equal(songRequests.length, 1);
  assert.deepEqual(problems, []);
});
