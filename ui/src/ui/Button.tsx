// The page's button: variant and size classes, and a spinning icon while loading.
import type { ButtonHTMLAttributes, ReactNode } from "react";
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
  ...rest
}: ButtonProps) {
  const classes = `btn btn-${variant} btn-${size}${className ? ` ${className}` : ""}`;
  return (
    <button className={classes} disabled={disabled || loading} {...rest}>
      {loading ? <LoaderCircle size={16} className="spin" /> : icon}
      {children}
    </button>
  );
}
