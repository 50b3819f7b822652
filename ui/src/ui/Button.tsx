// The page's button: variant and size classes, and a spinning icon while
// loading. A button that held focus when pressed gets it back once its work
// is done: while busy it is disabled, and the web view then drops its focus
// to the page's body.
import { useEffect, useRef, type ButtonHTMLAttributes, type MouseEvent, type ReactNode } from "react";
import { LoaderCircle } from "lucide-react";

export type ButtonVariant = "primary" | "secondary" | "ghost" | "soft" | "danger";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  loading?: boolean;
  icon?: ReactNode;
}

/** A button; disabled while loading, with the loader in place of its icon. No type is set. */
export function Button({
  variant = "primary",
  size = "md",
  loading = false,
  icon,
  className = "",
  disabled,
  children,
  onClick,
  ...rest
}: ButtonProps) {
  const classes = `btn btn-${variant} btn-${size}${className ? ` ${className}` : ""}`;
  const element = useRef<HTMLButtonElement>(null);
  const focusedWhenPressed = useRef(false);
  const wasBusy = useRef(false);
  const busy = Boolean(disabled || loading);

  useEffect(() => {
    if (busy) {
      wasBusy.current = true;
      return;
    }
    const refocus = wasBusy.current && focusedWhenPressed.current;
    wasBusy.current = false;
    focusedWhenPressed.current = false;
    const active = document.activeElement;
    if (refocus && (active === null || active === document.body)) element.current?.focus();
  }, [busy]);

  const pressed = (event: MouseEvent<HTMLButtonElement>) => {
    focusedWhenPressed.current = document.activeElement === event.currentTarget;
    onClick?.(event);
  };

  return (
    <button ref={element} className={classes} disabled={busy} onClick={pressed} {...rest}>
      {loading ? <LoaderCircle size={16} className="spin" /> : icon}
      {children}
    </button>
  );
}
