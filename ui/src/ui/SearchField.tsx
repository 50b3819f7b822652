// A search box with a clear button while it holds text. Its label names the
// box to assistive technology, which a placeholder does not do reliably.
import { Search, X } from "lucide-react";

/** The longest search sent to the host: no one types more, and the host compares no more. */
export const MAX_SEARCH_LENGTH = 200;

export interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  label: string;
  className?: string;
}

export function SearchField({ value, onChange, placeholder, label, className = "" }: SearchFieldProps) {
  return (
    <div className={`search-field${className ? ` ${className}` : ""}`}>
      <Search size={17} />
      <input type="text" aria-label={label} value={value} placeholder={placeholder} spellCheck={false} maxLength={MAX_SEARCH_LENGTH} onChange={(e) => onChange(e.target.value)} />
      {value !== "" ? (
        <button type="button" aria-label="Effacer la recherche" onClick={() => onChange("")}>
          <X size={15} />
        </button>
      ) : null}
    </div>
  );
}
