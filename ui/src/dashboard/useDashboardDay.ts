// What keeps the dashboard current while it stays open: the day it shows,
// renewed at local midnight, and a count of the times the page was shown
// again (the window regains focus, the document becomes visible, the lock
// goes), at each of which its counts are read afresh. Under the lock nothing
// runs: the page is hidden and may not call the host; the lock's end counts
// as being shown again.
import { useEffect, useState } from "react";
import { useHostTimersPaused } from "../lib/hostTimers";

export interface DashboardDay {
  today: Date;
  /** Changes each time the page is shown again or the day turns. */
  shownKey: number;
}

/** The milliseconds from `now` to the next local midnight. */
export function msUntilMidnight(now: Date): number {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return midnight.getTime() - now.getTime();
}

export function useDashboardDay(): DashboardDay {
  const paused = useHostTimersPaused();
  const [day, setDay] = useState<DashboardDay>(() => ({ today: new Date(), shownKey: 0 }));

  useEffect(() => {
    if (paused) return;
    const renew = () => setDay((last) => ({ today: new Date(), shownKey: last.shownKey + 1 }));
    let timer = 0;
    // A timer that fires a little early renews the same day and is set
    // again for what is left of it.
    const atMidnight = () => {
      timer = window.setTimeout(() => {
        renew();
        atMidnight();
      }, msUntilMidnight(new Date()));
    };
    const onVisibility = () => {
      if (!document.hidden) renew();
    };
    atMidnight();
    window.addEventListener("focus", renew);
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener("focus", renew);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [paused]);

  // The end of the lock shows the page again.
  const [wasPaused, setWasPaused] = useState(paused);
  if (wasPaused !== paused) {
    setWasPaused(paused);
    if (!paused) setDay((last) => ({ today: new Date(), shownKey: last.shownKey + 1 }));
  }

  return day;
}
