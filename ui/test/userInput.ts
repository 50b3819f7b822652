// Events as the user's own input makes them (isTrusted true), which a page
// script cannot forge: jsdom marks every event sent with dispatchEvent as a
// script's, so these go through its inner dispatch, from the document
// (from where they reach the window, as the browser's do).
function implOf(wrapper: object): { isTrusted: boolean; _dispatch: (event: unknown) => void } {
  const key = Object.getOwnPropertySymbols(wrapper).find((symbol) => String(symbol) === "Symbol(impl)");
  if (key === undefined) throw new Error("jsdom has changed: no inner object behind the wrapper");
  return (wrapper as Record<symbol, never>)[key];
}

/** Sends `event` to the document as the user's input. */
export function userInput(event: Event): void {
  const inner = implOf(event);
  inner.isTrusted = true;
  implOf(document)._dispatch(inner);
}

/** A mouse move of the user's, anywhere on the page. */
export function userMouseMove(): void {
  userInput(new MouseEvent("mousemove", { bubbles: true }));
}
