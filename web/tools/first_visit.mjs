// What the project's server sends for a visit: starts ruvu_time_source on the web build's site
// behind a relay that counts every request reaching it and the bytes of each answer (head and
// compressed body), opens the page in a fresh Chromium phone until the menu is up, and prints
// per file and in all, as JSON. First visits run twice in one server's life: at once (files
// compressed quickly on their first request) and after the server's warm-up (at brotli's best);
// then the same phone opens the page again, as a second visit, with what the first one kept,
// and a phone without the service worker (the browser's cache alone) visits twice.
//   node web/tools/first_visit.mjs [path/to/ruvu_time_source]
import { spawn } from "node:child_process";
import { createServer, request as httpRequest } from "node:http";
import path from "node:path";
import { launchChromium, repoRoot, siteDir, gameState } from "../test/harness.mjs";

const binary = process.argv[2] ||
  path.join(repoRoot, "build", "headless", "tools", "time_source", "ruvu_time_source");
const server = spawn(binary, ["--port", "0", "--site", siteDir], { stdio: ["ignore", "pipe", "inherit"] });
const upstream = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (d) => {
    text += d;
    const m = text.match(/listening on (http:\/\/[^ \n]+?)\/?\n/);
    if (m) resolve(new URL(m[1]));
  });
  server.on("exit", () => reject(new Error("the time source did not start")));
});

// Each request that reached the server since the last take(): its address, status and bytes.
let seen = [];
const relay = createServer((req, res) => {
  const entry = { url: req.url, status: 0, bytes: 0 };
  seen.push(entry);
  const asked = { host: upstream.hostname, port: upstream.port, path: req.url, method: req.method,
                  headers: req.headers };
  const up = httpRequest(asked, (answer) => {
    entry.status = answer.statusCode;
    // The status line and each header line as they cross the wire.
    entry.bytes += `HTTP/1.1 ${answer.statusCode} ${answer.statusMessage}\r\n`.length + 2;
    for (let i = 0; i < answer.rawHeaders.length; i += 2)
      entry.bytes += answer.rawHeaders[i].length + answer.rawHeaders[i + 1].length + 4;
    res.writeHead(answer.statusCode, answer.statusMessage, answer.rawHeaders);
    answer.on("data", (d) => { entry.bytes += d.length; });
    answer.pipe(res);
  });
  up.on("error", () => res.destroy());
  req.pipe(up);
});
await new Promise((resolve) => relay.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${relay.address().port}`;

function take() {
  const requests = seen;
  seen = [];
  const files = {};
  for (const r of requests) {
    const name = r.url.replace(/\?v=[0-9a-f]+$/, "?v=");
    files[name] = (files[name] || 0) + r.bytes;
  }
  return {
    requests: requests.length,
    totalBytes: requests.reduce((a, r) => a + r.bytes, 0),
    versionedRequests: requests.filter((r) => /[?&]v=/.test(r.url)).length,
    files,
  };
}

async function visit(context) {
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(`${base}/index.html`);
  while (!(await gameState(page)) && Date.now() - start < 60000)
    await page.waitForTimeout(100);
  // The service worker installs in this time, keeping the site for the next visit.
  await page.waitForTimeout(3000);
  await page.close();
  return take();
}

const phone = { viewport: { width: 412, height: 915 }, isMobile: true, hasTouch: true };
const browser = await launchChromium();
try {
  const first = await browser.newContext(phone);
  const atOnce = await visit(first);
  await first.close();
  await new Promise((r) => setTimeout(r, 15000)); // the warm-up's brotli at its best
  take(); // nothing of the warm-up
  const phoneContext = await browser.newContext(phone);
  const warmed = await visit(phoneContext);
  const secondVisit = await visit(phoneContext);
  await phoneContext.close();
  // As a page served without a secure origin has it: the browser's cache alone, no worker.
  const noWorker = await browser.newContext({ ...phone, serviceWorkers: "block" });
  await visit(noWorker);
  const secondVisitWithoutWorker = await visit(noWorker);
  await noWorker.close();
  console.log(JSON.stringify({ atOnce, warmed, secondVisit, secondVisitWithoutWorker }, null, 1));
} finally {
  await browser.close();
  relay.closeAllConnections();
  relay.close();
  server.kill();
}
