// The page around the demo: the start prompt, the canvas scaled by whole numbers, Start from the
// keyboard and the mouse, the sound queue, the end. The demo (zentrova.js) calls the Module
// functions named zentrova*.
//
// Test switches in the address, for the browser tests:
//   ?times=9000,20000  start at once and draw those demo times on a virtual clock, then the end
//                      (with &hold: stay at the last one); each frame is kept as a PNG in
//                      zentrovaPage.frames, except with &hold
//   ?fps=60            start at once and draw the whole demo on a virtual clock at that rate,
//                      keeping each frame's drawing time in zentrovaPage.frameTimes
//   ?autostart         start at once on the real clock
//   ?remove=data/x     take that file out of the page's data before the start
//   ?music=44100       start nothing; render the module at that rate into zentrovaPage.music
"use strict";

var Module = {};

const zentrovaPage = (() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  let image = null;  // the demo's screen, sized by the demo when it loads
  const prompt = document.getElementById("prompt");
  const promptText = document.getElementById("prompt-text");
  const stage = document.getElementById("stage");

  const page = {
    state: "loading",  // loading, waiting, running, ended
    framesShown: 0,
    frames: [],        // test switch: [{time, png}]
    frameTimes: [],    // test switch: [{time, ms}]
    music: null,       // test switch: base64 of the rendered samples
    soundQueued: 0,    // sample frames of music handed to Web Audio
    soundOpen: false,
  };

  // The virtual clock of the test switches: the demo reads the ticks once at its start (the
  // music's start, demo time 400) and then once a frame.
  let virtualTicks = null;
  const virtualBase = 1000;
  const demoEnd = 70000, musicStart = 400;
  const times = params.get("times");
  const fps = Number(params.get("fps"));
  let schedule = null;
  if (times) {
    schedule = times.split(",").map(Number);
  } else if (fps > 0) {
    schedule = [];
    for (let i = 0; ; ++i) {
      const time = musicStart + Math.floor(i * 1000 / fps);
      schedule.push(time);
      if (time >= demoEnd) break;
    }
  }
  if (schedule) {
    const clock = params.has("hold") ? schedule : [...schedule, demoEnd];
    virtualTicks = [virtualBase, ...clock.map((t) => virtualBase + t - musicStart)];
  }
  let frameStartedAt = 0;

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
    if (page.state === "running") startPresses += 1;
  }

  function startDemo() {
    if (page.state !== "waiting") return;
    page.state = "running";
    prompt.hidden = true;
    for (const path of params.getAll("remove")) {
      try { Module.FS.unlink(path); } catch (e) { /* already missing */ }
    }
    Module.callMain([]);
  }

  document.addEventListener("keydown", (event) => {
    if (event.repeat) return;  // a key held since the start prompt is not a second press
    if (event.key === "Escape" || event.key === "Enter") {
      event.preventDefault();
      if (page.state === "waiting") startDemo(); else pressStart();
    } else if (event.key === " " && page.state === "waiting") {
      event.preventDefault();
      startDemo();
    }
  });
  prompt.addEventListener("click", startDemo);
  canvas.addEventListener("click", () => {
    if (page.state === "waiting") startDemo(); else pressStart();
  });
  document.getElementById("fullscreen").addEventListener("click", (event) => {
    event.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });

  // The sound: what the module player renders is queued on Web Audio a little ahead of time.
  const audio = { context: null, timer: 0, sources: new Set(), framesQueued: 0, startTime: 0,
                  buffer: 0 };
  const chunkFrames = 2048, queueSeconds = 0.5;
  function queueMusic() {
    const ctx = audio.context;
    while (audio.startTime + audio.framesQueued / ctx.sampleRate < ctx.currentTime + queueSeconds) {
      const count = Module._zentrova_render_music(audio.buffer, chunkFrames);
      if (count <= 0) return;
      const samples = new Int16Array(Module.HEAP16.buffer, audio.buffer, 2 * count);
      const buffer = ctx.createBuffer(2, count, ctx.sampleRate);
      const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      for (let i = 0; i < count; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(ctx.destination);
      source.onended = () => audio.sources.delete(source);
      source.start(audio.startTime + audio.framesQueued / ctx.sampleRate);
      audio.sources.add(source);
      audio.framesQueued += count;
      page.soundQueued = audio.framesQueued;
    }
  }

  Object.assign(Module, {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),

    zentrovaTicks() {
      frameStartedAt = performance.now();
      if (!virtualTicks) return Math.floor(performance.now());
      return virtualTicks.length > 1 ? virtualTicks.shift() : virtualTicks[0];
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
      const shown = page.framesShown++;
      if (schedule && shown < schedule.length) {
        const time = schedule[shown];
        page.frameTimes.push({ time, ms: performance.now() - frameStartedAt });
        if (times && !params.has("hold")) {
          page.frames.push({ time, png: canvas.toDataURL("image/png") });
        }
      }
    },

    zentrovaTakeStartPresses() {
      if (startPresses === 0) return 0;
      startPresses -= 1;
      return 1;
    },

    zentrovaEnded() {
      page.state = "ended";
      document.getElementById("ended").hidden = false;
    },

    zentrovaAudioError: "",
    zentrovaOpenAudio(rate) {
      try {
        audio.context = new AudioContext({ sampleRate: rate, latencyHint: "playback" });
      } catch (error) {
        Module.zentrovaAudioError = String(error.message || error);
        return false;
      }
      audio.buffer = Module._malloc(chunkFrames * 4);
      audio.startTime = audio.context.currentTime + 0.02;
      audio.timer = setInterval(queueMusic, 100);
      page.soundOpen = true;
      // The first chunks are queued after the module has loaded, when the demo's first frame runs.
      setTimeout(queueMusic, 0);
      return true;
    },

    zentrovaCloseAudio() {
      if (!audio.context) return;
      clearInterval(audio.timer);
      for (const source of audio.sources) source.stop();
      audio.sources.clear();
      audio.context.close();
      audio.context = null;
      page.soundOpen = false;
    },

    onRuntimeInitialized() {
      const musicRate = Number(params.get("music"));
      if (musicRate > 0) {
        renderMusicForTest(musicRate);
        return;
      }
      page.state = "waiting";
      if (schedule || params.has("autostart")) {
        startDemo();
        return;
      }
      promptText.textContent = "Click or press Enter to start (with sound)";
      prompt.hidden = false;
    },
  });

  // The module from its start to the demo's end, as the capture tool's WAV holds it.
  function renderMusicForTest(rate) {
    const frames = Math.floor((demoEnd - musicStart) * rate / 1000);
    const all = new Int16Array(2 * frames);
    const chunk = Module._malloc(chunkFrames * 4);
    if (Module.ccall("zentrova_open_music", "number", ["string", "number"],
                     ["data/zentrova.xm", rate])) {
      for (let done = 0; done < frames;) {
        const count = Module._zentrova_render_music(chunk, Math.min(chunkFrames, frames - done));
        if (count <= 0) break;
        all.set(new Int16Array(Module.HEAP16.buffer, chunk, 2 * count), 2 * done);
        done += count;
      }
    }
    Module._free(chunk);
    const bytes = new Uint8Array(all.buffer);
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    page.music = btoa(text);
    page.state = "ended";
  }

  return page;
})();
