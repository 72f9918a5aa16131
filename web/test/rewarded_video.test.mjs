// The daily reward on a phone: the page's own site gives the day, the Rewards section's button
// plays the rewarded video (the game's own film, some fifteen seconds, a skip control from the
// fifth), and watching it to the end credits the balance and closes the reward for the day.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { openPhone, closePhone, watchProblems, waitForState, tapButton } from "./harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;

let opened, server, context, page;
const problems = [];

const tap = (name) => tapButton(page, phone, name);

before(async () => {
  opened = await openPhone(phone, pixelRatio);
  ({ server, context } = opened);
  page = await context.newPage();
  watchProblems(page, problems);
  await page.goto(server.url);
});

after(() => closePhone(opened));

test("the rewarded video plays to its end and credits the daily reward", async () => {
  let s = await waitForState(page, (st) => st.running && st.scene === "MainMenu" &&
                             st.dailyReward === "open", "the daily reward open on a new store");
  assert.equal(s.balance, 0);
  await tap("RewardsSection");
  await tap("DailyRewardButton");
  // The game's own count of the video's seconds ("adVideo", false when none is on screen).
  s = await waitForState(page, (st) => st.adVideo !== false, "the video on screen");
  assert.ok(s.adVideo < 5 && s.buttons.AdSkip === undefined, "no skip control in the first seconds");
  s = await waitForState(page, (st) => st.buttons.AdSkip !== undefined || st.adVideo === false,
                         "the skip control", null, 60000);
  assert.ok(s.adVideo >= 5, `the skip control came at ${s.adVideo} s`);
  s = await waitForState(page, (st) => st.adVideo === false || st.adVideo >= 14, "the video's end",
                         null, 60000);
  assert.ok(s.adVideo !== false, "the video plays some fifteen seconds");
  s = await waitForState(page, (st) => st.adVideo === false, "the end of the video", null, 60000);
  assert.ok(s.balance >= 54 && s.balance <= 67, `credited ${s.balance}`);
  assert.equal(s.dailyReward, "closed");
  const recorded = await page.evaluate(() => localStorage.getItem("ruvu:RecordedTime"));
  assert.match(recorded ?? "", /^s:/, "the day of the claim is stored");
  await waitForState(page, (st) => st.buttons.NotificationOk !== undefined, "the thanks on screen",
                     null, 10000);
  assert.deepEqual(problems, []);
});
