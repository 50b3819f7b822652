// A search box with a clear button while it holds text.
import { Search, X } from "lucide-react";

export interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  className?: string;
}

export function SearchField({ value, onChange, placeholder, className = "" }: SearchFieldProps) {
  return (
    <div className={`search-field${className ? ` ${className}` : ""}`}>
      <Search size={17} />
      <input type="text" value={value} placeholder={placeholder} spellCheck={false} onChange={(e) => onChange(e.target.value)} />
      {value !== "" ? (
        <button type="button" aria-label="Effacer la recherche" onClick={() => onChange("")}>
          <X size={15} />
        </button>
      ) : null}
    </div>
  );
}
