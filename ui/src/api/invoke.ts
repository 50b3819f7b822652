// The single call into the host: hands a command name and its argument object
// (and, for the import, the chosen file itself) to the bridge the desktop
// shell injects, and returns the bridge's promise
// (resolved with the command's JSON value, rejected with the host's text).

export type InvokeArgs = Record<string, unknown>;

/**
 * `body`: a file sent as it is, for the commands whose argument it fills (the
 * import's dump): a Blob, or its bytes already read (which the bridge sends
 * from where they lie, without fetching them back).
 */
export interface InvokeOptions {
  body?: Blob | ArrayBuffer;
}

interface VelmoraBridge {
  invoke(command: string, args: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    velmoraBridge?: VelmoraBridge;
  }
}

const NO_BRIDGE = "Le pont vers l'application est indisponible.";

/** Calls the host command `command`; rejects when the bridge is absent or throws. */
export function invoke<T>(command: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<T> {
  const bridge = window.velmoraBridge;
  if (!bridge) return Promise.reject(NO_BRIDGE);
  try {
    const pending = options === undefined ? bridge.invoke(command, args) : bridge.invoke(command, args, options);
    return pending as Promise<T>;
  } catch (e) {
    return Promise.reject(e);
  }
}
