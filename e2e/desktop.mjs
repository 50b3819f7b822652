// The desktop's own mouse and keys (xdotool) on the application's window,
// for the journeys whose behaviour is the window's: where a real click
// lands, and what keys typed at a person's pace leave in a field.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";

export function xdotool(...args) {
  const run = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(run.status, 0, `xdotool ${args.join(" ")}: ${run.stderr}`);
  return run.stdout.trim();
}

/** The desktop of `app`'s window: real clicks and keys on it. */
export function desktopOf(app) {
  const window = xdotool("search", "--onlyvisible", "--name", "^Velmora$").split("\n")[0];
  const desktop = {
    window,
    /** Brings `element` into view, moves the pointer onto its middle (or `dx` pixels into it) and clicks there. */
    async click(element, dx) {
      // Where it stands in the view: WebDriver's own rectangle is the page's.
      const r = await app.execute(
        `arguments[0].scrollIntoView({ block: "nearest" });
         const { x, y, width, height } = arguments[0].getBoundingClientRect();
         return { x, y, width, height };`,
        element,
      );
      await desktop.clickAt(r.x + (dx ?? r.width / 2), r.y + r.height / 2);
    },
    /** Clicks at a point of the window's view. */
    async clickAt(x, y) {
      xdotool("mousemove", "--window", window, String(Math.round(x)), String(Math.round(y)));
      xdotool("click", "1");
      await sleep(150);
    },
    /** Types `text` at 15 ms a key. */
    async type(text) {
      xdotool("type", "--delay", "15", text);
      await sleep(150);
    },
    async key(name) {
      xdotool("key", name);
      await sleep(300);
    },
    /** Clicks into `field` and types `text`, and waits until the field holds what was typed. */
    async typeIn(field, text) {
      await desktop.click(field);
      const start = await field.property("value");
      await desktop.type(text);
      await app.waitFor(async () => (await field.property("value")) === start + text, { what: `${JSON.stringify(text)} typed` });
    },
  };
  return desktop;
}
