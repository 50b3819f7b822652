import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { SearchField } from "./SearchField";

describe("SearchField", () => {
  it("should show the search clear button only while there is text, and clear through onChange", () => {
    function Harness() {
      const [value, setValue] = useState("");
      return <SearchField value={value} onChange={setValue} label="Rechercher un patient" placeholder="Rechercher" />;
    }
    render(<Harness />);
    expect(screen.queryByRole("button", { name: "Effacer la recherche" })).toBeNull();
    fireEvent.change(screen.getByPlaceholderText("Rechercher"), { target: { value: "ben" } });
    fireEvent.click(screen.getByRole("button", { name: "Effacer la recherche" }));
    expect((screen.getByPlaceholderText("Rechercher") as HTMLInputElement).value).toBe("");
    expect(screen.queryByRole("button", { name: "Effacer la recherche" })).toBeNull();
  });

  it("should hold no more than 200 characters, as the host compares no more", () => {
    render(<SearchField value="" onChange={() => {}} label="Rechercher un patient" placeholder="Rechercher" />);
    expect((screen.getByPlaceholderText("Rechercher") as HTMLInputElement).maxLength).toBe(200);
  });
});
