// Shared test setup: unmount what each test rendered, so that screens of one
// test never leak into the next.
import { afterEach } from "vitest";
import { cleanup } from "@testing-library/react";

afterEach(() => {
  cleanup();
});

// jsdom has no scrolling and no printing; the page calls both.
window.scrollTo = () => {};
window.print = () => {};
// Nor does it lay anything out, so there is nothing to scroll into view.
Element.prototype.scrollIntoView = () => {};
