// The page around the demo: it fetches the demo's wasm itself, showing the progress and naming
// whatever fails; then the start prompt, the canvas scaled by whole numbers, Start from the
// keyboard and the mouse, the sound queue, the end. The demo (zentrova.js) calls the Module
// functions named zentrova*.
"use strict";

var Module = {};

(() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  let image = null;  // the demo's screen, sized by the demo when it loads
  const prompt = document.getElementById("prompt");
  const promptText = document.getElementById("prompt-text");
  const stage = document.getElementById("stage");

  let state = "loading";  // loading, waiting, running, ended, failed

  // One line in place of the prompt, naming what failed (the details, if long, go to the console);
  // the first failure is the one shown.
  function fail(message, details = "") {
    if (state === "failed") return;
    if (state === "running") Module.zentrovaCloseAudio();  // a stopped demo falls silent
    state = "failed";
    if (details) console.error(`${message}: ${details}`);
    promptText.textContent = message;
    promptText.className = "hint error";
    promptText.setAttribute("role", "alert");
    prompt.classList.remove("ready");
    document.getElementById("ended").hidden = true;
    prompt.hidden = false;
  }
  window.addEventListener("error", (event) => fail(`Zentrova stopped: ${event.message}`));
  window.addEventListener("unhandledrejection", (event) => {
    fail(`Zentrova stopped: ${event.reason?.message ?? event.reason}`);
  });

  // The wasm (the pictures and the module are inside it) is fetched here rather than by
  // zentrova.js, so that the page can count its bytes from the first moment and say when it
  // fails; zentrova.js, fetched meanwhile (index.html preloads it), is run once it has arrived.
  // The page made into one file carries the wasm in itself, as base64 in an element, and
  // zentrova.js right after this script: nothing is fetched, so it opens from file:// too.
  const wasmFile = { name: "zentrova.wasm", loaded: 0, total: 0 };

  function showProgress() {
    if (state !== "loading") return;
    const { loaded, total } = wasmFile;
    promptText.textContent = total > 0
      ? `Loading… ${Math.min(99, Math.floor(100 * loaded / total))} %`
      : `Loading… ${Math.round(loaded / 1024)} KB`;
  }

  async function download(item) {
    let response;
    try {
      response = await fetch(item.name);
    } catch (error) {
      throw new Error(`Cannot load ${item.name}: ${error.message}`);
    }
    if (!response.ok) {
      throw new Error(`Cannot load ${item.name}: ${response.status} ${response.statusText}`.trim());
    }
    // A compressed response's length is not what the reader counts.
    if (!response.headers.has("Content-Encoding")) {
      item.total = Number(response.headers.get("Content-Length")) || 0;
    }
    const parts = [];
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        item.loaded += value.length;
        showProgress();
      }
    } catch (error) {
      throw new Error(`Cannot load ${item.name}: ${error.message}`);
    }
    const bytes = new Uint8Array(item.loaded);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes.buffer;
  }

  // zentrova.js asks for the wasm's instance here, and gets it from these bytes.
  function useWasm(wasm) {
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then(
        ({ instance, module }) => receive(instance, module),
        (error) => fail(`Cannot start zentrova.wasm: ${error.name}`, error.message));
      return {};
    };
  }

  async function load() {
    const carried = document.getElementById("zentrova-wasm");
    if (carried) {
      useWasm(Uint8Array.from(atob(carried.textContent), (c) => c.charCodeAt(0)));
      return;
    }
    let wasm;
    try {
      wasm = await download(wasmFile);
    } catch (error) {
      fail(error.message);
      return;
    }
    useWasm(wasm);
    const script = document.createElement("script");
    script.src = "zentrova.js";
    script.onerror = () => fail("Cannot load zentrova.js");
    document.body.append(script);
  }

  // Scales the canvas by the largest whole number that fits, so every pixel stays square and sharp.
  function fitCanvas() {
    const scale = Math.max(1, Math.min(Math.floor(stage.clientWidth / canvas.width),
                                       Math.floor(stage.clientHeight / canvas.height)));
    canvas.style.width = canvas.width * scale + "px";
    canvas.style.height = canvas.height * scale + "px";
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  let startPresses = 0;
  function pressStart() {
    if (state === "running") startPresses += 1;
  }

  function startDemo() {
    if (state !== "waiting") return;
    state = "running";
    prompt.hidden = true;
    Module.callMain([]);
  }

  // The prompt names click, Enter and Space; Escape there is left to the browser (it leaves full
  // screen). While the demo runs, Escape, Enter and a click on it are the handheld's Start.
  document.addEventListener("keydown", (event) => {
    if (event.repeat) return;  // a key held since the start prompt is not a second press
    if (state === "waiting" && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      startDemo();
    } else if (state === "running" && (event.key === "Escape" || event.key === "Enter")) {
      event.preventDefault();
      pressStart();
    }
  });
  prompt.addEventListener("click", startDemo);
  canvas.addEventListener("click", () => {
    if (state === "waiting") startDemo(); else pressStart();
  });
  document.getElementById("fullscreen").addEventListener("click", (event) => {
    event.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });

  // The sound: what the module player renders is queued on Web Audio a little ahead of time.
  // Each chunk starts where the one before it ends, unless that moment has passed (the page was
  // held up and the queue ran dry): then the music goes on from a moment just ahead. Or the demo's
  // clock went on without a sound that stood still (the audio suspended) and asks the music to
  // skip ahead to the picture: the frames skipped are rendered and dropped before the next chunk.
  // Each stretch of music played without a break is anchored: where it starts on the audio's
  // clock, the music's position there and how long it is.
  const audio = { context: null, timer: 0, sources: new Set(), musicFrames: 0, nextStart: 0,
                  anchors: [], ended: false, buffer: 0, skipFrames: 0, error: "" };
  const chunkFrames = 2048, queueSeconds = 0.5, leadSeconds = 0.05;
  // A canvas drawn in a frame's callback reaches the screen at the next refresh in Firefox;
  // Chromium composites it then and shows it at the one after (as bench/av_sync.sh measured
  // them: with one frame for both, Chromium's picture came 11-32 ms after its sound; with two,
  // Firefox's came 10-20 ms before it).
  const framesToScreen = navigator.userAgent.includes("Firefox/") ? 1 : 2;

  // Renders and drops the frames the demo asked to skip; how many it skipped.
  function skipMusic() {
    let skipped = 0;
    while (audio.skipFrames > 0) {
      const count = Module._zentrova_render_music(audio.buffer,
                                                  Math.min(chunkFrames, audio.skipFrames));
      if (count <= 0) break;
      audio.skipFrames -= count;
      audio.musicFrames += count;
      skipped += count;
    }
    audio.skipFrames = 0;
    return skipped;
  }

  function queueMusic() {
    const ctx = audio.context;
    while (ctx && !audio.ended &&
           (audio.anchors.length === 0 || audio.nextStart < ctx.currentTime + queueSeconds)) {
      const skipped = skipMusic();
      const count = Module._zentrova_render_music(audio.buffer, chunkFrames);
      if (count <= 0) {
        audio.ended = true;
        return;
      }
      const samples = new Int16Array(Module.HEAP16.buffer, audio.buffer, 2 * count);
      const buffer = ctx.createBuffer(2, count, ctx.sampleRate);
      const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      for (let i = 0; i < count; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      const dry = audio.anchors.length === 0 || audio.nextStart < ctx.currentTime + leadSeconds / 2;
      if (dry) audio.nextStart = ctx.currentTime + leadSeconds;
      if (dry || skipped > 0) {
        audio.anchors.push({ from: audio.nextStart, position: audio.musicFrames / ctx.sampleRate,
                             length: 0 });
      }
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(ctx.destination);
      source.onended = () => audio.sources.delete(source);
      source.start(audio.nextStart);
      audio.sources.add(source);
      audio.nextStart += count / ctx.sampleRate;
      audio.musicFrames += count;
      audio.anchors[audio.anchors.length - 1].length += count / ctx.sampleRate;
    }
  }

  // The music's position (seconds) heard at the audio clock's time `at`, or null before it starts.
  function musicAt(at) {
    for (let i = audio.anchors.length - 1; i >= 0; --i) {
      const anchor = audio.anchors[i];
      if (anchor.from <= at) return anchor.position + Math.min(at - anchor.from, anchor.length);
    }
    return null;
  }

  Object.assign(Module, {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(`Zentrova stopped: ${what}`),

    zentrovaTicks() {
      return Math.floor(performance.now());
    },

    zentrovaScreenSize(width, height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      fitCanvas();
    },

    zentrovaShowFrame(rgba) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
    },

    zentrovaTakeStartPresses() {
      if (startPresses === 0) return 0;
      startPresses -= 1;
      return 1;
    },

    zentrovaEnded() {
      state = "ended";
      document.getElementById("ended").hidden = false;
    },

    // Returns the rate the audio opened at, 0 when it cannot open (zentrovaAudioError says why).
    zentrovaOpenAudio(rate) {
      try {
        audio.context = new AudioContext({ sampleRate: rate, latencyHint: "playback" });
      } catch (error) {
        try {
          audio.context = new AudioContext({ latencyHint: "playback" });
        } catch (again) {
          audio.error = String(again.message || again);
          return 0;
        }
      }
      audio.buffer = Module._malloc(chunkFrames * 4);
      audio.timer = setInterval(queueMusic, 100);
      // The first chunks are queued after the module has loaded, when the demo's first frame runs.
      setTimeout(queueMusic, 0);
      return audio.context.sampleRate;
    },

    zentrovaAudioError() {
      return audio.error;
    },

    // The sound being heard now, as page_bridge.h's PageHeard lays it out, or null when no
    // music is heard (not yet or no longer). While the audio is suspended (by the browser, or
    // the system taking the output) its clock and so the position stand still.
    zentrovaHeard() {
      const ctx = audio.context;
      if (!ctx || ctx.state === "closed") return null;
      // The audio clock's time being heard now: the output stamp run on to now, unless it has the
      // sound being rendered heard at once (Firefox takes the output's latency off both of the
      // stamp's times, which cancels it out); then the latency is taken off the clock here.
      const at = performance.now();
      const latency = ctx.outputLatency || ctx.baseLatency || 0;
      let contextTime = ctx.currentTime - latency;
      const stamp = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : null;
      if (stamp && stamp.contextTime > 0 && stamp.performanceTime > 0) {
        const fromStamp = stamp.contextTime + (at - stamp.performanceTime) / 1000;
        if (fromStamp < ctx.currentTime - latency / 2) contextTime = fromStamp;
      }
      const position = musicAt(contextTime);
      const last = audio.anchors[audio.anchors.length - 1];
      if (position === null || (audio.ended && position >= last.position + last.length)) {
        return null;
      }
      return { positionMs: Math.floor(position * 1000), tick: Math.floor(at),
               refreshesToScreen: framesToScreen };
    },

    // The demo's clock went on without the sound, which is `ms` behind the picture: the music
    // skips that far, after what is queued.
    zentrovaSkipMusic(ms) {
      if (audio.context) audio.skipFrames += Math.round(ms * audio.context.sampleRate / 1000);
    },

    zentrovaCloseAudio() {
      if (!audio.context) return;
      clearInterval(audio.timer);
      for (const source of audio.sources) source.stop();
      audio.sources.clear();
      audio.context.close();
      audio.context = null;
    },

    onRuntimeInitialized() {
      if (state !== "loading") return;
      state = "waiting";
      promptText.textContent = "Click, Enter or Space to start (with sound)";
      prompt.classList.add("ready");
    },
  });

  load();
})();
