// The web page's tests in headless Chromium, one case per run:
//   load                 the page loads without console errors and shows its start prompt
//   frames T1,T2,...     the canvas at those demo times equals zentrova-capture --times
//   start Escape|Enter|click   the music plays, and that input ends the demo and its sound
//   missing FILE         without data/FILE the page warns in one line, as the desktop does,
//                        and runs to the end
//   music RATE           the page's module player renders what zentrova-capture --wav does
// and two measurements, not tests:
//   measure              each frame's drawing time over the whole demo at 60 fps
//   screenshot T FILE    the page at demo time T (held there), as a visitor sees it
// Paths come from the environment: ZENTROVA_WEB (the page's folder), ZENTROVA_ROOT (the
// project, where data/ is), ZENTROVA_CAPTURE and ZENTROVA_COMPARE (the native tools).
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./page_driver.mjs";

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set`);
  return process.env[name];
};
const [, , testCase, ...args] = process.argv;
if (!existsSync(join(env("ZENTROVA_WEB"), "zentrova.wasm"))) {
  console.log(`SKIPPED: no page in ${env("ZENTROVA_WEB")} (scripts/web_build.sh makes it)`);
  process.exit(0);
}
const scratch = mkdtempSync(join(tmpdir(), "zentrova-page-"));
const browser = await Browser.open(env("ZENTROVA_WEB"));
let failures = [];
const check = (ok, message) => { if (!ok) failures.push(message); };
const frameName = (time) => `t${String(time).padStart(6, "0")}.png`;

// The same schedule the page makes for ?fps=N: frames from demo time 400 to the first at 70000.
const frameCount = (fps) => {
  let i = 0;
  while (400 + Math.floor(i * 1000 / fps) < 70000) ++i;
  return i + 1;
};

async function run() {
  switch (testCase) {
    case "load": {
      await browser.navigate("/index.html");
      await browser.until("zentrovaPage.state === 'waiting'");
      check(await browser.evaluate("!document.getElementById('prompt').hidden"),
            "the start prompt is not shown");
      const size = await browser.evaluate("document.getElementById('screen').style.width");
      check(/^\d+px$/.test(size) && parseInt(size) % 320 === 0,
            `the canvas is ${size} wide, not a whole multiple of 320`);
      break;
    }
    case "frames": {
      const times = args[0];
      await browser.navigate(`/index.html?times=${times}`);
      await browser.until("zentrovaPage.state === 'ended'");
      const frames = await browser.evaluate("zentrovaPage.frames");
      const pageDir = join(scratch, "page"), captureDir = join(scratch, "capture");
      mkdirSync(pageDir);
      for (const { time, png } of frames) {
        writeFileSync(join(pageDir, frameName(time)), Buffer.from(png.split(",")[1], "base64"));
      }
      execFileSync(env("ZENTROVA_CAPTURE"), ["--times", times, "--frames", captureDir],
                   { cwd: env("ZENTROVA_ROOT"), stdio: ["ignore", "ignore", "inherit"] });
      const compared = spawnSync(env("ZENTROVA_COMPARE"), [pageDir, captureDir], { encoding: "utf8" });
      process.stdout.write(compared.stdout);
      check(compared.status === 0, "the page's frames differ from the capture's");
      break;
    }
    case "start": {
      const [input] = args;
      const fps = 10;
      await browser.navigate(`/index.html?fps=${fps}`);
      await browser.until("zentrovaPage.framesShown >= 5 && zentrovaPage.soundQueued > 0");
      if (input === "click") {
        const box = await browser.evaluate(
          "(() => { const r = document.getElementById('screen').getBoundingClientRect();" +
          " return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()");
        for (const type of ["mousePressed", "mouseReleased"]) {
          await browser.page("Input.dispatchMouseEvent", { type, ...box, button: "left", clickCount: 1 });
        }
      } else {
        const code = { Escape: 27, Enter: 13 }[input];
        await browser.page("Input.dispatchKeyEvent", { type: "rawKeyDown", key: input, code: input,
                                                       windowsVirtualKeyCode: code });
        await browser.page("Input.dispatchKeyEvent", { type: "keyUp", key: input, code: input,
                                                       windowsVirtualKeyCode: code });
      }
      const pressedAt = await browser.evaluate("zentrovaPage.framesShown");
      await browser.until("zentrovaPage.state === 'ended'");
      const shown = await browser.evaluate("zentrovaPage.framesShown");
      console.log(`${input} pressed after frame ${pressedAt}; the demo ended after frame ${shown}` +
                  ` of ${frameCount(fps)}`);
      check(shown <= pressedAt + 2, `${input} did not end the demo at the next frame`);
      check(await browser.evaluate("!document.getElementById('ended').hidden"),
            "the page does not show the end");
      check(!(await browser.evaluate("zentrovaPage.soundOpen")), "the sound was not closed");
      break;
    }
    case "missing": {
      const [file] = args;
      const fps = 5;
      await browser.navigate(`/index.html?fps=${fps}&remove=data/${file}`);
      await browser.until("zentrovaPage.state === 'ended'");
      const shown = await browser.evaluate("zentrovaPage.framesShown");
      check(shown === frameCount(fps), `the demo stopped after ${shown} of ${frameCount(fps)} frames`);
      const lines = browser.console.filter((m) => m.text.startsWith("zentrova:")).map((m) => m.text);
      console.log(lines.join("\n"));
      check(lines.length === 1, `${lines.length} warning lines instead of one`);
      if (file.endsWith(".bmp")) {
        // The desktop's start-up, through the capture tool, without the same file.
        const root = join(scratch, "desktop");
        cpSync(join(env("ZENTROVA_ROOT"), "data"), join(root, "data"), { recursive: true });
        rmSync(join(root, "data", file));
        const desktop = spawnSync(env("ZENTROVA_CAPTURE"), ["--times", "400", "--frames", "out"],
                                  { cwd: root, encoding: "utf8" });
        const expected = desktop.stderr.split("\n").filter((l) => l.startsWith("zentrova:"));
        check(lines[0] === expected[0], `the desktop says instead: ${expected[0]}`);
      } else {
        const expected = `zentrova: cannot load data/${file}, running silent: `;
        check(lines[0]?.startsWith(expected), `the line does not start with: ${expected}`);
      }
      break;
    }
    case "music": {
      const rate = Number(args[0]);
      await browser.navigate(`/index.html?music=${rate}`);
      await browser.until("zentrovaPage.state === 'ended'");
      const page = Buffer.from(await browser.evaluate("zentrovaPage.music"), "base64");
      const wavPath = join(scratch, "music.wav");
      execFileSync(env("ZENTROVA_CAPTURE"), ["--wav", wavPath, "--rate", String(rate)],
                   { cwd: env("ZENTROVA_ROOT"), stdio: ["ignore", "ignore", "inherit"] });
      const wav = readFileSync(wavPath);
      const dataAt = wav.indexOf("data", 12) + 8;
      const native = wav.subarray(dataAt, dataAt + wav.readUInt32LE(dataAt - 4));
      const a = new Int16Array(page.buffer, page.byteOffset, page.length / 2);
      const b = new Int16Array(native.buffer, native.byteOffset, native.length / 2);
      let differing = 0, largest = 0, first = -1;
      for (let i = 0; i < Math.min(a.length, b.length); ++i) {
        if (a[i] !== b[i]) {
          if (first < 0) first = i;
          ++differing;
          largest = Math.max(largest, Math.abs(a[i] - b[i]));
        }
      }
      console.log(`${rate} Hz: page ${a.length / 2} sample frames, native ${b.length / 2};` +
                  ` ${differing} samples differ` +
                  (differing ? `, the first at frame ${first >> 1}, by at most ${largest}` : ""));
      check(a.length === b.length, "the lengths differ");
      check(differing === 0, "the samples differ");
      break;
    }
    case "measure": {
      // Per stretch of the demo: the median and the slowest frame, since a busy machine adds
      // stray slow frames anywhere.
      await browser.navigate("/index.html?fps=60");
      await browser.until("zentrovaPage.state === 'ended'");
      const times = await browser.evaluate("zentrovaPage.frameTimes");
      const stretches = [["black", 400], ["static and words", 3840], ["dissolve", 15000],
                         ["title", 24400], ["tile swap", 30600], ["drops", 34400],
                         ["frame and credits", 45900], ["sweeps", 60760], ["end", 65832]];
      for (let s = 0; s < stretches.length; ++s) {
        const [name, from] = stretches[s];
        const to = s + 1 < stretches.length ? stretches[s + 1][1] : 70001;
        const ms = times.filter((t) => t.time >= from && t.time < to).map((t) => t.ms)
          .sort((x, y) => x - y);
        // The page's clock ticks in 0.1 ms steps: the mean over many frames says more.
        const mean = ms.reduce((sum, x) => sum + x, 0) / ms.length;
        const median = ms[Math.floor(ms.length / 2)];
        console.log(`${name.padEnd(18)} ${String(ms.length).padStart(5)} frames: mean ` +
                    `${mean.toFixed(3)} ms, median ${median.toFixed(2)} ms, slowest ` +
                    `${ms[ms.length - 1].toFixed(2)} ms`);
      }
      break;
    }
    case "screenshot": {
      // Every scene before it is drawn at 30 frames a second, so the screen holds what it would.
      const [time, file] = args;
      const times = [];
      for (let t = 400; t < Number(time); t += 33) times.push(t);
      times.push(Number(time));
      await browser.navigate(`/index.html?hold&times=${times.join(",")}`);
      await browser.until(`zentrovaPage.framesShown > ${times.length}`);
      const { data } = await browser.page("Page.captureScreenshot", { format: "png" });
      writeFileSync(file, Buffer.from(data, "base64"));
      break;
    }
    default:
      throw new Error(`unknown case ${testCase}`);
  }
  for (const error of browser.errors()) failures.push(`console error: ${error.text}`);
}

try {
  await run();
} catch (error) {
  failures.push(String(error.stack || error));
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
for (const failure of failures) console.error(`FAILED: ${failure}`);
process.exit(failures.length ? 1 : 0);
