// The web page tests' switches, run in the page right after the page's scripts (the tests' server
// puts this script there, after lines that set zentrovaSwitches and zentrovaTimeline, the demo's
// music start and end as the capture tool gives them; the shipped page never loads it). They
// wrap the page's Module functions and record what the page did in zentrovaTest:
//   times: [9000, 20000]  start at once and draw those demo times on a virtual clock, then the
//                         end (with hold: stay at the last one); each frame is kept as a PNG in
//                         zentrovaTest.frames, except with hold
//   fps: 60               start at once and draw the whole demo on a virtual clock at that rate,
//                         keeping each frame's drawing time in zentrovaTest.frameTimes
//   autostart: true       start at once on the page's own clock
//   remove: ["data/x"]    take those files out of the page's data before the start
//   music: 44100          start nothing; render the module at that rate into zentrovaTest.music
//   noAudio: "why"        the page's audio cannot open, the browser giving that reason
// With no switch the page runs as a visitor's does and the record only watches it. The record
// also holds the page's audio context, the sound the page last reported, and two ways to stop
// the audio's clock: zentrovaTest.audio.suspend() as a browser does, or freezeAudio(), which
// keeps the context running but its time standing still (thawAudio() lets it go on).
"use strict";

const zentrovaTest = (() => {
  const switches = zentrovaSwitches;
  const test = {
    state: "loading",  // loading, waiting, running, ended: what the page's callbacks said
    framesShown: 0,
    lastTicks: null,   // the clock's last reading, as the demo got it
    frames: [],        // [{time, png}]
    frameTimes: [],    // [{time, ms}]
    soundQueued: 0,    // sample frames of music rendered for Web Audio
    soundOpen: false,
    soundRate: 0,      // the rate the page's audio opened at
    soundChunks: [],   // [start, end, audio time when scheduled] of every chunk of music
    music: null,       // base64 of the rendered samples
    audio: null,       // the page's AudioContext
    heard: null,       // {at, ms}: the sound the page last reported, at its tick
    firstHeard: null,  // and the first
    startedAt: null,   // performance.now() when the demo started and when it ended
    endedAt: null,
  };
  const { demoEnd, musicStart } = zentrovaTimeline;

  // The virtual clock: the demo reads the ticks once at its start (the music's start, demo time
  // 400) and then once a frame.
  let schedule = null;
  if (switches.times) {
    schedule = switches.times;
  } else if (switches.fps) {
    schedule = [];
    for (let i = 0; ; ++i) {
      const time = musicStart + Math.floor(i * 1000 / switches.fps);
      schedule.push(time);
      if (time >= demoEnd) break;
    }
  }
  const virtualBase = 1000;
  const clock = schedule && (switches.hold ? schedule : [...schedule, demoEnd]);
  const virtualTicks = clock && [virtualBase, ...clock.map((t) => virtualBase + t - musicStart)];
  let frameStartedAt = 0;

  // Replaces Module[name] by make(the page's own function).
  const wrap = (name, make) => { Module[name] = make(Module[name]); };

  wrap("zentrovaTicks", (own) => () => {
    frameStartedAt = performance.now();
    if (!virtualTicks) test.lastTicks = own();
    else test.lastTicks = virtualTicks.length > 1 ? virtualTicks.shift() : virtualTicks[0];
    return test.lastTicks;
  });

  wrap("zentrovaShowFrame", (own) => (...args) => {
    own(...args);
    const shown = test.framesShown++;
    if (schedule && shown < schedule.length) {
      const time = schedule[shown];
      test.frameTimes.push({ time, ms: performance.now() - frameStartedAt });
      if (switches.times && !switches.hold) {
        test.frames.push({ time, png: Module.canvas.toDataURL("image/png") });
      }
    }
  });

  wrap("zentrovaEnded", (own) => () => {
    own();
    test.state = "ended";
    test.endedAt = performance.now();
  });

  // The page's audio context, and a clock of it that can be made to stand still while it runs.
  let frozen = null;
  window.AudioContext = class extends window.AudioContext {
    constructor(...args) {
      if (switches.noAudio) throw new DOMException(switches.noAudio, "NotSupportedError");
      super(...args);
      test.audio = this;
    }
    get currentTime() { return frozen ? frozen.currentTime : super.currentTime; }
    getOutputTimestamp() { return frozen ? frozen.stamp : super.getOutputTimestamp(); }
  };
  test.freezeAudio = () => {
    frozen = { currentTime: test.audio.currentTime, stamp: test.audio.getOutputTimestamp() };
  };
  test.thawAudio = () => { frozen = null; };

  wrap("zentrovaOpenAudio", (own) => (rate) => {
    test.soundRate = own(rate);
    test.soundOpen = test.soundRate > 0;
    return test.soundRate;
  });

  // On the virtual clock the picture must not follow the sound.
  wrap("zentrovaHeard", (own) => () => {
    if (virtualTicks) return null;
    const heard = own();
    if (heard) test.heard = { ms: heard.positionMs, at: heard.tick };
    test.firstHeard ??= test.heard;
    return heard;
  });

  // Every chunk the page hands to Web Audio, with when it was handed over.
  const startSource = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    test.soundChunks.push([when, when + this.buffer.duration, this.context.currentTime]);
    return startSource.call(this, when, ...rest);
  };

  wrap("zentrovaCloseAudio", (own) => () => {
    own();
    test.soundOpen = false;
  });

  // The functions zentrova.js gives are there once the runtime is.
  wrap("onRuntimeInitialized", (own) => () => {
    const render = Module._zentrova_render_music;
    wrap("_zentrova_render_music", (ownRender) => (samples, count) => {
      const rendered = ownRender(samples, count);
      test.soundQueued += Math.max(0, rendered);
      return rendered;
    });
    wrap("callMain", (ownMain) => (args) => {
      for (const path of switches.remove ?? []) {
        try { Module.FS.unlink(path); } catch (e) { /* already missing */ }
      }
      test.state = "running";
      test.startedAt = performance.now();
      return ownMain(args);
    });
    own();
    if (test.state === "loading") test.state = "waiting";
    if (switches.music) {
      renderMusic(switches.music, render);
    } else if (schedule || switches.autostart) {
      document.getElementById("prompt").click();
    }
  });

  // The module from its start to the demo's end, as the capture tool's WAV holds it.
  function renderMusic(rate, render) {
    const chunkFrames = 2048;
    const frames = Math.floor((demoEnd - musicStart) * rate / 1000);
    const all = new Int16Array(2 * frames);
    const chunk = Module._malloc(chunkFrames * 4);
    if (Module.ccall("zentrova_open_music", "number", ["string", "number"],
                     ["data/zentrova.xm", rate])) {
      for (let done = 0; done < frames;) {
        const count = render(chunk, Math.min(chunkFrames, frames - done));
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
    test.music = btoa(text);
    test.state = "ended";
  }

  return test;
})();
