// Reads a screenshot of the main window taken by xwd and tells whether it shows
// a card of the page (the first use's, the unlock screen's: a white panel of
// about 560 pixels across, centred) over the tinted background, or only the
// background; writes it as a PNG for a person to look at.
//
//   node tools/window_shot.mjs SHOT.xwd SHOT.png
//
// prints what it found and exits 0 when the card shows, 1 when not.
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

/** The pixels of an XWD file (32 bits a pixel, true colour): {width, height, rgb} with 3 bytes a pixel. */
export function readXwd(bytes) {
  const field = (i) => bytes.readUInt32BE(i * 4);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine] = [0, 4, 5, 7, 11, 12].map(field);
  const masks = [14, 15, 16].map(field);
  const colours = field(19);
  if (bitsPerPixel !== 32) throw new Error(`an XWD of ${bitsPerPixel} bits a pixel, not 32`);
  const start = headerSize + colours * 12;
  const shift = (mask) => 31 - Math.clz32(mask & -mask);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = start + y * bytesPerLine + x * 4;
      const pixel = byteOrder === 0 ? bytes.readUInt32LE(at) : bytes.readUInt32BE(at);
      masks.forEach((mask, c) => (rgb[(y * width + x) * 3 + c] = (pixel & mask) >>> shift(mask)));
    }
  }
  return { width, height, rgb };
}

/**
 * Where the image is pure white: {share, box}, the share of white pixels and
 * the box around them ({left, top, right, bottom}, null when there are none).
 */
export function whitePanel({ width, height, rgb }) {
  let count = 0;
  let box = null;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 3;
      if (rgb[i] !== 255 || rgb[i + 1] !== 255 || rgb[i + 2] !== 255) continue;
      count++;
      box ??= { left: x, top: y, right: x, bottom: y };
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.bottom = y;
    }
  }
  return { share: count / (width * height), box };
}

/** Why the image does not show the card, or null when it does. */
export function missingCard(image) {
  const { share, box } = whitePanel(image);
  if (!box || share < 0.05) return `only ${(share * 100).toFixed(1)} % of the window is white: no card`;
  const across = box.right - box.left + 1;
  if (across < 400 || across > 700) return `the white part is ${across} pixels across, not a card's 560`;
  const middle = (box.left + box.right) / 2;
  if (Math.abs(middle - image.width / 2) > image.width / 10) return `the white part is not centred (its middle at x=${middle})`;
  return null;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

/** The image as a PNG (8-bit RGB, unfiltered rows). */
export function png({ width, height, rgb }) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 3 + 1));
  for (let y = 0; y < height; y++) rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [shot, out] = process.argv.slice(2);
  const image = readXwd(readFileSync(shot));
  if (out) writeFileSync(out, png(image));
  const why = missingCard(image);
  const { share, box } = whitePanel(image);
  console.log(why ?? `the card shows: ${(share * 100).toFixed(1)} % white, from (${box.left}, ${box.top}) to (${box.right}, ${box.bottom}) in ${image.width} × ${image.height}`);
  process.exit(why ? 1 : 0);
}
