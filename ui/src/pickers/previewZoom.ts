// The zoom that fits a printed sheet into the preview column: millimetres
// at 96 pixels per inch, never enlarged, with a floor of room for a very
// narrow column.
import { PAPER_MM, paperOf } from "../documents/sheetText";

export const PREVIEW_INITIAL_ZOOM = 0.6;
const PX_PER_MM = 96 / 25.4;
// The container's padding of 12 px on each side.
const CONTAINER_PADDING = 24;
const MIN_ROOM = 120;

/** The sheet's width in pixels: its paper's width in millimetres. */
export function sheetWidthPx(paperSize: string): number {
  return PX_PER_MM * PAPER_MM[paperOf(paperSize)].width;
}

/** The zoom for a container of `innerWidth` pixels: at most 1. */
export function previewZoom(innerWidth: number, paperSize: string): number {
  const room = Math.max(MIN_ROOM, innerWidth - CONTAINER_PADDING);
  return Math.min(1, room / sheetWidthPx(paperSize));
}
