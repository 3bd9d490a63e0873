// The sound: what the module player renders is queued on Web Audio a little ahead of time.
// Each chunk starts where the one before it ends, unless that moment has passed (the page was
// held up and the queue ran dry): then the music goes on from a moment just ahead. Or the demo's
// clock went on without a sound that stood still (the audio suspended) and asks the music to
// skip ahead to the picture: the frames skipped are rendered and dropped before the next chunk.
// In a hidden tab the browser runs the page's timers as seldom as once a second, and its frames
// not at all; unless the tab is heard, the queue runs dry between them. The music then keeps its
// place on the audio's clock, which runs on: the frames it missed are rendered and dropped, so
// that when the tab comes back the demo's clock finds the music where the picture left it plus
// the time away.
// Each stretch of music played without a break is anchored: where it starts on the audio's
// clock, the music's position there and how long it is.
"use strict";

(() => {
  const audio = { context: null, timer: 0, sources: new Set(), musicFrames: 0, nextStart: 0,
                  anchors: [], ended: false, buffer: 0, skipFrames: 0, error: "",
                  hiddenSinceRefill: document.hidden };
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

  // A queue that ran dry while the tab was hidden: the music goes on from where it will be by the
  // time the next chunk starts, however long skipping there takes. The frames it skipped.
  function keepPlace(ctx) {
    let skipped = 0;
    while (audio.nextStart < ctx.currentTime + leadSeconds / 2) {
      const from = ctx.currentTime + leadSeconds;
      audio.skipFrames += Math.round((from - audio.nextStart) * ctx.sampleRate);
      audio.nextStart = from;
      const count = skipMusic();
      if (count <= 0) break;  // the music has ended
      skipped += count;
    }
    return skipped;
  }

  function queueMusic() {
    const ctx = audio.context;
    const wasHidden = audio.hiddenSinceRefill;
    audio.hiddenSinceRefill = document.hidden;
    while (ctx && !audio.ended &&
           (audio.anchors.length === 0 || audio.nextStart < ctx.currentTime + queueSeconds)) {
      const skipped = (wasHidden && audio.anchors.length > 0 ? keepPlace(ctx) : 0) + skipMusic();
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

  // A tab hidden since the last refill counts as hidden at the next; one that comes back is
  // refilled at once, before its frames run again.
  function onVisibilityChange() {
    if (document.hidden) {
      audio.hiddenSinceRefill = true;
    } else {
      queueMusic();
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

  zentrovaPage.sound = {
    // The rate the audio opened at, 0 when it cannot open (then error says why).
    open(rate) {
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
      document.addEventListener("visibilitychange", onVisibilityChange);
      // The first chunks are queued after the module has loaded, when the demo's first frame runs.
      setTimeout(queueMusic, 0);
      return audio.context.sampleRate;
    },

    error: () => audio.error,

    // The sound being heard now, or null when no music is heard (not yet or no longer). While
    // the audio is suspended (by the browser, or the system taking the output) its clock and so
    // the position stand still.
    heard() {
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

    // The music skips `ms` ahead, after what is queued.
    skip(ms) {
      if (audio.context) audio.skipFrames += Math.round(ms * audio.context.sampleRate / 1000);
    },

    close() {
      if (!audio.context) return;
      clearInterval(audio.timer);
      document.removeEventListener("visibilitychange", onVisibilityChange);
      for (const source of audio.sources) source.stop();
      audio.sources.clear();
      audio.context.close();
      audio.context = null;
    },
  };
})();
