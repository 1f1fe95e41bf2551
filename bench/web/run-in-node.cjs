// Runs quorvale-bench-passes.js under node in a folder of its own with cat.bmp: the page would
// decode a bitmap with the browser, so here a 24-bit one is read by hand, as the page's decoder
// would give it.
//   node --no-experimental-fetch run-in-node.cjs BENCH_JS CAT_BMP
const fs = require("fs");
const [benchJs, catBmp] = process.argv.slice(2);
const bmp = fs.readFileSync(catBmp);
const offset = bmp.readUInt32LE(10), width = bmp.readInt32LE(18), height = bmp.readInt32LE(22);
if (bmp.readUInt16LE(28) !== 24 || height < 0) throw new Error(`${catBmp}: not a bottom-up 24-bit bitmap`);
const rowBytes = Math.ceil((width * 3) / 4) * 4;
const rgba = new Uint8Array(width * height * 4);
for (let y = 0; y < height; ++y) {
  for (let x = 0; x < width; ++x) {
    const from = offset + (height - 1 - y) * rowBytes + x * 3, to = (y * width + x) * 4;
    rgba.set([bmp[from + 2], bmp[from + 1], bmp[from], 255], to);
  }
}
require(require("path").resolve(benchJs))({
  quorvalePicture: { width, height, rgba },
  preRun: [(module) => { module.FS.writeFile("/cat.bmp", bmp); module.FS.chdir("/"); }],
});
