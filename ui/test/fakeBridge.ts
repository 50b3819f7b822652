// A stand-in for the shell's bridge: each command answers through a handler
// given by the test; every call is recorded. A command without a handler
// rejects the way the shell does, and also fails the test that made it (see
// setup.ts): a screen that starts calling a new command must not pass quietly
// on its error path. A test about that error path names the command in
// `expectUnhandled`.
import { vi } from "vitest";

import type { InvokeOptions } from "../src/api/invoke";

export type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  calls: Array<{ command: string; args: Record<string, unknown>; body?: InvokeOptions["body"] }>;
  handlers: Record<string, Handler>;
  callsOf(command: string): Array<Record<string, unknown>>;
  /** Commands this test calls on purpose without a handler. */
  expectUnhandled: Set<string>;
}

let unhandledCalls: string[] = [];

/** The commands called without a handler since the last call, forgotten as they are read. */
export function takeUnhandledCalls(): string[] {
  const taken = unhandledCalls;
  unhandledCalls = [];
  return taken;
}

/** Installs a fake bridge on window; a handler's throw becomes a rejection with the thrown value. */
export function installBridge(handlers: Record<string, Handler> = {}): FakeBridge {
  const fake: FakeBridge = {
    calls: [],
    handlers,
    callsOf: (command) => fake.calls.filter((c) => c.command === command).map((c) => c.args),
    expectUnhandled: new Set(),
  };
  window.velmoraBridge = {
    invoke: vi.fn((command: string, args: Record<string, unknown>, options?: InvokeOptions) => {
      fake.calls.push(options?.body === undefined ? { command, args } : { command, args, body: options.body });
      const handler = fake.handlers[command];
      if (!handler) {
        if (!fake.expectUnhandled.has(command)) unhandledCalls.push(command);
        return Promise.reject(`unknown command: ${command}`);
      }
      try {
        return Promise.resolve(handler(args));
      } catch (e) {
        return Promise.reject(e);
      }
    }),
  };
  return fake;
}

export function removeBridge(): void {
  delete window.velmoraBridge;
}

export interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
