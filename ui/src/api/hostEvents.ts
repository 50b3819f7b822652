// The events the host dispatches on the page's window, by the name each is
// sent under. The names live in hostEvents.json so that the host's side can
// be checked against the very list the page listens with.
import names from "./hostEvents.json";

export const HOST_EVENTS: Readonly<Record<keyof typeof names, string>> = names;

/** Printing asked for by window.print() has ended: printed, failed or cancelled. */
export const PRINT_ENDED_EVENT = HOST_EVENTS.printEnded;
