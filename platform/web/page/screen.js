// The demo's screen on the canvas, scaled by the largest whole number that fits, so every pixel
// stays square and sharp.
"use strict";

(() => {
  const page = zentrovaPage;
  const { canvas, stage } = page;
  const context = canvas.getContext("2d");
  let image = null;  // the demo's screen, sized by the demo when it loads

  function fitCanvas() {
    const scale = Math.max(1, Math.min(Math.floor(stage.clientWidth / canvas.width),
                                       Math.floor(stage.clientHeight / canvas.height)));
    canvas.style.width = canvas.width * scale + "px";
    canvas.style.height = canvas.height * scale + "px";
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  page.sizeScreen = (width, height) => {
    canvas.width = width;
    canvas.height = height;
    image = context.createImageData(width, height);
    fitCanvas();
  };

  page.showFrame = (rgba) => {
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
  };
})();
