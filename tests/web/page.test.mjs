// The page in headless chromium: the program's frames on the canvas against the Linux build's,
// its pacing, its close, the user's own pictures, and what a hidden tab costs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { blockFault, canvasDifference, folders, launchChromium, serve, waitFor } from "./harness.mjs";

const kPeriod = 96;
const kStepMs = 3001;  // a step comes once more than three seconds have passed
const dirs = folders();
let browser, site;

let noDirect3dSite;

before(async () => {
  site = await serve(dirs.page, { native: dirs.native });
  noDirect3dSite = await serve(dirs.noDirect3dPage);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  site?.server.close();
  noDirect3dSite?.server.close();
});

async function openPage(query = "", options = {}) {
  const page = await browser.newPage(options);
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${site.origin}/index.html${query}`);
  return { page, errors };
}

const framesAtLeast = (count) => (n) => window.quorvale.framesDrawn >= n;

function step(native, k) {
  return `/native/${native}/step-${String(k).padStart(3, "0")}.png`;
}

async function jsHeapBytes(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  await session.send("HeapProfiler.collectGarbage");
  const { metrics } = await session.send("Performance.getMetrics");
  await session.detach();
  return metrics.find((metric) => metric.name === "JSHeapUsedSize").value;
}

test("the whole period on a test clock: every canvas frame is the native one, in flat memory",
     async () => {
  const { page, errors } = await openPage("?testclock");
  await page.evaluate(() => window.quorvale);  // the page's script ran
  await waitFor(page, framesAtLeast(), 1);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  assert.equal(await page.evaluate(() => window.quorvale.framesDrawn), 1,
               "a frame the canvas shows is not drawn again");
  const differing = [await canvasDifference(page, step("cat", 0))];
  let wasm = 0, heap = 0;
  for (let k = 1; k <= kPeriod; ++k) {
    await page.evaluate((ms) => { window.quorvale.testTime += ms; }, kStepMs);
    await waitFor(page, framesAtLeast(), k + 1);
    differing.push(await canvasDifference(page, step("cat", k)));
    if (k === 8) {
      wasm = await page.evaluate(() => window.quorvale.memoryBytes());
      heap = await jsHeapBytes(page);
    }
  }
  const equal = differing.filter((count) => count === 0).length;
  assert.equal(equal, kPeriod + 1, `frames that differ (step: pixels): ${
    differing.map((count, k) => `${k}: ${count}`).filter((_, k) => differing[k] !== 0)}`);
  assert.equal(await page.evaluate(() => window.quorvale.memoryBytes()), wasm,
               "the program's memory grew over the period");
  const heapGrowth = (await jsHeapBytes(page)) - heap;
  assert.ok(heapGrowth < 1 << 20, `the page's heap grew by ${heapGrowth} bytes over the period`);
  assert.deepEqual(errors, []);
  await page.close();
});

test("on the real clock the picture steps about every three seconds", async () => {
  const { page } = await openPage();
  await waitFor(page, framesAtLeast(), 4, 15000);
  const times = await page.evaluate(() => window.quorvale.frameTimes.slice(0, 4));
  for (let k = 1; k <= 3; ++k) {
    const gap = times[k] - times[k - 1];
    assert.ok(gap > 2900 && gap < 3300, `step ${k} came ${gap} ms after the one before`);
    // Step 3's frame is still on the canvas until step 4, three seconds away.
  }
  assert.equal(await canvasDifference(page, step("cat", 3)), 0);
  await page.close();
});

test("the close control ends the program, and it starts again", async () => {
  const { page, errors } = await openPage("?testclock");
  await waitFor(page, framesAtLeast(), 1);
  await page.click("#close");
  await waitFor(page, () => window.quorvale.ended);
  assert.equal(await page.evaluate(() => window.quorvale.exitCode), 0);
  assert.ok(await page.isVisible("#ended"), "the page says the program has ended");
  await page.click("#again");
  await waitFor(page, () => window.quorvale.running && window.quorvale.framesDrawn >= 1);
  assert.equal(await canvasDifference(page, step("cat", 0)), 0);
  await page.evaluate((ms) => { window.quorvale.testTime += ms; }, kStepMs);
  await waitFor(page, framesAtLeast(), 2);
  assert.equal(await canvasDifference(page, step("cat", 1)), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

// The same pictures the Windows loader is held to, each against the Linux build's seed of it.
for (const fixture of ["png-rgba", "jpeg-444", "gif"]) {
  test(`your own ${fixture} through the file picker seeds as on Linux`, async () => {
    const { page } = await openPage("?testclock");
    await waitFor(page, framesAtLeast(), 1);
    await page.setInputFiles("#picture", path.join(dirs.native, "fixtures", fixture));
    await waitFor(page, (name) => window.quorvale.pictureName === name &&
                                  window.quorvale.framesDrawn >= 1, fixture);
    assert.equal(await canvasDifference(page, step(fixture, 0)), 0);
    assert.equal(await page.title(), await page.evaluate(() => document.title));
    await page.close();
  });
}

test("a bad picture ends the start with its one line in the page", async () => {
  const { page } = await openPage("?testclock");
  await waitFor(page, framesAtLeast(), 1);
  await page.setInputFiles("#picture", path.join(dirs.native, "fixtures", "refused-text"));
  await waitFor(page, () => window.quorvale.pictureName === "refused-text" &&
                            window.quorvale.ended);
  const lines = (await page.textContent("#lines")).trim().split("\n");
  assert.deepEqual(lines, [await page.evaluate(() => window.quorvale.lines[0])]);
  assert.match(lines[0], /^cat\.bmp: \S/);
  assert.equal(await page.evaluate(() => window.quorvale.exitCode), 1);
  assert.ok(await page.isDisabled("#close"), "nothing is left to close");
  await page.close();
});

// Headless chromium keeps every page visible, so the test holds the page's animation frames as
// the browser holds a hidden tab's: the program must then neither draw nor run at all (not even
// ask the clock), and on coming back take one step, with no catch-up for the time it missed.
test("a hidden tab costs nothing, and steps once when it is shown again", async () => {
  const { page } = await openPage();
  await waitFor(page, framesAtLeast(), 1);
  const counts = () => page.evaluate(() => [window.quorvale.animationFrames,
                                            window.quorvale.framesDrawn, window.clockReads]);
  await page.evaluate(() => {
    const held = [];
    window.releaseFrames = () => {
      window.requestAnimationFrame = window.shownRequest;
      held.forEach((callback) => window.requestAnimationFrame(callback));
    };
    window.shownRequest = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => held.push(callback);
    const clock = window.quorvale.module.quorvaleClock;
    window.clockReads = 0;
    window.quorvale.module.quorvaleClock = () => { ++window.clockReads; return clock(); };
  });
  await page.waitForTimeout(100);  // the frame already asked for comes
  const hiddenAt = await counts();
  await page.waitForTimeout(7000);  // two steps' time
  assert.deepEqual(await counts(), hiddenAt, "the program ran while its tab was hidden");
  await page.evaluate(() => window.releaseFrames());
  await waitFor(page, framesAtLeast(), hiddenAt[1] + 1);
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.quorvale.framesDrawn), hiddenAt[1] + 1,
               "one step on coming back, with no catch-up");
  await page.close();
});

// At any display scale each texel is a block of whole device pixels, never smoothed: 4 × 4 at a
// ratio of 1, and the nearest whole number of device pixels for 4 CSS pixels at others.
for (const ratio of [1, 1.25, 1.5, 2, 3]) {
  test(`at a device pixel ratio of ${ratio} every texel is a sharp block`, async () => {
    const { page } = await openPage("?testclock", { deviceScaleFactor: ratio });
    await waitFor(page, framesAtLeast(), 1);
    await page.evaluate((ms) => { window.quorvale.testTime += ms; }, kStepMs);
    await waitFor(page, framesAtLeast(), 2);  // step 1: fine detail on every texel
    const shot = await page.screenshot({ scale: "device" });
    assert.equal(await blockFault(page, shot, step("cat", 1), Math.round(4 * ratio)), "");
    await page.close();
  });
}

test("the Direct3D message box appears in the page, in the box's words", async () => {
  const page = await browser.newPage();
  const consoleLines = [];
  page.on("console", (message) => consoleLines.push(message.text()));
  await page.goto(`${noDirect3dSite.origin}/index.html`);
  await waitFor(page, () => window.quorvale.ended);
  assert.ok(await page.isVisible("#box"), "the box is shown");
  assert.equal(await page.textContent("#box-caption"), "MyApp");
  assert.equal(await page.textContent("#box-text"), "Direct3D の作成に失敗しました。");
  assert.ok(consoleLines.includes("MyApp: Direct3D の作成に失敗しました。"), consoleLines.join("\n"));
  await page.click("#box-ok");
  assert.ok(!(await page.isVisible("#box")), "OK closes it");
  await page.close();
});
