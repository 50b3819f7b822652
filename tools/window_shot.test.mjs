import assert from "node:assert/strict";
import { test } from "node:test";
import { missingCard, readXwd } from "./window_shot.mjs";

const BACKGROUND = [0xf3, 0xf7, 0xf5];
const WHITE = [255, 255, 255];

/** An XWD as xwd writes one on this machine: 32 bits a pixel, pixels in `byteOrder` (0 = LSB first). */
function xwd(width, height, colourAt, byteOrder = 0) {
  const header = Buffer.alloc(100 + 8);
  const fields = { 0: header.length, 1: 7, 2: 2, 3: 24, 4: width, 5: height, 7: byteOrder, 11: 32, 12: width * 4, 14: 0xff0000, 15: 0xff00, 16: 0xff };
  for (const [i, v] of Object.entries(fields)) header.writeUInt32BE(v, Number(i) * 4);
  header.write("velmora\0", 100, "latin1");
  const pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const [r, g, b] = colourAt(x, y);
      const value = ((r << 16) | (g << 8) | b) >>> 0;
      if (byteOrder === 0) pixels.writeUInt32LE(value, (y * width + x) * 4);
      else pixels.writeUInt32BE(value, (y * width + x) * 4);
    }
  }
  return Buffer.concat([header, pixels]);
}

/** A 1400 × 900 window with a white box from `left` across `across` pixels, rows 200 to 700. */
const windowWith = (left, across) =>
  readXwd(xwd(1400, 900, (x, y) => (x >= left && x < left + across && y >= 200 && y < 700 ? WHITE : BACKGROUND)));

test("reads the pixels of either byte order", () => {
  for (const order of [0, 1]) {
    const image = readXwd(xwd(2, 1, (x) => (x === 0 ? [1, 2, 3] : [250, 128, 7]), order));
    assert.deepEqual([...image.rgb], [1, 2, 3, 250, 128, 7], `byte order ${order}`);
  }
});

test("tells the card from the background alone, a white window and a panel out of place", () => {
  const cases = [
    ["the first use's card", windowWith(420, 560), null],
    ["the background alone", windowWith(0, 0), /no card/],
    ["a page all white", windowWith(0, 1400), /1400 pixels across/],
    ["a panel at the side", windowWith(0, 560), /not centred/],
  ];
  for (const [what, image, expected] of cases) {
    const why = missingCard(image);
    if (expected === null) assert.equal(why, null, what);
    else assert.match(why ?? "", expected, what);
  }
});
