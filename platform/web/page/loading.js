// The wasm (the pictures and the module are inside it) is fetched here rather than by
// zentrova.js, so that the page can count its bytes from the first moment and say when it
// fails; zentrova.js, fetched meanwhile (index.html preloads it), is run once it has arrived.
// The page made into one file carries both in itself, each in an element that does not run (the
// wasm as base64): nothing is fetched, so it opens from file:// too. In a browser without
// WebAssembly neither is loaded: zentrova.js would only fail there, and throw while failing.
"use strict";

(() => {
  const page = zentrovaPage;
  const wasmFile = { name: "zentrova.wasm", loaded: 0, total: 0 };

  function showProgress() {
    if (page.state !== "loading") return;
    const { loaded, total } = wasmFile;
    page.promptText.textContent = total > 0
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
        (error) => page.fail(`Cannot start zentrova.wasm: ${error.name}`, error.message));
      return {};
    };
  }

  // Called once the Module functions are in place.
  page.load = async () => {
    if (typeof WebAssembly !== "object") {
      page.fail("Cannot start zentrova.wasm: this browser has no WebAssembly");
      return;
    }
    const carried = document.getElementById("zentrova-wasm");
    if (carried) {
      useWasm(Uint8Array.from(atob(carried.textContent), (c) => c.charCodeAt(0)));
      const script = document.createElement("script");
      script.textContent = document.getElementById("zentrova-js").textContent;
      document.body.append(script);
      return;
    }
    let wasm;
    try {
      wasm = await download(wasmFile);
    } catch (error) {
      page.fail(error.message);
      return;
    }
    useWasm(wasm);
    const script = document.createElement("script");
    script.src = "zentrova.js";
    script.onerror = () => page.fail("Cannot load zentrova.js");
    document.body.append(script);
  };

  // The demo is loaded: the start prompt.
  page.ready = () => {
    if (page.state !== "loading") return;
    page.state = "waiting";
    page.promptText.textContent = "Click, Enter or Space to start (with sound)";
    page.prompt.classList.add("ready");
  };
})();
