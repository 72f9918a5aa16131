// Bytes a first visit transfers from the project's server: starts ruvu_time_source on the web
// build's site, opens the page in a fresh Chromium phone until the menu is up, and prints per file
// and in all what came over the wire (compressed bodies and headers), as JSON. Run twice in one
// server's life: at once (files compressed quickly on their first request) and after the
// server's warm-up (at brotli's best).
//   node web/tools/first_visit.mjs [path/to/ruvu_time_source]
import { spawn } from "node:child_process";
import path from "node:path";
import { launchChromium, repoRoot, siteDir, gameState } from "../test/harness.mjs";

const binary = process.argv[2] ||
  path.join(repoRoot, "build", "headless", "tools", "time_source", "ruvu_time_source");
const server = spawn(binary, ["--port", "0", "--site", siteDir], { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (d) => {
    text += d;
    const m = text.match(/listening on (http:\/\/[^ \n]+?)\/?\n/);
    if (m) resolve(m[1]);
  });
  server.on("exit", () => reject(new Error("the time source did not start")));
});

async function visit(browser) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const urls = new Map();
  const files = {};
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, new URL(e.request.url).pathname));
  cdp.on("Network.loadingFinished", (e) => {
    const name = urls.get(e.requestId);
    if (name) files[name] = (files[name] || 0) + e.encodedDataLength;
  });
  const start = Date.now();
  await page.goto(`${base}/index.html`);
  while (!(await gameState(page)) && Date.now() - start < 60000)
    await page.waitForTimeout(100);
  await page.waitForTimeout(2000);
  await context.close();
  return { files, totalBytes: Object.values(files).reduce((a, b) => a + b, 0) };
}

const browser = await launchChromium();
try {
  const atOnce = await visit(browser);
  await new Promise((r) => setTimeout(r, 15000)); // the warm-up's brotli at its best
  const warmed = await visit(browser);
  console.log(JSON.stringify({ atOnce, warmed }, null, 1));
} finally {
  await browser.close();
  server.kill();
}
