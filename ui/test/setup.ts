// Shared test setup: unmount what each test rendered, so that screens of one
// test never leak into the next.
import { afterEach } from "vitest";
import { cleanup } from "@testing-library/react";

import { takeUnhandledCalls } from "./fakeBridge";

afterEach(() => {
  cleanup();
  const unhandled = takeUnhandledCalls();
  if (unhandled.length > 0) {
    throw new Error(`commands called without a handler in the fake bridge: ${[...new Set(unhandled)].join(", ")}`);
  }
});

// jsdom has no scrolling and no printing; the page calls both.
window.scrollTo = () => {};
window.print = () => {};
// Nor does it lay anything out, so there is nothing to scroll into view.
Element.prototype.scrollIntoView = () => {};
