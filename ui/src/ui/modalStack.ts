// The open dialogs, in the order they opened. Only the top one is live:
// everything else on the page is made inert, so neither Tab, the mouse nor
// assistive technology reaches behind it. Live regions beside the page
// (the toasts) stay heard. A lock layer, while there is one, stands above
// every dialog, those opened under it included.

const stack: HTMLElement[] = [];
const madeInert = new Set<Element>();
let lockLayer: HTMLElement | null = null;

function topLayer(): HTMLElement | undefined {
  return lockLayer ?? stack[stack.length - 1];
}

function applyInert(): void {
  for (const element of madeInert) element.removeAttribute("inert");
  madeInert.clear();
  const top = topLayer();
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

/** Whether `layer` is the dialog the keyboard speaks to: the top one, and none while a lock layer stands. */
export function isTopModal(layer: HTMLElement): boolean {
  return topLayer() === layer;
}

/** Puts `layer` above every dialog until it is given null; all else goes inert. */
export function setLockLayer(layer: HTMLElement | null): void {
  lockLayer = layer;
  applyInert();
}
