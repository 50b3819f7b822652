// The open dialogs, in the order they opened. Only the top one is live:
// everything else on the page is made inert, so neither Tab, the mouse nor
// assistive technology reaches behind it. Live regions beside the page
// (the toasts) stay heard.

const stack: HTMLElement[] = [];
const madeInert = new Set<Element>();

function applyInert(): void {
  for (const element of madeInert) element.removeAttribute("inert");
  madeInert.clear();
  const top = stack[stack.length - 1];
  if (!top) return;
  const shut = (element: Element) => {
    if (element === top || element.hasAttribute("aria-live")) return;
    if (element.contains(top) || element.querySelector("[aria-live]")) {
      for (const child of element.children) shut(child);
      return;
    }
    if (element.hasAttribute("inert")) return;
    element.setAttribute("inert", "");
    madeInert.add(element);
  };
  for (const child of document.body.children) shut(child);
}

/** Puts `layer` on top; the page behind it goes inert. */
export function pushModal(layer: HTMLElement): void {
  stack.push(layer);
  applyInert();
}

/** Takes `layer` away wherever it stands; the one below, if any, is live again. */
export function removeModal(layer: HTMLElement): void {
  const index = stack.indexOf(layer);
  if (index >= 0) stack.splice(index, 1);
  applyInert();
}

export function isTopModal(layer: HTMLElement): boolean {
  return stack[stack.length - 1] === layer;
}
