import { describe, expect, it } from "vitest";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { moveItem, type EditorItem } from "./editorModel";
import { EditorItemPanel } from "./EditorItemPanel";

function line(name: string): EditorItem {
  return { key: name, medicationId: null, medicationName: name, dci: "", dosage: "", posology: "", duration: "", quantity: "", instructions: "" };
}

function Lines({ names }: { names: string[] }) {
  const [items, setItems] = useState(() => names.map(line));
  return (
    <>
      {items.map((item, index) => (
        <section key={item.key} aria-label={item.medicationName}>
          <EditorItemPanel
            item={item}
            index={index}
            count={items.length}
            onChange={() => {}}
            onChip={() => {}}
            onMove={(key, offset) => setItems((list) => moveItem(list, key, offset))}
            onRemove={() => {}}
          />
        </section>
      ))}
    </>
  );
}

describe("EditorItemPanel", () => {
  it.each([
    ["the first line moved down to the last place", ["A", "B"], "A", "Descendre", "Monter"],
    ["the middle line moved down to the last place", ["A", "B", "C"], "B", "Descendre", "Monter"],
    ["the last line moved up to the first place", ["A", "B"], "B", "Monter", "Descendre"],
    ["the last line moved up to the middle", ["A", "B", "C"], "C", "Monter", "Monter"],
  ])("should keep focus on the moved line's move button that still applies: %s", (_case, names, moved, pressed, focused) => {
    render(<Lines names={names} />);
    const button = within(screen.getByRole("region", { name: moved })).getByRole("button", { name: pressed });
    button.focus();
    fireEvent.click(button);
    expect(document.activeElement).toBe(within(screen.getByRole("region", { name: moved })).getByRole("button", { name: focused }));
  });
});
