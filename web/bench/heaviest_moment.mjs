// The web build's frame and launch, measured in Chromium as a 412 x 915 phone (software WebGL
// here): LAUNCH to Level01's ready panel (the menu's launch sound plays 0.746 s of it), on a
// first visit and again after a reload, then the
// heaviest moment (index.html?bench=heaviest: an Insane Level01 with 64 enemies inside 2,048
// shots, their shots and 2,048 stones, 60 frames of 1/60 s each waiting for the GPU). Prints
// one JSON object. A measurement, not a test: run it by hand,
//   NODE_PATH=/usr/share/nodejs node web/bench/heaviest_moment.mjs [--launch-only | --moment-only]
// (--launch-only skips the moment, for a build without the bench page; --moment-only skips
// the launches, for comparing builds' frames; RUVU_WEB_SITE picks the build's site folder).
import { openPhone, closePhone, watchProblems, waitForState, tapButton, tapReference } from "../test/harness.mjs";

const phone = { width: 412, height: 915 };
const pixelRatio = 2.625;

// From the main menu: the Play section, then LAUNCH; milliseconds to the ready panel from the
// finger's touch (`ms`, which holds the two frames the finger stays down and the test's own
// round trips) and from its release, when the button acts (`fromReleaseMs`), and the longest
// gap between two of the page's animation frames meanwhile (the launch's worst frame).
async function launchToReady(page) {
  let s = await waitForState(page, (st) => st.running && st.scene === "MainMenu" && st.buttons, "the main menu");
  if (s.buttons.LaunchButton === undefined)
    await tapButton(page, phone, "PlaySection");
  s = await waitForState(page, (st) => st.buttons.LaunchButton !== undefined && st.selection &&
                         st.selection.level === "Level01", "Level01 in the Play section");
  await page.evaluate(() => {
    window.ruvuWorstGap = 0;
    let last = performance.now();
    const tick = (now) => {
      window.ruvuWorstGap = Math.max(window.ruvuWorstGap, now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const touched = await page.evaluate(() => performance.now());
  await tapReference(page, phone, s.buttons.LaunchButton, 0, async () => {
    await page.evaluate(() => { window.ruvuReleased = performance.now(); });
  });
  await waitForState(page, (st) => st.scene === "Level01" && st.readyPanel, "Level01's ready panel");
  const { now, released, worst } = await page.evaluate(() => (
    { now: performance.now(), released: window.ruvuReleased, worst: window.ruvuWorstGap }));
  return { ms: Math.round(now - touched), fromReleaseMs: Math.round(now - released),
           worstFrameMs: Math.round(worst) };
}

const opened = await openPhone(phone, pixelRatio);
const problems = [];
try {
  const page = await opened.context.newPage();
  watchProblems(page, problems);
  let launchToReadyMs = null;
  if (!process.argv.includes("--moment-only")) {
    await page.goto(opened.server.url);
    const first = await launchToReady(page);
    await page.reload();
    const second = await launchToReady(page);
    launchToReadyMs = { first, second };
  }

  let moment = null;
  if (!process.argv.includes("--launch-only")) {
    await page.goto(`${opened.server.url}?bench=heaviest`);
    moment = (await waitForState(page, (st) => st.bench !== undefined, "the heaviest moment measured",
                                 null, 300000)).bench;
  }
  console.log(JSON.stringify({
    heaviestMoment: moment,
    launchToReadyMs,
    problems,
  }, null, 2));
} finally {
  await closePhone(opened);
}
