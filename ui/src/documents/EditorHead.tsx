// The editors' header (title, patient, save and print buttons) held at the
// top of the window while the form scrolls under it, so that "Enregistrer"
// stays where the doctor left it. Its height is published on the document as
// --sticky-head, which the rest of the page takes into account: a field
// brought into view by the keyboard stops below it, the preview sticks below
// it, and a picker's menu does not open up under it.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";

export const STICKY_HEAD_PROPERTY = "--sticky-head";

export function EditorHead({ children }: { children: ReactNode }) {
  const head = useRef<HTMLDivElement>(null);
  const [stuck, setStuck] = useState(false);

  useLayoutEffect(() => {
    const element = head.current!;
    const root = document.documentElement;
    const publish = () => root.style.setProperty(STICKY_HEAD_PROPERTY, `${Math.ceil(element.getBoundingClientRect().height)}px`);
    publish();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(publish);
    observer?.observe(element);
    return () => {
      observer?.disconnect();
      root.style.removeProperty(STICKY_HEAD_PROPERTY);
    };
  }, []);

  // Its shadow shows only while the form passes under it.
  useEffect(() => {
    const onScroll = () => setStuck(window.scrollY > 0 && head.current!.getBoundingClientRect().top <= 0);
    onScroll();
    window.addEventListener("scroll", onScroll, { passive: true });
    return () => window.removeEventListener("scroll", onScroll);
  }, []);

  return (
    <div ref={head} className={stuck ? "editor-head editor-head-stuck" : "editor-head"}>
      {children}
    </div>
  );
}
