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

// From the main menu: the Play section, then LAUNCH; milliseconds to the first frame that
// shows the ready panel from the finger's touch (`ms`, which holds the two frames the finger
// stays down) and from its release, when the button acts (`fromReleaseMs`), both timed in the
// page (its touch events and animation frames, so the test's round trips do not count), and
// the longest gap between two of the page's animation frames meanwhile (the launch's worst
// frame).
async function launchToReady(page) {
  let s = await waitForState(page, (st) => st.running && st.scene === "MainMenu" && st.buttons, "the main menu");
  if (s.buttons.LaunchButton === undefined)
    await tapButton(page, phone, "PlaySection");
  s = await waitForState(page, (st) => st.buttons.LaunchButton !== undefined && st.selection &&
                         st.selection.level === "Level01", "Level01 in the Play section");
  await page.evaluate(() => {
    const watch = { worst: 0, touched: null, released: null, ready: null };
    window.ruvuLaunch = watch;
    addEventListener("touchstart", (e) => { watch.touched = e.timeStamp; }, { capture: true, once: true });
    addEventListener("touchend", (e) => { watch.released = e.timeStamp; }, { capture: true, once: true });
    let last = performance.now();
    const tick = (now) => {
      watch.worst = Math.max(watch.worst, now - last);
      last = now;
      const st = JSON.parse(Module.ccall("ruvu_state", "string", [], []));
      if (watch.released !== null && st.scene === "Level01" && st.readyPanel)
        watch.ready = now;
      else
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await tapReference(page, phone, s.buttons.LaunchButton);
  await waitForState(page, (st) => st.scene === "Level01" && st.readyPanel, "Level01's ready panel");
  await page.waitForFunction(() => window.ruvuLaunch.ready !== null);
  const w = await page.evaluate(() => window.ruvuLaunch);
  return { ms: Math.round(w.ready - w.touched), fromReleaseMs: Math.round(w.ready - w.released),
           worstFrameMs: Math.round(w.worst) };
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
