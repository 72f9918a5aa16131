// Draws the page's icons at build time: the ship in flight over a night sky, as square PNGs.
//   node make_icons.mjs OUTPUT_DIR
// writes icon-192.png, icon-512.png and icon-maskable-512.png (the ship inside the middle
// 80 %, the part every launcher's mask keeps).
import { deflateSync } from "node:zlib";
import { writeFileSync, mkdirSync } from "node:fs";
import path from "node:path";

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++)
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
// RGBA pixels, rows top to bottom.
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++)
    Buffer.from(rgba.buffer, y * size * 4, size * 4).copy(rows, y * (size * 4 + 1) + 1);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0)),
  ]);
}

// Whether (x, y) lies inside a polygon of [x, y] points (even-odd rule).
function inside(poly, x, y) {
  let hit = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i], [xj, yj] = poly[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi)
      hit = !hit;
  }
  return hit;
}

// The picture on the unit square (y down), as layers drawn in order: [colour, test(x, y)].
function layers(scale) {
  const s = (p) => p.map(([x, y]) => [0.5 + (x - 0.5) * scale, 0.5 + (y - 0.5) * scale]);
  const hull = s([[0.5, 0.14], [0.61, 0.5], [0.86, 0.72], [0.6, 0.7], [0.55, 0.8], [0.45, 0.8],
                  [0.4, 0.7], [0.14, 0.72], [0.39, 0.5]]);
  const cockpit = s([[0.5, 0.3], [0.545, 0.5], [0.5, 0.56], [0.455, 0.5]]);
  const flame = s([[0.45, 0.8], [0.55, 0.8], [0.5, 0.95]]);
  const stars = [[0.2, 0.2], [0.8, 0.16], [0.13, 0.5], [0.86, 0.42], [0.25, 0.88], [0.78, 0.9]]
    .map(([x, y]) => [0.5 + (x - 0.5) * scale, 0.5 + (y - 0.5) * scale]);
  return [
    [[255, 210, 120], (x, y) => stars.some(([sx, sy]) => (x - sx) ** 2 + (y - sy) ** 2 < 0.00012)],
    [[255, 140, 40], (x, y) => inside(flame, x, y)],
    [[110, 170, 255], (x, y) => inside(hull, x, y)],
    [[255, 200, 77], (x, y) => inside(cockpit, x, y)],
  ];
}

function render(size, scale) {
  const rgba = new Uint8Array(size * size * 4);
  const drawn = layers(scale);
  const n = 4; // samples per side of a pixel, for smooth edges
  for (let py = 0; py < size; py++)
    for (let px = 0; px < size; px++) {
      // The night sky, lighter towards the top.
      const t = py / size;
      let acc = [10 + 14 * (1 - t), 14 + 22 * (1 - t), 40 + 40 * (1 - t)].map((v) => v * n * n);
      for (let sy = 0; sy < n; sy++)
        for (let sx = 0; sx < n; sx++) {
          const x = (px + (sx + 0.5) / n) / size, y = (py + (sy + 0.5) / n) / size;
          for (let l = drawn.length - 1; l >= 0; l--)
            if (drawn[l][1](x, y)) {
              const sky = [10 + 14 * (1 - t), 14 + 22 * (1 - t), 40 + 40 * (1 - t)];
              for (let c = 0; c < 3; c++)
                acc[c] += drawn[l][0][c] - sky[c];
              break;
            }
        }
      const o = (py * size + px) * 4;
      for (let c = 0; c < 3; c++)
        rgba[o + c] = Math.round(Math.min(255, Math.max(0, acc[c] / (n * n))));
      rgba[o + 3] = 255;
    }
  return png(size, rgba);
}

const out = process.argv[2];
if (!out) {
  console.error("usage: node make_icons.mjs OUTPUT_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
writeFileSync(path.join(out, "icon-192.png"), render(192, 1));
writeFileSync(path.join(out, "icon-512.png"), render(512, 1));
writeFileSync(path.join(out, "icon-maskable-512.png"), render(512, 0.72));
