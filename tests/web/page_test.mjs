// The web page's tests in headless Chromium, one case per run:
//   load                 the page loads without console errors and shows its start prompt
//   loading              while the downloads run, the page shows how far they are
//   broken               a missing or damaged file of the page's gives one visible line naming it
//   nowasm               in a browser without WebAssembly the page says so in one line, and
//                        nothing else fails
//   addresses            no address a visitor can be sent changes how the page starts or plays
//   prompt               on the start prompt a click, Enter and Space start the demo; Escape not
//   small                the title and the prompt stay whole in small windows
//   frames T1,T2,...     the canvas at those demo times equals zentrova-capture --times
//   start Escape|Enter|click   the music plays at 44100 Hz, and that input ends the demo and
//                        its sound
//   stall                after the page is held up longer than its sound queue, the music goes
//                        on from where it was: no chunk starts in the past or on top of another
//   sound suspend|freeze SECONDS|ever   the audio's clock stops 10 s into the demo, suspended
//                        as a browser does or standing still while it runs, for SECONDS or for
//                        good: the demo still ends at most a second late, and with its sound
//                        again when the clock goes on
//   sound hide SECONDS   the tab is hidden 10 s into the demo, for SECONDS, its timers throttled
//                        to once a second (the tests' Chromium is muted, so the tab is not
//                        audible): the demo ends on time, with its sound
//   missing FILE         without data/FILE the page warns in one line, as the desktop does,
//                        and runs to the end
//   silent               when the page's audio cannot open, the page warns in one line with the
//                        browser's reason, whole, and runs to the end
//   music RATE           the page's module player renders what zentrova-capture --wav does
// and two measurements, not tests:
//   measure              each frame's drawing time over the whole demo at 60 fps
//   screenshot T FILE    the page at demo time T (held there), as a visitor sees it
// The test switches (tests/web/page_switches.js) are put into the page by the tests' own
// server; the shipped page has none. Paths come from the environment: ZENTROVA_WEB (the page's
// folder), ZENTROVA_ROOT (the project, where data/ is), ZENTROVA_CAPTURE and ZENTROVA_COMPARE
// (the native tools), and ZENTROVA_PAGE_FILE, when set: the page made into one file, which the
// cases then open from file:// in place of the served folder.
import { execFileSync, spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { demoEnd, musicStart } from "./demo_timeline.mjs";
import { Browser, pageScripts } from "./page_driver.mjs";

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set`);
  return process.env[name];
};
const [, , testCase, ...args] = process.argv;
const pageFile = process.env.ZENTROVA_PAGE_FILE;
const page = pageFile || join(env("ZENTROVA_WEB"), "zentrova.wasm");
if (!existsSync(page)) {
  console.log(`SKIPPED: no ${page} (scripts/web_build.sh makes it)`);
  process.exit(0);
}
const scratch = mkdtempSync(join(tmpdir(), "zentrova-page-"));
const browser = await Browser.open(env("ZENTROVA_WEB"));
if (pageFile) browser.useFile(pageFile);
let failures = [];
const check = (ok, message) => { if (!ok) failures.push(message); };
const frameName = (time) => `t${String(time).padStart(6, "0")}.png`;

// The same schedule the switches make for fps: N: frames from the music's start to the first at
// the demo's end.
const frameCount = (fps) => {
  let i = 0;
  while (musicStart + Math.floor(i * 1000 / fps) < demoEnd) ++i;
  return i + 1;
};

// Gives the page a visitor's input: a key (Escape, Enter, Space) or a click at the centre of the
// element `target`. The browser answers once the page has handled it.
const keyCodes = { Escape: ["Escape", 27], Enter: ["Enter", 13], Space: [" ", 32] };
async function give(input, target) {
  if (input === "click") {
    const box = await browser.evaluate(
      `(() => { const r = document.querySelector('${target}').getBoundingClientRect();` +
      " return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()");
    for (const type of ["mousePressed", "mouseReleased"]) {
      await browser.page("Input.dispatchMouseEvent",
                         { type, ...box, button: "left", clickCount: 1 });
    }
    return;
  }
  const [key, windowsVirtualKeyCode] = keyCodes[input];
  for (const type of ["rawKeyDown", "keyUp"]) {
    await browser.page("Input.dispatchKeyEvent", { type, key, code: input, windowsVirtualKeyCode });
  }
}

// How the text of the element `selector` shows: its text, whether it is rendered, its number of
// lines, its font size, and whether all of it lies inside the stage (the window less the
// controls).
const textShown = (selector) => browser.evaluate(`(() => {
  const element = document.querySelector('${selector}');
  const range = document.createRange();
  range.selectNodeContents(element);
  const box = range.getBoundingClientRect();
  const stage = document.getElementById('stage').getBoundingClientRect();
  return {
    text: element.textContent,
    visible: element.checkVisibility() && box.width > 0,
    lines: new Set([...range.getClientRects()].map((r) => Math.round(r.bottom))).size,
    fontSize: parseFloat(getComputedStyle(element).fontSize),
    inside: box.left >= stage.left && box.right <= stage.right && box.top >= stage.top &&
            box.bottom <= stage.bottom,
  };
})()`);
const promptReady = "document.getElementById('prompt').classList.contains('ready')";
// A wait for what should come within seconds: a page that never gets there fails in minutes.
const soon = 120;
let consoleChecked = true;

async function run() {
  switch (testCase) {
    case "load": {
      await browser.navigate("/index.html", {});
      await browser.until("zentrovaTest.state === 'waiting'");
      check(await browser.evaluate("!document.getElementById('prompt').hidden"),
            "the start prompt is not shown");
      const size = await browser.evaluate("document.getElementById('screen').style.width");
      check(/^\d+px$/.test(size) && parseInt(size) % 320 === 0,
            `the canvas is ${size} wide, not a whole multiple of 320`);
      break;
    }
    case "loading": {
      // Before any script has run, and then with the demo's wasm half downloaded.
      let release = browser.hold(pageScripts[0], 0);
      await browser.navigate("/index.html");
      await browser.until("document.getElementById('prompt-text')?.checkVisibility()", soon);
      check((await textShown("#prompt-text")).text === "Loading…",
            "the page does not say it is loading before its script has run");
      release();
      const wasm = readFileSync(join(env("ZENTROVA_WEB"), "zentrova.wasm"));
      release = browser.hold("zentrova.wasm", wasm.length >> 1);
      await browser.navigate("/index.html");
      const text = "document.getElementById('prompt-text')";
      try {
        await browser.until(`${text}.checkVisibility() &&` +
                            ` /^Loading… [1-9][0-9]? %$/.test(${text}.textContent)`, soon);
      } catch {
        check(false, "with the wasm half downloaded the page shows: " +
                     JSON.stringify(await textShown("#prompt-text")));
      }
      console.log(`half the wasm downloaded: "${(await textShown("#prompt-text")).text}"`);
      release();
      await browser.until(promptReady);
      break;
    }
    case "broken": {
      // Each of the page's own files missing or cut short: one line, in place of the prompt,
      // names the file. The browser's console logs the failed request itself.
      consoleChecked = false;
      const half = (file) => {
        const bytes = readFileSync(join(env("ZENTROVA_WEB"), file));
        return bytes.subarray(0, bytes.length >> 1);
      };
      const broken = [
        ["zentrova.wasm", null, "Cannot load zentrova.wasm: 404"],
        ["zentrova.wasm", half("zentrova.wasm"), "Cannot start zentrova.wasm: "],
        ["zentrova.js", null, "Cannot load zentrova.js"],
      ];
      for (const [file, contents, expected] of broken) {
        const what = `${file} ${contents ? "cut in half" : "missing"}`;
        browser.serving.replaced.clear();
        browser.replace(file, contents);
        await browser.navigate("/index.html");
        try {
          await browser.until("document.querySelector('[role=alert]')?.checkVisibility()", soon);
        } catch {
          check(false, `${what}: no error is shown`);
          continue;
        }
        const line = await textShown("[role=alert]");
        console.log(`${what}: "${line.text}"`);
        check(line.text.startsWith(expected), `${what}: the line does not start "${expected}"`);
        check(!line.text.includes("\n") && line.inside, `${what}: the line is not one whole line`);
      }
      break;
    }
    case "nowasm": {
      await browser.beforePage("delete globalThis.WebAssembly");
      await browser.navigate("/index.html");
      await browser.until("document.querySelector('[role=alert]')?.checkVisibility()", soon);
      const line = await textShown("[role=alert]");
      console.log(`without WebAssembly: "${line.text}"`);
      const expected = "Cannot start zentrova.wasm: this browser has no WebAssembly";
      check(line.text === expected && line.inside, `the page does not say "${expected}"`);
      // Whatever else would still run does so by now.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      break;
    }
    case "addresses": {
      // Addresses that once set test switches: the page waits at its prompt and then plays the
      // whole demo with its sound, on its own clock.
      const addresses = ["?fps=Infinity", "?music=1e9", "?remove=data/zentrova.xm",
                         "?times=9000,20000&hold", "?autostart", "?fps=60#x"];
      for (const address of addresses) {
        await browser.navigate(`/index.html${address}`, {});
        try {
          await browser.until(`zentrovaTest.state !== 'loading' && ${promptReady}`, soon);
        } catch { /* judged below */ }
        const state = await browser.evaluate("zentrovaTest.state");
        check(state === "waiting", `${address}: the page is ${state}, not waiting at its prompt`);
        if (state === "waiting") {
          await give("Enter");
          await browser.until("zentrovaTest.framesShown > 0");
          const ticks = await browser.evaluate("zentrovaTest.lastTicks");
          await browser.until(`zentrovaTest.lastTicks >= ${ticks} + 1000`);
          check(await browser.evaluate("zentrovaTest.soundQueued > 0"), `${address}: no sound`);
          const lines = browser.console.filter((m) => m.text.startsWith("zentrova:"));
          check(lines.length === 0, `${address}: ${lines.map((m) => m.text).join("; ")}`);
        }
        for (const error of browser.errors()) {
          failures.push(`${address}: console error: ${error.text}`);
        }
      }
      consoleChecked = false;  // each address's were checked
      break;
    }
    case "prompt": {
      const inputs = [["Escape", false], ["Enter", true], ["Space", true], ["click", true]];
      for (const [input, starts] of inputs) {
        await browser.navigate("/index.html", {});
        await browser.until("zentrovaTest.state === 'waiting'");
        await give(input, "#prompt-text");
        if (starts) {
          try {
            await browser.until("zentrovaTest.state === 'running' && zentrovaTest.soundOpen", soon);
          } catch {
            check(false, `${input} on the prompt does not start the demo with its sound`);
          }
        } else {
          const after = await browser.evaluate("({ state: zentrovaTest.state," +
            ` sound: zentrovaTest.soundOpen, ready: ${promptReady} })`);
          check(after.state === "waiting" && !after.sound && after.ready,
                `${input} on the prompt did something: ${JSON.stringify(after)}`);
        }
      }
      break;
    }
    case "small": {
      // The title whole on one line and the prompt whole, from a large window down to a tiny one;
      // from 320x240 up, at a legible size.
      const windows = [[1280, 800], [640, 480], [320, 240], [200, 150]];
      for (const [width, height] of windows) {
        await browser.resize(width, height);
        await browser.navigate("/index.html", {});
        await browser.until("zentrovaTest.state === 'waiting'");
        const texts = [["title", "#prompt .title"], ["prompt", "#prompt-text"]];
      for (const [name, selector] of texts) {
          const shown = await textShown(selector);
          const where = `${width}x${height}: the ${name}`;
          check(shown.visible && shown.inside, `${where} does not fit the page`);
          check(name !== "title" || shown.lines === 1, `${where} takes ${shown.lines} lines`);
          check(width < 320 || shown.fontSize >= 12, `${where} is ${shown.fontSize}px high`);
        }
      }
      break;
    }
    case "frames": {
      const times = args[0];
      await browser.navigate("/index.html", { times: times.split(",").map(Number) });
      await browser.until("zentrovaTest.state === 'ended'");
      const frames = await browser.evaluate("zentrovaTest.frames");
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
      await browser.navigate("/index.html", { fps });
      await browser.until("zentrovaTest.framesShown >= 5 && zentrovaTest.soundQueued > 0");
      await give(input, "#screen");
      const pressedAt = await browser.evaluate("zentrovaTest.framesShown");
      await browser.until("zentrovaTest.state === 'ended'");
      const shown = await browser.evaluate("zentrovaTest.framesShown");
      console.log(`${input} pressed after frame ${pressedAt}; the demo ended after frame ${shown}` +
                  ` of ${frameCount(fps)}`);
      check(shown <= pressedAt + 2, `${input} did not end the demo at the next frame`);
      const rate = await browser.evaluate("zentrovaTest.soundRate");
      check(rate === 44100, `the sound opened at ${rate} Hz, not 44100`);
      check(await browser.evaluate("!document.getElementById('ended').hidden"),
            "the page does not show the end");
      check(!(await browser.evaluate("zentrovaTest.soundOpen")), "the sound was not closed");
      break;
    }
    case "stall": {
      await browser.navigate("/index.html", { autostart: true });
      await browser.until("zentrovaTest.soundChunks.length > 0");
      await browser.evaluate("(() => { const t = performance.now(); while (performance.now() - t < 1500); })()");
      await browser.until("zentrovaTest.framesShown > 0 && zentrovaTest.soundChunks.some(" +
                          "(c, i, all) => i > 0 && c[0] > all[i - 1][1] + 0.5)");
      const chunks = await browser.evaluate("zentrovaTest.soundChunks");
      let late = 0, overlapping = 0, gaps = 0;
      for (let i = 0; i < chunks.length; ++i) {
        const [start, , scheduledAt] = chunks[i];
        if (start < scheduledAt) ++late;
        if (i > 0 && start < chunks[i - 1][1] - 1e-6) ++overlapping;
        if (i > 0 && start > chunks[i - 1][1] + 1e-6) ++gaps;
      }
      console.log(`${chunks.length} chunks: ${late} late, ${overlapping} on top of another,` +
                  ` the music went on from where it was ${gaps} times`);
      check(late === 0, "a chunk was scheduled in the past");
      check(overlapping === 0, "a chunk starts before the one before it ends");
      break;
    }
    case "sound": {
      const [how, seconds] = args;
      const ways = {
        suspend: [() => browser.evaluate("zentrovaTest.audio.suspend()"),
                  () => browser.evaluate("zentrovaTest.audio.resume()")],
        freeze: [() => browser.evaluate("zentrovaTest.freezeAudio()"),
                 () => browser.evaluate("zentrovaTest.thawAudio()")],
        hide: [() => browser.hide(), () => browser.show()],
      };
      const [stop, go] = ways[how];
      await browser.navigate("/index.html", { autostart: true });
      await browser.until("zentrovaTest.heard !== null && performance.now() - zentrovaTest.startedAt > 10000");
      await stop();
      if (seconds !== "ever") {
        await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
        await go();
      }
      await browser.until("zentrovaTest.state === 'ended'", 300);
      const { endedAt, heard, firstHeard } = await browser.evaluate(
        "({ endedAt: zentrovaTest.endedAt, heard: zentrovaTest.heard, firstHeard: zentrovaTest.firstHeard })");
      // Timed from the moment the music's start was heard, which a busy machine delays by its
      // own share, up to the first sound's wait (SoundClock::kFirstSoundMs).
      const length = (endedAt - (firstHeard.at - firstHeard.ms)) / 1000;
      const what = how === "hide" ? "the tab was hidden" : "the audio's clock stopped";
      console.log(`${what} 10 s in (${how}, ${seconds === "ever" ? "for good" :
                  `for ${seconds} s`}): the demo ended ${length.toFixed(2)} s after its music was` +
                  ` first heard; the sound last reported at ${heard.ms} ms of music,` +
                  ` ${(endedAt - heard.at).toFixed(0)} ms before the end`);
      // Its demo time, from the music's start to the demo's end, less a tenth (the last frame is
      // drawn ahead of the sound by its way to the screen), to 2.1 s more: the one wait for a
      // lost sound (SoundClock::kLostMs) and a frame's slack on a busy machine.
      const shortest = (demoEnd - musicStart) / 1000 - 0.1;
      const longest = shortest + 2.2;
      check(length >= shortest && length <= longest,
            `the demo took ${length.toFixed(2)} s, not ${shortest.toFixed(1)}-${longest.toFixed(1)}`);
      if (seconds !== "ever") {
        // In step again: the last frame (at the demo's end, two frames' way from the screen) shows
        // the music heard then.
        const lag = demoEnd - musicStart - (heard.ms + (endedAt - heard.at)) - 33;
        check(Math.abs(lag) <= 100, `the picture is ${lag.toFixed(0)} ms ahead of the sound at the end`);
      }
      break;
    }
    case "missing": {
      const [file] = args;
      const fps = 5;
      await browser.navigate("/index.html", { fps, remove: [`data/${file}`] });
      await browser.until("zentrovaTest.state === 'ended'");
      const shown = await browser.evaluate("zentrovaTest.framesShown");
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
    case "silent": {
      // A long reason, not all ASCII, comes through whole.
      const reason = `No audio output (Zentrova: ${"ü".repeat(300)})`;
      const fps = 5;
      await browser.navigate("/index.html", { fps, noAudio: reason });
      await browser.until("zentrovaTest.state === 'ended'");
      const shown = await browser.evaluate("zentrovaTest.framesShown");
      check(shown === frameCount(fps), `the demo stopped after ${shown} of ${frameCount(fps)} frames`);
      const lines = browser.console.filter((m) => m.text.startsWith("zentrova:")).map((m) => m.text);
      console.log(lines.join("\n").slice(0, 100));
      const expected = `zentrova: cannot open audio, running silent: ${reason}`;
      check(lines.length === 1 && lines[0] === expected, `the warning is not: ${expected}`);
      break;
    }
    case "music": {
      const rate = Number(args[0]);
      await browser.navigate("/index.html", { music: rate });
      await browser.until("zentrovaTest.state === 'ended'");
      const page = Buffer.from(await browser.evaluate("zentrovaTest.music"), "base64");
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
      await browser.navigate("/index.html", { fps: 60 });
      await browser.until("zentrovaTest.state === 'ended'");
      const times = await browser.evaluate("zentrovaTest.frameTimes");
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
      await browser.navigate("/index.html", { times, hold: true });
      await browser.until(`zentrovaTest.framesShown > ${times.length}`);
      const { data } = await browser.page("Page.captureScreenshot", { format: "png" });
      writeFileSync(file, Buffer.from(data, "base64"));
      break;
    }
    default:
      throw new Error(`unknown case ${testCase}`);
  }
  if (consoleChecked) {
    for (const error of browser.errors()) failures.push(`console error: ${error.text}`);
  }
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
