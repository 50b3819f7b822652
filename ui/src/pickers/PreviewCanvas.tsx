// Shows a printed sheet scaled down to the width of its column, measured at
// once and again whenever the column is resized or the paper changes.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { PREVIEW_INITIAL_ZOOM, previewZoom } from "./previewZoom";

export interface PreviewCanvasProps {
  paperSize: string;
  children: ReactNode;
}

export function PreviewCanvas({ paperSize, children }: PreviewCanvasProps) {
  const container = useRef<HTMLDivElement>(null);
  const [zoom, setZoom] = useState(PREVIEW_INITIAL_ZOOM);

  useLayoutEffect(() => {
    const element = container.current;
    if (!element) return;
    // clientWidth includes the padding; the room rule takes it off itself.
    const measure = () => setZoom(previewZoom(element.clientWidth, paperSize));
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [paperSize]);

  return (
    <div className="preview-canvas" ref={container}>
      <div className="preview-canvas-inner" style={{ zoom } as CSSProperties}>
        {children}
      </div>
    </div>
  );
}
