// Drives the web page in headless Chromium through the DevTools protocol (over a pipe, so no
// packages are needed): serves the page, opens it with test switches, waits on the page's own
// progress and hands back what it saw.
import { spawn } from "node:child_process";
import { createReadStream, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";

const mimeTypes = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
};

// Serves a folder on a free local port.
function serve(folder) {
  const server = createServer((request, response) => {
    const path = join(folder, normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)));
    try {
      if (!statSync(path).isFile()) throw new Error("not a file");
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": mimeTypes[extname(path)] || "application/octet-stream" });
    createReadStream(path).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export class Browser {
  // Starts Chromium with a new profile and a page of its own, and serves `folder` to it.
  static async open(folder) {
    const browser = new Browser();
    browser.server = await serve(folder);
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
    await browser.page("Emulation.setDeviceMetricsOverride",
                       { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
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

  async navigate(path) {
    this.console.length = 0;
    await this.page("Page.navigate", { url: this.origin + path });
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
