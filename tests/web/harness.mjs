// What the page tests share: a static server on 127.0.0.1 for the page and the native pictures,
// and Debian's chromium, headless, driven over the DevTools protocol by playwright-core.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { chromium } from "playwright-core";

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".png": "image/png" };

// Serves folder at /, and each of extra's folders under its name: /native/..., /fixtures/...
export async function serve(folder, extra = {}) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let root = folder, rest = decodeURIComponent(url.pathname);
    for (const [prefix, other] of Object.entries(extra)) {
      if (rest.startsWith(`/${prefix}/`)) { root = other; rest = rest.slice(prefix.length + 1); }
    }
    const file = path.join(root, path.normalize(rest === "/" ? "/index.html" : rest));
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      const type = kTypes[path.extname(file)] ?? "application/octet-stream";
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
      response.end(await readFile(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Chromium as found on PATH (or QUORVALE_CHROMIUM), with a fresh profile that playwright makes
// and removes, and no network of its own.
export async function launchChromium() {
  const executablePath = process.env.QUORVALE_CHROMIUM ||
                         execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  return chromium.launch({
    executablePath,
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

// Resolves once predicate(page state) holds, polling; fails after timeout_ms.
export async function waitFor(page, predicate, arg, timeout_ms = 20000) {
  await page.waitForFunction(predicate, arg, { timeout: timeout_ms, polling: 20 });
}

// How many pixels of the canvas differ from the picture at url (opaque, so the 2D canvas keeps
// it exactly); -1 when the sizes differ.
export async function canvasDifference(page, url) {
  return page.evaluate(async (pictureUrl) => {
    const shown = document.getElementById("canvas");
    const actual = shown.getContext("2d").getImageData(0, 0, shown.width, shown.height).data;
    const bitmap = await createImageBitmap(await (await fetch(pictureUrl)).blob());
    if (bitmap.width !== shown.width || bitmap.height !== shown.height) return -1;
    const scratch = document.createElement("canvas");
    scratch.width = bitmap.width;
    scratch.height = bitmap.height;
    const context = scratch.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let differing = 0;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
          actual[i + 2] !== expected[i + 2]) ++differing;
    }
    return differing;
  }, url);
}

export function folders() {
  const build = process.env.QUORVALE_WEB_BUILD;
  if (!build) throw new Error("QUORVALE_WEB_BUILD names the web build's folder (scripts/test web)");
  return { page: path.join(build, "page"), native: path.join(build, "native"),
           noDirect3dPage: path.join(build, "tests", "no-direct3d-page") };
}

// Whether the screenshot png (of the page, in device pixels) shows every texel of the picture at
// url (the frame, 4 pixels a texel) as one block of texel × texel device pixels, all of one
// colour, the texel's own, from the canvas's top left corner on. Returns the first fault, or "".
export async function blockFault(page, png, url, texel) {
  return page.evaluate(async ([shot, pictureUrl, size]) => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const at = [box.left * devicePixelRatio, box.top * devicePixelRatio];
    if (at.some((value) => Math.abs(value - Math.round(value)) > 0.01)) {
      return `the canvas starts at device pixel (${at})`;  // between two
    }
    const [left, top] = at.map(Math.round);
    const pixels = async (blob) => {
      const bitmap = await createImageBitmap(blob);
      const scratch = document.createElement("canvas");
      scratch.width = bitmap.width;
      scratch.height = bitmap.height;
      const context = scratch.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const shown = await pixels(await (await fetch("data:image/png;base64," + shot)).blob());
    const frame = await pixels(await (await fetch(pictureUrl)).blob());
    const texels = frame.width / 4;
    const width = Math.round(box.width * devicePixelRatio);
    if (width !== texels * size) return `the canvas is ${width} device pixels wide`;
    for (let ty = 0; ty < texels; ++ty) {
      for (let tx = 0; tx < texels; ++tx) {
        const want = ((ty * 4) * frame.width + tx * 4) * 4;
        for (let y = ty * size; y < (ty + 1) * size; ++y) {
          for (let x = tx * size; x < (tx + 1) * size; ++x) {
            const at = ((top + y) * shown.width + left + x) * 4;
            for (let c = 0; c < 3; ++c) {
              if (shown.data[at + c] !== frame.data[want + c]) {
                return `device pixel (${x}, ${y}) is not texel (${tx}, ${ty})'s colour`;
              }
            }
          }
        }
      }
    }
    return "";
  }, [png.toString("base64"), url, texel]);
}
