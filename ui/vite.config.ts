// Page build: writes exactly index.html, one JS module, one style sheet and
// the seven Inter font subsets into ../dist, which the host embeds as is.
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    // data: URLs would hide fonts inside the CSS and change the file set.
    assetsInlineLimit: 0,
    // No preload helper: the page is one module.
    modulePreload: false,
    rolldownOptions: {
      output: { codeSplitting: false },
    },
  },
  test: {
    environment: "jsdom",
    setupFiles: ["./test/setup.ts"],
    // Screens render in jsdom; a busy build machine can make one test take
    // several seconds without anything being wrong.
    testTimeout: 30_000,
    reporters: ["default", "./test/summary-reporter.ts"],
  },
});
