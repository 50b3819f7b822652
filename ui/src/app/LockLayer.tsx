// The unlock screen over a kept frame. It stands above the frame and above
// every dialog the frame had open: those are inert and hidden under it, and
// Escape reaches none of them. When the lock goes, focus returns to where
// the doctor left it, without moving the page.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { dropSelectionIn, placeOf, returnFocus } from "../ui/focus";
import { setLockLayer } from "../ui/modalStack";

export function LockLayer({ children }: { children: ReactNode }) {
  const layer = useRef<HTMLDivElement>(null);
  // Read while rendering, before the unlock screen's field takes focus.
  const [left] = useState(() => placeOf(document.activeElement));
  useEffect(() => {
    setLockLayer(layer.current);
    return () => {
      setLockLayer(null);
      returnFocus(left);
    };
  }, [left]);
  // The PIN field's caret must not stay behind, at the place the layer leaves.
  useLayoutEffect(() => {
    const box = layer.current!;
    return () => dropSelectionIn(box);
  }, []);
  return (
    <div ref={layer} className="lock-layer">
      {children}
    </div>
  );
}
