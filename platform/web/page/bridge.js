// The bridge: the Module functions the demo calls, in the order of platform/web/page_bridge.h
// (which says how the demo calls each and lays out what zentrovaHeard reports), then what
// emscripten's runtime reads from Module. The test switches (tests/web/page_switches.js) wrap
// some of these by name. Last, the loading starts once the page is read, with everything in
// place, the switches too.
"use strict";

(() => {
  const page = zentrovaPage;

  Object.assign(Module, {
    // Milliseconds on the page's clock.
    zentrovaTicks: () => Math.floor(performance.now()),
    // The canvas takes the demo's screen size.
    zentrovaScreenSize: (width, height) => page.sizeScreen(width, height),
    // Puts a frame (8-bit RGBA) on the canvas.
    zentrovaShowFrame: (rgba) => page.showFrame(rgba),
    // 1 for each Start the viewer gave while the demo ran, one a call; else 0.
    zentrovaTakeStartPresses: () => page.takeStartPress(),
    // The demo has ended: the page shows its end.
    zentrovaEnded: () => page.end(),
    // Opens the audio: the rate it opened at, 0 when it cannot.
    zentrovaOpenAudio: (rate) => page.sound.open(rate),
    // Why the audio did not open.
    zentrovaAudioError: () => page.sound.error(),
    // The sound being heard, as PageHeard's slots ({ positionMs, tick, refreshesToScreen }), or
    // null while no music is heard.
    zentrovaHeard: () => page.sound.heard(),
    // The demo's clock went on without the sound, which is `ms` behind the picture: the music
    // skips that far.
    zentrovaSkipMusic: (ms) => page.sound.skip(ms),
    // Stops the sound and closes the audio.
    zentrovaCloseAudio: () => page.sound.close(),

    canvas: page.canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => page.fail(`Zentrova stopped: ${what}`),
    onRuntimeInitialized: () => page.ready(),
  });

  document.addEventListener("DOMContentLoaded", page.load);
})();
