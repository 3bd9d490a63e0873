// One line in place of the prompt, naming what failed (the details, if long, go to the console);
// the first failure is the one shown.
"use strict";

(() => {
  const page = zentrovaPage;

  page.fail = (message, details = "") => {
    if (page.state === "failed") return;
    if (page.state === "running") Module.zentrovaCloseAudio();  // a stopped demo falls silent
    page.state = "failed";
    if (details) console.error(`${message}: ${details}`);
    page.promptText.textContent = message;
    page.promptText.className = "hint error";
    page.promptText.setAttribute("role", "alert");
    page.prompt.classList.remove("ready");
    document.getElementById("ended").hidden = true;
    page.prompt.hidden = false;
  };
  window.addEventListener("error", (event) => page.fail(`Zentrova stopped: ${event.message}`));
  window.addEventListener("unhandledrejection", (event) => {
    page.fail(`Zentrova stopped: ${event.reason?.message ?? event.reason}`);
  });
})();
