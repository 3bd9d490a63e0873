// Drives the web page in headless Chromium through the DevTools protocol (over a pipe, so no
// packages are needed): serves the page (or opens the page made into one file from file://),
// opens it with test switches, waits on the page's own progress and hands back what it saw.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { pathToFileURL } from "node:url";
import { demoEnd, musicStart } from "./demo_timeline.mjs";

const mimeTypes = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm",
};

const switchesScript = readFileSync(new URL("page_switches.js", import.meta.url), "utf8");
const pageFolder = new URL("../../platform/web/page/", import.meta.url);
// The page's own scripts, in the order index.html runs them; the switches go after the last.
export const pageScripts = [...readFileSync(new URL("index.html", pageFolder), "utf8")
  .matchAll(/^<script src="([\w.-]+\.js)"><\/script>$/gm)].map((match) => match[1]);
const lastScript = pageScripts.at(-1);
const pageScript = `<script src="${lastScript}"></script>\n`;
// The last script as the page made into one file holds it.
const pageScriptInline =
  `<script>\n${readFileSync(new URL(lastScript, pageFolder), "utf8")}</script>\n`;
const timeline = JSON.stringify({ demoEnd, musicStart });
const switchesElement = (switches) => `<script>\nconst zentrovaSwitches = ${JSON.stringify(switches)};\n` +
                                      `const zentrovaTimeline = ${timeline};\n${switchesScript}</script>\n`;

// Serves a folder on a free local port, with what `serving` asks for: `switches` put into the page
// right after the page's scripts (null: the page as shipped), `replaced` files (a Buffer in a
// file's place, or null for a 404) and a `held` download that stops after some bytes until
// released.
function serve(folder, serving) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "")
      || "index.html";
    let body;
    try {
      body = serving.replaced.has(name) ? serving.replaced.get(name)
                                        : readFileSync(join(folder, normalize(name)));
    } catch {
      body = null;
    }
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    if (name === "index.html" && serving.switches) {
      const switches = switchesElement(serving.switches);
      body = Buffer.from(body.toString().replace(pageScript, () => pageScript + switches));
    }
    const type = mimeTypes[extname(name)] || "application/octet-stream";
    response.writeHead(200, { "Content-Type": type, "Content-Length": body.length });
    const held = serving.held;
    if (held?.file === name) {
      response.write(body.subarray(0, held.after));
      await held.released;
      body = body.subarray(held.after);
    }
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export class Browser {
  // Starts Chromium with a new profile and a page of its own, and serves `folder` to it.
  static async open(folder) {
    const browser = new Browser();
    browser.folder = folder;
    browser.serving = { switches: null, replaced: new Map(), held: null };
    browser.server = await serve(folder, browser.serving);
    browser.origin = `http://127.0.0.1:${browser.server.address().port}`;
    browser.profile = mkdtempSync(join(tmpdir(), "zentrova-chromium-"));
    browser.process = spawn("chromium", [
      "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=no-user-gesture-required", "--mute-audio",
      "--remote-debugging-pipe", `--user-data-dir=${browser.profile}`, "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    browser.stderr = "";
    browser.process.stderr.on("data", (chunk) => { browser.stderr += chunk; });
    browser.pending = new Map();
    browser.listeners = [];
    browser.nextId = 1;
    let buffered = "";
    browser.process.stdio[4].on("data", (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        browser.receive(JSON.parse(buffered.slice(0, end)));
        buffered = buffered.slice(end + 1);
      }
    });
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    browser.session = sessionId;
    browser.console = [];
    browser.on("Runtime.consoleAPICalled", (p) => browser.console.push({
      level: p.type, text: p.args.map((a) => a.value ?? a.description ?? "").join(" ") }));
    browser.on("Runtime.exceptionThrown", (p) => browser.console.push({
      level: "error", text: p.exceptionDetails.exception?.description ?? p.exceptionDetails.text }));
    browser.on("Log.entryAdded", (p) => browser.console.push({
      level: p.entry.level, text: p.entry.url ? `${p.entry.text} (${p.entry.url})` : p.entry.text }));
    await browser.page("Runtime.enable");
    await browser.page("Log.enable");
    await browser.page("Page.enable");
    await browser.resize(1280, 800);
    return browser;
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (const [method, listener] of this.listeners) {
        if (method === message.method) listener(message.params);
      }
    }
  }

  on(method, listener) { this.listeners.push([method, listener]); }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.process.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  page(method, params = {}) { return this.send(method, params, this.session); }

  // Opens the page at `path`; with `switches` (an object, see page_switches.js) the tests' script
  // runs in it right after the page's scripts, without them the page is exactly as shipped.
  async navigate(path, switches = null) {
    if (this.file) {
      this.console.length = 0;
      await this.page("Page.navigate", { url: pathToFileURL(this.fileWith(switches)).href });
      return;
    }
    if (switches && !readFileSync(join(this.folder, "index.html"), "utf8").includes(pageScript)) {
      throw new Error(`index.html does not load ${lastScript} where the switches expect it`);
    }
    this.serving.switches = switches;
    this.console.length = 0;
    await this.page("Page.navigate", { url: this.origin + path });
  }

  // From now on `navigate` opens the page made into one file, `path`, from file:// (the address
  // asked for plays no part), in place of the served folder.
  useFile(path) { this.file = path; }

  // The one file, or a copy of it in the profile's folder with the switches right after the page's
  // scripts.
  fileWith(switches) {
    if (!switches) return this.file;
    const html = readFileSync(this.file, "utf8");
    if (!html.includes(pageScriptInline)) {
      throw new Error(`${this.file} does not hold ${lastScript} where the switches expect it`);
    }
    const copy = join(this.profile, "page.html");
    writeFileSync(copy, html.replace(pageScriptInline, () => pageScriptInline + switchesElement(switches)));
    return copy;
  }

  // Hides the page as a visitor's other tab does: a blank tab opens in front of it. show() closes
  // that tab, and the page is in front again.
  async hide() {
    ({ targetId: this.hidingTab } = await this.send("Target.createTarget", { url: "about:blank" }));
  }

  async show() {
    await this.send("Target.closeTarget", { targetId: this.hidingTab });
  }

  // Runs `source` in every page opened from now on, before any of its own scripts.
  async beforePage(source) {
    await this.page("Page.addScriptToEvaluateOnNewDocument", { source });
  }

  // The page's window size in CSS pixels.
  async resize(width, height) {
    await this.page("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: false });
  }

  // Serves `contents` in the place of `file` from now on (null: the server answers 404).
  replace(file, contents) { this.serving.replaced.set(file, contents); }

  // Holds the download of `file` after its first `after` bytes; returns the function that lets
  // the rest through.
  hold(file, after) {
    let release;
    this.serving.held = { file, after, released: new Promise((resolve) => { release = resolve; }) };
    return () => { release(); this.serving.held = null; };
  }

  // The value of an expression in the page.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.page("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true in the page, checking again whenever the page has had
  // time to draw a frame; only a hang runs into the limit.
  async until(expression, limitSeconds = 600) {
    const giveUp = Date.now() + limitSeconds * 1000;
    for (;;) {
      try {
        if (await this.evaluate(expression)) return;
      } catch { /* the page is still loading */ }
      if (Date.now() > giveUp) throw new Error(`gave up waiting for: ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  errors() { return this.console.filter((m) => m.level === "error"); }

  async close() {
    try { await this.send("Browser.close"); } catch { /* already gone */ }
    await new Promise((resolve) => {
      if (this.process.exitCode !== null) resolve(); else this.process.on("exit", resolve);
    });
    this.server.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}
