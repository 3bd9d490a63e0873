// What the page's scripts share. index.html runs them one after another, this one first, each
// adding its part to zentrovaPage: failure.js (naming what failed), loading.js (the wasm and the
// start prompt), screen.js (the canvas), input.js (Start, the end, full screen), sound.js (the
// music on Web Audio), and last bridge.js, which gives the demo (zentrova.js) the Module
// functions it calls and has the loading start once the page is read.
"use strict";

var Module = {};

const zentrovaPage = {
  state: "loading",  // loading, waiting, running, ended, failed
  stage: document.getElementById("stage"),
  canvas: document.getElementById("screen"),
  prompt: document.getElementById("prompt"),
  promptText: document.getElementById("prompt-text"),
};
