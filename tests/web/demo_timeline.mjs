// The demo's times that the tests' schedules follow, as the native capture tool prints them
// (zentrova-capture --timeline, the program ZENTROVA_CAPTURE names): the music's start and the
// demo's end, in milliseconds of demo time.
import { execFileSync } from "node:child_process";

const capture = process.env.ZENTROVA_CAPTURE;
if (!capture) throw new Error("ZENTROVA_CAPTURE is not set");
const lines = execFileSync(capture, ["--timeline"], { encoding: "utf8" }).split("\n");
const value = (name) => {
  const line = lines.find((l) => l.startsWith(`${name} `));
  if (!line) throw new Error(`zentrova-capture --timeline gave no ${name}`);
  return Number(line.split(" ")[1]);
};

export const musicStart = value("music_start");
export const demoEnd = value("demo_end");
