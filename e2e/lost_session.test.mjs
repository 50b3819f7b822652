// What a journey does when the application goes away under it: the wait
// under way fails at once with the session's loss, saying whether the
// application's process still runs and quoting the end of the driver's log
// (where the application's standard error is), rather than at its deadline
// or never, and so does every later command; quitting then leaves none of
// the application's processes running, whether it ended, lost its page
// process or stopped answering.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { LostSession, startApp } from "./driver.mjs";
import { descendants, processes, stillRuns } from "./processes.mjs";
import { rendered } from "./screen.mjs";

// The web view's page process, by the name the system gives it.
const PAGE_PROCESS = "WebKitWebProces";
// Far longer than any of the losses below takes to be seen.
const LONG_WAIT_MS = 300000;

const pageProcess = (app) => processes().find((p) => p.ppid === app.program.pid && p.name === PAGE_PROCESS);

describe("a session lost with its application", () => {
  const cases = [
    {
      name: "the application's process killed",
      lose: (app) => process.kill(app.program.pid, "SIGKILL"),
      says: /(the application's process ended|invalid session id).* has ended\)/,
    },
    {
      // The driver drops the session when the page process ends (killed for
      // memory, say), though the application loads its page again and runs on.
      name: "the page process ended",
      lose: (app) => process.kill(pageProcess(app).pid, "SIGKILL"),
      says: /invalid session id.* still runs\)[^]*velmora: the page process ended/,
    },
    {
      // Its scripts held to a second, the session counts a request as
      // unanswered sooner.
      name: "the application stopped, its requests unanswered",
      prepare: (app) => app.cmd("POST", "/timeouts", { script: 1000 }),
      lose: (app) => process.kill(app.program.pid, "SIGSTOP"),
      says: /no answer in \d+ s.* still runs\)/,
    },
  ];
  for (const c of cases) {
    test(`${c.name}: the wait under way fails at once, and quitting leaves nothing running`, async () => {
      const app = await startApp();
      let family = [];
      try {
        await rendered(app);
        await c.prepare?.(app);
        family = [app.program, ...descendants(app.program.pid)];
        await c.lose(app);
        const failure = await app.waitForText("Jamais affiché", { timeout: LONG_WAIT_MS }).then(
          () => null,
          (e) => e,
        );
        assert.ok(failure instanceof LostSession, `the wait ended with ${failure?.stack}`);
        assert.match(failure.message, c.says);
        await assert.rejects(app.title(), LostSession);
      } finally {
        // With the page process started again since.
        family.push(...descendants(app.program.pid));
        await app.quit();
      }
      assert.deepEqual(family.filter((p) => stillRuns(p)), [], "still running after quit");
    });
  }
});
