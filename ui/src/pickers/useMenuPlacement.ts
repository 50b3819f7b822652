// Where a picker's menu opens: below its input when it fits in the window,
// else on the side with more room (upwards for an input low in the window),
// its list shortened to what that side holds. The room above ends at the
// editors' held header, which a menu would pass under. Read each time the
// menu opens.
import { useLayoutEffect, useState, type RefObject } from "react";
import { STICKY_HEAD_PROPERTY } from "../documents/EditorHead";

/** The menu's height at its fullest: head, a list of 330 px, free entry and borders. */
const MENU_FULL_HEIGHT = 430;
const LIST_MAX_HEIGHT = 330;
const MENU_FRAME = MENU_FULL_HEIGHT - LIST_MAX_HEIGHT;
const LIST_MIN_HEIGHT = 120;
// The menu's distance from its input, and a margin kept from the window's edge.
const GAP = 6 + 8;

export interface MenuPlacement {
  up: boolean;
  listMaxHeight: number;
}

const MENU_DOWN: MenuPlacement = { up: false, listMaxHeight: LIST_MAX_HEIGHT };

function listFor(room: number): number {
  return Math.max(LIST_MIN_HEIGHT, Math.min(LIST_MAX_HEIGHT, room - MENU_FRAME));
}

/**
 * The placement for an input whose box spans `top` to `bottom` in a window
 * `windowHeight` high, whose top `ceiling` pixels are covered.
 */
export function menuPlacement(top: number, bottom: number, windowHeight: number, ceiling = 0): MenuPlacement {
  const below = windowHeight - bottom - GAP;
  const above = top - ceiling - GAP;
  if (below >= MENU_FULL_HEIGHT || below >= above) return { up: false, listMaxHeight: listFor(below) };
  return { up: true, listMaxHeight: listFor(above) };
}

export function useMenuPlacement(anchor: RefObject<HTMLElement | null>, open: boolean): MenuPlacement {
  const [placement, setPlacement] = useState(MENU_DOWN);
  useLayoutEffect(() => {
    const element = anchor.current;
    if (!open || !element) return;
    const box = element.getBoundingClientRect();
    const ceiling = parseFloat(getComputedStyle(document.documentElement).getPropertyValue(STICKY_HEAD_PROPERTY)) || 0;
    setPlacement(menuPlacement(box.top, box.bottom, window.innerHeight, ceiling));
  }, [anchor, open]);
  return placement;
}
