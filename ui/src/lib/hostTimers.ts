// Whether the timers that end in a command to the host must wait: true under
// the lock, where the screens stay mounted but nothing of them may act.
import { createContext, useContext } from "react";

export const HostTimersPaused = createContext(false);

/** True while the screen's timers that call the host must not run. */
export function useHostTimersPaused(): boolean {
  return useContext(HostTimersPaused);
}
