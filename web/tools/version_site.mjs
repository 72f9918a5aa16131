// Gives every file the page loads an address that changes with its bytes, so a browser may keep
// it for good: writes the site's manifest.webmanifest, index.html and sw.js from web/, each file
// named in them as "name?v=<version>", and the table of every file's version into the page
// (which hands the game its tracks' and songs' addresses) and into the service worker. A
// version is the first 16 hex digits of the bytes' SHA-256, as the time source works it out.
// The page and the worker keep their plain names: they are asked for afresh on every visit.
//   node web/tools/version_site.mjs WEB_DIR SITE_DIR
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";

const [webDir, siteDir] = process.argv.slice(2);
if (!webDir || !siteDir) {
  console.error("usage: node version_site.mjs WEB_DIR SITE_DIR");
  process.exit(2);
}

// Written here from web/, so never versioned as files the page loads.
const PAGE = "index.html";
const WORKER = "sw.js";
const MANIFEST = "manifest.webmanifest";

const versionOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);

// Every file below `dir`, by its path from the site ("tracks/Level01.ogg").
function filesBelow(dir, prefix = "") {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory())
      found.push(...filesBelow(path.join(dir, entry.name), name + "/"));
    else if (entry.isFile())
      found.push(name);
  }
  return found;
}

const versions = {};
for (const name of filesBelow(siteDir).sort())
  if (![PAGE, WORKER, MANIFEST].includes(name))
    versions[name] = versionOf(readFileSync(path.join(siteDir, name)));

const address = (name) => (versions[name] ? `${name}?v=${versions[name]}` : name);

// The one line of `text` that holds the table, as web/ has it, given this build's.
function withTable(text, declaration, file) {
  const empty = `${declaration} = {};`;
  if (!text.includes(empty))
    throw new Error(`${file} has no "${empty}" for the table of versions`);
  return text.replace(empty, `${declaration} = ${JSON.stringify(versions)};`);
}

const read = (name) => readFileSync(path.join(webDir, name), "utf8");
const write = (name, text) => writeFileSync(path.join(siteDir, name), text);

// The manifest first: it names the icons, and the page names it.
const manifest = JSON.parse(read(MANIFEST));
for (const icon of manifest.icons || [])
  icon.src = address(icon.src);
const manifestText = JSON.stringify(manifest, null, 2) + "\n";
write(MANIFEST, manifestText);
versions[MANIFEST] = versionOf(manifestText);

// The page's own href and src attributes, then its table.
const page = read(PAGE).replace(/\b(href|src)="([^"?#]+)"/g, (all, attribute, name) =>
  `${attribute}="${address(name)}"`);
write(PAGE, withTable(page, "var siteVersions", PAGE));
write(WORKER, withTable(read(WORKER), "const VERSIONS", WORKER));
