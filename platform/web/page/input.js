// The viewer's keys and clicks: the start prompt starts the demo, and while it runs they are the
// handheld's Start, counted until the demo takes them; the end; full screen.
"use strict";

(() => {
  const page = zentrovaPage;
  let startPresses = 0;

  function pressStart() {
    if (page.state === "running") startPresses += 1;
  }

  function startDemo() {
    if (page.state !== "waiting") return;
    page.state = "running";
    page.prompt.hidden = true;
    Module.callMain([]);
  }

  // The prompt names click, Enter and Space; Escape there is left to the browser (it leaves full
  // screen). While the demo runs, Escape, Enter and a click on it are the handheld's Start.
  document.addEventListener("keydown", (event) => {
    if (event.repeat) return;  // a key held since the start prompt is not a second press
    if (page.state === "waiting" && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      startDemo();
    } else if (page.state === "running" && (event.key === "Escape" || event.key === "Enter")) {
      event.preventDefault();
      pressStart();
    }
  });
  page.prompt.addEventListener("click", startDemo);
  page.canvas.addEventListener("click", () => {
    if (page.state === "waiting") startDemo(); else pressStart();
  });
  document.getElementById("fullscreen").addEventListener("click", (event) => {
    event.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else page.stage.requestFullscreen().catch(() => {});
  });

  // One press at a time: 1 while any are left.
  page.takeStartPress = () => {
    if (startPresses === 0) return 0;
    startPresses -= 1;
    return 1;
  };

  page.end = () => {
    page.state = "ended";
    document.getElementById("ended").hidden = false;
  };
})();
