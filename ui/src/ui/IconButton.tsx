// A square button that shows only an icon; its label is its accessible name and tooltip.
import { forwardRef, type ButtonHTMLAttributes, type ReactNode } from "react";

export interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  label: string;
  variant?: "ghost" | "soft" | "danger";
  size?: "sm" | "md";
  children: ReactNode;
}

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { label, variant = "ghost", size = "md", className = "", children, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type="button"
      aria-label={label}
      title={label}
      className={`icon-btn icon-btn-${variant} icon-btn-${size}${className ? ` ${className}` : ""}`}
      {...rest}
    >
      {children}
    </button>
  );
});
IconButton.displayName = "IconButton";
